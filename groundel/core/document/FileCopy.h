#pragma once

// Putting a file in place without ever leaving a half-written one, through the one atomic
// replacement of the tree (Tarvex::Util::ReplaceFileAtomically).

#include "tvdata/fileio/FileCheck.h"
#include "tvutil/util/AtomicFile.h"
#include "tvutil/util/RegularFile.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Groundel
{

// False, with the destination as it was, when any step fails.
bool WriteFileReplacing(const std::filesystem::path& destination, std::string_view bytes);
// Only a regular source is copied, and no more of it than its size, in pieces (the copy of a
// large file is never held whole); a source larger than `limit` is refused (EFBIG, the text
// naming it and both sizes) before anything is written. `failure` (when given) says why the
// source could not be read (empty text when the write failed).
// A copy of a data file of `form` ends with the piece that holds the point no reader gets past
// (Tarvex::FileIO::CReadableExtent): what a reader of the copy meets is what the file gives.
// `progress` (when given) hears the bytes copied after each piece; its false gives the copy
// up, the destination as it was (`failure`, when given, then empty).
bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& destination,
                       Tarvex::Util::SFileReadFailure* failure = nullptr,
                       std::uint64_t limit = Tarvex::Util::kNoSizeLimit,
                       Tarvex::FileIO::EDataForm form = Tarvex::FileIO::EDataForm::Any,
                       const Tarvex::Util::WriteProgress& progress = {});

} // namespace Groundel
