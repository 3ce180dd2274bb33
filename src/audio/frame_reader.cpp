/*
 * Delivers any run of frames from a WAVE file as interleaved 16-bit samples. readFrames16 checks
 * the range and then picks a path: with an open ADPCM stream, blocks are decoded into a one-block
 * cache and copied from there; otherwise the data is read in chunks and converted where needed.
 * openAdpcmStream and pcmReadBufferSize supply the decoder state and buffer size those paths
 * depend on, so both the stream and the buffers must be in place before the first read.
 */
#include "audio/frame_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "audio/le_bytes.h"
#include "audio/sample_convert.h"

namespace zem {

namespace {

constexpr std::uint32_t kPcmReadBytes = 131072;
constexpr std::uint32_t kMaxDestSize = 1048576;
constexpr const char* kReadFailed = "source read failed";
constexpr const char* kUnavailable = "adpcm unavailable";

Status readPcm(FrameReader& reader, std::uint32_t frame, std::uint32_t count, std::int16_t* dst) {
  const WaveInfo& info = reader.info;
  // The read buffer must hold at least one frame; with zero chunk frames the loop below would
  // never advance. Direct reads keep to the same chunk size although they bypass the buffer.
  const std::uint32_t chunkFrames = reader.readBufferSize / info.blockAlign;
  // Little-endian 16-bit samples are already what we want: read them in place.
  const bool direct = info.formatTag == kTagPcm && info.bitsPerSample == 16 &&
                      std::endian::native == std::endian::little;
  while (count > 0) {
    const std::uint32_t n = std::min(count, chunkFrames);
    const std::size_t bytes = std::size_t{n} * info.blockAlign;
    std::uint8_t* target = direct ? reinterpret_cast<std::uint8_t*>(dst) : reader.readBuffer.get();
    // The frame number is widened before multiplying, because a byte offset can exceed 32 bits.
    if (!seek(reader.file, info.dataOffset + std::int64_t{frame} * info.blockAlign) ||
        !readExact(reader.file, target, bytes)) {
      return failed(kReadFailed);
    }
    const std::size_t samples = std::size_t{n} * info.channels;
    if (!direct) convertToInt16(info.formatTag, info.bitsPerSample, target, samples, dst);
    dst += samples;
    frame += n;
    count -= n;
  }
  return {};
}

// Decodes block `block` into the destination buffer. The decoder's report is
// checked before the block is trusted: it must have taken the whole block and
// produced whole frames that fit the buffer.
Status decodeBlock(FrameReader& reader, std::uint32_t block) {
  const WaveInfo& info = reader.info;
  const std::uint32_t blockAlign = info.blockAlign;
  // The cache is marked empty before its buffers are overwritten, so a failure halfway cannot
  // leave the old index on new data.
  reader.blockIndex = -1;
  const std::uint64_t start = std::uint64_t{block} * blockAlign;
  // This check also keeps the unsigned subtraction below from wrapping.
  if (start >= reader.layout.usedBytes) return failed(kReadFailed);
  // The last block may be partial: decode it zero-padded to full size.
  const std::uint32_t length = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(blockAlign, reader.layout.usedBytes - start));
  // With 1024-byte blocks and 2500 used bytes, block 2 starts at 2048 and reads 452 bytes; the
  // other 572 stay zero.
  std::memset(reader.readBuffer.get(), 0, blockAlign);
  if (!seek(reader.file, info.dataOffset + static_cast<std::int64_t>(start)) ||
      !readExact(reader.file, reader.readBuffer.get(), length)) {
    return failed(kReadFailed);
  }
  std::uint32_t srcUsed = 0;
  std::uint32_t dstUsed = 0;
  const std::uint32_t frameBytes = info.channels * 2u;
  if (!decodeAdpcmBlock(reader.stream, reader.readBuffer.get(), blockAlign, reader.destBuffer.get(),
                        reader.destSize, srcUsed, dstUsed) ||
      srcUsed != blockAlign || dstUsed == 0 || dstUsed > reader.destSize ||
      dstUsed % frameBytes != 0) {
    return failed(nullptr);
  }
  reader.blockIndex = static_cast<std::int32_t>(block);
  reader.blockFrames = dstUsed / frameBytes;
  return {};
}

Status readAdpcm(FrameReader& reader, std::uint32_t frame, std::uint32_t count, std::int16_t* dst) {
  const std::uint32_t perBlock = reader.layout.samplesPerBlock;
  const std::uint32_t channels = reader.info.channels;
  while (count > 0) {
    // With 505 frames per block, frame 1000 is offset 495 of block 1: at most 10 frames are copied
    // before the loop moves to block 2 at offset 0.
    const std::uint32_t block = frame / perBlock;
    if (static_cast<std::int64_t>(block) != reader.blockIndex) {
      const Status decoded = decodeBlock(reader, block);
      if (!decoded.ok()) return decoded;
    }
    const std::uint32_t offset = frame % perBlock;
    // A block may yield fewer frames than its nominal count. Without this check the unsigned
    // difference below would wrap and the copy would run past the decoded data.
    if (offset >= reader.blockFrames) return failed(nullptr);
    // Frame numbers are mapped to blocks by perBlock, so frames decoded beyond that count are left
    // out.
    const std::uint32_t n = std::min({reader.blockFrames - offset, perBlock - offset, count});
    std::memcpy(dst, reader.destBuffer.get() + std::size_t{offset} * channels,
                std::size_t{n} * channels * sizeof(std::int16_t));
    dst += std::size_t{n} * channels;
    frame += n;
    count -= n;
  }
  return {};
}

}  // namespace

