// The production's scene set, registered by name.

#include "scenes/SceneRegistry.h"

#include <memory>

#include "core/Demo.h"
#include "scenes/Concentric.h"
#include "scenes/Credits.h"
#include "scenes/Greetings.h"
#include "scenes/Trollheim.h"
#include "scenes/Wovenmesh.h"

namespace democore {

void registerScenes(Demo& demo)
{
    // Registration order: participation, fivefold, bauhaus come first.
    demo.addScene("wovenmesh", std::make_unique<Wovenmesh>());
    // sextuplet
    demo.addScene("concentric", std::make_unique<Concentric>());
    // globe
    demo.addScene("trollheim", std::make_unique<Trollheim>());
    demo.addScene("credits", std::make_unique<Credits>());
    demo.addScene("greetings", std::make_unique<Greetings>());
}

}  // namespace democore
