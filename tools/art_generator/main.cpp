// art_generator: draws the game's placeholder art from assets/sprites/manifest.json into a folder
// tree of PNGs (which sprite_packer then packs into the sprite bundle). The same manifest always
// gives the same pictures.
//
//   art_generator --manifest FILE --out DIR     draw everything the manifest lists
//   art_generator --emblems                     list the emblem shapes a manifest may name
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/art_generator/Emblems.h"
#include "tools/art_generator/Raster.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace art;

namespace {

// PrepareOutput writes a file of this name into the output folder and looks for it on the next run
// before it clears that folder.
const char* kMarker = ".art_generator";

// What Fail throws. It does not derive from std::exception, so main needs a catch clause of its
// own for it beside the one for library errors.
struct Failure {
    std::string message;
};

// Being [[noreturn]], it lets the helpers below go on after a failed check as if the value were
// good, without a return on the failing path.
[[noreturn]] void Fail(const std::string& message) { throw Failure{message}; }

// ------------------------------------------------------------------ manifest reading

const json& Need(const json& j, const char* key, const std::string& where) {
    // The object test comes first, so a number or list in place of an object gives this message
    // rather than an exception from the JSON library. The result refers into j, which must outlive
    // it.
    if (!j.is_object() || !j.contains(key)) Fail(where + ": \"" + key + "\" is missing");
    return j.at(key);
}

std::string NeedString(const json& j, const char* key, const std::string& where) {
    const json& v = Need(j, key, where);
    // The type is tested before get, which would throw for a value that is not a string.
    if (!v.is_string() || v.get<std::string>().empty()) Fail(where + ": \"" + key + "\" must be a non-empty string");
    return v.get<std::string>();
}

// Both bounds are inclusive.
int NeedInt(const json& j, const char* key, const std::string& where, int lo, int hi) {
    const json& v = Need(j, key, where);
    if (!v.is_number_integer()) Fail(where + ": \"" + key + "\" must be an integer");
    // The range is checked at 64 bits, before the cast: 4294967297 cut down to 32 bits would turn
    // into 1 and pass.
    auto n = v.get<int64_t>();
    if (n < lo || n > hi)
        Fail(where + ": \"" + key + "\" must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(n);
}

// The fallback stands in for a missing key only. A key that is there with a wrong type or out of
// range still fails in NeedInt, so a typing error in the manifest does not quietly become the
// default.
int IntOr(const json& j, const char* key, const std::string& where, int lo, int hi, int fallback) {
    return j.is_object() && j.contains(key) ? NeedInt(j, key, where, lo, hi) : fallback;
}

// ParseColor also takes eight digits, so a manifest colour may carry its own alpha. Whether that
// alpha shows depends on the drawing: WithAlpha replaces it, while Shade, Lighten and Mix carry it
// along.
Rgba ColorValue(const json& v, const std::string& where) {
    Rgba c;
    if (!v.is_string() || !ParseColor(v.get<std::string>(), c)) Fail(where + ": a colour must be \"#RRGGBB\"");
    return c;
}

// As with IntOr, a key that is present but malformed fails instead of falling back. The key is
// added to `where`, so the message names the exact entry.
Rgba ColorOr(const json& j, const char* key, const std::string& where, Rgba fallback) {
    return j.is_object() && j.contains(key) ? ColorValue(j.at(key), where + "." + key) : fallback;
}

// Turns an unknown name into a Failure, so callers can use the shape without a test. `where` is
// the place in the manifest, or a fixed word for the emblems the drawing code itself asks for.
Emblem EmblemNamed(const std::string& name, const std::string& where) {
    Emblem e;
    if (!FindEmblem(name, e)) Fail(where + ": unknown emblem \"" + name + "\" (art_generator --emblems lists them)");
    return e;
}

// ------------------------------------------------------------------ drawing

// A shape of unit space placed at `c` with radius `r` pixels.
Sdf At(const Sdf& unit, Vec c, float r) {
    // The point is divided by r on the way in and the distance multiplied by r on the way out, so
    // widths and softness added by callers stay in pixels. With c = (100, 100) and r = 40, the
    // point (120, 100) is asked as (0.5, 0), and an answer of -0.5 becomes -20. r must not be 0.
    // The unit shape is captured by value, because the returned function may outlive the argument.
    return [unit, c, r](Vec p) { return unit({(p.x - c.x) / r, (p.y - c.y) / r}) * r; };
}

// How DrawEmblem renders a shape. The defaults suit a large emblem; the small pips and studs of
// the cards switch the shadow off and raise the outline share.
struct EmblemStyle {
    Rgba color;
    bool shadow = true;
    bool gloss = true;
    float outline = 0.07f;  // of the radius
    std::string mark;       // a second emblem drawn small in the middle
    Rgba markColor{1, 1, 1, 1};
};

// Paints from back to front: shadow, outline, fill, engraved detail, gloss, then the optional
// mark. The order matters, since the lower layers are drawn as whole shapes and rely on the next
// one to cover their middle.
void DrawEmblem(Image& img, const Emblem& e, Vec c, float r, const EmblemStyle& st) {
    Sdf shape = At(e.shape, c, r);
    // At r = 100 the outline is 7 pixels wide by default; at r = 10 it would be 0.7, so the floor
    // of 1.5 takes over and keeps it visible.
    float ow = std::max(1.5f, r * st.outline);
    if (st.shadow) {
        Sdf sh = At(e.shape, {c.x, c.y + r * 0.07f}, r);
        // Grown by the outline width like the outline itself, then moved down by 7 percent of the
        // radius, so that a soft edge shows beneath the emblem.
        img.Fill([sh, ow](Vec p) { return sh(p) - ow; }, Rgba{0, 0, 0, 0.35f}, std::max(1.0f, r * 0.05f));
    }
    // Taking ow off the distance grows the silhouette by ow pixels on each side. The fill that
    // follows covers all but that rim.
    img.Fill([shape, ow](Vec p) { return shape(p) - ow; }, Shade(st.color, 0.32f));
    img.Fill(shape, VerticalGradient(c.y - r, c.y + r, Shade(st.color, 1.38f), Shade(st.color, 0.82f)));
    if (e.detail) {
        Sdf detail = At(e.detail, c, r);
        // Intersecting with the silhouette keeps engraved lines that run past the edge from
        // spilling over the outline.
        img.Fill([detail, shape](Vec p) { return Intersect(detail(p), shape(p)); }, WithAlpha(Shade(st.color, 0.45f), 0.85f));
    }
    if (st.gloss) {
        Vec g{c.x - r * 0.35f, c.y - r * 0.55f};
        float gr = r * 0.8f;
        // The highlight is the overlap of a circle up and to the left with the silhouette pulled
        // in by a tenth of the radius, so it stops short of the edge.
        img.Fill([shape, g, gr, r](Vec p) { return Intersect(shape(p) + r * 0.1f, SdCircle(p, g, gr)); },
                 Rgba{1, 1, 1, 0.22f}, 1.5f);
    }
    if (!st.mark.empty()) {
        // The mark is looked up here and not when the style is filled in, so an unknown name fails
        // with "mark" as its place. Only its silhouette is used; its detail is ignored.
        Emblem m = EmblemNamed(st.mark, "mark");
        Sdf mark = At(m.shape, {c.x, c.y + r * 0.05f}, r * 0.44f);
        float mw = std::max(1.0f, r * 0.04f);
        img.Fill([mark, mw](Vec p) { return mark(p) - mw; }, Shade(st.color, 0.3f));
        img.Fill(mark, st.markColor);
    }
}

// Unlike Shade, t is the share of white itself and is not clamped: Lighten(c, 0.25) equals
// Shade(c, 1.25). The alpha stays as it is.
Rgba Lighten(Rgba c, float t) { return Mix(c, Rgba{1, 1, 1, c.a}, t); }

// Distance to a lattice of diagonal lines `spacing` apart (for the backs' pattern).
float Lattice(Vec p, float spacing, float halfWidth) {
    // Distance from u to the middle of its stretch of length `spacing`. std::fmod keeps the sign
    // of u, so negative values are moved up by one stretch: with spacing 20, u = -3 becomes 17 and
    // the distance is 7.
    auto line = [spacing](float u) {
        float m = std::fmod(u, spacing);
        if (m < 0) m += spacing;
        return std::fabs(m - spacing / 2);
    };
    // Turns the axes by 45 degrees. The factor is 1 / sqrt(2), which keeps u and v in pixels, so
    // `spacing` and `halfWidth` hold across the lines.
    float u = (p.x + p.y) * 0.70710678f, v = (p.x - p.y) * 0.70710678f;
    return std::min(line(u), line(v)) - halfWidth;
}

// ------------------------------------------------------------------ output

class Output {
public:
    explicit Output(fs::path root) : root_(std::move(root)) {}

    // Registers the name and writes the picture at once, so a later failure leaves the sprites
    // saved up to then on disk. The name is checked before it becomes part of a path.
    void Save(const std::string& name, const Image& img) {
        CheckName(name);
        // insert reports false when the name was there already. Without this test a second entry
        // of the same name, perhaps from another section, would overwrite the first picture.
        if (!names_.insert(name).second) Fail("the sprite \"" + name + "\" is listed twice");
        fs::path file = root_ / (name + ".png");
        // A name may hold folders, such as "ui/panel", which are created when first needed.
        fs::create_directories(file.parent_path());
        std::string error;
        if (!img.SavePng(file.string(), &error)) Fail("cannot write " + file.string() + ": " + error);
    }

    // Only remembers the border; Finish writes it. "ui/panel" is filed under folder "ui" with key
    // "panel", and a name without a slash under the empty folder, which stands for the root.
    void Border(const std::string& name, int left, int bottom, int right, int top) {
        auto slash = name.rfind('/');
        std::string folder = slash == std::string::npos ? "" : name.substr(0, slash);
        std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
        // The order in the file is left, bottom, right, top, and Panels passes its values in that
        // order.
        borders_[folder][stem] = json::array({left, bottom, right, top});
    }

    // Writes one borders.json for each folder that received a border. It does not create folders:
    // it relies on Save having been called for the same name, which made them. Generate calls it
    // once, after the last section.
    void Finish() {
        for (auto& [folder, table] : borders_) {
            fs::path file = root_ / folder / "borders.json";
            std::ofstream out(file, std::ios::binary);
            out << table.dump(2) << "\n";
            // Tested after the write, so a file that could not be opened is reported here as well.
            if (!out) Fail("cannot write " + file.string());
        }
    }

    size_t count() const { return names_.size(); }

private:
    // A dot is not among the allowed characters, so a name can hold neither ".." nor an extension;
    // a slash at either end or two in a row is refused too. What passes is a plain relative path
    // below the root.
    static void CheckName(const std::string& name) {
        bool ok = !name.empty() && name.front() != '/' && name.back() != '/' && name.find("//") == std::string::npos;
        // The ranges are spelled out because std::isalnum depends on the locale.
        for (char ch : name)
            ok = ok && ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                        ch == '-' || ch == '/');
        if (!ok) Fail("the sprite name \"" + name + "\" may hold only letters, digits, '_', '-' and '/' between folders");
    }

    fs::path root_;
    // Names saved so far, for the duplicate test and for the count that main prints.
    std::set<std::string> names_;
    // Folder to an object of stem and border list. The sorted map, together with the sorted keys
    // of a JSON object, makes the written files independent of the order of the manifest.
    std::map<std::string, json> borders_;
};

// An empty folder must not add a slash, since CheckName refuses a name that starts with one.
std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// ------------------------------------------------------------------ the art

uint32_t Fnv1a(const std::string& s) {
    // The 32-bit FNV-1a hash, with wrap-around in the multiplication as intended by unsigned
    // arithmetic. std::hash would not do, as its values may differ between libraries and the
    // pictures depend on this number.
    uint32_t h = 2166136261u;
    // Read as unsigned char, so that bytes from 128 up are not sign-extended where char is signed.
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 16777619u;
    }
    return h;
}

