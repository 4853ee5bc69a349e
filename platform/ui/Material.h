#pragma once
// A material: a named look with float parameters ("_Dissolve", a wipe factor, a grayscale
// flag) that the renderer reads. Images share a material until one asks for its own copy.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace runemarch::platform::ui {

class Material {
public:
    Material() = default;
    explicit Material(std::string name, std::string shader = {}) : name(std::move(name)), shader(std::move(shader)) {}

    std::string name;
    std::string shader;  // what the renderer does with it ("Grayscale", "Dissolve", ...)

    bool HasProperty(std::string_view key) const { return floats_.find(key) != floats_.end(); }
    float GetFloat(std::string_view key) const {
        auto it = floats_.find(key);
        return it == floats_.end() ? 0.0f : it->second;
    }
    void SetFloat(std::string_view key, float value) {
        auto it = floats_.find(key);
        if (it == floats_.end()) floats_.emplace(std::string(key), value);
        else it->second = value;
    }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

private:
    std::map<std::string, float, std::less<>> floats_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace runemarch::platform::ui
