#pragma once
// Shows the start-up settings window (ConfigWindow) in a small window of its
// own before the demo window exists, and settles the ConfigDialog with the
// choices: accepted with "+" or Enter, cancelled with "-", Escape or the
// close box.

#include <string>

namespace democore {
class ConfigDialog;
}

namespace demogui {

// True when accepted (the dialog then holds the choices). When no window can
// be opened the preset settles the dialog as before (config.run()).
bool runConfigWindow(democore::ConfigDialog& config, bool developerMode, const std::string& title);

}  // namespace demogui
