// Output frames per second of the grain engine over a 60 s 44.1 kHz stereo
// 16-bit source, streamed from a file as the program reads such files, and
// the same sound in memory for comparison.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/curves.h"
#include "audio/grain_engine.h"
#include "audio/settings_snapshot.h"
#include "audio/source.h"
#include "pcm16_wave.h"
#include "platform/file.h"

namespace zem {
namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kFrames = 60 * kRate;

// The benchmark's wave file, deleted when the run ends (by the static's
// destructor: a handler registered with atexit while the static is being
// made would run after it is gone).
struct BenchWave {
  std::string path;
  ~BenchWave() { platform::deleteFile(path.c_str()); }
};

// Two detuned sines and a little noise, written once per run.
const std::string& benchWave() {
  static const BenchWave wave = [] {
    std::uint32_t noise = 1;
    const std::vector<std::uint8_t> bytes =
        bench::pcm16Wave(kRate, 2, kFrames, [&noise](std::uint32_t i, std::uint16_t ch) {
          noise = noise * 1664525u + 1013904223u;
          const double v = 0.5 * std::sin(2 * M_PI * (220.0 + 3.0 * ch) * i / kRate) +
                           0.02 * (static_cast<double>(noise >> 16) / 32768.0 - 1.0);
          return static_cast<std::int16_t>(v * 32767);
        });
    const char* tmp = std::getenv("TMPDIR");
    char file[platform::kPathSize];
    if (!platform::createUniqueFile(tmp != nullptr ? tmp : "/tmp", "zem_bench_", file,
                                    sizeof file)) {
      std::abort();
    }
    const platform::FileHandle out = platform::openFile(file, platform::kFileWrite);
    if (out == platform::kNoFile || !platform::writeAll(out, bytes.data(), bytes.size())) {
      std::abort();
    }
    platform::closeFile(out);
    return BenchWave{file};
  }();
  return wave.path;
}

enum Mode { kStreamed, kInMemory };

void renderWhole(benchmark::State& state, Mode mode, SettingsSnapshot settings) {
  Source source;
  if (!loadSource(source, benchWave().c_str(), nullptr, nullptr, nullptr)) {
    state.SkipWithError("cannot load the benchmark wave");
    return;
  }
  if (mode == kInMemory) {
    auto samples = std::make_unique<float[]>(static_cast<std::size_t>(source.sampleCount));
    for (std::int32_t i = 0; i < source.sampleCount; ++i) samples[i] = sourceSample(source, i);
    source.samples = std::move(samples);
  }
  std::vector<std::int16_t> block(8192);
  std::int64_t frames = 0;
  for (auto _ : state) {
    GrainEngine engine;
    setup(engine, source, settings);
    std::int32_t got;
    while ((got = render(engine, block.data(), 4096)) > 0) frames += got;
    benchmark::DoNotOptimize(block.data());
    if (got < 0) state.SkipWithError("source read failed");
  }
  state.SetItemsProcessed(frames);
  state.counters["Mframes/s"] =
      benchmark::Counter(static_cast<double>(frames) / 1e6, benchmark::Counter::kIsRate);
}

SettingsSnapshot at(double duration) {
  SettingsSnapshot s;
  s.duration = duration;
  return s;
}

SettingsSnapshot equalPower() {
  SettingsSnapshot s = at(2.0);
  s.equalPower = 1;
  return s;
}

SettingsSnapshot spacedRandom() {
  SettingsSnapshot s = at(2.0);
  s.spacing = 0.3;
  s.durRandom = 0.5;
  s.pitchRandom = 0.5;
  s.grainRandom = 0.5;
  return s;
}

SettingsSnapshot curves() {
  SettingsSnapshot s;
  s.curvesOn = 1;
  seedCurves(s.curves, 5.0, 2.0, 80.0);
  s.curves.curves[kPitchCurve].points[1].y = -0.2;
  return s;
}

BENCHMARK_CAPTURE(renderWhole, streamed_duration_200, kStreamed, at(2.0))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderWhole, streamed_duration_100, kStreamed, at(1.0))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderWhole, memory_duration_200, kInMemory, at(2.0))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderWhole, streamed_equal_power, kStreamed, equalPower())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderWhole, streamed_spaced_random, kStreamed, spacedRandom())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderWhole, streamed_curves, kStreamed, curves())->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zem

BENCHMARK_MAIN();