void CardPortraits(const json& section, Output& out) {
    const std::string where = "cardPortraits";
    // The figures in the comments below use the default card of 240 by 320.
    int w = IntOr(section, "width", where, 32, 2048, 240);
    int h = IntOr(section, "height", where, 32, 2048, 320);
    // value() gives the default for a missing key but throws a JSON exception for one of another
    // type; main reports that in its second catch clause.
    std::string folder = section.value("folder", "");
    // Frame colours by rarity. "rarityFrames" may replace some of them and leave the others at
    // these defaults; its keys are the strings "1" to "5", as JSON has no number keys.
    std::map<int, Rgba> frames = {{1, {0.62f, 0.65f, 0.69f, 1}}, {2, {0.37f, 0.72f, 0.35f, 1}},
                                  {3, {0.29f, 0.56f, 0.88f, 1}}, {4, {0.64f, 0.36f, 0.88f, 1}},
                                  {5, {0.94f, 0.71f, 0.23f, 1}}};
    if (section.contains("rarityFrames")) {
        const json& rf = section.at("rarityFrames");
        for (int r = 1; r <= 5; ++r)
            if (rf.contains(std::to_string(r)))
                frames[r] = ColorValue(rf.at(std::to_string(r)), where + ".rarityFrames." + std::to_string(r));
    }
    const json& cards = Need(section, "cards", where);
    if (!cards.is_array()) Fail(where + ".cards must be a list");

    const auto& cycle = CardEmblemCycle();
    std::set<std::pair<std::string, int>> used;  // (emblem, hue step) already given to a card
    for (size_t i = 0; i < cards.size(); ++i) {
        const json& card = cards[i];
        std::string at = where + ".cards[" + std::to_string(i) + "]";
        // The image key is both the sprite's name below the folder and the seed for its automatic
        // look, so renaming a card can change its emblem and hue.
        std::string image = NeedString(card, "image", at);
        int rarity = NeedInt(card, "rarity", at, 1, 5);

        // A card without its own emblem and colour gets a pair no earlier card has, chosen from its
        // image key so that adding cards elsewhere in the list does not change it.
        uint32_t hash = Fnv1a(image);
        std::string emblemName = card.contains("emblem") ? NeedString(card, "emblem", at) : "";
        // The emblem comes from the hash itself and the hue from its bits above the lowest eight,
        // so the two choices do not move in step. A hue step is 15 degrees, 24 of them making the
        // circle.
        int hueStep = static_cast<int>((hash >> 8) % 24);
        size_t cyc = hash % cycle.size();
        if (emblemName.empty()) {
            // Walks through the emblems from the hashed one on, and after a full round moves the
            // hue by 7 steps. As 7 and 24 share no factor, the 24 hue rounds differ, and the loop
            // meets each pair of emblem and hue once. Starting from hue 20, the rounds use 20, 3,
            // 10 and so on.
            for (size_t tries = 0; tries < cycle.size() * 24; ++tries) {
                std::pair<std::string, int> key{cycle[(cyc + tries % cycle.size()) % cycle.size()],
                                                (hueStep + static_cast<int>(tries / cycle.size()) * 7) % 24};
                if (!used.count(key)) {
                    emblemName = key.first;
                    hueStep = key.second;
                    break;
                }
            }
            // Reached when the pairs are used up. The card then repeats an earlier look, with its
            // hashed emblem and hue.
            if (emblemName.empty()) emblemName = cycle[cyc];
        }
        // Cards with an emblem of their own are entered too, so a later automatic card avoids
        // their pair. Their hue step is recorded even when "color" overrides it.
        used.insert({emblemName, hueStep});
        Emblem emblem = EmblemNamed(emblemName, at);
        Rgba color = ColorOr(card, "color", at, FromHsv(hueStep * 15.0f, 0.58f, 0.78f));
        // NeedInt has limited the rarity to 1..5, so this lookup cannot insert an empty entry into
        // the map.
        Rgba frame = frames[rarity];

        Image img(w, h);
        float W = static_cast<float>(w), H = static_cast<float>(h);
        // The default card gets a band of 11 pixels at the top and sides and one of 29 at the
        // bottom, which holds the rarity pips. Rounding puts the edges of the picture on whole
        // pixels.
        float band = std::round(W * 0.045f), bottomBand = std::round(H * 0.09f);
        float radius = W * 0.075f;
        Sdf outer = [=](Vec p) { return SdRoundBox(p, {W / 2, H / 2}, {W / 2, H / 2}, radius); };
        // The picture area lies between the top band and the bottom band, so its centre is above
        // that of the card: y from 11 to 291, centre 151, half size 109 by 140.
        Vec innerC{W / 2, (band + (H - bottomBand)) / 2};
        Vec innerH{W / 2 - band, (H - bottomBand - band) / 2};
        Sdf inner = [=](Vec p) { return SdRoundBox(p, innerC, innerH, radius * 0.6f); };

        // Frame.
        img.Fill(outer, VerticalGradient(0, H, Lighten(frame, 0.25f), Shade(frame, 0.7f)));
        img.Fill([outer](Vec p) { return std::fabs(outer(p) + 1.5f) - 1.5f; }, Shade(frame, 0.45f));
        // Picture ground: the card's colour, darker towards the bottom, with light behind the emblem.
        img.Fill(inner, VerticalGradient(band, H - bottomBand, Shade(color, 0.95f), Shade(color, 0.42f)));
        // The emblem sits slightly above the middle, at y = 145.4 on the default card. Its radius
        // follows the shorter half side: 109 * 0.62 = 67.6.
        Vec ec{W / 2, innerC.y - innerH.y * 0.04f};
        float er = std::min(innerH.x, innerH.y) * 0.62f;
        // The light behind the emblem, cut to the picture area so that its blur does not start
        // from beyond the frame.
        img.Fill([inner, ec, er](Vec p) { return Intersect(inner(p), SdCircle(p, ec, er * 1.25f)); },
                 WithAlpha(Lighten(color, 0.55f), 0.35f), er * 0.35f);
        // A thin ring around the emblem, 2.4 pixels wide.
        img.Fill([inner, ec, er](Vec p) { return Intersect(inner(p), std::fabs(SdCircle(p, ec, er * 1.32f)) - 1.2f); },
                 WithAlpha(Lighten(color, 0.6f), 0.45f));
        // Centred one pixel outside the picture area, so this line covers the seam between picture
        // and frame. It is drawn after the lights, which would otherwise tint it.
        img.Fill([inner](Vec p) { return std::fabs(inner(p) - 1.0f) - 1.5f; }, Shade(frame, 0.35f));
        // Emblem.
        EmblemStyle st;
        st.color = Lighten(color, 0.35f);
        DrawEmblem(img, emblem, ec, er, st);
        // Rarity: one pip per step on the bottom band; studs in the corners from rarity 4.
        float pipR = std::min(bottomBand * 0.3f, W * 0.045f);
        // The spacing is 2.6 pip radii, so neighbouring diamonds, which fit within one radius, do
        // not touch.
        float gap = pipR * 2.6f;
        float y = H - bottomBand / 2 - band * 0.15f;
        for (int k = 0; k < rarity; ++k) {
            // Centres the row for odd and even counts: rarity 3 gives offsets of -1, 0 and 1 gaps,
            // rarity 4 gives -1.5, -0.5, 0.5 and 1.5.
            float x = W / 2 + (k - (rarity - 1) / 2.0f) * gap;
            Emblem pip = EmblemNamed("diamond", "pip");
            EmblemStyle ps;
            ps.color = Lighten(frame, 0.6f);
            ps.shadow = false;
            // On the default card a pip has a radius of 8.7, and 0.16 of that is 1.4, so the floor
            // of 1.5 in DrawEmblem decides. The share counts on larger cards.
            ps.outline = 0.16f;
            DrawEmblem(img, pip, {x, y}, pipR, ps);
        }
        if (rarity >= 4) {
            float sr = band * 0.55f;
            // The two upper corners only, as the lower band belongs to the pips. Rarity 4 gets
            // round studs, rarity 5 stars drawn 1.6 times as large.
            for (Vec s : {Vec{band * 1.4f, band * 1.4f}, Vec{W - band * 1.4f, band * 1.4f}}) {
                EmblemStyle ss;
                ss.color = Lighten(frame, 0.5f);
                ss.shadow = false;
                ss.outline = 0.2f;
                DrawEmblem(img, EmblemNamed(rarity == 5 ? "star" : "circle", "stud"), s, sr * (rarity == 5 ? 1.6f : 1.0f), ss);
            }
        }
        out.Save(Join(folder, image), img);
    }
}

// A back: frame, lattice and a central seal; used while a picture loads.
void Back(const json& spec, Output& out, const std::string& where) {
    // NeedString also rejects a spec that is not an object, so the calls to value() further down
    // can rely on one. The name may hold folders itself; backs and ribbons have no "folder" key.
    std::string name = NeedString(spec, "name", where);
    int w = NeedInt(spec, "width", where, 16, 2048), h = NeedInt(spec, "height", where, 16, 2048);
    Rgba base = ColorOr(spec, "color", where, {0.16f, 0.2f, 0.42f, 1});
    Rgba trim = ColorOr(spec, "trim", where, {0.86f, 0.7f, 0.36f, 1});
    Emblem seal = EmblemNamed(spec.value("emblem", "pentacle"), where);
    float W = static_cast<float>(w), H = static_cast<float>(h);
    // Sizes follow the shorter side, so a wide back keeps the same even frame as a tall one.
    float radius = std::min(W, H) * 0.075f, band = std::round(std::min(W, H) * 0.05f);
    Image img(w, h);
    Sdf outer = [=](Vec p) { return SdRoundBox(p, {W / 2, H / 2}, {W / 2, H / 2}, radius); };
    Sdf inner = [=](Vec p) { return SdRoundBox(p, {W / 2, H / 2}, {W / 2 - band, H / 2 - band}, radius * 0.6f); };
    img.Fill(outer, VerticalGradient(0, H, Lighten(trim, 0.2f), Shade(trim, 0.65f)));
    img.Fill(inner, VerticalGradient(0, H, Shade(base, 1.1f), Shade(base, 0.6f)));
    // For a shorter side of 240 the lattice lines are 38.4 pixels apart and 2 pixels wide.
    float spacing = std::min(W, H) * 0.16f;
    img.Fill([inner, spacing](Vec p) { return Intersect(inner(p), Lattice(p, spacing, 1.0f)); },
             WithAlpha(Lighten(base, 0.4f), 0.35f));
    // Drawn over the lattice, so that the ends of its lines vanish under the inner border.
    img.Fill([inner](Vec p) { return std::fabs(inner(p) + 1.0f) - 1.5f; }, Shade(trim, 0.4f));
    float r = std::min(W, H) * 0.3f;
    // A dark disc a fifth larger than the seal hides the lattice behind it. The ring after it
    // follows the same radius and thereby covers the edge of the disc.
    img.Fill([=](Vec p) { return SdCircle(p, {W / 2, H / 2}, r * 1.2f); }, Shade(base, 0.55f));
    img.Fill([=](Vec p) { return std::fabs(SdCircle(p, {W / 2, H / 2}, r * 1.2f)) - std::max(1.5f, r * 0.04f); },
             Shade(trim, 0.9f));
    EmblemStyle st;
    st.color = trim;
    DrawEmblem(img, seal, {W / 2, H / 2}, r, st);
    out.Save(name, img);
}

// The boss label: a ribbon with a crown; the popups' title banners: the same ribbon with trim lines.
void Ribbon(const json& spec, Output& out, const std::string& where) {
    std::string name = NeedString(spec, "name", where);
    int w = NeedInt(spec, "width", where, 16, 2048), h = NeedInt(spec, "height", where, 16, 2048);
    Rgba base = ColorOr(spec, "color", where, {0.78f, 0.16f, 0.18f, 1});
    Rgba trim = ColorOr(spec, "trim", where, {0.96f, 0.78f, 0.3f, 1});
    float W = static_cast<float>(w), H = static_cast<float>(h);
    Image img(w, h);
    // How far the ribbon's ends are cut in: the third and sixth points below lie this much inside
    // the side edges at half height, which gives both ends a swallowtail.
    float notch = H * 0.3f;
    Sdf shape = [=](Vec p) {
        // The margin of 2 pixels leaves room for the outline, which grows the shape by 1.5.
        return SdPolygon(p, {{2, 2}, {W - 2, 2}, {W - 2 - notch, H / 2}, {W - 2, H - 2}, {2, H - 2}, {2 + notch, H / 2}});
    };
    img.Fill([shape](Vec p) { return shape(p) - 1.5f; }, Shade(base, 0.4f));
    img.Fill(shape, VerticalGradient(0, H, Lighten(base, 0.25f), Shade(base, 0.75f)));
    // A title banner leaves its middle free for the text: "emblem": "none", with a trim line instead.
    const std::string emblem = spec.value("emblem", "crown");
    // "none" is a word of this function and not an emblem, so it has to be caught before
    // EmblemNamed would reject it.
    if (emblem == "none") {
        // Two lines near the top and bottom edge. At H = 60 they lie at y = 10.8 and 49.2 and are
        // 3 pixels thick. The inset of 0.6 notches keeps them clear of the ribbon's ends.
        for (float at : {0.18f, 0.82f})
            img.Fill([=](Vec p) { return std::max(shape(p) + notch * 0.6f, std::abs(p.y - H * at) - H * 0.025f); },
                     Shade(trim, 0.9f));
    } else {
        EmblemStyle st;
        st.color = trim;
        DrawEmblem(img, EmblemNamed(emblem, where), {W / 2, H / 2}, H * 0.36f, st);
    }
    out.Save(name, img);
}

// Draws a list of square icons that share a folder, a default size and a style. The style is
// checked before the loop, so a wrong one fails before a picture is written.
void IconSet(const json& set, Output& out, const std::string& where) {
    std::string folder = set.value("folder", "");
    int defaultSize = IntOr(set, "size", where, 8, 2048, 128);
    std::string style = set.value("style", "plain");
    if (style != "plain" && style != "badge" && style != "glow")
        Fail(where + ": \"style\" must be \"plain\", \"badge\" or \"glow\"");
    const json& icons = Need(set, "icons", where);
    if (!icons.is_array()) Fail(where + ".icons must be a list");
    for (size_t i = 0; i < icons.size(); ++i) {
        const json& icon = icons[i];
        std::string at = where + ".icons[" + std::to_string(i) + "]";
        std::string name = NeedString(icon, "name", at);
        // The icon's own size wins over that of the set.
        int size = IntOr(icon, "size", at, 8, 2048, defaultSize);
        // Needed for the "glow" style as well: that style does not draw the emblem, but a missing
        // or unknown name still fails here.
        Emblem e = EmblemNamed(NeedString(icon, "emblem", at), at);
        EmblemStyle st;
        st.color = ColorOr(icon, "color", at, {0.6f, 0.6f, 0.6f, 1});
        // An empty mark means none; DrawEmblem looks the name up when there is one.
        st.mark = icon.value("mark", "");
        st.markColor = ColorOr(icon, "markColor", at, {1, 1, 1, 1});
        Image img(size, size);
        float S = static_cast<float>(size);
        if (style == "glow") {
            // A soft round light, full at the centre and fading to nothing at the edge (the emblem is
            // not drawn): tinted in the layouts for auras, halos and particles.
            const Rgba c = st.color;
            // The shape limits the work to a circle, while the paint does the fading. Squaring t
            // makes the light drop quickly from the centre: halfway out t is 0.5 and the alpha a
            // quarter. The alpha of the icon's colour scales the result.
            img.Fill([S](Vec p) { return SdCircle(p, {S / 2, S / 2}, S * 0.5f); }, [S, c](Vec p) {
                const float dx = p.x - S / 2, dy = p.y - S / 2;
                const float t = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / (S * 0.5f));
                return Rgba{c.r, c.g, c.b, c.a * t * t};
            });
        } else if (style == "badge") {
            // Without a "disc" colour the disc is a darker tone of the emblem's colour, so the
            // emblem still stands out.
            Rgba disc = ColorOr(icon, "disc", at, Shade(st.color, 0.55f));
            // The full disc in the dark tone, then a smaller one on top: the visible rim is 5
            // percent of the size.
            img.Fill([S](Vec p) { return SdCircle(p, {S / 2, S / 2}, S * 0.47f); }, Shade(disc, 0.45f));
            img.Fill([S](Vec p) { return SdCircle(p, {S / 2, S / 2}, S * 0.42f); },
                     VerticalGradient(0, S, Lighten(disc, 0.2f), Shade(disc, 0.8f)));
            DrawEmblem(img, e, {S / 2, S / 2}, S * 0.3f, st);
        } else {
            // The centre lies a little above the middle to leave room for the shadow. With the
            // default outline, emblem and shadow reach down to 0.48 + 0.42 * 1.14 = 0.96 of the
            // size, before the blur.
            DrawEmblem(img, e, {S / 2, S * 0.48f}, S * 0.42f, st);
        }
        out.Save(Join(folder, name), img);
    }
}

