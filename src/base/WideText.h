#pragma once
// UTF-8, the text form inside vella, to and from the UTF-16 of the wide
// Windows interfaces. Only the Windows forms of the system services use it.

#include <string>

namespace democore {

// Invalid sequences become U+FFFD on either side.
std::wstring widenUtf8(const std::string& text);
std::string narrowToUtf8(const std::wstring& text);

}  // namespace democore
