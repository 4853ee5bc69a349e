/*
 * Previews raising a card's rarity by one step, hands the confirmed step to the deck editor, and
 * fills the screen that shows the outcome. Setup must run first: it stores the card, the next
 * rarity and the price that OnEvolveClicked later checks and passes on. Nothing here spends
 * resources or changes the card itself; that is left to the editor's OnCardEvolved. The result
 * screen works from a card and a list of resource types, and drops that list when it hides.
 */
#include "collection/EvolvePopUpController.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/MenuLinks.h"
#include "app/TopBarController.h"
#include "app/UiWidgets.h"
#include "collection/DeckManager.h"
#include "data/EnumNames.h"
#include "data/GlobalSetting.h"
#include "data/PlayerData.h"
#include "platform/ui/FieldTable.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

namespace ui = platform::ui;
namespace tw = platform::tween;
using platform::engine::GameObject;
using platform::engine::Ref;
using GS = GameSetting;

namespace {

// An unset or destroyed label is skipped, so a layout may leave out any of the texts.
void SetLabel(const Ref<ui::Label>& label, const std::string& text) {
    if (ui::Label* l = label.get()) l->SetText(text);
}

// Stars 2 to 5 of a row of five take the first star's lit sprite up to the rarity.
void LightStars(ui::RectTransform* root, int rarity) {
    if (!root) return;
    GameObject* row = root->gameObject();
    if (row->childCount() == 0) return;
    auto* first = row->GetChild(0)->GetComponent<ui::Image>();
    if (!first) return;
    // i counts stars from 1 while children count from 0: rarity 3 changes children 1 and 2. Stars
    // above the rarity keep their sprite and none is ever switched back, so the row has to start
    // unlit. The bound of five also makes a rarity of 6 harmless.
    for (int i = 2; i <= std::min(5, row->childCount()); ++i)
        if (i <= rarity)
            if (auto* star = row->GetChild(i - 1)->GetComponent<ui::Image>()) star->sprite = first->sprite;
}

}  // namespace

// ------------------------------------------------------------------ one resource line

