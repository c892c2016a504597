// The colour types' OpenGL senders: what reaches the current colour.

#include "RenderTestSupport.h"

#include "math/Color3.h"
#include "math/Color4.h"

namespace {

// Reads the colour back from OpenGL's state, so the senders are tested without drawing anything.
std::array<float, 4> currentColor()
{
    std::array<float, 4> rgba{};
    glGetFloatv(GL_CURRENT_COLOR, rgba.data());
    return rgba;
}

// The tolerance absorbs float rounding in products such as 0.6 * 0.5.
void expectColor(float r, float g, float b, float a)
{
    const std::array<float, 4> c = currentColor();
    EXPECT_NEAR(c[0], r, 1e-6f);
    EXPECT_NEAR(c[1], g, 1e-6f);
    EXPECT_NEAR(c[2], b, 1e-6f);
    EXPECT_NEAR(c[3], a, 1e-6f);
}

}  // namespace

TEST(ColorSendGL, SendersSetTheCurrentColour)
{
    VELLA_REQUIRE_WINDOW();
    const Color3 colour(0.2f, 0.4f, 0.6f);
    colour.sendWithAlpha(0.3f);
    expectColor(0.2f, 0.4f, 0.6f, 0.3f);
    // The alpha of 0.3 sent just before must not survive: sendScaled halves the channels (0.2 to
    // 0.1) and sets alpha to 1.
    colour.sendScaled(0.5f);
    expectColor(0.1f, 0.2f, 0.3f, 1.0f);
    colour.sendScaledWithAlpha(0.5f, 0.7f);
    expectColor(0.1f, 0.2f, 0.3f, 0.7f);

    // Alpha goes out multiplied by fade.
    Color4 faded;
    faded.set(1.0f, 1.0f, 1.0f, 0.5f);
    faded.send();
    expectColor(1.0f, 1.0f, 1.0f, 0.5f);
    faded.fade = 0.5f;
    faded.send();
    expectColor(1.0f, 1.0f, 1.0f, 0.25f);
    // The current colour stays in the context, so white is put back for whatever draws next.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
