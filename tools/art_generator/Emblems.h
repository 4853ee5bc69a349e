#pragma once
// The emblem shapes of the placeholder art, in unit space: x to the right, y downwards, each shape
// fitting the square from -1 to 1. A distance is negative inside.
#include <string>
#include <vector>

#include "tools/art_generator/Raster.h"

namespace art {

struct Emblem {
    Sdf shape;   // the silhouette
    Sdf detail;  // engraved lines drawn darker over the fill; may be empty
};

// False for an unknown name.
bool FindEmblem(const std::string& name, Emblem& out);
// Every emblem name, sorted.
std::vector<std::string> EmblemNames();
// The emblems cards draw from when the manifest names none (clear silhouettes only).
const std::vector<std::string>& CardEmblemCycle();

}  // namespace art
