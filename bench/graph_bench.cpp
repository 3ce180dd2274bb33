// The graph editor at pixel scale 2 on the headless backend, with three
// 64-point curves of mixed shapes over a full overview: a whole repaint
// (picture, stretch to 424 x 200, presented), and one step of a point drag
// (the pointer's move dispatched, the point moved, the graph repainted and
// presented), and a press, move and release on a point. The bar for the
// repaint and the drag step is 0.5 ms on one core.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "audio/curves.h"
#include "graph/graph.h"
#include "graph/graph_view.h"
#include "platform/headless/headless.h"
#include "platform/message_loop.h"
#include "platform/window.h"

namespace zem {
namespace {

using namespace zem::platform;

constexpr std::int32_t kScale = 2;

LResult parentProc(Window window, std::uint32_t message, WParam wParam, LParam lParam) {
  return defaultWindowProc(window, message, wParam, lParam);
}

struct Bench {
  Window parent = nullptr;
  Window graph = nullptr;
};

// Starts the platform with the graph shown at scale 2; every curve has 64
// points in a zigzag of all four shapes.
Bench openGraph() {
  Bench b;
  startPlatform();
  WindowClass parentClass;
  parentClass.name = "zemGraphBenchParent";
  parentClass.procedure = parentProc;
  registerClass(parentClass);
  b.parent = createWindow(0, "zemGraphBenchParent", "bench", kStyleOverlapped, 0, 0, 480, 440,
                          nullptr, 0, nullptr);
  showWindow(b.parent, kShow);
  CurveSet& set = editingCurves();
  resetCurveSet(set);
  for (std::int32_t c = 0; c < kCurveCount; ++c) {
    Curve& curve = set.curves[c];
    curve.count = kMaxCurvePoints;
    for (std::int32_t i = 0; i < kMaxCurvePoints; ++i) {
      const double y = 0.8 * std::sin(0.37 * i + c) * ((i % 2) ? 1.0 : -0.5);
      curve.points[i] = {static_cast<double>(i) / (kMaxCurvePoints - 1), y, i % kCurveShapeCount};
    }
  }
  b.graph = createGraph(b.parent);
  placeGraph(kScale);
  float maxima[kOverviewColumns];
  float minima[kOverviewColumns];
  for (std::int32_t k = 0; k < kOverviewColumns; ++k) {
    maxima[k] = static_cast<float>(0.9 * std::fabs(std::sin(0.05 * k)));
    minima[k] = -maxima[k];
  }
  setOverview(maxima, minima);
  showWindow(b.graph, kShow);
  headless::pump();
  return b;
}

void closeGraph() { shutdownPlatform(); }

void BM_GraphRepaint(benchmark::State& state) {
  const Bench b = openGraph();
  const std::size_t before = headless::presentCount(b.parent);
  for (auto _ : state) {
    invalidateRect(b.graph, nullptr, false);
    headless::pump();
  }
  if (headless::presentCount(b.parent) - before < static_cast<std::size_t>(state.iterations())) {
    state.SkipWithError("a repaint was not presented");
  }
  closeGraph();
}
BENCHMARK(BM_GraphRepaint)->Unit(benchmark::kMicrosecond);

void BM_GraphDragStep(benchmark::State& state) {
  const Bench b = openGraph();
  // Point 32 of the pitch curve, picked up where it is drawn.
  const Curve& curve = editingCurves().curves[kPitchCurve];
  const std::int32_t px = static_cast<std::int32_t>(211 * curve.points[32].x + 0.5);
  const std::int32_t py = static_cast<std::int32_t>(((1 - curve.points[32].y) * 99 + 1) * 0.5);
  const Point origin = clientToScreen(b.graph, {0, 0});
  headless::mouseMove({origin.x + px * kScale, origin.y + py * kScale});
  headless::mouseDown(0);
  headless::pump();
  if (curve.selected != 32 || editingCurves().dragState != 1) {
    state.SkipWithError("the point was not picked up");
  }
  std::int32_t step = 0;
  for (auto _ : state) {
    const std::int32_t y = py + (step++ % 21) - 10;
    headless::mouseMove({origin.x + px * kScale, origin.y + y * kScale});
    headless::pump();
  }
  headless::mouseUp(0);
  headless::pump();
  closeGraph();
}
BENCHMARK(BM_GraphDragStep)->Unit(benchmark::kMicrosecond);

// A whole short drag: the press hit-tests the curve and picks up point 32,
// one move drags it and repaints, the release hovers again.
void BM_GraphPressMoveRelease(benchmark::State& state) {
  const Bench b = openGraph();
  const Curve& curve = editingCurves().curves[kPitchCurve];
  const Point origin = clientToScreen(b.graph, {0, 0});
  std::int32_t step = 0;
  for (auto _ : state) {
    const std::int32_t px = static_cast<std::int32_t>(211 * curve.points[32].x + 0.5);
    const std::int32_t py = static_cast<std::int32_t>(((1 - curve.points[32].y) * 99 + 1) * 0.5);
    headless::mouseMove({origin.x + px * kScale, origin.y + py * kScale});
    headless::mouseDown(0);
    headless::pump();
    headless::mouseMove({origin.x + px * kScale, origin.y + (py + (step++ % 2 ? 3 : -3)) * kScale});
    headless::mouseUp(0);
    headless::pump();
  }
  if (curve.selected != 32 || curve.count != kMaxCurvePoints) {
    state.SkipWithError("the drag picked up another point or added one");
  }
  closeGraph();
}
BENCHMARK(BM_GraphPressMoveRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zem

BENCHMARK_MAIN();
