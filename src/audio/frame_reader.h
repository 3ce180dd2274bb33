#pragma once
// Reading runs of interleaved 16-bit frames from any frame of an accepted WAVE
// file, whatever its sample format.

#include <cstdint>
#include <memory>

#include "audio/adpcm_decode.h"
#include "audio/adpcm_layout.h"
#include "audio/status.h"
#include "audio/wave_file.h"
#include "audio/wave_parse.h"
#include "platform/file.h"

namespace zem {

// Everything a source needs to decode from its file; all buffers owned.
struct FrameReader {
  WaveFile file;
  char path[platform::kPathSize] = {};
  WaveInfo info;
  AdpcmLayout layout;
  std::unique_ptr<std::uint8_t[]> fmtBytes;
  std::unique_ptr<std::uint8_t[]> readBuffer;
  std::uint32_t readBufferSize = 0;
  AdpcmStream stream;  // open only for ADPCM data
  std::unique_ptr<std::int16_t[]> destBuffer;
  std::uint32_t destSize = 0;  // bytes
  std::int32_t blockIndex = -1;
  std::uint32_t blockFrames = 0;  // frames the cached block produced
  std::uint32_t frames = 0;
};

// Opens our decoder over the fmt bytes as rewritten by `validateAdpcm`, with
// the destination size of one block; fails with "adpcm unavailable" or
// "unsupported wave file".
Status openAdpcmStream(const WaveInfo& info, const std::uint8_t* fmtBytes, AdpcmStream& stream,
                       std::uint32_t& destSize);

// The read buffer size of integer PCM and float data: whole blocks up to 128 KiB.
std::uint32_t pcmReadBufferSize(std::uint16_t blockAlign);

// Writes `count` frames from `firstFrame` on, interleaved, to `dst`. A range or
// file failure says "source read failed"; a block that does not decode fails
// without a message.
Status readFrames16(FrameReader& reader, std::uint32_t firstFrame, std::uint32_t count,
                    std::int16_t* dst);

// Closes the file and frees every buffer; the block cache becomes empty.
void clearFrameReader(FrameReader& reader);

}  // namespace zem
