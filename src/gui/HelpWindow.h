#pragma once
// Small read-only panel listing the developer keys; sizes itself to its lines.

#include <string>
#include <vector>

#include "gui/GUIWindow.h"

namespace demogui {

class HelpWindow : public GUIWindow {
public:
    void init() override {}
    void draw() override;
    static const std::vector<std::string>& lines();
    // Width 170, height to fit the lines.
    void fitToLines();
};

}  // namespace demogui
