#pragma once
// Creates one object of every scene class and registers it with the demo
// under its name, in the production's registration order:
// participation, fivefold, bauhaus, wovenmesh, sextuplet, concentric, globe,
// trollheim, credits, greetings. A timeline entry naming any other scene
// stays unbound.

namespace democore {

class Demo;

void registerScenes(Demo& demo);

}  // namespace democore
