#pragma once

// Putting a file in place without ever leaving a half-written one, through the one atomic
// replacement of the tree (Tarvex::Util::ReplaceFileAtomically).

#include "tvutil/util/RegularFile.h"

#include <filesystem>
#include <string_view>

namespace Groundel
{

// False, with the destination as it was, when any step fails.
bool WriteFileReplacing(const std::filesystem::path& destination, std::string_view bytes);
// Only a regular source is copied, and no more of it than its size; `failure` (when given) says
// why the source could not be read (empty text when the write failed).
bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& destination,
                       Tarvex::Util::SFileReadFailure* failure = nullptr);

} // namespace Groundel
