/*
 * Builds a small demonstration screen in code and supplies its pictures. The TestScreen
 * constructor opens the bundle, wraps it in a BundleSprites and publishes that as the shared
 * sprite lookup if none is set; the destructor withdraws it. Build then creates the camera,
 * canvases, pictures, labels and button between BeginBuild and EndBuild. The click handler keeps a
 * plain pointer to the TestScreen, so the object must live as long as the button can be clicked.
 */
#pragma once
// The screen the executable shows until the game's own scenes are wired in: a few coloured
// pictures, a rotated and a tilted one, rich text with an inline icon, and a button that logs
// its clicks. Pictures come from the sprite bundle when the build made one.
#include <map>
#include <memory>
#include <string>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

// Sprites by bundle name, decoded on first use (the game's asset manager takes this over).
class BundleSprites final : public runemarch::platform::ui::SpriteLookup {
public:
    // The bundle may be null; FindSprite then finds nothing and pictures fall back to plain
    // colours.
    explicit BundleSprites(std::shared_ptr<runemarch::platform::assets::AssetBundle> bundle)
        : bundle_(std::move(bundle)) {}

    runemarch::platform::ui::SpriteRef FindSprite(std::string_view name) override {
        using namespace runemarch::platform::assets;
        if (!bundle_) return nullptr;
        std::string key(name);
        // A hit may be a stored null: names that gave no sprite are cached too, so the bundle is
        // asked just once for each.
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        std::shared_ptr<Sprite> sprite;
        if (bundle_->Contains(key)) {
            const AssetBundle::Entry* e = bundle_->Find(key);
            // The border comes from the bundle entry; without an entry a default one is used.
            sprite = Sprite::Create(bundle_->LoadTexture(key), e ? e->border : SpriteBorder{});
            // SpriteName reads this name back, so a sprite reports the key it was found under.
            if (sprite) sprite->SetName(key);
        }
        cache_[key] = sprite;
        return sprite;
    }
    // Keeps no cache here, unlike FindSprite, and passes on a null pointer when there is no
    // bundle.
    runemarch::platform::ui::AtlasRef FindAtlas(std::string_view name) override {
        return runemarch::platform::assets::SpriteAtlas::LoadFromBundle(bundle_.get(), name);
    }
    std::string SpriteName(const runemarch::platform::assets::Sprite& s) override { return s.name(); }
    std::string AtlasName(const runemarch::platform::assets::SpriteAtlas& a) override { return a.name(); }
    runemarch::platform::engine::Vec2 SpriteSize(const runemarch::platform::assets::Sprite& s) override {
        return {s.rect().width, s.rect().height};
    }

private:
    std::shared_ptr<runemarch::platform::assets::AssetBundle> bundle_;
    std::map<std::string, runemarch::platform::ui::SpriteRef> cache_;
};

class TestScreen {
public:
    explicit TestScreen(const std::string& bundlePath) {
        using namespace runemarch::platform;
        if (!bundlePath.empty()) {
            std::string error;
            bundle_ = assets::AssetBundle::LoadFromFile(bundlePath, &error);
        } else {
            system::LogWarning("No sprite bundle found: the test screen shows plain colours");
        }
        // Created after the load because it takes its own share of the bundle pointer at this
        // moment.
        sprites_ = std::make_unique<BundleSprites>(bundle_);
        // A lookup installed earlier stays in place. Build is unaffected, since it asks sprites_
        // directly.
        if (!ui::AssetLinks::sprites) ui::AssetLinks::sprites = sprites_.get();
    }
    ~TestScreen() {
        // Clears the link only if it is this screen's own; left set, it would point to a destroyed
        // lookup.
        if (runemarch::platform::ui::AssetLinks::sprites == sprites_.get())
            runemarch::platform::ui::AssetLinks::sprites = nullptr;
    }
    // The shared link and the click handler hold plain pointers into this object, which a copy
    // would not carry over. Deleting the copy also rules out moving.
    TestScreen(const TestScreen&) = delete;
    TestScreen& operator=(const TestScreen&) = delete;

