#pragma once
// The campaign screens' component types (map, level button, level popup and its card tile, loot
// preview and its tile), registered by name for layout files; safe to call again.
namespace runemarch {

void RegisterCampaignComponents();
// Back to a fresh process (tests): the screens' static instances.
void ResetCampaignStatics();

}  // namespace runemarch
