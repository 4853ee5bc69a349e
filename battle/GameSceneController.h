#pragma once
// GameSceneController dresses the battle scene for the current episode and opens it: when it
// wakes the background takes the episode's battle background (a missing sprite leaves the
// image as it is); when it first runs it waits for the end of the first frame, opens the
// shell's fade panel and starts the battle music "RM_Game" looped.
#include "platform/ui/Graphic.h"

namespace runemarch {

class GameSceneController : public platform::ui::UIBehaviour {
    RM_COMPONENT(GameSceneController, "GameSceneController")
public:
    platform::engine::Ref<platform::ui::Image> background;

    void Awake() override;
    void Start() override;
    static void DeclareFields(platform::ui::Fields<GameSceneController>& f);

private:
    platform::engine::Routine OpenScene();
};

}  // namespace runemarch
