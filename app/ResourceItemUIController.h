#pragma once
// The loot tile: one item of loot or one stock of a resource - an icon, an amount and a blocked
// look. The victory and defeat popups show a level's loot with it, the inventory's materials
// panel the player's crafting materials. A tap (ShowInfo) explains a resource in the info popup
// or opens the card information popup for a card.
#include <optional>
#include <string>

#include "data/GameSetting.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Material.h"

namespace runemarch {

class CardData;

class ResourceItemUIController : public platform::ui::UIBehaviour {
    RM_COMPONENT(ResourceItemUIController, "ResourceItemUIController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;

    // The card picture's rectangle on a card tile.
    static constexpr float kCardIconWidth = 137.0f;
    static constexpr float kCardIconHeight = 180.0f;

    // Fields, in declared order (the first six set in the template).
    Ref<platform::ui::RectTransform> mainRect;
    Ref<platform::ui::RectTransform> resourceRect;
    Ref<platform::ui::Image> resourceIcon;
    Ref<platform::ui::Label> amountText;
    Ref<platform::engine::GameObject> blockIcon;
    platform::ui::MaterialRef grayscale;
    CardData* card = nullptr;
    std::optional<GameSetting::ResourceType> resourceType;

    void SetSize(platform::engine::Vec2 size);
    void SetResource(GameSetting::ResourceType type, int32_t amount, bool block);
    void SetCard(const std::string& cardId, int32_t amount, bool isDefeatWidow, int32_t cardNum);
    void ShowInfo();

    void Awake() override;
    static void DeclareFields(platform::ui::Fields<ResourceItemUIController>& f);

private:
    void SetBlocked(bool blocked);
};

}  // namespace runemarch
