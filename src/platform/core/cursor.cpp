/*
 * Hands out cursor records and tracks which one is current, all in the shared platform state. A
 * system cursor is made on the first request for its id and reused afterwards, while each mask
 * cursor is a new record appended to a list. Both come back as raw pointers, and the state keeps
 * ownership. setCursor stores the choice before it tells the backend and skips both when nothing
 * changes.
 */
#include <cstring>

#include "platform/core/state.h"

namespace zem::platform {

namespace {

bool isSystemCursorId(std::uint32_t id) {
  switch (id) {
    case kCursorArrow:
    case kCursorIBeam:
    case kCursorWait:
    case kCursorCross:
    case kCursorSizeNwse:
    case kCursorSizeNesw:
    case kCursorSizeWe:
    case kCursorSizeNs:
    case kCursorSizeAll:
    case kCursorNo:
    case kCursorHand:
      return true;
    default:
      return false;
  }
}

}  // namespace

Cursor systemCursor(std::uint32_t id) {
  auto& state = platformState();
  if (!isSystemCursorId(id)) return nullptr;
  auto& slot = state.systemCursors[id];
  if (!slot) {
    slot = std::make_unique<CursorRecord>();
    slot->systemId = id;
  }
  return slot.get();
}

Cursor createMonochromeCursor(std::int32_t width, std::int32_t height, Point hotSpot,
                              const std::uint8_t* andMask, const std::uint8_t* xorMask) {
  // The limit of 64 pixels keeps a row within the 8 bytes that each record row is given below.
  if (width < 1 || width > 64 || height < 1 || height > 64 || !andMask || !xorMask) {
    return nullptr;
  }
  auto record = std::make_unique<CursorRecord>();
  record->width = width;
  record->height = height;
  record->hotSpot = hotSpot;
  // Source rows are padded to 16-bit units: a width of 17 gives a stride of 4 bytes, of which 3
  // hold pixels and are copied.
  const std::int32_t stride = (width + 15) / 16 * 2;
  const std::int32_t used = (width + 7) / 8;
  for (std::int32_t y = 0; y < height; ++y) {
    std::memcpy(record->andMask + y * 8, andMask + y * stride, static_cast<std::size_t>(used));
    std::memcpy(record->xorMask + y * 8, xorMask + y * stride, static_cast<std::size_t>(used));
  }
  Cursor cursor = record.get();
  platformState().maskCursors.push_back(std::move(record));
  return cursor;
}

Cursor setCursor(Cursor cursor) {
  auto& state = platformState();
  Cursor old = state.cursor;
  if (cursor == old) return old;
  state.cursor = cursor;
  if (state.backend.setCursor) state.backend.setCursor(cursor);
  return old;
}

Cursor currentCursor() { return platformState().cursor; }

Point cursorPosition() { return platformState().cursorPos; }

}  // namespace zem::platform
