// Fuzz target: the spline file reader, from memory, through the same function
// the spline manager's loader uses. What loads must evaluate at any time, and
// a saved spline must reload as saved: writing what was read, reading that
// back as the loader reads a file and writing again gives the same points and
// settings (the name line is left out: names are lowercased on reading).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "math/Spline.h"
#include "math/SplineFile.h"

namespace {

const int kSampleTimes[] = {-2147483647 - 1, -1, 0, 1, 500, 12000, 2147483647};

void evaluate(const demomath::Spline& spline)
{
    for (int time : kSampleTimes) {
        spline.getValue(time);
    }
    const std::vector<demomath::ControlPoint>& points = spline.getPoints();
    for (const demomath::ControlPoint& point : points) {
        spline.getValue(point.time);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > vellafuzz::kMaxTextInput) {
        return -1;
    }
    vellafuzz::resetLog();
    demomath::Spline spline;
    demomath::readSplineText(vellafuzz::asText(data, size), spline, "fuzz.txt");
    evaluate(spline);

    const std::vector<std::string> saved = demomath::writeSplineLines(spline);
    std::string file;
    for (const std::string& line : saved) {
        file += line + "\n";
    }
    demomath::Spline reloaded;
    demomath::readSplineText(file, reloaded, "saved.txt");
    evaluate(reloaded);
    const std::vector<std::string> again = demomath::writeSplineLines(reloaded);
    if (again.size() != saved.size() || !std::equal(saved.begin() + 1, saved.end(), again.begin() + 1)) {
        std::abort();
    }
    return 0;
}
