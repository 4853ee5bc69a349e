/*
 * Runs the offer popup of one summoning gate, from filling its card carousel to taking payment and
 * handing over the cards. SetContent has to run before Start, because Start builds its
 * localization keys and price lookups from the namePanel stored there. The member free holds how
 * the left button pays: UpdateFree derives it from the player's chips, and SetBTN passes it
 * through SetCost to SetBTNImage for the text, colours and pulse. A tap enters OnBuyButtonClick,
 * which spends chips or gems and calls Summon with the number of cards bought. The card pools are
 * read from the static SummoningPopUpController::SummonCard, so they must be set for this gate
 * before the popup is filled.
 */
#include "campaign/summoning/SummoningInfoPopUpController.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/AnalyticsManager.h"
#include "app/AppManager.h"
#include "app/InfoPopUpController.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/ShellLinks.h"
#include "app/TopBarController.h"
#include "campaign/summoning/SummonRoll.h"
#include "campaign/summoning/SummoningPopUpController.h"
#include "data/AssetsManager.h"
#include "data/GlobalSetting.h"
#include "data/Numeric.h"
#include "data/PlayerData.h"
#include "data/RandomExtensions.h"
#include "data/SpriteStorage.h"
#include "platform/system/Log.h"
#include "data/Timer.h"
#include "data/TimersController.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/tween/TransformTweens.h"