// A badge for an ability or class icon: emblem on a disc, with a small corner badge.
Image BadgeIcon(int size, const Emblem& e, Rgba color, Rgba disc, const std::string& corner, Rgba cornerColor) {
    // Shared by ClassIcons and AbilityIcons. It returns the picture without saving it, since the
    // callers build the names in different ways.
    Image img(size, size);
    float S = static_cast<float>(size);
    img.Fill([S](Vec p) { return SdCircle(p, {S / 2, S / 2}, S * 0.48f); }, Shade(disc, 0.35f));
    img.Fill([S](Vec p) { return SdCircle(p, {S / 2, S / 2}, S * 0.43f); },
             VerticalGradient(0, S, Lighten(disc, 0.25f), Shade(disc, 0.75f)));
    EmblemStyle st;
    st.color = color;
    DrawEmblem(img, e, {S / 2, S / 2}, S * 0.3f, st);
    // An empty corner leaves the icon plain. Otherwise the string selects one of the built-in
    // signs or names an emblem.
    if (!corner.empty()) {
        // With a radius of 0.2 the badge ends at 0.96 of the size, inside the picture, and
        // overlaps the lower right of the disc.
        Vec c{S * 0.76f, S * 0.76f};
        float r = S * 0.2f;
        img.Fill([c, r](Vec p) { return SdCircle(p, c, r); }, Shade(cornerColor, 0.35f));
        img.Fill([c, r](Vec p) { return SdCircle(p, c, r * 0.82f); }, cornerColor);
        Rgba ink{0.12f, 0.12f, 0.16f, 1};
        if (corner == "_Synergy") {
            // Two rings linked like a chain: their centres are 0.44 r apart and each has a radius
            // of 0.33 r, so they cross.
            img.Fill([c, r](Vec p) {
                return Union(std::fabs(SdCircle(p, {c.x - r * 0.22f, c.y}, r * 0.33f)) - r * 0.08f,
                             std::fabs(SdCircle(p, {c.x + r * 0.22f, c.y}, r * 0.33f)) - r * 0.08f);
            }, ink);
        } else if (corner == "_Self" || corner == "_Allies" || corner == "_All") {
            // One, two or three dots in a centred row. Three lie at -0.5 r, 0 and 0.5 r with a
            // radius of 0.2 r, which leaves gaps between them.
            int dots = corner == "_Self" ? 1 : corner == "_Allies" ? 2 : 3;
            for (int k = 0; k < dots; ++k) {
                float x = c.x + (k - (dots - 1) / 2.0f) * r * 0.5f;
                img.Fill([x, c, r](Vec p) { return SdCircle(p, {x, c.y}, r * 0.2f); }, ink);
            }
        } else {
            // Any other mark named by an emblem.
            Emblem m = EmblemNamed(corner, "corner");
            // The silhouette alone in flat ink; at this size there is no outline, gloss or detail.
            img.Fill(At(m.shape, c, r * 0.55f), ink);
        }
    }
    return img;
}

// Draws the product of both tables: 3 attack types and 5 elements give 15 icons, named type,
// underscore, element. The type chooses the emblem, the element the disc's colour and the corner
// mark.
void ClassIcons(const json& spec, Output& out) {
    const std::string where = "classIcons";
    std::string folder = spec.value("folder", "GameIcons");
    int size = IntOr(spec, "size", where, 8, 1024, 96);
    const json& types = Need(spec, "attackTypes", where);
    const json& elements = Need(spec, "elements", where);
    if (!types.is_object() || !elements.is_object()) Fail(where + ": attackTypes and elements must be objects");
    for (auto& [type, emblemName] : types.items()) {
        if (!emblemName.is_string()) Fail(where + ".attackTypes." + type + " must name an emblem");
        // Looked up once for each type, outside the inner loop, since the elements do not change
        // it.
        Emblem e = EmblemNamed(emblemName.get<std::string>(), where + ".attackTypes." + type);
        for (auto& [element, el] : elements.items()) {
            std::string at = where + ".elements." + element;
            Rgba disc = ColorOr(el, "color", at, {0.55f, 0.58f, 0.63f, 1});
            std::string mark = el.value("mark", "");
            // The emblem is nearly white whatever the element is, so the disc alone carries the
            // element's colour; the corner badge uses a light tone of it.
            Image img = BadgeIcon(size, e, Rgba{0.93f, 0.93f, 0.95f, 1}, disc, mark, Lighten(disc, 0.6f));
            out.Save(Join(folder, type + "_" + element), img);
        }
    }
}

// Draws each kind in each variant. A variant string does two jobs: it is appended to the file
// name, and it tells BadgeIcon which corner sign to draw.
void AbilityIcons(const json& spec, Output& out) {
    const std::string where = "abilityIcons";
    std::string folder = spec.value("folder", "GameIcons");
    int size = IntOr(spec, "size", where, 8, 1024, 96);
    const json& kinds = Need(spec, "kinds", where);
    const json& variants = Need(spec, "variants", where);
    if (!kinds.is_object() || !variants.is_array()) Fail(where + ": kinds must be an object and variants a list");
    for (auto& [kind, k] : kinds.items()) {
        std::string at = where + ".kinds." + kind;
        Emblem e = EmblemNamed(NeedString(k, "emblem", at), at);
        Rgba color = ColorOr(k, "color", at, {0.6f, 0.6f, 0.6f, 1});
        for (const json& v : variants) {
            if (!v.is_string()) Fail(where + ".variants must hold strings");
            // An empty suffix gives the plain icon under the kind's own name. A suffix other than
            // the ones BadgeIcon knows must be the exact name of an emblem, or the run fails.
            std::string suffix = v.get<std::string>();
            Image img = BadgeIcon(size, e, Lighten(color, 0.3f), Shade(color, 0.6f), suffix, Rgba{0.97f, 0.95f, 0.88f, 1});
            out.Save(Join(folder, kind + suffix), img);
        }
    }
}

// Rounded panels and buttons, drawn so that a 9-slice keeps their corners: the border written for
// each covers its corner radius and edge.
void Panels(const json& list, Output& out, const std::string& where, bool button) {
    // Panels and buttons share this function: a button adds a lip along its foot, a darker layer
    // beneath the face and a gloss, while a panel gets a thin inner line.
    if (!list.is_array()) Fail(where + " must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& p = list[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        std::string name = NeedString(p, "name", at);
        int w = NeedInt(p, "width", at, 8, 1024), h = NeedInt(p, "height", at, 8, 1024);
        // The upper limit depends on the shorter side, so that two corners fit along it with a few
        // pixels between: a picture of 64 by 48 allows up to 22. Sides of at least 8 keep that
        // limit at 2 or more.
        int radius = NeedInt(p, "radius", at, 1, std::min(w, h) / 2 - 2);
        int edge = IntOr(p, "edgeWidth", at, 0, 32, button ? 3 : 4);
        Rgba fill = ColorOr(p, "fill", at, {0.2f, 0.24f, 0.36f, 1});
        Rgba edgeColor = ColorOr(p, "edge", at, Shade(fill, 0.4f));
        float W = static_cast<float>(w), H = static_cast<float>(h), R = static_cast<float>(radius);
        // The lip is the strip below the face that makes a button look raised: 5 pixels at a
        // height of 64.
        float lip = button ? std::round(H * 0.08f) : 0;
        Image img(w, h);
        // One pixel smaller than the picture on each side, which keeps the anti-aliased edge
        // inside it.
        Sdf body = [=](Vec q) { return SdRoundBox(q, {W / 2, H / 2}, {W / 2 - 1, H / 2 - 1}, R); };
        img.Fill(body, edgeColor);
        // The face leaves out the lip's height. Its corner radius shrinks by the edge width, so
        // the inner and outer curves run parallel, with a floor of 1.
        Sdf face = [=](Vec q) {
            return SdRoundBox(q, {W / 2, (H - lip) / 2}, {W / 2 - 1 - edge, (H - lip) / 2 - 1 - edge}, std::max(1.0f, R - edge));
        };
        if (button) {
            // A darker shape over the full height goes under the face. The face then hides all of
            // it but the lip at the foot.
            img.Fill([=](Vec q) { return SdRoundBox(q, {W / 2, H / 2}, {W / 2 - 1 - edge, H / 2 - 1 - edge}, std::max(1.0f, R - edge)); },
                     Shade(fill, 0.62f));
            img.Fill(face, VerticalGradient(0, H - lip, Lighten(fill, 0.28f), Shade(fill, 0.92f)));
            // The half-plane test keeps this light to the upper 45 percent of the face.
            img.Fill([=](Vec q) { return Intersect(face(q), q.y - (H - lip) * 0.45f); }, Rgba{1, 1, 1, 0.14f});
        } else {
            img.Fill(face, VerticalGradient(0, H, Lighten(fill, 0.1f), Shade(fill, 0.85f)));
            img.Fill([face](Vec q) { return std::fabs(face(q) + 3.0f) - 0.8f; }, WithAlpha(Lighten(fill, 0.35f), 0.5f));
        }
        // A button with radius 12, edge 3 and lip 5 gets b = 17 and the border 17, 22, 17, 17. The
        // lip is added at the bottom only, since it must not be stretched either.
        int b = radius + edge + 2;
        out.Save(name, img);
        // Comes after Save, which creates the folder that Finish writes the borders into.
        out.Border(name, b, b + static_cast<int>(lip), b, b);
    }
}

// Soft round lights (the result screens' glow and flash): white to clear, tinted by the image.
void Glows(const json& list, Output& out, const std::string& where) {
    // Differs from the "glow" style of IconSet in its alpha: WithAlpha replaces the colour's own
    // alpha here, so "#FFFFFF80" draws the same light as "#FFFFFF".
    if (!list.is_array()) Fail(where + " must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& g = list[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        std::string name = NeedString(g, "name", at);
        int size = NeedInt(g, "size", at, 8, 1024);
        Rgba color = ColorOr(g, "color", at, {1, 1, 1, 1});
        const float R = static_cast<float>(size) / 2.0f;
        Image img(size, size);
        img.Fill([R](Vec q) { return SdCircle(q, {R, R}, R - 1); },
                 [R, color](Vec q) {
                     // d is 0 at the centre and 1 at the picture's edge, and the alpha is the
                     // square of what is left: halfway out it is 0.25.
                     const float d = std::sqrt((q.x - R) * (q.x - R) + (q.y - R) * (q.y - R)) / R;
                     const float k = std::max(0.0f, 1.0f - d);
                     return WithAlpha(color, k * k);
                 });
        out.Save(name, img);
    }
}

// ------------------------------------------------------------------ menu scenery

// A small deterministic sequence for scenery details (peaks, windows, clouds) seeded by the name.
class Dice {
public:
    // The state is forced to be odd, because a xorshift generator that starts at 0 stays at 0 for
    // good.
    explicit Dice(const std::string& seed) : state_(Fnv1a(seed) | 1u) {}
    // One xorshift step. The result has four decimals and stays below 1, at most 0.9999. Each call
    // moves the state on, so adding, removing or reordering a call in a drawing function changes
    // the details drawn after it.
    float Next() {  // 0..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ % 10000u) / 10000.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_;
};

// Sky: a gradient with a few soft clouds.
void DrawSky(Image& img, Rgba top, Rgba bottom, Rgba cloud, Dice& dice) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // A constant far below zero counts as deep inside, so the paint covers the whole picture. The
    // other full backgrounds use the same trick.
    img.Fill([](Vec) { return -1e6f; }, VerticalGradient(0, H, top, bottom));
    for (int k = 0; k < 5; ++k) {
        // Members in a braced list are evaluated from left to right, so x is drawn before y on
        // every compiler. Plain function arguments would not promise that order.
        Vec c{dice.Range(0.05f, 0.95f) * W, dice.Range(0.12f, 0.55f) * H};
        float r = dice.Range(0.05f, 0.09f) * W;
        // A flat rounded base with two circles rising from it, joined by Union so that the overlap
        // is not painted twice with the half-clear colour.
        Sdf puff = [c, r](Vec p) {
            float d = SdRoundBox(p, c, {r * 2.2f, r * 0.45f}, r * 0.45f);
            d = Union(d, SdCircle(p, {c.x - r * 0.7f, c.y - r * 0.3f}, r * 0.75f));
            return Union(d, SdCircle(p, {c.x + r * 0.5f, c.y - r * 0.45f}, r));
        };
        img.Fill(puff, WithAlpha(cloud, 0.55f), r * 0.25f);
    }
}

// Two ranges of peaks: a hazy far one and a near one with snow on its tops.
void DrawMountains(Image& img, Rgba color, Rgba snow, Rgba haze, Dice& dice) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // The far range is painted first, so that the near one covers its foot.
    for (int layer = 0; layer < 2; ++layer) {
        int peaks = layer == 0 ? 7 : 5;
        // The outline starts and ends two pixels below the picture's foot and beyond its sides,
        // which closes the polygon out of sight.
        std::vector<Vec> ridge{{-2, H + 2}};
        std::vector<Vec> tops;
        float step = W / static_cast<float>(peaks - 1);
        for (int i = 0; i < peaks; ++i) {
            // A peak strays by at most a quarter step, and the valley lies half a step after it. A
            // valley thus ends at i + 0.75 steps at the latest, where the next peak can begin at
            // the earliest, so the ridge does not run backwards and cross itself.
            float x = step * static_cast<float>(i) + dice.Range(-0.25f, 0.25f) * step;
            float y = (layer == 0 ? dice.Range(0.04f, 0.35f) : dice.Range(0.22f, 0.5f)) * H;
            ridge.push_back({x, y});
            tops.push_back({x, y});
            // There is a valley between two peaks but none after the last one.
            if (i + 1 < peaks) ridge.push_back({x + step * 0.5f, y + dice.Range(0.22f, 0.34f) * H});
        }
        ridge.push_back({W + 2, H + 2});
        // The far range is mixed with the haze colour, and so is its snow below, which makes it
        // look distant.
        Rgba base = layer == 0 ? Mix(color, haze, 0.45f) : color;
        Sdf range = [ridge](Vec p) { return SdPolygon(p, ridge); };
        img.Fill(range, VerticalGradient(0, H, Lighten(base, 0.12f), Shade(base, 0.8f)));
        for (Vec t : tops) {
            float depth = H * (layer == 0 ? 0.09f : 0.12f);
            Sdf cap = [range, t, depth](Vec p) {
                // A zigzag that runs between 0 and a quarter of depth and back. For a near peak at
                // H = 400 the depth is 48, so the snow line wavers by up to 12 pixels.
                float jag = std::fabs(std::fmod(std::fabs(p.x - t.x), depth * 0.5f) - depth * 0.25f);
                // The part of the range above the snow line. The line reaches across the whole
                // width, so a neighbouring peak that rises above it is covered as well.
                return Intersect(range(p), p.y - (t.y + depth - jag));
            };
            img.Fill(cap, layer == 0 ? Mix(snow, haze, 0.35f) : snow);
        }
    }
}

