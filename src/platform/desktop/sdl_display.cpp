#include "platform/desktop/sdl_display.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <SDL2/SDL_video.h>

namespace zem::platform {
namespace {

constexpr int kDefaultDpi = 96;

std::int64_t distanceSquared(const DisplayRect& rect, int x, int y) {
  const std::int64_t dx = x < rect.left ? rect.left - x : (x >= rect.right ? x - rect.right + 1 : 0);
  const std::int64_t dy = y < rect.top ? rect.top - y : (y >= rect.bottom ? y - rect.bottom + 1 : 0);
  return dx * dx + dy * dy;
}

}  // namespace

int nearestDisplay(const DisplayRect* bounds, int count, int x, int y) {
  int best = -1;
  std::int64_t bestDistance = 0;
  for (int i = 0; i < count; ++i) {
    const std::int64_t distance = distanceSquared(bounds[i], x, y);
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

bool sdlWorkAreaAt(int x, int y, DisplayRect& area) {
  const int count = SDL_GetNumVideoDisplays();
  if (count < 1) return false;
  std::vector<DisplayRect> bounds;
  for (int i = 0; i < count; ++i) {
    SDL_Rect rect{};
    if (SDL_GetDisplayBounds(i, &rect) != 0) rect = {};
    bounds.push_back({rect.x, rect.y, rect.x + rect.w, rect.y + rect.h});
  }
  const int display = nearestDisplay(bounds.data(), count, x, y);
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    area = bounds[display];
    return true;
  }
  area = {usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
  return true;
}

int sdlDisplayDpi(int display) {
  float diagonal = 0;
  if (SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0)) {
    return kDefaultDpi;
  }
  return static_cast<int>(std::lround(diagonal));
}

}  // namespace zem::platform