std::string EvolveResourceItem::Hex(platform::engine::Color c) {
    // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128, written as 80. The clamp keeps
    // each channel to two digits, which is what lets six digits and the terminator fit in text.
    // Alpha is dropped.
    auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// Holding exactly the needed amount counts as enough. Coins show the price alone, coloured; other
// types show held/needed with just the held part coloured, so 3 of 5 reads "3/5" with the 3 in
// inactiveColor.
void EvolveResourceItem::SetResource(GS::ResourceType resourceType, int32_t amount, int32_t needAmount) {
    if (ui::Image* icon = resourceIcon.get()) icon->sprite = MenuLinks::ResourceIcon(EnumToString(resourceType));
    const std::string colour = Hex(amount < needAmount ? inactiveColor : activeColor);
    std::string text = "<color=#" + colour + ">";
    if (resourceType == GS::ResourceType::Coin) text += std::to_string(needAmount) + "</color>";
    else text += std::to_string(amount) + "</color>/" + std::to_string(needAmount);
    SetLabel(amountText, text);
}

void EvolveResourceItem::DeclareFields(ui::Fields<EvolveResourceItem>& f) {
    f.Add("resourceIcon", &EvolveResourceItem::resourceIcon)
        .Add("amountText", &EvolveResourceItem::amountText)
        .Add("activeColor", &EvolveResourceItem::activeColor)
        .Add("inactiveColor", &EvolveResourceItem::inactiveColor);
}

// ------------------------------------------------------------------ the popup

bool EvolvePopUpController::HasResources(const ResourcesPrice* price) {
    // No price means the step is not possible, so the answer is false; a price without items is
    // met by anyone.
    if (!price) return false;
    // Items of the same type are summed before the comparison: two items of 300 against a balance
    // of 500 fail, though each alone would pass. The 64-bit sum keeps large amounts from
    // overflowing.
    std::map<GS::ResourceType, int64_t> needs;
    for (const ResourcePriceItem& item : price->priceItems) needs[item.resourceType] += item.resourceAmount;
    for (const auto& [type, need] : needs)
        if (PlayerData::GetResource(type) < need) return false;
    return true;
}

void EvolvePopUpController::Start() { TopBarController::ShowItem({TopBarController::TopBarItem::CoinBar}); }

// Call once for each popup: the resource rows are added to whatever is already under their root.
void EvolvePopUpController::Setup(const CardRef& inDeckCard) {
    deckCard = inDeckCard;
    if (!deckCard) return;
    const GS::RarityType r = deckCard->RarityType();
    const int rank = static_cast<int>(r);
    // Rank 4 gives 5, and 5 stays 5, so a card of the top rarity shows the same power and maximum
    // level on both sides.
    updatedRarity = static_cast<GS::RarityType>(std::min(rank + 1, 5));
    const std::string key = deckCard->GetSpriteName();
    if (ui::Image* left = leftCardIcon.get()) MenuLinks::GetCardImage(left, key);
    if (ui::Image* right = rightCardIcon.get()) MenuLinks::GetCardImage(right, key);
    // Both powers use the same base and level, so the difference between them comes from rarity
    // alone.
    const int32_t base = deckCard->GetCardBasePower();
    SetLabel(leftCardPowerText, std::to_string(GS::CalculateStrengthPower(base, deckCard->Level(), r)));
    SetLabel(rightCardPowerText, std::to_string(GS::CalculateStrengthPower(base, deckCard->Level(), updatedRarity)));
    SetLabel(leftCardMaxLevelText, std::to_string(GS::GetMaxLevelByRarity(r)));
    SetLabel(rightCardMaxLevelText, std::to_string(GS::GetMaxLevelByRarity(updatedRarity)));
    LightStars(starsRoot.get(), rank);
    LightStars(updatedStarsRoot.get(), rank + 1);

    // No step beyond the top rarity: the last rarity has no price.
    evolvePrice = rank >= 5 ? nullptr : GlobalSetting::GetResourcePriceForEvolve(updatedRarity);
    // Rows go under the popup itself when no resourcesRoot is set. The balances are read once
    // here, so the rows do not follow later changes.
    if (evolvePrice && resourcePrefab) {
        GameObject* root = resourcesRoot ? resourcesRoot->gameObject() : gameObject();
        for (const ResourcePriceItem& item : evolvePrice->priceItems)
            if (GameObject* line = platform::engine::Engine::Current().Instantiate(*resourcePrefab, root))
                if (auto* row = line->GetComponent<EvolveResourceItem>())
                    row->SetResource(item.resourceType, PlayerData::GetResource(item.resourceType), item.resourceAmount);
    }
    // At the top rarity evolvePrice is null, which also disables the button.
    if (ButtonScript* button = evolveButton.get()) button->SetEnabled(HasResources(evolvePrice), false);

    // The light fades in once over 0.35 s, then loops: 0.5 s at full, 1 s down to 0.6, 1 s back
    // up. The loop is a second sequence because the fade from zero must not repeat. The callback
    // holds Refs and checks them, as popup or image may be gone by then.
    if (ui::Image* light = rightCardLight.get()) {
        light->SetAlpha(0);
        const Ref<ui::Image> image = light;
        const Ref<EvolvePopUpController> self = this;
        effectTween = tw::Sequence::Create();
        effectTween.Append(ui::Fade(*light, 1.0f, 0.35f)).SetLink(gameObject()).OnComplete([self, image] {
            EvolvePopUpController* s = self.get();
            ui::Image* l = image.get();
            if (!s || !l) return;
            s->effectTween = tw::Sequence::Create();
            s->effectTween.AppendInterval(0.5f).Append(ui::Fade(*l, 0.6f, 1.0f)).Append(ui::Fade(*l, 1.0f, 1.0f)).SetLoops(-1).SetLink(s->gameObject());
        });
    }
}

// The balance is checked again because it may have changed since Setup set the button; if it no
// longer suffices, the popup stays open. The editor gets the stored price and rarity before the
// popup is destroyed.
void EvolvePopUpController::OnEvolveClicked() {
    if (!deckCard || !HasResources(evolvePrice)) return;
    if (DeckManager* editor = DeckManager::Instance()) editor->OnCardEvolved(evolvePrice, deckCard, updatedRarity);
    platform::engine::Destroy(gameObject());
}

void EvolvePopUpController::OnBackClicked() { platform::engine::Destroy(gameObject()); }

void EvolvePopUpController::DeclareFields(ui::Fields<EvolvePopUpController>& f) {
    f.Add("leftCardIcon", &EvolvePopUpController::leftCardIcon)
        .Add("leftCardPowerText", &EvolvePopUpController::leftCardPowerText)
        .Add("leftCardMaxLevelText", &EvolvePopUpController::leftCardMaxLevelText)
        .Add("rightCardIcon", &EvolvePopUpController::rightCardIcon)
        .Add("rightCardPowerText", &EvolvePopUpController::rightCardPowerText)
        .Add("rightCardMaxLevelText", &EvolvePopUpController::rightCardMaxLevelText)
        .Add("rightCardLight", &EvolvePopUpController::rightCardLight)
        .Add("starsRoot", &EvolvePopUpController::starsRoot)
        .Add("updatedStarsRoot", &EvolvePopUpController::updatedStarsRoot)
        .Add("resourcePrefab", &EvolvePopUpController::resourcePrefab)
        .Add("resourcesRoot", &EvolvePopUpController::resourcesRoot)
        .Add("evolveButton", &EvolvePopUpController::evolveButton)
        .Method("OnEvolveClicked", &EvolvePopUpController::OnEvolveClicked)
        .Method("OnBackClicked", &EvolvePopUpController::OnBackClicked);
}

// ------------------------------------------------------------------ the result screen

void CardEvolveScreen::SetUpgrade(const CardRef& deckCard, const std::vector<GS::ResourceType>& inResourcess) {
    // Power, maximum level and stars are read from the card as it stands, without the extra step
    // Setup adds, so the rarity must already be raised when this is called.
    if (!deckCard) return;
    Prepare();
    if (ui::Image* icon = cardIcon.get()) MenuLinks::GetCardImage(icon, deckCard->GetSpriteName());
    SetLabel(CardPowerText, std::to_string(deckCard->GetCardPower()));
    SetLabel(CardMaxLevelText, std::to_string(GS::GetMaxLevelByRarity(deckCard->RarityType())));
    rarity = static_cast<int32_t>(deckCard->RarityType());
    LightStars(starsRoot.get(), rarity);
    // The stored list grows with each call, but the pictures come from this call's types alone.
    resources.insert(resources.end(), inResourcess.begin(), inResourcess.end());
    std::vector<ui::SpriteRef> pictures;
    for (GS::ResourceType type : inResourcess) pictures.push_back(MenuLinks::ResourceIcon(EnumToString(type)));
    StartCoroutine(Play(std::move(pictures), {}));
}

// Clearing the list matters because SetUpgrade appends; otherwise the next result would still
// carry this one's types.
void CardEvolveScreen::OnHide() {
    StopEffects();
    resources.clear();
    if (highlightTween.IsActive()) highlightTween.Kill();
}

void CardEvolveScreen::DeclareFields(ui::Fields<CardEvolveScreen>& f) {
    // The shared result fields are declared first, with the two names this screen uses for them;
    // only its own three fields follow.
    DeclareResultFields(f, "flyingResourceGO", "flyingResParent");
    f.Add("CardPowerText", &CardEvolveScreen::CardPowerText)
        .Add("CardMaxLevelText", &CardEvolveScreen::CardMaxLevelText)
        .Add("starsRoot", &CardEvolveScreen::starsRoot);
}

}  // namespace runemarch
