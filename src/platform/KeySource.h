#pragma once
// Where the system services read the keyboard from, in virtual-key numbers.
// The running program reads its window; tests install a scripted keyboard.

namespace democore {

class KeySource {
public:
    virtual ~KeySource() = default;
    // The key is down now.
    virtual bool isHeld(int virtualKey) const = 0;
    // A key-down for it arrived since the previous window event.
    virtual bool wasPressed(int virtualKey) const = 0;
};

}  // namespace democore
