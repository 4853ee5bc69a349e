#pragma once
// A table of generation-checked slots: a handle is (index, generation) and reads empty once its slot
// was invalidated, even after the slot is reused. Objects and tweens both hand out such handles.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace runemarch::platform::engine {

struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live entry
    constexpr bool operator==(const SlotId&) const = default;
};

template <class T>
class SlotTable {
public:
    SlotTable() : slots_(1) {}  // slot 0 is never used

    SlotId Register(T* item) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].item = item;
        return {index, slots_[index].generation};
    }

    void Invalidate(SlotId id) {
        if (id.generation == 0 || id.index >= slots_.size()) return;
        Slot& s = slots_[id.index];
        if (s.generation != id.generation) return;  // already invalidated
        s.item = nullptr;
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(id.index);
        ++invalidations_;
    }

    // How many entries were invalidated so far: while it stands still, every handle that read
    // live still does.
    uint64_t invalidations() const { return invalidations_; }

    T* Lookup(SlotId id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.item : nullptr;
    }

    size_t LiveCount() const {
        size_t n = 0;
        for (const auto& s : slots_)
            if (s.item) ++n;
        return n;
    }

private:
    struct Slot {
        T* item = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    uint64_t invalidations_ = 0;
};

}  // namespace runemarch::platform::engine
