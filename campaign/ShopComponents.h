#pragma once
// The shop's component types for layout files, and the reset of their statics (tests).
namespace runemarch {

void RegisterShopComponents();
void ResetShopStatics();

}  // namespace runemarch
