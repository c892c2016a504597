#pragma once
// A message with an "ok" button; its result is the finished flag ("1").

#include "gui/GUIDialog.h"

namespace demogui {

class GUIInfoDialog : public GUIDialog {
public:
    void init() override;
    void open() override;
    std::string getResult() const override { return finished ? "1" : "0"; }
    void onButton(const std::string& name) override;
};

}  // namespace demogui
