#include "audio/grain_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "audio/curves.h"
#include "audio/settings_snapshot.h"
#include "audio/source.h"

namespace zem {

namespace {

constexpr double kMinGrainFrames = 8.0;
constexpr std::int32_t kCurveInterval = 32;  // frames between curve evaluations

double clampTo(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

double drawRandom(std::uint32_t& rng) {
  rng = rng * 1664525u + 1013904223u;
  return static_cast<double>(rng >> 16) / 32768.0 - 1.0;
}

// Stretch, pitch and length of a new grain in voice v, from three draws.
void drawGrain(GrainEngine& e, int v) {
  const double r1 = drawRandom(e.rng);
  const double r2 = drawRandom(e.rng);
  const double r3 = drawRandom(e.rng);
  e.durJitter[v] = r1 * e.durRandom + 1.0;
  e.pitchJitter[v] = e.pitchRandom > 0.0 ? std::pow(2.0, e.pitchRandom * r2) : 1.0;
  e.length[v] = std::max(kMinGrainFrames, e.baseLength * (e.grainRandom * r3 + 1.0));
}

// g lies in [0, 1], so truncation is the floor.
double sineLookup(const double* table, double g) {
  const double k = g * 256.0;
  const int i = std::min(static_cast<int>(k), 255);
  return table[i] + (table[i + 1] - table[i]) * (k - i);
}

// Clamping first folds both overflow rules into the scaling, and the scale is
// chosen by the sign bit instead of a branch: the sign of audio is hard to
// predict. NaN, which a finite source never produces, goes to -32768 instead
// of reaching an undefined conversion; -0 scales to 0 either way.
std::int16_t toSample16(float s) {
  const float c = s > -1.0f ? std::min(s, 1.0f) : -1.0f;
  const double wide = c;
  const double scale = 32767.5 - std::copysign(0.5, wide);  // 32767 or 32768
  return static_cast<std::int16_t>(static_cast<int>(wide * scale));
}

// The values of one frame, one per channel, in 64 bits. Stereo frames travel
// as one SSE2 pair where there is one: each lane does exactly the scalar
// arithmetic, so the output does not depend on it.
template <int kCh>
struct Channels;

template <>
struct Channels<1> {
  double v;
  static Channels zero() { return {0.0}; }
  static Channels load(const float* x) { return {x[0]}; }
  friend Channels operator*(double g, Channels a) { return {g * a.v}; }
  friend Channels operator+(Channels a, Channels b) { return {a.v + b.v}; }
  void store16(std::int16_t* out) const { out[0] = toSample16(static_cast<float>(v)); }
};

#if defined(__SSE2__)
template <>
struct Channels<2> {
  __m128d v;
  static Channels zero() { return {_mm_setzero_pd()}; }
  static Channels load(const float* x) {
    return {_mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(x))))};
  }
  friend Channels operator*(double g, Channels a) { return {_mm_mul_pd(_mm_set1_pd(g), a.v)}; }
  friend Channels operator+(Channels a, Channels b) { return {_mm_add_pd(a.v, b.v)}; }
  // toSample16 on both lanes; max before min sends NaN to -1 as there.
  void store16(std::int16_t* out) const {
    __m128 s = _mm_cvtpd_ps(v);
    s = _mm_min_ps(_mm_max_ps(s, _mm_set1_ps(-1.0f)), _mm_set1_ps(1.0f));
    const __m128d wide = _mm_cvtps_pd(s);
    const __m128d half = _mm_or_pd(_mm_and_pd(wide, _mm_set1_pd(-0.0)), _mm_set1_pd(0.5));
    const __m128d scale = _mm_sub_pd(_mm_set1_pd(32767.5), half);
    const __m128i words = _mm_cvttpd_epi32(_mm_mul_pd(wide, scale));
    const std::int32_t both = _mm_cvtsi128_si32(_mm_packs_epi32(words, words));
    std::memcpy(out, &both, sizeof both);
  }
};
#else
template <>
struct Channels<2> {
  double v[2];
  static Channels zero() { return {{0.0, 0.0}}; }
  static Channels load(const float* x) { return {{x[0], x[1]}}; }
  friend Channels operator*(double g, Channels a) { return {{g * a.v[0], g * a.v[1]}}; }
  friend Channels operator+(Channels a, Channels b) { return {{a.v[0] + b.v[0], a.v[1] + b.v[1]}}; }
  void store16(std::int16_t* out) const {
    out[0] = toSample16(static_cast<float>(v[0]));
    out[1] = toSample16(static_cast<float>(v[1]));
  }
};
#endif

