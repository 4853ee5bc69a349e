#pragma once
// Component types by name, for layout files and AddComponent(name).
//
// Each layer registers its own types from an explicit Register...() call (no global
// constructors). A type may carry layer-specific metadata, such as the field table the
// layout loader uses, in `meta`.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace runemarch::platform::engine {

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::shared_ptr<void> meta;
};

class ComponentRegistry {
public:
    template <class T>
    static ComponentType& Register(std::shared_ptr<void> meta = nullptr) {
        return RegisterType(T::kTypeName, [] { return std::make_unique<T>(); }, std::move(meta));
    }
    static ComponentType& RegisterType(std::string name, std::function<std::unique_ptr<Component>()> create,
                                       std::shared_ptr<void> meta = nullptr);
    static const ComponentType* Find(std::string_view name);
    static std::unique_ptr<Component> Create(std::string_view name);
    static std::vector<std::string> Names();
    static void Clear();
    // Changes whenever a type is registered again or the registry is cleared: a lookup kept by
    // a caller is good while the generation it was made in lasts.
    static uint64_t generation() { return generation_; }

private:
    static std::map<std::string, ComponentType, std::less<>>& Types();
    static inline uint64_t generation_ = 0;
};

}  // namespace runemarch::platform::engine
