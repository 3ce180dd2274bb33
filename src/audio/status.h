#pragma once
// How one of our operations that has something to tell the user ended: done,
// failed with a message, or cancelled by its progress callback. Messages are
// static lower-case texts, shown as they are ("cannot open file"). A cancel
// is told by its kind, never by its text: a load cancelled while the file
// structure is read still says "malformed wave file". Operations with
// nothing to tell return a bool; the parse keeps its result codes.

#include <cstdint>

namespace zem {

// A default Status is done.
struct Status {
  enum Kind : std::uint8_t { kDone, kFailed, kCancelled };
  Kind kind = kDone;
  // Null when done; null also for a failure that its caller words itself.
  const char* message = nullptr;

  bool ok() const { return kind == kDone; }
};

inline constexpr Status failed(const char* message) { return {Status::kFailed, message}; }
inline constexpr Status cancelled(const char* message) { return {Status::kCancelled, message}; }

}  // namespace zem
