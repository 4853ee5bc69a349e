/*
 * Fills and runs the card info popup: level, rarity stars, abilities, resistances, paged texts and
 * the deck actions. A caller first hands a card to SetPopUp, which refreshes the popup's
 * cardConfig and fills every section from it, and then calls Show with a mode, since Start shows
 * nothing. The button handlers pass the work to the originating tile in Card or to DeckManager and
 * close the popup without the fade. Card may be null, and then those actions do nothing. The most
 * recently registered popup is reachable through Instance.
 */
#include "collection/CardDeckInfoPopUp.h"

#include <algorithm>

#include "app/InfoPopUpController.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/UiWidgets.h"
#include "collection/CardInfoAbility.h"
#include "collection/DeckManager.h"
#include "data/AssetsManager.h"
#include "data/CardData.h"
#include "data/EnumNames.h"
#include "data/GlobalSetting.h"
#include "data/PassiveAbility.h"
#include "platform/engine/Engine.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

using platform::engine::GameObject;
namespace ui = platform::ui;
using GS = GameSetting;

namespace {

// Holds the one shared reference behind Instance and the register, clear and reset methods. As a
// function static it is built on first use, so it does not depend on the start-up order of other
// statics.
platform::engine::Ref<CardDeckInfoPopUp>& Newest() {
    static platform::engine::Ref<CardDeckInfoPopUp> instance;
    return instance;
}

std::string L(std::string_view key) { return LocalizationManager::Localize(key); }

// Like SetActive below, skips a part the template left empty, so the fill methods need no check of
// their own.
void SetLabel(const platform::engine::Ref<ui::Label>& label, const std::string& text) {
    if (ui::Label* l = label.get()) l->SetText(text);
}

void SetActive(const platform::engine::Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

CardDeckInfoPopUp* CardDeckInfoPopUp::Instance() { return Newest().get(); }
void CardDeckInfoPopUp::ResetStatics() { Newest().reset(); }

void CardDeckInfoPopUp::RegisterInstance() { Newest() = this; }
// Clears only its own registration: if a newer popup has registered meanwhile, an older one going
// away must not wipe it.
void CardDeckInfoPopUp::ClearInstance() {
    if (Newest().get() == this) Newest().reset();
}

// Opens the popup without a tile, for viewing only: Card stays null and Default mode hides the
// action buttons. Returns null when the popup cannot be opened or lacks this component. The
// content is filled before Show, so it never appears with template texts.
CardDeckInfoPopUp* CardDeckInfoPopUp::OpenDefault(const DeckCard& card) {
    GameObject* popUp = MenuLinks::Open(AssetsManager::CardInfoPopUp());
    auto* info = popUp ? popUp->GetComponent<CardDeckInfoPopUp>() : nullptr;
    if (!info) return nullptr;
    info->SetPopUp(card, nullptr);
    info->Show(Mode::Default, std::nullopt);
    return info;
}

void CardDeckInfoPopUp::Awake() {
    // The panel is the window the modal pattern springs up and hides.
    if (!backgroundRect) backgroundRect = cardDeckInfo;
    ModalPopUp::Awake();
}

// Callers show it themselves, with a mode, in the frame they fill it.
void CardDeckInfoPopUp::Start() {}

// Gives null both for an empty reference and for an object without the component, so callers need
// a single test.
CardInfoAbility* CardDeckInfoPopUp::Row(const Ref<GameObject>& object) const {
    GameObject* o = object.get();
    return o ? o->GetComponent<CardInfoAbility>() : nullptr;
}

// Returns the card level at which the opened ability with index k unlocks. With stages {5, 10}, k
// = 1 gives 10 and k = 2 gives nothing, as does a missing stage list.
std::optional<int32_t> CardDeckInfoPopUp::StageLevel(size_t k) {
    const std::vector<int32_t>* stages = GlobalSetting::CardStageLevel();
    if (!stages || k >= stages->size()) return std::nullopt;
    return (*stages)[k];
}

// Start abilities come first and count at any level; opened ones follow once their stage is
// reached. With stages {5, 10}, a level 7 card gets the first opened ability but not the second.
// The order matters to FillRows, where a later effect ability overrides an earlier one.
std::vector<PassiveAbility*> CardDeckInfoPopUp::ActiveAbilities(DeckCard& card) {
    std::vector<PassiveAbility*> out;
    if (const std::vector<PassiveAbility*>* start = card.GetStartPassiveAbilities())
        for (PassiveAbility* a : *start)
            if (a) out.push_back(a);
    // The index runs over the whole list, null entries included, because position k is what ties
    // an ability to its stage.
    if (const std::vector<PassiveAbility*>* opened = card.GetOpenPassiveAbilities())
        for (size_t k = 0; k < opened->size(); ++k) {
            // An ability the game has no stage for never opens.
            const std::optional<int32_t> stage = StageLevel(k);
            if ((*opened)[k] && stage && *stage <= card.Level()) out.push_back((*opened)[k]);
        }
    return out;
}

// Fills everything but shows nothing. The card data is updated before anything is read from it.
// The order of the later steps counts: FillRows adds the rows that the scroll check counts, and
// FillUnlockPage sets the flag that decides on the third page dot.
void CardDeckInfoPopUp::SetPopUp(const DeckCard& inConfig, CardUI* card) {
    Card = card;
    cardConfig = inConfig;
    cardConfig.UpdateCardData(false);
    SetLabel(cardNameText, cardConfig.GetLocalizedName());
    if (ui::Image* picture = cardImg.get()) MenuLinks::GetCardImage(picture, cardConfig.GetSpriteName());

    SetLabel(levelUpButtonText, L("PopUps.CardInfo.LevelUpBTN"));
    SetLabel(evolveButtonText, L("PopUps.CardInfo.EvolveBTN"));
    SetLabel(evolveDisableButtonText, L("PopUps.CardInfo.EvolveBTN"));
    SetLabel(equipButtonText, L("PopUps.CardInfo.EquipBTN"));
    SetLabel(unequipButtonText, L("PopUps.CardInfo.UnequipBTN"));
    SetLabel(resistStaticText, L("PopUps.CardInfo.ResistText"));

    FillButtons();
    FillStars();
    // A card of rarity R5 cannot evolve further. OnEvolveClicked reads this enabled state again
    // before it acts.
    if (ButtonScript* evolve = evolveButton.get()) evolve->SetEnabled(cardConfig.RarityType() != GS::RarityType::R5, false);
    FillLevel();
    FillRows();
    FillUnlockPage();
    // Scrolling is switched on only when the content has more children than fit, so this has to
    // come after the rows exist.
    if (ui::ScrollRect* scroll = effectsScroll.get())
        if (ui::RectTransform* content = scroll->content.get())
            scroll->SetEnabled(content->gameObject()->childCount() > kRowsWithoutScroll);
    SetLabel(descriptionText, cardConfig.GetLocalizedDescription());
    SetLabel(storyText, cardConfig.GetLocalizedStory());
    FillResistances();
    if (infoPaginatorObjects.size() > 2)
        if (ui::RectTransform* dot = infoPaginatorObjects[2].get()) dot->gameObject()->SetActive(hasUnlockableAbilities);
    // Each fill starts on the description page, whatever page was open before.
    ChangeInfoPage(0);
}

void CardDeckInfoPopUp::FillButtons() {
    // Without a tile there is nothing to equip or unequip, so both buttons keep their current
    // state.
    CardUI* tile = Card.get();
    if (!tile) return;
    // A deck slot always offers Unequip; a pool tile when its card is in the selected deck.
    const bool used = tile->IsDeckCard() || tile->IsUsedInCurrentDeck();
    SetActive(unequipButton, used);
    SetActive(equipButton, !used);
}

// The first star carries the lit sprite and is copied to the others. A rarity value of 3 with five
// children changes children 1 and 2 and leaves 3 and 4 as the template has them. This relies on
// the numeric value of the rarity enum being the star count.
void CardDeckInfoPopUp::FillStars() {
    ui::RectTransform* root = starsRoot.get();
    if (!root) return;
    GameObject* stars = root->gameObject();
    if (stars->childCount() == 0) return;
    auto* first = stars->GetChild(0)->GetComponent<ui::Image>();
    if (!first) return;
    const int rarity = static_cast<int>(cardConfig.RarityType());
    // The smaller of the two bounds keeps a rarity above the number of star objects from reaching
    // past the last child.
    for (int i = 1; i < std::min(rarity, stars->childCount()); ++i)
        if (auto* star = stars->GetChild(i)->GetComponent<ui::Image>()) star->sprite = first->sprite;
}

// Three cases: an enemy card shows a full bar without text, a card below its maximum level shows
// progress to the next one, and a card at the maximum shows a full bar with the "Max" text in its
// own gradient.
void CardDeckInfoPopUp::FillLevel() {
    SetLabel(levelText, std::to_string(cardConfig.Level()));
    ui::Slider* slider = progressSlider.get();
    ui::Label* progress = progressText.get();
    auto full = [slider] {
        if (slider) slider->SetNormalizedValue(1.0f);
    };
    if (cardConfig.GroupType() == GS::GroupTypes::Enemy) {
        full();
        if (progress) progress->gameObject()->SetActive(false);
        return;
    }
    if (cardConfig.Level() < cardConfig.GetMaxRarityLevel()) {
        // The requirement is that of the next level. With 30 experience and 120 needed the bar
        // stands at 0.25 and the text reads "30/120"; with 150 the bar is clamped to 1 while the
        // text still reads "150/120".
        const int32_t need = GlobalSetting::GetExpToLevel(cardConfig.Level() + 1);
        // A level that needs no experience reads as reached rather than dividing by nothing.
        const float fraction = need > 0 ? static_cast<float>(cardConfig.Exp()) / static_cast<float>(need) : 1.0f;
        if (slider) slider->SetNormalizedValue(std::clamp(fraction, 0.0f, 1.0f));
        if (progress) progress->SetText(std::to_string(cardConfig.Exp()) + "/" + std::to_string(need));
        return;
    }
    full();
    if (progress) {
        progress->enableVertexGradient = true;
        progress->gradientTop = maxGradientTop;
        progress->gradientBottom = maxGradientBottom;
        progress->SetText(L("PopUps.CardInfo.Max"));
    }
}

// Sets up one row per active ability, then the strength row and the attack row. The strength row
// is used twice: it is passed to each SetupAbilityInfo call along with the scroll content, and
// afterwards gets its own icon, caption and card power.
void CardDeckInfoPopUp::FillRows() {
    CardInfoAbility* strength = Row(abilityParamPrefab);
    ui::ScrollRect* scroll = effectsScroll.get();
    GameObject* content = scroll && scroll->content ? scroll->content->gameObject() : nullptr;
    std::string suffix;
    for (PassiveAbility* ability : ActiveAbilities(cardConfig)) {
        if (strength && content) strength->SetupAbilityInfo(ability, cardConfig.Level(), strength, content);
        // Runs even when the strength row is missing, since the attack row needs the suffix. Each
        // effect ability overwrites it, so with two of them the second one's damage type is shown;
        // with none the suffix stays empty.
        if (auto* effect = dynamic_cast<EffectAbilityObject*>(ability))
            suffix = "/ " + EnumToString(effect->DamageTypes());
    }
    if (strength) {
        strength->Setup(CardInfoAbility::GameIcon("Strength"), L("PopUps.CardInfo.Strength"),
                        std::to_string(cardConfig.GetCardPower()));
        strength->SetText("Strength");
    }
    if (CardInfoAbility* attack = Row(attackParamPrefab)) {
        attack->Setup(CardInfoAbility::GameIcon(cardConfig.GetAttackTypeName(false)), L("PopUps.CardInfo.AttackTypeStatic"),
                      L("Main.Card.AttackType." + EnumToString(cardConfig.GetAttackType())) + suffix);
        attack->SetText("AttackType");
    }
}

// Lists every opened ability, reached or not, unlike ActiveAbilities. The flag is set before the
// early returns, so a card without such abilities still gets its page dot hidden by SetPopUp.
void CardDeckInfoPopUp::FillUnlockPage() {
    const std::vector<PassiveAbility*>* opened = cardConfig.GetOpenPassiveAbilities();
    hasUnlockableAbilities = opened && !opened->empty();
    if (!hasUnlockableAbilities) return;
    GameObject* first = unlockableAbilityPF.get();
    if (!first) return;
    // Without a root of their own, the new lines go next to the first one, under its parent.
    GameObject* root = infoAbilityRoot ? infoAbilityRoot->gameObject() : first->parent();
    for (size_t k = 0; k < opened->size(); ++k) {
        // The template's line serves the first ability itself; copies are made only from the
        // second on.
        GameObject* line = k == 0 ? first : platform::engine::Instantiate(first, root);
        line->SetActive(true);
        const std::optional<int32_t> stage = StageLevel(k);
        // The second argument says locked. With stage 10, level 7 gives true and level 10 gives
        // false; an ability without a stage stays locked and passes -1 as its level.
        if (auto* item = line->GetComponent<UnlockableAbilityItemUI>())
            item->Setup((*opened)[k], !stage || cardConfig.Level() < *stage, stage.value_or(-1));
    }
}

// The flag order, poison, fire, freeze, lightning, has to match the order of resistObjects in the
// template, as they are paired by index. A card without a definition counts as having no
// resistance, so its icons and the caption are hidden.
void CardDeckInfoPopUp::FillResistances() {
    const CardData* definition = GS::FindCardData(cardConfig.Name());
    const bool flags[kResistCount] = {
        definition && definition->PoisonResistance(), definition && definition->FireResistance(),
        definition && definition->FreezeResistance(), definition && definition->LightningResistance()};
    bool any = false;
    for (size_t i = 0; i < resistObjects.size() && i < kResistCount; ++i) SetActive(resistObjects[i], flags[i]);
    // Taken from the flags and not from the objects, so the caption still appears if the template
    // has fewer icons than resistances.
    for (bool f : flags) any = any || f;
    SetActive(resistStatic, any);
}

// Full mode resizes and places the panel and shows the action buttons; Default hides the buttons
// and leaves the panel as it is. An absent text leaves infoText untouched, while an empty string
// still turns the label on. The base Show comes last, so the panel already has its final size when
// it appears.
void CardDeckInfoPopUp::Show(Mode mode, const std::optional<std::string>& text) {
    ui::RectTransform* panel = cardDeckInfo.get();
    if (mode == Mode::Full) {
        if (panel) {
            panel->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, kFullHeight);
            panel->SetAnchoredPosition({0.0f, kFullY});
        }
        SetActive(buttons, true);
    } else {
        SetActive(buttons, false);
    }
    if (text) {
        if (ui::Label* label = infoText.get()) {
            label->SetText(*text);
            label->gameObject()->SetActive(true);
        }
    }
    ModalPopUp::Show();
}

void CardDeckInfoPopUp::Close(bool animated) {
    if (animated) ModalPopUp::Close();
    else CloseImmediately();
}

// Ignored without a tile or when CloseStart reports true. The tile reference is copied to a local
// because closing may take this popup and its Card member away; after Close only the local is
// used, and it is checked again in case the tile has gone too.
void CardDeckInfoPopUp::OnEquipClicked() {
    if (!Card || CloseStart()) return;
    const Ref<CardUI> tile = Card;
    Close(false);
    if (CardUI* t = tile.get()) t->CardUse();
}

void CardDeckInfoPopUp::OnUnequipClicked() {
    if (!Card || CloseStart()) return;
    const Ref<CardUI> tile = Card;
    Close(false);
    if (CardUI* t = tile.get()) t->UnequipCard();
}

// Here the card is handed over before closing, because cardConfig belongs to this popup and has to
// be read while it still exists. OnLevelUpClicked keeps the same order.
void CardDeckInfoPopUp::OnEvolveClicked() {
    if (!Card || CloseStart()) return;
    if (ButtonScript* evolve = evolveButton.get(); evolve && !evolve->IsEnabled()) return;
    if (DeckManager* editor = DeckManager::Instance()) editor->SetEvolve(cardConfig);
    Close(false);
}

void CardDeckInfoPopUp::OnLevelUpClicked() {
    if (!Card || CloseStart()) return;
    if (DeckManager* editor = DeckManager::Instance()) editor->SetLevelUp(true, cardConfig);
    Close(false);
}

// A page outside 0 to kPageCount - 1 changes nothing. Otherwise all pages are hidden before one is
// shown, so two are never visible together. Only pages 0 and 1 set the title; another page keeps
// the one already there.
void CardDeckInfoPopUp::ChangeInfoPage(int32_t page) {
    if (page < 0 || page >= kPageCount) return;
    for (const auto& p : infoPages) SetActive(p, false);
    if (page == 1) SetLabel(InfoPagename, L("PopUps.CardInfo.Story"));
    else if (page == 0) SetLabel(InfoPagename, L("PopUps.CardInfo.Description"));
    const size_t k = static_cast<size_t>(page);
    if (ui::RectTransform* marker = infoActivePageObject.get())
        if (k < infoPaginatorObjects.size())
            if (ui::RectTransform* dot = infoPaginatorObjects[k].get()) {
                // Moving the marker under the page's dot and zeroing its offset makes it follow
                // the dot's place in the layout, with no positions to compute.
                marker->gameObject()->SetParent(dot->gameObject(), false);
                marker->SetAnchoredPosition({0.0f, 0.0f});
            }
    if (k < infoPages.size()) SetActive(infoPages[k], true);
    infoPageNum = page;
}

void CardDeckInfoPopUp::OnRightArrowClicked() { ChangeInfoPage((infoPageNum + 1) % PageCount()); }

// Adding the page count before subtracting keeps the left side from going negative: from page 0 of
// 3, (0 + 3 - 1) % 3 = 2, the last page. The right arrow wraps the other way, from 2 to 0.
void CardDeckInfoPopUp::OnLeftArrowClicked() { ChangeInfoPage((infoPageNum + PageCount() - 1) % PageCount()); }

void CardDeckInfoPopUp::ShowStarsInfo(GameObject* target) { ShowInfo(ui::RectOf(target), "Info.CardInfo.Text.Stars"); }

void CardDeckInfoPopUp::ShowLevelInfo(GameObject* target) { ShowInfo(ui::RectOf(target), "Info.CardInfo.Text.Level"); }

// One key gives two texts: the key with "Label" appended is the heading, the key alone the body.
// The popup is opened first, because the static calls that follow fill and place it; if it does
// not open, they are skipped.
void CardDeckInfoPopUp::ShowInfo(ui::RectTransform* target, const std::string& key) {
    if (!MenuLinks::Open(AssetsManager::InfoPopUp())) return;
    InfoPopUpController::SetText(L(key + "Label"), L(key));
    InfoPopUpController::SetPosition(target);
}

void CardDeckInfoPopUp::DeclareFields(ui::Fields<CardDeckInfoPopUp>& f) {
    // The modal parts by hand: this popup's close button always closes, with the fade.
    f.Add("antiTapPanel", &ModalPopUp::antiTapPanel)
        .Add("canvasGroup", &ModalPopUp::canvasGroup)
        .Add("backPanel", &ModalPopUp::backPanel)
        .Add("cardDeckInfo", &CardDeckInfoPopUp::cardDeckInfo)
        .Add("buttons", &CardDeckInfoPopUp::buttons)
        .Add("equipButton", &CardDeckInfoPopUp::equipButton)
        .Add("unequipButton", &CardDeckInfoPopUp::unequipButton)
        .Add("levelUpButtonText", &CardDeckInfoPopUp::levelUpButtonText)
        .Add("evolveButtonText", &CardDeckInfoPopUp::evolveButtonText)
        .Add("evolveDisableButtonText", &CardDeckInfoPopUp::evolveDisableButtonText)
        .Add("equipButtonText", &CardDeckInfoPopUp::equipButtonText)
        .Add("unequipButtonText", &CardDeckInfoPopUp::unequipButtonText)
        .Add("levelText", &CardDeckInfoPopUp::levelText)
        .Add("levelStaticText", &CardDeckInfoPopUp::levelStaticText)
        .Add("progressText", &CardDeckInfoPopUp::progressText)
        .Add("progressSlider", &CardDeckInfoPopUp::progressSlider)
        .Add("cardNameText", &CardDeckInfoPopUp::cardNameText)
        .Add("evolveButton", &CardDeckInfoPopUp::evolveButton)
        .Add("effectsScroll", &CardDeckInfoPopUp::effectsScroll)
        .Add("attackParamPrefab", &CardDeckInfoPopUp::attackParamPrefab)
        .Add("abilityParamPrefab", &CardDeckInfoPopUp::abilityParamPrefab)
        .Add("InfoPagename", &CardDeckInfoPopUp::InfoPagename)
        .Add("infoPages", &CardDeckInfoPopUp::infoPages)
        .Add("infoPaginatorObjects", &CardDeckInfoPopUp::infoPaginatorObjects)
        .Add("infoActivePageObject", &CardDeckInfoPopUp::infoActivePageObject)
        .Add("descriptionText", &CardDeckInfoPopUp::descriptionText)
        .Add("storyText", &CardDeckInfoPopUp::storyText)
        .Add("resistObjects", &CardDeckInfoPopUp::resistObjects)
        .Add("resistStatic", &CardDeckInfoPopUp::resistStatic)
        .Add("resistStaticText", &CardDeckInfoPopUp::resistStaticText)
        .Add("infoAbilityRoot", &CardDeckInfoPopUp::infoAbilityRoot)
        .Add("unlockableAbilityPF", &CardDeckInfoPopUp::unlockableAbilityPF)
        .Add("starsRoot", &CardDeckInfoPopUp::starsRoot)
        .Add("cardImg", &CardDeckInfoPopUp::cardImg)
        .Add("infoText", &CardDeckInfoPopUp::infoText)
        .Add("maxGradientTop", &CardDeckInfoPopUp::maxGradientTop)
        .Add("maxGradientBottom", &CardDeckInfoPopUp::maxGradientBottom)
        .Method("OnCloseButtonClick", &CardDeckInfoPopUp::OnCloseButtonClick)
        .Method("OnEquipClicked", &CardDeckInfoPopUp::OnEquipClicked)
        .Method("OnUnequipClicked", &CardDeckInfoPopUp::OnUnequipClicked)
        .Method("OnLevelUpClicked", &CardDeckInfoPopUp::OnLevelUpClicked)
        .Method("OnEvolveClicked", &CardDeckInfoPopUp::OnEvolveClicked)
        .Method("OnLeftArrowClicked", &CardDeckInfoPopUp::OnLeftArrowClicked)
        .Method("OnRightArrowClicked", &CardDeckInfoPopUp::OnRightArrowClicked)
        .Method("ShowStarsInfo", &CardDeckInfoPopUp::ShowStarsInfo)
        .Method("ShowLevelInfo", &CardDeckInfoPopUp::ShowLevelInfo);
}

}  // namespace runemarch
