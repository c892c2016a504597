#pragma once
// The names of other groups, one after another down the left edge of the
// screen, over a white stepped band on the left. Timing comes from the
// scene's progress and its parameters.

#include <string>
#include <vector>

#include "math/Vector3.h"
#include "scenes/Scene.h"

namespace democore {

class Greetings : public Scene {
public:
    void init() override;
    void update() override;
    void draw() override;

    // Built content, for tests and tools.
    const std::vector<std::string>& getGreetings() const { return greetings; }
    // Band corners, x and y as fractions of the window size.
    const std::vector<Vector3>& getBandPoints() const { return bandPoints; }

    // The band's vertical step is at least this, so a "background_y" range
    // reaching 0 or below still ends the band (at most 361 points).
    static constexpr float kMinBandStep = 0.005f;

    // Alpha of name i of n at progress p with the window ("greetstart",
    // "greetend") of the namespace "greetings".
    static float nameAlpha(int i, int n, float p);

private:
    void drawBand();

    Vector3 eye{0.0f, 0.0f, -10.0f};
    Vector3 target{0.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    std::vector<std::string> greetings;
    std::vector<Vector3> bandPoints;
};

}  // namespace democore
