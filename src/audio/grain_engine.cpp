/*
 * Renders stretched and pitch-shifted audio by overlapping two grains read from a Source. setup
 * copies the settings, draws the first grain and fixes the output length; render cuts each request
 * to what remains and hands it to renderFrames. That loop works on a local Run holding both
 * voices, lets runDirect produce a stretch of frames and falls back to renderFrame when it
 * produces none. storeRun writes the state back before every return, so splitting the output into
 * different request sizes does not disturb the grains.
 */
#include "audio/grain_engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/curves.h"
#include "audio/grain_frame.h"
#include "audio/grain_runs.h"
#include "audio/settings_snapshot.h"
#include "audio/source.h"

namespace zem::grain {

namespace {

constexpr double kMinGrainFrames = 8.0;
constexpr std::int32_t kCurveInterval = 32;  // frames between curve evaluations

double drawRandom(std::uint32_t& rng) {
  // Unsigned arithmetic wraps by design. The upper 16 bits are used, as the low bits of such a
  // generator repeat quickly; the result lies in [-1, 1). Seed 0 gives an upper half of 15470,
  // hence about -0.528.
  rng = rng * 1664525u + 1013904223u;
  return static_cast<double>(rng >> 16) / 32768.0 - 1.0;
}

// Stretch, pitch and length of a new grain in voice v, from three draws.
void drawGrain(GrainEngine& e, int v) {
  // All three draws happen even when a randomisation is off, so switching one on does not shift
  // the random sequence of the others. Separate statements fix their order.
  const double r1 = drawRandom(e.rng);
  const double r2 = drawRandom(e.rng);
  const double r3 = drawRandom(e.rng);
  e.durJitter[v] = r1 * e.durRandom + 1.0;
  e.pitchJitter[v] = e.pitchRandom > 0.0 ? std::pow(2.0, e.pitchRandom * r2) : 1.0;
  e.length[v] = std::max(kMinGrainFrames, e.baseLength * (e.grainRandom * r3 + 1.0));
}

// The distance into the current grain at which the next one starts.
double triggerDistance(double L, double X, double S) {
  // Without spacing the result is L minus the fade: L = 10, X = 1 gives 6, a four-frame overlap.
  // Spacing 0.5 with X = 0.5 gives 6 + 6 + 2 = 14, so a ten-frame grain is followed by four silent
  // frames. Regrouping these sums can change the last bit, which the engine's reference test
  // compares.
  const double E = L * X * 0.4;
  const double A = 0.4 * L - E;
  const double G = (1.4 * L - A) * S;
  return (0.6 * L + G) + A;
}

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
  // A reversed grain begins at its last frame, start + length - 1, and its read position falls
  // while the phase still rises.
  voice.readBase = reverse ? e.start[v] + e.length[v] - 1.0 : e.start[v];
  voice.readDir = reverse ? -1.0 : 1.0;
  return voice;
}

// Fade, increment and read direction are not stored, since loadVoice derives them again from these
// values and the engine settings.
void storeVoice(GrainEngine& e, int v, const Voice& voice) {
  e.phase[v] = voice.phase;
  e.start[v] = voice.start;
  e.length[v] = voice.length;
  e.pitchJitter[v] = voice.pitchJitter;
  e.durJitter[v] = voice.durJitter;
}

Run loadRun(const GrainEngine& e) {
  Run r;
  r.c = loadVoice(e, e.current);
  r.o = loadVoice(e, 1 - e.current);
  r.trigger = triggerDistance(r.c.length, e.xfade, e.spacing);
  // The time reaches about 1 at the end of the output: 1000 source frames at stretch 2 advance it
  // by 1/2000 per frame.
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
  // A pitch change reaches both sounding voices at once. Their lengths, fades and the trigger stay
  // as they are; the new base length counts from the next drawGrain on.
  r.c.increment = e.pitch * r.c.pitchJitter;
  r.o.increment = e.pitch * r.o.pitchJitter;
  r.timeStep = 1.0 / (e.sourceFrames * e.stretch);
}

// The current grain has come far enough: the next one starts in the other
// voice, and the current one goes on as the other.
void startGrain(GrainEngine& e, Run& r) {
  const Voice& c = r.c;
  // The overshoot past the trigger becomes the new grain's phase, so fractional steps do not
  // accumulate as timing drift.
  const double h = c.phase - r.trigger;
  // Dividing the trigger by m gives the step through the source: a trigger of 6 at pitch 1 and
  // stretch 2 moves the next grain 3 frames on.
  double m = c.pitchJitter * e.advance;
  if (e.durRandom > 0.0) {
    const double s = e.advance / e.pitch;
    // The jitter can be 0 when durRandom is 1; the lower bound, a tenth of the stretch, keeps it
    // from becoming a zero divisor.
    const double d = clampTo(c.durJitter, 0.1 * s, 4.0 * s);
    m = m / d;
  }
  const int next = 1 - e.current;
  e.start[next] = c.start + r.trigger / m;
  drawGrain(e, next);
  e.phase[next] = h;
  e.current = next;
  // c refers to r.c, so it must be copied to the other voice before r.c is replaced.
  r.o = c;
  r.c = loadVoice(e, next);
  // Without a fade there is no overlap, so the previous grain falls silent at once.
  if (r.c.fade <= 0.0) r.o.phase = -1.0;
  r.trigger = triggerDistance(r.c.length, e.xfade, e.spacing);
}

}  // namespace

