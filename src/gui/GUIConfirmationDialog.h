#pragma once
// Yes / no dialog; its result is "1" for yes and "0" for no.

#include "gui/GUIDialog.h"

namespace demogui {

class GUIConfirmationDialog : public GUIDialog {
public:
    void init() override;
    void open() override;
    std::string getResult() const override { return std::to_string(answer); }
    void onButton(const std::string& name) override;
    int getAnswer() const { return answer; }

private:
    int answer = 0;
};

}  // namespace demogui
