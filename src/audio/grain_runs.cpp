#include "audio/grain_runs.h"

#include "audio/source.h"

namespace zem::grain {

namespace {

// Samples that a voice can read directly: the whole sound in memory or one
// cache slot. Positions lo <= p < hi find frames i0 and i0 + 1 in it, and
// lie below the last frame, where interpolation would read frame i0 twice.
struct Tap {
  const float* data = nullptr;  // sample `first` lies at data[0]
  std::int32_t first = 0;
  double lo = 1.0;  // empty until found
  double hi = 0.0;

  bool covers(double p) const { return p >= lo && p < hi; }
};

template <int kCh>
Tap tapFor(const Source& source, double p, double last) {
  Tap tap;
  if (!(p >= 0.0 && p < last)) return tap;
  // Frames i0 and i0 + 1; held runs start and end at whole frames.
  const HeldSamples held = heldSamples(source, static_cast<std::int32_t>(p) * kCh, 2 * kCh);
  if (held.data == nullptr) return tap;
  tap.data = held.data;
  tap.first = held.first;
  tap.lo = held.first / kCh;
  tap.hi = std::min(held.end / kCh - 1.0, last);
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
// Returns the frames done; `lastRead` becomes the first sample of the tap
// read last, if any was read.
template <int kCh, bool kInterp, bool kPair, bool kEqualPower>
std::int32_t runWindowed(GrainEngine& e, Run& r, const Tap& tc, const Tap& to, std::int16_t* out,
                         std::int32_t limit, std::int32_t& lastRead) {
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
  std::int32_t read = lastRead;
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
      read = firstC;
    }
    if (gB > 0.0) {
      mix = mix + gB * readAt<kCh, kInterp>(dataO, firstO, po);
      read = firstO;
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
  lastRead = read;
  return finishRun<kCh, kPair>(e, r, out, k, previous, phaseC, phaseO, time, event);
}

template <int kCh, bool kInterp, bool kPair>
std::int32_t windowedFor(bool equalPower, GrainEngine& e, Run& r, const Tap& tc, const Tap& to,
                         std::int16_t* out, std::int32_t limit, std::int32_t& lastRead) {
  return equalPower ? runWindowed<kCh, kInterp, kPair, true>(e, r, tc, to, out, limit, lastRead)
                    : runWindowed<kCh, kInterp, kPair, false>(e, r, tc, to, out, limit, lastRead);
}

}  // namespace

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
  std::int32_t lastRead = -1;
  std::int32_t done;
  if (e.spacing > 0.0) {
    done = pair ? windowedFor<kCh, kInterp, true>(equalPower, e, r, tc, to, out, limit, lastRead)
                : windowedFor<kCh, kInterp, false>(equalPower, e, r, tc, to, out, limit, lastRead);
  } else {
    std::int32_t count = std::min(limit, framesWithin(tc, r.c, pc));
    if (pair) count = std::min(count, framesWithin(to, r.o, po));
    // Two voices always have a fade: without one the previous grain stops
    // as the next starts.
    if (count == 0 || (pair && !(r.c.fade > 0.0))) return 0;
    done = e.reverseGrains != 0
               ? blendFor<kCh, kInterp, true>(pair, equalPower, e, r, tc, to, out, count)
               : blendFor<kCh, kInterp, false>(pair, equalPower, e, r, tc, to, out, count);
    lastRead = pair ? to.first : tc.first;
  }
  // Read sample by sample, the samples read last would be the most recent.
  if (lastRead >= 0) noteSampleRead(source, lastRead);
  return done;
}

template std::int32_t runDirect<1, false>(GrainEngine&, Run&, std::int16_t*, std::int32_t);
template std::int32_t runDirect<1, true>(GrainEngine&, Run&, std::int16_t*, std::int32_t);
template std::int32_t runDirect<2, false>(GrainEngine&, Run&, std::int16_t*, std::int32_t);
template std::int32_t runDirect<2, true>(GrainEngine&, Run&, std::int16_t*, std::int32_t);

}  // namespace zem::grain
