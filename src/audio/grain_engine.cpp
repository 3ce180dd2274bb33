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

// One voice as the frame loop sees it; the fields derived from the grain are
// computed once per grain instead of once per frame.
struct Voice {
  double phase;
  double start;
  double length;
  double pitchJitter;
  double durJitter;
  double fade;       // F = length * xfade * 0.4
  double increment;  // pitch * pitchJitter, the phase step per frame
  // The read position is readBase + readDir * phase: start + phase, or
  // (start + length - 1) - phase for a reversed grain. Multiplying by +-1 is
  // exact and adding a negated value is subtracting it, so both give the
  // bits of the plain formulas.
  double readBase;
  double readDir;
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
  const bool reverse = e.reverseGrains != 0;
  voice.readBase = reverse ? e.start[v] + e.length[v] - 1.0 : e.start[v];
  voice.readDir = reverse ? -1.0 : 1.0;
  return voice;
}

void storeVoice(GrainEngine& e, int v, const Voice& voice) {
  e.phase[v] = voice.phase;
  e.start[v] = voice.start;
  e.length[v] = voice.length;
  e.pitchJitter[v] = voice.pitchJitter;
  e.durJitter[v] = voice.durJitter;
}

double readPosition(const Voice& v) { return v.readBase + v.readDir * v.phase; }

// The state of a render call, kept apart from the engine: stores through the
// source could alias the engine's fields and keep them out of registers.
struct Run {
  Voice c;  // the current voice
  Voice o;  // the other voice; silent while its phase is negative
  double trigger;
  double timeStep;
  double time;
  std::int32_t produced;
};

Run loadRun(const GrainEngine& e) {
  Run r;
  r.c = loadVoice(e, e.current);
  r.o = loadVoice(e, 1 - e.current);
  r.trigger = triggerDistance(r.c.length, e.xfade, e.spacing);
  r.timeStep = 1.0 / (e.sourceFrames * e.stretch);
  r.time = e.time;
  r.produced = e.produced;
  return r;
}

void storeRun(GrainEngine& e, const Run& r) {
  storeVoice(e, e.current, r.c);
  storeVoice(e, 1 - e.current, r.o);
  e.produced = r.produced;
  e.time = r.time;
}

// The curves take over duration, pitch and grain length every 32 frames.
void followCurves(GrainEngine& e, Run& r) {
  const CurveSet& curves = e.settings->curves;
  e.stretch = durationAt(curves, r.time);
  e.pitch = std::pow(2.0, pitchSemitonesAt(curves, r.time) / 12.0);
  e.advance = e.pitch * e.stretch;
  e.baseLength = std::max(kMinGrainFrames, grainMsAt(curves, r.time) * e.rate * 0.001);
  r.c.increment = e.pitch * r.c.pitchJitter;
  r.o.increment = e.pitch * r.o.pitchJitter;
  r.timeStep = 1.0 / (e.sourceFrames * e.stretch);
}

// The current grain has come far enough: the next one starts in the other
// voice, and the current one goes on as the other.
void startGrain(GrainEngine& e, Run& r) {
  const Voice& c = r.c;
  const double h = c.phase - r.trigger;
  double m = c.pitchJitter * e.advance;
  if (e.durRandom > 0.0) {
    const double s = e.advance / e.pitch;
    const double d = clampTo(c.durJitter, 0.1 * s, 4.0 * s);
    m = m / d;
  }
  const int next = 1 - e.current;
  e.start[next] = c.start + r.trigger / m;
  drawGrain(e, next);
  e.phase[next] = h;
  e.current = next;
  r.o = c;
  r.c = loadVoice(e, next);
  if (r.c.fade <= 0.0) r.o.phase = -1.0;
  r.trigger = triggerDistance(r.c.length, e.xfade, e.spacing);
}

// What follows the phase steps of a frame: the previous grain stops once the
// current one has fully faded in, and the next grain may start.
void endFrame(GrainEngine& e, Run& r, bool otherWasActive) {
  if (otherWasActive && r.c.phase >= r.c.fade) r.o.phase = -1.0;
  if (r.c.phase >= r.trigger) startGrain(e, r);
}

