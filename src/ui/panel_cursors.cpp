#include "ui/panel_cursors.h"

namespace zem::ui {
namespace {

struct CachedCursor {
  std::uint32_t id = 0;
  platform::Cursor cursor = nullptr;
};

// One slot per system cursor the toolkit shows.
constexpr std::int32_t kCursorSlots = 8;

struct CursorCache {
  bool pixel = false;
  CachedCursor slots[kCursorSlots];
};

CursorCache gCursors;

// The platform already draws its system cursors as two-colour masks for the
// pixel look, so a copy is a cursor made from the same masks and hot spot.
platform::Cursor makePixelCopy(std::uint32_t id) {
  platform::CursorImage image;
  if (!platform::systemCursorImage(id, image)) return nullptr;
  return platform::createMonochromeCursor(image.width, image.height, image.hotSpot,
                                          image.andMask.data(), image.xorMask.data());
}

}  // namespace

void setPixelCursors(bool on) { gCursors.pixel = on; }
bool pixelCursors() { return gCursors.pixel; }

platform::Cursor toolkitCursor(std::uint32_t id) {
  platform::Cursor system = platform::systemCursor(id);
  if (!system) system = platform::systemCursor(platform::kCursorArrow);
  if (!gCursors.pixel) return system;
  for (CachedCursor& slot : gCursors.slots) {
    if (slot.id == id) return slot.cursor ? slot.cursor : system;
  }
  for (CachedCursor& slot : gCursors.slots) {
    if (slot.id == 0) {
      slot.id = id;
      slot.cursor = makePixelCopy(id);
      return slot.cursor ? slot.cursor : system;
    }
  }
  return system;
}

void forgetPixelCursors() {
  for (CachedCursor& slot : gCursors.slots) slot = CachedCursor{};
}

}  // namespace zem::ui