// Sea: a band with lighter wave crests.
void DrawWater(Image& img, Rgba color, Rgba crest, Dice& dice) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // The box reaches from y = 12 to the foot and 8 pixels past both sides, which keeps its
    // rounded side edges out of view. The top 12 pixels stay clear.
    img.Fill([W, H](Vec p) { return SdRoundBox(p, {W / 2, H / 2 + 6}, {W / 2 + 8, H / 2 - 6}, 8); },
             VerticalGradient(0, H, Lighten(color, 0.2f), Shade(color, 0.6f)));
    for (int row = 0; row < 9; ++row) {
        float y = 14 + (H - 20) * static_cast<float>(row) / 9.0f;
        // Crests grow longer towards the foot, from 0.6 times the drawn length in the first row to
        // 1.24 in the last, as if they were nearer. Lengths and gaps are in pixels, so a wider
        // picture gets more crests and not longer ones.
        float len = dice.Range(18, 40) * (0.6f + static_cast<float>(row) * 0.08f);
        for (float x = dice.Range(0, 60); x < W; x += dice.Range(60, 110)) {
            Vec a{x, y}, b{x + len, y};
            // The crests of lower rows are fainter: 0.55 in the first row, 0.31 in the ninth.
            img.Fill([a, b](Vec p) { return SdSegment(p, a, b, 1.2f); }, WithAlpha(crest, 0.55f - static_cast<float>(row) * 0.03f));
        }
    }
}

// A sailing ship seen from the side.
void DrawShip(Image& img, Rgba hull, Rgba sail, Rgba flag) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    Rgba ink = Shade(hull, 0.35f);
    // The points are the two ends of the deck followed by the narrower keel. All coordinates are
    // shares of the picture, so the ship stretches with it.
    std::vector<Vec> body{{W * 0.04f, H * 0.62f}, {W * 0.96f, H * 0.58f}, {W * 0.8f, H * 0.92f}, {W * 0.2f, H * 0.92f}};
    Sdf hullShape = [body](Vec p) { return SdPolygon(p, body); };
    img.Fill([hullShape](Vec p) { return hullShape(p) - 2; }, ink);
    img.Fill(hullShape, VerticalGradient(H * 0.58f, H * 0.92f, Lighten(hull, 0.15f), Shade(hull, 0.7f)));
    // A stripe 6 pixels high along the hull, cut off at its sides.
    img.Fill([hullShape, H](Vec p) { return Intersect(hullShape(p), std::fabs(p.y - H * 0.72f) - 3); }, Lighten(hull, 0.4f));
    for (float mx : {0.36f, 0.62f}) {
        // The mast is painted after the hull and ends at or just below the deck line, so there is
        // no gap between the two. The sail comes later and covers it.
        Vec a{W * mx, H * 0.08f}, b{W * mx, H * 0.62f};
        img.Fill([a, b](Vec p) { return SdSegment(p, a, b, 3); }, ink);
        // The second mast carries the taller sail.
        float top = mx < 0.5f ? 0.16f : 0.1f;
        std::vector<Vec> s{{W * (mx - 0.02f), H * top}, {W * (mx + 0.2f), H * (top + 0.08f)},
                           {W * (mx + 0.17f), H * 0.52f}, {W * (mx - 0.02f), H * 0.54f}};
        Sdf sailShape = [s](Vec p) { return SdPolygon(p, s); };
        img.Fill([sailShape](Vec p) { return sailShape(p) - 2; }, Shade(sail, 0.55f));
        img.Fill(sailShape, VerticalGradient(0, H * 0.55f, Lighten(sail, 0.2f), Shade(sail, 0.85f)));
    }
    // The flag is attached at 0.62 of the width, where the second mast stands.
    std::vector<Vec> f{{W * 0.62f, H * 0.02f}, {W * 0.76f, H * 0.05f}, {W * 0.62f, H * 0.09f}};
    img.Fill([f](Vec p) { return SdPolygon(p, f); }, flag);
}

// A cluster of houses and towers with lit windows.
void DrawCity(Image& img, Rgba wall, Rgba roof, Rgba window, int buildings, Dice& dice) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // Each building has a slot of equal width and strays from its middle by at most 12 percent.
    // The later ones are painted over their left neighbours where they meet.
    float slot = W / static_cast<float>(buildings);
    for (int i = 0; i < buildings; ++i) {
        float cx = slot * (static_cast<float>(i) + 0.5f) + dice.Range(-0.12f, 0.12f) * slot;
        float hw = slot * dice.Range(0.32f, 0.48f);
        // About a third of the buildings become towers, which are narrower, taller and have
        // steeper roofs.
        bool tower = dice.Next() < 0.35f;
        if (tower) hw *= 0.7f;
        float top = H * (tower ? dice.Range(0.12f, 0.3f) : dice.Range(0.38f, 0.6f));
        Rgba w = Shade(wall, dice.Range(0.85f, 1.15f));
        // Spans from `top` to four pixels below the picture, so the outline at the foot is not
        // seen.
        Sdf body = [=](Vec p) { return SdRoundBox(p, {cx, (top + H) / 2 + 2}, {hw, (H - top) / 2 + 2}, 1); };
        img.Fill([body](Vec p) { return body(p) - 2; }, Shade(wall, 0.4f));
        img.Fill(body, VerticalGradient(top, H, Lighten(w, 0.12f), Shade(w, 0.75f)));
        float rh = hw * (tower ? 1.6f : 0.9f);
        // The eaves stand out 5 pixels on both sides, and the base lies one pixel below the wall's
        // top so that no gap shows.
        std::vector<Vec> r{{cx - hw - 5, top + 1}, {cx, top - rh}, {cx + hw + 5, top + 1}};
        Sdf roofShape = [r](Vec p) { return SdPolygon(p, r); };
        img.Fill([roofShape](Vec p) { return roofShape(p) - 2; }, Shade(roof, 0.45f));
        img.Fill(roofShape, VerticalGradient(top - rh, top, Lighten(roof, 0.2f), Shade(roof, 0.8f)));
        // The window size also sets the steps of both loops below, so the floor of 3 keeps them
        // moving for very narrow buildings. Each window place takes one number from the dice
        // whether it is lit or not; another picture size can therefore change the buildings that
        // follow.
        float ws = std::max(3.0f, hw * 0.22f);
        for (float wy = top + ws * 2; wy < H - ws * 2.5f; wy += ws * 3)
            for (float wx = cx - hw + ws * 1.6f; wx < cx + hw - ws; wx += ws * 2.6f)
                if (dice.Next() < 0.7f)
                    img.Fill([=](Vec p) { return SdRoundBox(p, {wx, wy}, {ws * 0.5f, ws * 0.75f}, ws * 0.3f); }, window);
    }
}

// A round arena: tiers of arches under a rim, with pennants.
void DrawArena(Image& img, Rgba wall, Rgba trim, Rgba flag) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    Vec c{W / 2, H * 0.62f};
    // A rounded box for the wall joined with a flattened circle for the rim. The circle is
    // squeezed by scaling y around 0.36 H by 2.6, and the result is divided by 2.6 so that the
    // distance is again in pixels vertically.
    Sdf body = [=](Vec p) {
        float d = SdRoundBox(p, {c.x, H * 0.66f}, {W * 0.46f, H * 0.3f}, W * 0.08f);
        return Union(d, SdCircle({p.x, (p.y - H * 0.36f) * 2.6f + H * 0.36f}, {c.x, H * 0.36f}, W * 0.46f) / 2.6f);
    };
    img.Fill([body](Vec p) { return body(p) - 3; }, Shade(wall, 0.4f));
    img.Fill(body, VerticalGradient(H * 0.2f, H, Lighten(wall, 0.2f), Shade(wall, 0.7f)));
    for (int tier = 0; tier < 2; ++tier) {
        // Two rows of seven arches, at half and at three quarters of the height.
        float y = H * (tier == 0 ? 0.5f : 0.76f), ah = H * 0.11f;
        int n = 7;
        for (int i = 0; i < n; ++i) {
            float x = W * 0.12f + (W * 0.76f) * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
            float aw = W * 0.035f;
            // The corner radius equals the half width, which rounds the arches fully at both ends.
            // The intersection cuts off what would stick out of the wall.
            img.Fill([=](Vec p) { return Intersect(body(p), SdRoundBox(p, {x, y}, {aw, ah}, aw)); }, Shade(wall, 0.38f));
        }
        // A band 5 pixels thick just above the arches of this tier.
        img.Fill([=](Vec p) { return Intersect(body(p), std::fabs(p.y - (y - ah - H * 0.05f)) - 2.5f); }, trim);
    }
    // Three pennants; the middle one stands higher because the rim's curve is highest there.
    for (float fx : {0.14f, 0.5f, 0.86f}) {
        float x = W * fx, top = fx == 0.5f ? H * 0.02f : H * 0.16f, base = fx == 0.5f ? H * 0.24f : H * 0.36f;
        img.Fill([=](Vec p) { return SdSegment(p, {x, top}, {x, base}, 2); }, Shade(wall, 0.3f));
        std::vector<Vec> f{{x, top}, {x + W * 0.09f, top + H * 0.04f}, {x, top + H * 0.08f}};
        img.Fill([f](Vec p) { return SdPolygon(p, f); }, flag);
    }
}

// A tall tower on a rock, with a star banner (the events hall).
void DrawTower(Image& img, Rgba wall, Rgba roof, Rgba banner) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // The rock's outline runs along the picture's foot at both ends. It is painted first, so the
    // tower appears to stand in front of it.
    std::vector<Vec> rock{{0, H}, {W * 0.1f, H * 0.8f}, {W * 0.35f, H * 0.74f}, {W * 0.7f, H * 0.76f}, {W * 0.95f, H * 0.86f}, {W, H}};
    img.Fill([rock](Vec p) { return SdPolygon(p, rock); }, VerticalGradient(H * 0.74f, H, Shade(wall, 0.7f), Shade(wall, 0.4f)));
    float cx = W * 0.5f, hw = W * 0.17f, top = H * 0.3f;
    Sdf body = [=](Vec p) { return SdRoundBox(p, {cx, (top + H * 0.8f) / 2}, {hw, (H * 0.8f - top) / 2}, 2); };
    img.Fill([body](Vec p) { return body(p) - 2.5f; }, Shade(wall, 0.35f));
    img.Fill(body, VerticalGradient(top, H * 0.8f, Lighten(wall, 0.25f), Shade(wall, 0.75f)));
    for (int k = 0; k < 4; ++k) {  // battlements
        // Places the four blocks at -0.75, -0.25, 0.25 and 0.75 of the half width, so they are
        // spread evenly around the middle.
        float x = cx - hw + hw * 0.25f + hw * 0.5f * static_cast<float>(k);
        img.Fill([=](Vec p) { return SdRoundBox(p, {x, top - 6}, {hw * 0.16f, 8}, 1); }, Lighten(wall, 0.15f));
    }
    std::vector<Vec> r{{cx - hw * 0.8f, top - 12}, {cx, H * 0.04f}, {cx + hw * 0.8f, top - 12}};
    img.Fill([r](Vec p) { return SdPolygon(p, r); }, VerticalGradient(H * 0.04f, top, Lighten(roof, 0.2f), Shade(roof, 0.8f)));
    float bw = hw * 0.7f;
    // The fourth point lies higher than its two neighbours, which cuts a notch into the lower edge
    // of the banner.
    std::vector<Vec> b{{cx - bw, top + H * 0.06f}, {cx + bw, top + H * 0.06f}, {cx + bw, top + H * 0.3f}, {cx, top + H * 0.25f}, {cx - bw, top + H * 0.3f}};
    img.Fill([b](Vec p) { return SdPolygon(p, b); }, banner);
    Emblem star = EmblemNamed("star", "tower");
    img.Fill(At(star.shape, {cx, top + H * 0.155f}, bw * 0.55f), Lighten(banner, 0.7f));
    for (float wy : {H * 0.66f}) img.Fill([=](Vec p) { return SdRoundBox(p, {cx, wy}, {hw * 0.25f, H * 0.05f}, hw * 0.25f); }, Shade(wall, 0.3f));
}

// A gull in flight.
void DrawBird(Image& img, Rgba color) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // Builds one wing as two strokes, from body to joint and on to the tip, the outer stroke
    // thinner. side is -1 for the left and 1 for the right, so both come from the same numbers.
    auto wing = [=](float side) {
        Vec a{W / 2, H * 0.58f}, m{W / 2 + side * W * 0.2f, H * 0.36f}, b{W / 2 + side * W * 0.44f, H * 0.5f};
        return [a, m, b](Vec p) { return Union(SdSegment(p, a, m, 2.2f), SdSegment(p, m, b, 1.6f)); };
    };
    Sdf l = wing(-1), r = wing(1);
    // Both wings are outlined together before either is filled; otherwise the outline of one would
    // cut across the other where they meet at the body.
    img.Fill([l, r](Vec p) { return Union(l(p), r(p)) - 1.2f; }, Shade(color, 0.45f));
    img.Fill([l, r](Vec p) { return Union(l(p), r(p)); }, color);
}

// ------------------------------------------------------------------ battle pictures

