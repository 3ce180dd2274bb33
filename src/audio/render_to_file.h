#pragma once
// Renders one snapshot over a source into a 16-bit PCM WAVE file. The data
// goes into a temporary file beside the target, which is forced to the disk
// and then renamed over the target: a failure, a cancel or a crash at any
// moment leaves the target as it was, never empty or partial.

#include "audio/settings_snapshot.h"

namespace zem {

struct Source;

// Progress fraction 0..1 of the render; false cancels it. Nothing else
// does, so the caller knows a cancel from its own callback.
using RenderProgressFn = bool (*)(void* userData, double fraction);

// Samples per block that the engine renders between two progress calls.
inline constexpr int kRenderBlockSamples = 8192;
// Samples per write to the file: 16 blocks, 256 KiB, which the writer passes
// straight through.
inline constexpr int kRenderWriteSamples = 16 * kRenderBlockSamples;

// Writes the whole output of `snapshot` over `source` to `target`. True on
// success with `*message` null; false with `*message` "output too large",
// "cannot write file", "source read failed" or "cancelled". `progress` may
// be null. The source must not be used by anyone else meanwhile.
//
// A symbolic link as `target` stays: the file it names is replaced. A
// replaced file's readers keep their permissions; a target that is not a
// regular file (a device, a pipe) is refused and nothing is touched.
bool renderToFile(const char* target, Source& source, const SettingsSnapshot& snapshot,
                  const char** message, RenderProgressFn progress, void* userData);

// The same, except that no existing file is ever replaced: a `target` that
// exists when the render starts, or is created by someone else before the
// finished file is put in place, fails with "cannot write file" and errno
// EEXIST.
bool renderToNewFile(const char* target, Source& source, const SettingsSnapshot& snapshot,
                     const char** message, RenderProgressFn progress, void* userData);

}  // namespace zem