void endFrame(GrainEngine& e, Run& r, bool otherWasActive) {
  // The old voice is retired first, because startGrain moves the current voice into r.o.
  if (otherWasActive && r.c.phase >= r.c.fade) r.o.phase = -1.0;
  if (r.c.phase >= r.trigger) startGrain(e, r);
}

namespace {

// A voice's sample per channel at read position p, every sample through the
// source's own reader; 0 outside the source.
template <int kCh>
Channels<kCh> readSource(Source& source, double p, double last, bool interpolation) {
  // The negated test also rejects NaN, which must not reach the integer conversion.
  if (!(p >= 0.0 && p <= last)) return Channels<kCh>::zero();
  // p >= 0, so truncation is the floor; below the last frame i1 = i0 + 1.
  const std::int32_t i0 = static_cast<std::int32_t>(p);
  const double a = p - i0;
  // On the last frame the step is 0, so interpolation reads that frame twice instead of running
  // past the end.
  const std::int32_t step = p < last ? kCh : 0;
  const std::int32_t k0 = i0 * kCh;
  float x[2 * kCh];
  for (int ch = 0; ch < kCh; ++ch) {
    x[ch] = sourceSample(source, k0 + ch);
    if (interpolation) x[kCh + ch] = sourceSample(source, k0 + step + ch);
  }
  // The second half of x is filled only for interpolation, so this return must come first.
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
    // The outgoing grain is capped at what the fade-in leaves: at f = 0.25 its gain is at most
    // 0.75.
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
      // At f = 0.5 both gains are about 0.7071, whose squares add up to 1.
      mix = sineLookup(sine, f) * vc + sineLookup(sine, 1.0 - f) * vo;
    } else {
      const Channels<kCh> vo = readSource<kCh>(source, po, last, interpolation);
      mix = (1.0 - f) * vo + f * vc;
    }
  }
  mix.store16(out);
  // Returning before any phase moves leaves the failed frame uncounted.
  if (source.readFailed) return false;

  c.phase += c.increment;
  // A silent voice must not advance, or its phase could climb from -1 to 0 and make it audible
  // again.
  if (otherActive) o.phase += o.increment;
  endFrame(e, r, otherActive);
  r.produced += 1;
  r.time += r.timeStep;
  return true;
}

template <int kCh, bool kInterp>
std::int32_t renderFrames(GrainEngine& e, std::int16_t* out, std::int32_t n) {
  const bool curvesOn = e.settings->curvesOn != 0;
  Run r = loadRun(e);
  for (std::int32_t k = 0; k < n;) {
    if (curvesOn && r.produced % kCurveInterval == 0) followCurves(e, r);
    std::int32_t limit = n - k;
    // Runs stop at the next multiple of 32 produced frames, whatever the request size: at frame 40
    // at most 24 more are rendered before the curves are evaluated again.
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

}  // namespace zem::grain

namespace zem {

void setup(GrainEngine& e, Source& source, const SettingsSnapshot& settings) {
  e.source = &source;
  e.settings = &settings;
  e.rate = source.sampleRate;
  e.channels = source.channels;
  // Sources hold one or two channels; anything else cannot be rendered.
  const bool usable = e.channels == 1 || e.channels == 2;
  // Zero frames for an unusable channel count avoids dividing by zero and leads to an output
  // length of 0 below.
  e.sourceFrames = usable ? source.sampleCount / e.channels : 0;

  e.baseLength = settings.curvesOn != 0 ? grainMsAt(settings.curves, 0.0) * e.rate * 0.001
                                        : settings.grainFrames;
  e.baseLength = std::max(grain::kMinGrainFrames, e.baseLength);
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
  e.rng = settings.seed;

  for (int i = 0; i < kSineTableSize; ++i) {
    e.sineTable[i] = std::sin(i * std::numbers::pi / 512.0);
  }

  // The draw depends on the seed, base length and random amounts, so those must be set beforehand.
  grain::drawGrain(e, 0);
  e.length[1] = e.baseLength;
  e.durJitter[1] = 1.0;
  e.pitchJitter[1] = 1.0;
  e.phase[0] = 0.0;
  // The second voice stays silent until the first grain reaches its trigger.
  e.phase[1] = -1.0;
  e.start[0] = 0.0;
  e.start[1] = 0.0;

  e.outputLength = 0;
  e.produced = 0;
  e.time = 0.0;
  e.stretch = settings.duration;

  const double u = settings.curvesOn != 0 ? meanDuration(settings.curves) : settings.duration;
  // Halves round up: 1002 frames at duration 0.25 make 250.5, hence 251.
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
  // Channel count and interpolation become template arguments here, once per call. Any channel
  // count other than 1 or 2 has already returned, because its output length is 0.
  if (e.interpolation != 0) {
    return e.channels == 1 ? grain::renderFrames<1, true>(e, out, n)
                           : grain::renderFrames<2, true>(e, out, n);
  }
  return e.channels == 1 ? grain::renderFrames<1, false>(e, out, n)
                         : grain::renderFrames<2, false>(e, out, n);
}

}  // namespace zem