// A battle backdrop: a stone floor in perspective bands under a dark sky band, flagstone seams,
// a worn centre line and darkened corners, in the episode's colours (`color` floor, `accent`
// sky, `trim` seams and lamps).
void DrawBattlefield(Image& img, Rgba floor, Rgba sky, Rgba trim, Dice& dice) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // Covers the whole picture first. What the two slabs leave free, the rim and the gap in the
    // middle, shows this ground.
    img.Fill([](Vec) { return -1e6f; }, VerticalGradient(0, H, Shade(sky, 0.55f), Shade(floor, 0.5f)));
    // Two floors, one per side, each lit at its outer edge.
    for (int side = 0; side < 2; ++side) {
        // The slabs run from 0.04 to 0.47 and from 0.53 to 0.96 of the height, mirrored about the
        // centre line that is drawn later in the gap.
        float y0 = side == 0 ? H * 0.04f : H * 0.53f, y1 = side == 0 ? H * 0.47f : H * 0.96f;
        Sdf slab = [=](Vec p) { return SdRoundBox(p, {W / 2, (y0 + y1) / 2}, {W * 0.47f, (y1 - y0) / 2}, W * 0.04f); };
        // The upper slab goes from 0.7 at its top to 0.95 at its foot and the lower one the other
        // way round, so both are brightest next to the centre line.
        Rgba a = side == 0 ? Shade(floor, 0.7f) : Shade(floor, 0.95f), b = side == 0 ? Shade(floor, 0.95f) : Shade(floor, 0.7f);
        img.Fill(slab, VerticalGradient(y0, y1, a, b), 2.0f);
        int rows = 6;
        for (int r = 1; r < rows; ++r) {
            float y = y0 + (y1 - y0) * static_cast<float>(r) / static_cast<float>(rows);
            // The seam is cut to the slab, since its half-plane test alone would run across the
            // whole width.
            img.Fill([=](Vec p) { return Intersect(slab(p), std::fabs(p.y - y) - 1.0f); }, WithAlpha(Shade(trim, 0.4f), 0.35f));
            // Odd rows have five stones and even rows four, so the joints of neighbouring rows are
            // staggered. The random shift moves a whole row together.
            int cols = 4 + (r % 2);
            float off = dice.Range(-0.04f, 0.04f) * W;
            for (int c = 1; c < cols; ++c) {
                float x = W * 0.03f + (W * 0.94f) * static_cast<float>(c) / static_cast<float>(cols) + off;
                float ya = y - (y1 - y0) / static_cast<float>(rows);
                img.Fill([=](Vec p) { return Intersect(slab(p), Intersect(std::fabs(p.x - x) - 1.0f, std::fabs(p.y - (ya + y) / 2) - (y - ya) / 2)); },
                         WithAlpha(Shade(trim, 0.4f), 0.3f));
            }
        }
        for (int k = 0; k < 14; ++k) {  // worn patches
            // The range keeps the centre of a patch 10 pixels inside the slab; the patch itself is
            // cut at the slab's edge.
            Vec c{dice.Range(0.08f, 0.92f) * W, dice.Range(y0 + 10, y1 - 10)};
            float r = dice.Range(0.02f, 0.06f) * W;
            img.Fill([=](Vec p) { return Intersect(slab(p), SdCircle(p, c, r)); }, WithAlpha(Shade(floor, 0.6f), 0.25f), r * 0.8f);
        }
    }
    // The centre line between the sides, with two lamps.
    img.Fill([=](Vec p) { return SdRoundBox(p, {W / 2, H * 0.5f}, {W * 0.5f, H * 0.012f}, 2); }, Shade(trim, 0.55f), 1.5f);
    img.Fill([=](Vec p) { return SdRoundBox(p, {W / 2, H * 0.5f}, {W * 0.5f, H * 0.004f}, 1); }, WithAlpha(trim, 0.8f), 1.0f);
    for (float x : {W * 0.06f, W * 0.94f}) {
        // A wide faint light with a small bright core painted over it.
        img.Fill([=](Vec p) { return SdCircle(p, {x, H * 0.5f}, W * 0.09f); }, WithAlpha(trim, 0.18f), W * 0.07f);
        img.Fill([=](Vec p) { return SdCircle(p, {x, H * 0.5f}, W * 0.018f); }, Shade(trim, 1.3f), 1.0f);
    }
    // Dark corners.
    img.Fill([=](Vec p) {
        // Maps the picture to -1..1 on both axes, so the shading follows the picture's
        // proportions.
        float dx = (p.x - W / 2) / (W / 2), dy = (p.y - H / 2) / (H / 2);
        // Negative is inside, so this shape is the area outside an ellipse. The centre gives 0.36
        // W, clear beyond the blur of 0.25 W; a corner gives about -0.27 W and gets the full alpha
        // of 0.45.
        return (0.72f - std::sqrt(dx * dx * 0.6f + dy * dy)) * W * 0.5f;
    }, Rgba{0, 0, 0, 0.45f}, W * 0.25f);
}

// A soft halo around a card-sized rectangle, for the highlight and the boss glow: clear inside
// the card, brightest at its edge, fading outwards.
void DrawHalo(Image& img, Rgba color) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // The margin between the picture's edge and the card-sized box. The glow has to fit in there,
    // so its widths are shares of m.
    float m = std::min(W, H) * 0.09f;
    Sdf box = [=](Vec p) { return SdRoundBox(p, {W / 2, H / 2}, {W / 2 - m, H / 2 - m}, m * 0.8f); };
    // Keeps the points from 0.15 m inside the box's edge to 0.9 m outside it. Without the second
    // part the colour would cover the inside of the card as well.
    img.Fill([box, m](Vec p) { return Intersect(box(p) - m * 0.9f, -box(p) - m * 0.15f); }, WithAlpha(color, 0.8f), m * 0.7f);
    // The bright line on the edge itself, 0.6 m wide and only slightly softened, painted over the
    // wide glow.
    img.Fill([box, m](Vec p) { return std::fabs(box(p) + m * 0.05f) - m * 0.3f; }, Shade(color, 1.35f), 1.5f);
}

// Darkened screen edges over the whole backdrop.
void DrawVignette(Image& img) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    img.Fill([=](Vec p) {
        // The vertical part counts for less, so the side edges darken more than the top and
        // bottom. The middle of a side edge gives -0.025 W, just inside the shape, and the middle
        // of the top edge 0.057 W, just outside it.
        float dx = (p.x - W / 2) / (W / 2), dy = (p.y - H / 2) / (H / 2);
        return (0.95f - std::sqrt(dx * dx + dy * dy * 0.7f)) * W * 0.5f;
    }, Rgba{0, 0, 0, 0.5f}, std::min(W, H) * 0.3f);
}

// White fading from the top edge to nothing: tinted by the image colour in the scene.
void DrawFade(Image& img) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // The alpha runs from 0.9 at the top to 0 at the foot, while the colour stays white
    // throughout.
    img.Fill([](Vec) { return -1e6f; }, VerticalGradient(0, H, Rgba{1, 1, 1, 0.9f}, Rgba{1, 1, 1, 0}));
    (void)W;
}

// A projectile: a glowing ball with a bright core, or (wave) a crescent of force.
void DrawBall(Image& img, Rgba color, bool wave) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    Vec c{W / 2, H / 2};
    float r = std::min(W, H) * 0.5f;
    if (wave) {
        // A circle with a larger, lower circle cut out of it, which leaves a crescent curving
        // upwards. In the middle it goes from 0.4 r above the centre to 0.1 r above it: 15 pixels
        // thick at r = 50.
        Sdf arc = [=](Vec p) { return Subtract(SdCircle(p, {c.x, c.y + r * 0.55f}, r * 0.95f), SdCircle(p, {c.x, c.y + r * 0.95f}, r * 1.05f)); };
        img.Fill([arc, r](Vec p) { return arc(p) - r * 0.12f; }, WithAlpha(color, 0.35f), r * 0.15f);
        img.Fill(arc, VerticalGradient(0, H, Shade(color, 1.5f), color), 1.5f);
        // The wave is complete here; the layers below belong to the ball.
        return;
    }
    // Three layers from back to front: a wide faint glow, the ball in its own colour, and a light
    // core moved up and to the left.
    img.Fill([=](Vec p) { return SdCircle(p, c, r * 0.9f); }, WithAlpha(color, 0.35f), r * 0.5f);
    img.Fill([=](Vec p) { return SdCircle(p, c, r * 0.5f); }, color, r * 0.12f);
    img.Fill([=](Vec p) { return SdCircle(p, {c.x - r * 0.1f, c.y - r * 0.1f}, r * 0.26f); }, Shade(color, 1.8f), r * 0.1f);
}

// An elemental overlay over a card picture: a wash of the element's colour with its emblem
// scattered across (`emblem`), soft at the edges.
void DrawOverlay(Image& img, Rgba color, const Emblem& e, Dice& dice) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // The wash stays half clear, so the card picture beneath can be seen through it.
    img.Fill([=](Vec p) { return SdRoundBox(p, {W / 2, H / 2}, {W / 2 - 6, H / 2 - 6}, 10); }, WithAlpha(color, 0.42f), 8.0f);
    EmblemStyle st;
    st.color = color;
    // A shadow would darken the wash around each scattered emblem.
    st.shadow = false;
    // Each round takes three numbers from the dice: x, y and the radius. The emblems may overlap,
    // and a later one covers an earlier one.
    for (int k = 0; k < 7; ++k) {
        Vec c{dice.Range(0.15f, 0.85f) * W, dice.Range(0.12f, 0.88f) * H};
        DrawEmblem(img, e, c, dice.Range(0.1f, 0.17f) * W, st);
    }
    img.Fill([=](Vec p) { return std::fabs(SdRoundBox(p, {W / 2, H / 2}, {W / 2 - 8, H / 2 - 8}, 10)) - 3.0f; },
             WithAlpha(Shade(color, 1.4f), 0.7f), 3.0f);
}

// ------------------------------------------------------------------ intro and shell marks

Vec Rotate(Vec p, Vec c, float degrees) {
    // Turns a sample point, not a shape. A shape asked at the turned point appears turned the
    // other way, clockwise on the screen for positive degrees: at 90 a point to the right of c is
    // moved above it, so the shape's top shows up on the right.
    float a = degrees * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
    float x = p.x - c.x, y = p.y - c.y;
    return {c.x + x * cs + y * sn, c.y - x * sn + y * cs};
}

// A soft round glow: alpha falling from `alpha` at the centre to none at radius r.
void Glow(Image& img, Vec c, float r, Rgba color, float alpha) {
    // Nothing is drawn for a radius of zero, which the paint would divide by.
    if (r <= 0 || alpha <= 0) return;
    img.Fill([c, r](Vec p) { return SdCircle(p, c, r); },
             [c, r, color, alpha](Vec p) {
                 float d = std::hypot(p.x - c.x, p.y - c.y) / r;
                 float f = std::clamp(1.0f - d, 0.0f, 1.0f);
                 // Replaces the colour's own alpha. With alpha 0.8, a point halfway out gets 0.8 *
                 // 0.25 = 0.2.
                 return WithAlpha(color, alpha * f * f);
             });
}

// A four-pointed twinkle.
void Twinkle(Image& img, Vec c, float r, Rgba color) {
    // Callers let r shrink to zero over an animation, so a twinkle too small to be seen is simply
    // left out.
    if (r <= 0.5f) return;
    std::vector<Vec> v;
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 4.0f;
        // Even corners reach the full radius and odd ones 0.22 of it. The even ones lie at
        // multiples of 90 degrees, which makes the four points stand upright.
        float rr = i % 2 == 0 ? r : r * 0.22f;
        v.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr});
    }
    img.Fill([v](Vec p) { return SdPolygon(p, v); }, color, 0.8f);
}

// The studio's mark: a night-blue medallion in a gold ring, three moss leaves rising from its
// foot towards a glowing light.
void DrawBrand(Image& img, Rgba ring, Rgba moss, Rgba light) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    Vec c{W / 2, H / 2};
    float R = std::min(W, H) * 0.46f;
    // The shadow is moved down by 4 percent of the radius, so that it shows mostly below the
    // medallion.
    img.Fill([c, R](Vec p) { return SdCircle(p, {c.x, c.y + R * 0.04f}, R); }, Rgba{0, 0, 0, 0.45f}, R * 0.05f);
    // Three nested discs make the ring: gold from R to 0.86 R, a dark line down to 0.82 R, and the
    // night ground inside that.
    img.Fill([c, R](Vec p) { return SdCircle(p, c, R); }, VerticalGradient(c.y - R, c.y + R, Lighten(ring, 0.35f), Shade(ring, 0.6f)));
    img.Fill([c, R](Vec p) { return SdCircle(p, c, R * 0.86f); }, Shade(ring, 0.35f));
    Rgba night{0.07f, 0.10f, 0.2f, 1};
    img.Fill([c, R](Vec p) { return SdCircle(p, c, R * 0.82f); }, VerticalGradient(c.y - R, c.y + R, Lighten(night, 0.12f), Shade(night, 0.7f)));
    // The light above, with its halo and a few stars.
    Vec orb{c.x, c.y - R * 0.3f};
    Glow(img, orb, R * 0.62f, light, 0.55f);
    img.Fill([orb, R](Vec p) { return SdCircle(p, orb, R * 0.16f); }, Lighten(light, 0.55f), 1.0f);
    for (int i = 0; i < 5; ++i) {
        // y runs downwards, so these angles from -2.5 to -0.3 radians place the stars in an arc
        // over the top. The odd ones are smaller.
        float a = -2.5f + static_cast<float>(i) * 0.55f;
        Twinkle(img, {c.x + std::cos(a) * R * 0.62f, c.y + std::sin(a) * R * 0.55f}, R * (i % 2 ? 0.05f : 0.08f), Lighten(light, 0.7f));
    }
    // The moss: a sprig of five leaves fanning up from the foot of the ring, each a lens along
    // its stem with a lighter vein.
    Vec foot{c.x, c.y + R * 0.66f};
    // One leaf: degrees from upright, positive to the right, with length and half width as shares
    // of R. The list goes from the outer pair to the middle, so the longest leaf is painted last
    // and lies in front.
    struct L { float degrees, length, width; };
    for (L l : {L{-58, 0.5f, 0.13f}, L{58, 0.5f, 0.13f}, L{-28, 0.66f, 0.15f}, L{28, 0.66f, 0.15f}, L{0, 0.8f, 0.17f}}) {
        float a = l.degrees * 3.14159265f / 180.0f;
        Vec dir{std::sin(a), -std::cos(a)};
        // The leaf fills the upper 72 percent of the length and the rest is bare stem. For the
        // middle leaf with R = 100 the length is 80 and half is 28.8, so the leaf goes from 22.4
        // to 80 pixels above the foot.
        float len = R * l.length, half = len * 0.36f, hw = R * l.width;
        Vec mid{foot.x + dir.x * (len - half), foot.y + dir.y * (len - half)};
        // Lens: two circles meeting at the leaf's tip and base.
        float rr = (hw * hw + half * half) / (2 * hw), off = rr - hw;
        Vec side{-dir.y, dir.x};
        Sdf shape = [mid, side, rr, off](Vec p) {
            return Intersect(SdCircle(p, {mid.x - side.x * off, mid.y - side.y * off}, rr),
                             SdCircle(p, {mid.x + side.x * off, mid.y + side.y * off}, rr));
        };
        Vec base{mid.x - dir.x * half, mid.y - dir.y * half}, tip{mid.x + dir.x * half, mid.y + dir.y * half};
        img.Fill([foot, base](Vec p) { return SdSegment(p, foot, base, 2.2f); }, Shade(moss, 0.55f));
        img.Fill([shape](Vec p) { return shape(p) - 2.0f; }, Shade(moss, 0.35f));
        img.Fill(shape, VerticalGradient(mid.y - half, mid.y + half, Lighten(moss, 0.35f), Shade(moss, 0.8f)));
        // The vein runs from base to tip but stays 3 pixels inside the leaf, so it ends before the
        // pointed ends.
        img.Fill([shape, base, tip](Vec p) { return Intersect(SdSegment(p, base, tip, 1.2f), shape(p) + 3.0f); },
                 WithAlpha(Lighten(moss, 0.55f), 0.8f));
    }
    // A dot over the foot hides the place where the five stems meet.
    img.Fill([foot, R](Vec p) { return SdCircle(p, foot, R * 0.05f); }, Shade(moss, 0.45f));
    // Gloss on the ring.
    img.Fill([c, R](Vec p) { return Intersect(std::fabs(SdCircle(p, c, R * 0.93f)) - R * 0.05f, p.y - c.y + R * 0.2f); },
             Rgba{1, 1, 1, 0.25f}, 1.5f);
}

