#pragma once
// The engine's specialised loops: runs of frames read straight from the
// samples the source holds, each loop made for one state of the engine
// (channels, interpolation, crossfade or spaced mode, one voice or two,
// equal power, reversed grains), so that the loop itself has no branch on
// that state. Every frame comes out exactly as the plain frame of
// grain_engine.cpp makes it.

#include <cstdint>

#include "audio/grain_frame.h"

namespace zem::grain {

// Up to `limit` frames read straight from memory or the cache, in a loop
// made for the current state; 0 when the first frame needs the source's
// reader.
template <int kCh, bool kInterp>
std::int32_t runDirect(GrainEngine& e, Run& r, std::int16_t* out, std::int32_t limit);

extern template std::int32_t runDirect<1, false>(GrainEngine&, Run&, std::int16_t*, std::int32_t);
extern template std::int32_t runDirect<1, true>(GrainEngine&, Run&, std::int16_t*, std::int32_t);
extern template std::int32_t runDirect<2, false>(GrainEngine&, Run&, std::int16_t*, std::int32_t);
extern template std::int32_t runDirect<2, true>(GrainEngine&, Run&, std::int16_t*, std::int32_t);

}  // namespace zem::grain
