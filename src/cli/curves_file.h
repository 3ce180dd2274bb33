#pragma once
// Curves for zem-render, from a plain-text file of lines "CURVE X Y SHAPE".
// Blank lines, lines starting with "#" and a UTF-8 byte-order mark at the
// start are ignored. Each mentioned curve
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

// Reads and parses the file at `path` ("-" for the standard input), which
// may be a pipe. "cannot open file" and "cannot read file" carry the system's
// reason in brackets; when a stop signal ended the wait, stopSignal() says so.
bool loadCurvesFile(const char* path, CurveSet& set, char* message);

}  // namespace zem
