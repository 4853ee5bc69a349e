/*
 * Runs the campaign map from waking to closing. Start builds the region images and picks an
 * episode, and from there each change of episode goes through OpenMap, which stores the episode
 * number and target position before MoveMap starts the tweens that read them. PlayerData keeps the
 * current episode while episodeNum is the one on screen: the button handlers change the first and
 * then pass it on to the second. The opening zoom and the episode change share scaleAnim, moveAnim
 * and moveMapFull, so a new move has to stop the old one first.
 */
#include "campaign/MapController.h"

#include <algorithm>
#include <string>

#include "app/AppManager.h"
#include "app/MenuLinks.h"
#include "app/TopBarController.h"
#include "campaign/MapEpisodeController.h"
#include "data/AssetsManager.h"
#include "data/CampaignData.h"
#include "data/PlayerData.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiCommon.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::engine::Vec2;
using RT = GameSetting::ResourceType;
namespace ui = platform::ui;
namespace tw = platform::tween;

platform::engine::Ref<MapController> MapController::instance;

void MapController::Awake() {
    instance = this;
    AppManager::SetOrder(gameObject());
    AppManager::UpdateInstances();
    AppManager::SetMainInstance(gameObject());
}

void MapController::Start() {
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(false);
    // The map is moved by its own zoom, never dragged.
    if (ui::ScrollRect* scroll = mapScroll.get()) {
        scroll->horizontal = false;
        scroll->vertical = false;
        scroll->SetEnabled(false);
    }
    // Sets the layer's alpha to zero without a tween, so the fade-in that ShowMap leads to starts
    // from a hidden layer.
    if (MapEpisodeController* levels = episodeController.get()) levels->HideLevelsFast();
    BuildRegions();
    TopBarController::ShowItem({TopBarController::TopBarItem::StaminaBar});
    // With the auto-open flag set, the stored current episode is kept; otherwise it jumps to the
    // furthest one. ShowMap clears the flag, so this test has to come before that call.
    if (!AppManager::AutoOpenCurrentLevel()) PlayerData::SetCurrentEpisode(PlayerData::MaxReachedEpisode());
    ShowMap(PlayerData::CurrentEpisode());
    // The callback holds a Ref and tests it instead of using a bare this, so an alert that comes
    // after the map is gone does nothing.
    Ref<MapController> self(this);
    alertToken_ = AppManager::UpdateAlertChanged().Add([self] {
        if (self) self->UpdateAlert();
    });
    UpdateAlert();
}

void MapController::OnDestroy() {
    if (alertToken_) {
        AppManager::UpdateAlertChanged().Remove(alertToken_);
        alertToken_ = 0;
    }
    // The routine is stopped before the tweens are killed; the other way round it could still
    // start a new pair after KillTweens.
    if (moveMapFull.IsRunning()) StopCoroutine(moveMapFull);
    KillTweens();
    // If another map has woken and taken over the static, that entry must stay, so only this map's
    // own is cleared.
    if (instance.get() == this) instance.reset();
    AppManager::SetOrder();
}

// Adds one image under regionsRoot for each non-null episode. Nothing here removes earlier
// regions, so a second call would double them.
void MapController::BuildRegions() {
    ui::RectTransform* root = regionsRoot.get();
    const auto* episodes = GameSetting::Episodes();
    if (!root || !episodes) return;
    for (size_t e = 0; e < episodes->size(); ++e) {
        const CampaignEpisode* episode = (*episodes)[e];
        if (!episode) continue;
        const std::string& background = episode->Background();
        // Keeps what follows the last slash. A name without a slash works too: find_last_of gives
        // npos, adding 1 wraps to 0, and the whole string is taken.
        const std::string key = background.substr(background.find_last_of('/') + 1);
        GameObject* region = GameObject::Create("Region_" + std::to_string(e), root->gameObject());
        ui::RectTransform* r = ui::EnsureRect(region);
        r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r->SetSizeDelta({1080, 1920});
        const Vec2 at = episode->GetMapPositions();
        // The negated position cancels the offset that the content gets at full scale: an episode
        // at (200, 900) has its region at (-200, -900), and MoveMap brings the content to (200,
        // 900).
        r->SetAnchoredPosition({-at.x, -at.y});
        auto* image = region->AddComponent<ui::Image>();
        // The picture is kept out of hit tests, so it does not catch taps meant for the buttons.
        image->raycastTarget = false;
        if (ui::AssetLinks::sprites) image->sprite = ui::AssetLinks::sprites->FindSprite("Map/" + key);
    }
}

