/*
 * Opens the fade panel when its scene starts and passes its buttons' scene changes to AppManager.
 */
#include "app/PlaceholderScene.h"

#include "app/AppManager.h"

namespace runemarch {

void PlaceholderScene::Start() {
    if (isMenu) {
        AppManager::SetIsFirstLoad(false);
        if (mainInterface) AppManager::SetMainInstance(mainInterface.get());
    }
    // Comes last, so the menu's main interface is registered before the fade opens; with no
    // AppManager instance there is no panel to open.
    if (AppManager* shell = AppManager::Instance()) shell->LoadPanelUnfade();
}

void PlaceholderScene::BackToMenu() { AppManager::LoadScene(AppManager::kMenuScene); }

void PlaceholderScene::OpenScene(int buildIndex) { AppManager::LoadScene(buildIndex); }

void PlaceholderScene::DeclareFields(platform::ui::Fields<PlaceholderScene>& f) {
    f.Add("mainInterface", &PlaceholderScene::mainInterface)
        .Add("isMenu", &PlaceholderScene::isMenu)
        .Method("BackToMenu", &PlaceholderScene::BackToMenu)
        .Method("OpenScene", &PlaceholderScene::OpenScene);
}

}  // namespace runemarch