namespace runemarch {

namespace ui = platform::ui;
namespace tw = platform::tween;
using platform::engine::GameObject;
using RT = GameSetting::ResourceType;
using Currency = PriceInfo::PurchasedCurrency;

platform::engine::Ref<SummoningInfoPopUpController> SummoningInfoPopUpController::instance;

void SummoningInfoPopUpController::ResetStatics() { instance.reset(); }

// The fallback depends on what is being read: OnBuyButtonClick passes 0 for a blank price and 1
// for a blank amount. Unreadable text stays distinct from blank text, so a caller can refuse it.
std::optional<int32_t> SummoningInfoPopUpController::ReadInt(const std::string& text, int32_t empty) {
    if (text.empty()) return empty;
    return ParseInt32(text);
}

void SummoningInfoPopUpController::Awake() {
    // Published here rather than in Start, so Instance() already works while SetContent is filling
    // the popup.
    instance = this;
    AppManager::SetOrder(gameObject());
    AppManager::UpdateInstances();
    AppManager::SetMainInstance(gameObject());
}

// Gathers the cards of all pools, builds one carousel entry per card and stores the gate name.
// Without a content object or a card prefab no entries are made, but the gate is still set, so the
// buttons keep working.
void SummoningInfoPopUpController::SetContent(const std::string& gate) {
    std::vector<CardData*> list;
    for (const SummonCard* pool : SummoningPopUpController::SummonCard()) {
        if (!pool) continue;
        for (CardData* c : pool->Cards())
            if (c) list.push_back(c);
        // The shuffle covers everything gathered so far, not just the pool just added, so cards of
        // different pools end up mixed instead of standing in pool order.
        RandomExtensions::ShuffleList(list);
    }
    GameObject* parent = content.get();
    if (parent && cardPrefab) {
        for (size_t i = 0; i < list.size(); ++i) {
            GameObject* card = platform::engine::Instantiate(*cardPrefab, parent);
            if (!card) continue;
            cards.emplace_back(card);
            // The picture is expected on the card's second child. A card without one is still
            // added and set up, only without a picture.
            GameObject* pictureObject = card->childCount() > 1 ? card->GetChild(1) : nullptr;
            Image* picture = pictureObject ? pictureObject->GetComponent<Image>() : nullptr;
            // The first two cards and the last are the ones on screen at first: their pictures
            // arrive with the card-turn animation.
            const bool turned = i < 2 || i + 1 == list.size();
            // When the getCardImage hook is set it supplies the picture and the turn animation is
            // not requested. Otherwise SpriteStorage gets the card's rectangle only for the turned
            // cards: in a list of 5 those are indexes 0, 1 and 4.
            if (picture && MenuLinks::getCardImage) MenuLinks::GetCardImage(picture, list[i]->CardImage());
            else if (picture) SpriteStorage::GetCardImage(picture, list[i]->CardImage(), turned ? ui::RectOf(card) : nullptr);
            // Added even when picture is null, so cards and cardsImage keep the same length and
            // one index means the same card in both.
            cardsImage.emplace_back(picture);
            if (auto* data = card->GetComponent<SummoningCardData>()) data->Setup(list[i]);
        }
    }
    // Runs after the loop, so the carousel is set up with its cards already under content.
    if (SummoningSnapScrolling* carousel = snapScrolling.get()) carousel->Setup();
    // Must be stored before UpdateFree, which chooses the chip type by this name.
    namePanel = gate;
    UpdateFree();
}

// Fills in everything that depends on the gate name, then draws the buttons last, once both price
// entries are loaded.
void SummoningInfoPopUpController::Start() {
    // Turns a hand clockwise by one full circle, again and again. FastBeyond360 is needed because
    // -360 degrees is the same orientation as 0, so a shortest-path rotation would not move at
    // all; for the same reason restarting the loop shows no jump. A missing hand yields an empty
    // tween, which OnDestroy skips through IsActive.
    auto turn = [this](RectTransform* hand, float seconds) -> tw::Tween {
        if (!hand) return {};
        return tw::LocalRotate(hand->transform(), {0, 0, -360}, seconds, tw::RotateMode::FastBeyond360)
            .SetEase(tw::Ease::Linear)
            .SetLoops(-1, tw::LoopType::Restart)
            .SetLink(gameObject());
    };
    // The big hand takes 5 seconds a turn and the small one 60, so they keep the 12 to 1 ratio of
    // a real clock.
    moveClockRectBig = turn(clockRectBig.get(), 5.0f);
    moveClockRectSmall = turn(clockRectSmall.get(), 60.0f);
    // Hidden for every gate first; only the Daily branch below can show it again, and only while
    // time remains.
    if (GameObject* block = nextTimer.get()) block->SetActive(false);
    if (namePanel == "Daily") {
        if (TimersController* clock = TimersController::Instance()) time = clock->GetResource(RT::FreeSummonChip);
        ShowCountdown();
    }
    if (GameObject* a = antiTapPanel.get()) a->SetActive(false);
    TopBarController::ShowItem({TopBarController::TopBarItem::GemBar});
    const std::string key = "PopUps." + namePanel;
    if (Label* l = labelText.get())
        l->SetText(LocalizationManager::Localize(key + ".Name") + " " + LocalizationManager::Localize(key + ".NameInfo"));
    if (Label* l = infoText.get()) {
        // The menu's panel breaks its description into lines; the offer runs it on one line.
        const std::string text = LocalizationManager::Localize(key + ".Description");
        std::string oneLine;
        size_t from = 0;
        // Each pass copies the text before a tag, adds a space and moves from past the 4
        // characters of the tag. For "Fast<br>Free" the tag is at 4, so "Fast " is written, from
        // becomes 8 and the append after the loop adds "Free", giving "Fast Free".
        for (size_t at = text.find("<br>"); at != std::string::npos; at = text.find("<br>", from)) {
            oneLine.append(text, from, at - from).push_back(' ');
            from = at + 4;
        }
        // Adds what follows the last tag, or the whole text when it holds no tag.
        oneLine.append(text, from, std::string::npos);
        l->SetText(std::move(oneLine));
    }
    // The entries are copied into the popup. One that is not found leaves its member as a
    // default-constructed PriceInfo.
    if (const PricesInfo* prices = GlobalSetting::PricesInfo()) {
        if (const PriceInfo* p = prices->FindPrice("Summon_" + namePanel + "_1")) priceLeft = *p;
        if (const PriceInfo* p = prices->FindPrice("Summon_" + namePanel + "_2")) priceRight = *p;
    }
    UpdateButtons();
}

// Draws the value already in time and does not refresh it, so callers read the timer first. The
// block is visible only while the remaining time is above zero.
void SummoningInfoPopUpController::ShowCountdown() {
    GameObject* block = nextTimer.get();
    if (block) block->SetActive(time.ticks > 0);
    if (Label* l = nextTextTimer.get())
        l->SetText(LocalizationManager::Localize("PopUps.Daily.Timer") + " " + Timer::GetTimerString(time));
}

// Keeps the daily countdown current; other gates have none and leave at once. Without a
// TimersController the last value read stays in use.
void SummoningInfoPopUpController::FixedUpdate() {
    if (namePanel != "Daily") return;
    if (TimersController* clock = TimersController::Instance()) time = clock->GetResource(RT::FreeSummonChip);
    GameObject* block = nextTimer.get();
    // The block still being visible means the previous step had time left, so this is true only on
    // the step where the countdown runs out, and the chips are re-read once. It has to come before
    // ShowCountdown, which hides the block and would erase that sign.
    if (time.ticks <= 0 && block && block->activeSelf()) {
        UpdateFree();
        SetBTN();
    }
    ShowCountdown();
}

void SummoningInfoPopUpController::OnDestroy() {
    AppManager::SetOrder();
    if (btnScale.IsActive()) btnScale.Kill();
    if (moveClockRectBig.IsActive()) moveClockRectBig.Kill();
    if (moveClockRectSmall.IsActive()) moveClockRectSmall.Kill();
    // Cleared only if it still points here: another popup may have replaced it in its own Awake,
    // and that one must stay reachable.
    if (instance.get() == this) instance.reset();
}

// Starts from kPaid, so a gate without chips, or with a name not listed here, is paid for by its
// price entry. The Daily order, free chip before summon chip, is repeated in CanUseSummonChips,
// which reads the counts again; the two must change together or the button would announce one
// payment and take another.
void SummoningInfoPopUpController::UpdateFree() {
    free = kPaid;
    if (namePanel == "Daily") {
        if (PlayerData::GetResource(RT::FreeSummonChip) > 0) free = kFreeChip;
        else if (PlayerData::GetResource(RT::SummonChip) > 0) free = kSummonChip;
    } else if (namePanel == "Unit") {
        if (PlayerData::GetResource(RT::EpicUnitSummonChip) > 0) free = kEpicUnitChip;
    } else if (namePanel == "Hero") {
        if (PlayerData::GetResource(RT::EpicHeroSummonChip) > 0) free = kEpicHeroChip;
    }
}

// The amount is compared as text: "1" gives the plain label and "10" adds " x10".
std::string SummoningInfoPopUpController::ButtonLabel(const std::string& amount) const {
    std::string label = LocalizationManager::Localize("PopUps.Summoning.SummonBTN");
    if (amount != "1") label += " x" + amount;
    return label;
}

// Rebuilds both buttons entirely, labels as well as costs, while SetBTN alone redraws only the
// costs and the left button's look.
void SummoningInfoPopUpController::UpdateButtons() {
    UpdateFree();
    std::string left;
    // Adds the count only from two chips up: 1 chip gives the plain label, 7 chips add " x7".
    auto chips = [this](RT type) {
        std::string label = LocalizationManager::Localize("PopUps.Summoning.SummonBTN");
        const int32_t n = PlayerData::GetResource(type);
        if (n >= 2) label += " x" + std::to_string(n);
        return label;
    };
    switch (free) {
        case kFreeChip: left = LocalizationManager::Localize("PopUps.Summoning.SummonBTN"); break;
        case kSummonChip: left = chips(RT::SummonChip); break;
        case kEpicUnitChip: left = chips(RT::EpicUnitSummonChip); break;
        case kEpicHeroChip: left = chips(RT::EpicHeroSummonChip); break;
        default: left = ButtonLabel(priceLeft.Amount()); break;
    }
    if (Label* l = btnLeftLabel.get()) l->SetText(left);
    if (Label* l = btnRightLabel.get()) l->SetText(ButtonLabel(priceRight.Amount()));
    SetBTN();
}

void SummoningInfoPopUpController::SetBTN() {
    SetCost(btnLeftCost.get(), priceLeft.Price(), priceLeft.Currency(), free);
    // The right button is drawn as paid whatever chips are held, matching CanUseSummonChips, which
    // refuses any button but the left.
    SetCost(btnRightCost.get(), priceRight.Price(), priceRight.Currency(), kPaid);
}

void SummoningInfoPopUpController::SetCost(Label* label, const std::string& price, Currency currency, int freeValue) {
    // The label itself tells which button is being drawn. Only the left one may change colours and
    // pulse; otherwise the second call in SetBTN, for the right button, would undo the yellow
    // state the first had just set.
    const bool left = label && label == btnLeftCost.get();
    std::string text;
    bool gradient = false;
    switch (freeValue) {
        case kFreeChip:
            text = LocalizationManager::Localize("PopUps.Summoning.FreeBTN");
            gradient = true;
            break;
        case kSummonChip: text = "<sprite name=SChip> " + std::to_string(PlayerData::GetResource(RT::SummonChip)); break;
        case kEpicUnitChip: text = "<sprite name=SUChip> " + std::to_string(PlayerData::GetResource(RT::EpicUnitSummonChip)); break;
        case kEpicHeroChip: text = "<sprite name=SHChip> " + std::to_string(PlayerData::GetResource(RT::EpicHeroSummonChip)); break;
        default:
            // The icon's name is whatever EnumToString returns for the currency, so the sprite
            // must carry that same name. The number is for display only: unreadable text shows as
            // 0 here, while OnBuyButtonClick refuses the entry.
            text = "<sprite name=" + EnumToString(currency) + "> " + std::to_string(ReadInt(price, 0).value_or(0));
            break;
    }
    if (left) SetBTNImage(freeValue == kPaid ? Mode::Green : Mode::Yellow);
    if (!label) return;
    label->SetText(text);
    // Assigned on every call, so the gradient also goes away once the free chip is spent.
    label->enableVertexGradient = gradient;
}

// Can be called repeatedly with the same mode, as SetBTN does after every purchase: the IsActive
// tests keep a running pulse going instead of stacking a second one on it.
void SummoningInfoPopUpController::SetBTNImage(Mode mode) {
    const bool yellow = mode == Mode::Yellow;
    if (GameObject* light = btnRightLight.get()) light->SetActive(yellow);
    if (yellow) {
        if (!btnScale.IsActive())
            if (RectTransform* r = btnLeftRect.get())
                btnScale = tw::Scale(r->transform(), 0.95f, 0.75f).SetLoops(-1, tw::LoopType::Yoyo).SetLink(r->gameObject());
    } else if (btnScale.IsActive()) {
        // The pulse can be stopped anywhere between scale 0.95 and 1, so the button is put back to
        // full size by hand.
        btnScale.Kill();
        if (RectTransform* r = btnLeftRect.get()) r->SetLocalScale({1, 1, 1});
    }
    // btnBG holds two pairs, so green takes sprites 0 and 1 and yellow takes 2 and 3. With fewer
    // than four sprites the backgrounds stay as they are.
    const size_t up = yellow ? 2 : 0;
    if (btnBG.size() >= 4) {
        if (Image* i = btnBGUpLeft.get()) i->sprite = btnBG[up];
        if (Image* i = btnBGDownLeft.get()) i->sprite = btnBG[up + 1];
    }
}

void SummoningInfoPopUpController::SetCardInfo(const std::string& icon, const std::string& name, int32_t rarity) {
    if (Image* i = cardClassIcon.get()) i->sprite = ShellTemplates::FindSprite("GameIcons", icon);
    if (Label* l = cardName.get()) l->SetText(LocalizationManager::Localize(name));
    // Lights the first rarity children: with 5 stars and rarity 3, children 0 to 2 are on and 3
    // and 4 off. A rarity of 0 or less turns them all off.
    if (GameObject* s = stars.get())
        for (int i = 0; i < s->childCount(); ++i) s->GetChild(i)->SetActive(i < rarity);
}

// Despite its name this takes the chips, so call it once per purchase. count is written only after
// a successful spend; on false it keeps the caller's value.
bool SummoningInfoPopUpController::CanUseSummonChips(GameObject* button, int32_t& count) {
    if (!button || button != btnLeft.get()) return false;
    auto spendAll = [&count](RT type) {
        // With 130 chips held, 100 are spent for 100 cards and 30 remain.
        const int32_t n = std::min(PlayerData::GetResource(type), kMaxChipsPerSummon);
        if (n <= 0 || !PlayerData::SpendResource(type, n)) return false;
        count = n;
        return true;
    };
    // One summon uses one chip type and never mixes them: with 2 free chips and 5 summon chips,
    // this tap gives 2 cards and leaves the 5 for the next.
    if (namePanel == "Daily") return spendAll(PlayerData::GetResource(RT::FreeSummonChip) > 0 ? RT::FreeSummonChip : RT::SummonChip);
    if (namePanel == "Unit") return spendAll(RT::EpicUnitSummonChip);
    if (namePanel == "Hero") return spendAll(RT::EpicHeroSummonChip);
    return false;
}

// Called only after the payment has gone through. The cards are rolled before the gates popup
// opens, and the same list goes to analytics.
void SummoningInfoPopUpController::Summon(int32_t count, bool gemsUsed) {
    const std::vector<CardData*> result = SummoningPopUpController::GenerateRandomCard(count);
    MenuLinks::Open(AssetsManager::SummoningGatesPopUp());
    AnalyticsManager::LogSummon(namePanel, gemsUsed, result);
}

void SummoningInfoPopUpController::OnBuyButtonClick(GameObject* button) {
    if (!button) return;
    // A gate that cannot give a single card takes nothing from the player.
    const auto& pools = SummoningPopUpController::SummonCard();
    // Refuses when no rarity can be drawn, or when the rarities without cards are exactly the
    // reachable ones, so that every draw would come up empty. A gate lacking cards for only some
    // of its rarities still passes.
    if (!SummoningPopUpController::Instance() || SummonRoll::ReachableRarities(pools).empty() ||
        SummonRoll::RaritiesWithoutCards(pools) == SummonRoll::ReachableRarities(pools)) {
        platform::system::LogWarning("SummoningInfoPopUpController: gate \"" + namePanel + "\" has no card to give");
        return;
    }
    const bool left = button == btnLeft.get();
    const PriceInfo& entry = left ? priceLeft : priceRight;
    int32_t count = 1;
    // The spend and the cards it bought reach the disk in one flush: the spend saves the
    // resources and the roll the collection, and a kill between those two flushes would keep
    // the payment and lose the cards.
    platform::prefs::Preferences::Transaction purchase;
    // The condition itself spends chips, so it has to stay below the transaction. On false, which
    // the right button always gets, the price entry is tried instead.
    if (CanUseSummonChips(button, count)) {
        Summon(count, false);
    } else if (entry.Currency() == Currency::Gem) {
        const std::optional<int32_t> price = ReadInt(entry.Price(), 0);
        // Price and amount are both read and checked before any gems are taken. An entry with
        // price "300" and amount "10" spends 300 gems and summons 10 cards.
        const std::optional<int32_t> amount = ReadInt(entry.Amount(), 1);
        // An unreadable or negative price or amount is a broken entry, never a gift.
        if (!price || *price < 0 || !amount || *amount < 1) {
            platform::system::LogWarning("SummoningInfoPopUpController: price entry \"" + entry.ID() + "\" is unusable");
        } else if (PlayerData::SpendResource(RT::Gem, *price)) {
            Summon(*amount, true);
        } else if (GameObject* shop = MenuLinks::Open(AssetsManager::ShopPopUp())) {
            MenuLinks::ShopResourcesTab(shop);
        }
    }
    // The spend may have used up the chips, so the payment is worked out again and the left button
    // can turn from yellow back to green.
    UpdateFree();
    SetBTN();
}

std::vector<std::string> SummoningInfoPopUpController::OddsArguments(const std::vector<SummonCard*>& pools) {
    std::vector<std::string> out;
    for (const SummonCard* pool : pools) {
        if (!pool) continue;
        for (double c : pool->Chance()) {
            // Written as a negated comparison so that NaN is dropped along with zero and negative
            // chances. Skipped entries leave no gap: chances 0, 70 and 30 give "70" and "30", and
            // the localized text has to number its arguments accordingly.
            if (!(c > 0)) continue;
            // A new stream for each value, with default formatting: at most six significant digits
            // and no trailing zeros, so 2.0 becomes "2" and 12.3456789 becomes "12.3457".
            std::ostringstream s;
            s << c;
            out.push_back(s.str());
        }
    }
    return out;
}

void SummoningInfoPopUpController::OnInfoButtonClick(GameObject* button) {
    const std::vector<std::string> args = OddsArguments(SummoningPopUpController::SummonCard());
    const std::string text = LocalizationManager::Localize("Info." + namePanel + ".InfoText", args);
    // The text and position are set through static calls on the popup just opened, so nothing is
    // set when it fails to open.
    if (!MenuLinks::Open(AssetsManager::InfoPopUp())) return;
    InfoPopUpController::SetText(LocalizationManager::Localize("Info.Summon.InfoLabel"), text);
    InfoPopUpController::SetPosition(button ? ui::RectOf(button) : nullptr);
}

void SummoningInfoPopUpController::OnCloseButtonClick() {
    // The panel goes up first, so it is in place while the rest of the closing runs. Destroying
    // the object comes last, and OnDestroy then stops the tweens and releases instance.
    if (GameObject* a = antiTapPanel.get()) a->SetActive(true);
    AppManager::BackInstances();
    SummoningPopUpController::SetUp();
    platform::engine::Destroy(gameObject());
}

void SummoningInfoPopUpController::DeclareFields(ui::Fields<SummoningInfoPopUpController>& f) {
    using C = SummoningInfoPopUpController;
    // Binds names to members and tap handlers. The strings are the contract with the template, so
    // a member can be renamed here only if its string stays. State built at run time, such as
    // time, free, the prices, the cards and namePanel, is not declared.
    f.Add("labelText", &C::labelText)
        .Add("infoText", &C::infoText)
        .Add("cardPrefab", &C::cardPrefab)
        .Add("antiTapPanel", &C::antiTapPanel)
        .Add("content", &C::content)
        .Add("snapScrolling", &C::snapScrolling)
        .Add("stars", &C::stars)
        .Add("cardName", &C::cardName)
        .Add("cardClassIcon", &C::cardClassIcon)
        .Add("btnLeft", &C::btnLeft)
        .Add("btnRight", &C::btnRight)
        .Add("btnRightLight", &C::btnRightLight)
        .Add("nextTextTimer", &C::nextTextTimer)
        .Add("nextTimer", &C::nextTimer)
        .Add("btnBGUpLeft", &C::btnBGUpLeft)
        .Add("btnBGDownLeft", &C::btnBGDownLeft)
        .Add("btnBG", &C::btnBG)
        .Add("clockRectBig", &C::clockRectBig)
        .Add("clockRectSmall", &C::clockRectSmall)
        .Add("btnLeftRect", &C::btnLeftRect)
        .Add("btnLeftLabel", &C::btnLeftLabel)
        .Add("btnLeftCost", &C::btnLeftCost)
        .Add("btnRightLabel", &C::btnRightLabel)
        .Add("btnRightCost", &C::btnRightCost)
        .Method("OnBuyButtonClick", &C::OnBuyButtonClick)
        .Method("OnInfoButtonClick", &C::OnInfoButtonClick)
        .Method("OnCloseButtonClick", &C::OnCloseButtonClick);
}

}  // namespace runemarch
