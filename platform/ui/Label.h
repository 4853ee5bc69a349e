#pragma once
// Label: text with rich-text tags. "<sprite name=X>" puts an inline icon, "<color=#RRGGBB>" (or
// #RRGGBBAA) colours the text up to "</color>"; "<b>", "<i>" and "<size=N>" are read and kept as
// styles. Anything else in angle brackets is shown as written. The measured size is ready after
// the layout pass, from the font metrics the renderer installs (a fixed metric without one).
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"

namespace runemarch::platform::ui {

struct TextRun {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text;    // Text: the characters; Sprite: the sprite name
    Color color = Color::White();
    bool bold = false, italic = false;
    float sizeScale = 1;
    constexpr bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs; `base` colours the untagged text.
std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool richText = true);
// The characters a player reads (tags dropped, inline sprites left out).
std::string PlainText(const std::vector<TextRun>& runs);

// Glyph measures for a font at a size, in canvas units.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float LineHeight(const std::string& font, float size) = 0;
    // Advance of one UTF-8 encoded character.
    virtual float Advance(const std::string& font, float size, std::string_view character) = 0;
    virtual float SpriteAdvance(const std::string& /*font*/, float size) { return size; }

    // The metrics in use: the installed ones, or the fixed fallback (every character half
    // the size wide, lines as high as the size).
    static FontMetrics& Current();
    static void Install(FontMetrics* metrics);  // nullptr restores the fallback
    // Counts the installs: a layout measured before the last one measured other glyphs.
    static uint64_t generation();
};

class Label final : public Graphic, public ILayoutElement, public LayoutWatched {
    RM_COMPONENT(Label, "Label")
public:
    enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    std::string text;
    std::string font;
    float fontSize = 36;
    Alignment alignment = Alignment::TopLeft;
    bool enableWordWrapping = true;
    bool richText = true;
    float lineSpacing = 0;   // extra space between lines, in canvas units
    bool enableAutoSizing = false;
    float fontSizeMin = 18, fontSizeMax = 72;
    bool enableVertexGradient = false;
    Color gradientTop = Color::White(), gradientBottom = Color::White();

    Label() = default;
    Label(const Label&) = default;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    std::vector<TextRun> runs() const { return ParseRichText(text, color, richText); }
    std::string plainText() const { return PlainText(runs()); }

    // One laid-out line: its runs (split at wrap points) and its width.
    struct Line {
        std::vector<TextRun> runs;
        float width = 0;
    };
    // Lines for a width (no wrapping when width <= 0 or wrapping is off).
    std::vector<Line> LayoutLines(float width, float size) const;
    // The size the text needs, with wrapping at `width` (<= 0: no limit).
    Vec2 GetPreferredValues(float width) const;
    // The font size used after auto-sizing (the layout pass fits it to the rectangle).
    float renderedFontSize() const { return enableAutoSizing ? autoSize_ : fontSize; }
    // Measured after the layout pass.
    Vec2 renderedSize() const { return rendered_; }

    float preferredWidth() const override;
    float preferredHeight() const override;
    void CalculateLayoutInputVertical() override;

    void OnEnable() override { StartWatching(); }
    void OnDisable() override { StopWatching(); }
    uint64_t LayoutInputsDigest() const override;
    engine::GameObject* LayoutObject() const override { return gameObject(); }

    static void DeclareFields(Fields<Label>& f);

private:
    float lineHeight(float size) const;
    Vec2 rendered_{};
    float autoSize_ = 36;
};

}  // namespace runemarch::platform::ui
