#pragma once
// Golden pictures for the toolkit's tests: a surface is written as PNG into
// the build folder and compared byte for byte with the committed file in
// src/ui/golden/ (the PNG writer is deterministic, so equal bytes are equal
// pixels). With ZEM_UPDATE_GOLDENS=1 the committed file is replaced instead;
// look at it before committing.

#include <string>

#include "platform/surface.h"

namespace zem::ui::testing {

// Empty when the picture matches (or was updated), else what differs.
// `folder` is relative to the source tree.
std::string compareWithGolden(const platform::Surface& surface, const char* name,
                              const char* folder = "src/ui/golden");

}  // namespace zem::ui::testing
