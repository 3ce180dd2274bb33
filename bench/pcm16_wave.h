#pragma once
// The benchmarks' inputs: a 16-bit PCM WAVE file built in memory from a
// function of (frame, channel), so each benchmark makes its own sound.

#include <cstdint>
#include <vector>

namespace zem::bench {

template <typename SampleFn>
std::vector<std::uint8_t> pcm16Wave(std::uint32_t rate, std::uint16_t channels,
                                    std::uint32_t frames, SampleFn sample) {
  std::vector<std::uint8_t> out;
  out.reserve(44 + static_cast<std::size_t>(frames) * channels * 2);
  auto u16 = [&out](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto u32 = [&u16](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  auto text = [&out](const char* t) {
    for (; *t != '\0'; ++t) out.push_back(static_cast<std::uint8_t>(*t));
  };
  const std::uint32_t dataSize = frames * channels * 2;
  text("RIFF");
  u32(dataSize + 36);
  text("WAVEfmt ");
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * channels * 2);
  u16(channels * 2u);
  u16(16);
  text("data");
  u32(dataSize);
  for (std::uint32_t i = 0; i < frames; ++i) {
    for (std::uint16_t c = 0; c < channels; ++c) u16(static_cast<std::uint16_t>(sample(i, c)));
  }
  return out;
}

}  // namespace zem::bench
