/*
 * Switches the target along with the component, and does nothing without a target.
 */
#include "data/SmallComponents.h"

namespace runemarch {

void CopyState::OnEnable() {
    if (auto* t = target.get()) t->SetActive(true);
}

void CopyState::OnDisable() {
    if (auto* t = target.get()) t->SetActive(false);
}

}  // namespace runemarch
