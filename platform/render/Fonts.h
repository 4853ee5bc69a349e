#pragma once
// The game's fonts through SDL2_ttf: DejaVu Sans (fonts-dejavu-core) in its regular, bold and
// oblique faces. One FontLibrary opens faces at the sizes asked for and keeps them; the text
// measurement the layout pass uses and the glyphs the backends draw come from the same faces,
// with kerning off so a run is exactly as wide as the sum of its characters' advances.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "platform/ui/Label.h"

typedef struct _TTF_Font TTF_Font;

namespace runemarch::platform::render {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Whether the regular face could be opened (false: no text is drawn, metrics fall back).
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // The face for a font name and style at a whole pixel size (1..1000), or null.
    TTF_Font* Face(std::string_view font, bool bold, bool italic, int pixelSize);

private:
    std::string PathFor(bool bold, bool italic) const;
    bool ok_ = false;
    bool ttfInit_ = false;
    std::string error_;
    std::string directory_;
    std::map<std::tuple<int, int>, TTF_Font*> faces_;  // (style, size)
};

// Text measurement from the font files, in canvas units: a font size of N canvas units is the
// face opened at N pixels, scaled linearly from one reference size.
class TtfFontMetrics final : public ui::FontMetrics {
public:
    static constexpr int kReferenceSize = 100;

    explicit TtfFontMetrics(FontLibrary& fonts) : fonts_(fonts) {}
    float LineHeight(const std::string& font, float size) override;
    float Advance(const std::string& font, float size, std::string_view character) override;
    // The width of a whole run (the sum of its characters' advances).
    float Measure(const std::string& font, float size, std::string_view text);

private:
    FontLibrary& fonts_;
    std::unordered_map<uint32_t, float> advances_;  // codepoint -> advance at the reference size
    float lineHeight_ = -1;
};

// Decodes one UTF-8 character at `i` (advancing it); a broken sequence reads as U+FFFD.
uint32_t DecodeUtf8(std::string_view text, size_t& i);

}  // namespace runemarch::platform::render
