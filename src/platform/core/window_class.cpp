/*
 * Keeps the registry of window classes, which windows refer to by pointer. Records are allocated
 * one by one, so their addresses hold while the list grows.
 */
#include <strings.h>

#include <cstring>

#include "platform/core/state.h"

namespace zem::platform {

namespace {

constexpr std::size_t kMaxClassName = 255;

}  // namespace

// Class names compare without regard to case, as window class names always
// have; the name is kept as registered.
ClassRecord* findClass(const char* name) {
  if (!name) return nullptr;
  for (auto& c : platformState().classes) {
    if (strcasecmp(c->name.c_str(), name) == 0) return c.get();
  }
  return nullptr;
}

bool registerClass(const WindowClass& windowClass) {
  if (!windowClass.name || !windowClass.name[0] || !windowClass.procedure) return false;
  // Longer names are cut to 255 characters before the duplicate check, so two names that differ
  // only after that collide.
  std::string name(windowClass.name, strnlen(windowClass.name, kMaxClassName));
  if (findClass(name.c_str())) return false;
  auto record = std::make_unique<ClassRecord>();
  record->name = std::move(name);
  record->info = windowClass;
  // Repoints the name at the record's own copy, since the caller's string may not outlive this
  // call.
  record->info.name = record->name.c_str();
  platformState().classes.push_back(std::move(record));
  return true;
}

bool unregisterClass(const char* name) {
  auto& classes = platformState().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    // A null name is compared as an empty one and matches nothing, as empty names cannot be
    // registered.
    if (strcasecmp((*it)->name.c_str(), name ? name : "") != 0) continue;
    // Windows of the class still point at this record, so it must stay.
    if ((*it)->windowCount > 0) return false;
    classes.erase(it);
    return true;
  }
  return false;
}

bool classInfo(const char* name, WindowClass& out) {
  ClassRecord* record = findClass(name);
  if (!record) return false;
  // The copied name points into the record and is valid only until the class is unregistered.
  out = record->info;
  return true;
}

}  // namespace zem::platform
