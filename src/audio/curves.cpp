/*
 * Evaluates a breakpoint curve by finding the segment around a position, shaping the fraction
 * travelled within it and blending the two end values. The per-parameter functions map the result
 * to semitones, a duration factor or milliseconds, and seeding runs those mappings backwards to
 * place flat curves. The editing set is handed out by reference, so callers share one object; the
 * rest works on the set passed in.
 */
#include "audio/curves.h"

#include <algorithm>
#include <cmath>

namespace zem {

const char* const kCurveShapeNames[kCurveShapeCount] = {"linear", "log", "exp", "smooth"};

namespace {

CurveSet gEditingCurves;

double curveValue(const CurveSet& set, std::int32_t which, double x) {
  const Curve& curve = set.curves[which];
  return evaluateCurve(curve.points, curve.count, x);
}

// The two bases meet at factor 1 for y 0, so the mapping has no jump there; y 1 gives 10 and y -1
// gives 0.25.
double durationOf(double y) { return y >= 0.0 ? std::pow(10.0, y) : std::pow(4.0, y); }

// Writes only the y values: count and x positions must already come from resetCurve.
void makeFlat(Curve& curve, double y) {
  curve.points[0].y = y;
  curve.points[1].y = y;
}

}  // namespace

void resetCurve(Curve& curve) {
  curve.count = 2;
  curve.selected = -1;
  curve.points[0] = CurvePoint{0.0, 0.0, kShapeLinear};
  curve.points[1] = CurvePoint{1.0, 0.0, kShapeLinear};
}

void resetCurveSet(CurveSet& set) {
  set.currentCurve = 0;
  set.dragState = 0;
  for (Curve& curve : set.curves) resetCurve(curve);
}

CurveSet defaultCurveSet() {
  CurveSet set{};
  resetCurveSet(set);
  return set;
}

double shapeValue(std::int32_t shape, double u) {
  u = std::clamp(u, 0.0, 1.0);
  switch (shape) {
    case kShapeLog:
      return std::log10(9.0 * u + 1.0);
    case kShapeExp:
      return (std::pow(10.0, u) - 1.0) / 9.0;
    case kShapeSmooth:
      return u * u * (3.0 - 2.0 * u);
    default:
      return u;
  }
}

double evaluateCurve(const CurvePoint* p, std::int32_t n, double x) {
  if (n < 1) return 0.0;
  if (x <= p[0].x) return p[0].y;
  if (x >= p[n - 1].x) return p[n - 1].y;
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    // Both ends are included, so a shared breakpoint belongs to the earlier segment, at u 1.
    if (p[i].x <= x && x <= p[i + 1].x) {
      const double d = p[i + 1].x - p[i].x;
      const double u = d > 0.0 ? (x - p[i].x) / d : 0.0;
      return p[i].y + shapeValue(p[i].shape, u) * (p[i + 1].y - p[i].y);
    }
  }
  // Reached only by a NaN position or point: the segments run from the first
  // point's x to the last one's, so one of them contains every x between.
  return 0.0;
}

double pitchSemitonesAt(const CurveSet& set, double x) {
  return 24.0 * curveValue(set, kPitchCurve, x);
}

double durationAt(const CurveSet& set, double x) {
  return durationOf(curveValue(set, kDurationCurve, x));
}

double grainMsAt(const CurveSet& set, double x) {
  const double y = curveValue(set, kGrainCurve, x);
  // The slopes differ to reach 200 at y 1 and 4 at y -1; y -0.5 gives 80 - 38 = 42.
  return y >= 0.0 ? 80.0 + 120.0 * y : 80.0 + 76.0 * y;
}

double meanDuration(const CurveSet& set) {
  double sum = 0.0;
  for (int i = 0; i < 4096; ++i) sum += durationAt(set, (i + 0.5) / 4096.0);
  return sum * (1.0 / 4096.0);
}

void seedCurves(CurveSet& set, double semitones, double durationFraction, double grainMs) {
  resetCurveSet(set);
  const double d = durationFraction;
  const double g = grainMs;
  makeFlat(set.curves[kPitchCurve], std::clamp(semitones / 24.0, -1.0, 1.0));
  // Inverse of durationOf, with the base chosen by the same split: 0.5 gives ln 0.5 / ln 4 = -0.5.
  makeFlat(set.curves[kDurationCurve],
           std::clamp(std::log(d) / std::log(d >= 1.0 ? 10.0 : 4.0), -1.0, 1.0));
  makeFlat(set.curves[kGrainCurve], std::clamp((g - 80.0) / (g >= 80.0 ? 120.0 : 76.0), -1.0, 1.0));
}

CurveSet& editingCurves() { return gEditingCurves; }

}  // namespace zem
