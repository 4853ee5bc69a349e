/*
 * Builds the debug panel as a tree of UI objects under one root that outlives scene loads, and
 * keeps it in step with DebugConsole. Update drives it: it polls the keys, compares the console's
 * open flag with shown_, and calls Show or Hide when the two differ. Show has Rebuild make the
 * rows anew from the console's current options; a press then goes through Run, which calls the
 * option, writes the status line and measures the info text again. Parts of the panel are kept as
 * Refs that can read empty, so the methods that run after Build test them first.
 */
#include "platform/debug/DebugOverlay.h"

// Players' builds carry none of the console.
#ifdef RUNEMARCH_DEBUG_CONSOLE

#include <algorithm>

#include "platform/debug/DebugConsole.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"

namespace runemarch::platform::debug {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using input::Input;
using input::Key;

namespace {
constexpr Color kPanelColor{0.05f, 0.06f, 0.09f, 0.94f};
constexpr Color kHeaderColor{0.13f, 0.15f, 0.21f, 1};
constexpr Color kButtonColor{0.20f, 0.30f, 0.46f, 1};
constexpr Color kCloseColor{0.62f, 0.20f, 0.18f, 1};
constexpr Color kHeadingColor{1.0f, 0.82f, 0.40f, 1};
constexpr Color kTextColor{0.95f, 0.96f, 0.98f, 1};
constexpr Color kDimTextColor{0.70f, 0.76f, 0.84f, 1};
// The reference width given to the canvas scaler. Column widths and x positions are computed from
// this constant, not from the parent's measured size.
constexpr float kCanvasWidth = 1080;
constexpr float kTitleSize = 50, kStatusSize = 34, kHeadingSize = 40, kButtonTextSize = 34, kInfoSize = 32;
// A row is kButtonHeight + kGap = 104 + 14 = 118 units, so one press moves slightly more than a
// row.
constexpr float kLineScroll = 120;  // an arrow key moves the list about one row
// Until a button is pressed the status line says how to work the panel.
constexpr const char* kHint = "Key ` opens and closes - drag or PgUp/PgDn scrolls";

ui::RectTransform* Rect(GameObject* o) { return ui::EnsureRect(o); }

// Stretched over the parent, inset by the offsets (left, bottom) and (right, top).
ui::RectTransform* Stretch(GameObject* o, Vec2 offsetMin = {}, Vec2 offsetMax = {}) {
    ui::RectTransform* r = Rect(o);
    // With anchors on the parent's two opposite corners the offsets are plain insets: {0, 0} and
    // {0, -170} cover the parent except for a strip of 170 units along its top.
    r->SetAnchors({0, 0}, {1, 1});
    r->SetPivot({0.5f, 0.5f});
    r->SetOffsetMin(offsetMin);
    r->SetOffsetMax(offsetMax);
    return r;
}

// Hung from the parent's upper left corner: x to the right, y downwards, in canvas units.
ui::RectTransform* PlaceTopLeft(GameObject* o, float x, float y, Vec2 size) {
    ui::RectTransform* r = Rect(o);
    r->SetAnchors({0, 1}, {0, 1});
    r->SetPivot({0, 1});
    r->SetSizeDelta(size);
    // The rect's own y grows upwards, so the downward distance is negated: y = 16 becomes an
    // anchored y of -16.
    r->SetAnchoredPosition({x, -y});
    return r;
}

ui::Label* AddLabel(GameObject* o, const std::string& text, float size, Color color, ui::Label::Alignment align) {
    auto* l = o->AddComponent<ui::Label>();
    l->text = text;
    l->fontSize = size;
    l->color = color;
    l->alignment = align;
    l->richText = false;  // option names and reminder texts are shown as written
    l->raycastTarget = false;
    return l;
}

GameObject* MakeButton(engine::Engine& e, GameObject* parent, const std::string& name, const std::string& text,
                       Color color, std::function<void()> onClick) {
    GameObject* o = e.CreateObject(name, parent);
    // Only makes sure there is a rect; the caller has to place and size the button afterwards.
    Rect(o);
    auto* image = o->AddComponent<ui::Image>();
    image->color = color;
    auto* button = o->AddComponent<ui::Button>();
    button->targetGraphic = image;
    button->onClick.AddListener(std::move(onClick));
    GameObject* t = e.CreateObject("Text", o);
    Stretch(t, {12, 0}, {-12, 0});
    ui::Label* label = AddLabel(t, text, kButtonTextSize, kTextColor, ui::Label::Alignment::Center);
    // Long names shrink to fit their button rather than spill over the next one.
    label->enableWordWrapping = false;
    label->enableAutoSizing = true;
    label->fontSizeMin = 18;
    label->fontSizeMax = kButtonTextSize;
    return o;
}
}  // namespace

DebugOverlay* DebugOverlay::Install(engine::Engine& engine) {
    // An object that merely shares the name is passed over, and so is an overlay already given to
    // Destroy, which is still findable until the end of the frame.
    for (GameObject* o : engine.FindAll(kObjectName))
        if (auto* overlay = o->GetComponent<DebugOverlay>(); overlay && !o->destroyPending()) return overlay;
    GameObject* root = engine.CreateObject(kObjectName);
    engine.DontDestroyOnLoad(root);
    Rect(root);
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<ui::CanvasScaler>();
    scaler->referenceResolution = {kCanvasWidth, 1920};
    scaler->matchWidthOrHeight = 0;
    auto* overlay = root->AddComponent<DebugOverlay>();
    // Called directly rather than from Awake, so the panel exists when Install returns even inside
    // a build, where waking is put off.
    overlay->Build();
    return overlay;
}

void DebugOverlay::Build() {
    engine::Engine& e = engine::Engine::Current();
    GameObject* panel = e.CreateObject("Panel", gameObject());
    Stretch(panel);
    // The panel's own picture takes every tap that misses a button.
    panel->AddComponent<ui::Image>()->color = kPanelColor;
    panel_ = panel;

    GameObject* header = e.CreateObject("Header", panel);
    ui::RectTransform* hr = Rect(header);
    hr->SetAnchors({0, 1}, {1, 1});
    hr->SetPivot({0.5f, 1});
    hr->SetSizeDelta({0, kHeaderHeight});
    hr->SetAnchoredPosition({0, 0});
    header->AddComponent<ui::Image>()->color = kHeaderColor;

    GameObject* title = e.CreateObject("Title", header);
    PlaceTopLeft(title, kMargin, 16, {720, 70});
    AddLabel(title, "Debug console", kTitleSize, kTextColor, ui::Label::Alignment::Left);
    GameObject* status = e.CreateObject("Status", header);
    // The width is 1080 - 56 - 200 = 824, so the line ends at x = 852, short of the Close button
    // that starts at 1080 - 28 - 180 = 872.
    PlaceTopLeft(status, kMargin, 92, {kCanvasWidth - 2 * kMargin - 200, 60});
    statusLabel_ = AddLabel(status, kHint, kStatusSize, kDimTextColor, ui::Label::Alignment::Left);
    statusLabel_->enableWordWrapping = false;
    statusLabel_->enableAutoSizing = true;  // an option's long name shrinks rather than run under Close
    statusLabel_->fontSizeMin = 20;
    statusLabel_->fontSizeMax = kStatusSize;

    engine::Ref<DebugOverlay> self(this);
    GameObject* close = MakeButton(e, header, "Close", "Close", kCloseColor, [self] {
        // Only the console's flag is flipped here; Update hides the panel when it next compares.
        // The IsOpen test keeps a second tap before that Update from opening the console again.
        if (self && DebugConsole::IsOpen()) DebugConsole::Toggle();
    });
    PlaceTopLeft(close, kCanvasWidth - kMargin - 180, 30, {180, 110});

    GameObject* scrollObject = e.CreateObject("Scroll", panel);
    Stretch(scrollObject, {0, 0}, {0, -kHeaderHeight});
    // Drags anywhere over the list scroll it; the mask keeps rows from drawing over the header.
    auto* viewImage = scrollObject->AddComponent<ui::Image>();
    viewImage->color = Color::Clear();
    scrollObject->AddComponent<ui::Mask>()->showMaskGraphic = false;
    GameObject* content = e.CreateObject("Content", scrollObject);
    ui::RectTransform* cr = Rect(content);
    // Hung from the top edge across the full width with the pivot at the top, so the content grows
    // downwards when RefreshInfo sets its height.
    cr->SetAnchors({0, 1}, {1, 1});
    cr->SetPivot({0.5f, 1});
    cr->SetSizeDelta({0, 0});
    cr->SetAnchoredPosition({0, 0});
    content_ = cr;
    auto* scroll = scrollObject->AddComponent<ui::ScrollRect>();
    scroll->content = cr;
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->movementType = ui::ScrollRect::MovementType::Clamped;
    scroll_ = scroll;

    // Matches the initial shown_ of false. The root object stays active, because Update has to
    // keep running to notice the key.
    panel->SetActive(false);
}

void DebugOverlay::Update() {
    // Handled before the flag is read, so a key press opens or closes the panel within this same
    // Update.
    if (Input::GetKeyDown(kToggleKey)) DebugConsole::Toggle();
    const bool open = DebugConsole::IsOpen();
    if (open != shown_) open ? Show() : Hide();
    if (!shown_) return;
    // A page is the visible height less one button, which keeps a row of context: a view 800 units
    // high gives 696. The floor of kLineScroll prevents a zero or negative step in a very low
    // view.
    const float page = scroll_ ? std::max(kLineScroll, scroll_->viewRect()->size().y - kButtonHeight) : kLineScroll;
    if (Input::GetKeyDown(Key::Down)) ScrollBy(kLineScroll);
    if (Input::GetKeyDown(Key::Up)) ScrollBy(-kLineScroll);
    if (Input::GetKeyDown(Key::PageDown)) ScrollBy(page);
    if (Input::GetKeyDown(Key::PageUp)) ScrollBy(-page);
    // The normalized position runs from 1 at the top of the list to 0 at its end.
    if (Input::GetKeyDown(Key::Home) && scroll_) scroll_->SetVerticalNormalizedPosition(1);
    if (Input::GetKeyDown(Key::End) && scroll_) scroll_->SetVerticalNormalizedPosition(0);
}

void DebugOverlay::Show() {
    shown_ = true;
    // The rows are made while the panel is still inactive, so their components wake together in
    // the SetActive below.
    Rebuild();
    if (GameObject* p = panel_.get()) p->SetActive(true);
    if (scroll_) {
        scroll_->StopMovement();
        scroll_->SetVerticalNormalizedPosition(1);
    }
}

void DebugOverlay::Hide() {
    shown_ = false;
    if (GameObject* p = panel_.get()) p->SetActive(false);
}

void DebugOverlay::Rebuild() {
    ui::RectTransform* content = content_.get();
    if (!content) return;
    engine::Engine& e = engine::Engine::Current();
    // Destroy marks and queues, so the child list does not change under this loop. The old rows
    // remain children until the end of the frame, but their mark keeps them from being enabled
    // again when Show activates the panel.
    for (const auto& child : content->gameObject()->children()) e.Destroy(child.get());
    infoLabel_ = nullptr;
    infoRect_ = nullptr;

    // (1080 - 56 - 14) / 2 = 505. The right column starts at 28 + 505 + 14 = 547 and ends at 1052,
    // exactly one margin from the edge.
    const float column = (kCanvasWidth - 2 * kMargin - kGap) / 2;
    engine::Ref<DebugOverlay> self(this);
    float y = kGap;
    for (const std::string& category : DebugConsole::Categories()) {
        GameObject* heading = e.CreateObject("Heading " + category, content->gameObject());
        PlaceTopLeft(heading, kMargin, y, {kCanvasWidth - 2 * kMargin, kHeadingHeight});
        AddLabel(heading, category, kHeadingSize, kHeadingColor, ui::Label::Alignment::BottomLeft);
        y += kHeadingHeight + kGap / 2;
        int n = 0;
        for (const DebugOption& option : DebugConsole::Options()) {
            if (option.category != category) continue;
            // The listener keeps its own copy of the name, not a reference into the option list,
            // which may change before the button is pressed.
            const std::string name = option.name;
            GameObject* b = MakeButton(e, content->gameObject(), name, name, kButtonColor, [self, name] {
                if (self) self->Run(name);
            });
            PlaceTopLeft(b, kMargin + float(n % 2) * (column + kGap), y, {column, kButtonHeight});
            // y moves down only after the right-hand button, so both buttons of a row share one y.
            if (n % 2 == 1) y += kButtonHeight + kGap;
            ++n;
        }
        // An odd count leaves the last row half filled and y still at its top: three options make
        // two rows, and the second is closed here.
        if (n % 2 == 1) y += kButtonHeight + kGap;
    }
    optionsHeight_ = y;

    const std::string& infoTitle = DebugConsole::InfoTitle();
    GameObject* heading = e.CreateObject("Heading Info", content->gameObject());
    PlaceTopLeft(heading, kMargin, y, {kCanvasWidth - 2 * kMargin, kHeadingHeight});
    AddLabel(heading, infoTitle.empty() ? "Info" : infoTitle, kHeadingSize, kHeadingColor,
             ui::Label::Alignment::BottomLeft);
    GameObject* info = e.CreateObject("Info", content->gameObject());
    // The height stays 0 until RefreshInfo has measured the text.
    infoRect_ = PlaceTopLeft(info, kMargin, y + kHeadingHeight + kGap / 2, {kCanvasWidth - 2 * kMargin, 0});
    infoLabel_ = AddLabel(info, "", kInfoSize, kTextColor, ui::Label::Alignment::TopLeft);
    RefreshInfo();
}

void DebugOverlay::RefreshInfo() {
    ui::Label* label = infoLabel_.get();
    ui::RectTransform* rect = infoRect_.get();
    ui::RectTransform* content = content_.get();
    if (!label || !rect || !content) return;
    std::string text;
    for (const std::string& line : DebugConsole::InfoLines()) text += (text.empty() ? "" : "\n") + line;
    label->SetText(text.empty() ? "(none)" : text);
    const float width = kCanvasWidth - 2 * kMargin;
    // Measured after SetText, because the height depends on how the new text wraps at this width.
    const float height = label->GetPreferredValues(width).y + kGap;
    rect->SetSizeDelta({width, height});
    // With options down to y = 500 and a text height of 100 the content is 500 + 72 + 7 + 100 + 28
    // = 707 units high. Buttons are not touched, so this can run after each press without a
    // rebuild.
    content->SetSizeDelta({0, optionsHeight_ + kHeadingHeight + kGap / 2 + height + 2 * kGap});
}

void DebugOverlay::Run(const std::string& option) {
    engine::Ref<DebugOverlay> self(this);
    const bool found = DebugConsole::Call(option);
    // The option may have torn down anything, this panel's buttons included.
    if (!self) return;
    // The list shows the options as they were when the panel opened, so a button may name one the
    // console no longer has.
    SetStatus(found ? "Ran " + option : option + ": no such option");
    RefreshInfo();
}

void DebugOverlay::ScrollBy(float canvasUnits) {
    ui::ScrollRect* scroll = scroll_.get();
    ui::RectTransform* content = content_.get();
    if (!scroll || !content) return;
    const float range = content->size().y - scroll->viewRect()->size().y;
    // The content fits the view: there is nothing to scroll, and the division below would be by
    // zero or turn the direction round.
    if (range <= 0) return;
    scroll->StopMovement();
    // Scrolling down lowers the position. Content of 1800 in a view of 1000 has a range of 800, so
    // a step of 120 takes it from 1 to 0.85.
    const float v = scroll->verticalNormalizedPosition() - canvasUnits / range;
    scroll->SetVerticalNormalizedPosition(std::clamp(v, 0.0f, 1.0f));
}

void DebugOverlay::SetStatus(std::string text) {
    // Kept apart from the label so that status() answers without it; it is empty until the first
    // run, while the label shows the hint.
    status_ = std::move(text);
    if (ui::Label* l = statusLabel_.get()) l->SetText(status_);
}

}  // namespace runemarch::platform::debug
#endif
