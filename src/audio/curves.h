#pragma once
// Breakpoint curves over normalised source position (0 = first frame, 1 = end
// of the source) that vary pitch, duration and grain length while the graph
// is on. Values run from -1 to 1 and are mapped per curve to a parameter.

#include <cstdint>

namespace zem {

inline constexpr int kMaxCurvePoints = 64;

// Segment shapes, also the stored value of the shape choice.
enum : std::int32_t {
  kShapeLinear = 0,
  kShapeLog = 1,
  kShapeExp = 2,
  kShapeSmooth = 3,
};
inline constexpr int kCurveShapeCount = 4;
extern const char* const kCurveShapeNames[kCurveShapeCount];

// Index of each curve in a CurveSet; also the graph's modes.
enum : std::int32_t {
  kPitchCurve = 0,
  kDurationCurve = 1,
  kGrainCurve = 2,
};
inline constexpr int kCurveCount = 3;

struct CurvePoint {
  double x;            // 0 to 1
  double y;            // -1 to 1
  std::int32_t shape;  // shape of the segment that begins here
};

struct Curve {
  CurvePoint points[kMaxCurvePoints];
  std::int32_t count;     // points in use
  std::int32_t selected;  // point selected in the editor, -1 for none
};

// A plain value: zero-filled unless reset (every count 0, so every curve
// evaluates to 0, which maps to pitch 0, duration 1 and grain 80 ms).
struct CurveSet {
  Curve curves[kCurveCount];  // pitch, duration, grain
  std::int32_t currentCurve;  // the curve the editor shows on top and edits
  std::int32_t dragState;     // editor: 0 idle, 1 dragging a point, 2 a segment
};

// Two flat points at y 0, both "linear", nothing selected. Unused point slots
// keep their contents.
void resetCurve(Curve& curve);
// Current curve 0, drag idle, every curve reset.
void resetCurveSet(CurveSet& set);
// A freshly reset set, as a default settings snapshot holds.
CurveSet defaultCurveSet();

// f(u) of the shape for u clamped into [0, 1]; unknown shapes are linear.
double shapeValue(std::int32_t shape, double u);
// The curve's value at x; the engine and the graph's painter both use this.
double evaluateCurve(const CurvePoint* points, std::int32_t count, double x);

double pitchSemitonesAt(const CurveSet& set, double x);  // -24 to 24
double durationAt(const CurveSet& set, double x);        // 0.25 to 10
double grainMsAt(const CurveSet& set, double x);         // 4 to 200
// Mean of the duration factor over the source; the output is this many times
// as long as the source.
double meanDuration(const CurveSet& set);

// Resets the set and makes every curve flat at the given values (clamped to
// what each curve can express).
void seedCurves(CurveSet& set, double semitones, double durationFraction, double grainMs);

// The application's editing set, changed in place by the graph editor and
// copied into every snapshot. Zero-filled at start.
CurveSet& editingCurves();

}  // namespace zem
