#pragma once
// The spline text format, read from and written to memory:
//   name = <name>
//   points = <count>
//   type = <0..5>
//   stiffness = <float>
//   tension = <float>
//   bias = <float>
//   controlpoint <k> = <time> <value> <true|false> <partner>
// The reader takes text so that tests and fuzzers feed the same code as the
// file loader; reading and writing the file itself is SplineManager's job.

#include "math/Spline.h"

#include <string>
#include <vector>

namespace demomath {

// True for a name that can safely become a file name in the spline folder:
// not empty, no '/' or '\\', no "..", no control character.
bool isValidSplineName(const std::string& name);

// Applies the lines to the spline: a line present in the text replaces that
// setting, control points are added to those the spline has. Unknown lines
// are ignored; a known line with too few words or a number that does not
// parse is skipped with a log line naming the source. Returns false when
// some line was skipped that way, or when the text holds another number of
// control points than its "points" line says (also logged).
bool readSplineLines(const std::vector<std::string>& lines, Spline& spline, const std::string& source);

// The same from a whole text: split at line feeds (a CR before one is
// dropped) and lowercased like the file loader's lines.
bool readSplineText(const std::string& text, Spline& spline, const std::string& source);

// The lines of the file for a spline, in order.
std::vector<std::string> writeSplineLines(const Spline& spline);

}  // namespace demomath
