/*
 * Fills one card tile from a deck card. Setup sizes the tile, copies the card and calls SetImage,
 * which sets the name, power text and class icon at once and then requests the picture. The power
 * panel and boss label wait for ShowHpPanel, which runs directly after a replaced picture hook or
 * later from the storage's callback.
 */
#include "campaign/DungeonCardUI.h"

#include <string>

#include "app/MenuLinks.h"
#include "collection/CardDeckInfoPopUp.h"
#include "data/AssetsManager.h"
#include "data/SpriteStorage.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/engine/Engine.h"

namespace runemarch {

using platform::engine::GameObject;
namespace ui = platform::ui;

void DungeonCardUI::Setup(const DeckCard* inCard, platform::engine::Vec2 targetSize) {
    SetSize(targetSize);
    // A null card changes the size only; a card set earlier would stay in place.
    if (!inCard) return;
    card = *inCard;
    SetImage();
}

void DungeonCardUI::SetSize(platform::engine::Vec2 targetSize) {
    if (ui::RectTransform* r = mainRect.get()) r->SetSizeDelta(targetSize);
    if (ui::RectTransform* c = canvasRect.get()) {
        // The content is scaled, not laid out again: with the default reference of 320 by 422, a
        // 160 by 211 tile gets a scale of 0.5 on both axes. A zero reference side gives 1 instead
        // of a division by zero.
        const float sx = refSize.x != 0 ? targetSize.x / refSize.x : 1.0f;
        const float sy = refSize.y != 0 ? targetSize.y / refSize.y : 1.0f;
        c->SetLocalScale({sx, sy, 1.0f});
    }
}

void DungeonCardUI::SetImage() {
    if (!card) return;
    gameObject()->name = card->name;
    if (ui::Label* l = hpText.get()) l->SetText(std::to_string(card->GetCardPower()));
    if (ui::Image* icon = classImage.get())
        if (platform::ui::AtlasRef atlas = AssetsManager::GameIcons()) icon->sprite = atlas->GetSprite(card->GetAttackTypeName(false));
    ui::Image* image = cardImage.get();
    if (!image) return;
    // The picture may arrive after the tile is gone; the callback checks this reference before
    // touching it.
    Ref<DungeonCardUI> self(this);
    const std::string picture = card->GetSpriteName();
    if (MenuLinks::getCardImage) {
        // Tests and other screens may replace the storage; the picture then counts as in place.
        MenuLinks::GetCardImage(image, picture);
        ShowHpPanel();
        return;
    }
    SpriteStorage::GetCardImage(image, picture, canvasRect.get(), [self] {
        if (self) self->ShowHpPanel();
    });
}

void DungeonCardUI::ShowHpPanel() {
    if (GameObject* panel = hpPanel.get()) panel->SetActive(true);
    // Cards of other types leave the label as it was.
    if (card && card->GetUnitType() == GameSetting::CardTypes::Boss) SetLabel(SpriteStorage::BossLabel());
}

void DungeonCardUI::SetLabel(ui::SpriteRef sprite) {
    ui::Image* label = labelImage.get();
    if (!label) return;
    label->sprite = sprite;
    // A null sprite hides the label object, so no blank image is left showing.
    label->gameObject()->SetActive(sprite != nullptr);
}

void DungeonCardUI::OnCardButtonClick() {
    if (!card) return;
    CardDeckInfoPopUp::OpenDefault(*card);
}

void DungeonCardUI::DeclareFields(ui::Fields<DungeonCardUI>& f) {
    f.Add("mainRect", &DungeonCardUI::mainRect)
        .Add("canvasRect", &DungeonCardUI::canvasRect)
        .Add("cardImage", &DungeonCardUI::cardImage)
        .Add("labelImage", &DungeonCardUI::labelImage)
        .Add("hpPanel", &DungeonCardUI::hpPanel)
        .Add("hpText", &DungeonCardUI::hpText)
        .Add("classImage", &DungeonCardUI::classImage)
        .Add("refSize", &DungeonCardUI::refSize)
        .Method("OnCardButtonClick", &DungeonCardUI::OnCardButtonClick);
}

}  // namespace runemarch
