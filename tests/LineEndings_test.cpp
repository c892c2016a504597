// Data files saved on Windows: every text format the production reads gives
// the same result with CRLF line ends, and after a UTF-8 byte-order mark, as
// with plain line feeds. Each form is written to a file and read back through
// the format's own file loader.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedGlobals.h"
#include "base/FileUtils.h"
#include "math/Spline.h"
#include "math/SplineFile.h"
#include "poemdisk/Poem.h"
#include "render/Font.h"
#include "render/Mesh.h"
#include "render/ObjLoader.h"
#include "script/ScriptLoader.h"

namespace fs = std::filesystem;
using namespace democore;

namespace {

// Checks that the text formats read the same with Windows line ends and a byte-order mark as with
// plain line feeds. For each format a sample is written to disk in three forms, read through a
// small adapter and reduced to a summary string, and the summaries are compared. An adapter must
// therefore put into its summary whatever a stray carriage return or mark could damage. The
// samples use bare line feeds, which the first helper turns into CRLF pairs.
std::string withCrlf(const std::string& text)
{
    std::string converted;
    for (const char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

// Line numbers are part of the summary, so a line lost or counted twice shows even where the
// remaining text is equal.
std::string readScript(const std::string& path)
{
    ScriptLoader loader;
    if (!loader.readFile(path))
        return "unreadable";
    std::ostringstream summary;
    for (const ScriptLine& line : loader.getLines())
        summary << line.number << ':' << line.text << '|';
    return summary.str();
}

// Parses the spline and writes it out again, so the comparison covers the values understood and
// not the raw text. The parser runs only if the file could be read.
std::string readSpline(const std::string& path)
{
    std::vector<std::string> lines;
    demomath::Spline spline;
    if (!readLines(path, lines, true) || !demomath::readSplineLines(lines, spline, path))
        return "unreadable";
    std::string summary;
    for (const std::string& line : demomath::writeSplineLines(spline))
        summary += line + '|';
    return summary;
}

// The poem takes its file name and folder separately, so the path is split and the slash put back.
// No load result is checked here; a poem without lines gives an empty summary, which the test
// rejects.
std::string readPoem(const std::string& path)
{
    poemdisk::Poem poem;
    poem.setFileName(fs::path(path).filename().string());
    poem.loadText(fs::path(path).parent_path().string() + "/");
    std::string summary;
    for (const std::string& line : poem.getLines())
        summary += line + '|';
    return summary;
}

std::string readMesh(const std::string& path)
{
    const std::unique_ptr<Mesh> mesh = loadObj(path);
    if (!mesh)
        return "unreadable";
    std::ostringstream summary;
    summary << mesh->sourcePositions.size() << ' ' << mesh->sourceTexCoords.size() << ' ' << mesh->sourceFaces.size()
            << ' ' << mesh->triangles.size();
    // The last coordinate stands right before the line end, where a leftover carriage return would
    // do harm, so the values are listed as well as the counts.
    for (const Vector3& position : mesh->sourcePositions)
        summary << " (" << position.x << ',' << position.y << ',' << position.z << ')';
    return summary.str();
}

// The descriptor is parsed from the raw bytes, so line ends reach the parser unchanged. "AVA"
// contains the kerning pair of the sample, 65 followed by 86, which brings its last line into the
// measured width.
std::string readFont(const std::string& path)
{
    std::string text;
    if (!readFileBytes(path, text))
        return "unreadable";
    Font font("test", "test");
    font.parseDescriptor(text);
    std::ostringstream summary;
    summary << font.getGlyphCount() << ' ' << font.getBase() << ' ' << font.getHeight() << ' '
            << font.getTextWidth("AVA");
    return summary.str();
}

// One row per format: the file name to write, the sample with line feeds, and the adapter that
// turns a path into a summary.
struct Format {
    const char* name;
    const char* text;
    std::function<std::string(const std::string&)> read;
};

// The samples include comments, blank lines, indents and, in the poem, a last line without an end,
// since such lines are easily upset by an extra carriage return.
const Format kFormats[] = {
    {"script.txt", "/*\nnotes\n*/\ndemoconfig\n{\n\tint width = 640;\n\tstring song = \"orbit.ogg\"\n}\n\n# end\n",
     readScript},
    {"spline.txt", "Name = Camera\nTYPE = 2\ncontrolpoint 0 = 0 0.5 FALSE -1\ncontrolpoint 1 = 1 0.25 TRUE -1\n",
     readSpline},
    {"poem.txt", "First line\n\n  indented second\nlast without end", readPoem},
    {"mesh.obj", "# cube corner\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nvt 0 0\nf 1/1 2/1 3/1\nf 1 3 4\n", readMesh},
    {"font.fnt",
     "info face=\"Test\" size=16\ncommon lineHeight=20 base=16 scaleW=128 scaleH=64 pages=1 packed=0\n"
     "char id=65 x=0 y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n"
     "char id=86 x=32 y=16 width=16 height=8 xoffset=0 yoffset=4 xadvance=10 page=0 chnl=15\n"
     "kernings count=1\nkerning first=65 second=86 amount=-2\n",
     readFont},
};

}  // namespace

TEST(LineEndings, CrlfAndByteOrderMarkReadAsPlainLineFeeds)
{
    const testsupport::ScopedLog quiet;
    const fs::path root = fs::temp_directory_path() / "vella_line_endings";
    // Clears what an interrupted earlier run may have left behind.
    fs::remove_all(root);
    for (const Format& format : kFormats) {
        // The order matters: form 0 is the plain reference that the other two are compared with.
        const std::string forms[] = {format.text, withCrlf(format.text), "\xEF\xBB\xBF" + withCrlf(format.text)};
        std::vector<std::string> results;
        for (int form = 0; form < 3; ++form) {
            // A folder for each form lets the file keep the same name and extension in all three.
            const fs::path folder = root / std::to_string(form);
            fs::create_directories(folder);
            const fs::path path = folder / format.name;
            // Binary mode keeps Windows from turning line feeds into CRLF by itself. The temporary
            // stream closes at the end of the statement, so the file is complete before it is
            // read.
            std::ofstream(path, std::ios::binary) << forms[form];
            results.push_back(format.read(path.string()));
        }
        // Without these two checks, three equal failures would pass as equal results.
        EXPECT_NE(results[0], "unreadable") << format.name;
        EXPECT_NE(results[0], "") << format.name;
        EXPECT_EQ(results[1], results[0]) << format.name << " with CRLF";
        EXPECT_EQ(results[2], results[0]) << format.name << " with a byte-order mark and CRLF";
    }
    fs::remove_all(root);
}
