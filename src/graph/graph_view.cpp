/*
 * Holds the program's single graph record and ties it to a curve set. initGraphView stores
 * pointers into the set, not copies, so an edit through the view changes the set itself, and the
 * set must outlive its use here. currentCurve reads the index through such a pointer at each call,
 * so a new current curve in the set takes effect without another initialisation.
 */
#include "graph/graph_view.h"

#include <algorithm>

#include "graph/point_text.h"

namespace zem {

using platform::rgb;

namespace {

GraphView gGraph;

}  // namespace

GraphView& graphView() { return gGraph; }

void initGraphView(GraphView& view, CurveSet& set) {
  view.curves = set.curves;
  view.curveCount = kCurveCount;
  view.current = &set.currentCurve;
  view.drag = &set.dragState;
  view.curveKeys[kPitchCurve] = 'Q';
  view.curveKeys[kDurationCurve] = 'W';
  view.curveKeys[kGrainCurve] = 'E';
  view.changeMessage = kGraphChangeMessage;
  view.selectionMessage = kGraphSelectionMessage;
  view.lightColours[kPitchCurve] = rgb(151, 208, 179);
  view.lightColours[kDurationCurve] = rgb(231, 200, 132);
  view.lightColours[kGrainCurve] = rgb(144, 184, 240);
  view.darkColours[kPitchCurve] = rgb(70, 100, 83);
  view.darkColours[kDurationCurve] = rgb(112, 98, 65);
  view.darkColours[kGrainCurve] = rgb(65, 88, 112);
  view.gridColour = rgb(51, 69, 61);
  view.centreColour = rgb(51, 69, 61);
  view.overviewColour = rgb(64, 91, 75);
  view.verticalDivisions = 8;
  view.horizontalDivisions = 4;
  std::fill(std::begin(view.overviewMax), std::end(view.overviewMax), 0.0f);
  std::fill(std::begin(view.overviewMin), std::end(view.overviewMin), 0.0f);
  view.overviewLength = kOverviewColumns;
  view.textProvider = graphPointText;
  view.scale = 1;
  // Back to index -1 and button -1, so no segment drag carries over from an earlier set.
  view.segment = SegmentDrag{};
}

Curve* currentCurve(const GraphView& view) {
  if (view.curves == nullptr || view.current == nullptr) return nullptr;
  const std::int32_t c = *view.current;
  return (c >= 0 && c < view.curveCount) ? &view.curves[c] : nullptr;
}

}  // namespace zem
