#pragma once
// Creates one object of every scene class and registers it with the demo
// under its name, in the production's registration order:
// participation, fivefold, bauhaus, wovenmesh, sextuplet, concentric, globe,
// trollheim, credits, greetings. Classes not yet written are left out; the
// timeline's entries for them stay unbound.

namespace democore {

class Demo;

void registerScenes(Demo& demo);

}  // namespace democore
