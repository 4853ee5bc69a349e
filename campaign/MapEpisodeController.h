#pragma once
// The level layer of the campaign map: the shown episode's title and name, one MapLevelButton per
// level under levelsRoot (in level order, whatever the build direction) and three path dots per
// gap under dotsRoot. The layer fades as a whole; the buttons are rebuilt each time it fades in,
// so a level won since the map last opened shows its new look.
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class MapEpisodeController : public platform::ui::UIBehaviour {
    RM_COMPONENT(MapEpisodeController, "MapEpisodeController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    static constexpr int kDotsPerGap = 3;

    Ref<platform::ui::RectTransform> episodeRect;
    Ref<platform::ui::Label> episodeTitleText;
    Ref<platform::ui::Label> episoseNameText;
    Ref<platform::ui::RectTransform> levelsRoot;
    Ref<platform::ui::RectTransform> dotsRoot;
    const platform::engine::Template* mapButtonPrefab = nullptr;
    const platform::engine::Template* levelDotPrefab = nullptr;
    platform::ui::SpriteRef levelDotActive;
    platform::ui::SpriteRef levelDotInactive;
    Ref<platform::ui::CanvasGroup> levelsCanvas;
    int32_t episodeNum = 0;
    platform::tween::Tween fadeAnim;

    void SetEpisodeNum(int32_t value) { episodeNum = value; }
    void SetEpisodeText();
    void ShowLevels(float time, float delay);
    void HideLevels(float time, float delay);
    void HideLevelsFast();
    void ShowLevelsFast();
    void SetupEpisode();
    void Clear();

    // The dot position entries between level position p and the next one.
    static int32_t FirstDotIndex(int32_t p, bool topToDown) { return topToDown ? 3 * p - 3 : 3 * p; }

    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<MapEpisodeController>& f);

private:
    void Fade(float to, float time, float delay, bool rebuild);
};

}  // namespace runemarch
