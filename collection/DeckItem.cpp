#include "collection/DeckItem.h"

#include "data/GameSetting.h"
#include "platform/system/Log.h"

namespace runemarch {

void DeckItem::UpdateItemData(bool forcibly) {
    if (forcibly) {
        // A new definition of the name replaces the old one; without one the old one stays.
        if (ItemData* found = GameSetting::ItemData(Name)) itemData_ = found;
        return;
    }
    if (itemData_) return;
    itemData_ = GameSetting::ItemData(Name);
    if (!itemData_) platform::system::LogError("DeckItem: no item definition named " + Name);
}

}  // namespace runemarch
