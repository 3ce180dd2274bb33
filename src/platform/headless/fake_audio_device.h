#pragma once
// Test controls of the headless audio device. The fake plays nothing by
// itself: a test decides which formats it takes and when buffers complete,
// and reads back exactly what was played. One device can be open at a time.
// All calls are thread-safe; the device calls may come from a playback thread
// while the test drives the fake from its own.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zem::platform {

// Only these rates are taken (by the query and by open); count 0 takes every
// rate. Channel counts other than 1 and 2 are never taken.
void fakeAudioAcceptRates(const std::uint32_t* rates, std::size_t count);

// Forgets the accepted rates, the record and the counters; the device must be
// closed.
void fakeAudioClear();

struct FakeAudioState {
  bool open = false;
  std::uint32_t sampleRate = 0;  // of the open (or last opened) device
  std::uint32_t channels = 0;
  std::size_t queued = 0;        // buffers written and not yet complete
  std::size_t opens = 0;         // successful opens since the last clear
  std::size_t resets = 0;
  std::size_t closes = 0;
};
FakeAudioState fakeAudioState();

// Plays the oldest `count` queued buffers (fewer when fewer are queued): their
// bytes are appended to the record, each is marked done and signals the
// completion event. Returns how many completed.
std::size_t fakeAudioComplete(std::size_t count);

// Every sample played since the last clear, in order. Buffers handed back by
// a reset or close are not in it.
std::vector<std::int16_t> fakeAudioPlayed();

}  // namespace zem::platform
