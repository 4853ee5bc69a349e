#pragma once
// Stands in for a scene's controller until the scene is built (the battles): when the scene
// starts it opens the shell's fade panel, and the menu's
// stand-in also registers the main interface and ends the first load, as the menu will.
#include "platform/ui/UIBehaviour.h"

namespace runemarch {

class PlaceholderScene : public platform::ui::UIBehaviour {
    RM_COMPONENT(PlaceholderScene, "PlaceholderScene")
public:
    // The menu's main interface, registered as the front full-screen panel; may be none.
    platform::engine::Ref<platform::engine::GameObject> mainInterface;
    bool isMenu = false;

    // A button's way back to the menu (through the shell: save, fade, load).
    void BackToMenu();
    void OpenScene(int buildIndex);
    void Start() override;
    static void DeclareFields(platform::ui::Fields<PlaceholderScene>& f);
};

}  // namespace runemarch
