// The script words for OpenGL blend factors.

#include "script/BlendMode.h"

namespace democore {

// Compares the word with a fixed table entry by entry, exactly and with case, and returns at the
// first match. The value is written only on a match, so after false it keeps what the caller had.
// "gl_src_color" has no entry and gives false.
bool parseBlendMode(const std::string& word, unsigned int& value)
{
    static const struct {
        const char* word;
        unsigned int value;
    } kWords[] = {
        {"gl_zero", kBlendZero},
        {"gl_one", kBlendOne},
        {"gl_one_minus_src_color", kBlendOneMinusSrcColor},
        {"gl_src_alpha", kBlendSrcAlpha},
        {"gl_one_minus_src_alpha", kBlendOneMinusSrcAlpha},
        {"gl_dst_alpha", kBlendDstAlpha},
        {"gl_one_minus_dst_alpha", kBlendOneMinusDstAlpha},
        {"gl_dst_color", kBlendDstColor},
        {"gl_one_minus_dst_color", kBlendOneMinusDstColor},
        {"gl_src_alpha_saturate", kBlendSrcAlphaSaturate},
    };
    for (const auto& entry : kWords) {
        if (word == entry.word) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

}  // namespace democore
