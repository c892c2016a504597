#pragma once
// Fixed-function lighting material: four colours and a shininess, sent to
// OpenGL for both faces. The script's material blocks fill these.

#include "math/Color4.h"

namespace democore {

class Material {
public:
    Color4 diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Color4 ambient{1.0f, 1.0f, 1.0f, 1.0f};
    Color4 specular{0.0f, 0.0f, 0.0f, 1.0f};
    Color4 emission{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 1.0f;

    // Sends each property whose flag is set (glMaterial on GL_FRONT_AND_BACK)
    // and counts one "materials bound".
    void apply(bool useDiffuse = true, bool useAmbient = true, bool useSpecular = true, bool useEmission = true,
               bool useShininess = true) const;
};

}  // namespace democore
