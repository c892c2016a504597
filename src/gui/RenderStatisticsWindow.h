#pragma once
// Small read-only panel with the frame's render counters.

#include <string>
#include <vector>

#include "gui/GUIWindow.h"

namespace demogui {

class RenderStatisticsWindow : public GUIWindow {
public:
    void init() override {}
    void draw() override;
    std::vector<std::string> lines() const;
};

}  // namespace demogui
