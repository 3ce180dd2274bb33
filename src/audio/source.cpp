/*
 * Loads a wave file into a `Source` and hands out its samples as scaled floats. Both load
 * functions clear the source and pass an open file to `loadOpenFile`, which sets up the reader and
 * then either decodes a small ADPCM sound whole or scans an overview and leaves the file open for
 * streaming. While streaming, a miss refills one of two cache slots, and `nextVictim` names the
 * slot to give up next. A failed load ends with the source released and a message kept in it.
 */
#include "audio/source.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/file.h"

namespace zem {

namespace {

// Must be a multiple of the channel count, 1 or 2, so that a run of samples ends on a whole frame.
constexpr std::int32_t kDecodeRun = 8192;  // samples per progress call and read
constexpr const char* kNoMemory = "not enough memory";
constexpr const char* kUnsupported = "unsupported wave file";
constexpr const char* kReadFailed = "source read failed";
constexpr const char* kCancelled = "cancelled";
constexpr const char* kInvalid = "invalid or unsupported wav";

struct Progress {
  SourceProgressFn fn;
  void* userData;
};

// Without a callback the answer is true, so such a load cannot be cancelled.
bool report(const Progress& progress, double fraction) {
  return progress.fn == nullptr || progress.fn(progress.userData, fraction);
}

// While the file structure is read there is no fraction to show yet.
bool continueParse(void* userData) { return report(*static_cast<Progress*>(userData), 0.0); }

// The ranges start at 0, so a column's minimum never rises above 0 and its maximum never falls
// below it, even when its samples all have one sign.
void fold(Source& source, std::int32_t column, float v) {
  if (v < source.overviewMin[column]) source.overviewMin[column] = v;
  if (v > source.overviewMax[column]) source.overviewMax[column] = v;
}

// Relies on `openReader` having stored the effective tag and turned away tags other than PCM,
// float and the two ADPCM kinds. What reaches the default branch is therefore integer PCM, told
// apart by width.
SourceFormat formatOf(const WaveInfo& info) {
  switch (info.formatTag) {
    case kTagMsAdpcm:
      return SourceFormat::kMsAdpcm;
    case kTagImaAdpcm:
      return SourceFormat::kImaAdpcm;
    case kTagFloat:
      return SourceFormat::kFloat32;
    default:
      switch (info.bitsPerSample) {
        case 8:
          return SourceFormat::kPcm8;
        case 16:
          return SourceFormat::kPcm16;
        case 24:
          return SourceFormat::kPcm24;
        default:
          return SourceFormat::kPcm32;
      }
  }
}

// Prepares the reader over its open file, with the frame count.
Status openReader(FrameReader& reader, Progress& progress, std::uint32_t& frames) {
  // A reference into the reader: what is parsed here stays with the source and is read again by
  // `loadOpenFile`.
  WaveInfo& info = reader.info;
  const WaveResult parsed = parseWave(reader.file, info, WaveLimits{}, continueParse, &progress);
  if (parsed != kWaveOk) {
    const char* message = parsed == kWaveUnsupported ? kUnsupported : "malformed wave file";
    // A parse stopped by the callback keeps the parse's message.
    return parsed == kWaveCancelled ? cancelled(message) : failed(message);
  }
  const std::uint32_t fmtBytesSize = info.fmtSize + 2;
  reader.fmtBytes.reset(new (std::nothrow) std::uint8_t[fmtBytesSize]);
  if (!reader.fmtBytes) return failed(kNoMemory);
  if (!readFmtChunk(reader.file, info, reader.fmtBytes.get(), fmtBytesSize)) {
    return failed(kUnsupported);
  }
  // The effective tag replaces the parsed one before the branches below, since they and later
  // `formatOf` and the choice of memory mode all go by this field.
  info.formatTag = effectiveFormatTag(info, reader.fmtBytes.get(), true);

  if (info.formatTag == kTagPcm || info.formatTag == kTagFloat) {
    if (!checkPcmFormat(info, frames)) return failed(kUnsupported);
    reader.readBufferSize = pcmReadBufferSize(info.blockAlign);
  } else if (info.formatTag == kTagMsAdpcm || info.formatTag == kTagImaAdpcm) {
    const WaveResult valid = validateAdpcm(reader.file, info, reader.fmtBytes.get(), reader.layout,
                                           continueParse, &progress);
    if (valid == kWaveCancelled) return cancelled(kUnsupported);
    if (valid != kWaveOk) return failed(kUnsupported);
    frames = reader.layout.frames;
    const Status stream =
        openAdpcmStream(info, reader.fmtBytes.get(), reader.stream, reader.destSize);
    if (!stream.ok()) return stream;
    // ADPCM is read a block at a time, so the buffer holds exactly one block.
    reader.readBufferSize = info.blockAlign;
    // `destSize` counts bytes, and each decoded sample takes two.
    reader.destBuffer.reset(new (std::nothrow) std::int16_t[reader.destSize / 2]);
    if (!reader.destBuffer) return failed(kNoMemory);
  } else {
    return failed(kUnsupported);
  }
  reader.readBuffer.reset(new (std::nothrow) std::uint8_t[reader.readBufferSize]);
  if (!reader.readBuffer) return failed(kNoMemory);
  // Sample positions are signed 32-bit numbers, so frames times channels must not exceed
  // 2147483647. Stereo is thus limited to 1073741823 frames. The division avoids the overflow that
  // multiplying first could cause.
  if (frames > 2147483647u / info.channels) return failed("source too large");
  reader.frames = frames;
  return {};
}

// Decodes the whole sound in runs, filling the sample array and the overview in one pass. `done`
// and `n` count interleaved samples, while the reader is addressed in frames, hence the divisions
// by `channels`.
Status decodeIntoMemory(Source& source, const Progress& progress) {
  const std::int32_t channels = source.channels;
  const std::uint64_t frames = source.reader.frames;
  source.samples.reset(new (std::nothrow) float[source.sampleCount]);
  if (!source.samples) return failed(kNoMemory);
  std::int16_t run[kDecodeRun];
  for (std::int32_t done = 0; done < source.sampleCount; done += kDecodeRun) {
    const std::int32_t n = std::min(kDecodeRun, source.sampleCount - done);
    if (!report(progress, static_cast<double>(done) / source.sampleCount)) {
      return cancelled(kCancelled);
    }
    // A load reports every read failure alike, a block that did not decode too.
    if (!readFrames16(source.reader, done / channels, n / channels, run).ok()) {
      return failed(kReadFailed);
    }
    const std::int32_t firstFrame = done / channels;
    for (std::int32_t j = 0; j < n / channels; ++j) {
      const std::int64_t frame = firstFrame + j;
      // `frame` is 64 bits wide, so the product cannot overflow, and as it stays below `frames`
      // the column stays below 212. With 1000 frames, frame 500 falls in column 106 and frame 999
      // in column 211.
      const auto column = static_cast<std::int32_t>(frame * kOverviewColumns / frames);
      for (std::int32_t c = 0; c < channels; ++c) {
        const float v = static_cast<float>(run[j * channels + c]) * kSampleScale;
        source.samples[frame * channels + c] = v;
        fold(source, column, v);
      }
    }
  }
  // Everything is in memory: the file and the decoder are no longer needed.
  clearFrameReader(source.reader);
  return {};
}

// Builds the overview of a sound that will be streamed, without keeping the samples. Columns that
// receive no frame, as in a sound shorter than 212 frames, stay at 0.
Status scanOverview(Source& source, const Progress& progress) {
  const std::int32_t channels = source.channels;
  const double frames = source.reader.frames;
  const std::uint32_t runFrames = static_cast<std::uint32_t>(kDecodeRun / channels);
  std::int16_t run[kDecodeRun];
  for (std::int32_t column = 0; column < kOverviewColumns; ++column) {
    // A column's end is computed by the same expression as the next one's start, so neighbours
    // meet without a gap or overlap. With 1000 frames, column 0 covers frames 0 to 3 and column 1
    // covers 4 to 8.
    auto start = static_cast<std::uint32_t>(frames * column * (1.0 / kOverviewColumns));
    auto end = static_cast<std::uint32_t>(frames * (column + 1) * (1.0 / kOverviewColumns));
    // A long file is sampled in the middle of each column, so the overview
    // costs the same whatever the length.
    if (source.sampleCount > kInMemorySamples && end - start > 256) {
      // For a column from 1000 to 2000, 744 frames are left out, half on each side, and frames
      // 1372 to 1627 are read.
      start = start + (end - start - 256) / 2;
      end = start + 256;
    }
    if (!report(progress, static_cast<double>(column) / kOverviewColumns)) {
      return cancelled(kCancelled);
    }
    for (std::uint32_t frame = start; frame < end; frame += runFrames) {
      const std::uint32_t n = std::min(runFrames, end - frame);
      // A load reports every read failure alike, a block that did not decode too.
      if (!readFrames16(source.reader, frame, n, run).ok()) return failed(kReadFailed);
      // Both channels go into the same column, so the interleaved run can be walked as one flat
      // list.
      for (std::uint32_t i = 0; i < n * channels; ++i) {
        fold(source, column, static_cast<float>(run[i]) * kSampleScale);
      }
    }
  }
  // Allocating the cache now makes a lack of memory fail the load; a later miss does not allocate
  // and could only return silence.
  return ensureSourceCache(source) ? Status{} : failed(kNoMemory);
}

// Releasing first closes a previously loaded file. The cache survives, so a reused source need not
// allocate it again.
void beginLoad(Source& source) {
  releaseSource(source);
  source.message = kInvalid;
}

// The load once the reader holds the open file. A failure leaves the source
// released with the message in `source.message`.
Status loadOpenFile(Source& source, SourceProgressFn progressFn, void* userData) {
  Progress progress{progressFn, userData};
  std::uint32_t frames = 0;
  Status status = openReader(source.reader, progress, frames);
  if (status.ok()) {
    const WaveInfo& info = source.reader.info;
    source.channels = info.channels;
    // The limit checked at the end of `openReader` guarantees that this product fits.
    source.sampleCount = static_cast<std::int32_t>(info.channels * frames);
    source.sampleRate = info.sampleRate;
    source.format = formatOf(info);
    // `releaseSource` leaves the old overview in place, and `fold` only widens a range, so values
    // of an earlier sound would otherwise remain.
    std::fill(std::begin(source.overviewMin), std::end(source.overviewMin), 0.0f);
    std::fill(std::begin(source.overviewMax), std::end(source.overviewMax), 0.0f);
    // Only ADPCM is decoded whole, up to 524288 samples, or 262144 stereo frames. PCM and float
    // files are streamed however short they are.
    const bool inMemory = (info.formatTag == kTagMsAdpcm || info.formatTag == kTagImaAdpcm) &&
                          source.sampleCount <= kInMemorySamples;
    status = inMemory ? decodeIntoMemory(source, progress) : scanOverview(source, progress);
  }
  if (!status.ok()) {
    releaseSource(source);
    source.message = status.message;
  }
  return status;
}

}  // namespace

bool loadSource(Source& source, const char* path, const char** messageSlot,
                SourceProgressFn progressFn, void* userData) {
  beginLoad(source);
  FrameReader& reader = source.reader;
  Status status = failed(kInvalid);
  // A null path or one that cannot be resolved keeps the general message set above; a file that
  // does not open gets its own.
  if (path != nullptr && platform::fullPath(path, reader.path, sizeof reader.path)) {
    status = openWaveFile(reader.file, reader.path) ? loadOpenFile(source, progressFn, userData)
                                                    : failed("cannot open file");
  }
  if (status.ok()) return true;
  // Needed for failures before `loadOpenFile` ran. After a failure inside it, this merely repeats
  // the release.
  releaseSource(source);
  source.message = status.message;
  // The slot is written on failure only, so a caller's earlier value survives a successful load.
  if (messageSlot != nullptr) *messageSlot = status.message;
  return false;
}

Status loadSourceFrom(Source& source, WaveFile file, SourceProgressFn progressFn, void* userData) {
  beginLoad(source);
  // The new file is stored after `beginLoad`, because the release in there would otherwise act on
  // it instead of the old one.
  source.reader.file = file;
  return loadOpenFile(source, progressFn, userData);
}

// Expects an index inside the sound that neither slot holds, as `sourceSample` ensures. It reads
// the whole aligned stretch around the index, so nearby reads become hits.
float sourceSampleMiss(Source& source, std::int32_t index) {
  if (!source.cache) {
    source.readFailed = true;
    return 0.0f;
  }
  const std::int32_t b = source.nextVictim;
  // The slot being filled becomes the most recently used one, so the other is next to go.
  source.nextVictim = 1 - b;
  // Slot starts are multiples of 131072, an even number, and so lie on a whole frame in stereo
  // too. In a sound of 320000 samples, index 300000 gives start 262144 and a shorter last stretch
  // of 57856.
  const std::int32_t start = (index / kCacheSlotSamples) * kCacheSlotSamples;
  const std::int32_t length = std::min(source.sampleCount - start, kCacheSlotSamples);
  float* slot = source.cache.get() + b * kCacheSlotSamples;
  // The slot is about to be overwritten: it must not answer hits if the
  // read fails half-way.
  source.slotStart[b] = -1;
  source.slotLength[b] = 0;
  const std::int32_t channels = source.channels;
  // The 16-bit samples are read straight into the slot, where they take up the first half of the
  // bytes their floats will need. No second buffer is required.
  const Status read = readFrames16(source.reader, static_cast<std::uint32_t>(start / channels),
                                   static_cast<std::uint32_t>(length / channels),
                                   reinterpret_cast<std::int16_t*>(slot));
  if (!read.ok()) {
    // The flag stays set until the source is released, so a caller can check it after a series of
    // reads instead of after each one.
    source.readFailed = true;
    if (read.message != nullptr) source.message = read.message;
    return 0.0f;
  }
  // Widen in place from the back: float i covers the 16-bit values 2i and
  // 2i + 1, which have been widened already.
  auto* bytes = reinterpret_cast<unsigned char*>(slot);
  std::int32_t i = length - 1;
#if defined(__SSE2__)
  // Eight at a time, each group loaded whole before it is overwritten; the
  // lanes compute exactly what the loop below computes.
  const __m128 scale = _mm_set1_ps(kSampleScale);
  // With 20 samples, the groups 12 to 19 and 4 to 11 are done here, and the loop below finishes 3
  // down to 0.
  for (; i >= 7; i -= 8) {
    unsigned char* group = bytes + 2 * static_cast<std::size_t>(i - 7);
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group));
    // Pairing each value with itself puts it in the upper half of a 32-bit lane; the arithmetic
    // shift brings it down again and extends the sign.
    const __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(raw, raw), 16);
    const __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(raw, raw), 16);
    auto* out = reinterpret_cast<float*>(bytes + 4 * static_cast<std::size_t>(i - 7));
    _mm_storeu_ps(out, _mm_mul_ps(_mm_cvtepi32_ps(low), scale));
    _mm_storeu_ps(out + 4, _mm_mul_ps(_mm_cvtepi32_ps(high), scale));
  }
