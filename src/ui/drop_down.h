#pragma once
// The drop-down list of a value field: one popup at a time, up to 14 rows of
// 13 units with a scroll bar when there are more. It holds the mouse capture
// while open, follows mouse, wheel and the keys its owner panel forwards, and
// reports a choice to the owner with notification code 6.

#include <cstddef>
#include <cstdint>

#include "platform/geometry.h"
#include "platform/window.h"
#include "ui/panel.h"

namespace zem::ui {

inline constexpr std::int32_t kListRowHeight = 13;
inline constexpr std::int32_t kListMaxRows = 14;
inline constexpr std::int32_t kListScrollBarWidth = 10;
inline constexpr std::size_t kListItemTextSize = 64;

// Fills an item's text; may set `marked` (drawn in the accent red).
using ItemTextRoutine = void (*)(std::intptr_t context, std::int32_t item, char* text,
                                 std::size_t size, bool* marked);

struct DropDownList {
  platform::Window listWindow = nullptr;
  Panel* ownerPanel = nullptr;
  std::int32_t ownerIndex = -1;
  std::int32_t itemCount = 0;
  std::int32_t visibleRows = 0;
  std::int32_t firstRow = 0;
  std::int32_t hotRow = -1;
  std::int32_t currentItem = -1;  // framed in the list
  ItemTextRoutine itemText = nullptr;
  std::intptr_t context = 0;
  bool thumbDrag = false;
  std::int32_t dragAnchorY = 0;
  std::int32_t dragAnchorFirst = 0;
  platform::Rect ownerRect;  // the field on the screen, pixels
};

// Closes any open list first; a count below 1 opens nothing.
void openDropDown(Panel* panel, std::int32_t index, std::int32_t itemCount,
                  std::int32_t currentItem, ItemTextRoutine itemText, std::intptr_t context);
// Without a choice.
void closeDropDown();
// Closes the list, then (for an item >= 0) notifies the owner with code 6.
void chooseItem(std::int32_t item, bool shifted);

bool dropDownOpen();
// Whether the open list belongs to this control.
bool dropDownOpenFor(const Panel* panel, std::int32_t index);
const DropDownList& dropDown();

}  // namespace zem::ui
