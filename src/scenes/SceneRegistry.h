#pragma once
// Creates one object of every scene class, named, in the production's
// registration order: participation, fivefold, bauhaus, wovenmesh,
// sextuplet, concentric, globe, trollheim, credits, greetings. A timeline
// entry naming any other scene stays unbound.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scenes/Scene.h"

namespace democore {

using NamedScene = std::pair<std::string, std::unique_ptr<Scene>>;

std::vector<NamedScene> createScenes();

}  // namespace democore
