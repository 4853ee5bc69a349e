#pragma once
// The start scene's controller: plays the brand intro, then loads the first real screen - the
// menu, or the battle for a player who has not finished the tutorial's first battle. This first
// change does not go through the shell (no fade panel, no save); the new scene opens the shell's
// fade panel itself.
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class StartSceneController : public platform::ui::UIBehaviour {
    RM_COMPONENT(StartSceneController, "StartSceneController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;

    // Fields (set in the scene).
    Ref<platform::ui::Image> fade;   // the start scene's own cover ("_Close" 0 open, 1 closed)
    Ref<platform::ui::Image> logo;   // the brand logo
    // Where a configuration that cannot be loaded is reported to the player.
    Ref<platform::ui::Label> errorText;
    // How long, in real seconds, start-up waits for the analytics service before going on.
    float analyticsWaitLimit = 5.0f;

    // The scene chosen for the first screen: the menu once the tutorial's first battle is done
    // (or the tutorial is off), else the battle scene of the shell's layout mode.
    static int FirstSceneIndex();
    // Whether the wait for analytics gave up (tests and the log).
    bool analyticsTimedOut() const { return analyticsTimedOut_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<StartSceneController>& f);

private:
    platform::engine::Routine StartSequence();
    platform::engine::Routine LoadScene();
    platform::engine::Routine LoadWhenConfigured();
    // Starts decoding the first screen's pictures while the brand plays, once the profile that
    // decides which screen that is has been read; once only.
    void PrefetchFirstScene();
    platform::tween::Tween logoFade_;
    platform::tween::Tween coverFade_;
    bool analyticsTimedOut_ = false;
    bool prefetched_ = false;
};

}  // namespace runemarch