// A voice's sample per channel at read position p, every sample through the
// source's own reader; 0 outside the source.
template <int kCh>
Channels<kCh> readSource(Source& source, double p, double last, bool interpolation) {
  if (!(p >= 0.0 && p <= last)) return Channels<kCh>::zero();
  // p >= 0, so truncation is the floor; below the last frame i1 = i0 + 1.
  const std::int32_t i0 = static_cast<std::int32_t>(p);
  const double a = p - i0;
  const std::int32_t step = p < last ? kCh : 0;
  const std::int32_t k0 = i0 * kCh;
  float x[2 * kCh];
  for (int ch = 0; ch < kCh; ++ch) {
    x[ch] = sourceSample(source, k0 + ch);
    if (interpolation) x[kCh + ch] = sourceSample(source, k0 + step + ch);
  }
  if (!interpolation) return Channels<kCh>::load(x);
  return (1.0 - a) * Channels<kCh>::load(x) + a * Channels<kCh>::load(x + kCh);
}

// One frame by the rules as they are written; it serves wherever a direct
// run cannot. False when the source reported a read failure; the frame is
// written but not counted then.
template <int kCh>
bool renderFrame(GrainEngine& e, Run& r, std::int16_t* out) {
  Source& source = *e.source;
  const double last = e.sourceFrames - 1.0;
  const bool interpolation = e.interpolation != 0;
  const double* sine = e.sineTable;
  Voice& c = r.c;
  Voice& o = r.o;
  const double f = c.fade > 0.0 ? clampTo(c.phase / c.fade, 0.0, 1.0) : 1.0;
  const bool otherActive = o.phase >= 0.0;
  const double pc = readPosition(c);
  const double po = readPosition(o);
  Channels<kCh> mix;
  if (e.spacing > 0.0) {
    double gA = windowGain(c.phase, c.length, c.fade);
    double gB = otherActive ? std::min(windowGain(o.phase, o.length, o.fade), 1.0 - f) : 0.0;
    if (e.equalPower != 0) {
      gA = sineLookup(sine, gA);
      gB = sineLookup(sine, gB);
    }
    mix = Channels<kCh>::zero();
    if (gA > 0.0) mix = gA * readSource<kCh>(source, pc, last, interpolation);
    if (gB > 0.0) mix = mix + gB * readSource<kCh>(source, po, last, interpolation);
  } else {
    const Channels<kCh> vc = readSource<kCh>(source, pc, last, interpolation);
    if (!otherActive) {
      mix = vc;
    } else if (e.equalPower != 0) {
      const Channels<kCh> vo = readSource<kCh>(source, po, last, interpolation);
      mix = sineLookup(sine, f) * vc + sineLookup(sine, 1.0 - f) * vo;
    } else {
      const Channels<kCh> vo = readSource<kCh>(source, po, last, interpolation);
      mix = (1.0 - f) * vo + f * vc;
    }
  }
  mix.store16(out);
  if (source.readFailed) return false;

  c.phase += c.increment;
  if (otherActive) o.phase += o.increment;
  endFrame(e, r, otherActive);
  r.produced += 1;
  r.time += r.timeStep;
  return true;
}

// Samples that a voice can read directly: the whole sound in memory or one
// cache slot. Positions lo <= p < hi find frames i0 and i0 + 1 in it, and
// lie below the last frame, where interpolation would read frame i0 twice.
struct Tap {
  const float* data = nullptr;  // sample `first` lies at data[0]
  std::int32_t first = 0;
  double lo = 1.0;  // empty until found
  double hi = 0.0;
  std::int32_t slot = -1;  // the cache slot, -1 for memory

  bool covers(double p) const { return p >= lo && p < hi; }
};

template <int kCh>
Tap tapFor(const Source& source, double p, double last) {
  Tap tap;
  if (!(p >= 0.0 && p < last)) return tap;
  if (source.samples) {
    tap.data = source.samples.get();
    tap.lo = 0.0;
    tap.hi = last;
    return tap;
  }
  const std::int32_t k0 = static_cast<std::int32_t>(p) * kCh;
  for (std::int32_t s = 0; s < 2; ++s) {
    const std::int32_t start = source.slotStart[s];
    const std::int32_t end = start + source.slotLength[s];
    // Slots start at multiples of their size and end at one or at the end
    // of the sound, so they hold whole frames.
    if (start >= 0 && k0 >= start && k0 + 2 * kCh <= end) {
      tap.data = source.cache.get() + s * kCacheSlotSamples;
      tap.first = start;
      tap.lo = start / kCh;
      tap.hi = std::min(end / kCh - 1.0, last);
      tap.slot = s;
      return tap;
    }
  }
  return tap;
}