// Window of a voice in the spaced mode: a fade in and a fade out of F frames
// each, or the bare grain when there is no fade.
double windowGain(double phase, double length, double fade) {
  if (fade > 0.0) return clampTo(std::min(phase / fade, (length - phase) / fade), 0.0, 1.0);
  return (phase >= 0.0 && phase < length) ? 1.0 : 0.0;
}

// The distance into the current grain at which the next one starts.
double triggerDistance(double L, double X, double S) {
  const double E = L * X * 0.4;
  const double A = 0.4 * L - E;
  const double G = (1.4 * L - A) * S;
  return (0.6 * L + G) + A;
}

// Reads the source for one voice. Sequential reading almost always finds the
// frames of a voice in memory or in the cache slot that answered last; those
// are read through a pointer. While a slot is remembered the source's next
// victim is already the other slot, exactly as sample-by-sample reading
// leaves it, so hits need no bookkeeping at all.
template <int kCh>
class VoiceReader {
 public:
  VoiceReader(Source& source, std::int32_t frames, bool interpolation)
      : source_(source),
        last_(static_cast<double>(frames) - 1.0),
        interpolation_(interpolation),
        streaming_(source.samples == nullptr) {
    if (!streaming_) remember(source.samples.get(), 0, source.sampleCount);
  }

  // The voice's sample per channel at read position p; 0 outside the source.
  Channels<kCh> read(double p) {
    if (!(p >= 0.0 && p <= last_)) return Channels<kCh>::zero();
    // p >= 0, so truncation is the floor; below the last frame i1 = i0 + 1.
    const std::int32_t i0 = static_cast<std::int32_t>(p);
    const double a = p - i0;
    std::int32_t step = p < last_ ? kCh : 0;
    const std::int32_t k0 = i0 * kCh;
    const float* x = span(k0);
    float slow[2 * kCh];
    if (x == nullptr) {
      readSlowly(source_, interpolation_, k0, step, slow);
      x = slow;
      step = kCh;
    }
    if (!interpolation_) return Channels<kCh>::load(x);
    return (1.0 - a) * Channels<kCh>::load(x) + a * Channels<kCh>::load(x + step);
  }

 private:
  // Samples [first, first + 2 channels) when memory or one cache slot holds
  // all of them, or nullptr. Always asking for two frames costs a slow read
  // at the very end of the source, and keeps the common test to one compare.
  const float* span(std::int32_t first) {
    const std::uint32_t offset = static_cast<std::uint32_t>(first - lo_);
    if (offset < room_) return base_ + offset;
    if (streaming_) {
      for (std::int32_t s = 0; s < 2; ++s) {
        const std::int32_t start = source_.slotStart[s];
        const std::int32_t length = source_.slotLength[s];
        if (first >= start && first + 2 * kCh <= start + length) {
          remember(source_.cache.get() + s * kCacheSlotSamples, start, length);
          source_.nextVictim = 1 - s;
          return base_ + (first - start);
        }
      }
      // The slow read may refill either slot.
      room_ = 0;
    }
    return nullptr;
  }

  void remember(const float* base, std::int32_t first, std::int32_t count) {
    base_ = base;
    lo_ = first;
    room_ = count >= 2 * kCh ? static_cast<std::uint32_t>(count - 2 * kCh + 1) : 0;
  }

  // Sample by sample through the source's own reader, into frame i0 and
  // frame i1 one after the other. Static, so that the reader's state can stay
  // in registers.
  static void readSlowly(Source& source, bool interpolation, std::int32_t k0, std::int32_t step,
                         float* x) {
    for (int ch = 0; ch < kCh; ++ch) {
      x[ch] = sourceSample(source, k0 + ch);
      if (interpolation) x[kCh + ch] = sourceSample(source, k0 + step + ch);
    }
  }