float Smooth(float t) {
    // Eases in and out, with 0.25 giving 0.156 and 0.5 staying 0.5. The clamp is needed because
    // DrawLogoStar passes values below 0 and above 1 to delay or shorten a fade.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// One frame of the game logo's intro: the star swings in and grows with a flash (0 .. 0.3 of
// the clip), shines while a light sweeps across it, then spins away into a point with its
// sparks flying out (from `leaveAt` to the end). `t` runs from 0 to 1 over the clip.
void DrawLogoStar(Image& img, float t, float leaveAt, Rgba color, Rgba glow) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    Vec c{W / 2, H / 2};
    float R = std::min(W, H) * 0.36f;
    Emblem star = EmblemNamed("star", "logoStar");
    // The resting star. A phase below changes what it needs; a sweep below zero means there is no
    // light crossing, and sparks at 0 means none are drawn.
    float scale = 1, angle = 0, alpha = 1, flash = 0, sweep = -1, sparks = 0;
    const float revealEnd = 0.3f;
    // The three phases are tested in this order. With leaveAt at or below 0.3 the middle one does
    // not occur, so its divisor is above zero whenever it runs. Scenery keeps leaveAt at 0.95 or
    // less, which does the same for the last one.
    if (t < revealEnd) {
        float u = t / revealEnd;
        // Runs from 0 at u = 0 to 1 at u = 1 and passes 1 on the way, with a peak of about 1.05
        // near u = 0.64. The floor on the next line keeps the star from having no size in the
        // first frame.
        float back = 1.0f + 2.2f * std::pow(u - 1, 3.0f) + 1.2f * std::pow(u - 1, 2.0f);  // overshoots a little
        scale = std::max(0.05f, back);
        angle = -120.0f * (1 - Smooth(u));
        // The star is fully opaque by half of the reveal, before the flash peaks at u = 0.6.
        alpha = Smooth(u * 2.0f);
        flash = u > 0.6f ? 1.0f - (u - 0.6f) / 0.4f : u / 0.6f;
    } else if (t < leaveAt) {
        float u = (t - revealEnd) / (leaveAt - revealEnd);
        sweep = std::fmod(u * 2.0f, 1.0f);  // the light crosses twice
        // Two gentle pulses of 3 percent, which start and end at the plain size, so the phase
        // joins the reveal without a jump.
        scale = 1.0f + 0.03f * std::sin(u * 6.2831853f * 2);
    } else {
        float u = (t - leaveAt) / (1.0f - leaveAt);
        // The factor 1.05 brings the shrinking part to zero slightly before the clip's end, and
        // the max stops it there.
        scale = std::max(0.0f, 1.0f - Smooth(u) * 1.05f) + (u < 0.2f ? u * 0.5f : 0.0f);
        // The square makes the spin start slowly and speed up.
        angle = 300.0f * u * u;
        // Below u = 0.4 Smooth gets a negative value and gives 0, so the star stays opaque until
        // then and fades out by the end.
        alpha = 1.0f - Smooth((u - 0.4f) / 0.6f);
        sparks = u;
        flash = u < 0.3f ? u / 0.3f * 0.7f : 0.7f * (1.0f - (u - 0.3f) / 0.7f);
    }
    // The glow is limited to the picture's half width, as the flash could widen it to 1.5 R, which
    // is 0.54 of the shorter side. It does not shrink below 0.4 of its size, and while sparks fly
    // its alpha has a floor too, so some light is left after the star is gone.
    Glow(img, c, std::min(W / 2 - 1, R * (1.2f + flash * 0.3f) * std::max(scale, 0.4f)), glow, (0.35f + flash * 0.5f) * std::max(alpha, sparks > 0 ? 0.6f : 0.0f));
    float r = R * scale;
    // Also guards the divisions by r in the shape and the paint.
    if (r > 0.5f && alpha > 0.01f) {
        Sdf shape = [star, c, r, angle](Vec p) {
            // The sample point is turned before it is scaled into unit space, which spins the star
            // around the picture's centre.
            Vec q = Rotate(p, c, angle);
            return star.shape({(q.x - c.x) / r, (q.y - c.y) / r}) * r;
        };
        float ow = std::max(1.5f, r * 0.07f);
        img.Fill([shape, ow](Vec p) { return shape(p) - ow; }, WithAlpha(Shade(color, 0.35f), alpha));
        // The gradient follows the unturned point, so the light keeps coming from above while the
        // star spins.
        img.Fill(shape, [c, r, color, alpha](Vec p) {
            Rgba k = Mix(Lighten(color, 0.45f), Shade(color, 0.8f), std::clamp((p.y - c.y + r) / (2 * r), 0.0f, 1.0f));
            return WithAlpha(k, alpha);
        });
        // The bevel: each point's lit half.
        img.Fill([shape, c, angle](Vec p) {
                     // This half-plane is tested in the star's own frame and turns with it. Its
                     // normal has a length of about 0.32 and not 1, which widens the soft edge to
                     // roughly 3 pixels.
                     Vec q = Rotate(p, c, angle);
                     return Intersect(shape(p) + 1.0f, (q.x - c.x) * 0.3f + (q.y - c.y) * -0.1f);
                 },
                 WithAlpha(Rgba{1, 1, 1, 1}, 0.18f * alpha));
        if (sweep >= 0) {
            // The band's reference position moves from 1.4 r left of the centre to 1.4 r right of
            // it, so it starts and ends beyond the star's tips sideways.
            float x0 = c.x - r * 1.4f + sweep * r * 2.8f;
            // The band leans because its x depends on y, and it shows on the star only.
            img.Fill([shape, x0, r](Vec p) { return Intersect(shape(p) + 1.0f, std::fabs(p.x - x0 + (p.y - r) * 0.45f) - r * 0.16f); },
                     Rgba{1, 1, 1, 0.45f}, r * 0.06f);
        }
        // A white layer over the finished star, scaled by the star's alpha so that it fades along
        // with it.
        if (flash > 0) img.Fill(shape, WithAlpha(Rgba{1, 1, 1, 1}, flash * 0.45f * alpha));
    }
    // Twinkles at the reveal's end, sparks flying out as it leaves.
    if (t > 0.16f && t < 0.4f) {
        // tw rises from 0 to 1 at t = 0.28 and falls back to 0 at 0.4, so the four twinkles swell
        // and vanish. They span the end of the reveal and the start of the next phase.
        float u = (t - 0.16f) / 0.24f, tw = std::sin(u * 3.14159265f);
        for (int i = 0; i < 4; ++i) {
            float a = 0.6f + static_cast<float>(i) * 1.57f;
            Twinkle(img, {c.x + std::cos(a) * R * 1.15f, c.y + std::sin(a) * R * 1.05f}, R * 0.22f * tw * (i % 2 ? 0.7f : 1.0f), Lighten(glow, 0.6f));
        }
    }
    if (sparks > 0) {
        for (int i = 0; i < 10; ++i) {
            // Ten steps of 0.628 radians make one full turn.
            float a = static_cast<float>(i) * 0.628f + 0.3f;
            // The sparks move from 0.3 R to 1.55 R while they shrink to nothing. The odd ones stay
            // at 0.8 of that distance, which makes two rings.
            float d = R * (0.3f + sparks * 1.25f) * (i % 2 ? 0.8f : 1.0f);
            float sr = R * 0.12f * (1.0f - sparks);
            Twinkle(img, {c.x + std::cos(a) * d, c.y + std::sin(a) * d}, sr, Lighten(glow, 0.5f));
        }
    }
}

// The wait clock's face: a parchment dial in a bronze rim, with twelve marks.
void DrawClockFace(Image& img, Rgba face, Rgba rim) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    Vec c{W / 2, H / 2};
    float R = std::min(W, H) * 0.47f;
    img.Fill([c, R](Vec p) { return SdCircle(p, {c.x, c.y + R * 0.05f}, R); }, Rgba{0, 0, 0, 0.4f}, R * 0.05f);
    img.Fill([c, R](Vec p) { return SdCircle(p, c, R); }, VerticalGradient(c.y - R, c.y + R, Lighten(rim, 0.4f), Shade(rim, 0.55f)));
    img.Fill([c, R](Vec p) { return SdCircle(p, c, R * 0.84f); }, VerticalGradient(c.y - R, c.y + R, Lighten(face, 0.3f), Shade(face, 0.85f)));
    // Twelve marks 30 degrees apart, the first at the top. Every third one is longer and thicker:
    // it starts at 0.6 R rather than 0.68 R, and they all end at 0.76 R, inside the face's edge at
    // 0.84 R.
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 6.0f;
        Vec dir{std::sin(a), -std::cos(a)};
        float inner = i % 3 == 0 ? 0.6f : 0.68f;
        img.Fill([c, R, dir, inner, i](Vec p) {
                     return SdSegment(p, {c.x + dir.x * R * inner, c.y + dir.y * R * inner},
                                      {c.x + dir.x * R * 0.76f, c.y + dir.y * R * 0.76f}, i % 3 == 0 ? R * 0.035f : R * 0.02f);
                 },
                 Shade(rim, 0.4f));
    }
    img.Fill([c, R](Vec p) { return SdCircle(p, c, R * 0.07f); }, Shade(rim, 0.5f));
    // A highlight on the upper part of the rim: a ring 0.08 R wide, cut off 0.3 R above the
    // centre.
    img.Fill([c, R](Vec p) { return Intersect(std::fabs(SdCircle(p, c, R * 0.92f)) - R * 0.04f, p.y - c.y + R * 0.3f); },
             Rgba{1, 1, 1, 0.3f}, 1.2f);
}

// A clock hand pointing up, its pivot at the picture's foot (the hand turns about the bottom centre).
void DrawClockHand(Image& img, Rgba color) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // Tip at the top, widest at 0.3 of the height, then tapering to the foot. The outer shape is
    // painted dark and the inner one over it, so the difference between the two point lists forms
    // the outline.
    std::vector<Vec> v{{W / 2, 1.5f}, {W * 0.92f, H * 0.3f}, {W * 0.62f, H - 1.5f}, {W * 0.38f, H - 1.5f}, {W * 0.08f, H * 0.3f}};
    img.Fill([v](Vec p) { return SdPolygon(p, v); }, Shade(color, 0.5f));
    std::vector<Vec> in{{W / 2, 4.0f}, {W * 0.78f, H * 0.31f}, {W * 0.56f, H - 3.0f}, {W * 0.44f, H - 3.0f}, {W * 0.22f, H * 0.31f}};
    img.Fill([in](Vec p) { return SdPolygon(p, in); }, VerticalGradient(0, H, Lighten(color, 0.3f), color));
}

