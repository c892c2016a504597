// Script writer: the present namespaces and texture parameters as script text.

#include "script/ScriptWriter.h"

#include <sstream>

#include "base/FileUtils.h"
#include "render/TextureManager.h"
#include "script/BlendMode.h"
#include "script/ParamManager.h"

namespace democore {

namespace {

// A stream prints a bool as 1 or 0 by default, so the bool parameters and the texture flags both
// go through this function to get the words true and false.
const char* boolWord(bool value)
{
    return value ? "true" : "false";
}

// The script word of a blend factor; the numeric value when it has none
// (GL_SRC_COLOR, or anything added by code), which the loader reports.
std::string blendWord(unsigned int value)
{
    // Only the words are listed. Their numbers come from parseBlendMode, so no second table of
    // values has to be kept in step. A word missing from this list is never tried, and its factor
    // is then written as a number.
    static const char* const kWords[] = {"gl_zero",
                                         "gl_one",
                                         "gl_one_minus_src_color",
                                         "gl_src_alpha",
                                         "gl_one_minus_src_alpha",
                                         "gl_dst_alpha",
                                         "gl_one_minus_dst_alpha",
                                         "gl_dst_color",
                                         "gl_one_minus_dst_color",
                                         "gl_src_alpha_saturate"};
    for (const char* word : kWords) {
        unsigned int candidate = 0;
        // The word must be accepted and also give the wanted value. The first match wins, so if
        // two words gave the same number, the earlier one in the list would be written.
        if (parseBlendMode(word, candidate) && candidate == value) {
            return word;
        }
    }
    return std::to_string(value);
}

void appendNamespace(const std::string& name, const ParamNamespace& space, std::vector<std::string>& lines)
{
    lines.push_back("namespace " + name);
    lines.push_back("{");
    std::ostringstream line;
    auto flush = [&]() {
        lines.push_back(line.str());
        line.str(std::string());
    };
    for (const auto& entry : space.getFloats()) {
        line << "\tfloat " << entry.first << " = " << entry.second;
        flush();
    }
    for (const auto& entry : space.getInts()) {
        line << "\tint " << entry.first << " = " << entry.second;
        flush();
    }
    for (const auto& entry : space.getVector3s()) {
        const Vector3& v = entry.second;
        line << "\tvector3 " << entry.first << " = " << v.x << " " << v.y << " " << v.z;
        flush();
    }
    for (const auto& entry : space.getColor3s()) {
        const Color3& c = entry.second;
        line << "\tcolor3 " << entry.first << " = " << c.r << " " << c.g << " " << c.b;
        flush();
    }
    for (const auto& entry : space.getColor4s()) {
        const Color4& c = entry.second;
        line << "\tcolor4 " << entry.first << " = " << c.r << " " << c.g << " " << c.b << " " << c.a;
        flush();
    }
    for (const auto& entry : space.getStrings()) {
        line << "\tstring " << entry.first << " = " << entry.second;
        flush();
    }
    for (const auto& entry : space.getBools()) {
        line << "\tbool " << entry.first << " = " << boolWord(entry.second);
        flush();
    }
    for (const auto& entry : space.getBlendmodes()) {
        line << "\tblendmode " << entry.first << " = " << blendWord(entry.second);
        flush();
    }
    for (const auto& entry : space.getRanges()) {
        line << "\trange " << entry.first << " = " << entry.second.min << " " << entry.second.max;
        flush();
    }
    for (const auto& entry : space.getTracks()) {
        line << "\ttrack " << entry.first << " = " << entry.second;
        flush();
    }
    lines.push_back("}");
    // With the line end writeLines adds, two empty lines separate blocks.
    lines.push_back("\n");
}

// Wrap and filter are also bools but have their own words: wrap false gives "clamp" and filter
// true gives "linear". No blank line is added after the closing brace, so texture blocks follow
// each other directly.
void appendTexture(const std::string& name, const TextureParameters& parameters, std::vector<std::string>& lines)
{
    lines.push_back("texture " + name);
    lines.push_back("{");
    lines.push_back(std::string("\tmipmap = ") + boolWord(parameters.mipmap));
    lines.push_back(std::string("\twrap = ") + (parameters.wrap ? "repeat" : "clamp"));
    lines.push_back(std::string("\tfilter = ") + (parameters.filter ? "linear" : "nearest"));
    lines.push_back(std::string("\tretain = ") + boolWord(parameters.retain));
    lines.push_back(std::string("\tupload = ") + boolWord(parameters.upload));
    lines.push_back("}");
}

}  // namespace

// Reads both registries as they stand at the call, so parameters changed since loading appear with
// their present values.
std::vector<std::string> buildScriptLines()
{
    std::vector<std::string> lines;
    for (const auto& entry : getParamManager().getNamespaces()) {
        // A lookup before any namespace was chosen creates one with the empty
        // name; a script cannot declare it, so it is not written.
        if (entry.first.empty()) {
            continue;
        }
        appendNamespace(entry.first, entry.second, lines);
    }
    for (const auto& entry : getTextureManager().getTextureParameterTable()) {
        appendTexture(entry.first, entry.second, lines);
    }
    return lines;
}

bool saveScript(const std::string& path, std::string* reason)
{
    return writeLines(path, buildScriptLines(), reason);
}

}  // namespace democore
