#pragma once
// Masks. Mask shows its children only inside its own rectangle. InverseMask shows its object
// and children everywhere except inside a hole rectangle (the tutorial's spotlight), and taps
// inside the hole pass through to what lies beneath.
#include "platform/ui/UIBehaviour.h"

namespace runemarch::platform::ui {

class Mask final : public UIBehaviour {
    RM_COMPONENT(Mask, "Mask")
public:
    bool showMaskGraphic = true;
    static void DeclareFields(Fields<Mask>& f) { f.Add("showMaskGraphic", &Mask::showMaskGraphic); }
};

class InverseMask final : public UIBehaviour {
    RM_COMPONENT(InverseMask, "InverseMask")
public:
    Ref<RectTransform> hole;
    static void DeclareFields(Fields<InverseMask>& f) { f.Add("hole", &InverseMask::hole); }
};

}  // namespace runemarch::platform::ui
