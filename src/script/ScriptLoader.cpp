// ScriptLoader: turns the production script into parameters, synchronisation
// records, resource options and the production's configuration and timeline.
//
// Sections: reading lines, top level, key blocks (democonfig, texture, mesh,
// material, rendertarget, bpm, event, tracks), line blocks (namespace, timeline,
// trigger, poem, songinfo), numbers.

#include "script/ScriptLoader.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/DemoSystem.h"
#include "render/Image.h"
#include "render/Material.h"
#include "render/MeshManager.h"
#include "render/MeshParameters.h"
#include "render/TextureManager.h"
#include "render/TextureParameters.h"
#include "script/BlendMode.h"
#include "script/DemoContext.h"
#include "script/ParamManager.h"
#include "script/PoemRecord.h"
#include "script/SongInfo.h"
#include "sync/SyncManager.h"
#include "sync/TrackManager.h"

namespace democore {

namespace {

// Render targets are bound to framebuffer objects of at most 2048 pixels a
// side; anything beyond twice that is a typing error, not a buffer to allocate.
constexpr int kLargestRenderTarget = 4096;

// The track files' name prefix when the script's tracks block names none.
const char* const kDefaultTrackPrefix = "sync";

// A track name or file prefix names a file below the script's folder ('/'
// makes folders, the folder is put in front): not empty, no "..".
bool staysInside(const std::string& path)
{
    // The test is for two dots anywhere in the text, so "fx/fade" passes while "../fade" and also
    // "a..b" are refused. An empty text, which is what token() gives for a missing value, is
    // refused as well.
    return !path.empty() && path.find("..") == std::string::npos;
}

// All render targets of one script together: sixteen targets of 2048 x 2048,
// 256 MiB of pixels. Each target's size is checked alone above, but a script
// can declare any number of them.
constexpr std::int64_t kRenderTargetPixelBudget = 16LL * 2048 * 2048;

// Lives at namespace scope because token() returns a reference to it; a local string would be gone
// by the time the caller reads it.
const std::string kEmpty;

// Token i, or the empty text when the line is shorter (which no number,
// boolean or keyword accepts).
const std::string& token(const std::vector<std::string>& tokens, size_t index)
{
    // Lets the block readers ask for a value without checking the line length first: for "width ="
    // token 2 is the empty text, which readInt then rejects.
    return index < tokens.size() ? tokens[index] : kEmpty;
}

// Only the exact lowercase words count, which is enough for key blocks and namespaces because
// nextLine has lowercased their lines. On any other text the value is left untouched, so callers
// can pass a field that already holds its default.
bool readBool(const std::string& text, bool& value)
{
    if (text == "true") {
        value = true;
        return true;
    }
    if (text == "false") {
        value = false;
        return true;
    }
    return false;
}

// Tokens from `first` on, joined with single blanks.
std::string joinFrom(const std::vector<std::string>& tokens, size_t first)
{
    std::string text;
    // A start beyond the last token runs no pass and gives the empty text, so "title =" yields an
    // empty title.
    for (size_t i = first; i < tokens.size(); ++i) {
        if (i > first) {
            text += ' ';
        }
        text += tokens[i];
    }
    return text;
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading lines

bool ScriptLoader::readFile(const std::string& path)
{
    // Cleared before the read is tried, so a failed read leaves no lines of an earlier script
    // behind.
    m_lines.clear();
    m_cursor = 0;
    std::string bytes;
    // The path is resolved without regard to case, and the read is bounded by MaxTextFileBytes. A
    // failure is logged but not added to the parse errors, since no script line is involved.
    if (!readFileBytesWithin(resolvePathIgnoringCase(path), MaxTextFileBytes, bytes)) {
        logLine("ScriptLoader::readFile() - cannot open file " + path + " for reading!");
        return false;
    }
    readText(bytes);
    return true;
}

void ScriptLoader::readText(const std::string& text)
{
    // Cleared here as well because parseText comes in directly, without passing through readFile.
    m_lines.clear();
    m_cursor = 0;
    bool inComment = false;
    int number = 0;
    for (std::string& line : splitLines(text)) {
        // Counts every line of the text, including comments and empty ones that are not kept, so
        // that error messages give the line number seen in an editor.
        ++number;
        // Only the first two characters of a line mark a comment block.
        if (line.compare(0, 2, "/*") == 0) {
            inComment = true;
            continue;
        }
        if (line.compare(0, 2, "*/") == 0) {
            inComment = false;
            continue;
        }
        // Tested before the semicolons are removed: a leading ';' makes the line a comment, while
        // a later one is only punctuation.
        if (inComment || line.empty() || line[0] == ';' || line[0] == '#') {
            continue;
        }
        // Semicolons are removed wherever they stand, so "float speed = 1.5;" is kept as "float
        // speed = 1.5". They separate nothing: two statements on one line run together.
        eraseAll(line, ';');
        // Tabs are deleted, not turned into blanks, so words separated only by a tab join into one
        // token.
        eraseAll(line, '\t');
        // A line made up of tabs and semicolons alone can become empty only now, hence the second
        // test. The text is moved into the record; the loop does not use it again.
        if (!line.empty()) {
            m_lines.push_back(ScriptLine{number, std::move(line)});
        }
    }
}

// The single source of tokens for every block reader. It advances the shared cursor, so a line
// handed out once is not seen again, whichever reader asked for it. On true there is at least one
// token, which is why callers may use tokens[0] unchecked; on false the script is used up.
bool ScriptLoader::nextLine(std::vector<std::string>& tokens, bool lowercase)
{
    // A kept line of blanks only has no token and is passed over.
    while (m_cursor < m_lines.size()) {
        ScriptLine& line = m_lines[m_cursor++];
        tokens.clear();
        if (lowercase) {
            // Lowercases the stored line in place and only for A-Z; other bytes stay as they are.
            // The choice is made per line by the reader that takes it, so headers, poems and song
            // information keep their case while other block bodies do not.
            for (char& c : line.text) {
                if (c >= 'A' && c <= 'Z') {
                    c = static_cast<char>(c - 'A' + 'a');
                }
            }
        }
        // Set before the line is split, so a message reported after the script has run out names
        // the last line that was read.
        m_lastLineNumber = line.number;
        splitWords(line.text, tokens);
        if (!tokens.empty()) {
            // Blocks do not nest: "{" opens one, "}" closes it.
            if (tokens[0] == "{" || tokens[0] == "}")
                m_insideBlock = tokens[0] == "{";
            return true;
        }
    }
    // Reaching the end between "{" and "}" marks the script as cut off. The flag only ever gains
    // here, so asking again for a line past the end does not lose it; interpret resets it.
    m_endedInsideBlock = m_endedInsideBlock || m_insideBlock;
    return false;
}

// Used when a header is refused. It passes over everything up to and including the next line that
// begins with "}", or to the end of the script if there is none. It reads into its own vector, so
// the caller's header tokens stay intact.
void ScriptLoader::skipBlock()
{
    std::vector<std::string> tokens;
    while (nextLine(tokens, true)) {
        if (tokens[0] == "}") {
            return;
        }
    }
}

// Logs the message with a "!! " mark and keeps it without the mark in m_errors. The line number is
// that of the line last taken by nextLine, so a problem found after a block has closed is reported
// on the line of its "}".
void ScriptLoader::reportParseError(const std::string& message)
{
    const std::string text = "parse error on line(" + std::to_string(m_lastLineNumber) + ") : " + message;
    logLine("!! " + text);
    m_errors.push_back(text);
}

// ---------------------------------------------------------------------------
// Top level

bool parseScript(const std::string& path, DemoContext& context)
{
    ScriptLoader loader;
    return loader.parseScript(path, context);
}

bool ScriptLoader::parseScript(const std::string& path, DemoContext& context)
{
    logLine("loading script " + path);
    // Track files lie beside the script.
    const std::string::size_type slash = path.find_last_of('/');
    // The part up to and including the last '/' becomes the folder: "data/demo.txt" gives "data/",
    // a bare "demo.txt" gives the empty text. Set before interpret, which ends by having the track
    // files read.
    getTrackManager().setFolder(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
    if (readFile(path)) {
        interpret(context);
    } else {
        // interpret is not reached in this case, so the parameters and synchronisation records of
        // an earlier script are not cleared.
        logLine("cannot open script file " + path + " for reading!");
    }
    logLine("Parsing done!");
    return true;
}

// Same path as for a file, but the track folder is not touched, so the one set earlier stays in
// force.
void ScriptLoader::parseText(const std::string& text, DemoContext& context)
{
    readText(text);
    interpret(context);
    logLine("Parsing done!");
}

void ScriptLoader::interpret(DemoContext& context)
{
    // Everything that belongs to one script is reset before its first line is read, so that a
    // reload starts afresh. Without the clearing, the first-value-wins rule of ParamNamespace
    // would keep the old script's parameters.
    m_cursor = 0;
    m_insideBlock = false;
    m_endedInsideBlock = false;
    // The pixel budget is counted per script; without the reset each reload would add to the last
    // one.
    m_renderTargetPixels = 0;
    getSyncManager().clear();
    getParamManager().clearParameters();
    TrackManager& tracks = getTrackManager();
    // The defaults are set first because a script need not have a tracks block; readTracks
    // overrides them if it does.
    tracks.setRowsPerSecond(TrackManager::kDefaultRowsPerSecond);
    tracks.setFilePrefix(kDefaultTrackPrefix);

    const bool demo = context.prodType == ProductionType::Demo;
    const bool poetryDisk = context.prodType == ProductionType::PoetryDisk;
    // The header has its own vector because the block readers reuse m_tokens. Names such as
    // header[1] are passed on by reference and must survive while the block's body is read.
    std::vector<std::string> header;
    // Headers keep their case, so resource names do too, but a keyword matches only when written
    // in lowercase.
    while (nextLine(header, false)) {
        const std::string& keyword = header[0];
        // Blocks that register a record under a name need that name.
        const bool named = keyword == "texture" || keyword == "mesh" || keyword == "material" ||
                           keyword == "rendertarget" || keyword == "bpm" || keyword == "trigger" || keyword == "event";
        // This check must come before the dispatch below, which reads header[1] without testing
        // the length.
        if (named && header.size() < 2) {
            reportParseError(keyword + " block must have a name");
            skipBlock();
            continue;
        }
        if (keyword == "namespace") {
            // The whole header is passed because readNamespace makes its own check, for exactly
            // two tokens.
            readNamespace(header);
        } else if (keyword == "democonfig") {
            if (demo) {
                readDemoConfig(context);
            } else {
                // A block refused for the production type is skipped as a whole, so its body does
                // not produce an error for each line.
                reportParseError("demo config not supported in this prod type");
                skipBlock();
            }
        } else if (keyword == "timeline") {
            if (demo) {
                readTimeline(context);
            } else {
                reportParseError("timeline not supported in this prod type");
                skipBlock();
            }
        } else if (keyword == "texture") {
            readTexture(header[1]);
        } else if (keyword == "mesh") {
            readMesh(header[1]);
        } else if (keyword == "material") {
            readMaterial(header[1]);
        } else if (keyword == "rendertarget") {
            readRenderTarget(header[1]);
        } else if (keyword == "bpm") {
            if (demo) {
                readBeat(header[1]);
            } else {
                reportParseError("beat not supported in this prod type");
                skipBlock();
            }
        } else if (keyword == "trigger") {
            if (demo) {
                readTriggers(header[1]);
            } else {
                reportParseError("triggers not supported in this prod type");
                skipBlock();
            }
        } else if (keyword == "event") {
            if (demo) {
                readEvent(header[1]);
            } else {
                reportParseError("events not supported in this prod type");
                skipBlock();
            }
        } else if (keyword == "poem" || keyword == "songinfo") {
            // Both kinds share one check and one message; which of the two it is matters only once
            // the production is known to be a poetry disk.
            if (!poetryDisk) {
                reportParseError("poems are not supported in this prod type");
                skipBlock();
            } else if (keyword == "poem") {
                readPoem(context);
            } else {
                readSongInfo(context);
            }
        } else if (keyword == "tracks") {
            readTracks();
        } else {
            // Nothing is skipped here. The "{" and the body lines of an unknown block come back to
            // this loop one by one, and each is taken as a header, so one misspelt keyword can
            // give several messages.
            reportParseError("unknown block = " + keyword);
        }
    }
    // Called after the last block, so the prefix and row rate are settled even when the tracks
    // block stands below the namespaces that name the tracks.
    tracks.readNewTrackFiles();
}

// The line after a header must start with "{". When it does not, the start
// message is reported and the block ends without skipping anything, so its
// body is then examined at top level.
bool ScriptLoader::openBlock(const char* startMessage)
{
    // The tested line is used up even when it is not "{", so top-level reading resumes on the line
    // after it. Only the first token counts, and a "{" at the end of the header line does not open
    // the block.
    if (!nextLine(m_tokens, true) || m_tokens[0] != "{") {
        reportParseError(startMessage);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Key blocks: lowercased "key = value" lines up to "}" (or the end of the
// file). A second token other than "=" is a syntax error that abandons the
// block; the handler sees every other line.

template <typename Handler>
ScriptLoader::BlockEnd ScriptLoader::readKeyBlock(const char* startMessage, Handler handler)
{
    // Abandoned tells the caller that the body was not read. Only readRenderTarget looks at the
    // result; the other readers register what they have, which here means the defaults.
    if (!openBlock(startMessage)) {
        return BlockEnd::Abandoned;
    }
    std::vector<std::string>& tokens = m_tokens;
    while (nextLine(tokens, true)) {
        if (tokens[0] == "}") {
            return BlockEnd::Closed;
        }
        // The line "width 512" has "512" where "=" belongs and ends the block here; the lines
        // after it are then read at top level. A line with a key alone passes and reaches the
        // handler with an empty value.
        if (tokens.size() >= 2 && tokens[1] != "=") {
            reportParseError("syntax error");
            return BlockEnd::Abandoned;
        }
        // For "diffuse = 1 0.5 0" the key is "diffuse", the value is "1", and the handler finds
        // the rest from token 3 on. All three arguments refer into m_tokens and hold only until
        // the next line is read.
        handler(tokens[0], token(tokens, 2), tokens);
    }
    // A script that ends inside the block counts as closed, so its record is still completed;
    // nextLine has noted the missing "}".
    return BlockEnd::Closed;
}

// Settings take effect line by line, so those read before a syntax error remain in force.
void ScriptLoader::readDemoConfig(DemoContext& context)
{
    DemoSystem& system = getDemoSystem();
    readKeyBlock("config must start with {",
                 [&](const std::string& key, const std::string& value, const std::vector<std::string>& tokens) {
                     bool flag = false;
                     int number = 0;
                     if (key == "sound") {
                         if (readBool(value, flag)) {
                             system.setSoundEnabled(flag);
                         } else {
                             reportParseError("cannot parse sound");
                         }
                     } else if (key == "developermode") {
                         if (readBool(value, flag)) {
                             system.setDeveloperMode(flag);
                         } else {
                             reportParseError("cannot parse developermode");
                         }
                     } else if (key == "song") {
                         // The name is a single token of a lowercased line: a song name with
                         // blanks is cut at the first one.
                         if (tokens.size() >= 3) {
                             system.setSongName(value);
                         } else {
                             reportParseError("cannot parse song");
                         }
                     } else if (key == "endtime") {
                         if (readInt(value, number)) {
                             context.setEndTime(number);
                         } else {
                             reportParseError("cannot parse endtime number");
                             // A value that is present but not a number, as in "endtime = abc",
                             // sets 100. With no value at all the end time is left as it was.
                             if (tokens.size() >= 3) {
                                 context.setEndTime(100);
                             }
                         }
                     } else if (key == "jumptime") {
                         if (readInt(value, number)) {
                             system.setJumpTime(number);
                         } else {
                             reportParseError("cannot parse jumptime number");
                             // Same distinction as for endtime: a bad value gives 100, a missing
                             // one changes nothing.
                             if (tokens.size() >= 3) {
                                 system.setJumpTime(100);
                             }
                         }
                     } else {
                         reportParseError("unknown symbol " + quoted(key));
                     }
                 });
}

void ScriptLoader::readTexture(const std::string& name)
{
    // Starts from the defaults of TextureParameters. The readers write a field only when its value
    // is accepted, so a bad line leaves the default or the value of an earlier line.
    TextureParameters parameters;
    readKeyBlock("config must start with {",
                 [&](const std::string& key, const std::string& value, const std::vector<std::string>&) {
                     if (key == "upload") {
                         if (!readBool(value, parameters.upload)) {
                             reportParseError("cannot parse texture upload");
                         }
                     } else if (key == "retain") {
                         if (!readBool(value, parameters.retain)) {
                             reportParseError("cannot parse texture retain");
                         }
                     } else if (key == "filter") {
                         if (value == "linear" || value == "nearest") {
                             // The two accepted words map to a switch: true is linear, false is
                             // nearest. wrap works the same way, with true for repeat and false
                             // for clamp.
                             parameters.filter = value == "linear";
                         } else {
                             reportParseError("cannot parse texture filter");
                         }
                     } else if (key == "wrap") {
                         if (value == "repeat" || value == "clamp") {
                             parameters.wrap = value == "repeat";
                         } else {
                             reportParseError("cannot parse texture wrap mode");
                         }
                     } else if (key == "mipmap") {
                         if (!readBool(value, parameters.mipmap)) {
                             reportParseError("cannot parse texture mipmap ");
                         }
                     } else {
                         reportParseError("unknown symbol " + quoted(key));
                     }
                 });
    // Runs even when the block was abandoned: the texture then gets the settings read up to that
    // point.
    getTextureManager().setTextureParameters(name, parameters);
}

void ScriptLoader::readMesh(const std::string& name)
{
    MeshParameters parameters;
    readKeyBlock("mesh must start with {",
                 [&](const std::string& key, const std::string& value, const std::vector<std::string>& tokens) {
                     if (key == "usevbo") {
                         if (!readBool(value, parameters.useVBO)) {
                             reportParseError("cannot parse mesh vbo");
                         }
                     } else if (key == "retain") {
                         if (!readBool(value, parameters.retain)) {
                             reportParseError("cannot parse mesh vbo");
                         }
                     } else if (key == "usefacenormals") {
                         if (!readBool(value, parameters.useFaceNormals)) {
                             reportParseError("cannot parse mesh facenormals");
                         }
                     } else if (key == "calculatenormals") {
                         if (!readBool(value, parameters.calculateNormals)) {
                             reportParseError("cannot parse mesh facenormals");
                         }
                     } else if (key == "autotexture") {
                         if (!readBool(value, parameters.autoTexture)) {
                             reportParseError("cannot parse mesh autotexture");
                         }
                     } else if (key == "texture") {
                         // Tests for a third token because any word is acceptable as a texture
                         // name. The name arrives lowercased, whereas names in texture headers
                         // keep their case.
                         if (tokens.size() >= 3) {
                             parameters.texture = value;
                         } else {
                             reportParseError("cannot parse mesh texture");
                         }
                     } else {
                         reportParseError("unknown symbol " + quoted(key));
                     }
                 });
    getMeshManager().setMeshParameters(name, parameters);
}

void ScriptLoader::readMaterial(const std::string& name)
{
    Material material;
    readKeyBlock("material must start with {",
                 [&](const std::string& key, const std::string& value, const std::vector<std::string>& tokens) {
                     // The branches below only choose the target colour and its failure message;
                     // the numbers are read once at the end. Every branch that does not set both
                     // pointers returns before they are used.
                     Color4* colour = nullptr;
                     const char* failure = nullptr;
                     if (key == "diffuse") {
                         colour = &material.diffuse;
                         failure = "cannot parse material diffuse";
                     } else if (key == "specular") {
                         colour = &material.specular;
                         failure = "cannot parse material specular";
                     } else if (key == "ambient") {
                         colour = &material.ambient;
                         failure = "cannot parse material ambient";
                     } else if (key == "shininess") {
                         // A bad shininess is ignored without a message.
                         readFloat(value, material.shininess);
                         return;
                     } else {
                         reportParseError("unknown symbol " + quoted(key));
                         return;
                     }
                     // Read into locals so that a line with a bad or missing number leaves the
                     // colour whole. "diffuse = 1 0.5 0" gives (1, 0.5, 0) with alpha fixed at 1,
                     // while "diffuse = 1 0.5" fails at token 4 and changes nothing.
                     float r = 0.0f, g = 0.0f, b = 0.0f;
                     if (readFloat(value, r) && readFloat(token(tokens, 3), g) && readFloat(token(tokens, 4), b)) {
                         colour->set(r, g, b, 1.0f);
                     } else {
                         reportParseError(failure);
                     }
                 });
    getMeshManager().addMaterial(name, material);
}

void ScriptLoader::readRenderTarget(const std::string& name)
{
    TextureManager& textures = getTextureManager();
    // The name may already be registered, for example when a script is loaded again. Its image is
    // then taken over so that its content can be kept if the size is unchanged.
    Image* existing = textures.getImage(name);
    const bool isNew = existing == nullptr;
    Image image;
    if (existing) {
        // Moves the content out of the manager's image. Every path below must therefore reach
        // addImage, which hands it back; an early return would leave the registered image emptied.
        image = std::move(*existing);
    }
    int width = 0;
    int height = 0;
    const BlockEnd end =
        readKeyBlock("Rendertarget must start with {",
                     [&](const std::string& key, const std::string& value, const std::vector<std::string>&) {
                         if (key == "width") {
                             if (!readInt(value, width)) {
                                 reportParseError("cannot parse rendertarget width!");
                             }
                         } else if (key == "height") {
                             if (!readInt(value, height)) {
                                 reportParseError("cannot parse rendertarget height!");
                             }
                         } else {
                             reportParseError("unknown symbol " + quoted(key));
                         }
                     });
    // An abandoned block is not checked for size, since its error has been reported; an image that
    // already existed goes back unchanged.
    if (end == BlockEnd::Closed) {
        // Both sizes start at 0, so this catches a missing or unreadable line as well as a zero or
        // negative number.
        if (width < 1 || height < 1) {
            reportParseError("rendertarget definition incomplete!");
        } else if (width > kLargestRenderTarget || height > kLargestRenderTarget) {
            reportParseError("rendertarget definition too large!");
        } else if (m_renderTargetPixels + std::int64_t{width} * height > kRenderTargetPixelBudget) {
            reportParseError("rendertarget memory budget exceeded!");
        } else {
            // Counts each accepted declaration, also one that repeats a name or keeps an existing
            // image.
            m_renderTargetPixels += std::int64_t{width} * height;
            // An image of the same size is kept as it is; a blank one is made only for a new name
            // or a changed size.
            if (isNew || image.width != width || image.height != height) {
                image = createBlankImage(width, height);
            }
        }
    }
    // Reached in every case: after a refused definition a new name is registered with an empty
    // image, and an old name gets its former image back.
    textures.addImage(name, std::move(image));
}

void ScriptLoader::readBeat(const std::string& name)
{
    // Starts at 0 beats a minute and offset 0, and is registered below whatever happens in the
    // block, so a block without a bpm line still yields a beat under its name.
    auto beat = std::make_unique<Beat>(name, 0.0f, 0);
    readKeyBlock("BPM must start with {",
                 [&](const std::string& key, const std::string& value, const std::vector<std::string>&) {
                     if (key == "bpm") {
                         float bpm = beat->getBpm();
                         if (readFloat(value, bpm)) {
                             beat->setBpm(bpm);
                         } else {
                             reportParseError("cannot parse BPM value!");
                         }
                     } else if (key == "offset") {
                         int offset = beat->getOffset();
                         if (readInt(value, offset)) {
                             beat->setOffset(offset);
                         } else {
                             reportParseError("cannot parse BPM offset!");
                         }
                     } else {
                         reportParseError("unknown symbol " + quoted(key));
                     }
                 });
    getSyncManager().addBeat(name, std::move(beat));
}

// The row rate (rows a second, or beats a minute and rows a beat) and the
// track files' name prefix.
void ScriptLoader::readTracks()
{
    float bpm = 120.0f;
    float rowsPerBeat = 8.0f;
    float rowsPerSecond = 0.0f;
    std::string prefix = kDefaultTrackPrefix;
    // Accepts only finite numbers above zero. Anything else is reported and leaves the field at
    // its previous value, so a bad line cannot produce a row rate of zero or less.
    auto positive = [&](const std::string& value, float& field, const char* what) {
        float read = 0.0f;
        if (readFloat(value, read) && std::isfinite(read) && read > 0.0f) {
            field = read;
        } else {
            reportParseError(std::string("cannot parse tracks ") + what);
        }
    };
    readKeyBlock("tracks must start with {",
                 [&](const std::string& key, const std::string& value, const std::vector<std::string>&) {
                     if (key == "bpm") {
                         positive(value, bpm, "bpm");
                     } else if (key == "rowsperbeat") {
                         positive(value, rowsPerBeat, "rowsperbeat");
                     } else if (key == "rowspersecond") {
                         positive(value, rowsPerSecond, "rowspersecond");
                     } else if (key == "files") {
                         // The prefix becomes part of a file path, hence the same check as for
                         // track names. It comes from a lowercased line, so it is always
                         // lowercase.
                         if (staysInside(value)) {
                             prefix = value;
                         } else {
                             reportParseError("cannot parse tracks files");
                         }
                     } else {
                         reportParseError("unknown symbol " + quoted(key));
                     }
                 });
    TrackManager& tracks = getTrackManager();
    // A given rowspersecond wins over the other two, in whatever order they stand; its start value
    // 0 means not given. With the defaults the rate is 120 / 60 * 8 = 16 rows a second.
    tracks.setRowsPerSecond(rowsPerSecond > 0.0f ? rowsPerSecond : bpm / 60.0 * rowsPerBeat);
    // Sets the default prefix again when the block has no files line, so a second tracks block
    // does not inherit the prefix of the first.
    tracks.setFilePrefix(prefix);
}

void ScriptLoader::readEvent(const std::string& name)
{
    // Time and length start at 0 and keep that value when their line is missing or cannot be read;
    // the event is registered either way.
    auto event = std::make_unique<Event>(name, 0, 0);
    readKeyBlock("Event must start with {",
                 [&](const std::string& key, const std::string& value, const std::vector<std::string>&) {
                     int number = 0;
                     if (key == "time") {
                         if (readInt(value, number)) {
                             event->setTime(number);
                         } else {
                             reportParseError("cannot parse event time!");
                         }
                     } else if (key == "length") {
                         if (readInt(value, number)) {
                             event->setLength(number);
                         } else {
                             reportParseError("cannot parse event value!");
                         }
                     } else {
                         reportParseError("unknown symbol " + quoted(key));
                     }
                 });
    getSyncManager().addEvent(name, std::move(event));
}

// ---------------------------------------------------------------------------
// Line blocks

void ScriptLoader::readNamespace(const std::vector<std::string>& header)
{
    // Exactly two tokens also rules out "namespace intro {" on one line, which has three; that
    // block is skipped up to its "}".
    if (header.size() != 2) {
        reportParseError("namespace declaration must have exactly 2 tokens");
        skipBlock();
        return;
    }
    // Lowercased to match ParamManager::setCurrentNamespace, which lowercases the name a scene
    // sets. The header line itself came in with its case kept.
    m_namespace = toLowerAscii(header[1]);
    if (!openBlock("namespace must start with {")) {
        return;
    }
    // Body lines are lowercased as a whole, so parameter names and even the values of string
    // parameters are stored in lowercase.
    while (nextLine(m_tokens, true)) {
        if (m_tokens[0] == "}") {
            return;
        }
        readNamespaceLine(m_tokens);
    }
}

// "type name = value...": a third token other than "=" is reported and the
// line is read all the same; the value starts at the fourth token.
void ScriptLoader::readNamespaceLine(const std::vector<std::string>& tokens)
{
    static const char* const kTypes[] = {"float", "int",    "bool",   "blendmode", "vector3",
                                         "range", "color3", "color4", "string",    "track"};
    const std::string& type = tokens[0];
    bool known = false;
    for (const char* candidate : kTypes) {
        known = known || type == candidate;
    }
    // Needed because the chain below ends in a plain else for strings. A type added to the table
    // without a branch of its own would be stored as a string.
    if (!known) {
        reportParseError("unknown symbol " + quoted(type));
        return;
    }
    const std::string failure = "cannot parse " + type;
    if (tokens.size() < 2) {
        reportParseError(failure);
        return;
    }
    // Reported without giving up on the line. "float speed 1.5" gives two messages: this one, and
    // then a failed parse, because the value is looked for at token 3, which does not exist.
    if (token(tokens, 2) != "=") {
        reportParseError("syntax error");
    }
    const std::string& name = tokens[1];
    // The namespace is created here on its first line with a known type and a name, so a block
    // without such a line does not create it.
    ParamNamespace& space = getParamManager().getNamespace(m_namespace);
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Reads count numbers from token 3 on into v. For "vector3 pos = 1 2 3" the tokens 3 to 5 give
    // v = {1, 2, 3, 0}. Stops at the first bad or missing number; extra tokens are not looked at.
    auto floats = [&](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (!readFloat(token(tokens, 3 + i), v[i])) {
                return false;
            }
        }
        return true;
    };

    bool parsed = true;
    if (type == "float") {
        // The assignment inside the condition is intended: the result is kept for the message at
        // the end. In each branch the parameter is added only when its whole value was read, so a
        // failed line leaves the name missing.
        if ((parsed = floats(1))) {
            space.addFloat(name, v[0]);
        }
    } else if (type == "int") {
        int value = 0;
        if ((parsed = readInt(token(tokens, 3), value))) {
            space.addInt(name, value);
        }
    } else if (type == "bool") {
        bool value = false;
        if ((parsed = readBool(token(tokens, 3), value))) {
            space.addBool(name, value);
        }
    } else if (type == "blendmode") {
        unsigned int value = 0;
        if ((parsed = parseBlendMode(token(tokens, 3), value))) {
            space.addBlendmode(name, value);
        }
    } else if (type == "vector3") {
        if ((parsed = floats(3))) {
            space.addVector3(name, Vector3(v[0], v[1], v[2]));
        }
    } else if (type == "range") {
        if ((parsed = floats(2))) {
            space.addRange(name, Range(v[0], v[1]));
        }
    } else if (type == "color3") {
        if ((parsed = floats(3))) {
            space.addColor3(name, Color3(v[0], v[1], v[2]));
        }
    } else if (type == "color4") {
        if ((parsed = floats(4))) {
            space.addColor4(name, Color4(v[0], v[1], v[2], v[3]));
        }
    } else if (type == "track") {
        // The value is a track's name, not a number. It must pass the path check because the track
        // is later read from a file of that name.
        if ((parsed = staysInside(token(tokens, 3)))) {
            space.addTrack(name, token(tokens, 3));
        }
    } else {
        // A string cannot fail: all tokens from the fourth on are joined, and a line without a
        // value stores the empty text.
        space.addString(name, joinFrom(tokens, 3));
    }
    if (!parsed) {
        reportParseError(failure);
    }
}

// "scene start end priority" per line. A number that fails is reported and
// taken as 0; a line without all four tokens is reported and skipped.
void ScriptLoader::readTimeline(DemoContext& context)
{
    if (!openBlock("timeline must start with {")) {
        return;
    }
    static const char* const kFailures[] = {"cannot parse timeline entry start time",
                                            "cannot parse timeline entry end time",
                                            "cannot parse timeline entry priority"};
    std::vector<std::string>& tokens = m_tokens;
    while (nextLine(tokens, true)) {
        if (tokens[0] == "}") {
            return;
        }
        // The number of tokens tells which value is missing first: "intro 0" has two, so index 1
        // reports the end time. nextLine never delivers an empty line, so the index is 0 at the
        // least.
        if (tokens.size() < 4) {
            reportParseError(kFailures[tokens.size() - 1]);
            continue;
        }
        // readInt leaves its target alone on failure, so a bad number stays 0 while the entry is
        // added all the same. The same messages serve here, now indexed by the position of the
        // number.
        int numbers[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            if (!readInt(tokens[1 + i], numbers[i])) {
                reportParseError(kFailures[i]);
            }
        }
        context.addTimelineEntry(tokens[0], numbers[0], numbers[1], numbers[2]);
    }
}

// "time length" or "time length power" per line; the power is read only from
// lines of exactly three tokens.
void ScriptLoader::readTriggers(const std::string& name)
{
    // The list is registered at the end even when the block did not open, so the name then stands
    // for an empty list of triggers.
    auto list = std::make_unique<TriggerList>(name);
    if (openBlock("triggers must start with {")) {
        std::vector<std::string>& tokens = m_tokens;
        while (nextLine(tokens, true)) {
            if (tokens[0] == "}") {
                break;
            }
            if (tokens.size() < 2) {
                reportParseError("cannot parse trigger length!");
                continue;
            }
            Trigger trigger;
            int number = 0;
            // A bad time or length is reported and leaves the field at the Trigger default; the
            // trigger is still added, unlike a line with a single token.
            if (readInt(tokens[0], number)) {
                trigger.time = number;
            } else {
                reportParseError("cannot parse trigger time!");
            }
            number = 0;
            if (readInt(tokens[1], number)) {
                trigger.length = number;
            } else {
                reportParseError("cannot parse trigger length!");
            }
            // With four or more tokens the power is not read and keeps its default, and no message
            // is given. "1000 200 0.5" sets the power to 0.5.
            if (tokens.size() == 3 && !readFloat(tokens[2], trigger.power)) {
                reportParseError("cannot parse trigger power");
            }
            list->add(trigger);
        }
    }
    getSyncManager().addTriggers(name, std::move(list));
}

// Body lines keep their case. Word lines set one style property; a number
// that fails sets the property to 0, a line without its numbers is skipped.
void ScriptLoader::readPoem(DemoContext& context)
{
    poemdisk::PoemRecord poem;
    // When the block does not open, the record goes to the production with complete still false
    // and without title, file or words.
    if (openBlock("poem must start with {")) {
        std::string title;
        std::string fileName;
        std::vector<std::string>& tokens = m_tokens;
        // Read with case kept, because titles, file names and words are text to show or match. The
        // keys must therefore be written in lowercase; other keys are passed over without a
        // message.
        while (nextLine(tokens, false)) {
            const std::string& key = tokens[0];
            if (key == "}") {
                break;
            }
            if (key == "filename") {
                if (tokens.size() >= 3) {
                    fileName = tokens[2];
                }
            } else if (key == "title") {
                // Skips the key and the "=", then takes the rest of the line, so "title = Night
                // Song" gives "Night Song". The "=" is not checked.
                title = joinFrom(tokens, 2);
            } else if (key == "word" && tokens.size() >= 3) {
                const std::string& word = tokens[1];
                const std::string& property = tokens[2];
                // Word lines have no "=": in "word moon alpha 0.5" the value is token 3.
                if (property == "z" || property == "alpha") {
                    const std::string message = "cannot parse word " + property;
                    float value = 0.0f;
                    if (tokens.size() < 4) {
                        reportParseError(message);
                        continue;
                    }
                    // Only reported: readFloat has left the value at 0, and the setting is added
                    // with it. This differs from the missing number above, where the line is
                    // dropped.
                    if (!readFloat(tokens[3], value)) {
                        reportParseError(message);
                    }
                    const auto kind = property == "z" ? poemdisk::WordSetting::Z : poemdisk::WordSetting::Alpha;
                    // Appended without looking for an earlier setting of the same word, which
                    // keeps the script order that decides between them.
                    poem.words.push_back({word, kind, value, Color3()});
                } else if (property == "color") {
                    static const char* const kFailures[] = {"cannot parse word color r", "cannot parse word color g",
                                                            "cannot parse word color b"};
                    if (tokens.size() < 6) {
                        // A colour line needs six tokens. "word moon color 1" has four, so index 1
                        // names g as the first missing part.
                        reportParseError(kFailures[tokens.size() - 3]);
                        continue;
                    }
                    float rgb[3] = {0.0f, 0.0f, 0.0f};
                    for (int i = 0; i < 3; ++i) {
                        if (!readFloat(tokens[3 + i], rgb[i])) {
                            rgb[i] = 0.0f;
                            reportParseError(kFailures[i]);
                        }
                    }
                    poem.words.push_back({word, poemdisk::WordSetting::Colour, 0.0f, Color3(rgb[0], rgb[1], rgb[2])});
                }
            }
        }
        poem.title = title;
        poem.fileName = fileName;
        // Set after the loop, so it also holds for a block that was cut off by the end of the
        // script.
        poem.complete = true;
        logLine("reading poem: ");
        logLine("    title = " + title);
        logLine("    filename = " + fileName);
    }
    context.addPoem(poem);
}

void ScriptLoader::readSongInfo(DemoContext& context)
{
    // Handed over at the end in every case; when the block did not open, the production receives
    // an object with none of its fields set.
    auto song = std::make_unique<poemdisk::SongInfo>();
    if (openBlock("songinfo must start with {")) {
        std::vector<std::string>& tokens = m_tokens;
        while (nextLine(tokens, false)) {
            const std::string& key = tokens[0];
            if (key == "}") {
                break;
            }
            if (key == "filename" && tokens.size() >= 3) {
                song->setFileName(tokens[2]);
            } else if (key == "composer" && tokens.size() >= 3) {
                // The composer, like the file name, is a single token, so only the first word
                // after "=" is kept. The title is joined from all remaining words.
                song->setComposer(tokens[2]);
            } else if (key == "title") {
                song->setTitle(joinFrom(tokens, 2));
            }
        }
        logLine("reading song info: ");
        logLine("    title = " + song->getTitle());
        logLine("    filename = " + song->getFileName());
        logLine("    composer = " + song->getComposer());
    }
    // Ownership passes to the production here, so the log lines that read the song have to come
    // before this call.
    context.addSongInfo(std::move(song));
}

// ---------------------------------------------------------------------------
// Numbers: ordinary formatted stream input, so the leading characters count
// ("1.5x" is 1.5, "2.7" read as an int is 2) and "x1" fails.

bool ScriptLoader::readFloat(const std::string& text, float& value)
{
    // One stream serves all numbers. Reading up to the end of a text sets its end flag, and a bad
    // text its fail flag; without clearing them the next extraction would fail whatever its text.
    m_number.clear();
    m_number.str(text);
    // Extraction can overwrite its target even when it fails, so it goes into a local. The
    // caller's value changes only on success, and many callers rely on this to keep a default.
    float parsed = 0.0f;
    if (!(m_number >> parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

bool ScriptLoader::readInt(const std::string& text, int& value)
{
    m_number.clear();
    m_number.str(text);
    int parsed = 0;
    // A number too large for an int fails like a word does, so it is reported by the caller and
    // not cut to the nearest limit.
    if (!(m_number >> parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace democore
