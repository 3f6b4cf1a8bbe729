// Program name, version and the about text shown by the about box and when
// the main window closes.
#pragma once

#include <string>

#include "platform/captions.h"

namespace qelvix {

inline constexpr const char* kProgramName = "Qelvix";
inline constexpr const char* kProgramVersion = "5.0";
inline constexpr const char* kMainWindowCaption = "Qelvix5.0版";

// Program name, version and what it is for; shown by the about box.
std::string ProgramDescription();
// The description followed by the question asked when the main window closes.
std::string AboutText();

}  // namespace qelvix
