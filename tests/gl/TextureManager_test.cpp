// Texture manager under a real context: the two upload paths, what is
// uploaded and released, the unit bookkeeping and its log lines, the unused
// list and loading a graphics directory.

#include "RenderTestSupport.h"

#include "render/RenderStatistics.h"

using namespace democore;
using rendertest::LogCapture;

namespace {

// Runs a TextureManager against a live OpenGL context and compares what it reports with what the
// driver holds. Pictures are registered with addImage or loadImages, sent by uploadTextures, then
// bound and reset. The helpers query GL directly by texture id, so filters, wrap modes and level
// sizes are read from the driver and not from the manager's records. Tests build their own
// manager, but the render statistics and the loading counters are reached through global
// accessors, so they are reset or compared as differences.
struct UploadCase {
    const char* name;
    int width;
    int height;
    bool filterLinear;
    bool mipmapFlag;
    // True when the flag asks for mipmaps, and also without the flag for the sizes in the table
    // that are not 256 x 256: 300 x 200, 512 x 256 and 2048 x 2048.
    bool expectMipmaps;
};

// Leaves unit 0 active with the texture bound there, behind the manager's back. A check of the
// active unit or its binding therefore has to come before a call to this helper.
GLint textureParameter(unsigned int id, GLenum parameter)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

// Works on whichever unit is active. GL reports width 0 for a level that was never specified, so
// level 1 tells whether a mipmap chain exists.
GLint levelWidth(unsigned int id, int level)
{
    glBindTexture(GL_TEXTURE_2D, id);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    return width;
}

// Fills the buffer with a sequence that repeats after 251 bytes, which is out of step with the row
// length. At 32 pixels a row has 128 bytes, so row 0 starts with 0 and row 1 with 128 * 7 % 251 =
// 143; flipped or shifted rows would show up in a comparison.
Image patternImage(int width, int height)
{
    Image image = createImage(width, height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = static_cast<unsigned char>((i * 7) % 251);
    }
    return image;
}

}  // namespace

