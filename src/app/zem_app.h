#pragma once
// ZEM's own descriptor: its names, window, hooks and font. The program's main
// and the whole-program tests start the same application from it.

#include "app/app_descriptor.h"

namespace zem {

// 182 x 350 pixels at UI scale 1: the layout with the graph off.
void initZemDescriptor(AppDescriptor& descriptor);

}  // namespace zem