void MapController::ShowMap(int32_t episode) {
    OpenMap(false, episode);
    UpdateButton();
    if (AppManager::AutoOpenCurrentLevel()) {
        // The flag works once: it is cleared before the popup opens, so the next opening of the
        // map starts without it.
        AppManager::SetAutoOpenCurrentLevel(false);
        MenuLinks::Open(AssetsManager::DungeonInfoPopup());
    }
}

// Makes episodeID the shown episode. With full false the map jumps to the zoomed-out start and
// zooms in; with true it travels from where it is. PlayerData and the buttons are left to the
// callers.
void MapController::OpenMap(bool full, int32_t episodeID) {
    episodeNum = episodeID;
    if (MapEpisodeController* levels = episodeController.get()) {
        // The number goes in before the text, which is made from it, and before MoveMap, whose
        // fade-in rebuilds the buttons for it.
        levels->SetEpisodeNum(episodeID);
        levels->SetEpisodeText();
    }
    const CampaignEpisode* episode = GameSetting::GetEpisode(episodeID);
    // An episode that is not found centres the map on (0, 0).
    anchoredPos = episode ? episode->GetMapPositions() : Vec2{0, 0};
    MoveMap(full);
}

void MapController::KillTweens() {
    if (scaleAnim.IsActive()) scaleAnim.Kill();
    if (moveAnim.IsActive()) moveAnim.Kill();
}

void MapController::MoveMap(bool full) {
    KillTweens();
    ui::RectTransform* content = mapScrollRect.get();
    MapEpisodeController* levels = episodeController.get();
    if (full) {
        if (levels) levels->HideLevels(0.4f, 0.0f);
        // After two quick taps the first routine may still be waiting; left alone, it would wake
        // and start its own zoom-in over the second change.
        if (moveMapFull.IsRunning()) StopCoroutine(moveMapFull);
        moveMapFull = StartCoroutine(MoveMapFull());
        return;
    }
    if (content) {
        // The position is scaled with the content, so the episode stays in the centre as the zoom
        // begins: a target of (200, 900) starts at (140, 630) with scale 0.7.
        content->SetLocalScale({kZoomedOut, kZoomedOut, kZoomedOut});
        content->SetAnchoredPosition({anchoredPos.x * kZoomedOut, anchoredPos.y * kZoomedOut});
    }
    if (levels) levels->ShowLevels(0.4f, 0.25f);
    if (!content) return;
    scaleAnim = tw::Scale(content->transform(), 1.0f, kOpenSeconds).SetLink(gameObject());
    // The content is anchored at the view's centre, so its anchored position is its local one.
    moveAnim = ui::AnchorPos(*content, anchoredPos, kOpenSeconds).SetLink(gameObject());
}

platform::engine::Routine MapController::MoveMapFull() {
    ui::RectTransform* content = mapScrollRect.get();
    if (content) {
        const Vec2 from = content->anchoredPosition();
        // The zoom-out aims at the point half way between the two episodes. From (0, 0) to (400,
        // 800) that is (200, 400), which at scale 0.7 becomes (140, 280).
        const Vec2 mid{(from.x + anchoredPos.x) * 0.5f, (from.y + anchoredPos.y) * 0.5f};
        scaleAnim = tw::Scale(content->transform(), kZoomedOut, kChangeSeconds).SetLink(gameObject());
        moveAnim = ui::AnchorPos(*content, {mid.x * kZoomedOut, mid.y * kZoomedOut}, kChangeSeconds).SetLink(gameObject());
    }
    // Waits 0.5 s, half the length of the zoom-out. The level layer's 0.4 s fade-out from MoveMap
    // has had its time by then, so ShowLevels does not cut it short.
    co_await platform::engine::WaitForSeconds{kChangeSeconds * 0.5f};
    if (MapEpisodeController* levels = episodeController.get()) levels->ShowLevels(0.4f, 0.5f);
    // The zoom-out is only half done here and has to go, or two pairs of tweens would write the
    // same scale and position.
    KillTweens();
    // Fetched again from the Ref, because the content may have been destroyed during the wait.
    content = mapScrollRect.get();
    if (content) {
        scaleAnim = tw::Scale(content->transform(), 1.0f, kChangeSeconds).SetLink(gameObject());
        moveAnim = ui::AnchorPos(*content, anchoredPos, kChangeSeconds).SetLink(gameObject());
    }
    moveMapFull = {};
}

