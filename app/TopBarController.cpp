/*
 * Keeps a stack of live counter strips and sends the static calls to the one on top. A bar joins
 * the shared list when it wakes and leaves it when destroyed, at which point the last remaining
 * entry takes over. Values are pulled afresh from the player data and the fly controller at each
 * refresh, so a bar holds no counts of its own. The click handlers open popups through MenuLinks
 * and fill them in only after the opening succeeded.
 */
#include "app/TopBarController.h"

#include <algorithm>

#include "app/AnalyticsManager.h"
#include "app/AppManager.h"
#include "app/FlyController.h"
#include "app/InfoPopUpController.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "data/AssetsManager.h"
#include "data/GlobalSetting.h"
#include "data/PlayerData.h"
#include "data/TimersController.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vec3;
namespace ui = platform::ui;
using Item = TopBarController::TopBarItem;

namespace {
// Holds the bar in use. It is handed out by reference because callers assign and reset it, and
// being a local static it is built on first use.
Ref<TopBarController>& InUse() {
    static Ref<TopBarController> instance;
    return instance;
}
// The set shown by ShowAll. It leaves out the gem bar without a button, which shows the same count
// as GemBar; HideAll covers both.
constexpr Item kAllButNoButton[] = {Item::RankBar, Item::StaminaBar, Item::CoinBar, Item::GemBar};

void SetLabel(const Ref<ui::Label>& label, const std::string& text) {
    if (ui::Label* l = label.get()) l->SetText(text);
}
}  // namespace

TopBarController* TopBarController::Instance() { return InUse().get(); }
// Bars still alive keep their currency subscription, but a refresh then finds no bar and returns.
void TopBarController::ResetStatics() {
    InUse().reset();
    GlobalSetting::TopBarControllers().clear();
}

void TopBarController::Awake() {
    // The list is in waking order, so its last entry is the bar in use. If A wakes and then B, the
    // list is A, B and B is in use; destroying B puts A back.
    GlobalSetting::TopBarControllers().emplace_back(this);
    InUse() = this;
}

void TopBarController::Start() {
    // The handler captures no bar and refreshes whichever is in use, so an event may refresh the
    // top bar once per subscribed bar.
    currencyToken_ = AppManager::UpdateCurrencyChanged().Add([] { TopBarController::UpdateValues(); });
    // A screen that never calls ShowItem (the deck editor) still shows the player's counters, not
    // the template's zeros.
    UpdateValues();
}

void TopBarController::OnDestroy() {
    auto& bars = GlobalSetting::TopBarControllers();
    // Drops this bar together with entries whose object has already gone, so that back() below
    // cannot pick a dead one.
    std::erase_if(bars, [this](const Ref<TopBarController>& r) { return !r || r.get() == this; });
    // A token of 0 means there is no subscription, as for a bar destroyed before its Start.
    if (currencyToken_) {
        AppManager::UpdateCurrencyChanged().Remove(currencyToken_);
        currencyToken_ = 0;
    }
    // The bar underneath takes over and shows what changed while it was covered.
    if (!bars.empty()) {
        // If a covered bar is destroyed instead of the top one, back() is still the bar in use and
        // the assignment changes nothing.
        InUse() = bars.back();
        AppManager::UpdateCurrency();
    } else {
        InUse().reset();
    }
}

// Null also stands for a bar the scene left unset, so callers test the result before using it.
GameObject* TopBarController::Bar(Item item) const {
    switch (item) {
        case Item::RankBar: return rankBar.get();
        case Item::StaminaBar: return staminaBar.get();
        case Item::CoinBar: return coinBar.get();
        case Item::GemBar: return gemBar.get();
        case Item::GemBarNoBTN: return gemBarNoBTN.get();
    }
    return nullptr;  // a value outside the five bars is skipped
}

void TopBarController::ShowAll() {
    ShowItem(std::vector<Item>(std::begin(kAllButNoButton), std::end(kAllButNoButton)));
}

void TopBarController::HideAll() {
    HideItem({Item::RankBar, Item::StaminaBar, Item::CoinBar, Item::GemBar, Item::GemBarNoBTN});
}

// Refreshes after showing, so bars that were hidden appear with current counts.
void TopBarController::ShowItem(const std::vector<Item>& items) {
    if (TopBarController* bar = Instance())
        for (Item i : items)
            if (GameObject* o = bar->Bar(i)) o->SetActive(true);
    UpdateValues();
}

void TopBarController::HideItem(const std::vector<Item>& items) {
    if (TopBarController* bar = Instance())
        for (Item i : items)
            if (GameObject* o = bar->Bar(i)) o->SetActive(false);
}

// Fills the labels of the bar in use; labels left unset are skipped. Stamina 7 with a maximum of
// 20 reads "7/20". Coins and gems are asked of FlyController, not PlayerData, and both gem labels
// get the same string, so they cannot differ.
void TopBarController::UpdateValues() {
    TopBarController* bar = Instance();
    if (!bar) return;
    SetLabel(bar->rankText, std::to_string(PlayerData::PlayerRank()));
    const std::string stamina[] = {std::to_string(PlayerData::GetStamina()),
                                   std::to_string(PlayerData::GetResourceMaxValue(GameSetting::ResourceType::Stamina))};
    SetLabel(bar->staminaText, LocalizationManager::Format("{0}/{1}", stamina));
    SetLabel(bar->coinText, std::to_string(FlyController::GetCoinCount()));
    const std::string gems = std::to_string(FlyController::GetGemCount());
    SetLabel(bar->gemsText, gems);
    SetLabel(bar->gemsTextNoBTN, gems);
}

