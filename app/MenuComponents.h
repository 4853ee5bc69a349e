#pragma once
// The menu scene's component types (menu controller, top bar, fly animation, settings, rank
// popups and loot tile), registered by name for layout files; safe to call again.
namespace runemarch {

void RegisterMenuComponents();
// Back to a fresh process (tests): the menu's static instances and links.
void ResetMenuStatics();

}  // namespace runemarch
