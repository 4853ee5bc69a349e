#pragma once
// Registers the battle scene's component types by name for the layout files.
namespace runemarch {

void RegisterBattleComponents();

}  // namespace runemarch
