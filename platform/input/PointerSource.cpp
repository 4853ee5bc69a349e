/*
 * Holds scripted samples until Poll hands them over, and works out where a release without a
 * position takes place.
 */
#include "platform/input/PointerSource.h"

namespace runemarch::platform::input {

void ScriptedPointerSource::Release(int finger) {
    // Used when the queue holds nothing for this finger: the position of the last sample polled.
    Vec2 p = last_;
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
        if (it->fingerId == finger) {
            p = it->position;
            break;
        }
    queue_.push_back({PointerSample::Type::Up, finger, p, kind_});
}

void ScriptedPointerSource::Poll(std::vector<PointerSample>& out) {
    for (const auto& s : queue_) {
        out.push_back(s);
        last_ = s.position;
    }
    queue_.clear();
}

}  // namespace runemarch::platform::input
