/*
 * Registers the standard control classes from one table that pairs a class name with its procedure
 * and extended style. A failed entry does not stop the later ones, but it makes the final answer
 * false.
 */
#include "platform/controls/controls.h"

#include "platform/controls/control_procs.h"
#include "platform/cursor.h"

namespace zem::platform {

bool registerStandardControls() {
  struct Entry {
    const char* name;
    WindowProc procedure;
    std::uint32_t exStyle;
  };
  // Whoever creates it, a tooltip never takes the focus or the mouse.
  const std::uint32_t tooltipStyle =
      kExStyleTopmost | kExStyleTransparent | kExStyleToolWindow | kExStyleNoActivate;
  const Entry entries[] = {{kStaticClass, staticTextProc, 0},
                           {kProgressClass, progressBarProc, 0},
                           {kButtonClass, pushButtonProc, 0},
                           {kTooltipClass, tooltipProc, tooltipStyle}};
  bool all = true;
  for (const Entry& entry : entries) {
    WindowClass windowClass;
    windowClass.name = entry.name;
    windowClass.procedure = entry.procedure;
    windowClass.cursor = systemCursor(kCursorArrow);
    windowClass.exStyle = entry.exStyle;
    WindowClass existing;
    // When registering fails, a class already present under the name counts as success only if it
    // has the same procedure, which is what makes repeated calls harmless.
    const bool registered =
        registerClass(windowClass) ||
        (classInfo(entry.name, existing) && existing.procedure == entry.procedure);
    all = all && registered;
  }
  return all;
}

}  // namespace zem::platform
