#pragma once
// The title, the makers' names and the party line fade in at fixed moments
// of the entry over up to four coloured rectangles that slide and fade. All
// timing comes from the scene's progress and its parameters.

#include <string>

#include "math/Vector3.h"
#include "scenes/Scene.h"

namespace democore {

class Credits : public Scene {
public:
    // One text of the credits: drawn at (x, y) pixels, shown over the
    // progress window [w0, w1] as a bump or, when hold is set, a hold.
    struct Line {
        const char* text;
        float x;
        float y;
        float w0;
        float w1;
        bool hold;
    };
    static constexpr int kLineCount = 5;
    static const Line kLines[kLineCount];

    void init() override {}
    void update() override;
    void draw() override;
    std::unique_ptr<Scene> snapshot() const override;

    // The text's alpha at progress p; the title's x also slides with p.
    static float lineAlpha(const Line& line, float p);
    // Alpha of rectangle i (1 … 4) at progress p from the namespace
    // "credits", or a negative value when it is not drawn at all.
    static float rectangleAlpha(int i, float p);

private:
    Vector3 eye{0.0f, 0.0f, -10.0f};
    Vector3 target{0.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
};

}  // namespace democore
