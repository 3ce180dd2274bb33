#pragma once
// Turning SDL's events into the platform's input events: the one place where
// SDL input meets our windows. Desktop backend internals; user-interface
// thread only.

#include <cstdint>

typedef union SDL_Event SDL_Event;

namespace zem::platform {

// Registers the event type that wakes the loop; false when SDL has none left.
bool startSdlEvents();
// Makes the next SDL wait return; any thread. Nothing happens before
// startSdlEvents or after stopSdlEvents.
void wakeSdlEvents();
void stopSdlEvents();

// Queues what the event means for our windows. Events of windows that are
// not ours, and those the platform has no use for, are dropped.
void translateSdlEvent(const SDL_Event& event);
// Called after a batch of events: takes a pointer grab that waited for the
// pointer (sdl_grab.h). The program has lost the desktop's focus only when,
// once the batch is through, none of our windows holds it (the focus moving
// between two of our windows arrives as a loss and a gain).
void finishSdlEventBatch();

}  // namespace zem::platform