// A feathered wing spreading to the left (`right` mirrors it), its root at the picture's inner edge.
void DrawWing(Image& img, Rgba color, Rgba edge, bool right) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    // Flips the sample point, so the geometry below is written once for the left wing and serves
    // both. The gradients depend on y alone and need no flipping.
    auto mirror = [right, W](Vec p) { return right ? Vec{W - p.x, p.y} : p; };
    Emblem feather = EmblemNamed("feather", "wing");
    const int n = 6;
    // Counts down, so the short lower feathers are painted first and the longest one, k = 0, ends
    // up on top.
    for (int k = n - 1; k >= 0; --k) {
        float f = static_cast<float>(k) / (n - 1);
        Vec root{W * 0.9f, H * 0.4f + f * H * 0.12f};
        // From 0.9 of the width for the top feather to 0.55 for the lowest.
        float len = W * (0.9f - f * 0.35f);
        // Goes from 12 to -36 degrees. As y runs downwards, a positive angle lifts the tip above
        // the root and a negative one lets it hang.
        float angle = 12.0f - f * 48.0f;  // the long flight feathers lie flattest
        float a = angle * 3.14159265f / 180.0f;
        Vec tip{root.x - std::cos(a) * len, root.y - std::sin(a) * len * 0.8f};
        Vec mid{(root.x + tip.x) / 2, (root.y + tip.y) / 2};
        float half = len / 2, width = H * (0.2f - f * 0.04f);
        Sdf shape = [mirror, mid, half, width, a, feather](Vec p0) {
            Vec p = mirror(p0);
            float x = p.x - mid.x, y = p.y - mid.y;
            // u runs along the feather and v across it, both measured from its middle.
            float u = x * std::cos(a) + y * std::sin(a), v = -x * std::sin(a) + y * std::cos(a);
            // The feather emblem stands upright: its length along y.
            return feather.shape({v / width * 0.95f, u / half}) * std::min(width, half);
        };
        Rgba tone = Mix(Lighten(color, 0.3f), Shade(color, 0.8f), f);
        img.Fill([shape](Vec p) { return shape(p) - 2.0f; }, Shade(edge, 0.45f));
        img.Fill(shape, VerticalGradient(0, H, Lighten(tone, 0.2f), tone));
        img.Fill([shape](Vec p) { return std::fabs(shape(p) + 3.0f) - 1.0f; }, WithAlpha(Lighten(edge, 0.3f), 0.6f));
    }
}

void Scenery(const json& list, Output& out) {
    const std::string where0 = "scenery";
    if (!list.is_array()) Fail(where0 + " must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& s = list[i];
        std::string where = where0 + "[" + std::to_string(i) + "]";
        std::string name = NeedString(s, "name", where);
        std::string kind = NeedString(s, "kind", where);
        int w = NeedInt(s, "width", where, 8, 2048), h = NeedInt(s, "height", where, 8, 2048);
        // The three colours mean something different for each kind; the calls below show which one
        // goes where. A missing accent is derived from the colour.
        Rgba color = ColorOr(s, "color", where, {0.5f, 0.5f, 0.5f, 1});
        Rgba accent = ColorOr(s, "accent", where, Lighten(color, 0.5f));
        Rgba trim = ColorOr(s, "trim", where, {0.95f, 0.85f, 0.55f, 1});
        // Each entry has its own sequence, seeded by its name. Moving an entry in the list leaves
        // its picture as it was, while renaming it redraws the random details.
        Dice dice(name);
        // Handled apart from the other kinds, because it saves several pictures and not one.
        if (kind == "logoStar") {
            // A clip's frames, "<name>_00" on.
            int frames = NeedInt(s, "frames", where, 2, 99);
            // Given in percent as a whole number: 80 becomes 0.8. The limits of 10 and 95 keep it
            // below 1, which DrawLogoStar divides by the distance to.
            float leaveAt = static_cast<float>(IntOr(s, "leavePercent", where, 10, 95, 80)) / 100.0f;
            for (int f = 0; f < frames; ++f) {
                Image frame(w, h);
                // At least two frames are required, so the divisor is not 0. The first frame is
                // drawn at t = 0 and the last at exactly 1.
                DrawLogoStar(frame, static_cast<float>(f) / static_cast<float>(frames - 1), leaveAt, color, accent);
                // Two digits are enough, since 99 frames at most end at "_98". The zero in front
                // keeps the names in order when sorted as text.
                out.Save(name + (f < 10 ? "_0" : "_") + std::to_string(f), frame);
            }
            continue;
        }
        Image img(w, h);
        // A new kind needs a branch here and its name in the message at the end. Some kinds read
        // further keys: "city" an optional "buildings", "overlay" a required "emblem", and "wing"
        // a "side", where anything but "right" gives the left wing.
        if (kind == "sky") DrawSky(img, color, accent, trim, dice);
        else if (kind == "mountains") DrawMountains(img, color, accent, trim, dice);
        else if (kind == "water") DrawWater(img, color, accent, dice);
        else if (kind == "ship") DrawShip(img, color, accent, trim);
        else if (kind == "city") DrawCity(img, color, accent, trim, IntOr(s, "buildings", where, 1, 32, 5), dice);
        else if (kind == "arena") DrawArena(img, color, accent, trim);
        else if (kind == "tower") DrawTower(img, color, accent, trim);
        else if (kind == "bird") DrawBird(img, color);
        else if (kind == "battlefield") DrawBattlefield(img, color, accent, trim, dice);
        else if (kind == "halo") DrawHalo(img, color);
        else if (kind == "vignette") DrawVignette(img);
        else if (kind == "fade") DrawFade(img);
        else if (kind == "ball") DrawBall(img, color, false);
        else if (kind == "wave") DrawBall(img, color, true);
        else if (kind == "overlay") DrawOverlay(img, color, EmblemNamed(NeedString(s, "emblem", where), where), dice);
        else if (kind == "brand") DrawBrand(img, color, accent, trim);
        else if (kind == "clockFace") DrawClockFace(img, color, accent);
        else if (kind == "clockHand") DrawClockHand(img, color);
        else if (kind == "wing") DrawWing(img, color, accent, s.value("side", std::string("left")) == "right");
        else Fail(where + ": unknown \"kind\" \"" + kind + "\" (sky, mountains, water, ship, city, arena, tower, bird, "
                          "battlefield, halo, vignette, fade, ball, wave, overlay, brand, logoStar, clockFace, clockHand, wing)");
        // An unknown kind has failed before this point, so no empty picture is written for it.
        out.Save(name, img);
    }
}

// ------------------------------------------------------------------ campaign map

// A round medallion: dark rim, a face in `fill` with a bevel and gloss, an inner ring in `ring`.
// kind "glow" draws a soft halo of `fill` instead, kind "shadow" a soft dark ellipse.
void Medallions(const json& list, Output& out) {
    const std::string where0 = "mapArt.medallions";
    if (!list.is_array()) Fail(where0 + " must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& m = list[i];
        std::string where = where0 + "[" + std::to_string(i) + "]";
        std::string name = NeedString(m, "name", where);
        int size = NeedInt(m, "size", where, 8, 1024);
        std::string kind = m.value("kind", "medallion");
        Rgba fill = ColorOr(m, "fill", where, {0.6f, 0.6f, 0.6f, 1});
        Rgba ring = ColorOr(m, "ring", where, Lighten(fill, 0.45f));
        // c is used for both coordinates of the centre, as these pictures are square.
        float S = static_cast<float>(size), c = S / 2;
        Image img(size, size);
        if (kind == "glow") {
            // Six discs with radii from 0.5 down to 0.25 of the size, laid over each other. Each
            // adds an alpha of 0.16, so the centre reaches 1 - 0.84^6 = 0.65 while the rim has one
            // layer only.
            for (int k = 0; k < 6; ++k) {
                float r = S * (0.5f - 0.05f * static_cast<float>(k));
                img.Fill([=](Vec p) { return SdCircle(p, {c, c}, r); }, WithAlpha(fill, 0.16f), S * 0.06f);
            }
        } else if (kind == "shadow") {
            // Stretching y by 1.25 before the circle test gives an ellipse with half axes of 0.4
            // and 0.32 of the size.
            img.Fill([=](Vec p) { return SdCircle({p.x, c + (p.y - c) * 1.25f}, {c, c}, S * 0.4f) / 1.25f; },
                     Rgba{0, 0, 0, 0.45f}, S * 0.08f);
        } else if (kind == "medallion") {
            // Painted from the outside in, each disc leaving a rim of the one before: dark edge to
            // 0.48, ring to 0.44, dark groove to 0.37, face to 0.35.
            img.Fill([=](Vec p) { return SdCircle(p, {c, c}, S * 0.48f); }, Shade(fill, 0.3f));
            img.Fill([=](Vec p) { return SdCircle(p, {c, c}, S * 0.44f); }, VerticalGradient(0, S, Lighten(ring, 0.2f), Shade(ring, 0.7f)));
            img.Fill([=](Vec p) { return SdCircle(p, {c, c}, S * 0.37f); }, Shade(fill, 0.45f));
            img.Fill([=](Vec p) { return SdCircle(p, {c, c}, S * 0.35f); }, VerticalGradient(S * 0.15f, S * 0.85f, Lighten(fill, 0.25f), Shade(fill, 0.78f)));
            img.Fill([=](Vec p) { return Intersect(SdCircle(p, {c, c}, S * 0.33f), SdCircle(p, {c - S * 0.1f, c - S * 0.16f}, S * 0.26f)); },
                     Rgba{1, 1, 1, 0.18f}, 1.5f);
        } else {
            Fail(where + ": unknown \"kind\" \"" + kind + "\" (medallion, glow, shadow)");
        }
        out.Save(name, img);
    }
}

