#pragma once
// Stand-ins for the battle item bar and the battle spells until they are built: no item is ever
// armed, so card taps always take their attack path, and the bar's veils do nothing.
// TODO(item-bar): replace with the item bar and the spell caster.
#include "platform/ui/UIBehaviour.h"

namespace runemarch {

class CardBase;

class ItemController : public platform::ui::UIBehaviour {
    RM_COMPONENT(ItemController, "ItemController")
public:
    // A battle item is armed and waits for its target card (never, until the bar exists).
    static bool SpellActive() { return false; }
    static void SetAllActive() {}
    static void SetAllInactive() {}
    static void DeclareFields(platform::ui::Fields<ItemController>&) {}
};

class ItemAbilityController {
public:
    // Casts the armed item on a card (nothing, until the spells exist).
    static void SetCard(CardBase*) {}
};

}  // namespace runemarch
