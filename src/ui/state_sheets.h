#pragma once
// Every kind of control in every state it can be drawn in, one control per
// panel, as sheets: the golden pictures of the painting tests and the state
// columns of zem-gallery are made from these.

#include <cstdint>
#include <vector>

#include "platform/window.h"
#include "ui/panel.h"

namespace zem::ui {

struct StateCell {
  const char* name;
  // Adds the control to a freshly created panel; returns its index.
  std::int32_t (*add)(Panel* panel);
  // Puts the panel into the state.
  void (*state)(Panel* panel, std::int32_t index);
};

struct StateSheet {
  const char* name;
  std::vector<StateCell> cells;
};

inline constexpr std::int32_t kStateCellWidth = 124;
inline constexpr std::int32_t kStateCellHeight = 26;

const std::vector<StateSheet>& stateSheets();

// Creates the sheet's cells as panels[0..] stacked from (x, y) units in the
// parent and puts each into its state. Returns how many panels it used.
std::int32_t createStateSheet(const StateSheet& sheet, Panel* panels, std::int32_t capacity,
                              platform::Window parent, std::int32_t x, std::int32_t y,
                              NotifyRoutine notify);

}  // namespace zem::ui
