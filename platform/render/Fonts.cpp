/*
 * Opens and caches DejaVu Sans faces through SDL_ttf and measures text with them. FontLibrary owns
 * the faces, keyed by style and pixel size, and closes them before shutting SDL_ttf down.
 * TtfFontMetrics measures at a single reference size, remembers the results and scales them to the
 * size asked for, so layout at any size needs just one face. DecodeUtf8 splits text into
 * characters for measuring.
 */
#include "platform/render/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "platform/system/Log.h"

namespace runemarch::platform::render {

// Needs i to be inside s. The lead byte gives the length and its low bits start the code point;
// each further byte adds six bits. C3 A9 has length 2 and gives (3 << 6) | 0x29 = E9.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A bad lead byte or a sequence cut off by the end uses up one byte and yields the replacement
    // character, so callers always move forward.
    if (n == 0 || i + n > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (size_t k = 1; k < n; ++k) {
        // Skips only the lead byte, so a valid character right after a broken sequence is still
        // decoded.
        if ((b(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3Fu);
    }
    i += n;
    return cp;
}

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) {
        error_ = std::string("TTF_Init failed: ") + TTF_GetError();
        system::LogError(error_);
        return;
    }
    // Must be set before the trial Face call below, which returns null while it is false.
    ttfInit_ = true;
    directory_ = std::filesystem::path(kDefaultFontPath).parent_path().string();
    if (!Face({}, false, false, TtfFontMetrics::kReferenceSize)) {
        error_ = std::string("Cannot open the font ") + kDefaultFontPath + " (install fonts-dejavu-core)";
        system::LogError(error_);
        return;
    }
    ok_ = true;
}

// The faces must be closed before TTF_Quit, since SDL_ttf does not allow closing a font after
// shutdown.
FontLibrary::~FontLibrary() {
    for (auto& [key, face] : faces_)
        if (face) TTF_CloseFont(face);
    faces_.clear();
    if (ttfInit_) TTF_Quit();
}

std::string FontLibrary::PathFor(bool bold, bool italic) const {
    const char* file = bold && italic ? "DejaVuSans-BoldOblique.ttf"
                       : bold         ? "DejaVuSans-Bold.ttf"
                       : italic       ? "DejaVuSans-Oblique.ttf"
                                      : "DejaVuSans.ttf";
    std::filesystem::path p = std::filesystem::path(directory_) / file;
    // With an error code, exists reports failure as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(p, ec)) return kDefaultFontPath;  // the regular face stands in
    return p.string();
}

TTF_Font* FontLibrary::Face(std::string_view /*font*/, bool bold, bool italic, int pixelSize) {
    // Every font name of the layouts maps to DejaVu Sans; names are never turned into paths.
    if (!ttfInit_) return nullptr;
    // Clamping before the key is built lets sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    int style = (bold ? 1 : 0) | (italic ? 2 : 0);
    auto key = std::make_tuple(style, pixelSize);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    // A face per size keeps each size's glyph cache; sizes in use are few, but cap them anyway.
    if (faces_.size() > 64) {
        // Closes every cached face, so a pointer returned earlier is dead after this. Callers
        // should use a face at once and ask again next time.
        for (auto& [k, face] : faces_)
            if (face) TTF_CloseFont(face);
        faces_.clear();
    }
    TTF_Font* face = TTF_OpenFont(PathFor(bold, italic).c_str(), pixelSize);
    if (face) {
        // Without kerning a line's width is the plain sum of its glyph advances, which is how
        // widths are measured here.
        TTF_SetFontKerning(face, 0);
        TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    }
    // A failed open is stored as null too, so it is not retried until the cache is emptied.
    faces_[key] = face;
    return face;
}

float TtfFontMetrics::LineHeight(const std::string& font, float size) {
    // A negative value means not measured yet. One height serves all font names, since Face
    // ignores the name.
    if (lineHeight_ < 0) {
        TTF_Font* f = fonts_.Face(font, false, false, kReferenceSize);
        lineHeight_ = f ? float(TTF_FontHeight(f)) : float(kReferenceSize);
    }
    return lineHeight_ * size / float(kReferenceSize);
}

float TtfFontMetrics::Advance(const std::string& font, float size, std::string_view character) {
    if (character.empty()) return 0;
    size_t i = 0;
    uint32_t cp = DecodeUtf8(character, i);
    auto it = advances_.find(cp);
    // Widths are stored per code point from the regular face, so bold and italic text gets the
    // same advances. If the face or glyph is unavailable, half the reference size stands in.
    if (it == advances_.end()) {
        float adv = kReferenceSize * 0.5f;
        if (TTF_Font* f = fonts_.Face(font, false, false, kReferenceSize)) {
            int minx, maxx, miny, maxy, a = 0;
            if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &a) == 0) adv = float(a);
        }
        it = advances_.emplace(cp, adv).first;
    }
    return it->second * size / float(kReferenceSize);
}

// Adds the same cached advances character by character, so the result is in proportion to size.
float TtfFontMetrics::Measure(const std::string& font, float size, std::string_view text) {
    float w = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        DecodeUtf8(text, i);
        w += Advance(font, size, text.substr(start, i - start));
    }
    return w;
}

}  // namespace runemarch::platform::render
