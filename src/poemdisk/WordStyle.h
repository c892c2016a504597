#pragma once
// How one word of a poem is shown: its depth, transparency and colour.

#include "math/Color3.h"

namespace poemdisk {

struct WordStyle {
    float z = 0.0f;
    float alpha = 1.0f;
    Color3 color{1.0f, 1.0f, 1.0f};
};

}  // namespace poemdisk
