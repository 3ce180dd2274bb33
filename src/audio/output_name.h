#pragma once
// The name the save dialog (and zem-render without an output) starts from:
// the loaded file's name with the latest snapshot's duration, pitch and grain,
// as in drums_100--3.5-3528.wav.

#include <cstddef>

namespace zem {

// Longest source name kept, in bytes.
inline constexpr std::size_t kSourceNameLength = 16;

// Takes the source name from `path`: the part after the last "/" or "\", up
// to its last ".", at most 16 bytes, lower-cased. Called after each load that
// succeeded; "audio" until then.
void setSourceName(const char* path);
const char* sourceName();

// Writes "<name>_<duration %>-<semitones>-<grain frames>.wav" into `out`
// (`size` bytes, truncated to fit).
void defaultOutputName(char* out, std::size_t size);

}  // namespace zem
