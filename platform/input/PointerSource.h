#pragma once
// Where pointer input comes from: a scripted source for tests and tools, SDL for players.
// A source reports what happened since the last frame as a list of samples, in order.
#include <vector>

#include "platform/input/PointerEvents.h"

namespace runemarch::platform::input {

struct PointerSample {
    enum class Type { Down, Move, Up };
    Type type = Type::Move;
    int fingerId = 0;       // touch: which finger; mouse: 0
    Vec2 position{};        // screen pixels, origin at the lower left
    PointerKind kind = PointerKind::Touch;
};

class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Appends the samples of this frame.
    virtual void Poll(std::vector<PointerSample>& out) = 0;
};

// Test input: each call queues a sample; the next frame takes all queued samples.
class ScriptedPointerSource final : public PointerSource {
public:
    explicit ScriptedPointerSource(PointerKind kind = PointerKind::Touch) : kind_(kind) {}
    void SetKind(PointerKind kind) { kind_ = kind; }
    void Press(Vec2 position, int finger = 0) { queue_.push_back({PointerSample::Type::Down, finger, position, kind_}); }
    void MoveTo(Vec2 position, int finger = 0) { queue_.push_back({PointerSample::Type::Move, finger, position, kind_}); }
    void Release(int finger = 0);
    void Release(Vec2 position, int finger = 0) { queue_.push_back({PointerSample::Type::Up, finger, position, kind_}); }
    bool Empty() const { return queue_.empty(); }
    void Poll(std::vector<PointerSample>& out) override;

private:
    PointerKind kind_;
    std::vector<PointerSample> queue_;
    Vec2 last_{};
};

}  // namespace runemarch::platform::input
