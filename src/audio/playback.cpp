/*
 * Starts a snapshot's playback by preparing a static engine and handing it to the player behind a
 * render callback. The player's thread then pulls frames from the engine, directly or through the
 * resampler, so the engine must outlive startPlayback.
 */
#include "audio/playback.h"

#include "audio/grain_engine.h"
#include "audio/player.h"
#include "audio/resampler.h"
#include "audio/settings_snapshot.h"
#include "audio/source.h"
#include "platform/audio_device.h"

namespace zem {

namespace {

struct Playback {
  SettingsSnapshot settings;
  GrainEngine engine;
};

Playback& playback() {
  static Playback instance;
  return instance;
}

std::int32_t renderEngine(void* engine, std::int16_t* out, std::int32_t frames) {
  return render(*static_cast<GrainEngine*>(engine), out, frames);
}

}  // namespace

bool startPlayback(platform::Window window, Source& source, const SettingsSnapshot& settings) {
  // Has to come before p is changed: a running thread may still render from this engine, and
  // startPlayer's own stop would be too late.
  stopPlayer();
  Playback& p = playback();
  p.settings = settings;
  setup(p.engine, source, p.settings);
  if (p.engine.outputLength == 0) {
    player().message = "output too large";
    return false;
  }
  const std::uint32_t rate = source.sampleRate;
  const std::uint32_t channels = static_cast<std::uint32_t>(source.channels);
  // With neither rate accepted the source's own is used, and the refusal shows up when the
  // player's thread opens the device.
  if (platform::queryDeviceFormat(rate, channels) ||
      !platform::queryDeviceFormat(kResamplerRate, channels)) {
    return startPlayer(window, kPlaybackEndMessage, rate, channels, renderEngine, &p.engine);
  }
  Resampler& r = resampler();
  resamplerSetup(r, renderEngine, &p.engine, rate, source.channels);
  return startPlayer(window, kPlaybackEndMessage, kResamplerRate, channels, resamplerRender, &r);
}

}  // namespace zem
