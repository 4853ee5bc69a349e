/*
 * Turns one tile into either a resource or a card and answers a tap according to which it became.
 * SetResource and SetCard each set their own kind and clear the other, so a tile can be refilled;
 * ShowInfo then tests the resource first and the card second. Labels, icons and marks are checked
 * before use, so a template may omit them. Awake has to run before a tile is blocked, since it
 * guarantees the grey material.
 */
#include "app/ResourceItemUIController.h"

#include "app/InfoPopUpController.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "collection/CardDeckInfoPopUp.h"
#include "data/AssetsManager.h"
#include "data/CardData.h"
#include "data/DeckCard.h"
#include "data/EnumNames.h"
#include "data/PlayerData.h"
#include "platform/engine/Engine.h"

namespace runemarch {

using platform::engine::Color;
using platform::engine::GameObject;
namespace ui = platform::ui;

namespace {
const Color kBlockedText{1.0f, 0.0f, 0.0f, 1.0f};
const Color kNormalText = Color::White();

std::string Amount(const char* format, int32_t amount) {
    const std::string args[] = {std::to_string(amount)};
    return LocalizationManager::Format(format, args);
}
}  // namespace

// SetBlocked recognises a blocked tile by this material, so it must not be null: a blocked icon
// would then carry nothing to tell it from a normal one.
void ResourceItemUIController::Awake() {
    // The template may leave the grey look out; the renderer knows a material by its name.
    if (!grayscale) grayscale = std::make_shared<ui::Material>("Grayscale", "Grayscale");
}

void ResourceItemUIController::SetSize(platform::engine::Vec2 size) {
    if (ui::RectTransform* r = resourceRect.get()) r->SetSizeDelta(size);
}

void ResourceItemUIController::SetResource(GameSetting::ResourceType type, int32_t amount, bool block) {
    resourceType = type;
    // Drops the pointer left by an earlier SetCard on the same tile.
    card = nullptr;
    if (ui::Image* icon = resourceIcon.get()) icon->sprite = MenuLinks::ResourceIcon(EnumToString(type));
    if (ui::Label* text = amountText.get()) text->SetText(Amount("x{0}", amount));
    SetBlocked(block);
}

void ResourceItemUIController::SetBlocked(bool blocked) {
    ui::Image* icon = resourceIcon.get();
    ui::Label* text = amountText.get();
    if (blocked) {
        if (text) text->color = kBlockedText;
        // The grey material is both the look and the record of the blocked state; the unblocking
        // branch below compares against it. Replacing grayscale while a tile is blocked would
        // break that comparison.
        if (icon) icon->material = grayscale;
        if (GameObject* mark = blockIcon.get()) mark->SetActive(true);
        return;
    }
    // Only a tile that was blocked before gets its normal look back.
    if (icon && icon->material && icon->material == grayscale) {
        if (text) text->color = kNormalText;
        icon->material = nullptr;
        if (GameObject* mark = blockIcon.get()) mark->SetActive(false);
    }
}

void ResourceItemUIController::SetCard(const std::string& cardId, int32_t amount, bool isDefeatWidow, int32_t cardNum) {
    // ShowInfo looks at resourceType first, so a leftover value would make a card tile open the
    // resource text.
    resourceType.reset();
    card = nullptr;
    if (ui::RectTransform* r = resourceRect.get()) r->SetSizeDelta({kCardIconWidth, kCardIconHeight});

    CardData* definition = GameSetting::FindCardData(cardId);
    bool fits = false;
    if (isDefeatWidow) {
        // Each card is compared with the free slots of its own kind; cardNum counts all loot cards.
        const bool unit = definition && definition->CardType() == GameSetting::CardTypes::Unit;
        // A card without a definition is not a unit and is therefore measured against the hero
        // slots.
        const int32_t free = unit ? PlayerData::GetFreeCardSlots() : PlayerData::GetFreeHeroSlots();
        // The whole loot has to fit, not just this card: with 3 loot cards and 2 free slots each
        // tile of that kind shows the full roster text, with 3 free slots none does.
        fits = free >= cardNum;
    } else {
        // Outside the defeat window the question is whether the card is in the roster now, so the
        // roster must be updated before this call.
        fits = PlayerData::HasCard(cardId);
    }

    ui::Image* icon = resourceIcon.get();
    ui::Label* text = amountText.get();
    std::string picture;
    if (fits) {
        if (text) text->SetText(Amount("X{0}", amount));
        if (isDefeatWidow) {
            // Keeping the definition is what makes the tile tappable; the owned card branch below
            // leaves card null.
            card = definition;
            if (definition) picture = definition->CardImage();
        } else if (CardRef owned = PlayerData::GetCard(cardId)) {
            picture = owned->GetSpriteName();
        }
    } else {
        if (text) text->SetText(LocalizationManager::Localize("Main.Text.RosterFull"));
        if (GameObject* mark = blockIcon.get()) mark->SetActive(true);
        card = definition;
        if (definition) picture = definition->CardImage();
    }
    // A card whose definition is missing shows no picture rather than a stale one.
    if (icon) {
        // Cleared first, so the old picture is gone even when no new one is requested.
        icon->sprite = nullptr;
        if (!picture.empty()) MenuLinks::GetCardImage(icon, picture);
    }
}

void ResourceItemUIController::ShowInfo() {
    if (resourceType) {
        const std::string name = EnumToString(*resourceType);
        // The popup has to be open before the static setters below are called; if it cannot be
        // opened, they are skipped.
        if (!MenuLinks::Open(AssetsManager::InfoPopUp())) return;
        InfoPopUpController::SetText(LocalizationManager::Localize("Info.Inventory.Materials." + name + "Label"),
                                     LocalizationManager::Localize("Info.Inventory.Materials." + name));
        InfoPopUpController::SetPosition(mainRect.get());
        return;
    }
    // A card the victory put into the roster has no definition here and opens nothing.
    if (!card) return;
    // The information popup takes a DeckCard, so a temporary one is built from the definition's
    // name and rarity rather than from a card the player owns.
    CardDeckInfoPopUp::OpenDefault(DeckCard(card->CardName(), 0, 1, card->RarityType(), GameSetting::GroupTypes::Enemy, 0));
}

void ResourceItemUIController::DeclareFields(ui::Fields<ResourceItemUIController>& f) {
    f.Add("mainRect", &ResourceItemUIController::mainRect)
        .Add("resourceRect", &ResourceItemUIController::resourceRect)
        .Add("resourceIcon", &ResourceItemUIController::resourceIcon)
        .Add("amountText", &ResourceItemUIController::amountText)
        .Add("blockIcon", &ResourceItemUIController::blockIcon)
        .Add("grayscale", &ResourceItemUIController::grayscale)
        .Method("ShowInfo", &ResourceItemUIController::ShowInfo);
}

}  // namespace runemarch
