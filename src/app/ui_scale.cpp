/*
 * Resizes the window and its interface together, or leaves both alone when the larger size does
 * not fit.
 */
#include "app/client_size.h"
#include "app/run_application.h"
#include "ui/panel.h"
#include "ui/units.h"

namespace zem {

void changeUiScale(AppDescriptor& d, std::int32_t scale) {
  const std::int32_t old = ui::uiScale();
  if (scale == old || d.mainWindow == nullptr) return;
  const Size size = getClientSize(d.mainWindow);
  // Dividing first gives units: 364 pixels at scale 2 are 182, so 182 pixels at scale 1.
  const std::int32_t width = size.width / old * scale;
  const std::int32_t height = size.height / old * scale;
  if (scale > old && !fitsWorkArea(d.mainWindow, width, height)) return;
  ui::setUiScale(scale);
  setClientSize(d.mainWindow, width, height);
  clampToWorkArea(d.mainWindow);
  if (d.onScaleChanged != nullptr) d.onScaleChanged(d, d.mainWindow);
  platform::invalidateTree(d.mainWindow, true);
}

}  // namespace zem
