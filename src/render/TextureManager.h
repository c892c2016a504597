#pragma once
// The process-wide registry of pictures and OpenGL textures, addressed by
// name. Pictures are decoded from data/graphics/ at start-up, the script adds
// blank render-target images and per-name parameters, and everything is
// uploaded at once; effects then bind textures by name to texture units or
// bind a render-target texture as the colour buffer of a framebuffer object.

#include <map>
#include <memory>
#include <string>

#include "render/Image.h"
#include "render/TextureParameters.h"

namespace democore {

class FBOManager;

// GL_TEXTURE0: units are passed as GL_TEXTURE0 + n, as OpenGL names them.
constexpr unsigned int kTextureUnit0 = 0x84C0;
constexpr int kTextureUnitCount = 8;

struct Texture {
    TextureParameters parameters;   // copy of the name's flags at upload
    unsigned int id = 0xFFFFFFFFu;  // OpenGL texture name; all bits set until generated
    bool used = false;              // set by the first bindTexture
};

class TextureManager {
public:
    TextureManager();
    ~TextureManager();

    // Logs "starting up FBO manager", builds the framebuffer objects (needs a
    // current OpenGL context) and resets the per-unit bookkeeping.
    void initFBOManager();

    // Decodes every .jpg and .png file of the directory (listed lowercased)
    // under its lowercased file name; other files log one line each.
    void loadImages(const std::string& directory = "data/graphics/");

    // Stores the image under the name, replacing an entry of that name.
    void addImage(const std::string& name, Image image);
    // The image, or null.
    Image* getImage(const std::string& name);

    // Stores the parameters for the name, replacing an entry of that name.
    void setTextureParameters(const std::string& name, const TextureParameters& parameters);
    // The parameters stored for the name, or null.
    const TextureParameters* getTextureParameters(const std::string& name) const;
    // Every stored parameter entry in name order (the script writer lists them).
    const std::map<std::string, TextureParameters>& getTextureParameterTable() const { return parameters_; }

    // Creates an OpenGL texture for every image whose upload flag is set, in
    // name order: square 32..1024 images without the mipmap flag as one level
    // with the name's filter, everything else mipmapped. Releases the pixel
    // buffers not marked retain.
    void uploadTextures();

    // Decodes one picture of the directory again and replaces its pixels and
    // texture; a file that cannot be read leaves the old picture (logged).
    bool reloadImage(const std::string& directory, const std::string& name);

    // Binds the named texture to a unit (GL_TEXTURE0 + n, n in 0..7) and
    // enables 2D texturing there. Unknown names and bad units log one line
    // and change nothing.
    void bindTexture(const std::string& name, unsigned int unit = kTextureUnit0);
    // Resets units 7..0 (linear filtering, repeat, 2D texturing off); leaves
    // unit 0 active. The sampling is a property of the texture bound on each
    // unit, so a mipmapped texture reset this way samples its base level.
    void unbindTextures();
    // Linear filtering of the base level and repeat for the texture bound on
    // the active unit: the sampling unbindTextures leaves a texture in.
    static void useResetSampling();

    // Makes the named render-target texture the colour buffer of the
    // framebuffer object of its size (square 32..2048) and sets the viewport to
    // it; any other size logs the "no suitable FBO" line.
    void bindTextureFBO(const std::string& name);
    // Back to the window with the window-sized viewport.
    void unbindFBO();

    // Logs the textures that were never bound with bindTexture.
    void dumpUnusedImages();

    // The texture record, or null (no log line: for diagnostics and tests).
    const Texture* getTexture(const std::string& name) const;
    // The name last bound to a unit index 0..7 ("no texture" at first).
    const std::string& getBoundName(int unitIndex) const;
    // Null until initFBOManager.
    FBOManager* getFBOManager() { return fboManager_.get(); }

private:
    // Uploads one picture under its name (replacing its texture); true when
    // a texture was made.
    bool uploadImage(const std::string& name, Image& image, const TextureParameters& parameters);

    std::map<std::string, Image> images_;
    std::map<std::string, Texture> textures_;
    std::map<std::string, TextureParameters> parameters_;
    std::string boundNames_[kTextureUnitCount];
    std::unique_ptr<FBOManager> fboManager_;
};

// The single texture manager, created on first use.
TextureManager& getTextureManager();

}  // namespace democore
