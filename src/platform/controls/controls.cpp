#include "platform/controls/controls.h"

#include "platform/controls/control_procs.h"
#include "platform/cursor.h"

namespace zem::platform {

bool registerStandardControls() {
  struct Entry {
    const char* name;
    WindowProc procedure;
  };
  const Entry entries[] = {{kStaticClass, staticTextProc},
                           {kProgressClass, progressBarProc},
                           {kButtonClass, pushButtonProc},
                           {kTooltipClass, tooltipProc}};
  bool all = true;
  for (const Entry& entry : entries) {
    WindowClass windowClass;
    windowClass.name = entry.name;
    windowClass.procedure = entry.procedure;
    windowClass.cursor = systemCursor(kCursorArrow);
    WindowClass existing;
    const bool registered =
        registerClass(windowClass) ||
        (classInfo(entry.name, existing) && existing.procedure == entry.procedure);
    all = all && registered;
  }
  return all;
}

}  // namespace zem::platform
