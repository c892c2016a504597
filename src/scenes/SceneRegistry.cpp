// The production's scene set, created by name.

#include "scenes/SceneRegistry.h"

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

// Builds a fresh set of scenes on each call and hands sole ownership to the caller, pairing each
// object with a lowercase name. Only constructors run here; no scene's init is called.
std::vector<NamedScene> createScenes()
{
    std::vector<NamedScene> scenes;
    // The pair is built in place, and the pointer to the concrete class converts to one to Scene.
    // A NamedScene holds a unique_ptr, so it can be moved but not copied.
    scenes.emplace_back("participation", std::make_unique<Participation>());
    scenes.emplace_back("fivefold", std::make_unique<Fivefold>());
    scenes.emplace_back("bauhaus", std::make_unique<Bauhaus>());
    scenes.emplace_back("wovenmesh", std::make_unique<Wovenmesh>());
    scenes.emplace_back("sextuplet", std::make_unique<Sextuplet>());
    scenes.emplace_back("concentric", std::make_unique<Concentric>());
    scenes.emplace_back("globe", std::make_unique<Globe>());
    scenes.emplace_back("trollheim", std::make_unique<Trollheim>());
    scenes.emplace_back("credits", std::make_unique<Credits>());
    scenes.emplace_back("greetings", std::make_unique<Greetings>());
    return scenes;
}

}  // namespace democore
