#pragma once
// Where the crash report goes: beside the executable, as the report has
// always been, when that folder can be written; otherwise (a program
// installed in a system folder) in the user's state folder,
// $XDG_STATE_HOME/zem, by default ~/.local/state/zem, made as needed.

#include <cstddef>

namespace zem {

// Writes the folder, without a trailing "/", to `out`. Where neither folder
// can be written it is still the executable's, so that the report is simply
// not written. False only when the executable's folder cannot be found or
// does not fit.
bool crashReportDirectory(char* out, std::size_t size);

}  // namespace zem
