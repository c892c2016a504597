// Sends a material's colours and shininess to the fixed-function pipeline.

#include "render/Material.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "render/RenderStatistics.h"

namespace democore {

namespace {

// Copies a material into OpenGL's current material state. Material::apply() passes each selected
// colour through sendColor(), which takes the alpha from effectiveAlpha() rather than straight
// from the colour's field.
void sendColor(GLenum property, const Color4& color)
{
    const GLfloat values[4] = {color.r, color.g, color.b, color.effectiveAlpha()};
    glMaterialfv(GL_FRONT_AND_BACK, property, values);
}

}  // namespace

// A property whose flag is false keeps whatever value OpenGL last had, possibly from the material
// applied before.
void Material::apply(bool useDiffuse, bool useAmbient, bool useSpecular, bool useEmission, bool useShininess) const
{
    if (useDiffuse) {
        sendColor(GL_DIFFUSE, diffuse);
    }
    if (useAmbient) {
        sendColor(GL_AMBIENT, ambient);
    }
    if (useSpecular) {
        sendColor(GL_SPECULAR, specular);
    }
    if (useEmission) {
        sendColor(GL_EMISSION, emission);
    }
    if (useShininess) {
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
    }
    getRenderStatistics().materialsBound++;
}

}  // namespace democore
