/*
 * Resets a descriptor to its defaults and then stores the caller's four values, so it has to run
 * before any other field is overridden.
 */
#include "app/app_descriptor.h"

namespace zem {

void initAppDescriptor(AppDescriptor& descriptor, const char* name, platform::WindowProc windowProc,
                       std::int32_t clientWidth, std::int32_t clientHeight) {
  descriptor = AppDescriptor{};
  descriptor.style = kDefaultAppStyle;
  descriptor.classStyle = platform::kClassVRedraw | platform::kClassHRedraw;
  descriptor.name = name;
  descriptor.windowProc = windowProc;
  descriptor.clientWidth = clientWidth;
  descriptor.clientHeight = clientHeight;
}

}  // namespace zem
