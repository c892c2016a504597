#pragma once
// The window's drawing area and the perspective used by setPerspective:
// near and far planes, vertical field of view, size in pixels.

namespace democore {

class Viewport {
public:
    // Stores the size (height at least 1), sets the OpenGL viewport and
    // re-applies the perspective. Needs a current GL context.
    void resize(int width, int height);

    // Store and re-apply the perspective (need a current GL context).
    void setFov(float degrees);
    void setPerspective(float degrees, float nearPlane, float farPlane);

    // Loads the perspective into the projection matrix and leaves the
    // model-view matrix selected with identity.
    void applyPerspective() const;

    // First-time OpenGL state: viewport, perspective, shading, depth test,
    // hints, texturing.
    void initGL(int width, int height);

    float getFov() const { return fov; }
    float getNear() const { return nearPlane; }
    float getFar() const { return farPlane; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    float getAspect() const { return static_cast<float>(width) / static_cast<float>(height); }
    // The factor on line widths and point sizes drawn straight to the
    // screen: they keep their share of the picture at any size, as chosen
    // for a picture 720 pixels high.
    float lineFactor() const { return static_cast<float>(height) / 720.0f; }

private:
    float nearPlane = 0.1f;
    float farPlane = 1000.0f;
    float fov = 45.0f;
    int width = 1024;
    int height = 768;
};

}  // namespace democore
