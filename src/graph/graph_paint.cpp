/*
 * Draws the graph into a back buffer of logical size and then puts it on the window, enlarged by
 * the scale. Later layers cover earlier ones, so the order is fixed: black ground, grid, overview,
 * the other curves, the current curve and last its boxes. Pens, back buffer and the point list
 * live in view.paint; they are kept from one paint to the next until they are released.
 */
#include "graph/graph_paint.h"

#include <algorithm>

#include "graph/graph_geometry.h"

namespace zem {

using platform::Canvas;
using platform::Pen;
using platform::Point;
using platform::Rect;

namespace {

constexpr platform::Colour kBlack = 0;

// Half the box's size around its point: corners (px - 3, py - 3) and
// (px + 4, py + 4), right and bottom excluded.
constexpr std::int32_t kBoxReach = 3;
// Boxes whose point lies further off the plot than this are not drawn.
constexpr std::int32_t kBoxMargin = 4;

void drawGrid(const Canvas& canvas, const GraphView& view, const GraphGeometry& g) {
  const GraphPaintResources& r = view.paint;
  const Rect& p = g.plot;
  for (std::int32_t i = 0; i <= view.verticalDivisions; ++i) {
    const std::int32_t x = p.left + (i * g.w) / view.verticalDivisions;
    platform::drawLine(canvas, {x, p.top}, {x, p.bottom}, r.gridPen);
  }
  const std::int32_t centre = view.horizontalDivisions / 2;
  for (std::int32_t i = 0; i <= view.horizontalDivisions; ++i) {
    const std::int32_t y = p.top + (i * g.h) / view.horizontalDivisions;
    platform::drawLine(canvas, {p.left, y}, {p.right, y}, i == centre ? r.centrePen : r.gridPen);
  }
}

// Values beyond -1..1 are clamped to stay on the plot. With h 99, -0.5 gives 1.5 * 99 / 2 = 74.25,
// so row 74.
std::int32_t overviewRow(const GraphGeometry& g, float value) {
  const double v = std::clamp(static_cast<double>(value), -1.0, 1.0);
  return g.plot.top + static_cast<std::int32_t>((1.0 - v) * g.h * 0.5);
}

void drawOverview(const Canvas& canvas, const GraphView& view, const GraphGeometry& g) {
  const std::int32_t last = view.overviewLength - 1;
  for (std::int32_t i = 0; i <= g.w; ++i) {
    // Column 0 reads the first entry and column w the last; the divisor of at least 1 covers a
    // plot one pixel wide.
    const std::int32_t k = (i * last) / std::max(g.w, 1);
    const std::int32_t x = g.plot.left + i;
    // One past the minimum's row, so that its pixel is drawn.
    platform::drawLine(canvas, {x, overviewRow(g, view.overviewMax[k])}, {x, overviewRow(g, view.overviewMin[k]) + 1},
         view.paint.overviewPen);
  }
}

void drawCurve(const Canvas& canvas, GraphView& view, const GraphGeometry& g, const Curve& curve,
               const Pen& pen) {
  // The list is reused by each curve and each paint to save allocations, which is why the view is
  // not const here.
  std::vector<Point>& points = view.paint.polyline;
  points.resize(static_cast<std::size_t>(std::max(g.w + 1, 0)));
  for (std::int32_t i = 0; i <= g.w; ++i) {
    const double x = static_cast<double>(i) / g.w;
    const double v = evaluateCurve(curve.points, curve.count, x);
    points[static_cast<std::size_t>(i)] = {
        g.plot.left + i, g.plot.top + static_cast<std::int32_t>((1.0 - v) * g.h * 0.5)};
  }
  platform::drawPolyline(canvas, points.data(), points.size(), pen);
}

void drawBoxes(const Canvas& canvas, const GraphView& view, const GraphGeometry& g,
               const Curve& curve, std::int32_t which) {
  const Pen& pen = view.paint.lightPens[which];
  for (std::int32_t j = 0; j < curve.count; ++j) {
    const Point p = pointPixel(g, curve.points[j]);
    if (p.x < g.plot.left - kBoxMargin || p.x > g.plot.right + kBoxMargin) continue;
    const bool selected = j == curve.selected;
    const Rect box{p.x - kBoxReach, p.y - kBoxReach, p.x + kBoxReach + 1, p.y + kBoxReach + 1};
    // The unselected box is filled with black, so the curve does not show through it.
    platform::drawRectangle(canvas, box, pen, true,
                            selected ? view.paint.lightBrushes[which] : kBlack);
  }
}

// Creates the painting resources on first use and sizes the back buffer;
// false when the back buffer cannot be had.
bool prepareGraphPaint(GraphView& view, const GraphGeometry& g) {
  GraphPaintResources& r = view.paint;
  // The colours are read from the view just once; a later change of them shows only after
  // releaseGraphPaint.
  if (!r.created) {
    r.gridPen = Pen{view.gridColour, 1};
    r.centrePen = Pen{view.centreColour, 1};
    r.overviewPen = Pen{view.overviewColour, 1};
    for (std::int32_t c = 0; c < kCurveCount; ++c) {
      r.darkPens[c] = Pen{view.darkColours[c], 1};
      r.lightPens[c] = Pen{view.lightColours[c], 2};
      r.lightBrushes[c] = view.lightColours[c];
    }
    r.created = true;
  }
  const std::int32_t width = std::max(g.width, 0);
  const std::int32_t height = std::max(g.height, 0);
  // The surface is made again only when the logical size has changed.
  if (r.backBuffer.width == width && r.backBuffer.height == height) return true;
  return platform::createSurface(r.backBuffer, width, height);
}

void drawGraphPicture(GraphView& view, const GraphGeometry& g) {
  const Canvas canvas = platform::canvasFor(view.paint.backBuffer);
  platform::fillRect(canvas, {0, 0, g.width, g.height}, kBlack);
  drawGrid(canvas, view, g);
  drawOverview(canvas, view, g);
  const Curve* current = currentCurve(view);
  if (current == nullptr) return;
  const std::int32_t c = *view.current;
  // Starting after the current curve and wrapping round skips it: with curve 1 of 3 current, 2 and
  // then 0 are drawn.
  for (std::int32_t k = 1; k < view.curveCount; ++k) {
    const std::int32_t other = (c + k) % view.curveCount;
    drawCurve(canvas, view, g, view.curves[other], view.paint.darkPens[other]);
  }
  drawCurve(canvas, view, g, *current, view.paint.lightPens[c]);
  drawBoxes(canvas, view, g, *current, c);
}

}  // namespace

void paintGraph(GraphView& view) {
  platform::PaintInfo info;
  const Canvas canvas = platform::beginPaint(view.window, info);
  const GraphGeometry g = windowGeometry(view.window, view.scale);
  // If the back buffer cannot be had, nothing is drawn, but endPaint still follows to match
  // beginPaint.
  if (prepareGraphPaint(view, g)) {
    drawGraphPicture(view, g);
    const platform::Surface& back = view.paint.backBuffer;
    if (view.scale == 1) {
      platform::copyPixels(canvas, {0, 0}, back, {0, 0}, {g.width, g.height});
    } else {
      platform::stretchPixels(canvas, {0, 0, g.width * view.scale, g.height * view.scale}, back,
                              {0, 0, g.width, g.height});
    }
  }
  platform::endPaint(view.window, info);
}

void releaseGraphPaint(GraphView& view) {
  platform::releaseSurface(view.paint.backBuffer);
  // Resetting the whole struct also clears the created mark, so the next paint makes the pens
  // afresh.
  view.paint = GraphPaintResources{};
}

}  // namespace zem
