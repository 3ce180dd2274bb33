// Wave input costs: loading (header walk, overview scan, in-memory ADPCM
// decode), streaming ADPCM decode through readFrames16, and the cache-hit
// path of sourceSample that the engine calls for every output frame.
// The ADPCM fixtures are encoded by sox, which the project set-up installs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "audio/source.h"
#include "pcm16_wave.h"

namespace zem {
namespace {

// The run's fixtures, in a directory of their own under $TMPDIR that goes
// when the run ends: the ADPCM encodings alone are tens of megabytes.
struct FixtureDir {
  std::string path;
  ~FixtureDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const std::string& benchDir() {
  static const FixtureDir dir = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zem_wave_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    return FixtureDir{pattern};
  }();
  return dir.path;
}

// A 16-bit PCM file of `seconds` of two sines.
std::string pcmWave(const char* name, std::uint32_t rate, std::uint16_t channels,
                    std::uint32_t seconds) {
  const std::string path = benchDir() + "/" + name;
  const std::vector<std::uint8_t> bytes =
      bench::pcm16Wave(rate, channels, rate * seconds, [rate](std::uint32_t i, std::uint16_t c) {
        const double v = 0.5 * std::sin(2 * M_PI * (220.0 + 3.0 * c) * i / rate) +
                         0.2 * std::sin(2 * M_PI * 2900.0 * i / rate);
        return static_cast<std::int16_t>(v * 32767);
      });
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  return path;
}

std::string soxEncoded(const std::string& pcm, const char* encoding, const char* name) {
  const std::string path = benchDir() + "/" + name;
  const std::string command = "sox '" + pcm + "' -e " + encoding + " '" + path + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return std::string();
  return path;
}

void loadOrSkip(benchmark::State& state, Source& source, const std::string& path) {
  const char* message = nullptr;
  if (path.empty() || !loadSource(source, path.c_str(), &message, nullptr, nullptr)) {
    state.SkipWithError(message != nullptr ? message : "fixture missing (is sox installed?)");
  }
}

// A long PCM file: the header walk and 212 x 256 overview frames.
void BM_LoadPcmStreaming(benchmark::State& state) {
  static const std::string path = pcmWave("pcm60.wav", 44100, 2, 60);
  Source source;
  for (auto _ : state) {
    loadOrSkip(state, source, path);
    benchmark::DoNotOptimize(source.overviewMax[0]);
  }
  destroySource(source);
}
BENCHMARK(BM_LoadPcmStreaming)->Unit(benchmark::kMillisecond);

// A 5 s 22.05 kHz mono IMA file, decoded whole into memory.
void BM_LoadImaInMemory(benchmark::State& state) {
  static const std::string path =
      soxEncoded(pcmWave("pcm5.wav", 22050, 1, 5), "ima-adpcm", "ima5.wav");
  Source source;
  for (auto _ : state) {
    loadOrSkip(state, source, path);
    benchmark::DoNotOptimize(source.samples.get());
  }
  state.SetItemsProcessed(state.iterations() * 22050 * 5);
  destroySource(source);
}
BENCHMARK(BM_LoadImaInMemory)->Unit(benchmark::kMillisecond);

// Streaming decode of 60 s stereo ADPCM in the runs the load uses.
void streamDecode(benchmark::State& state, const char* encoding, const char* name) {
  static const std::string pcm = pcmWave("pcm60.wav", 44100, 2, 60);
  const std::string path = soxEncoded(pcm, encoding, name);
  Source source;
  loadOrSkip(state, source, path);
  std::vector<std::int16_t> run(8192);
  const std::uint32_t frames = source.reader.frames;
  for (auto _ : state) {
    for (std::uint32_t f = 0; f < frames; f += 4096) {
      const std::uint32_t n = std::min<std::uint32_t>(4096, frames - f);
      if (!readFrames16(source.reader, f, n, run.data()).ok()) {
        state.SkipWithError("read failed");
        break;
      }
    }
    benchmark::DoNotOptimize(run.data());
  }
  state.SetItemsProcessed(state.iterations() * frames);
  destroySource(source);
}

void BM_StreamImaDecode(benchmark::State& state) { streamDecode(state, "ima-adpcm", "ima60.wav"); }
BENCHMARK(BM_StreamImaDecode)->Unit(benchmark::kMillisecond);

void BM_StreamMsDecode(benchmark::State& state) { streamDecode(state, "ms-adpcm", "ms60.wav"); }
BENCHMARK(BM_StreamMsDecode)->Unit(benchmark::kMillisecond);

// Sequential sourceSample over a streaming PCM file: almost all hits, one
// miss per 131,072 samples.
void BM_SourceSampleSequential(benchmark::State& state) {
  static const std::string path = pcmWave("pcm60.wav", 44100, 2, 60);
  Source source;
  loadOrSkip(state, source, path);
  float sum = 0;
  for (auto _ : state) {
    for (std::int32_t i = 0; i < source.sampleCount; ++i) sum += sourceSample(source, i);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * source.sampleCount);
  destroySource(source);
}
BENCHMARK(BM_SourceSampleSequential)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zem

BENCHMARK_MAIN();
