#pragma once
// Small read-only panel: frame rate, demo time, end time, jump time and the
// name of the current view.

#include <string>
#include <vector>

#include "gui/GUIWindow.h"

namespace demogui {

class GeneralInfoWindow : public GUIWindow {
public:
    void init() override {}
    void draw() override;
    // The lines the panel shows now.
    std::vector<std::string> lines() const;
};

// "timeline view", "spline editor view" or "parameter view".
std::string viewName(int view);

}  // namespace demogui