TEST(TextureManagerGL, UploadPathsFollowSizeAndFlags)
{
    VELLA_REQUIRE_WINDOW();
    const UploadCase cases[] = {
        {"square256", 256, 256, true, false, false},  {"nearest256", 256, 256, false, false, false},
        {"mipflag256", 256, 256, true, true, true},   {"odd300x200", 300, 200, true, false, true},
        {"rect512x256", 512, 256, true, false, true}, {"big2048", 2048, 2048, true, false, true},
    };
    TextureManager textures;
    for (const UploadCase& c : cases) {
        textures.addImage(c.name, patternImage(c.width, c.height));
        // Cases with linear filtering and no mipmap flag get no parameters here, so the later
        // check for an entry also covers pictures that were never configured.
        if (!c.filterLinear || c.mipmapFlag) {
            TextureParameters parameters;
            parameters.filter = c.filterLinear;
            parameters.mipmap = c.mipmapFlag;
            textures.setTextureParameters(c.name, parameters);
        }
    }
    TextureParameters kept;
    kept.retain = true;
    textures.addImage("kept32", patternImage(32, 32));
    textures.setTextureParameters("kept32", kept);
    TextureParameters skipped;
    skipped.upload = false;
    textures.addImage("skipped64", patternImage(64, 64));
    textures.setTextureParameters("skipped64", skipped);

    // An incomplete render-target block leaves a 0 x 0 image.
    textures.addImage("empty0", createImage(0, 0));

    // Capturing starts after the pictures are registered, so the messages checked below come from
    // the upload onwards.
    LogCapture log;
    textures.uploadTextures();
    EXPECT_EQ(textures.getTexture("empty0"), nullptr);
    EXPECT_TRUE(log.contains("texture empty0 has no pixels, not uploaded\n"));

    for (const UploadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Texture* texture = textures.getTexture(c.name);
        ASSERT_NE(texture, nullptr);
        // Uploading alone does not mark a texture as used.
        EXPECT_FALSE(texture->used);
        const GLint minFilter = textureParameter(texture->id, GL_TEXTURE_MIN_FILTER);
        if (c.expectMipmaps) {
            EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
            EXPECT_EQ(textureParameter(texture->id, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
            EXPECT_GT(levelWidth(texture->id, 1), 0);
        } else {
            // Without mipmaps the filter flag picks the minification filter directly: nearest256
            // gives GL_NEAREST, square256 GL_LINEAR.
            EXPECT_EQ(minFilter, c.filterLinear ? GL_LINEAR : GL_NEAREST);
            EXPECT_EQ(levelWidth(texture->id, 1), 0);
        }
        EXPECT_EQ(textureParameter(texture->id, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        // Every picture gets a parameter entry; buffers not marked retain are released.
        EXPECT_NE(textures.getTextureParameters(c.name), nullptr);
        EXPECT_FALSE(textures.getImage(c.name)->hasPixels());
        // Only the pixel buffer is released; the image entry stays and still knows its size.
        EXPECT_EQ(textures.getImage(c.name)->width, c.width);
    }
    EXPECT_TRUE(textures.getImage("kept32")->hasPixels());
    EXPECT_EQ(textures.getTexture("skipped64"), nullptr);
    EXPECT_NE(textures.getTextureParameters("no texture"), nullptr);

    // Seven uploads at four bytes per pixel, mipmaps and the skipped picture not counted.
    const long long bytes = 3LL * 256 * 256 * 4 + 300 * 200 * 4 + 512 * 256 * 4 + 2048LL * 2048 * 4 + 32 * 32 * 4;
    // The sum is 18332032 bytes, and the integer division by 1000 makes the logged figure 18332k.
    // The empty picture is left out as well.
    EXPECT_TRUE(log.contains("     uploading textures to OpenGL\n"));
    EXPECT_TRUE(
        log.contains("     uploaded 7 textures, total video memory usage: " + std::to_string(bytes / 1000) + "k\n"))
        << log.text();

    // The single-level path hands the bytes over unchanged, top row first.
    const Image reference = patternImage(32, 32);
    std::vector<unsigned char> readBack(32 * 32 * 4);
    glBindTexture(GL_TEXTURE_2D, textures.getTexture("kept32")->id);
    // With a pack alignment of 1, GL writes rows without padding, which is the layout of the
    // vector it is compared with.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
    EXPECT_EQ(readBack, reference.pixels);
    // GL keeps an error flag until it is read, so this also catches errors raised by earlier calls
    // in the test.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Uploading again keeps the textures whose buffers are gone instead of
    // replacing their pictures with blank ones.
    const unsigned int firstId = textures.getTexture("square256")->id;
    textures.uploadTextures();
    EXPECT_EQ(textures.getTexture("square256")->id, firstId);
    EXPECT_EQ(textureParameter(firstId, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
}

TEST(TextureManagerGL, BindingKeepsUnitBookkeepingAndRejectsBadRequests)
{
    VELLA_REQUIRE_WINDOW();
    TextureManager textures;
    textures.addImage("a.png", createImage(32, 32));
    textures.addImage("b.png", createImage(64, 64));
    textures.addImage("never.png", createImage(32, 32));
    textures.uploadTextures();
    // Clears the shared counters so that texturesBound counts only the binds made below.
    resetRenderStatistics();

    LogCapture log;
    // Unit 8 is the first one past the eight units, 0 to 7, that the reset check below walks
    // through.
    textures.bindTexture("a.png", GL_TEXTURE0 + 8);
    textures.bindTexture("missing.png", GL_TEXTURE2);
    EXPECT_TRUE(log.contains("trying to bind texture a.png to an invalid texture unit << 8!\n"));
    EXPECT_TRUE(log.contains("trying to bind texture missing.png that does not exist!\n"));
    // A rejected request must leave no trace: no bind counted, no name stored for the unit, and
    // the texture not marked as used.
    EXPECT_EQ(getRenderStatistics().texturesBound, 0);
    EXPECT_EQ(textures.getBoundName(2), "no texture");
    EXPECT_FALSE(textures.getTexture("a.png")->used);

    textures.bindTexture("a.png", GL_TEXTURE0);
    textures.bindTexture("b.png", GL_TEXTURE3);
    EXPECT_EQ(getRenderStatistics().texturesBound, 2);
    EXPECT_EQ(textures.getBoundName(0), "a.png");
    EXPECT_EQ(textures.getBoundName(3), "b.png");
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // The active unit follows the last bind. The two queries after this one also refer to the
    // active unit, so they describe unit 3 and b.png.
    EXPECT_EQ(active, GL_TEXTURE3);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned int>(bound), textures.getTexture("b.png")->id);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    // Reset: every unit off, unit 0 active, the names kept.
    textures.unbindTextures();
    // Texture enabling is per unit, so each one has to be made active before it is queried.
    for (int unit = 7; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "unit " << unit;
    }
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(textures.getBoundName(3), "b.png");
    // Reading the parameter changes nothing, so the repeat mode was set by the bind or the reset;
    // the upload test finds GL_CLAMP_TO_EDGE straight after uploading.
    EXPECT_EQ(textureParameter(textures.getTexture("b.png")->id, GL_TEXTURE_WRAP_S), GL_REPEAT);

    LogCapture dump;
    textures.dumpUnusedImages();
    // a.png and b.png were bound successfully, which leaves never.png as the only unused picture.
    EXPECT_EQ(dump.count("unused texture:"), 1);
    EXPECT_TRUE(dump.contains("     TextureManager::dumpUnusedImages()\n"));
    EXPECT_TRUE(dump.contains("     -------------------\n"));
    EXPECT_TRUE(dump.contains("       unused texture: never.png\n"));
}

// The glow samples its 2048 capture after a reset: a mipmapped 2048 target
// must then read level 0 only (linear minification).
TEST(TextureManagerGL, ResetMakesAMipmappedTargetSampleLevelZero)
{
    VELLA_REQUIRE_WINDOW();
    TextureManager textures;
    textures.addImage("target2048", createImage(2048, 2048));
    textures.uploadTextures();
    const unsigned int id = textures.getTexture("target2048")->id;
    // Establishes the starting state: without a mipmapped filter here, the check after the reset
    // would prove nothing.
    EXPECT_EQ(textureParameter(id, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    textures.bindTexture("target2048", GL_TEXTURE0);
    textures.unbindTextures();
    EXPECT_EQ(textureParameter(id, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
}

TEST(TextureManagerGL, LoadImagesRegistersPicturesUnderLowercaseNames)
{
    VELLA_REQUIRE_WINDOW();
    rendertest::TempDir dir;
    const std::string fixtures = std::string(VELLA_TEST_DATA) + "/render/";
    dir.copyFrom(fixtures + "photo.jpg", "PHOTO.JPG");
    dir.copyFrom(fixtures + "alpha.png", "alpha.png");
    dir.write("notes.txt", "not a picture");
    // Has a picture's extension but no valid content, so it gets past the file name check and
    // fails in decoding, unlike notes.txt.
    dir.write("broken.png", "not a png either");

    DemoSystem& system = getDemoSystem();
    // The counters belong to the shared DemoSystem and may already hold steps from elsewhere, so
    // only the differences are compared.
    const int totalBefore = system.getLoadingTotal();
    const int doneBefore = system.getLoadingDone();
    TextureManager textures;
    LogCapture log;
    textures.loadImages(dir.dir());

    ASSERT_NE(textures.getImage("photo.jpg"), nullptr);
    EXPECT_EQ(textures.getImage("photo.jpg")->width, 8);
    ASSERT_NE(textures.getImage("alpha.png"), nullptr);
    // Pixels are four bytes, RGBA, so index 7 = 4 + 3 is the alpha of the second pixel.
    EXPECT_EQ(textures.getImage("alpha.png")->pixels[7], 128);  // alpha kept for PNG
    EXPECT_EQ(textures.getImage("broken.png"), nullptr);
    EXPECT_TRUE(log.contains("non-image file notes.txt found in graphics directory!\n"));
    EXPECT_TRUE(log.contains("loading image " + dir.dir() + "broken.png failed!\n"));
    // Two steps per file (load and upload); the pictures tried count as done.
    EXPECT_EQ(system.getLoadingTotal() - totalBefore, 8);
    // Four files at two steps give the total of 8. Done rises by 3 for photo.jpg, alpha.png and
    // broken.png: a failed load still counts, the text file does not.
    EXPECT_EQ(system.getLoadingDone() - doneBefore, 3);
}

// A render target declared by the script has no buffer until it is uploaded:
// it then becomes a transparent black texture, is kept by later uploads and
// is made again at a new size when the script resizes it.
TEST(TextureManagerGL, BlankTargetsUploadTransparentBlackAndAgainWhenResized)
{
    VELLA_REQUIRE_WINDOW();
    TextureManager textures;
    textures.addImage("target64", createBlankImage(64, 64));
    textures.uploadTextures();
    ASSERT_NE(textures.getTexture("target64"), nullptr);
    const unsigned int firstId = textures.getTexture("target64")->id;
    // The upload clears the blank mark. With neither mark nor pixels the entry has nothing left to
    // send, and the next upload keeps the texture.
    EXPECT_FALSE(textures.getImage("target64")->blank);
    EXPECT_FALSE(textures.getImage("target64")->hasPixels());
    // Prefilled with 7 so that a read which writes nothing cannot pass for transparent black.
    std::vector<unsigned char> readBack(64 * 64 * 4, 7);
    glBindTexture(GL_TEXTURE_2D, firstId);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
    EXPECT_EQ(readBack, std::vector<unsigned char>(64 * 64 * 4, 0));

    textures.uploadTextures();
    EXPECT_EQ(textures.getTexture("target64")->id, firstId);

    // Registering the same name again replaces the entry with a fresh blank one, which makes the
    // next upload build the texture anew.
    textures.addImage("target64", createBlankImage(32, 32));
    textures.uploadTextures();
    // The size is what proves the rebuild; the id would not, since GL may hand out a deleted
    // texture's name again.
    EXPECT_EQ(levelWidth(textures.getTexture("target64")->id, 0), 32);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
