#pragma once
// OpenGL blend factors as the script names them. The numbers are OpenGL's
// enum values, spelled out here so that pure code needs no GL header.

#include <string>

namespace democore {

constexpr unsigned int kBlendZero = 0x0000;              // GL_ZERO
constexpr unsigned int kBlendOne = 0x0001;               // GL_ONE
constexpr unsigned int kBlendSrcColor = 0x0300;          // GL_SRC_COLOR (no script word)
constexpr unsigned int kBlendOneMinusSrcColor = 0x0301;  // GL_ONE_MINUS_SRC_COLOR
constexpr unsigned int kBlendSrcAlpha = 0x0302;          // GL_SRC_ALPHA
constexpr unsigned int kBlendOneMinusSrcAlpha = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
constexpr unsigned int kBlendDstAlpha = 0x0304;          // GL_DST_ALPHA
constexpr unsigned int kBlendOneMinusDstAlpha = 0x0305;  // GL_ONE_MINUS_DST_ALPHA
constexpr unsigned int kBlendDstColor = 0x0306;          // GL_DST_COLOR
constexpr unsigned int kBlendOneMinusDstColor = 0x0307;  // GL_ONE_MINUS_DST_COLOR
constexpr unsigned int kBlendSrcAlphaSaturate = 0x0308;  // GL_SRC_ALPHA_SATURATE

// One of the ten lowercase script words ("gl_zero" ... "gl_src_alpha_saturate")
// to its enum value; false for any other word.
bool parseBlendMode(const std::string& word, unsigned int& value);

}  // namespace democore
