#pragma once
// How the executable starts the game: register the component types and the scenes, then load
// the start scene. The backends (window or off-screen renderer, audio, input, services) are the
// executable's choice and are installed before BootGame.
#include <string>

#include "platform/engine/Engine.h"

namespace runemarch {

// Registers every component type the shell's layouts name (the UI toolkit's, the shell's, its
// popups and widgets, and the services on the persistent object); safe to call again.
void RegisterGameComponents();

// The scene layout files by build index: 0 start, 1 menu, 2/4/5 battle (layout modes 1/2/3),
// 3 deck editor. False (logged) when a file cannot be read.
bool RegisterGameScenes(platform::engine::Engine& engine);

struct BootOptions {
    // Folder of the layout files (scenes in its "scenes" subfolder); empty: the game's own.
    std::string layoutsFolder;
};

// Registers components and scenes, installs the template resolver over the layout folder when
// none is installed, and loads the start scene at once. False when the start scene is missing.
bool BootGame(platform::engine::Engine& engine, const BootOptions& options = {});

// The scene files' folder in use.
std::string ScenesFolder();

}  // namespace runemarch