    void Build(runemarch::platform::engine::Engine& engine) {
        using namespace runemarch::platform;
        using engine::Color;
        using engine::Vec2;
        using engine::Vec3;
        engine.BeginBuild();
        auto* camObj = engine.CreateObject("Main Camera");
        camObj->transform().localPosition = {0, 0, -10};
        auto* cam = camObj->AddComponent<ui::Camera>();
        cam->backgroundColor = Color::FromBytes(24, 28, 44);

        auto* canvasObj = engine.CreateObject("Canvas");
        ui::EnsureRect(canvasObj);
        canvasObj->AddComponent<ui::Canvas>();
        canvasObj->AddComponent<ui::CanvasScaler>();

        // Shared by all pictures below: creates the object under the parent, places and sizes it,
        // and returns the image for further settings. A null sprite leaves a rectangle in the
        // given colour.
        auto image = [&](const char* name, ui::SpriteRef sprite, Color color, Vec2 pos, Vec2 size,
                         engine::GameObject* parent) {
            auto* o = engine.CreateObject(name, parent);
            auto* rt = ui::EnsureRect(o);
            rt->SetSizeDelta(size);
            rt->SetAnchoredPosition(pos);
            auto* img = o->AddComponent<ui::Image>();
            img->sprite = std::move(sprite);
            img->color = color;
            return img;
        };
        auto sprite = [&](const char* n) { return sprites_->FindSprite(n); };

        auto* panel = image("Panel", sprite("UI/Panel_Dark"), Color::White(), {0, 0}, {960, 1700}, canvasObj);
        panel->type = ui::Image::Type::Sliced;

        auto* title = engine.CreateObject("Title", canvasObj);
        auto* trt = ui::EnsureRect(title);
        trt->SetSizeDelta({900, 200});
        trt->SetAnchoredPosition({0, 700});
        auto* label = title->AddComponent<ui::Label>();
        label->text = "Runemarch <color=#FFD040>test screen</color>\n<sprite name=Gem> 120  <sprite name=Coin> 4500";
        label->fontSize = 64;
        label->alignment = ui::Label::Alignment::Center;

        // These need no bundle. Centres 300 apart and sides of 200 leave gaps of 100 between the
        // squares.
        image("Red", nullptr, Color::FromBytes(220, 60, 60), {-300, 400}, {200, 200}, canvasObj);
        image("Green", nullptr, Color::FromBytes(60, 200, 90), {0, 400}, {200, 200}, canvasObj);
        image("Blue", nullptr, Color::FromBytes(60, 110, 230), {300, 400}, {200, 200}, canvasObj);

        auto* rotated = image("Rotated", nullptr, Color::FromBytes(250, 210, 60), {-250, 0}, {220, 220}, canvasObj);
        rotated->transform().localEulerAngles = {0, 0, 30};
        auto* card = image("Card", sprite("UI/CardBack"), Color::White(), {250, 0}, {300, 420}, canvasObj);
        card->preserveAspect = true;
        card->transform().localEulerAngles = {0, 50, 0};  // a card half turned, as in its flip

        // White keeps the picture's own colours; the green replaces it when the sprite is missing.
        // With a bundle, the second lookup is answered from the cache.
        auto* buttonImg = image("Button", sprite("UI/Button_Green"), sprite("UI/Button_Green") ? Color::White()
                                                                                                 : Color::FromBytes(70, 170, 90),
                                {0, -450}, {560, 160}, canvasObj);
        buttonImg->type = ui::Image::Type::Sliced;
        auto* button = buttonImg->gameObject()->AddComponent<ui::Button>();
        button->targetGraphic = buttonImg;
        auto* capObj = engine.CreateObject("Text", buttonImg->gameObject());
        auto* crt = ui::EnsureRect(capObj);
        // Anchored to opposite corners with no extra size, the caption covers the whole button and
        // follows its size.
        crt->SetAnchors({0, 0}, {1, 1});
        crt->SetSizeDelta({0, 0});
        auto* caption = capObj->AddComponent<ui::Label>();
        caption->text = "Tap me";
        caption->fontSize = 60;
        caption->alignment = ui::Label::Alignment::Center;
        // Lets taps on the caption reach the button instead of stopping at the text.
        caption->raycastTarget = false;
        // The handler holds this reference instead of a plain pointer, so it can tell when the
        // label is gone.
        engine::Ref<ui::Label> captionRef = caption;
        button->onClick.AddListener([this, captionRef] {
            ++clicks_;
            system::LogInfo("Test screen: button clicked (" + std::to_string(clicks_) + ")");
            // Clicks are still counted and logged without the label; only the text change is
            // skipped.
            if (ui::Label* l = captionRef.get()) l->text = "Clicked " + std::to_string(clicks_);
        });

        // A second canvas sorted above the first, half see-through over the squares.
        auto* overlayObj = engine.CreateObject("Overlay", canvasObj);
        ui::EnsureRect(overlayObj);
        auto* overlay = overlayObj->AddComponent<ui::Canvas>();
        overlay->overrideSorting = true;
        overlay->sortingOrder = 5;
        // At x 150 it sits midway between the green square at 0 and the blue one at 300. An alpha
        // of 0.35 lets both show through.
        auto* veil = image("Veil", nullptr, Color{1, 1, 1, 0.35f}, {150, 400}, {300, 120}, overlayObj);
        // The veil is only there to be seen, so it must not catch taps.
        veil->raycastTarget = false;
        engine.EndBuild();
    }

    int clicks() const { return clicks_; }

private:
    std::shared_ptr<runemarch::platform::assets::AssetBundle> bundle_;
    std::unique_ptr<BundleSprites> sprites_;
    int clicks_ = 0;
};