// A voice's sample per channel at read position p, which the tap covers.
template <int kCh, bool kInterp>
Channels<kCh> readAt(const float* data, std::int32_t first, double p) {
  const std::int32_t i0 = static_cast<std::int32_t>(p);
  const float* x = data + (i0 * kCh - first);
  if constexpr (!kInterp) {
    return Channels<kCh>::load(x);
  } else {
    const double a = p - i0;
    return (1.0 - a) * Channels<kCh>::load(x) + a * Channels<kCh>::load(x + kCh);
  }
}

// How many frames from now on a voice at read position p can read from
// `tap`: its position moves monotonically (the phase only grows), so the
// frames are counted against the tap's far end with one frame to spare for
// the rounding of the phase sums. At most kMaxRun frames keep that rounding
// far below one frame whatever the increment. 0 when p is not covered.
constexpr std::int32_t kMaxRun = 65536;

std::int32_t framesWithin(const Tap& tap, const Voice& v, double p) {
  if (!tap.covers(p)) return 0;
  const double room = v.readDir > 0.0 ? tap.hi - 1.0 - p : p - 1.0 - tap.lo;
  const double steps = room / v.increment;
  if (!(steps >= 0.0)) return 1;
  return steps >= kMaxRun ? kMaxRun : static_cast<std::int32_t>(steps) + 1;
}

// The end of a run of k frames: stores the frame held back, hands the loop's
// locals back to the run and, when the run stopped at an event, finishes
// that frame's advance. Returns k.
template <int kCh, bool kPair>
std::int32_t finishRun(GrainEngine& e, Run& r, std::int16_t* out, std::int32_t k,
                       const Channels<kCh>& previous, double phaseC, double phaseO, double time,
                       bool event) {
  if (k > 0) previous.store16(out + (k - 1) * kCh);
  r.c.phase = phaseC;
  if constexpr (kPair) r.o.phase = phaseO;
  r.time = time;
  r.produced += k;
  if (event) endFrame(e, r, kPair);
  return k;
}

// `count` crossfade-mode frames, each exactly as renderFrame would make it,
// with both voices known to stay inside their taps and, with two voices, a
// fade above 0; they end early when the previous grain stops or the next
// one starts. With the state fixed by the template the loop has no other
// branch. Returns the frames done. Not inlined: on its own the loop keeps
// its state in registers instead of spilling it around the caller's.
template <int kCh, bool kInterp, bool kReverse, bool kPair, bool kEqualPower>
[[gnu::noinline]] std::int32_t runBlend(GrainEngine& e, Run& r, const Tap& tc, const Tap& to,
                                        std::int16_t* out, std::int32_t count) {
  const double* sine = e.sineTable;
  // Locals throughout: the 16-bit stores may alias anything the compiler
  // cannot see is private, and would force reloads of every field.
  const float* dataC = tc.data;
  const float* dataO = to.data;
  const std::int32_t firstC = tc.first;
  const std::int32_t firstO = to.first;
  double phaseC = r.c.phase;
  double phaseO = r.o.phase;
  const double incC = r.c.increment;
  const double incO = r.o.increment;
  const double baseC = r.c.readBase;
  const double baseO = r.o.readBase;
  const double fadeC = r.c.fade;
  // The phase at which the frame's advance needs more than the steps.
  const double threshold = kPair ? std::min(fadeC, r.trigger) : r.trigger;
  const double timeStep = r.timeStep;
  double time = r.time;
  std::int32_t k = 0;
  bool event = false;
  // Each frame is stored while the next one is computed: the long chain
  // from a mixed value to its 16 bits then overlaps the next frame's work
  // instead of holding it up.
  Channels<kCh> previous = Channels<kCh>::zero();
  while (k < count) {
    const double pc = kReverse ? baseC - phaseC : baseC + phaseC;
    Channels<kCh> mix = readAt<kCh, kInterp>(dataC, firstC, pc);
    if constexpr (kPair) {
      const double f = clampTo(phaseC / fadeC, 0.0, 1.0);
      const double po = kReverse ? baseO - phaseO : baseO + phaseO;
      const Channels<kCh> vo = readAt<kCh, kInterp>(dataO, firstO, po);
      if constexpr (kEqualPower) {
        mix = sineLookup(sine, f) * mix + sineLookup(sine, 1.0 - f) * vo;
      } else {
        mix = (1.0 - f) * vo + f * mix;
      }
    }
    if (k > 0) previous.store16(out + (k - 1) * kCh);
    previous = mix;
    phaseC += incC;
    if constexpr (kPair) phaseO += incO;
    time += timeStep;
    ++k;
    if (phaseC >= threshold) {
      event = true;
      break;
    }
  }
  return finishRun<kCh, kPair>(e, r, out, k, previous, phaseC, phaseO, time, event);
}

