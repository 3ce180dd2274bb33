/*
 * Walks the chunks of a RIFF/WAVE file from byte 12 on and records where the fmt and data bodies
 * lie, with the fields needed to decode them. `parseWave` steps from header to header; a damaged
 * one sends it into `scanForChunk`, and the walk resumes at whatever the scan finds. `finalChecks`
 * then settles the block alignment and trims the data. The remaining functions work on the
 * finished `WaveInfo`: `readFmtChunk` fetches the fmt body, `effectiveFormatTag` resolves the
 * sub-format from it, and `checkPcmFormat` expects that resolved tag in `formatTag`, since it
 * refuses kTagExtensible.
 */
#include "audio/wave_parse.h"

#include <algorithm>
#include <cstring>

#include "audio/le_bytes.h"

namespace zem {

namespace {

constexpr std::uint32_t kScanWindow = 4096;
constexpr std::uint32_t kScanReach = 1048576;

bool isId(const std::uint8_t* id, const char* name) { return std::memcmp(id, name, 4) == 0; }

// A leading space is refused: it is what zeroed or text garbage most often
// looks like.
bool validIdentifier(const std::uint8_t* id) {
  if (id[0] <= 32) return false;
  for (int i = 0; i < 4; ++i) {
    // Spaces are allowed after the first byte, as in "fmt ".
    if (id[i] < 32 || id[i] > 126) return false;
  }
  return true;
}

// `room` is the number of bytes after the 8-byte header. A "data" header may
// overstate its size; the walk cuts it later.
bool plausibleHeader(const std::uint8_t* header, std::uint32_t room) {
  if (!validIdentifier(header)) return false;
  return isId(header, "data") || loadU32(header + 4) <= room;
}

bool readAt(WaveFile& file, std::uint32_t position, void* buffer, std::uint32_t count) {
  return seek(file, position) && readExact(file, buffer, count);
}

bool proceed(ContinueFn continueFn, void* userData) {
  return continueFn == nullptr || continueFn(userData);
}

// Where the walk goes after a chunk of odd size: a pad byte should follow,
// but many writers omit it. Trust the unpadded position only when it holds a
// plausible header and the padded one does not.
std::uint32_t afterOddChunk(WaveFile& file, std::uint32_t size, std::uint32_t next) {
  if (next >= size) return next;
  if (size - next < 9) return next + 1;
  // Nine bytes hold two overlapping headers, one at `next` and one a byte later. With fewer left
  // the padded one would be incomplete, so the pad byte is assumed.
  std::uint8_t bytes[9];
  if (!readAt(file, next, bytes, sizeof bytes)) return next + 1;
  if (plausibleHeader(bytes, size - next - 8) && !plausibleHeader(bytes + 1, size - next - 9)) {
    return next;
  }
  return next + 1;
}

WaveResult finalChecks(WaveInfo& info, const WaveLimits& limits) {
  // The first chunk body starts at 20 at the earliest, so 0 cannot be a real offset.
  if (info.fmtOffset == 0 || info.dataOffset == 0) return kWaveMalformed;
  if (info.channels != 1 && info.channels != 2) return kWaveUnsupported;
  if (info.sampleRate < limits.minRate || info.sampleRate > limits.maxRate) {
    return kWaveUnsupported;
  }
  const std::uint16_t tag = info.formatTag;
  const std::uint16_t bits = info.bitsPerSample;
  // For these widths the file's own block align is overruled: 16-bit stereo gives 2 * 16 / 8 = 4
  // even if the header says 2. Other formats keep the stored value, which may be 0 and would then
  // divide by zero below.
  if ((tag == kTagPcm || tag == kTagFloat || tag == kTagExtensible) &&
      (bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
    info.blockAlign = static_cast<std::uint16_t>(info.channels * bits / 8);
  }
  if (info.blockAlign == 0) return kWaveMalformed;
  // ADPCM keeps its full data size, including a partial last block. Other formats lose the
  // remainder: 10 bytes at block align 4 become 8.
  if (tag == kTagMsAdpcm || tag == kTagImaAdpcm) return kWaveOk;
  info.dataSize -= info.dataSize % info.blockAlign;
  return info.dataSize == 0 ? kWaveMalformed : kWaveOk;
}

}  // namespace

WaveResult scanForChunk(WaveFile& file, std::uint32_t size, std::uint32_t from, std::uint32_t limit,
                        bool wantFmt, const WaveLimits& limits, ContinueFn continueFn,
                        void* userData, std::uint32_t& found) {
  std::uint8_t window[kScanWindow];
  while (from < limit) {
    if (size - from < 8) return kWaveMalformed;
    if (!proceed(continueFn, userData)) return kWaveCancelled;
    // `n` is at least 8 here, so the step of `n - 7` moves forward by at least one byte.
    const std::uint32_t n = std::min(size - from, kScanWindow);
    if (!readAt(file, from, window, n)) return kWaveMalformed;
    for (std::uint32_t i = 0; i + 8 <= n; ++i) {
      const std::uint8_t* at = window + i;
      const std::uint32_t sz = loadU32(at + 4);
      const std::uint32_t room = size - from - i - 8;
      // Stricter than the walk, which accepts a data size of 0 or one past the end: among raw
      // bytes, four matching letters may be chance.
      const bool data = isId(at, "data") && sz > 0 && sz <= room;
      const bool fmt =
          wantFmt && isId(at, "fmt ") && sz >= 16 && sz <= limits.maxFmtSize && sz <= room;
      if (data || fmt) {
        found = from + i;
        return kWaveOk;
      }
    }
    // The last 7 bytes could not start a header inside this window.
    from += n - 7;
  }
  return kWaveMalformed;
}

WaveResult parseWave(WaveFile& file, WaveInfo& info, const WaveLimits& limits,
                     ContinueFn continueFn, void* userData) {
  info = WaveInfo{};
  std::uint32_t size = 0;
  if (!fileSize(file, size)) return kWaveMalformed;
  std::uint8_t riff[12];
  if (size < 12 || !readAt(file, 0, riff, sizeof riff) || !isId(riff, "RIFF") ||
      !isId(riff + 8, "WAVE")) {
    return kWaveNotRiff;
  }

  std::uint32_t pos = 12;
  // The first scan goes back to 12 instead of starting at the damaged header, because a wrong size
  // earlier may have carried the walk over a real chunk. Later scans start one byte past the last
  // find, so no header is found twice and the loop ends.
  std::uint32_t scanFrom = 12;
  while (pos <= size) {
    if (size - pos < 8) break;
    if (!proceed(continueFn, userData)) return kWaveCancelled;
    std::uint8_t header[8];
    if (!readAt(file, pos, header, sizeof header)) return kWaveMalformed;
    std::uint32_t chunkSize = loadU32(header + 4);
    const std::uint32_t body = pos + 8;
    const bool isData = isId(header, "data");

    if (!validIdentifier(header) || (!isData && chunkSize > size - body)) {
      // With both chunks known, junk after them ends the walk without an error.
      if (info.fmtOffset != 0 && info.dataOffset != 0) break;
      // `pos` is below 2^31, so adding the reach cannot wrap.
      const std::uint32_t limit = std::min(pos + kScanReach, size);
      std::uint32_t found = 0;
      const WaveResult result = scanForChunk(file, size, scanFrom, limit, info.fmtOffset == 0,
                                             limits, continueFn, userData, found);
      if (result != kWaveOk) return result;
      pos = found;
      scanFrom = pos + 1;
      continue;
    }

    // Streaming writers leave the data length 0 until they finish; if nothing
    // sensible follows, the samples run to the end of the file.
    if (isData && chunkSize == 0 && info.dataOffset == 0 && size - body >= 8) {
      std::uint8_t following[8];
      if (!readAt(file, body, following, sizeof following)) return kWaveMalformed;
      if (!validIdentifier(following) || loadU32(following + 4) > size - body - 8) {
        chunkSize = size - body;
      }
    }
    // Just a data chunk can still be too long here; others went to the scan. After the cut, `body
    // + chunkSize` is at most `size`.
    if (chunkSize > size - body) chunkSize = size - body;

    if (isId(header, "fmt ")) {
      if (info.fmtOffset == 0) {
        // A bad size in the first fmt chunk fails at once; no other fmt chunk is tried.
        if (chunkSize < 16 || chunkSize > limits.maxFmtSize) return kWaveMalformed;
        std::uint8_t fmt[16];
        if (!readAt(file, body, fmt, sizeof fmt)) return kWaveMalformed;
        info.fmtOffset = body;
        info.fmtSize = chunkSize;
        info.formatTag = loadU16(fmt);
        info.channels = loadU16(fmt + 2);
        info.sampleRate = loadU32(fmt + 4);
        info.blockAlign = loadU16(fmt + 12);
        info.bitsPerSample = loadU16(fmt + 14);
      }
    } else if (isId(header, "fact")) {
      std::uint8_t fact[4];
      // A short or unreadable fact chunk is skipped, and a later good one overwrites an earlier
      // one.
      if (chunkSize >= 4 && readAt(file, body, fact, sizeof fact)) {
        info.factSamples = loadU32(fact);
        info.hasFact = true;
      }
    } else if (isData) {
      // An empty data chunk does not take the slot, so a later one with samples still counts.
      if (chunkSize != 0 && info.dataOffset == 0) {
        info.dataOffset = body;
        info.dataSize = chunkSize;
      }
    }

    const std::uint32_t next = body + chunkSize;
    pos = (chunkSize % 2 == 0) ? next : afterOddChunk(file, size, next);
  }
  return finalChecks(info, limits);
}

bool readFmtChunk(WaveFile& file, const WaveInfo& info, std::uint8_t* buffer,
                  std::uint32_t bufferSize) {
  if (bufferSize < info.fmtSize) return false;
  // For a 16-byte chunk in a buffer of 18 or more, the extension size at offset 16 thus reads as
  // 0.
  std::memset(buffer, 0, bufferSize);
  return readAt(file, info.fmtOffset, buffer, info.fmtSize);
}

std::uint16_t effectiveFormatTag(const WaveInfo& info, const std::uint8_t* fmtBytes,
                                 bool allowFloat) {
  if (info.formatTag != kTagExtensible) return info.formatTag;
  // The sub-format takes 16 bytes at offset 24: the first four carry the tag, the other twelve
  // must equal this tail.
  static constexpr std::uint8_t kSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                                      0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  if (info.fmtSize < 40) return 0;
  const std::uint16_t extension = loadU16(fmtBytes + 16);
  // The extension starts at offset 18 and must fit the chunk: with 40 bytes, 22 is the one size
  // accepted.
  if (extension < 22 || extension > info.fmtSize - 18) return 0;
  if (loadU16(fmtBytes + 18) != info.bitsPerSample) return 0;
  if (std::memcmp(fmtBytes + 28, kSubFormatTail, sizeof kSubFormatTail) != 0) return 0;
  const std::uint32_t subFormat = loadU32(fmtBytes + 24);
  if (subFormat == kTagPcm) return kTagPcm;
  if (subFormat == kTagFloat && allowFloat) return kTagFloat;
  return 0;
}

bool checkPcmFormat(const WaveInfo& info, std::uint32_t& frames) {
  const std::uint16_t bits = info.bitsPerSample;
  if (info.formatTag == kTagPcm) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  } else if (info.formatTag == kTagFloat) {
    if (bits != 32) return false;
  } else {
    return false;
  }
  // With channels above 0 and at least 8 bits, the product is not 0, so equality also rules out a
  // zero divisor below.
  if (info.channels == 0 || info.blockAlign != info.channels * bits / 8) return false;
  if (info.dataSize % info.blockAlign != 0) return false;
  const std::uint32_t count = info.dataSize / info.blockAlign;
  // Keeps frames times channels within a signed 32-bit integer: stereo may have at most 1073741823
  // frames.
  if (count < 1 || count > 2147483647u / info.channels) return false;
  frames = count;
  return true;
}

}  // namespace zem