// The position is read at the time of the call; a bar without its marker gives the zero vector,
// just as no bar does.
Vec3 TopBarController::GetCoinPos() {
    TopBarController* bar = Instance();
    return bar && bar->coinPos ? bar->coinPos->transform().position() : Vec3{};
}

Vec3 TopBarController::GetGemPos() {
    TopBarController* bar = Instance();
    return bar && bar->gemPos ? bar->gemPos->transform().position() : Vec3{};
}

// The popup has to open first, since the text and position calls name no popup and are meant for
// the one just opened. If opening fails, nothing is set. An unset nextTo passes a null anchor.
void TopBarController::OpenInfo(const char* labelKey, const char* textKey, const Ref<GameObject>& nextTo) {
    if (!MenuLinks::Open(AssetsManager::InfoPopUp())) return;
    InfoPopUpController::SetText(LocalizationManager::Localize(labelKey), LocalizationManager::Localize(textKey));
    InfoPopUpController::SetPosition(nextTo ? ui::RectOf(nextTo.get()) : nullptr);
}

void TopBarController::OnRankInfoClick() {
    AnalyticsManager::LogUITap("Rank");
    MenuLinks::Open(AssetsManager::RankInfoPopUp());
}

// Does the work of OpenInfo itself because the text may need a countdown as well.
void TopBarController::OnStaminaInfoClick() {
    AnalyticsManager::LogUITap("Stamina");
    if (!MenuLinks::Open(AssetsManager::InfoPopUp())) return;
    const std::string label = LocalizationManager::Localize("Info.TopBar.StaminaInfoLabel");
    const std::string text = LocalizationManager::Localize("Info.TopBar.StaminaInfoText");
    // Passed on as a callable, not a value, so the popup can ask for the time left again. It
    // captures nothing and looks the clock up at each call, giving zero when there is none.
    auto left = [] {
        TimersController* clock = TimersController::Instance();
        return clock ? clock->GetResource(GameSetting::ResourceType::Stamina) : TimeSpan::Zero();
    };
    // Which form is shown is decided once, at the tap: with 90 seconds left the timer text is
    // added, with zero left the plain text is used.
    if (left() > TimeSpan::Zero())
        InfoPopUpController::SetText(label, text, LocalizationManager::Localize("Info.TopBar.StaminaTimerText"), left);
    else
        InfoPopUpController::SetText(label, text);
    InfoPopUpController::SetPosition(staminaBar ? ui::RectOf(staminaBar.get()) : nullptr);
}

void TopBarController::OnCoinInfoClick() { OpenInfo("Info.TopBar.CoinInfoLabel", "Info.TopBar.CoinInfoText", coinBar); }
void TopBarController::OnGemInfoClick() { OpenInfo("Info.TopBar.GemInfoLabel", "Info.TopBar.GemInfoText", gemBar); }
// Same texts as the other gem bar, but anchored to this one, so the popup appears beside the bar
// that was tapped.
void TopBarController::OnGemNoBTNInfoClick() {
    OpenInfo("Info.TopBar.GemInfoLabel", "Info.TopBar.GemInfoText", gemBarNoBTN);
}

void TopBarController::OnShopButtonClick() {
    AnalyticsManager::LogUITap("Shop_top");
    // The tab is chosen only on a shop that did open.
    if (GameObject* shop = MenuLinks::Open(AssetsManager::ShopPopUp())) MenuLinks::ShopResourcesTab(shop);
}

void TopBarController::DeclareFields(ui::Fields<TopBarController>& f) {
    f.Add("rankBar", &TopBarController::rankBar)
        .Add("staminaBar", &TopBarController::staminaBar)
        .Add("coinBar", &TopBarController::coinBar)
        .Add("gemBar", &TopBarController::gemBar)
        .Add("gemBarNoBTN", &TopBarController::gemBarNoBTN)
        .Add("rankText", &TopBarController::rankText)
        .Add("staminaText", &TopBarController::staminaText)
        .Add("coinText", &TopBarController::coinText)
        .Add("gemsText", &TopBarController::gemsText)
        .Add("gemsTextNoBTN", &TopBarController::gemsTextNoBTN)
        .Add("coinPos", &TopBarController::coinPos)
        .Add("gemPos", &TopBarController::gemPos)
        .Method("OnRankInfoClick", &TopBarController::OnRankInfoClick)
        .Method("OnStaminaInfoClick", &TopBarController::OnStaminaInfoClick)
        .Method("OnCoinInfoClick", &TopBarController::OnCoinInfoClick)
        .Method("OnGemInfoClick", &TopBarController::OnGemInfoClick)
        .Method("OnGemNoBTNInfoClick", &TopBarController::OnGemNoBTNInfoClick)
        .Method("OnShopButtonClick", &TopBarController::OnShopButtonClick);
}

}  // namespace runemarch