template <int kCh, bool kInterp, bool kReverse>
std::int32_t blendFor(bool pair, bool equalPower, GrainEngine& e, Run& r, const Tap& tc,
                      const Tap& to, std::int16_t* out, std::int32_t count) {
  if (!pair) return runBlend<kCh, kInterp, kReverse, false, false>(e, r, tc, to, out, count);
  if (equalPower) return runBlend<kCh, kInterp, kReverse, true, true>(e, r, tc, to, out, count);
  return runBlend<kCh, kInterp, kReverse, true, false>(e, r, tc, to, out, count);
}

// Up to `limit` spaced-mode frames, each exactly as renderFrame would make
// it; a voice is read only while its window is open, so its tap is checked
// frame by frame. Ends early where a voice would read outside its tap (that
// frame is left undone), the previous grain stops or the next one starts.
// Returns the frames done; `lastSlot` becomes the cache slot read last, if
// any was read.
template <int kCh, bool kInterp, bool kPair, bool kEqualPower>
std::int32_t runWindowed(GrainEngine& e, Run& r, const Tap& tc, const Tap& to, std::int16_t* out,
                         std::int32_t limit, std::int32_t& lastSlot) {
  const double* sine = e.sineTable;
  const Tap c = tc;
  const Tap o = to;
  const float* dataC = c.data;
  const float* dataO = o.data;
  const std::int32_t firstC = c.first;
  const std::int32_t firstO = o.first;
  double phaseC = r.c.phase;
  double phaseO = r.o.phase;
  const double incC = r.c.increment;
  const double incO = r.o.increment;
  const double baseC = r.c.readBase;
  const double dirC = r.c.readDir;
  const double baseO = r.o.readBase;
  const double dirO = r.o.readDir;
  const double fadeC = r.c.fade;
  const double fadeO = r.o.fade;
  const double lengthC = r.c.length;
  const double lengthO = r.o.length;
  const double threshold = kPair ? std::min(fadeC, r.trigger) : r.trigger;
  const double timeStep = r.timeStep;
  double time = r.time;
  std::int32_t slot = lastSlot;
  std::int32_t k = 0;
  bool event = false;
  // Stored one frame late, as in runBlend.
  Channels<kCh> previous = Channels<kCh>::zero();
  while (k < limit) {
    const double pc = baseC + dirC * phaseC;
    const double po = baseO + dirO * phaseO;
    double gA = windowGain(phaseC, lengthC, fadeC);
    double gB = 0.0;
    if constexpr (kPair) {
      const double f = fadeC > 0.0 ? clampTo(phaseC / fadeC, 0.0, 1.0) : 1.0;
      gB = std::min(windowGain(phaseO, lengthO, fadeO), 1.0 - f);
    }
    if constexpr (kEqualPower) {
      gA = sineLookup(sine, gA);
      gB = sineLookup(sine, gB);
    }
    if ((gA > 0.0 && !c.covers(pc)) || (gB > 0.0 && !o.covers(po))) break;
    Channels<kCh> mix = Channels<kCh>::zero();
    if (gA > 0.0) {
      mix = gA * readAt<kCh, kInterp>(dataC, firstC, pc);
      slot = c.slot;
    }
    if (gB > 0.0) {
      mix = mix + gB * readAt<kCh, kInterp>(dataO, firstO, po);
      slot = o.slot;
    }
    if (k > 0) previous.store16(out + (k - 1) * kCh);
    previous = mix;
    phaseC += incC;
    if constexpr (kPair) phaseO += incO;
    time += timeStep;
    ++k;
    if (phaseC >= threshold) {
      event = true;
      break;
    }
  }
  lastSlot = slot;
  return finishRun<kCh, kPair>(e, r, out, k, previous, phaseC, phaseO, time, event);
}