void MapController::UpdateButton() {
    const auto* episodes = GameSetting::Episodes();
    const int32_t count = episodes ? static_cast<int32_t>(episodes->size()) : 0;
    if (GameObject* b = previousEpisodeButton.get()) b->SetActive(episodeNum != 0);
    if (GameObject* b = nextEpisodeButton.get()) b->SetActive(episodeNum + 1 != count);
    // This item shows on the furthest episode reached, the same one on which OnNextButtonClicked
    // refuses to go on.
    if (GameObject* b = episodeLockedItem.get()) b->SetActive(episodeNum == PlayerData::MaxReachedEpisode());
}

void MapController::OnNextButtonClicked() {
    if (episodeNum == PlayerData::MaxReachedEpisode()) return;
    PlayerData::SetCurrentEpisode(PlayerData::CurrentEpisode() + 1);
    OpenMap(true, PlayerData::CurrentEpisode());
    UpdateButton();
}

void MapController::OnPreviousButtonClicked() {
    if (episodeNum == 0) return;
    PlayerData::SetCurrentEpisode(PlayerData::CurrentEpisode() - 1);
    OpenMap(true, PlayerData::CurrentEpisode());
    UpdateButton();
}

platform::engine::Routine MapController::OpenNewEpisode() {
    co_await platform::engine::WaitForSeconds{kNewEpisodeWait};
    PlayerData::SetCurrentEpisode(PlayerData::MaxReachedEpisode());
    OpenMap(true, PlayerData::CurrentEpisode());
}

void MapController::UpdateAlert() {
    // The first operand is widened to 64 bits, and with it the whole sum from left to right, so
    // large counts cannot overflow. The label is capped at INT32_MAX below.
    const int64_t n = int64_t{PlayerData::GetResource(RT::FreeSummonChip)} + PlayerData::GetResource(RT::SummonChip) +
                      PlayerData::GetResource(RT::EpicUnitSummonChip) + PlayerData::GetResource(RT::EpicHeroSummonChip) +
                      PlayerData::DeckNewCardCount();
    const bool show = n > 0;
    if (show)
        if (ui::Label* l = infoAlertText.get()) l->SetText(std::to_string(std::min<int64_t>(n, INT32_MAX)));
    GameObject* badge = infoAlert.get();
    // Runs on each alert change, so the badge is touched only when its visibility really differs.
    if (badge && badge->activeSelf() != show) badge->SetActive(show);
}

void MapController::OnCloseClick() {
    // A second close while the map goes changes nothing.
    if (closing_) return;
    closing_ = true;
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(true);
    AppManager::BackInstances();
    platform::engine::Destroy(gameObject());
}

void MapController::DeclareFields(ui::Fields<MapController>& f) {
    // The strings are the names by which fields and handlers are bound, so renaming a member must
    // not change its string.
    f.Add("antiTapPanel", &MapController::antiTapPanel)
        .Add("mapScroll", &MapController::mapScroll)
        .Add("mapScrollRect", &MapController::mapScrollRect)
        .Add("episodeController", &MapController::episodeController)
        .Add("previousEpisodeButton", &MapController::previousEpisodeButton)
        .Add("nextEpisodeButton", &MapController::nextEpisodeButton)
        .Add("episodeLockedItem", &MapController::episodeLockedItem)
        .Add("infoAlert", &MapController::infoAlert)
        .Add("infoAlertText", &MapController::infoAlertText)
        .Add("regionsRoot", &MapController::regionsRoot)
        .Method("OnNextButtonClicked", &MapController::OnNextButtonClicked)
        .Method("OnPreviousButtonClicked", &MapController::OnPreviousButtonClicked)
        .Method("OnCloseClick", &MapController::OnCloseClick);
}

}  // namespace runemarch
