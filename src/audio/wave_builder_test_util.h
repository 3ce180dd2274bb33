#pragma once
// Builders for WAVE fixtures in tests: chunks with any declared size, with or
// without pad bytes, fmt bodies of every kind, sample data, junk, and a
// temporary directory (test/temp_dir.h) to write them to. Header-only; tests
// include it and link zem_test_support.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "test/temp_dir.h"

namespace zem::test {

using Bytes = std::vector<std::uint8_t>;

inline void appendU16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void appendU32(Bytes& out, std::uint32_t value) {
  appendU16(out, value & 0xFFFF);
  appendU16(out, value >> 16);
}

inline void appendBytes(Bytes& out, const Bytes& more) {
  for (std::uint8_t b : more) out.push_back(b);
}

inline void appendId(Bytes& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

// Fields of a fmt chunk body; `extra` follows the 16 basic bytes verbatim.
struct FmtFields {
  std::uint16_t formatTag = 1;
  std::uint16_t channels = 1;
  std::uint32_t sampleRate = 44100;
  std::uint16_t blockAlign = 2;
  std::uint16_t bitsPerSample = 16;
  std::uint32_t avgBytesPerSec = 0;  // 0 = rate * blockAlign
  Bytes extra;
};

inline Bytes fmtBody(const FmtFields& f) {
  Bytes out;
  appendU16(out, f.formatTag);
  appendU16(out, f.channels);
  appendU32(out, f.sampleRate);
  appendU32(out, f.avgBytesPerSec != 0 ? f.avgBytesPerSec : f.sampleRate * f.blockAlign);
  appendU16(out, f.blockAlign);
  appendU16(out, f.bitsPerSample);
  appendBytes(out, f.extra);
  return out;
}

inline FmtFields pcmFmt(std::uint16_t channels, std::uint16_t bits, std::uint32_t rate = 44100) {
  FmtFields f;
  f.channels = channels;
  f.bitsPerSample = bits;
  f.sampleRate = rate;
  f.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  return f;
}

// WAVE_FORMAT_EXTENSIBLE with the given sub-format and valid bits.
inline FmtFields extensibleFmt(std::uint16_t channels, std::uint16_t bits, std::uint16_t validBits,
                               std::uint32_t subFormat) {
  FmtFields f = pcmFmt(channels, bits);
  f.formatTag = 0xFFFE;
  appendU16(f.extra, 22);
  appendU16(f.extra, validBits);
  appendU32(f.extra, channels == 1 ? 0x4 : 0x3);  // channel mask
  appendU32(f.extra, subFormat);
  for (std::uint8_t b : {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}) {
    f.extra.push_back(b);
  }
  return f;
}

// The standard Microsoft ADPCM coefficient pairs.
inline constexpr std::int16_t kMsCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                                       {240, 0}, {460, -208}, {392, -232}};

// Microsoft ADPCM (tag 2) or IMA ADPCM (tag 17) fmt fields, with the
// samples-per-block word a correct writer stores.
inline FmtFields adpcmFmt(std::uint16_t tag, std::uint16_t channels, std::uint16_t blockAlign,
                          std::uint32_t rate = 22050) {
  FmtFields f;
  f.formatTag = tag;
  f.channels = channels;
  f.sampleRate = rate;
  f.blockAlign = blockAlign;
  f.bitsPerSample = 4;
  const bool ms = tag == 2;
  const std::uint32_t header = channels * (ms ? 7u : 4u);
  const std::uint32_t perBlock = (blockAlign - header) * 2 / channels + (ms ? 2 : 1);
  appendU16(f.extra, ms ? 32 : 2);
  appendU16(f.extra, perBlock);
  if (ms) {
    appendU16(f.extra, 7);
    for (const auto& pair : kMsCoefficients) {
      appendU16(f.extra, static_cast<std::uint16_t>(pair[0]));
      appendU16(f.extra, static_cast<std::uint16_t>(pair[1]));
    }
  }
  return f;
}

// `count` blocks of random codes behind valid headers (predictor 0..6 or step
// index 0..88), deterministic for a given seed.
inline Bytes adpcmBlocks(std::uint16_t tag, std::uint16_t channels, std::uint16_t blockAlign,
                         std::uint32_t count, std::uint32_t seed = 1) {
  Bytes out;
  std::uint32_t state = seed;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<std::uint8_t>(state >> 24);
  };
  const bool ms = tag == 2;
  for (std::uint32_t b = 0; b < count; ++b) {
    Bytes block;
    if (ms) {
      for (std::uint16_t c = 0; c < channels; ++c) block.push_back(next() % 7);
      for (std::uint16_t c = 0; c < channels; ++c) appendU16(block, 16 + next());  // delta
      for (int k = 0; k < 2 * channels; ++k) appendU16(block, next() << 6);        // samples
    } else {
      for (std::uint16_t c = 0; c < channels; ++c) {
        appendU16(block, next() << 6);
        block.push_back(next() % 89);
        block.push_back(0);
      }
    }
    while (block.size() < blockAlign) block.push_back(next());
    appendBytes(out, block);
  }
  return out;
}

