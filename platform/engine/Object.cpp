#include "platform/engine/Object.h"

namespace runemarch::platform::engine {

SlotTable<Object>& ObjectTable::Table() {
    static SlotTable<Object> table;
    return table;
}

}  // namespace runemarch::platform::engine
