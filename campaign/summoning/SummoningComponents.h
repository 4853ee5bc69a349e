#pragma once
// The summoning screens' component types, registered by name for layout files (safe to call
// again), and their statics' reset for test fixtures.
namespace runemarch {

void RegisterSummoningComponents();
void ResetSummoningStatics();

}  // namespace runemarch
