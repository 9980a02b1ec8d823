#pragma once

// The per-user folders of the program, after the XDG base-directory rules: created 0700 on
// first use, never a link.

#include <filesystem>

namespace Tarvex::TvWin
{

// $XDG_STATE_HOME/groundel (default ~/.local/state/groundel); throws std::runtime_error when
// the folder cannot be made private.
std::filesystem::path UserStateFolder();
// $XDG_DATA_HOME (default ~/.local/share); not created.
std::filesystem::path UserDataHome();

} // namespace Tarvex::TvWin
