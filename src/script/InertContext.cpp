/*
 * Runs nothing, yet both state queries answer true, so a loop driven by isRunning() needs another
 * way to end.
 */
#include "script/InertContext.h"

namespace democore {

void InertContext::handleDeveloperKeys() {}

bool InertContext::isInitialized()
{
    return true;
}

bool InertContext::isRunning()
{
    return true;
}

void InertContext::initScenes() {}
void InertContext::start() {}
void InertContext::stop() {}
void InertContext::update() {}
void InertContext::draw() {}

}  // namespace democore
