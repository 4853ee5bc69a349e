#pragma once
// Wires the canvas toolkit into an engine: registers the component types by name (with their
// field tables), runs pointer input in the input phase and the layout pass in the layout phase.
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"

namespace runemarch::platform::ui {

// Registers every toolkit component type; safe to call again.
void RegisterUiComponents();

class UiSystem {
public:
    explicit UiSystem(engine::Engine& engine, input::PointerSource* source = nullptr);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    input::InputSystem& input() { return input_; }

private:
    engine::Engine& engine_;
    input::InputSystem input_;
    uint64_t layoutToken_ = 0;
};

}  // namespace runemarch::platform::ui
