/*
 * Keeps one table from type name to creation function, made on first use, and raises generation_
 * with each registration or clearing so that callers can tell when a kept lookup is out of date.
 */
#include "platform/engine/ComponentRegistry.h"

namespace runemarch::platform::engine {

std::map<std::string, ComponentType, std::less<>>& ComponentRegistry::Types() {
    static std::map<std::string, ComponentType, std::less<>> types;
    return types;
}

ComponentType& ComponentRegistry::RegisterType(std::string name, std::function<std::unique_ptr<Component>()> create,
                                               std::shared_ptr<void> meta) {
    ++generation_;
    // A name registered before is overwritten in place, so pointers from Find still point at its
    // entry; a null meta leaves the earlier metadata there.
    auto& t = Types()[name];
    t.name = std::move(name);
    t.create = std::move(create);
    if (meta) t.meta = std::move(meta);
    return t;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    const ComponentType* t = Find(name);
    if (!t || !t->create) return nullptr;
    return t->create();
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [n, _] : Types()) out.push_back(n);
    return out;
}

void ComponentRegistry::Clear() {
    ++generation_;
    Types().clear();
}

}  // namespace runemarch::platform::engine