#endif
  for (; i >= 0; --i) {
    std::int16_t raw;
    std::memcpy(&raw, bytes + 2 * static_cast<std::size_t>(i), sizeof raw);
    const float v = static_cast<float>(raw) * kSampleScale;
    std::memcpy(bytes + 4 * static_cast<std::size_t>(i), &v, sizeof v);
  }
  // The slot is announced only now that its contents are floats; from here on it answers hits.
  source.slotStart[b] = start;
  source.slotLength[b] = length;
  return slot[index - start];
}

HeldSamples heldSamples(const Source& source, std::int32_t index, std::int32_t count) {
  HeldSamples held;
  // Comparing with the remaining length avoids forming `index + count` before it is known to fit.
  if (index < 0 || count > source.sampleCount - index) return held;
  if (source.samples) {
    held.data = source.samples.get();
    held.end = source.sampleCount;
    return held;
  }
  for (std::int32_t s = 0; s < 2; ++s) {
    const std::int32_t start = source.slotStart[s];
    const std::int32_t end = start + source.slotLength[s];
    // A range that crosses a slot's end is not held, even if the other slot has the rest: with a
    // slot covering 0 to 131071, index 131070 and count 4 find nothing there. A start of -1 marks
    // an empty slot.
    if (start >= 0 && index >= start && index + count <= end) {
      held.data = source.cache.get() + s * kCacheSlotSamples;
      held.first = start;
      held.end = end;
      return held;
    }
  }
  return held;
}

