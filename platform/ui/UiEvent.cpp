// The bound calls of a UiEvent (UiEvent.h): invoking one by its component type and method name
// through the layout field tables, and pointing one into a copied tree.
#include "platform/ui/UiEvent.h"

#include "platform/system/Log.h"
#include "platform/ui/FieldTable.h"

namespace runemarch::platform::ui {

void InvokePersistent(const PersistentCall& call, const CallArg& dynamic) {
    GameObject* target = call.target.get();
    if (!target) return;
    const FieldTable* table = FieldsOf(call.component);
    const MethodEntry* m = table ? table->FindMethod(call.method) : nullptr;
    if (!m) return;
    for (Component* c : target->GetComponents<Component>()) {
        if (call.component != c->TypeName()) continue;
        m->invoke(*c, call.hasArg ? call.arg : dynamic);
        return;
    }
    system::LogWarning("Bound call: '" + target->name + "' has no " + call.component + " for " + call.method);
}

void RemapCall(PersistentCall& call, const engine::Component::CloneMap& map) {
    call.target = map.Remap(call.target);
    if (auto* r = std::get_if<Ref<GameObject>>(&call.arg)) *r = map.Remap(*r);
}

}  // namespace runemarch::platform::ui

