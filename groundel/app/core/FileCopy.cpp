#include "groundel/app/core/FileCopy.h"

#include "tvutil/util/AtomicFile.h"

#include <string>

namespace Groundel
{

namespace
{

// The program's files and the user's file alike are replaced as files: a link in their place
// is replaced, never followed, as the document has always done.
constexpr auto kLinks = Tarvex::Util::ELinkHandling::ReplaceLink;

} // namespace

bool WriteFileReplacing(const std::filesystem::path& destination, std::string_view bytes)
{
    return Tarvex::Util::ReplaceFileAtomically(destination, bytes, nullptr, kLinks);
}

bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& destination,
                       Tarvex::Util::SFileReadFailure* failure)
{
    std::string bytes;
    if (!Tarvex::Util::ReadRegularFile(source, bytes, failure))
    {
        return false;
    }
    if (failure != nullptr)
    {
        *failure = {};
    }
    return WriteFileReplacing(destination, bytes);
}

} // namespace Groundel
