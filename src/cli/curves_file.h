#pragma once
// Curves for zem-render, from a plain-text file of lines "CURVE X Y SHAPE".
// Blank lines and lines starting with "#" are ignored. Each mentioned curve
// lists its points in increasing X from 0 to 1; an unmentioned curve stays
// flat at its reset value.

#include <cstddef>

#include "audio/curves.h"

namespace zem {

inline constexpr std::size_t kCurvesMessageSize = 160;
// Larger files cannot hold three curves of 64 points in any sane layout.
inline constexpr std::size_t kMaxCurvesFileSize = 1 << 20;

// Replaces `set` with the curves of `text` (`length` bytes). On failure
// `message` (kCurvesMessageSize bytes) reads "line N: what is wrong" and
// `set` is left as it was.
bool parseCurvesText(const char* text, std::size_t length, CurveSet& set, char* message);

// Reads and parses the file at `path`.
bool loadCurvesFile(const char* path, CurveSet& set, char* message);

}  // namespace zem
