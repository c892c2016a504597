#pragma once
// The interface every scene implements. The demo owns its scenes, calls init
// once (again on a forced re-initialisation), update once per 10 ms step while
// a timeline entry of the scene is active, and draw once per frame.

#include <memory>

namespace democore {

class Scene {
public:
    Scene() = default;
    virtual ~Scene() = default;

    Scene& operator=(const Scene&) = delete;

    virtual void init() = 0;
    // Called on every scene before a forced re-initialisation.
    virtual void release() {}
    // One fixed 10 ms simulation step.
    virtual void update() = 0;
    virtual void draw() = 0;

    // A copy of the scene's whole running state, which a checkpoint of the
    // simulation keeps to start again from; null (the default) for a scene
    // that cannot be copied.
    virtual std::unique_ptr<Scene> snapshot() const { return nullptr; }

    // Written by the demo before the entry's update steps of each frame.
    void setProgress(float value) { progress = value; }
    float getProgress() const { return progress; }

protected:
    // Only a scene's own snapshot copies it.
    Scene(const Scene&) = default;

    // Fraction of the current timeline entry elapsed, 0..1.
    float progress = 0.0f;
};

}  // namespace democore
