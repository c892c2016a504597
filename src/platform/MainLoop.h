#pragma once
// The program's frame loop. Natively the loop runs inside the call; in a
// browser the page must get control back after every frame, so the browser
// calls the frame once per display refresh and the call never returns.

#include <functional>

namespace democore {

// Calls frame() until it returns false, then finish(). Natively returns
// finish()'s value. In a browser it returns nothing: the page's
// `Module.onExit` gets finish()'s value as the program's exit status.
int runMainLoop(std::function<bool()> frame, std::function<int()> finish);

}  // namespace democore
