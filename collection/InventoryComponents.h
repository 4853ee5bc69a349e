#pragma once
// The inventory and crafting screens' component types (the inventory popup and its Items tab,
// the item cells, the item information popup, the crafting queue row and cell, the crafting order
// and queue popups), registered by name for layout files; safe to call again.
namespace runemarch {

void RegisterInventoryComponents();
// Back to a fresh process (tests): the screens' static instances and choice mode.
void ResetInventoryStatics();

}  // namespace runemarch
