#pragma once
// Registers the battle scene's component types by name for the layout files, and resets the
// battle's statics for test fixtures.
namespace runemarch {

void RegisterBattleComponents();
void ResetBattleViewStatics();

}  // namespace runemarch
