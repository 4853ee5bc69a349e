#pragma once
// UiEvent: an event a control raises (a click, a page change). It carries the calls bound in the
// layout file (persistent: a target object, a component type and a method by name) and the
// listeners code adds at run time. A copy made by Instantiate keeps the bound calls only.
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace runemarch::platform::ui {

using CallArg = std::variant<std::monostate, int, float, bool, std::string, engine::Ref<engine::GameObject>>;

struct PersistentCall {
    engine::Ref<engine::GameObject> target;
    std::string component;
    std::string method;
    CallArg arg;          // the static argument, when the binding gives one
    bool hasArg = false;
};

// Calls the bound method; `dynamic` is the event's own argument (used when no static one is given).
void InvokePersistent(const PersistentCall& call, const CallArg& dynamic);
void RemapCall(PersistentCall& call, const engine::Component::CloneMap& map);

namespace detail {
template <class... Args>
CallArg FirstArg(const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return {};
    } else {
        const auto& first = std::get<0>(std::tie(args...));
        using F = std::decay_t<decltype(first)>;
        if constexpr (std::is_same_v<F, int> || std::is_same_v<F, float> || std::is_same_v<F, bool> ||
                      std::is_same_v<F, std::string>)
            return CallArg(first);
        else if constexpr (std::is_same_v<F, engine::GameObject*>)
            return CallArg(engine::Ref<engine::GameObject>(first));
        else
            return {};
    }
}
}  // namespace detail

template <class... Args>
class UiEvent {
public:
    using Token = typename engine::Event<Args...>::Token;

    UiEvent() = default;
    UiEvent(const UiEvent& o) : persistent(o.persistent) {}
    UiEvent& operator=(const UiEvent& o) {
        persistent = o.persistent;
        return *this;
    }

    Token AddListener(std::function<void(Args...)> f) { return runtime_.Add(std::move(f)); }
    void RemoveListener(Token t) { runtime_.Remove(t); }
    // Drops the run-time listeners; the calls bound in the layout stay.
    void RemoveAllListeners() { runtime_.Clear(); }
    size_t ListenerCount() const { return runtime_.Count() + persistent.size(); }

    void Invoke(Args... args) {
        const auto calls = persistent;  // a bound call may rebind the event
        CallArg dyn = detail::FirstArg(args...);
        for (const auto& c : calls) InvokePersistent(c, dyn);
        runtime_.Raise(args...);
    }

    std::vector<PersistentCall> persistent;

private:
    engine::Event<Args...> runtime_;
};

}  // namespace runemarch::platform::ui
