/*
 * Builds and fades the level layer of one episode. The owner sets episodeNum first, since both the
 * texts and the rebuild read it. ShowLevels and HideLevels share Fade and its single tween, so a
 * fade one way replaces a fade the other way. Only the fade-in carries a rebuild: SetupEpisode
 * clears the old buttons and dots and makes new ones from the episode data and the stored level
 * statuses.
 */
#include "campaign/MapEpisodeController.h"

#include <string>

#include "app/LocalizationManager.h"
#include "campaign/MapLevelButton.h"
#include "data/CampaignData.h"
#include "data/PlayerData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

using platform::engine::GameObject;
namespace ui = platform::ui;

void MapEpisodeController::SetEpisodeText() {
    // Episodes count from 0 in the data and from 1 in texts and keys: episode 0 uses the key
    // ending in "_1". The sum is done in 64 bits so that adding one cannot overflow.
    const std::string number = std::to_string(static_cast<int64_t>(episodeNum) + 1);
    if (ui::Label* l = episoseNameText.get()) l->SetText(LocalizationManager::Localize("PopUps.Map.EpisodeName_" + number));
    if (ui::Label* l = episodeTitleText.get()) {
        const std::string args[] = {number};
        l->SetText(LocalizationManager::Format(LocalizationManager::Localize("PopUps.Map.ProvinceText"), args));
    }
}

void MapEpisodeController::Fade(float to, float time, float delay, bool rebuild) {
    if (fadeAnim.IsActive()) fadeAnim.Kill();
    ui::CanvasGroup* group = levelsCanvas.get();
    if (!group) {
        // With no canvas group there is nothing to fade, but the buttons are still needed, so they
        // are built at once.
        if (rebuild) SetupEpisode();
        return;
    }
    Ref<MapEpisodeController> self(this);
    fadeAnim = ui::Fade(*group, to, time).SetDelay(delay).SetLink(gameObject());
    // The rebuild is tied to the start of the tween and not to this call, so the old buttons stay
    // until the fade-in begins.
    if (rebuild)
        fadeAnim.OnStart([self] {
            if (self) self->SetupEpisode();
        });
}

void MapEpisodeController::ShowLevels(float time, float delay) { Fade(1.0f, time, delay, true); }
void MapEpisodeController::HideLevels(float time, float delay) { Fade(0.0f, time, delay, false); }

// Writes the alpha directly and leaves fadeAnim alone, so a fade still running would write over
// it.
void MapEpisodeController::HideLevelsFast() {
    if (ui::CanvasGroup* g = levelsCanvas.get()) g->alpha = 0.0f;
}

void MapEpisodeController::ShowLevelsFast() {
    if (ui::CanvasGroup* g = levelsCanvas.get()) g->alpha = 1.0f;
}

void MapEpisodeController::Clear() {
    for (const Ref<ui::RectTransform>* root : {&levelsRoot, &dotsRoot}) {
        GameObject* parent = root->get() ? (*root)->gameObject() : nullptr;
        if (!parent) continue;
        // Counts down because detaching a child shifts the ones after it; the indexes still to
        // visit stay valid.
        for (int i = parent->childCount() - 1; i >= 0; --i) {
            GameObject* child = parent->GetChild(i);
            // Gone from the tree at once, so the buttons built next stand at the level indexes.
            child->SetParent(static_cast<GameObject*>(nullptr), false);
            platform::engine::Destroy(child);
        }
    }
}

void MapEpisodeController::SetupEpisode() {
    // Clearing comes before the episode check, so an unknown episode leaves an empty layer and not
    // the buttons of the previous one.
    Clear();
    CampaignEpisode* episode = GameSetting::GetEpisode(episodeNum);
    if (!episode) return;
    const platform::engine::Vec2 at = episode->GetMapPositions();
    // The same negated position as the episode's region image, which keeps the buttons over their
    // picture.
    if (ui::RectTransform* r = episodeRect.get()) r->SetAnchoredPosition({-at.x, -at.y});
    GameObject* levels = levelsRoot.get() ? levelsRoot->gameObject() : nullptr;
    GameObject* dots = dotsRoot.get() ? dotsRoot->gameObject() : nullptr;
    if (!levels || !mapButtonPrefab) return;

    const int32_t count = episode->GetLevelCount();
    const bool topToDown = episode->BuildTopToDown();
    const auto& positions = episode->GetLevelPositions();
    const auto& dotPositions = episode->GetDotsPositions();
    for (int32_t level = 0; level < count; ++level) {
        GameObject* object = platform::engine::Instantiate(*mapButtonPrefab, levels);
        // Only the position is mirrored, not the order of creation: with 5 levels built from the
        // top, level 0 stands at position 4 and level 4 at position 0.
        const int32_t p = topToDown ? count - 1 - level : level;
        // A level beyond the end of the position list keeps the place its template gives it.
        if (ui::RectTransform* r = ui::RectOf(object); r && p >= 0 && static_cast<size_t>(p) < positions.size())
            r->SetAnchoredPosition(positions[static_cast<size_t>(p)]);
        const int32_t status = PlayerData::GetLevelStatus(episodeNum, level);
        if (auto* button = object->GetComponent<MapLevelButton>())
            button->Setup(MapLevelButton::StateFor(status, false), level, GameSetting::DungeonData(episodeNum, level));

        // The last level has no gap after it, so 5 levels make 4 gaps and 12 dots.
        if (level == count - 1 || !dots || !levelDotPrefab) continue;
        // Building upwards, position 0 takes dots 0 to 2. From the top with 5 levels, level 0 at
        // position 4 starts at 3 * 4 - 3 = 9 and takes dots 9 to 11, the gap between positions 3
        // and 4.
        const int32_t first = FirstDotIndex(p, topToDown);
        for (int32_t k = 0; k < kDotsPerGap; ++k) {
            const int32_t index = first + k;
            // A short dot list in the data leaves that part of the path bare.
            if (index < 0 || static_cast<size_t>(index) >= dotPositions.size()) continue;
            GameObject* dot = platform::engine::Instantiate(*levelDotPrefab, dots);
            if (ui::RectTransform* r = ui::RectOf(dot)) r->SetAnchoredPosition(dotPositions[static_cast<size_t>(index)]);
            // Status 2 means finished, so the path lights up only behind levels already won.
            if (auto* image = dot->GetComponent<ui::Image>()) image->sprite = status == 2 ? levelDotActive : levelDotInactive;
        }
    }
}

void MapEpisodeController::OnDestroy() {
    if (fadeAnim.IsActive()) fadeAnim.Kill();
}

void MapEpisodeController::DeclareFields(ui::Fields<MapEpisodeController>& f) {
    // The key "episoseNameText" is spelled like its member; both the spelling and the binding
    // depend on this string.
    f.Add("episodeRect", &MapEpisodeController::episodeRect)
        .Add("episodeTitleText", &MapEpisodeController::episodeTitleText)
        .Add("episoseNameText", &MapEpisodeController::episoseNameText)
        .Add("levelsRoot", &MapEpisodeController::levelsRoot)
        .Add("dotsRoot", &MapEpisodeController::dotsRoot)
        .Add("mapButtonPrefab", &MapEpisodeController::mapButtonPrefab)
        .Add("levelDotPrefab", &MapEpisodeController::levelDotPrefab)
        .Add("levelDotActive", &MapEpisodeController::levelDotActive)
        .Add("levelDotInactive", &MapEpisodeController::levelDotInactive)
        .Add("levelsCanvas", &MapEpisodeController::levelsCanvas);
}

}  // namespace runemarch
