// The caption every window but the main window starts with.
#pragma once

namespace qelvix {

// Every other window's caption is this prefix followed by its title.
inline constexpr const char* kWindowCaptionPrefix = "【Qelvix】--";

}  // namespace qelvix
