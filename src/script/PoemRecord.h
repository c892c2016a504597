#pragma once
// A poem block of the script as read: title, text file and the word style
// settings in script order (a later setting of a word overrides an earlier).

#include <string>
#include <vector>

#include "math/Color3.h"

namespace poemdisk {

struct WordSetting {
    enum Property { Z, Alpha, Colour };
    std::string word;
    Property property = Z;
    float value = 0.0f;
    Color3 colour;
};

struct PoemRecord {
    std::string title;
    std::string fileName;
    std::vector<WordSetting> words;
    // False when the block did not open: the poem gets no text.
    bool complete = false;
};

}  // namespace poemdisk
