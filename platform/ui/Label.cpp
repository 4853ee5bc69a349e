/*
 * Splits marked-up text into styled runs, breaks runs into lines and measures them for layout.
 * ParseRichText makes the runs; LayoutLines gathers their characters into words, measured by the
 * current FontMetrics, and GetPreferredValues reduces the lines to a width and a height.
 * CalculateLayoutInputVertical depends on the rectangle's size being settled, since it fits the
 * automatic font size to it and stores the measured result. The metrics are shared by all labels,
 * so installing others marks every layout for rebuild.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cstdlib>

namespace runemarch::platform::ui {

namespace {

// Lets text be measured while no metrics are installed. Each character is half the font size wide,
// so "abcd" at size 20 measures 40 by 20.
class FallbackMetrics final : public FontMetrics {
public:
    float LineHeight(const std::string&, float size) override { return size; }
    float Advance(const std::string&, float size, std::string_view) override { return size * 0.5f; }
};

FallbackMetrics g_fallback;
// Not owned: the installed object must stay alive until it is replaced. Null selects the fallback.
FontMetrics* g_metrics = nullptr;
uint64_t g_metricsGeneration = 0;

// The lead byte's top bits give the length: 0xE2 >> 4 is 0xE, so three bytes. The following bytes
// are not looked at, so the caller has to guard against text that ends in mid-character.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte counts as one character
}

// The match is exact and case-sensitive; `out` is left alone for an unknown name.
bool NamedColor(std::string_view name, Color& out) {
    struct N { const char* n; Color c; };
    static const N names[] = {{"white", Color::White()},     {"black", Color::Black()},
                              {"red", {1, 0, 0, 1}},         {"green", {0, 1, 0, 1}},
                              {"blue", {0, 0, 1, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
                              {"orange", {1, 0.5f, 0, 1}},   {"purple", {0.63f, 0.125f, 0.94f, 1}}};
    for (const auto& n : names)
        if (name == n.n) {
            out = n.c;
            return true;
        }
    return false;
}

// Strips one pair of equal quotes. The length test keeps a lone quote from counting as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

FontMetrics& FontMetrics::Current() { return g_metrics ? *g_metrics : g_fallback; }
void FontMetrics::Install(FontMetrics* metrics) {
    // Set before the rebuild is requested, so that whatever is measured from then on uses the new
    // metrics.
    g_metrics = metrics;
    ++g_metricsGeneration;
    LayoutRebuilder::MarkAllForRebuild();  // every text measures differently now
}
uint64_t FontMetrics::generation() { return g_metricsGeneration; }

std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool richText) {
    std::vector<TextRun> runs;
    // Both stacks keep the base value at the bottom and never pop it, so back() stays valid even
    // after surplus closing tags.
    std::vector<Color> colors{base};
    std::vector<float> sizes{1};
    // Flags and not stacks: in "<b>a<b>b</b>c" the first closing tag already ends bold, so c is
    // plain.
    bool bold = false, italic = false;
    auto style = [&](TextRun r) {
        r.color = colors.back();
        r.bold = bold;
        r.italic = italic;
        r.sizeScale = sizes.back();
        return r;
    };
    // Text that continues in the same style joins the last run, so "a<b></b>b" gives one run,
    // "ab".
    auto append = [&](std::string_view chars) {
        if (chars.empty()) return;
        TextRun r = style({});
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.kind == TextRun::Kind::Text && last.color == r.color && last.bold == r.bold &&
                last.italic == r.italic && last.sizeScale == r.sizeScale) {
                last.text.append(chars);
                return;
            }
        }
        r.text = std::string(chars);
        runs.push_back(std::move(r));
    };
    // `plainStart` is the first character not yet emitted. A recognised tag flushes up to itself
    // before it changes the style, so the text ahead of it keeps the old one.
    size_t i = 0, plainStart = 0;
    auto flush = [&](size_t end) { append(text.substr(plainStart, end - plainStart)); };
    while (i < text.size()) {
        char ch = text[i];
        if (ch == '\n') {
            flush(i);
            TextRun br = style({});
            br.kind = TextRun::Kind::LineBreak;
            runs.push_back(br);
            plainStart = ++i;
            continue;
        }
        if (!richText || ch != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i);
        // With no '>' left there can be no further tag; the final flush emits the rest literally,
        // later line breaks included.
        if (close == std::string_view::npos) break;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag.rfind("color=", 0) == 0) {
            Color c;
            std::string_view v = Unquote(tag.substr(6));
            if (ParseColor(v, c) || NamedColor(v, c)) {
                flush(i);
                colors.push_back(c);
            } else {
                known = false;
            }
        } else if (tag == "/color") {
            flush(i);
            if (colors.size() > 1) colors.pop_back();
        } else if (tag.rfind("sprite name=", 0) == 0 || tag.rfind("sprite=", 0) == 0) {
            flush(i);
            std::string_view v = tag.substr(tag.find('=') + 1);
            TextRun s = style({});
            s.kind = TextRun::Kind::Sprite;
            s.text = std::string(Unquote(v));
            s.color = base;  // icons keep their own colours, tinted by the label only
            runs.push_back(std::move(s));
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
            flush(i);
            if (tag == "b") bold = true;
            else if (tag == "/b") bold = false;
            else if (tag == "i") italic = true;
            else italic = false;
        } else if (tag.rfind("size=", 0) == 0) {
            std::string v(Unquote(tag.substr(5)));
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            // Only percentages count: "size=150%" gives 1.5. The scale is relative to the label's
            // size and not to the enclosing tag, so 50% inside 150% is 0.5.
            if (end && *end == '%' && d > 0) {
                flush(i);
                sizes.push_back(float(d / 100.0));
            } else {
                known = false;
            }
        } else if (tag == "/size") {
            flush(i);
            if (sizes.size() > 1) sizes.pop_back();
        } else {
            known = false;
        }
        if (known) {
            i = close + 1;
            plainStart = i;
        } else {
            // An unknown tag stays in the text because `plainStart` has not moved. Scanning goes
            // on just after the '<', so a real tag before the same '>' is still found: "<a<b>"
            // prints "<a" and turns bold on.
            ++i;
        }
    }
    flush(text.size());
    return runs;
}

// Sprites add nothing to the plain text.
std::string PlainText(const std::vector<TextRun>& runs) {
    std::string s;
    for (const auto& r : runs) {
        if (r.kind == TextRun::Kind::Text) s += r.text;
        else if (r.kind == TextRun::Kind::LineBreak) s += '\n';
    }
    return s;
}

float Label::lineHeight(float size) const { return FontMetrics::Current().LineHeight(font, size) + lineSpacing; }

// Works through the runs character by character, holding back the current word until a space, a
// line break or the end shows how wide it is. At 10 units a character and a width of 50, "abc def"
// has "abc " at 40; "def" would make 70, so the space is trimmed, the first line ends at 30 and
// "def" starts the second.
std::vector<Label::Line> Label::LayoutLines(float width, float size) const {
    FontMetrics& fm = FontMetrics::Current();
    std::vector<Line> lines(1);
    // A width of zero or less means no limit, which preferredWidth() relies on.
    bool wrap = enableWordWrapping && width > 0;
    // Words are kept whole: a line breaks before a word (or icon) that would overflow it.
    struct Piece { TextRun run; float width; bool space; };
    // Pieces and not one string, because a word may change style midway: "ab<b>cd</b>" must still
    // wrap as a whole.
    std::vector<Piece> word;
    float wordWidth = 0;
    // The width of the spaces that end the last line so far (they go when the line wraps).
    float trailingSpaces = 0;
    auto sameStyle = [](const TextRun& a, const TextRun& b) {
        return a.kind == TextRun::Kind::Text && b.kind == TextRun::Kind::Text && a.color == b.color &&
               a.bold == b.bold && a.italic == b.italic && a.sizeScale == b.sizeScale;
    };
    // Drops the spaces at the end of a full line: they neither count in its width nor draw.
    auto trimTrailingSpaces = [&](Line& line) {
        while (!line.runs.empty() && line.runs.back().kind == TextRun::Kind::Text) {
            std::string& t = line.runs.back().text;
            size_t keep = t.find_last_not_of(' ');
            // A run of nothing but spaces goes entirely, and the search continues in the run
            // before it, which may end in spaces of another style.
            if (keep == std::string::npos) {
                line.runs.pop_back();
                continue;
            }
            t.resize(keep + 1);
            break;
        }
        // Lines keep no width for each run, so the spaces' width is taken off in one step. The
        // floor at zero absorbs rounding.
        line.width = std::max(0.0f, line.width - trailingSpaces);
        trailingSpaces = 0;
    };
    auto placeWord = [&] {
        if (word.empty()) return;
        Line* line = &lines.back();
        // An empty line takes the word even if it is too wide, as a fresh line would give it no
        // more room. The small tolerance keeps text that fits exactly from wrapping through
        // rounding.
        if (wrap && line->width > 0 && line->width + wordWidth > width + 0.001f) {
            trimTrailingSpaces(*line);
            lines.push_back({});
            line = &lines.back();
        }
        for (auto& p : word) {
            if (!line->runs.empty() && sameStyle(line->runs.back(), p.run))
                line->runs.back().text += p.run.text;
            else
                line->runs.push_back(p.run);
            line->width += p.width;
            // Spaces in a row add up, and any other piece starts the count again.
            trailingSpaces = p.space ? trailingSpaces + p.width : 0;
        }
        word.clear();
        wordWidth = 0;
    };
    for (const TextRun& r : runs()) {
        float s = size * r.sizeScale;
        if (r.kind == TextRun::Kind::LineBreak) {
            // The pending word belongs before the break, so it is placed first. Spaces ahead of an
            // explicit break are kept and still count in the width.
            placeWord();
            lines.push_back({});
            trailingSpaces = 0;
            continue;
        }
        // An icon joins the pending word, so it does not part from text that touches it.
        if (r.kind == TextRun::Kind::Sprite) {
            float w = fm.SpriteAdvance(font, s);
            word.push_back({r, w, false});
            wordWidth += w;
            continue;
        }
        size_t i = 0;
        while (i < r.text.size()) {
            // Clamped to the bytes left, so a character cut off at the end of the run is not read
            // past it.
            size_t n = std::min(Utf8Length(static_cast<unsigned char>(r.text[i])), r.text.size() - i);
            std::string_view ch(r.text.data() + i, n);
            float w = fm.Advance(font, s, ch);
            TextRun piece = r;
            piece.text = std::string(ch);
            if (ch == " ") {
                // The finished word goes first. It may open a new line, so the line is fetched
                // only after this call.
                placeWord();
                Line& line = lines.back();
                // a space that would start a wrapped line is dropped
                if (!(wrap && line.width + w > width + 0.001f)) {
                    word.push_back({piece, w, true});
                    wordWidth += w;
                    placeWord();
                }
            } else {
                word.push_back({piece, w, false});
                wordWidth += w;
            }
            i += n;
        }
    }
    // The last word has no space or break after it to place it.
    placeWord();
    return lines;
}

Vec2 Label::GetPreferredValues(float width) const {
    float size = renderedFontSize();
    auto lines = LayoutLines(width, size);
    float w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    // lineHeight() includes the gap after a line, and the last line has none: three lines of 24
    // with a spacing of 4 give 68. Empty text still yields one line, hence the separate case.
    float h = text.empty() ? 0 : float(lines.size()) * lineHeight(size) - lineSpacing;
    return {w, h};
}

// Without a width limit only explicit breaks end a line, so this is the widest unwrapped line.
float Label::preferredWidth() const { return GetPreferredValues(0).x; }

// Depends on the rectangle's current width, so the width has to be laid out before the height is
// asked for.
float Label::preferredHeight() const {
    RectTransform* rt = rectTransform();
    return GetPreferredValues(rt ? rt->rect().width : 0).y;
}

void Label::CalculateLayoutInputVertical() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (enableAutoSizing) {
        // the largest size in steps of 1 whose text fits the rectangle
        float best = fontSizeMin;
        // Tries sizes downwards from the maximum, so the first fit is the largest. From 30 with a
        // minimum of 10.5 the last size tried is 11; if none fits, the minimum is used as it is.
        for (float s = fontSizeMax; s >= fontSizeMin; s -= 1) {
            // GetPreferredValues takes no size argument, so the trial size has to be stored before
            // measuring.
            autoSize_ = s;
            Vec2 p = GetPreferredValues(r.width);
            // Width is tested only without wrapping; wrapped text shows its lack of room as extra
            // height.
            if (p.y <= r.height + 0.001f && (enableWordWrapping || p.x <= r.width + 0.001f)) {
                best = s;
                break;
            }
        }
        autoSize_ = best;
    }
    // Measured after the search, so that it reflects the chosen size and not the last one tried.
    rendered_ = GetPreferredValues(r.width);
}

uint64_t Label::LayoutInputsDigest() const {
    LayoutDigest d;
    // The lengths go in beside the bytes so that moving a character from the text to the font name
    // changes the sequence. Colours, alignment and gradients are left out because they do not
    // affect the measured size.
    d.AddBytes(text.data(), text.size()).Add(text.size()).AddBytes(font.data(), font.size()).Add(font.size());
    d.Add(fontSize).Add(enableWordWrapping).Add(richText).Add(lineSpacing).Add(enableAutoSizing);
    d.Add(fontSizeMin).Add(fontSizeMax);
    return d.value;
}

void Label::DeclareFields(Fields<Label>& f) {
    DeclareGraphicFields(f);
    // These names are what layout files contain: a member can be renamed freely, but changing its
    // string stops existing files from finding the field.
    f.Add("text", &Label::text)
        .Add("font", &Label::font)
        .Add("fontSize", &Label::fontSize)
        .Enum("alignment", &Label::alignment,
              {{"TopLeft", Alignment::TopLeft}, {"Top", Alignment::Top}, {"TopRight", Alignment::TopRight},
               {"Left", Alignment::Left}, {"Center", Alignment::Center}, {"Right", Alignment::Right},
               {"BottomLeft", Alignment::BottomLeft}, {"Bottom", Alignment::Bottom},
               {"BottomRight", Alignment::BottomRight}})
        .Add("enableWordWrapping", &Label::enableWordWrapping)
        .Add("richText", &Label::richText)
        .Add("lineSpacing", &Label::lineSpacing)
        .Add("enableAutoSizing", &Label::enableAutoSizing)
        .Add("fontSizeMin", &Label::fontSizeMin)
        .Add("fontSizeMax", &Label::fontSizeMax)
        .Add("enableVertexGradient", &Label::enableVertexGradient)
        .Add("gradientTop", &Label::gradientTop)
        .Add("gradientBottom", &Label::gradientBottom);
}

}  // namespace runemarch::platform::ui
