#pragma once
// The keyboard and mouse wheel as the poetry disk reads them each frame, in
// virtual-key numbers. The running program reads the window; tests script it.

namespace poemdisk {

class KeyInput {
public:
    virtual ~KeyInput() = default;
    // The key is down now.
    virtual bool isHeld(int virtualKey) const = 0;
    // The key went down since the previous frame.
    virtual bool wasPressed(int virtualKey) const = 0;
    // Wheel notches turned since the previous frame (positive: away from the user).
    virtual float wheelNotches() { return 0.0f; }
};

}  // namespace poemdisk
