// TextureManager: decodes the pictures of the graphics directory, keeps the
// script's per-name texture parameters and render-target images, uploads
// everything as OpenGL textures and binds them by name to texture units or,
// for render targets, to the framebuffer object of their size.

#include "render/TextureManager.h"
#include "base/ProcessWide.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/DemoSystem.h"
#include "render/FBOManager.h"
#include "render/RenderStatistics.h"

namespace democore {

namespace {

// Pictures and parameters are collected by name first, then uploadTextures turns them into OpenGL
// textures under the same names, and only after that can bindTexture and bindTextureFBO find them.
// boundNames_ remembers the last name bound to each unit, with this constant standing for none,
// and bindTexture compares sampling parameters against it. Render targets also need initFBOManager
// to have run. Uploading and binding require a current OpenGL context.
const char* const kNoTexture = "no texture";

// The length test comes first because the subtraction is unsigned and would wrap for a text
// shorter than the suffix. For "sky.jpg" and "jpg" the comparison starts at 7 - 3 = 4. Case
// matters, so "sky.JPG" does not match.
bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Side lengths that uploadImage may send straight to glTexImage2D, provided the picture is square
// and wants no mipmaps. Others, 2048 included, go through gluBuild2DMipmaps.
bool isSinglePathSize(int side)
{
    return side == 32 || side == 64 || side == 128 || side == 256 || side == 512 || side == 1024;
}

}  // namespace

TextureManager::TextureManager()
{
    for (std::string& name : boundNames_) {
        name = kNoTexture;
    }
}

TextureManager::~TextureManager() = default;

TextureManager& getTextureManager()
{
    return processWide<TextureManager>();
}

// Calling this again replaces the previous FBO manager, and every unit is recorded as having no
// texture.
void TextureManager::initFBOManager()
{
    logLine("starting up FBO manager");
    fboManager_ = std::make_unique<FBOManager>();
    for (std::string& name : boundNames_) {
        name = kNoTexture;
    }
}

void TextureManager::loadImages(const std::string& directory)
{
    std::vector<std::string> names;
    listDirectory(directory, names, true);
    DemoSystem& system = getDemoSystem();
    // One step to load each file and one to upload it.
    system.addLoadingTotal(static_cast<int>(names.size()) * 2);
    for (const std::string& name : names) {
        const bool jpeg = endsWith(name, "jpg");
        const bool png = endsWith(name, "png");
        if (jpeg || png) {
            // Whichever loader is used, the buffer must hold four bytes per pixel, since
            // uploadImage rejects other lengths.
            std::optional<Image> image = jpeg ? loadImageRGB(directory + name) : loadImageRGBA(directory + name);
            // A picture that cannot be decoded adds no entry, but its loading step is still
            // counted below so that the bar moves on.
            if (image) {
                images_[name] = std::move(*image);
            }
            system.addLoadingDone(1);
        } else {
            logLine("non-image file " + name + " found in graphics directory!");
        }
        system.drawLoadingBar();
    }
}

// Replaces an image of the same name. A texture already made from the old one stays in use until
// the next upload.
void TextureManager::addImage(const std::string& name, Image image)
{
    images_[name] = std::move(image);
}

Image* TextureManager::getImage(const std::string& name)
{
    auto found = images_.find(name);
    return found == images_.end() ? nullptr : &found->second;
}

void TextureManager::setTextureParameters(const std::string& name, const TextureParameters& parameters)
{
    parameters_[name] = parameters;
}

const TextureParameters* TextureManager::getTextureParameters(const std::string& name) const
{
    auto found = parameters_.find(name);
    return found == parameters_.end() ? nullptr : &found->second;
}

const Texture* TextureManager::getTexture(const std::string& name) const
{
    auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : &found->second;
}

const std::string& TextureManager::getBoundName(int unitIndex) const
{
    // Static because the function returns a reference, which has to outlive the call when the
    // index is out of range.
    static const std::string none = kNoTexture;
    return unitIndex >= 0 && unitIndex < kTextureUnitCount ? boundNames_[unitIndex] : none;
}

// Can be called again after more images were added: uploadImage skips textures whose pixels have
// already been released, and makes those with pixels anew.
void TextureManager::uploadTextures()
{
    logLine("uploading textures to OpenGL");
    // Gives the placeholder name default parameters, so a unit with nothing bound compares like
    // one holding a default texture.
    parameters_[kNoTexture] = TextureParameters();
    glEnable(GL_TEXTURE_2D);
    DemoSystem& system = getDemoSystem();

    int count = 0;
    long long byteTotal = 0;
    for (auto& [name, image] : images_) {
        auto parameterEntry = parameters_.find(name);
        if (parameterEntry == parameters_.end()) {
            parameterEntry = parameters_.emplace(name, TextureParameters()).first;
        }
        const TextureParameters parameters = parameterEntry->second;

        if (uploadImage(name, image, parameters)) {
            ++count;
            // Widened before multiplying so that large pictures do not overflow int. A 256 x 256
            // picture counts as 262144 bytes, logged as 262k if it is the only one; mipmap levels
            // are not included.
            byteTotal += static_cast<long long>(image.width) * image.height * 4;
        }
        // Runs whether or not the upload took place. The image entry itself stays in the map,
        // because bindTextureFBO still looks it up for its size.
        if (!parameters.retain) {
            image.releasePixels();
        }
        system.addLoadingDone(1);
        system.drawLoadingBar();
    }
    logLine("uploaded " + std::to_string(count) +
            " textures, total video memory usage: " + std::to_string(byteTotal / 1000) + "k");
}

// Acts on the texture bound to the active unit, so the caller has to select the unit first.
void TextureManager::useResetSampling()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Returns true only when a new OpenGL texture was made; a skipped, disabled or rejected upload
// gives false. The new texture is left bound to whichever unit was active, and boundNames_ is not
// updated here.
bool TextureManager::uploadImage(const std::string& name, Image& image, const TextureParameters& parameters)
{
    // A texture made by an earlier call whose buffer is gone stays as it
    // is: uploading again would replace the picture with a blank one.
    auto existing = textures_.find(name);
    const bool alreadyUploaded = existing != textures_.end() && !image.hasPixels() && !image.blank;
    // A render target whose block was incomplete has no pixels, and a
    // buffer of the wrong length would be read past its end.
    const size_t expectedBytes = static_cast<size_t>(image.width > 0 ? image.width : 0) *
                                 static_cast<size_t>(image.height > 0 ? image.height : 0) * 4;
    // Blank images get their zeroed buffer only now, for example 512 * 512 * 4 = 1048576 bytes.
    // Clearing the flag matters for later calls: once the buffer is released, the image counts as
    // already uploaded and what was rendered into its texture is kept.
    if (parameters.upload && !alreadyUploaded && image.blank) {
        image.pixels.assign(expectedBytes, 0);
        image.blank = false;
    }
    const bool uploadable = image.hasPixels() && image.pixels.size() == expectedBytes;
    if (parameters.upload && !alreadyUploaded && !uploadable) {
        logLine("texture " + name + " has no pixels, not uploaded");
    } else if (parameters.upload && !alreadyUploaded) {
        // The old texture is deleted before its record is overwritten, since its id would
        // otherwise be lost and its memory leaked.
        if (existing != textures_.end() && existing->second.id != 0xFFFFFFFFu) {
            glDeleteTextures(1, &existing->second.id);
        }
        Texture texture;
        texture.parameters = parameters;
        glGenTextures(1, &texture.id);
        glBindTexture(GL_TEXTURE_2D, texture.id);
        const unsigned char* pixels = image.pixels.data();
        // This path uploads a single level, so the minifying filter must be one without mipmaps;
        // OpenGL treats a texture with missing levels as incomplete when a mipmap filter is set.
        if (isSinglePathSize(image.width) && image.height == image.width && !parameters.mipmap) {
            const GLint filter = parameters.filter ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, 4, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            // Scales sides that are not powers of two and builds the full chain of levels that the
            // trilinear filter above needs. The filter parameter is not consulted on this path.
            gluBuild2DMipmaps(GL_TEXTURE_2D, 4, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        }
        textures_[name] = texture;
        return true;
    }
    return false;
}

// The file is decoded before anything is replaced, so a half-written or missing picture leaves the
// old image and texture in place. The new image arrives with pixels, which makes uploadImage
// replace the texture instead of treating it as already uploaded.
bool TextureManager::reloadImage(const std::string& directory, const std::string& name)
{
    const bool jpeg = endsWith(name, "jpg");
    std::optional<Image> image = jpeg ? loadImageRGB(directory + name) : loadImageRGBA(directory + name);
    if (!image || !image->hasPixels()) {
        logLine("picture " + name + " could not be read again, keeping the old one");
        return false;
    }
    auto parameterEntry = parameters_.find(name);
    const TextureParameters parameters =
        parameterEntry == parameters_.end() ? TextureParameters() : parameterEntry->second;
    images_[name] = std::move(*image);
    Image& stored = images_[name];
    // uploadImage binds the new texture to the active unit, so a fixed unit is chosen rather than
    // whichever was used last.
    glActiveTexture(GL_TEXTURE0);
    const bool uploaded = uploadImage(name, stored, parameters);
    if (!parameters.retain) {
        stored.releasePixels();
    }
    // The unit's texture changed under it: the next bind sets it again.
    for (std::string& bound : boundNames_) {
        bound = kNoTexture;
    }
    // Also false when the upload parameter is off, although the stored image has been replaced by
    // then.
    return uploaded;
}

// The unit is an OpenGL constant from GL_TEXTURE0 to GL_TEXTURE7, not an index. An invalid unit or
// unknown name is logged and leaves the current bindings alone.
void TextureManager::bindTexture(const std::string& name, unsigned int unit)
{
    if (unit < GL_TEXTURE0 || unit > GL_TEXTURE7) {
        // Signed arithmetic keeps the message readable when a plain index is passed by mistake: 3
        // is reported as 3 - 33984 = -33981 instead of a huge unsigned number.
        const long long index = static_cast<long long>(unit) - static_cast<long long>(GL_TEXTURE0);
        logLine("trying to bind texture " + name + " to an invalid texture unit << " + std::to_string(index) + "!");
        return;
    }
    auto found = textures_.find(name);
    if (found == textures_.end()) {
        logLine("trying to bind texture " + name + " that does not exist!");
        return;
    }
    // GL_TEXTURE2 gives index 2; the range check above keeps it between 0 and 7.
    const int index = static_cast<int>(unit - GL_TEXTURE0);

    // The filter and wrap modes are changed when they differ from those of the
    // texture last bound to this unit. The calls act on the texture bound to
    // the active unit at this moment, before the new one is bound.
    const TextureParameters defaults;
    const TextureParameters* wanted = getTextureParameters(name);
    const TextureParameters* previous = getTextureParameters(boundNames_[index]);
    // Names without parameters are compared as if they had the defaults, on both sides, so neither
    // pointer is null below.
    if (wanted == nullptr) {
        wanted = &defaults;
    }
    if (previous == nullptr) {
        previous = &defaults;
    }
    if (wanted->filter != previous->filter) {
        const GLint filter = wanted->filter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    if (wanted->wrap != previous->wrap) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    glActiveTexture(unit);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, found->second.id);
    // dumpUnusedImages reports the textures whose flag is still unset.
    found->second.used = true;

    // Must follow the comparison above, which needs the name of the texture bound before this one.
    boundNames_[index] = name;
    ++getRenderStatistics().texturesBound;
}

void TextureManager::unbindTextures()
{
    // Counts down so that unit 0 is the active one afterwards. The texture objects stay bound;
    // their sampling is reset and 2D texturing is switched off on each unit.
    for (int i = kTextureUnitCount - 1; i >= 0; --i) {
        glActiveTexture(GL_TEXTURE0 + i);
        useResetSampling();
        glDisable(GL_TEXTURE_2D);
    }
}

// Needs both records of the name: the image supplies the size and the texture supplies the OpenGL
// id. The texture therefore has to be uploaded before it can be rendered into. Each failed check
// logs its reason and leaves the current framebuffer as it was.
void TextureManager::bindTextureFBO(const std::string& name)
{
    const Image* image = getImage(name);
    if (image == nullptr) {
        logLine("TextureManager::bindTextureFBO - can't find image " + name);
        return;
    }
    const Texture* texture = getTexture(name);
    if (texture == nullptr) {
        logLine("TextureManager::bindTextureFBO - can't find texture " + name);
        return;
    }
    // Framebuffer objects are chosen by one side length, so the image has to be square and of a
    // size that FBOManager accepts.
    if (image->width != image->height || !FBOManager::isFramebufferSize(image->width)) {
        logLine("Trying to bind texture " + name + " to a FBO but there is no suitable FBO available!");
        return;
    }
    if (!fboManager_) {
        logLine("TextureManager::bindTextureFBO - FBO manager not started, cannot bind " + name);
        return;
    }
    fboManager_->bindTextureFBOOfSize(image->width, texture->id);
}

void TextureManager::unbindFBO()
{
    // Does nothing before initFBOManager has run, so callers need no check of their own.
    if (fboManager_) {
        fboManager_->unbindFBO();
    }
}

void TextureManager::dumpUnusedImages()
{
    logLine("");
    logLine("TextureManager::dumpUnusedImages()");
    logLine("-------------------");
    for (const auto& [name, texture] : textures_) {
        // bindTexture sets this flag and bindTextureFBO does not, so a texture that was only
        // rendered into is listed as unused.
        if (!texture.used) {
            logLine("  unused texture: " + name);
        }
    }
    logLine("");
}

}  // namespace democore
