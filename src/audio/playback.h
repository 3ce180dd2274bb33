#pragma once
// Live playback of a snapshot over a source: the playback's own engine and
// snapshot copy, played at the source's rate when the device takes it, and
// otherwise at 44100 Hz through the resampler.

#include "platform/window.h"

namespace zem {

struct Source;
struct SettingsSnapshot;

// Stops any playback and starts the new one; the end message
// (kPlaybackEndMessage) goes to `window`. False with playerMessage() set:
// "output too large" or a failure of startPlayer. The source stays in use by
// the playback thread until stopPlayer.
bool startPlayback(platform::Window window, Source& source, const SettingsSnapshot& settings);

}  // namespace zem