template <int kCh, bool kInterp, bool kPair>
std::int32_t windowedFor(bool equalPower, GrainEngine& e, Run& r, const Tap& tc, const Tap& to,
                         std::int16_t* out, std::int32_t limit, std::int32_t& lastSlot) {
  return equalPower ? runWindowed<kCh, kInterp, kPair, true>(e, r, tc, to, out, limit, lastSlot)
                    : runWindowed<kCh, kInterp, kPair, false>(e, r, tc, to, out, limit, lastSlot);
}

// Up to `limit` frames read straight from memory or the cache, in a loop
// made for the current state; 0 when the first frame needs the source's
// reader.
template <int kCh, bool kInterp>
std::int32_t runDirect(GrainEngine& e, Run& r, std::int16_t* out, std::int32_t limit) {
  Source& source = *e.source;
  const double last = e.sourceFrames - 1.0;
  const bool pair = r.o.phase >= 0.0;
  const double pc = readPosition(r.c);
  const double po = readPosition(r.o);
  const Tap tc = tapFor<kCh>(source, pc, last);
  const Tap to = pair ? tapFor<kCh>(source, po, last) : Tap{};
  const bool equalPower = e.equalPower != 0;
  std::int32_t lastSlot = -1;
  std::int32_t done;
  if (e.spacing > 0.0) {
    done = pair ? windowedFor<kCh, kInterp, true>(equalPower, e, r, tc, to, out, limit, lastSlot)
                : windowedFor<kCh, kInterp, false>(equalPower, e, r, tc, to, out, limit, lastSlot);
  } else {
    std::int32_t count = std::min(limit, framesWithin(tc, r.c, pc));
    if (pair) count = std::min(count, framesWithin(to, r.o, po));
    // Two voices always have a fade: without one the previous grain stops
    // as the next starts.
    if (count == 0 || (pair && !(r.c.fade > 0.0))) return 0;
    done = e.reverseGrains != 0
               ? blendFor<kCh, kInterp, true>(pair, equalPower, e, r, tc, to, out, count)
               : blendFor<kCh, kInterp, false>(pair, equalPower, e, r, tc, to, out, count);
    lastSlot = pair ? to.slot : tc.slot;
  }
  // Reading sample by sample would have left the slot read last as the
  // most recently used one.
  if (lastSlot >= 0) source.nextVictim = 1 - lastSlot;
  return done;
}

template <int kCh, bool kInterp>
std::int32_t renderFrames(GrainEngine& e, std::int16_t* out, std::int32_t n) {
  const bool curvesOn = e.settings->curvesOn != 0;
  Run r = loadRun(e);
  for (std::int32_t k = 0; k < n;) {
    if (curvesOn && r.produced % kCurveInterval == 0) followCurves(e, r);
    std::int32_t limit = n - k;
    if (curvesOn) limit = std::min(limit, kCurveInterval - r.produced % kCurveInterval);
    std::int16_t* frame = out + k * kCh;
    std::int32_t done = e.source->readFailed ? 0 : runDirect<kCh, kInterp>(e, r, frame, limit);
    if (done == 0) {
      if (!renderFrame<kCh>(e, r, frame)) {
        storeRun(e, r);
        return -1;
      }
      done = 1;
    }
    k += done;
  }
  storeRun(e, r);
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
  if (e.interpolation != 0) {
    return e.channels == 1 ? renderFrames<1, true>(e, out, n) : renderFrames<2, true>(e, out, n);
  }
  return e.channels == 1 ? renderFrames<1, false>(e, out, n) : renderFrames<2, false>(e, out, n);
}

}  // namespace zem
