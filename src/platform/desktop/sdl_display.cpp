/*
 * Answers questions about the monitors by asking SDL anew on each call; nothing is cached, so a
 * changed layout shows at the next call. Queries by point collect all bounds and choose the
 * nearest, whose place in the list doubles as SDL's display index.
 */
#include "platform/desktop/sdl_display.h"

#include <cmath>
#include <vector>

#include <SDL2/SDL_video.h>

namespace zem::platform {
namespace {

constexpr std::uint32_t kDefaultDpi = 96;

// Zero inside the rectangle. Right and bottom are exclusive, hence the + 1: with right = 1920, x =
// 1919 gives 0 and x = 1920 gives 1. The squares need 64 bits, as a gap of 50000 pixels already
// overflows 32.
std::int64_t distanceSquared(const Rect& rect, Point p) {
  const std::int64_t dx = p.x < rect.left ? rect.left - p.x
                          : p.x >= rect.right ? p.x - rect.right + 1 : 0;
  const std::int64_t dy = p.y < rect.top ? rect.top - p.y
                          : p.y >= rect.bottom ? p.y - rect.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

Rect toRect(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }

std::vector<Rect> displayBounds() {
  std::vector<Rect> bounds;
  // Negative when SDL fails; the loop then does not run and the list stays empty.
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect rect{};
    // A monitor that cannot tell its bounds keeps an empty one, so that the
    // indices stay SDL's.
    if (SDL_GetDisplayBounds(i, &rect) != 0) rect = {};
    bounds.push_back(toRect(rect));
  }
  return bounds;
}

}  // namespace

int nearestDisplay(const Rect* bounds, int count, Point point) {
  int best = -1;
  std::int64_t bestDistance = 0;
  for (int i = 0; i < count; ++i) {
    const std::int64_t distance = distanceSquared(bounds[i], point);
    // Strictly less, so on a tie the lower index wins.
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

int sdlDisplayAt(Point point) {
  const std::vector<Rect> bounds = displayBounds();
  return nearestDisplay(bounds.data(), static_cast<int>(bounds.size()), point);
}

Rect sdlWorkAreaAt(Point point) {
  const std::vector<Rect> bounds = displayBounds();
  const int display = nearestDisplay(bounds.data(), static_cast<int>(bounds.size()), point);
  // No monitors: bounds is empty and must not be indexed.
  if (display < 0) return {};
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return bounds[display];
  return toRect(usable);
}

Rect sdlScreenBounds() {
  Rect all;
  for (const Rect& rect : displayBounds()) all = uniteRects(all, rect);
  return all;
}

std::uint32_t sdlDisplayDpi(int display) {
  float diagonal = 0;
  // A negative index, as sdlDisplayAt returns without monitors, never reaches SDL. The negated
  // comparison rejects NaN as well as zero.
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 ||
      !(diagonal > 0)) {
    return kDefaultDpi;
  }
  return static_cast<std::uint32_t>(std::lround(diagonal));
}

}  // namespace zem::platform