// Makes the same change to the replacement order as a hit in `sourceSample`. A sound in memory has
// no slots to replace, and an index in neither slot changes nothing.
void noteSampleRead(Source& source, std::int32_t index) {
  if (source.samples) return;
  const std::int32_t s = slotHolding(source, index);
  if (s >= 0) source.nextVictim = 1 - s;
}

// With `sampleCount` at 0, `sourceSample` returns 0 for any index, and the emptied slots cannot
// answer with samples of the old sound. The message is left alone, so callers may set it before or
// after.
void releaseSource(Source& source) {
  clearFrameReader(source.reader);
  source.samples.reset();
  source.slotStart[0] = source.slotStart[1] = -1;
  source.slotLength[0] = source.slotLength[1] = 0;
  source.sampleCount = 0;
  source.readFailed = false;
  source.format = SourceFormat::kNone;
}

void destroySource(Source& source) {
  releaseSource(source);
  source.cache.reset();
}

void moveSource(Source& target, Source& from) {
  // Moving a source onto itself would otherwise release the very sound that is to be kept.
  if (&target == &from) return;
  releaseSource(target);
  // Taken out first, because the assignment below would free the target's cache. It then goes to
  // `from`, which can use it for its next load.
  std::unique_ptr<float[]> spareCache = std::move(target.cache);
  target = std::move(from);
  // The file handle went to `target` with the rest; `from` must not close it.
  from.reader = FrameReader{};
  from.cache = std::move(spareCache);
  from.samples.reset();
  from.sampleCount = 0;
  from.slotStart[0] = from.slotStart[1] = -1;
  from.slotLength[0] = from.slotLength[1] = 0;
  from.format = SourceFormat::kNone;
}

// The memory is not initialised; the slot lengths, 0 until a fill succeeds, keep it from being
// read. Both slots together take 1 MiB.
bool ensureSourceCache(Source& source) {
  if (!source.cache) {
    source.cache.reset(new (std::nothrow) float[2 * std::size_t{kCacheSlotSamples}]);
  }
  return source.cache != nullptr;
}

const char* sourceFormatName(const Source& source) {
  switch (source.format) {
    case SourceFormat::kPcm8:
      return "pcm8";
    case SourceFormat::kPcm16:
      return "pcm16";
    case SourceFormat::kPcm24:
      return "pcm24";
    case SourceFormat::kPcm32:
      return "pcm32";
    case SourceFormat::kFloat32:
      return "float32";
    case SourceFormat::kMsAdpcm:
      return "ms-adpcm";
    case SourceFormat::kImaAdpcm:
      return "ima-adpcm";
    // Leaves the switch for the shared return below, which also covers a value outside the
    // enumeration.
    case SourceFormat::kNone:
      break;
  }
  return "none";
}

bool sourceInMemory(const Source& source) { return source.samples != nullptr; }

}  // namespace zem
