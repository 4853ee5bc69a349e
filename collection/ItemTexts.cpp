/*
 * Builds display texts from an item definition, using localization keys made from the item's name.
 * A description's placeholders are checked against the number of values before they are filled in.
 */
#include "collection/ItemTexts.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "app/LocalizationManager.h"
#include "data/GameSetting.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "platform/system/Log.h"

namespace runemarch {

namespace {
// The highest "{n}" placeholder in a format text, -1 when it has none ("{{" is a brace).
long HighestPlaceholder(const std::string& text) {
    long highest = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        // Steps over both braces, so the 0 in "{{0}" is not taken for a placeholder.
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        // The bound on n in the loop below stops a long run of digits before it can overflow.
        long n = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && n < 1000) n = n * 10 + (text[j++] - '0');
        // j > i + 1 asks for at least one digit, so "{}" and "{name}" don't count. "{0} of {2}"
        // gives 2.
        if (j > i + 1 && j < text.size() && text[j] == '}') highest = std::max(highest, n);
    }
    return highest;
}
}  // namespace

std::string ItemTexts::Name(const ItemData& item) { return LocalizationManager::Localize("Item.Name." + item.ItemName()); }

std::string ItemTexts::Description(const ItemData& item) {
    const std::string text = LocalizationManager::Localize("Item.Desc." + item.ItemName());
    std::vector<std::string> args;
    for (int32_t v : GameSetting::GetBattleItemParameters(&item)) args.push_back(std::to_string(v));
    // Placeholders count from 0, so "{1}" needs two values and is refused with one. A text without
    // placeholders gives -1 and passes even with no values; the signed cast keeps that -1 from
    // turning into a huge unsigned number.
    if (HighestPlaceholder(text) >= static_cast<long>(args.size())) {
        platform::system::LogError("Null parameters: " + item.ItemName());
        return text;
    }
    return LocalizationManager::Format(text, args);
}

void ItemTexts::CountLine(platform::ui::Label* label, const ItemData& item) {
    if (!label) return;
    const PlayerItems* stack = PlayerData::GetItem(item.ItemName());
    // No stack reads the same as a stack of 0.
    const int32_t owned = stack ? stack->Count() : 0;
    label->SetText(LocalizationManager::Localize("PopUps.Inventory.Info.CountText", std::to_string(owned)));
    label->color = GlobalSetting::GetColor(stack && owned > 0 ? GlobalSetting::TextColor::White : GlobalSetting::TextColor::Red);
}

}  // namespace runemarch