  Source& source_;
  double last_;
  bool interpolation_;
  bool streaming_;
  const float* base_ = nullptr;  // where sample lo_ lies
  std::int32_t lo_ = 0;
  std::uint32_t room_ = 0;  // spans that start at lo_ + 0 .. room_ - 1 fit
};

// One voice as the frame loop sees it; the fields derived from the grain are
// computed once per grain instead of once per frame.
struct Voice {
  double phase;
  double start;
  double length;
  double pitchJitter;
  double durJitter;
  double fade;         // F = length * xfade * 0.4
  double increment;    // pitch * pitchJitter, the phase step per frame
  double reverseBase;  // start + length - 1, where a reversed grain begins
};

Voice loadVoice(const GrainEngine& e, int v) {
  Voice voice;
  voice.phase = e.phase[v];
  voice.start = e.start[v];
  voice.length = e.length[v];
  voice.pitchJitter = e.pitchJitter[v];
  voice.durJitter = e.durJitter[v];
  voice.fade = e.length[v] * e.xfade * 0.4;
  voice.increment = e.pitch * e.pitchJitter[v];
  voice.reverseBase = e.start[v] + e.length[v] - 1.0;
  return voice;
}

void storeVoice(GrainEngine& e, int v, const Voice& voice) {
  e.phase[v] = voice.phase;
  e.start[v] = voice.start;
  e.length[v] = voice.length;
  e.pitchJitter[v] = voice.pitchJitter;
  e.durJitter[v] = voice.durJitter;
}

template <int kCh>
std::int32_t renderFrames(GrainEngine& e, std::int16_t* out, std::int32_t n) {
  Source& source = *e.source;
  const CurveSet& curves = e.settings->curves;
  const bool curvesOn = e.settings->curvesOn != 0;
  const bool equalPower = e.equalPower != 0;
  const bool reverse = e.reverseGrains != 0;
  const bool windowed = e.spacing > 0.0;
  const double* sine = e.sineTable;
  const double frames = e.sourceFrames;
  VoiceReader<kCh> reader(source, e.sourceFrames, e.interpolation != 0);

  Voice c = loadVoice(e, e.current);
  Voice o = loadVoice(e, 1 - e.current);
  double trigger = triggerDistance(c.length, e.xfade, e.spacing);
  double timeStep = 1.0 / (frames * e.stretch);
  // Kept apart from the engine: stores through `source` could alias them.
  std::int32_t produced = e.produced;
  double time = e.time;

  // Puts the loop's state back into the engine.
  auto store = [&] {
    storeVoice(e, e.current, c);
    storeVoice(e, 1 - e.current, o);
    e.produced = produced;
    e.time = time;
  };

  for (std::int32_t k = 0; k < n; ++k) {
    if (curvesOn && produced % kCurveInterval == 0) {
      e.stretch = durationAt(curves, time);
      e.pitch = std::pow(2.0, pitchSemitonesAt(curves, time) / 12.0);
      e.advance = e.pitch * e.stretch;
      e.baseLength = std::max(kMinGrainFrames, grainMsAt(curves, time) * e.rate * 0.001);
      c.increment = e.pitch * c.pitchJitter;
      o.increment = e.pitch * o.pitchJitter;
      timeStep = 1.0 / (frames * e.stretch);
    }

    const double f = c.fade > 0.0 ? clampTo(c.phase / c.fade, 0.0, 1.0) : 1.0;
    const bool otherActive = o.phase >= 0.0;
    const double pc = reverse ? c.reverseBase - c.phase : c.start + c.phase;
    const double po = reverse ? o.reverseBase - o.phase : o.start + o.phase;
    Channels<kCh> mix;
    if (windowed) {
      double gA = windowGain(c.phase, c.length, c.fade);
      double gB = otherActive ? std::min(windowGain(o.phase, o.length, o.fade), 1.0 - f) : 0.0;
      if (equalPower) {
        gA = sineLookup(sine, gA);
        gB = sineLookup(sine, gB);
      }
      mix = Channels<kCh>::zero();
      if (gA > 0.0) mix = gA * reader.read(pc);
      if (gB > 0.0) mix = mix + gB * reader.read(po);
    } else {
      const Channels<kCh> vc = reader.read(pc);
      if (!otherActive) {
        mix = vc;
      } else if (equalPower) {
        const Channels<kCh> vo = reader.read(po);
        mix = sineLookup(sine, f) * vc + sineLookup(sine, 1.0 - f) * vo;
      } else {
        const Channels<kCh> vo = reader.read(po);
        mix = (1.0 - f) * vo + f * vc;
      }
    }
    mix.store16(out + k * kCh);

    if (source.readFailed) {
      store();
      return -1;
    }

    c.phase += c.increment;
    if (o.phase >= 0.0) {
      o.phase += o.increment;
      if (c.phase >= c.fade) o.phase = -1.0;
    }
    if (c.phase >= trigger) {
      const double h = c.phase - trigger;
      double m = c.pitchJitter * e.advance;
      if (e.durRandom > 0.0) {
        const double s = e.advance / e.pitch;
        const double d = clampTo(c.durJitter, 0.1 * s, 4.0 * s);
        m = m / d;
      }
      const int next = 1 - e.current;
      e.start[next] = c.start + trigger / m;
      drawGrain(e, next);
      e.phase[next] = h;
      e.current = next;
      o = c;
      c = loadVoice(e, next);
      if (c.fade <= 0.0) o.phase = -1.0;
      trigger = triggerDistance(c.length, e.xfade, e.spacing);
    }

    produced += 1;
    time += timeStep;
  }
  store();
  return n;
}

}  // namespace

