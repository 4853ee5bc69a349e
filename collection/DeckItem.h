#pragma once
// A battle item as a battle holds it: the item's name, how many uses are left, and its definition
// once resolved. UpdateItemData(forcibly) looks the definition up again by name whenever one
// exists; otherwise only while none is resolved, and an unknown name goes to the error log.
#include <cstdint>
#include <string>

namespace runemarch {

class ItemData;

class DeckItem {
public:
    DeckItem() = default;
    DeckItem(std::string name, int32_t count) : Name(std::move(name)), Count(count) {}

    std::string Name;
    int32_t Count = 0;

    ItemData* GetItemData() const { return itemData_; }
    void UpdateItemData(bool forcibly);

private:
    ItemData* itemData_ = nullptr;
};

}  // namespace runemarch
