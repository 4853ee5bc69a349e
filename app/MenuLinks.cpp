/*
 * Forwards the menu screens' requests to the asset stores, the campaign map and the popups that
 * answer them. The only state held here is the card picture hook; everything else is looked up on
 * each call, and a missing target gives null, false or no action.
 */
#include "app/MenuLinks.h"

#include "app/ShellLinks.h"
#include "campaign/MapController.h"
#include "campaign/ShopPopUpController.h"
#include "collection/InventoryPopUpController.h"
#include "data/AssetsManager.h"
#include "data/SpriteStorage.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/UiCommon.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::prefs::Preferences;

std::function<void(platform::ui::Image*, const std::string&)> MenuLinks::getCardImage;

GameObject* MenuLinks::Open(const platform::engine::Template* source) {
    auto* engine = platform::engine::Engine::CurrentOrNull();
    if (!source || !engine) return nullptr;
    return engine->Instantiate(*source);
}

// Falls through to the shell's own lookup in two cases: no atlas is available, or the atlas has no
// sprite of that name.
platform::ui::SpriteRef MenuLinks::ResourceIcon(const std::string& name) {
    if (platform::ui::AtlasRef atlas = AssetsManager::ResourcesIcons())
        if (platform::ui::SpriteRef s = atlas->GetSprite(name)) return s;
    return ShellTemplates::FindSprite("ResourcesIcons", name);
}

void MenuLinks::GetCardImage(platform::ui::Image* image, const std::string& id) {
    // Checked before the hook, so neither the hook nor SpriteStorage is asked with a null image or
    // an empty id.
    if (!image || id.empty()) return;
    if (getCardImage) getCardImage(image, id);
    else SpriteStorage::GetCardImage(image, id);
}

void MenuLinks::InventoryMaterialsTab(GameObject* popUp) {
    auto* inventory = popUp ? popUp->GetComponent<InventoryPopUpController>() : nullptr;
    if (inventory) inventory->SetPanel(InventoryPopUpController::ActivePanel::Materials);
}

void MenuLinks::ShopResourcesTab(GameObject* popUp) { ShopPopUpController::OpenResourcesTab(popUp); }

bool MenuLinks::IsMapOpen() {
    MapController* map = MapController::instance.get();
    // A map already marked for destruction can still be the instance, so it counts as closed.
    return map && !map->gameObject()->destroyPending();
}

void MenuLinks::CloseMap() {
    if (MapController* map = MapController::instance.get()) map->OnCloseClick();
}

void MenuLinks::Reset() {
    getCardImage = nullptr;
}

}  // namespace runemarch
