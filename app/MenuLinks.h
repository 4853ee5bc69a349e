#pragma once
// What the menu's screens need from screens and services built elsewhere, behind small
// replaceable entry points. The campaign map and the shop's and
// the inventory's tab switches are asked directly.
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace runemarch {

struct MenuLinks {
    // Replaces SpriteStorage::GetCardImage for card pictures (tests record the keys asked for).
    static std::function<void(platform::ui::Image* image, const std::string& id)> getCardImage;

    // A new instance of a template from the template registry, as a scene root; nullptr (the
    // registry has logged) when the template is missing.
    static platform::engine::GameObject* Open(const platform::engine::Template* source);
    // The resource-icons atlas's sprite of that name.
    static platform::ui::SpriteRef ResourceIcon(const std::string& name);

    static void GetCardImage(platform::ui::Image* image, const std::string& id);
    // Switches a just-made inventory popup to its Materials tab (the popup's own tab switch;
    // nothing for a popup without the inventory's controller).
    static void InventoryMaterialsTab(platform::engine::GameObject* popUp);
    // Switches a just-made shop to its Resources tab (ShopPopUpController::SetActivePanel).
    static void ShopResourcesTab(platform::engine::GameObject* popUp);
    // Whether the campaign map is open (MapController::instance), and closing it (OnCloseClick).
    static bool IsMapOpen();
    static void CloseMap();

    static void Reset();
};

}  // namespace runemarch
