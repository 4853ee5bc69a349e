#pragma once
// The campaign map: a full-screen view of the shell's view stack, opened from the menu, showing
// one episode at a time as a region of one tall world map with its level layer on top. It opens
// on the furthest episode reached (or, back from the deck editor, on the episode the player left
// with the level popup reopened), zooms in as it opens and zooms out and in again on an episode
// change. Previous and next walk the episodes reached; a badge counts summon chips and new cards.
//
// The world map's regions are built from the episode list when the map first runs: one image per
// episode, at the negated map position of the episode, showing the sprite "Map/" + the last part
// of the episode's background name ("Backgrounds/Thornwood" -> "Map/Thornwood").
#include <cstdint>

#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch {

class MapEpisodeController;

class MapController : public platform::ui::UIBehaviour {
    RM_COMPONENT(MapController, "MapController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;

    static constexpr float kZoomedOut = 0.7f;
    static constexpr float kOpenSeconds = 0.75f;
    static constexpr float kChangeSeconds = 1.0f;
    static constexpr float kNewEpisodeWait = 1.7f;

    // The open map: set when it wakes, cleared when destroyed.
    static Ref<MapController> instance;

    Ref<GameObject> antiTapPanel;
    Ref<platform::ui::ScrollRect> mapScroll;
    Ref<platform::ui::RectTransform> mapScrollRect;
    Ref<MapEpisodeController> episodeController;
    Ref<GameObject> previousEpisodeButton;
    Ref<GameObject> nextEpisodeButton;
    Ref<GameObject> episodeLockedItem;
    Ref<GameObject> infoAlert;
    Ref<platform::ui::Label> infoAlertText;
    Ref<platform::ui::RectTransform> regionsRoot;  // parent of the episode region images
    int32_t episodeNum = 0;
    platform::engine::Vec2 anchoredPos{0, 0};
    platform::engine::RoutineHandle moveMapFull;
    platform::tween::Tween scaleAnim;
    platform::tween::Tween moveAnim;

    void ShowMap(int32_t episode);
    void OpenMap(bool full, int32_t episodeID);
    void MoveMap(bool full);
    void UpdateButton();
    void OnNextButtonClicked();
    void OnPreviousButtonClicked();
    // Waits, then shows the furthest episode reached with the episode change (nothing starts it yet).
    platform::engine::Routine OpenNewEpisode();
    void UpdateAlert();
    void OnCloseClick();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ResetStatics() { instance.reset(); }
    static void DeclareFields(platform::ui::Fields<MapController>& f);

private:
    platform::engine::Routine MoveMapFull();
    void KillTweens();
    void BuildRegions();
    uint64_t alertToken_ = 0;
    bool closing_ = false;
};

}  // namespace runemarch
