#pragma once
// Base of the toolkit's components: copies made by Instantiate re-point their references
// through the type's field table.
#include "platform/engine/Component.h"
#include "platform/ui/FieldTable.h"
#include "platform/ui/RectTransform.h"

namespace runemarch::platform::ui {

class UIBehaviour : public engine::Component {
public:
    void OnCloned(const CloneMap& map) override {
        if (const FieldTable* t = FieldsOfComponent(*this)) t->RemapAll(*this, map);
    }
    bool IsActive() const { return isActiveAndEnabled(); }
    RectTransform* rectTransform() const { return RectOf(gameObject()); }

protected:
    UIBehaviour() = default;
    UIBehaviour(const UIBehaviour&) = default;
};

}  // namespace runemarch::platform::ui