inline Bytes int16Bytes(const std::vector<std::int16_t>& samples) {
  Bytes out;
  for (std::int16_t s : samples) appendU16(out, static_cast<std::uint16_t>(s));
  return out;
}

// A RIFF/WAVE file assembled chunk by chunk. The RIFF size is filled in by
// `bytes()`; chunks may lie about their size or omit the pad byte.
class WaveBuilder {
 public:
  WaveBuilder() {
    appendId(data_, "RIFF");
    appendU32(data_, 0);
    appendId(data_, "WAVE");
  }

  // A chunk whose declared size is the body's; odd bodies get a pad byte
  // unless `pad` is false.
  WaveBuilder& chunk(const char* id, const Bytes& body, bool pad = true) {
    return chunkSized(id, static_cast<std::uint32_t>(body.size()), body, pad);
  }

  // A chunk that declares `declaredSize` whatever its body holds.
  WaveBuilder& chunkSized(const char* id, std::uint32_t declaredSize, const Bytes& body,
                          bool pad = true) {
    appendId(data_, id);
    appendU32(data_, declaredSize);
    appendBytes(data_, body);
    if (pad && body.size() % 2 != 0) data_.push_back(0);
    return *this;
  }

  WaveBuilder& fmt(const FmtFields& fields) { return chunk("fmt ", fmtBody(fields)); }
  WaveBuilder& data(const Bytes& body) { return chunk("data", body); }
  WaveBuilder& fact(std::uint32_t frames) {
    Bytes body;
    appendU32(body, frames);
    return chunk("fact", body);
  }
  WaveBuilder& raw(const Bytes& bytes) {
    appendBytes(data_, bytes);
    return *this;
  }

  Bytes bytes() const {
    Bytes out = data_;
    const std::uint32_t riffSize = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
    return out;
  }

 private:
  Bytes data_;
};

// A plain 16-bit PCM file.
inline Bytes pcm16Wave(std::uint16_t channels, std::uint32_t rate,
                       const std::vector<std::int16_t>& samples) {
  return WaveBuilder().fmt(pcmFmt(channels, 16, rate)).data(int16Bytes(samples)).bytes();
}

// A deterministic test signal: two sines and a little noise, within 16 bits.
inline std::vector<std::int16_t> testSignal(std::size_t frames, std::uint16_t channels,
                                            std::uint32_t rate = 44100, double level = 0.7) {
  std::vector<std::int16_t> out(frames * channels);
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < frames; ++i) {
    for (std::uint16_t c = 0; c < channels; ++c) {
      noise = noise * 1664525u + 1013904223u;
      const double t = static_cast<double>(i) / rate;
      const double v = level * (0.6 * std::sin(2 * M_PI * (220.0 + 110.0 * c) * t) +
                                0.3 * std::sin(2 * M_PI * 3150.0 * t)) +
                       0.05 * (static_cast<double>(noise >> 8) / 16777216.0 - 0.5);
      out[i * channels + c] = static_cast<std::int16_t>(std::lround(v * 32767.0));
    }
  }
  return out;
}

inline bool soxAvailable() { return std::system("command -v sox > /dev/null 2>&1") == 0; }

// Runs a shell command quietly; true when it exits with 0.
inline bool run(const std::string& command) {
  return std::system((command + " > /dev/null 2>&1").c_str()) == 0;
}

}  // namespace zem::test
