#pragma once
// The main window's client area: five panels (transport, graph, stretch,
// random, options) and the graph window, in one of two layouts (graph off or
// on), built from the value store and turned back into commands of the main
// window. Main thread only.

#include <cstdint>

#include "platform/window.h"
#include "ui/panel.h"

namespace zem {

// Panel identifiers, in their order down the window.
enum : std::int32_t {
  kTransportPanelId = 201,
  kGraphPanelId = 202,
  kStretchPanelId = 203,
  kRandomPanelId = 204,
  kOptionsPanelId = 205,
};
inline constexpr std::int32_t kPanelCount = 5;

// Command ids of the controls that are not parameters.
enum : std::int32_t {
  kCmdOpen = 101,
  kCmdPlay = 103,
  kCmdRender = 105,
  kCmdPitchTab = 112,
  kCmdDurationTab = 113,
  kCmdReset = 115,
  kCmdGrainTab = 118,
};
// The code of a command sent for a slider the user moved.
inline constexpr std::uint32_t kSliderMovedCode = 768;
inline constexpr std::uint32_t kListChoiceCode = 1;

// Client size in units of each layout.
inline constexpr std::int32_t kClientWidthOff = 182;
inline constexpr std::int32_t kClientHeightOff = 350;
inline constexpr std::int32_t kClientWidthOn = 236;
inline constexpr std::int32_t kClientHeightOn = 438;

// Destroys the panels and builds them again in the layout, places the graph,
// and sizes the main window to the layout at the current UI scale.
void buildLayout(platform::Window mainWindow, bool graphOn);

// The panel record and slot of the control with a command id, or false.
bool findControl(std::int32_t id, ui::Panel** panel, std::int32_t* index);
// The panel record of an identifier above (its window is nullptr while it
// is not built).
ui::Panel* layoutPanel(std::int32_t panelId);

// The slider text of a parameter from the value store.
void refreshParamText(std::int32_t id);
// The mode tabs and the shape field from the graph's current curve and its
// selected point.
void showGraphState();

// Disables or enables every control and the graph while a render runs.
void setJobRunning(bool running);
// The play button's glyph: a square while playing, else a triangle.
void setPlaying(bool playing);
// Places the graph again at the current UI scale, when it is shown.
void placeGraphForScale();

// The shape last chosen in the shape field's list.
std::int32_t chosenShape();

}  // namespace zem
