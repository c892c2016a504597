// Reading and writing the spline text format in memory. Reading checks every
// word count and number before using it; a bad line is logged and skipped.

#include "math/SplineFile.h"

#include "base/FileUtils.h"
#include "base/Log.h"

#include <charconv>
#include <locale>
#include <sstream>

namespace demomath {

namespace {

bool parseInt(const std::string& word, int& value)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// The whole word as a number in the C locale. Not std::from_chars: the
// standard library of the web build has it for integers only.
bool parseFloat(const std::string& word, float& value)
{
    std::istringstream in(word);
    in.imbue(std::locale::classic());
    float read = 0.0f;
    in >> std::noskipws >> read;
    if (in.fail() || in.peek() != std::char_traits<char>::eof())
        return false;
    value = read;
    return true;
}

// One setting or point line; false when it has the shape of a known line
// but cannot be read.
bool readLine(const std::vector<std::string>& words, Spline& spline, std::vector<ControlPoint>& points,
              int& declaredPoints)
{
    const std::string& key = words[0];
    if (key == "name") {
        if (words.size() < 3) {
            return false;
        }
        spline.setName(words[2]);
        return true;
    }
    if (key == "points" || key == "type") {
        int value = 0;
        if (words.size() < 3 || !parseInt(words[2], value)) {
            return false;
        }
        // The point count follows from the point lines; it is only checked.
        if (key == "type") {
            spline.setType(value);
        } else {
            declaredPoints = value;
        }
        return true;
    }
    if (key == "stiffness" || key == "tension" || key == "bias") {
        float value = 0.0f;
        if (words.size() < 3 || !parseFloat(words[2], value)) {
            return false;
        }
        if (key == "stiffness") {
            spline.setStiffness(value);
        } else if (key == "tension") {
            spline.setTension(value);
        } else {
            spline.setBias(value);
        }
        return true;
    }
    if (key == "controlpoint") {
        ControlPoint point;
        if (words.size() < 7 || !parseInt(words[3], point.time) || !parseFloat(words[4], point.value) ||
            !parseInt(words[6], point.partner)) {
            return false;
        }
        point.split = words[5] == "true";
        points.push_back(point);
        return true;
    }
    return true;  // any other line is ignored
}

}  // namespace

bool isValidSplineName(const std::string& name)
{
    // Control characters (a NUL would cut the path short, a line feed would
    // break the file's first line) are refused along with path separators.
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool readSplineLines(const std::vector<std::string>& lines, Spline& spline, const std::string& source)
{
    bool clean = true;
    std::vector<ControlPoint> points;
    std::vector<std::string> words;
    int declaredPoints = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        words.clear();
        democore::splitWords(lines[i], words);
        if (words.empty()) {
            continue;
        }
        if (!readLine(words, spline, points, declaredPoints)) {
            clean = false;
            const std::string shown = lines[i].size() > 80 ? lines[i].substr(0, 80) + "..." : lines[i];
            democore::logLine("skipping unreadable line " + std::to_string(i + 1) + " of spline file " + source +
                              ": \"" + shown + "\"");
        }
    }
    // A file cut short (caught half-written) holds fewer points than it says.
    if (declaredPoints >= 0 && static_cast<size_t>(declaredPoints) != points.size()) {
        clean = false;
        democore::logLine("spline file " + source + " says points = " + std::to_string(declaredPoints) + " but holds " +
                          std::to_string(points.size()));
    }
    // One sort for all points: the same order and pairing as adding them one
    // by one, without re-sorting the whole list for every line.
    spline.addControlPoints(points);
    return clean;
}

bool readSplineText(const std::string& text, Spline& spline, const std::string& source)
{
    std::vector<std::string> lines = democore::splitLines(text);
    for (std::string& line : lines) {
        line = democore::toLowerAscii(std::move(line));
    }
    return readSplineLines(lines, spline, source);
}

std::vector<std::string> writeSplineLines(const Spline& spline)
{
    // The classic locale keeps the decimal point a '.' whatever the process locale.
    const auto format = [](auto value) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << value;
        return out.str();
    };
    std::vector<std::string> lines;
    lines.push_back("name = " + spline.getName());
    lines.push_back("points = " + format(spline.size()));
    lines.push_back("type = " + format(spline.getType()));
    lines.push_back("stiffness = " + format(spline.getStiffness()));
    lines.push_back("tension = " + format(spline.getTension()));
    lines.push_back("bias = " + format(spline.getBias()));
    const std::vector<ControlPoint>& points = spline.getPoints();
    for (size_t k = 0; k < points.size(); ++k) {
        const ControlPoint& p = points[k];
        lines.push_back("controlpoint " + format(k) + " = " + format(p.time) + " " + format(p.value) + " " +
                        (p.split ? "true" : "false") + " " + format(p.partner));
    }
    return lines;
}

}  // namespace demomath
