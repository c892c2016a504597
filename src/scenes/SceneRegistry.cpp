// The production's scene set, registered by name.

#include "scenes/SceneRegistry.h"

#include <memory>

#include "core/Demo.h"
#include "scenes/Bauhaus.h"
#include "scenes/Concentric.h"
#include "scenes/Credits.h"
#include "scenes/Fivefold.h"
#include "scenes/Globe.h"
#include "scenes/Greetings.h"
#include "scenes/Participation.h"
#include "scenes/Sextuplet.h"
#include "scenes/Trollheim.h"
#include "scenes/Wovenmesh.h"

namespace democore {

void registerScenes(Demo& demo)
{
    demo.addScene("participation", std::make_unique<Participation>());
    demo.addScene("fivefold", std::make_unique<Fivefold>());
    demo.addScene("bauhaus", std::make_unique<Bauhaus>());
    demo.addScene("wovenmesh", std::make_unique<Wovenmesh>());
    demo.addScene("sextuplet", std::make_unique<Sextuplet>());
    demo.addScene("concentric", std::make_unique<Concentric>());
    demo.addScene("globe", std::make_unique<Globe>());
    demo.addScene("trollheim", std::make_unique<Trollheim>());
    demo.addScene("credits", std::make_unique<Credits>());
    demo.addScene("greetings", std::make_unique<Greetings>());
}

}  // namespace democore