void setup(GrainEngine& e, Source& source, const SettingsSnapshot& settings) {
  e.source = &source;
  e.settings = &settings;
  e.rate = source.sampleRate;
  e.channels = source.channels;
  // Sources hold one or two channels; anything else cannot be rendered.
  const bool usable = e.channels == 1 || e.channels == 2;
  e.sourceFrames = usable ? source.sampleCount / e.channels : 0;

  e.baseLength = settings.curvesOn != 0 ? grainMsAt(settings.curves, 0.0) * e.rate * 0.001
                                        : settings.grainFrames;
  e.baseLength = std::max(kMinGrainFrames, e.baseLength);
  e.advance = settings.pitchRatio * settings.duration;
  e.pitch = settings.pitchRatio;

  e.current = 0;
  e.equalPower = settings.equalPower;
  e.interpolation = settings.interpolation;
  e.reverseGrains = settings.reverseGrains;
  e.durRandom = settings.durRandom;
  e.pitchRandom = settings.pitchRandom;
  e.grainRandom = settings.grainRandom;
  e.spacing = settings.spacing;
  e.xfade = settings.xfade;
  e.seed = settings.seed;
  e.rng = settings.seed;

  for (int i = 0; i < kSineTableSize; ++i) {
    e.sineTable[i] = std::sin(i * std::numbers::pi / 512.0);
  }

  drawGrain(e, 0);
  e.length[1] = e.baseLength;
  e.durJitter[1] = 1.0;
  e.pitchJitter[1] = 1.0;
  e.phase[0] = 0.0;
  e.phase[1] = -1.0;
  e.start[0] = 0.0;
  e.start[1] = 0.0;

  e.outputLength = 0;
  e.produced = 0;
  e.time = 0.0;
  e.stretch = settings.duration;

  const double u = settings.curvesOn != 0 ? meanDuration(settings.curves) : settings.duration;
  const double v = std::floor(u * e.sourceFrames + 0.5);
  // The RIFF size field, data size + 36, must fit in 32 bits. Written so that
  // a NaN length is refused too.
  if (v >= 1.0 && v <= 2147483647.0 && v * e.channels * 2 <= 4294967259.0) {
    e.outputLength = static_cast<std::int32_t>(v);
  }
}

std::int32_t render(GrainEngine& e, std::int16_t* out, std::int32_t frames) {
  const std::int32_t n = std::min(frames, e.outputLength - e.produced);
  if (n <= 0) return n;
  return e.channels == 1 ? renderFrames<1>(e, out, n) : renderFrames<2>(e, out, n);
}

}  // namespace zem
