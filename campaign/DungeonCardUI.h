#pragma once
// One card tile of the level information popup (enemy row and deck pages): the card picture drawn
// at a reference size and scaled to the tile, its power badge (shown once the picture is in
// place), its class icon and, for a boss, the boss label. An empty tile has no card and is only
// sized. A tap opens the card information popup.
#include <optional>

#include "data/DeckCard.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class DungeonCardUI : public platform::ui::UIBehaviour {
    RM_COMPONENT(DungeonCardUI, "DungeonCardUI")
public:
    template <class T> using Ref = platform::engine::Ref<T>;

    Ref<platform::ui::RectTransform> mainRect;
    Ref<platform::ui::RectTransform> canvasRect;
    Ref<platform::ui::Image> cardImage;
    Ref<platform::ui::Image> labelImage;
    Ref<platform::engine::GameObject> hpPanel;
    Ref<platform::ui::Label> hpText;
    Ref<platform::ui::Image> classImage;
    platform::engine::Vec2 refSize{320, 422};
    std::optional<DeckCard> card;

    void Setup(const DeckCard* inCard, platform::engine::Vec2 targetSize);
    void SetSize(platform::engine::Vec2 targetSize);
    void SetImage();
    void ShowHpPanel();
    void SetLabel(platform::ui::SpriteRef sprite);
    void OnCardButtonClick();

    static void DeclareFields(platform::ui::Fields<DungeonCardUI>& f);
};

}  // namespace runemarch
