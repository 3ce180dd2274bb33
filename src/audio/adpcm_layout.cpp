/*
 * Works out how much of an ADPCM data chunk can be decoded and how many frames that gives, without
 * decoding a sample. Validation first checks the fmt fields, then estimates the frames from the
 * data size and the fact chunk, and last walks the block headers on disk, cutting the sound at the
 * first bad one. The same byte-to-frame rule serves the estimate and the final count, so a partial
 * last block is counted alike in both.
 */
#include "audio/adpcm_layout.h"

#include <algorithm>

#include "audio/le_bytes.h"

namespace zem {

namespace {

// The count is written back into a 16-bit word of the fmt chunk.
constexpr std::uint32_t kMaxSamplesPerBlock = 65535;
constexpr std::uint32_t kMaxStepIndex = 88;

std::uint32_t samplesPerBlockFor(std::uint16_t blockAlign, std::uint16_t channels,
                                 std::uint16_t tag) {
  // Each byte after the header holds two nibbles, shared among the channels: 256 bytes of mono IMA
  // give 252 * 2 + 1 = 505 frames. The subtraction is unsigned, so callers must first make sure
  // that the block is no smaller than its header.
  return (blockAlign - adpcmHeaderBytes(tag, channels)) * 2 / channels + adpcmHeaderFrames(tag);
}

std::uint64_t ceilDiv(std::uint64_t value, std::uint64_t divisor) {
  return (value + divisor - 1) / divisor;
}

// The predictor (Microsoft) or step index (IMA) of a block header indexes a
// table: a value outside it means the block, and everything after, is garbage.
bool badBlockHeader(const std::uint8_t* header, const WaveInfo& info,
                    std::uint32_t coefficientCount) {
  for (std::uint32_t c = 0; c < info.channels; ++c) {
    if (info.formatTag == kTagMsAdpcm ? header[c] >= coefficientCount
                                      : header[4 * c + 2] > kMaxStepIndex) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::uint32_t adpcmHeaderBytes(std::uint16_t tag, std::uint16_t channels) {
  return channels * (tag == kTagMsAdpcm ? 7u : 4u);
}

std::uint32_t adpcmHeaderFrames(std::uint16_t tag) { return tag == kTagMsAdpcm ? 2 : 1; }

std::uint64_t adpcmSamplesForBytes(std::uint32_t bytes, std::uint16_t blockAlign,
                                   std::uint16_t channels, std::uint16_t tag) {
  const std::uint32_t h = adpcmHeaderBytes(tag, channels);
  // Also keeps the divisions below from dividing by zero, as a header has at least 4 bytes once
  // there is a channel.
  if (channels == 0 || blockAlign < h) return 0;
  const std::uint64_t full = bytes / blockAlign;
  const std::uint32_t rest = bytes % blockAlign;
  std::uint64_t frames = full * samplesPerBlockFor(blockAlign, channels, tag);
  if (rest >= h) {
    const std::uint32_t r = rest - h;
    if (tag == kTagImaAdpcm && channels == 2) {
      // Stereo IMA interleaves 4-byte runs per channel: a frame is complete
      // only once the right channel's run has reached it.
      frames += (r / 8) * 8 + 1;
      // Past the left run's 4 bytes, each right byte completes two frames: r = 5 adds 2 and r = 7
      // adds 6.
      if (r % 8 > 4) frames += 2 * (r % 8) - 8;
    } else {
      frames += r * 2 / channels + adpcmHeaderFrames(tag);
    }
  }
  return frames;
}

WaveResult validateAdpcm(WaveFile& file, const WaveInfo& info, std::uint8_t* fmtBytes,
                         AdpcmLayout& layout, ContinueFn continueFn, void* userData) {
  const std::uint16_t tag = info.formatTag;
  const std::uint16_t channels = info.channels;
  const std::uint16_t blockAlign = info.blockAlign;
  const std::uint32_t h = adpcmHeaderBytes(tag, channels);
  // The parse admits only 1 or 2 channels; the header buffer below relies on it.
  if (channels < 1 || channels > 2) return kWaveMalformed;
  if (info.bitsPerSample != 4 || info.fmtSize < 20 || blockAlign < h) return kWaveMalformed;
  const std::uint32_t extension = loadU16(fmtBytes + 16);
  // The extension size counts the bytes after its own word, which ends at 18. fmtSize is at least
  // 20 here, so the subtraction cannot wrap.
  if (extension < 2 || extension > info.fmtSize - 18) return kWaveMalformed;
  // The stereo decoder works in groups of 8 bytes, 4 per channel, and would leave the frames of an
  // incomplete group unwritten.
  if (tag == kTagImaAdpcm && channels == 2 && (blockAlign - h) % 8 != 0) return kWaveMalformed;
  std::uint32_t coefficientCount = 0;
  if (tag == kTagMsAdpcm) {
    if (info.fmtSize < 22) return kWaveMalformed;
    coefficientCount = loadU16(fmtBytes + 20);
    if (coefficientCount < 1 || coefficientCount > 256) return kWaveMalformed;
    // 4 bytes for each coefficient pair, plus the samples-per-block and count words: 7 pairs need
    // 32.
    if (extension < coefficientCount * 4 + 4) return kWaveMalformed;
  }

  const std::uint32_t samplesPerBlock = samplesPerBlockFor(blockAlign, channels, tag);
  if (samplesPerBlock > kMaxSamplesPerBlock) return kWaveMalformed;
  // The decoder trusts this word; many writers store a wrong one.
  storeU16(fmtBytes + 18, static_cast<std::uint16_t>(samplesPerBlock));

  std::uint64_t estimate = adpcmSamplesForBytes(info.dataSize, blockAlign, channels, tag);
  // A fact count can only shorten the sound; zero or a count beyond the data is ignored.
  if (info.hasFact && info.factSamples != 0 && info.factSamples < estimate) {
    estimate = info.factSamples;
  }
  // Keeps frames times channels within a signed 32-bit integer. An estimate of zero gets the same
  // result code.
  if (estimate < 1 || estimate > 2147483647u / channels) return kWaveTooLong;
  std::uint32_t frames = static_cast<std::uint32_t>(estimate);

  // Only the blocks that the frames need: 1000 frames at 505 per block take 2 blocks.
  std::uint32_t usedBytes = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(ceilDiv(frames, samplesPerBlock) * blockAlign, info.dataSize));
  // A fragment without a full header yields no frame, and the loop below could not read its
  // header.
  const std::uint32_t fragment = usedBytes % blockAlign;
  if (fragment != 0 && fragment < h) usedBytes -= fragment;

  std::uint8_t header[14];  // the largest header: stereo Microsoft ADPCM
  std::uint32_t blockIndex = 0;
  for (std::uint32_t b = 0; b < usedBytes; b += blockAlign, ++blockIndex) {
    if (blockIndex % 256 == 0 && continueFn != nullptr && !continueFn(userData)) {
      return kWaveCancelled;
    }
    if (!seek(file, static_cast<std::int64_t>(info.dataOffset) + b) ||
        !readExact(file, header, h)) {
      return kWaveMalformed;
    }
    if (badBlockHeader(header, info, coefficientCount)) {
      // Keeps the blocks before this one. If it is the first, no bytes remain, the frame count
      // becomes 0 and the file is refused below.
      usedBytes = b;
      break;
    }
  }

  // Counted again because the loop may have cut the data; a shorter fact count still wins.
  frames = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(frames, adpcmSamplesForBytes(usedBytes, blockAlign, channels, tag)));
  if (frames == 0) return kWaveMalformed;
  layout.usedBytes = usedBytes;
  layout.roundedBytes = static_cast<std::uint32_t>(ceilDiv(usedBytes, blockAlign) * blockAlign);
  layout.frames = frames;
  layout.samplesPerBlock = samplesPerBlock;
  return kWaveOk;
}

}  // namespace zem
