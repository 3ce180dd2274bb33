#pragma once
// What the grain engine's frame loops share: the voices as a loop sees them,
// the gains, and the mix of one frame in 64 bits with its 16-bit store. The
// plain frame (grain_engine.cpp) and the specialised runs (grain_runs.cpp)
// are built from these pieces, so both make the same bits.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "audio/grain_engine.h"

namespace zem::grain {

inline double clampTo(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

// g lies in [0, 1], so truncation is the floor.
inline double sineLookup(const double* table, double g) {
  const double k = g * 256.0;
  const int i = std::min(static_cast<int>(k), 255);
  return table[i] + (table[i + 1] - table[i]) * (k - i);
}

// Clamping first folds both overflow rules into the scaling, and the scale is
// chosen by the sign bit instead of a branch: the sign of audio is hard to
// predict. NaN, which a finite source never produces, goes to -32768 instead
// of reaching an undefined conversion; -0 scales to 0 either way.
inline std::int16_t toSample16(float s) {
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
inline double windowGain(double phase, double length, double fade) {
  if (fade > 0.0) return clampTo(std::min(phase / fade, (length - phase) / fade), 0.0, 1.0);
  return (phase >= 0.0 && phase < length) ? 1.0 : 0.0;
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

inline double readPosition(const Voice& v) { return v.readBase + v.readDir * v.phase; }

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

// What follows the phase steps of a frame: the previous grain stops once the
// current one has fully faded in, and the next grain may start.
void endFrame(GrainEngine& e, Run& r, bool otherWasActive);

}  // namespace zem::grain
