/*
 * Builds the window's controls from the value store and turns what the user does with them into
 * command messages to the main window. buildLayout fills one file-wide record, and the controls
 * registered in it can then be found by command id, which is how text, tab, play and job updates
 * reach them. Input arrives in notifyPanel, which stores a new value before it sends the command,
 * so a handler can read it back. Job and play state outlive a rebuild, and the builders apply them
 * to the new controls.
 */
#include "app/param_panel.h"

#include <cstring>

#include "app/client_size.h"
#include "audio/curves.h"
#include "audio/param_store.h"
#include "audio/param_table.h"
#include "graph/graph.h"
#include "graph/graph_view.h"
#include "ui/control_builders.h"
#include "ui/control_state.h"
#include "ui/drop_down.h"
#include "ui/notifications.h"
#include "ui/primitives.h"
#include "ui/units.h"

namespace zem {

using platform::Window;
using ui::Panel;

namespace {

// Both ends of the range count, so an id minus kFirstParamId indexes the registry arrays directly.
constexpr std::int32_t kIdCount = kLastParamId - kFirstParamId + 1;
constexpr platform::Colour kHeaderColour = platform::rgb(40, 80, 184);
// Lies between the tab row at 22 and the curve row at 148 that buildGraphPanel places; moving
// either row means changing this too.
constexpr platform::Rect kGraphWell{6, 42, 222, 146};

struct Layout {
  Panel panels[kPanelCount];
  // Per command id, the control built for it (the last one), or none.
  Panel* registryPanel[kIdCount] = {};
  std::int32_t registryIndex[kIdCount] = {};
  Window mainWindow = nullptr;
  bool graphOn = false;
  bool playing = false;
  bool jobRunning = false;
  std::int32_t shownShape = -1;  // the shape field's current choice
  // The list's latest pick, read through chosenShape(); shownShape changes only in showGraphState,
  // from the curve itself.
  std::int32_t chosenShape = 0;
};
Layout layout;

// Panel ids run on from kTransportPanelId, so 203 gives slot 2. The range is not checked here;
// layoutPanel checks it for outside callers.
Panel& panelOf(std::int32_t panelId) { return layout.panels[panelId - kTransportPanelId]; }

// A negative index is ignored, so the result of an add call can be passed straight in.
void registerControl(Panel* panel, std::int32_t index) {
  if (index < 0) return;
  const std::int32_t id = panel->controls[index].id;
  if (id < kFirstParamId || id > kLastParamId) return;
  layout.registryPanel[id - kFirstParamId] = panel;
  layout.registryIndex[id - kFirstParamId] = index;
  // A rebuild during a job makes fresh controls, which have to be greyed like those setJobRunning
  // has already reached.
  if (layout.jobRunning && panel->controls[index].kind != ui::kKindLabel) {
    panel->controls[index].flags |= ui::kFlagDisabled;
  }
}

// The code tells the receiver what happened to the control: 0 for a click or a check,
// kListChoiceCode for a list pick, kSliderMovedCode for a slider.
void sendCommand(std::int32_t id, std::uint32_t code) {
  platform::sendMessage(layout.mainWindow, platform::kMsgCommand,
                        platform::packWords(static_cast<std::uint32_t>(id), code), 0);
}

// Indexes the names unchecked, relying on the list to ask only for items below the
// kCurveShapeCount given to openDropDown.
void shapeItemText(std::intptr_t, std::int32_t item, char* text, std::size_t size, bool*) {
  std::snprintf(text, size, "%s", kCurveShapeNames[item]);
}

// Handles the notifications of all five panels. Controls outside the id range, such as the curve
// label with id 0, are dropped, and the result is 0 in every case.
std::int32_t notifyPanel(Panel* panel, std::int32_t index, std::int32_t code) {
  if (index < 0 || index >= panel->controlCount) return 0;
  ui::Control& control = panel->controls[index];
  const std::int32_t id = control.id;
  if (id < kFirstParamId || id > kLastParamId) return 0;
  if (code == ui::kNotifyActivated) {
    if (control.kind == ui::kKindCheckBox) {
      setParamValue(id, (control.flags & ui::kFlagChecked) != 0 ? 1 : 0);
      sendCommand(id, 0);
    } else if (id == kParamCurveShape) {
      // Opening the list sends no command; the pick comes back later as kNotifyListChoice for the
      // same control.
      ui::openDropDown(panel, index, kCurveShapeCount, layout.shownShape, shapeItemText, 0);
    } else if (control.kind == ui::kKindButton || control.kind == ui::kKindTab) {
      sendCommand(id, 0);
    }
  } else if (code == ui::kNotifyListChoice && id == kParamCurveShape) {
    layout.chosenShape = panel->listChoice;
    sendCommand(id, kListChoiceCode);
  } else if (code == ui::kNotifyValueChanged && control.kind == ui::kKindSlider) {
    setParamValue(id, control.value);
    // Reads the value back from the store, so it must follow setParamValue or the text would lag
    // one move behind.
    refreshParamText(id);
    sendCommand(id, kSliderMovedCode);
  }
  return 0;
}

void paintGraphWell(Panel*, const platform::Canvas& canvas, const platform::Rect&) {
  ui::wellBox(canvas, kGraphWell);
}

Panel* makePanel(std::int32_t panelId, Window main, std::int32_t y, std::int32_t width,
                 std::int32_t height) {
  Panel* panel = &panelOf(panelId);
  panel->raisedFrame = true;
  panel->paintUnder = panelId == kGraphPanelId ? paintGraphWell : nullptr;
  ui::createPanel(panel, main, static_cast<std::uintptr_t>(panelId), 4, y, width, height,
                  notifyPanel);
  return panel;
}

// Takes rows firstRow to lastRow inclusive and stacks them from the top of the panel: rows 5 to 7
// land at y 22, 44 and 66.
void addParamSliders(Panel* panel, std::int32_t firstRow, std::int32_t lastRow,
                     std::int32_t width) {
  for (std::int32_t row = firstRow; row <= lastRow; ++row) {
    const ParamDef& def = kParamDefs[row];
    const std::int32_t index =
        ui::addSlider(panel, def.id, 8, 22 + 22 * (row - firstRow), width - 8, def.label, def.min,
                      def.max, def.defaultValue, def.centred != 0);
    if (index < 0) continue;
    // The slider was built with the default, so the stored value is put in here; this keeps the
    // user's settings across a rebuild.
    panel->controls[index].value = paramValue(def.id);
    // Must come before refreshParamText, which finds the slider through the registry.
    registerControl(panel, index);
    refreshParamText(def.id);
  }
}

void addCheck(Panel* panel, std::int32_t id, std::int32_t x, std::int32_t y, const char* label) {
  registerControl(panel, ui::addCheckBox(panel, id, x, y, label, paramValue(id) != 0));
}

void buildTransport(Panel* p, std::int32_t width) {
  registerControl(p, ui::addGlyphButton(p, kCmdPlay, 3, 3,
                                        layout.playing ? ui::kFlagStopGlyph : ui::kFlagPlayGlyph));
  registerControl(p, ui::addButton(p, kCmdOpen, 29, 3, "open", 0));
  registerControl(p, ui::addGlyphButton(p, kCmdRender, width - 25, 3, ui::kFlagDiskGlyph));
}

void buildGraphPanel(Panel* p, std::int32_t width) {
  // Clipping siblings keeps the panel from painting over a window stacked above it, as
  // placeGraphWindow stacks the graph.
  platform::setWindowStyle(p->window,
                           platform::windowStyle(p->window) | platform::kStyleClipSiblings);
  ui::addPanelTab(p, width, "graph", kHeaderColour);
  const std::int32_t mode = editingCurves().currentCurve;
  registerControl(p, ui::addTab(p, kCmdPitchTab, 4, 22, 72, "pitch", mode == kPitchCurve,
                                platform::rgb(74, 144, 108)));
  registerControl(p, ui::addTab(p, kCmdDurationTab, 74, 22, 150, "duration", mode == kDurationCurve,
                                platform::rgb(168, 134, 60)));
  registerControl(p, ui::addTab(p, kCmdGrainTab, 152, 22, 224, "grain", mode == kGrainCurve,
                                platform::rgb(70, 116, 180)));
  ui::addLabel(p, 0, 8, 148, "curve", false);
  registerControl(p, ui::addField(p, kParamCurveShape, 44, 148, 120, "", true));
  registerControl(p, ui::addButton(p, kCmdReset, 170, 148, "reset", 50));
}

// Without the graph, "reverse grains" takes a third row at 58, which is why buildLayout makes this
// panel 82 high instead of 62.
void buildOptions(Panel* p, bool graphOn) {
  addCheck(p, kParamInterpolation, 8, 22, "interpolation");
  addCheck(p, kParamGraph, graphOn ? 116 : 104, 22, "graph");
  addCheck(p, kParamEqualPower, 8, 40, "equal power");
  if (graphOn) {
    addCheck(p, kParamReverseGrains, 116, 40, "reverse grains");
  } else {
    addCheck(p, kParamReverseGrains, 8, 58, "reverse grains");
  }
}

void placeGraphWindow(bool graphOn) {
  const Window graph = graphView().window;
  if (graph == nullptr) return;
  if (!graphOn) {
    platform::showWindow(graph, platform::kShowHide);
    return;
  }
  placeGraph(ui::uiScale());
  // The panels were just created again, so the graph has to be raised or they could cover it.
  platform::bringWindowToTop(graph);
  platform::showWindow(graph, platform::kShowNa);
  platform::enableWindow(graph, !layout.jobRunning);
}

}  // namespace

void buildLayout(Window main, bool graphOn) {
  // An open list refers to a control of a panel that is about to be destroyed, so it is closed
  // first.
  ui::closeDropDown();
  for (Panel& panel : layout.panels) {
    if (panel.window != nullptr && platform::isWindow(panel.window)) {
      platform::destroyWindow(panel.window);
    }
    panel.window = nullptr;
  }
  // The old entries would point at controls of the previous layout. Clearing the panels is enough,
  // since an index is read only where the panel is not null.
  for (std::int32_t k = 0; k < kIdCount; ++k) layout.registryPanel[k] = nullptr;
  layout.mainWindow = main;
  layout.graphOn = graphOn;
  // With 4 units on either side these widths fill the client: 4 + 228 + 4 = 236 and 4 + 174 + 4 =
  // 182.
  const std::int32_t w = graphOn ? 228 : 174;

  buildTransport(makePanel(kTransportPanelId, main, 4, w, 24), w);
  if (graphOn) buildGraphPanel(makePanel(kGraphPanelId, main, 32, w, 170), w);

  // Each panel starts 4 units below the one above. With the graph on, 32 + 170 + 4 = 206, then
  // 278, 372 and a client height of 438; with it off, 32 + 134 + 4 = 170, then 264 and 350. A
  // changed height shifts all that follow.
  Panel* stretch = makePanel(kStretchPanelId, main, graphOn ? 206 : 32, w, graphOn ? 68 : 134);
  ui::addPanelTab(stretch, w, "stretch", kHeaderColour);
  if (graphOn) {
    addParamSliders(stretch, 3, 4, w);
  } else {
    addParamSliders(stretch, 0, 4, w);
  }

  Panel* random = makePanel(kRandomPanelId, main, graphOn ? 278 : 170, w, 90);
  ui::addPanelTab(random, w, "random", platform::rgb(106, 72, 168));
  addParamSliders(random, 5, 7, w);

  Panel* options = makePanel(kOptionsPanelId, main, graphOn ? 372 : 264, w, graphOn ? 62 : 82);
  ui::addPanelTab(options, w, "options", platform::rgb(80, 80, 86));
  buildOptions(options, graphOn);

  placeGraphWindow(graphOn);
  // Needs the finished registry and layout.graphOn, so it comes after the panels.
  showGraphState();
  const std::int32_t s = ui::uiScale();
  setClientSize(main, (graphOn ? kClientWidthOn : kClientWidthOff) * s,
                (graphOn ? kClientHeightOn : kClientHeightOff) * s);
  platform::invalidateTree(main, true);
}

// Writes the outputs only on success. It also fails for a control that the current layout leaves
// out, such as the mode tabs with the graph off.
bool findControl(std::int32_t id, Panel** panel, std::int32_t* index) {
  if (id < kFirstParamId || id > kLastParamId) return false;
  Panel* found = layout.registryPanel[id - kFirstParamId];
  if (found == nullptr || found->window == nullptr) return false;
  *panel = found;
  *index = layout.registryIndex[id - kFirstParamId];
  return true;
}

Panel* layoutPanel(std::int32_t panelId) {
  if (panelId < kTransportPanelId || panelId >= kTransportPanelId + kPanelCount) return nullptr;
  return &panelOf(panelId);
}

void refreshParamText(std::int32_t id) {
  const ParamDef* def = findParamDef(id);
  Panel* panel = nullptr;
  std::int32_t index = -1;
  if (def == nullptr || !findControl(id, &panel, &index)) return;
  char text[kParamTextSize];
  formatParamText(*def, paramValue(id), text);
  ui::setControlText(panel, index, text);
}

void showGraphState() {
  const CurveSet& set = editingCurves();
  const Curve& curve = set.curves[set.currentCurve];
  // A selection outside the points, which on an empty curve is any index, counts as no shape.
  const std::int32_t shape =
      curve.selected >= 0 && curve.selected < curve.count ? curve.points[curve.selected].shape : -1;
  if (!layout.graphOn) return;
  const std::int32_t tabs[kCurveCount] = {kCmdPitchTab, kCmdDurationTab, kCmdGrainTab};
  for (std::int32_t c = 0; c < kCurveCount; ++c) {
    Panel* panel = nullptr;
    std::int32_t index = -1;
    if (!findControl(tabs[c], &panel, &index)) continue;
    ui::setControlFlags(panel, index, ui::kFlagChecked, c == set.currentCurve);
    ui::setControlFlags(panel, index, ui::kFlagOutlineSwatch, c != set.currentCurve);
  }
  Panel* panel = nullptr;
  std::int32_t index = -1;
  if (!findControl(kParamCurveShape, &panel, &index)) return;
  const bool known = shape >= 0 && shape < kCurveShapeCount;
  ui::setControlText(panel, index, known ? kCurveShapeNames[shape] : "");
  // The job is checked here as well, so selecting a point during a render cannot enable the field.
  ui::setControlFlags(panel, index, ui::kFlagDisabled, !known || layout.jobRunning);
  layout.shownShape = known ? shape : -1;
}

void setJobRunning(bool running) {
  // Stored first because showGraphState below reads it, as does registerControl in a later
  // rebuild.
  layout.jobRunning = running;
  for (std::int32_t k = 0; k < kIdCount; ++k) {
    Panel* panel = layout.registryPanel[k];
    if (panel == nullptr || panel->window == nullptr) continue;
    const std::int32_t index = layout.registryIndex[k];
    if (panel->controls[index].kind == ui::kKindLabel) continue;
    ui::setControlFlags(panel, index, ui::kFlagDisabled, running);
  }
  // The shape field stays greyed without a selected point.
  showGraphState();
  const Window graph = graphView().window;
  if (graph != nullptr) platform::enableWindow(graph, !running);
}

void setPlaying(bool playing) {
  // Kept even when there is no button to change, so that buildTransport picks the right glyph next
  // time.
  layout.playing = playing;
  Panel* panel = nullptr;
  std::int32_t index = -1;
  if (!findControl(kCmdPlay, &panel, &index)) return;
  ui::setControlFlags(panel, index, ui::kFlagPlayGlyph, !playing);
  ui::setControlFlags(panel, index, ui::kFlagStopGlyph, playing);
}

void placeGraphForScale() {
  if (layout.graphOn) placeGraph(ui::uiScale());
}

std::int32_t chosenShape() { return layout.chosenShape; }

}  // namespace zem