Status openAdpcmStream(const WaveInfo& info, const std::uint8_t* fmtBytes, AdpcmStream& stream,
                       std::uint32_t& destSize) {
  // The reset drops earlier decoder state; open and destSize are set only after every check has
  // passed.
  stream = AdpcmStream{};
  const std::uint16_t tag = info.formatTag;
  const std::uint16_t channels = info.channels;
  // Our decoders take exactly the layouts that validation admits; anything
  // else would make them read outside a block.
  if ((tag != kTagMsAdpcm && tag != kTagImaAdpcm) || channels < 1 || channels > 2 ||
      info.bitsPerSample != 4 || info.blockAlign < adpcmHeaderBytes(tag, channels)) {
    return failed(kUnavailable);
  }
  const std::uint32_t perBlock = loadU16(fmtBytes + 18);
  if (perBlock != adpcmSamplesForBytes(info.blockAlign, info.blockAlign, channels, tag)) {
    return failed(kUnavailable);
  }
  if (tag == kTagMsAdpcm) {
    const std::uint32_t count = loadU16(fmtBytes + 20);
    // The coefficient pairs must lie inside the fmt data: seven pairs need 22 + 28 = 50 bytes.
    if (count < 1 || count > kMaxAdpcmCoefficients || 22 + count * 4 > info.fmtSize) {
      return failed(kUnavailable);
    }
    stream.coefficientCount = count;
    for (std::uint32_t i = 0; i < count; ++i) {
      stream.coefficients[i][0] = loadI16(fmtBytes + 22 + 4 * i);
      stream.coefficients[i][1] = loadI16(fmtBytes + 24 + 4 * i);
    }
  }
  const std::uint32_t size = perBlock * channels * 2;
  if (size < 1 || size > kMaxDestSize) return failed("unsupported wave file");
  stream.formatTag = tag;
  stream.channels = channels;
  stream.blockAlign = info.blockAlign;
  stream.samplesPerBlock = perBlock;
  stream.open = true;
  destSize = size;
  return {};
}

std::uint32_t pcmReadBufferSize(std::uint16_t blockAlign) {
  // Rounds down to whole blocks: a blockAlign of 6 gives 21845 * 6 = 131070 bytes. blockAlign must
  // not be zero; any other 16-bit value leaves room for at least one block, as readPcm requires.
  return blockAlign * (kPcmReadBytes / blockAlign);
}

Status readFrames16(FrameReader& reader, std::uint32_t firstFrame, std::uint32_t count,
                    std::int16_t* dst) {
  // The sum is taken in 64 bits so that it cannot wrap. An empty request is range-checked too.
  if (std::uint64_t{firstFrame} + count > reader.frames) return failed(kReadFailed);
  // An empty reader has no block size to divide by.
  if (count == 0) return {};
  return reader.stream.open ? readAdpcm(reader, firstFrame, count, dst)
                            : readPcm(reader, firstFrame, count, dst);
}

void clearFrameReader(FrameReader& reader) {
  // The file is closed while the reader still holds it; the assignment then releases the buffers
  // through their unique_ptr members.
  close(reader.file);
  reader = FrameReader{};
}

}  // namespace zem
