/*
 * Holds the table of sample controls and turns a sheet of it into live panels. Each cell pairs a
 * function that adds controls with one that applies a state, and createStateSheet runs them in
 * that order, because the state needs the index that the first one returns. The state functions
 * write the panel's fields directly instead of sending mouse input. What a cell shows therefore
 * depends on the panel's fields and, for the focus ring, on which window has the keyboard focus.
 */
#include "ui/state_sheets.h"

#include "ui/control_builders.h"
#include "ui/control_state.h"

namespace zem::ui {
namespace {

using platform::rgb;

void normal(Panel*, std::int32_t) {}
void hot(Panel* p, std::int32_t i) { p->hoverIndex = i; }
// Sets the hover along with the press, as when the button is held down with the pointer still over
// the control.
void pressed(Panel* p, std::int32_t i) {
  p->hoverIndex = i;
  p->pressedIndex = i;
  p->pressedInside = true;
}
// The focus ring needs the panel window to hold the keyboard focus, so only
// the last focused cell created keeps showing it.
void focused(Panel* p, std::int32_t i) {
  platform::setFocus(p->window);
  p->focusIndex = i;
  p->focusMarkVisible = true;
}
// Hovered as well: a disabled control must not look hot.
void disabled(Panel* p, std::int32_t i) {
  // Added to the flags already there, so those the builder set for this control are kept.
  p->controls[i].flags |= kFlagDisabled;
  p->hoverIndex = i;
}

std::int32_t slider(Panel* p, bool centred, std::int32_t value) {
  const std::int32_t i = addSlider(p, 101, 8, 3, 120, "pitch", -24, 24, 0, centred);
  // Overwrites the starting value after the control exists. The text set next is a fixed sample:
  // it reads -3.50st whether the value is 12, -12 or 20.
  p->controls[i].value = value;
  setControlText(p, i, "-3.50st");
  return i;
}
std::int32_t plainSlider(Panel* p) { return slider(p, false, 12); }
// With limits of -24 and 24 the middle is 0, so -12 here and 20 in the next function put a centred
// slider on either side of it.
std::int32_t centredBelow(Panel* p) { return slider(p, true, -12); }
std::int32_t centredAbove(Panel* p) { return slider(p, true, 20); }

std::int32_t textButton(Panel* p) { return addButton(p, 101, 4, 3, "render", 0); }
// The glyphs side by side: play, stop and disk; then latched, hot (the state
// puts the hover on the returned one) and disabled.
std::int32_t glyphButtons(Panel* p) {
  addGlyphButton(p, 101, 4, 3, kFlagPlayGlyph);
  addGlyphButton(p, 102, 30, 3, kFlagStopGlyph);
  return addGlyphButton(p, 103, 56, 3, kFlagDiskGlyph);
}
std::int32_t glyphButtonStates(Panel* p) {
  addGlyphButton(p, 101, 4, 3, kFlagPlayGlyph | kFlagChecked);
  // The right-hand button is added before the middle one so that the middle one's index is
  // returned and receives the hover. The places, 4, 30 and 56, match those in glyphButtons.
  addGlyphButton(p, 103, 56, 3, kFlagDiskGlyph | kFlagDisabled);
  return addGlyphButton(p, 102, 30, 3, kFlagStopGlyph);
}

std::int32_t reverseBox(Panel* p) { return addCheckBox(p, 101, 4, 2, "reverse grains", false); }
std::int32_t powerBox(Panel* p) { return addCheckBox(p, 101, 4, 2, "equal power", true); }

std::int32_t header(Panel* p) { return addPanelTab(p, 120, "curve", rgb(200, 60, 40)); }
std::int32_t selectedTab(Panel* p) {
  return addTab(p, 101, 4, 1, 60, "pitch", true, rgb(40, 160, 60));
}
std::int32_t durTab(Panel* p) { return addTab(p, 101, 4, 1, 60, "dur", false, rgb(40, 60, 200)); }
std::int32_t grainTab(Panel* p) {
  return addTab(p, 101, 4, 1, 60, "grain", false, rgb(40, 60, 200));
}
std::int32_t labels(Panel* p) {
  addLabel(p, 100, 4, 1, "duration", false);
  return addLabel(p, 101, 116, 1, "80ms", true);
}

std::int32_t dropField(Panel* p) { return addField(p, 101, 4, 2, 100, "80ms", true); }
std::int32_t plainField(Panel* p) { return addField(p, 101, 4, 2, 100, "+24.00 st", false); }
std::int32_t longField(Panel* p) {
  return addField(p, 101, 4, 2, 100, "interpolation and more", true);
}

}  // namespace

// The table is built on the first call and kept for the rest of the run, so the returned reference
// stays valid. Changing a cell's order moves its panel in the stack, since createStateSheet places
// cells by position.
const std::vector<StateSheet>& stateSheets() {
  // 31 cells: with a working panel beside them they fill the 32 panels that
  // follow the UI scale.
  static const std::vector<StateSheet> sheets = {
      {"sliders",
       {{"normal", plainSlider, normal},
        {"hot", plainSlider, hot},
        {"pressed", plainSlider, pressed},
        {"focused", plainSlider, focused},
        {"disabled", plainSlider, disabled},
        {"centred, below the middle", centredBelow, normal},
        {"centred, above the middle", centredAbove, normal}}},
      {"buttons",
       {{"text", textButton, normal},
        {"hot", textButton, hot},
        {"pressed", textButton, pressed},
        {"focused", textButton, focused},
        {"disabled", textButton, disabled},
        {"play, stop, disk", glyphButtons, normal},
        {"latched, hot, disabled", glyphButtonStates, hot}}},
      {"check_boxes",
       {{"normal", reverseBox, normal},
        {"hot", reverseBox, hot},
        {"checked", powerBox, normal},
        {"focused", powerBox, focused},
        {"disabled", powerBox, disabled}}},
      {"tabs_and_labels",
       {{"header", header, normal},
        {"selected tab", selectedTab, normal},
        {"tab, hot", durTab, hot},
        {"tab", grainTab, normal},
        {"labels", labels, normal}}},
      {"fields",
       {{"drop-down", dropField, normal},
        {"hot", dropField, hot},
        {"focused", dropField, focused},
        {"disabled", dropField, disabled},
        {"plain", plainField, normal},
        {"text too long", longField, normal}}},
  };
  return sheets;
}

std::int32_t createStateSheet(const StateSheet& sheet, Panel* panels, std::int32_t capacity,
                              platform::Window parent, std::int32_t x, std::int32_t y,
                              NotifyRoutine notify) {
  // Serves as the slot in panels, the offset of the id and the row in the stack. The third cell
  // has used = 2, so it goes into panels[2] with id 902, 2 * 26 = 52 units below y.
  std::int32_t used = 0;
  for (const StateCell& cell : sheet.cells) {
    // Cells beyond the capacity are left out without an error; a caller can tell by comparing the
    // result with the number of cells.
    if (used >= capacity) break;
    Panel* p = &panels[used];
    createPanel(p, parent, static_cast<std::uintptr_t>(900 + used), x, y + used * kStateCellHeight,
                kStateCellWidth, kStateCellHeight, notify);
    // The inner call finishes first, so the control exists and its index is known before the state
    // function touches the panel.
    cell.state(p, cell.add(p));
    // The state functions assign plain fields, which requests no repaint by itself, so the panel
    // is marked for painting once its state is complete.
    invalidatePanel(p);
    ++used;
  }
  return used;
}

}  // namespace zem::ui
