#pragma once
// The texts every battle item popup shares: the localized name and description (the description's
// {0}, {1}... filled with the item's positive numbers) and the owned-count line.
#include <string>

#include "platform/ui/Label.h"

namespace runemarch {

class ItemData;

struct ItemTexts {
    // "Item.Name." + the item name, localized.
    static std::string Name(const ItemData& item);
    // "Item.Desc." + the item name, localized and filled with GameSetting::GetBattleItemParameters.
    // A text asking for more numbers than the item has is shown as written and the error log gets
    // "Null parameters: " + the item name.
    static std::string Description(const ItemData& item);
    // "PopUps.Inventory.Info.CountText" with the owned count (0 when none), white when owned, red not.
    static void CountLine(platform::ui::Label* label, const ItemData& item);
    // Sets the text when the label exists.
    static void Set(platform::ui::Label* label, const std::string& text) {
        if (label) label->SetText(text);
    }
};

}  // namespace runemarch
