#pragma once
// Test controls of the headless audio device. The fake plays nothing by
// itself: a test decides which formats it takes and when buffers complete,
// and reads back exactly what was played. It plays either when told to
// (fakeAudioComplete) or in time with the headless clock (fakeAudioPlayInTime).
// One device can be open at a time. All calls are thread-safe; the device
// calls may come from a playback thread while the test drives the fake from
// its own.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zem::platform {

// Only these rates are taken (by the query and by open); count 0 takes every
// rate. Channel counts other than 1 and 2 are never taken.
void fakeAudioAcceptRates(const std::uint32_t* rates, std::size_t count);

// Forgets the accepted rates, the record, the counters, the write failure
// and the playing in time; the device must be closed.
void fakeAudioClear();

struct FakeAudioState {
  bool open = false;
  std::uint32_t sampleRate = 0;  // of the open (or last opened) device
  std::uint32_t channels = 0;
  std::size_t queued = 0;        // buffers written and not yet complete
  std::size_t opens = 0;         // successful opens since the last clear
  std::size_t resets = 0;
  std::size_t closes = 0;
  std::size_t writes = 0;        // successful writes
  std::size_t failedWrites = 0;  // writes refused by fakeAudioFailWrites
  std::uint64_t silentFrames = 0;  // played in time with nothing queued
};
FakeAudioState fakeAudioState();

// Plays the oldest `count` queued buffers (fewer when fewer are queued): their
// bytes are appended to the record, each is marked done and signals the
// completion event. Returns how many completed.
std::size_t fakeAudioComplete(std::size_t count);

// While on, the open device plays at its sample rate as the headless clock
// moves (headless::advanceClock, runFor, runLoopFor, a sleeping loop): from
// the first write after open on, every millisecond plays rate / 1000 frames,
// completing each buffer once its last frame has played; with nothing queued
// it plays silence, which the record leaves out but silentFrames counts.
// Takes the headless clock's listener.
void fakeAudioPlayInTime(bool on);

// After `successes` more successful writes, every write fails (as a device
// that was unplugged) until the next clear.
void fakeAudioFailWrites(std::size_t successes);

// Every sample played since the last clear, in order. Buffers handed back by
// a reset or close are not in it.
std::vector<std::int16_t> fakeAudioPlayed();

}  // namespace zem::platform