// One episode's region of the world map: ground with soft patches, the kind's scenery scattered
// over it by a sequence seeded with the name, and a darkened rim. Kinds: cellar, forest, marsh,
// volcano, snow, storm.
void MapRegion(Image& img, const std::string& kind, Rgba ground, Rgba accent, Rgba trim, Dice& dice) {
    float W = static_cast<float>(img.width()), H = static_cast<float>(img.height());
    img.Fill([](Vec) { return -1e6f; }, VerticalGradient(0, H, Lighten(ground, 0.08f), Shade(ground, 0.85f)));
    for (int k = 0; k < 46; ++k) {
        Vec c{dice.Range(0, W), dice.Range(0, H)};
        float r = dice.Range(0.05f, 0.16f) * W;
        Rgba tone = dice.Next() < 0.5f ? Lighten(ground, 0.1f) : Shade(ground, 0.88f);
        // The box reaches r plus the blur of 0.6 r on each side, so nothing is cut off. FillIn
        // visits that box alone, which matters with the hundreds of small shapes drawn here. A
        // change of radius or softness needs a matching box.
        img.FillIn(c.x - r * 1.6f, c.y - r * 1.6f, c.x + r * 1.6f, c.y + r * 1.6f,
                   [c, r](Vec p) { return SdCircle(p, c, r); }, WithAlpha(tone, 0.5f), r * 0.6f);
    }
    // Calls `draw` with a random place and a size between lo and hi, in pixels. A draw function
    // may take more numbers from the same dice, as the crags do, which moves the places of all
    // that follows.
    auto scatter = [&](int count, const std::function<void(Vec, float)>& draw, float lo, float hi) {
        for (int k = 0; k < count; ++k) draw({dice.Range(0, W), dice.Range(0, H)}, dice.Range(lo, hi));
    };
    Rgba ink = Shade(ground, 0.35f);
    if (kind == "cellar") {
        // Nine tiles fill the width. At W = 900 a cell is 100 by 70 and its stone 92 by 62, so
        // joints of 8 pixels show the ground.
        float tile = W / 9.0f;
        for (float y = 0; y < H; y += tile * 0.7f)
            for (float x = (static_cast<int>(y / (tile * 0.7f)) % 2) * tile * -0.5f; x < W; x += tile) {
                Vec c{x + tile / 2, y + tile * 0.35f};
                // A tone for each stone from the dice, so the floor does not look flat.
                Rgba t = Shade(ground, dice.Range(0.8f, 1.12f));
                img.FillIn(c.x - tile, c.y - tile, c.x + tile, c.y + tile,
                           [c, tile](Vec p) { return SdRoundBox(p, c, {tile * 0.46f, tile * 0.31f}, 4); }, WithAlpha(t, 0.75f));
            }
        scatter(14, [&](Vec c, float r) {  // torches: a glow and a flame
            img.FillIn(c.x - r * 4, c.y - r * 4, c.x + r * 4, c.y + r * 4, [c, r](Vec p) { return SdCircle(p, c, r * 2.6f); },
                       WithAlpha(trim, 0.22f), r * 1.8f);
            // The flame is painted over its glow and stays within r, the box of the emblem's
            // square.
            Emblem f = EmblemNamed("flame", "mapArt");
            img.FillIn(c.x - r, c.y - r, c.x + r, c.y + r, At(f.shape, c, r), accent);
        }, 9, 14);
        scatter(10, [&](Vec c, float r) {  // barrels
            // A dark disc with a smaller one in the wood's colour on top, which leaves a rim.
            img.FillIn(c.x - r * 1.2f, c.y - r * 1.2f, c.x + r * 1.2f, c.y + r * 1.2f, [c, r](Vec p) { return SdCircle(p, c, r); }, ink);
            img.FillIn(c.x - r, c.y - r, c.x + r, c.y + r, [c, r](Vec p) { return SdCircle(p, c, r * 0.82f); },
                       VerticalGradient(c.y - r, c.y + r, Lighten(trim, 0.1f), Shade(trim, 0.55f)));
        }, 10, 18);
    } else if (kind == "forest") {
        // The trees are placed up to 10 pixels beyond the edges, so the forest does not stop short
        // of the border. They are painted in random order and overlap freely.
        for (int k = 0; k < 220; ++k) {
            Vec c{dice.Range(-10, W + 10), dice.Range(-10, H + 10)};
            float r = dice.Range(12, 26);
            Rgba leaf = Mix(accent, trim, dice.Range(0, 0.5f));
            // The shadow lies to the lower right, so its box reaches further down than the one for
            // the crown.
            img.FillIn(c.x - r * 1.5f, c.y - r * 1.5f, c.x + r * 1.5f, c.y + r * 1.9f,
                       [c, r](Vec p) { return SdCircle(p, {c.x + r * 0.2f, c.y + r * 0.35f}, r); }, WithAlpha(ink, 0.5f), 3);
            // Three circles joined into one crown, so that the gradient runs across it without
            // inner edges.
            img.FillIn(c.x - r * 1.5f, c.y - r * 1.5f, c.x + r * 1.5f, c.y + r * 1.5f, [c, r](Vec p) {
                return Union(SdCircle(p, c, r), Union(SdCircle(p, {c.x - r * 0.55f, c.y + r * 0.2f}, r * 0.7f),
                                                      SdCircle(p, {c.x + r * 0.55f, c.y + r * 0.25f}, r * 0.65f)));
            }, VerticalGradient(c.y - r, c.y + r, Lighten(leaf, 0.15f), Shade(leaf, 0.75f)));
        }
    } else if (kind == "marsh") {
        scatter(16, [&](Vec c, float r) {
            // Scaling x by 0.55 widens the circle to about 1.8 r, within the box of 2.2 r. The
            // slightly smaller pool painted next leaves this darker shore around it.
            img.FillIn(c.x - r * 2.2f, c.y - r * 1.3f, c.x + r * 2.2f, c.y + r * 1.3f,
                       [c, r](Vec p) { return SdCircle({c.x + (p.x - c.x) * 0.55f, p.y}, c, r) ; }, Shade(accent, 0.75f), 3);
            img.FillIn(c.x - r * 2.2f, c.y - r * 1.3f, c.x + r * 2.2f, c.y + r * 1.3f,
                       [c, r](Vec p) { return SdCircle({c.x + (p.x - c.x) * 0.55f, p.y}, c, r * 0.86f); },
                       VerticalGradient(c.y - r, c.y + r, Lighten(accent, 0.2f), accent));
            // Three short ripples, one below the other, around the middle of the pool.
            for (int w = 0; w < 3; ++w) {
                float y = c.y - r * 0.4f + r * 0.35f * static_cast<float>(w), len = r * 0.7f;
                img.FillIn(c.x - len, y - 3, c.x + len, y + 3,
                           [c, y, len](Vec p) { return SdSegment(p, {c.x - len * 0.6f, y}, {c.x + len * 0.6f, y}, 1.2f); },
                           WithAlpha(Lighten(accent, 0.6f), 0.6f));
            }
        }, 26, 48);
        scatter(90, [&](Vec c, float r) {  // reeds
            for (int k = -1; k <= 1; ++k) {
                // Three stems that start 4 pixels apart and end 7 apart, so the tuft fans out
                // towards the top.
                Vec a{c.x + static_cast<float>(k) * 4, c.y}, b{c.x + static_cast<float>(k) * 7, c.y - r};
                img.FillIn(c.x - 14, c.y - r - 4, c.x + 14, c.y + 4, [a, b](Vec p) { return SdSegment(p, a, b, 1.4f); }, trim);
            }
        }, 12, 22);
    } else if (kind == "volcano") {
        for (int k = 0; k < 5; ++k) {  // lava rivers
            // A river starts above the picture and goes down in eight pieces of H / 7 each, so it
            // leaves at the foot once H is over 70.
            Vec a{dice.Range(0, W), -10};
            for (int s2 = 0; s2 < 8; ++s2) {
                Vec b{a.x + dice.Range(-60, 60), a.y + H / 7};
                // The padding of 30 covers the half width of 16 and the blur of 10 of the glow;
                // the narrow core below needs less.
                img.FillIn(std::min(a.x, b.x) - 30, a.y - 30, std::max(a.x, b.x) + 30, b.y + 30,
                           [a, b](Vec p) { return SdSegment(p, a, b, 16); }, WithAlpha(accent, 0.35f), 10);
                img.FillIn(std::min(a.x, b.x) - 12, a.y - 12, std::max(a.x, b.x) + 12, b.y + 12,
                           [a, b](Vec p) { return SdSegment(p, a, b, 5); }, Lighten(accent, 0.3f));
                // The next piece begins where this one ended. SdSegment has round ends, so the
                // bends show no gap.
                a = b;
            }
        }
        scatter(70, [&](Vec c, float r) {  // crags
            std::vector<Vec> v;
            for (int q = 0; q < 6; ++q) {
                // The corners are about 60 degrees apart and stray by 0.3 radians at most, less
                // than half of the 1.047 between them. Their order around the centre is thus kept
                // and the outline does not cross itself.
                float ang = static_cast<float>(q) * 1.047f + dice.Range(-0.3f, 0.3f), rr = r * dice.Range(0.6f, 1.0f);
                v.push_back({c.x + std::cos(ang) * rr, c.y + std::sin(ang) * rr * 0.8f});
            }
            img.FillIn(c.x - r * 1.3f, c.y - r * 1.3f, c.x + r * 1.3f, c.y + r * 1.3f, [v](Vec p) { return SdPolygon(p, v) - 2; }, ink);
            img.FillIn(c.x - r * 1.3f, c.y - r * 1.3f, c.x + r * 1.3f, c.y + r * 1.3f, [v](Vec p) { return SdPolygon(p, v); },
                       VerticalGradient(c.y - r, c.y + r, Lighten(trim, 0.2f), Shade(trim, 0.6f)));
        }, 10, 26);
    } else if (kind == "snow") {
        scatter(30, [&](Vec c, float r) {
            // Drifts: circles widened by the scaling of x, with a soft edge.
            img.FillIn(c.x - r * 1.5f, c.y - r, c.x + r * 1.5f, c.y + r, [c, r](Vec p) { return SdCircle({c.x + (p.x - c.x) * 0.6f, p.y}, c, r * 0.6f); },
                       WithAlpha(Rgba{1, 1, 1, 1}, 0.45f), r * 0.3f);
        }, 30, 60);
        scatter(120, [&](Vec c, float r) {  // pines with snowy tops
            // A triangle with its tip 1.6 r above the centre and its base 0.5 r below.
            std::vector<Vec> t{{c.x, c.y - r * 1.6f}, {c.x + r * 0.8f, c.y + r * 0.5f}, {c.x - r * 0.8f, c.y + r * 0.5f}};
            img.FillIn(c.x - r, c.y - r * 1.8f, c.x + r, c.y + r * 0.9f, [t](Vec p) { return SdPolygon(p, t) - 1.5f; }, Shade(accent, 0.4f));
            img.FillIn(c.x - r, c.y - r * 1.8f, c.x + r, c.y + r * 0.9f, [t](Vec p) { return SdPolygon(p, t); }, accent);
            // Snow covers the part higher than 0.9 r above the centre, which is the top 0.7 r of
            // the tree.
            img.FillIn(c.x - r, c.y - r * 1.8f, c.x + r, c.y + r * 0.9f,
                       [t, c, r](Vec p) { return Intersect(SdPolygon(p, t), p.y - (c.y - r * 0.9f)); }, trim);
        }, 10, 18);
    } else if (kind == "storm") {
        // The clouds and bolts come after the spires and are painted over them.
        scatter(60, [&](Vec c, float r) {  // spires of rock
            std::vector<Vec> v{{c.x - r * 0.5f, c.y + r}, {c.x - r * 0.15f, c.y - r * 1.4f}, {c.x + r * 0.2f, c.y - r * 0.9f},
                               {c.x + r * 0.55f, c.y + r}};
            img.FillIn(c.x - r, c.y - r * 1.6f, c.x + r, c.y + r * 1.2f, [v](Vec p) { return SdPolygon(p, v) - 2; }, ink);
            img.FillIn(c.x - r, c.y - r * 1.6f, c.x + r, c.y + r * 1.2f, [v](Vec p) { return SdPolygon(p, v); },
                       VerticalGradient(c.y - r * 1.4f, c.y + r, Lighten(accent, 0.25f), Shade(accent, 0.7f)));
        }, 12, 30);
        scatter(18, [&](Vec c, float r) {  // low clouds
            img.FillIn(c.x - r * 3, c.y - r * 2, c.x + r * 3, c.y + r * 2, [c, r](Vec p) {
                // Joined by Union so that the half-clear colour is laid on once where box and
                // circle overlap.
                return Union(SdRoundBox(p, c, {r * 2.0f, r * 0.45f}, r * 0.45f), SdCircle(p, {c.x - r * 0.5f, c.y - r * 0.4f}, r * 0.8f));
            }, WithAlpha(Lighten(ground, 0.35f), 0.45f), r * 0.3f);
        }, 20, 38);
        // Looked up once, before scattering, and shared by the nine bolts.
        Emblem bolt = EmblemNamed("bolt", "mapArt");
        scatter(9, [&](Vec c, float r) { img.FillIn(c.x - r, c.y - r, c.x + r, c.y + r, At(bolt.shape, c, r), trim); }, 14, 24);
    } else {
        // The ground has been painted by now, but the picture is saved by MapArt after this
        // function returns, so a wrong kind writes no file.
        Fail("mapArt.regions: unknown \"kind\" \"" + kind + "\" (cellar, forest, marsh, volcano, snow, storm)");
    }
    // The rim darkens towards the left and right edges, so the path in the middle reads first.
    img.Fill([W](Vec p) { return std::min(p.x, W - p.x) - W * 0.04f; }, Rgba{0, 0, 0, 0.35f}, W * 0.12f);
}

void MapArt(const json& spec, Output& out) {
    if (!spec.is_object()) Fail("mapArt must be an object");
    if (spec.contains("medallions")) Medallions(spec.at("medallions"), out);
    // Both parts are optional, so a manifest may hold medallions alone.
    if (!spec.contains("regions")) return;
    const json& list = spec.at("regions");
    if (!list.is_array()) Fail("mapArt.regions must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& r = list[i];
        std::string where = "mapArt.regions[" + std::to_string(i) + "]";
        std::string name = NeedString(r, "name", where);
        int w = NeedInt(r, "width", where, 8, 2048), h = NeedInt(r, "height", where, 8, 2048);
        Rgba ground = ColorOr(r, "ground", where, {0.4f, 0.4f, 0.4f, 1});
        Rgba accent = ColorOr(r, "accent", where, Lighten(ground, 0.3f));
        Rgba trim = ColorOr(r, "trim", where, Lighten(ground, 0.6f));
        // Seeded by the region's name, so regions do not influence each other's scenery.
        Dice dice(name);
        Image img(w, h);
        MapRegion(img, NeedString(r, "kind", where), ground, accent, trim, dice);
        out.Save(name, img);
    }
}

// Runs the sections in a fixed order; each may be missing. The names they save share one set in
// Output, so a name used in two sections fails. A failure ends the run with the earlier pictures
// already written.
void Generate(const json& m, Output& out) {
    if (!m.is_object()) Fail("the manifest must be a JSON object");
    // Checked before a section is read. A missing "format" counts as 0 and is refused too.
    if (m.value("format", 0) != 1) Fail("\"format\" must be 1");
    if (m.contains("cardPortraits")) CardPortraits(m.at("cardPortraits"), out);
    if (m.contains("backs")) {
        const json& backs = m.at("backs");
        if (!backs.is_array()) Fail("backs must be a list");
        for (size_t i = 0; i < backs.size(); ++i) Back(backs[i], out, "backs[" + std::to_string(i) + "]");
    }
    if (m.contains("ribbons")) {
        const json& r = m.at("ribbons");
        if (!r.is_array()) Fail("ribbons must be a list");
        for (size_t i = 0; i < r.size(); ++i) Ribbon(r[i], out, "ribbons[" + std::to_string(i) + "]");
    }
    if (m.contains("iconSets")) {
        const json& sets = m.at("iconSets");
        if (!sets.is_array()) Fail("iconSets must be a list");
        for (size_t i = 0; i < sets.size(); ++i) IconSet(sets[i], out, "iconSets[" + std::to_string(i) + "]");
    }
    if (m.contains("classIcons")) ClassIcons(m.at("classIcons"), out);
    if (m.contains("abilityIcons")) AbilityIcons(m.at("abilityIcons"), out);
    if (m.contains("panels")) Panels(m.at("panels"), out, "panels", false);
    if (m.contains("glows")) Glows(m.at("glows"), out, "glows");
    if (m.contains("buttons")) Panels(m.at("buttons"), out, "buttons", true);
    if (m.contains("scenery")) Scenery(m.at("scenery"), out);
    if (m.contains("mapArt")) MapArt(m.at("mapArt"), out);
    // Has to come last: panels and buttons both add borders, and one folder's borders go into a
    // single file.
    out.Finish();
}

// Empties a folder this tool made before; refuses any other non-empty folder.
void PrepareOutput(const fs::path& dir) {
    // The overloads with an error code are used so that failures here become messages of this tool
    // and not exceptions.
    std::error_code ec;
    if (fs::exists(dir, ec)) {
        if (!fs::is_directory(dir, ec)) Fail(dir.string() + " is not a folder");
        bool empty = fs::is_empty(dir, ec);
        // An empty folder is accepted without the marker. A filled one needs it, which protects a
        // folder given to --out by mistake.
        if (!empty && !fs::exists(dir / kMarker, ec))
            Fail(dir.string() + " is not empty and was not made by art_generator; refusing to clear it");
        // Removes the folder itself along with its contents, including pictures of sprites no
        // longer in the manifest; it is created anew below.
        fs::remove_all(dir, ec);
        if (ec) Fail("cannot clear " + dir.string() + ": " + ec.message());
    }
    fs::create_directories(dir, ec);
    if (ec) Fail("cannot create " + dir.string() + ": " + ec.message());
    // Written before the first sprite, so a run that fails halfway leaves a folder the next run
    // may clear.
    std::ofstream(dir / kMarker) << "made by art_generator; cleared on every run\n";
}

}  // namespace

// Returns 0 on success, 1 when the manifest or the output fails, and 2 for a wrong command line.
int main(int argc, char** argv) {
    std::string manifestPath, outDir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last without its value does not match here and ends in the usage
        // message.
        if (a == "--manifest" && i + 1 < argc) {
            manifestPath = argv[++i];
        } else if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (a == "--emblems") {
            // Prints and leaves at once, whatever else was given before it, without needing a
            // manifest or a folder.
            for (const std::string& n : EmblemNames()) std::printf("%s\n", n.c_str());
            return 0;
        } else {
            std::fprintf(stderr, "usage: art_generator --manifest FILE --out DIR | --emblems\n");
            return 2;
        }
    }
    if (manifestPath.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: art_generator --manifest FILE --out DIR | --emblems\n");
        return 2;
    }
    try {
        std::ifstream in(manifestPath, std::ios::binary);
        if (!in) Fail("cannot read " + manifestPath);
        // With exceptions switched off, a syntax error gives a discarded value, which the next
        // line tests.
        json manifest = json::parse(in, nullptr, false);
        if (manifest.is_discarded()) Fail(manifestPath + " is not valid JSON");
        // Comes after the manifest has been read and parsed, so a wrong path or broken JSON leaves
        // the previous pictures in place. Errors in its contents are found later, in Generate,
        // when the folder has already been cleared.
        PrepareOutput(outDir);
        Output out(outDir);
        Generate(manifest, out);
        std::printf("art_generator: %zu sprites in %s\n", out.count(), outDir.c_str());
    } catch (const Failure& f) {
        std::fprintf(stderr, "art_generator: %s: %s\n", manifestPath.c_str(), f.message.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "art_generator: %s: %s\n", manifestPath.c_str(), e.what());
        return 1;
    }
    return 0;
}
