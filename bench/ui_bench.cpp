// The toolkit's painting cost on the headless backend: a full repaint of a
// 182 x 350-unit panel full of controls, presented at UI scale 1 and 2, and
// one slider drag step (one control repainted and presented). Painting is
// at one pixel per unit and enlarged in one stretch, so the scale should
// barely matter. Bars: a full repaint at scale 2 under 1 ms, a drag step
// under 0.1 ms, no allocation per paint after the first (counter
// "allocs_per_paint").

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/headless/headless.h"
#include "platform/message_loop.h"
#include "platform/window.h"
#include "ui/builtin_font.h"
#include "ui/control_builders.h"
#include "ui/control_state.h"
#include "ui/panel.h"
#include "ui/toolkit.h"
#include "ui/units.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// Every allocation of the process is counted. GCC takes the free in these
// replacements for a mismatch with the new it cannot see is ours too.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace zem::ui {
namespace {

Panel gPanel;
std::int32_t gSlider = -1;

// About what the program's parameter panel holds: every kind, 30 controls.
void buildPanel(platform::Window host) {
  Panel* p = &gPanel;
  *p = Panel{};
  p->raisedFrame = true;
  createPanel(p, host, 1, 0, 0, 182, 350, nullptr);
  addPanelTab(p, 182, "granular", platform::rgb(40, 80, 184));
  const char* names[] = {"duration", "pitch",   "grain",     "spacing",
                         "fade",     "dur rnd", "pitch rnd", "grain rnd"};
  std::int32_t y = 24;
  for (const char* name : names) {
    const std::int32_t i = addSlider(p, 101, 8, y, 174, name, 0, 1000, 500, y == 50);
    setControlText(p, i, "-3.50st");
    if (gSlider < 0) gSlider = i;
    y += 24;
  }
  addCheckBox(p, 110, 8, y, "interpolation", true);
  addCheckBox(p, 111, 90, y, "equal power", false);
  y += 20;
  addCheckBox(p, 112, 8, y, "reverse grains", false);
  y += 22;
  addTab(p, 113, 8, y, 64, "pitch", true, platform::rgb(200, 60, 40));
  addTab(p, 114, 64, y, 120, "dur", false, platform::rgb(40, 160, 60));
  addTab(p, 115, 120, y, 174, "grain", false, platform::rgb(40, 60, 200));
  y += 22;
  addField(p, 116, 8, y, 174, "interpolation curve", true);
  y += 22;
  addField(p, 117, 8, y, 90, "+24.00 st", false);
  addLabel(p, 118, 174, y, "80.00 ms", true);
  y += 22;
  addGlyphButton(p, 119, 8, y, kFlagPlayGlyph);
  addGlyphButton(p, 120, 34, y, kFlagStopGlyph);
  addGlyphButton(p, 121, 60, y, kFlagDiskGlyph);
  addButton(p, 122, 86, y, "render", 88);
}

struct Setup {
  platform::Window host = nullptr;
  Setup() {
    platform::startPlatform();
    startToolkit(builtInFont());
    platform::WindowClass c;
    c.name = "benchHost";
    c.procedure = platform::defaultWindowProc;
    platform::registerClass(c);
    host = platform::createWindow(0, "benchHost", "", platform::kStyleVisible, 0, 0, 400, 720,
                                  nullptr, 0, nullptr);
    buildPanel(host);
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

// Allocations per call of `step` over 100 calls after the timed ones, so
// that the benchmark library's own allocations do not count.
template <typename Step>
double allocationsPerStep(Step step) {
  const long before = gAllocations.load();
  for (int i = 0; i < 100; ++i) step();
  return static_cast<double>(gAllocations.load() - before) / 100.0;
}

void repaintAll() {
  invalidatePanel(&gPanel);
  platform::headless::pump();
}

void dragStep() {
  static std::int32_t v = 0;
  gPanel.controls[gSlider].value = v;
  v = (v + 7) % 1000;
  invalidateControl(&gPanel, gSlider);
  platform::headless::pump();
}

void FullRepaint(benchmark::State& state) {
  setup();
  setUiScale(static_cast<std::int32_t>(state.range(0)));
  platform::headless::pump();
  for (auto _ : state) repaintAll();
  state.counters["allocs_per_paint"] = allocationsPerStep(repaintAll);
}
BENCHMARK(FullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void SliderDragStep(benchmark::State& state) {
  setup();
  setUiScale(static_cast<std::int32_t>(state.range(0)));
  platform::headless::pump();
  for (auto _ : state) dragStep();
  state.counters["allocs_per_paint"] = allocationsPerStep(dragStep);
}
BENCHMARK(SliderDragStep)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zem::ui

BENCHMARK_MAIN();
