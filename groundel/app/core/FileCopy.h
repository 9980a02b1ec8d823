#pragma once

// Putting a file in place without ever leaving a half-written one, through the one atomic
// replacement of the tree (Tarvex::Util::ReplaceFileAtomically).

#include <filesystem>
#include <string_view>

namespace Groundel
{

// False, with the destination as it was, when any step fails.
bool WriteFileReplacing(const std::filesystem::path& destination, std::string_view bytes);
bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& destination);

} // namespace Groundel
