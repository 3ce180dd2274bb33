/*
 * Decides which controls can be reached: isFocusable judges the control alone, and canTakeFocus
 * adds the shared keyboard switch and the control's opt-out.
 */
#include "ui/control.h"

namespace zem::ui {
namespace {

bool gKeyboardNavigation = true;

}  // namespace

bool isFocusable(const Control& c) {
  if (c.flags & (kFlagHidden | kFlagDisabled)) return false;
  switch (c.kind) {
    case kKindSlider:
    case kKindCheckBox:
    case kKindButton:
    case kKindField:
      return true;
    case kKindTab:
      // A header tab from addPanelTab lacks this flag and stays unreachable.
      return (c.flags & kFlagClickable) != 0;
    default:
      return false;
  }
}

bool canTakeFocus(const Control& c) {
  return isFocusable(c) && gKeyboardNavigation && !(c.flags & kFlagNoKeyboard);
}

void setKeyboardNavigation(bool on) { gKeyboardNavigation = on; }
bool keyboardNavigation() { return gKeyboardNavigation; }

}  // namespace zem::ui
