#pragma once
// The loot preview popup, opened from the level information popup: one tile per resource the
// level's loot row can give and, while the level still has card drops left, one card tile per
// hero and unit that can drop there. Amounts are not shown. A resource tile explains itself in the
// info popup; a card tile opens the card information popup. A stacked modal popup.
#include <optional>
#include <string>

#include "app/ModalPopUp.h"
#include "data/GameSetting.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch {

class CardData;

class LootPopUpItem : public platform::ui::UIBehaviour {
    RM_COMPONENT(LootPopUpItem, "LootPopUpItem")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    static constexpr float kCardWidth = 212, kCardHeight = 360;

    Ref<platform::ui::RectTransform> mainRect;
    Ref<platform::ui::Image> resourceIcon;
    Ref<platform::ui::Label> label;
    Ref<platform::ui::CanvasGroup> canvasGroup;
    CardData* card = nullptr;
    std::optional<GameSetting::ResourceType> resourceType;

    void SetResource(GameSetting::ResourceType type);
    void SetCard(const std::string& cardId);
    void SetSize(platform::engine::Vec2 size);
    void Show();
    void ShowInfo();

    static void DeclareFields(platform::ui::Fields<LootPopUpItem>& f);
};

class LootPopUpController : public ModalPopUp {
    RM_COMPONENT(LootPopUpController, "LootPopUpController")
public:
    static constexpr int kRowFits = 3;

    // The open popup.
    static Ref<LootPopUpController> instance;

    const platform::engine::Template* lootPrefab = nullptr;
    Ref<platform::ui::Label> labelText;
    Ref<platform::ui::ScrollRect> scrollRect;
    Ref<platform::ui::RectTransform> lootParentTransform;
    Ref<platform::ui::RectTransform> lootItemParentTransform;
    Ref<platform::ui::RectTransform> lootCardParentTransform;

    // What the preview shows for global level `level`: the resources in index order, and the
    // droppable card ids (heroes first) when cards are still to be had there.
    struct Preview {
        std::vector<GameSetting::ResourceType> resources;  // card income included when shown
        std::vector<std::string> cards;
        int32_t layoutCount = 0;
    };
    static Preview PreviewFor(int32_t level);

    void SetLoot(int32_t level);
    void OnCloseButtonClick() { Close(); }

    static void ResetStatics() { instance.reset(); }
    static void DeclareFields(platform::ui::Fields<LootPopUpController>& f);

protected:
    void Resize() override;
    void RegisterInstance() override { instance = this; }
    void ClearInstance() override {
        if (instance.get() == this) instance.reset();
    }
};

}  // namespace runemarch
