#include "groundel/core/document/FileCopy.h"

#include "tvdata/fileio/FileCheck.h"
#include "tvutil/util/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace Groundel
{

namespace
{

// The program's files and the user's file alike are replaced as files: a link in their place
// is replaced, never followed, as the document has always done.
constexpr auto kLinks = Tarvex::Util::ELinkHandling::ReplaceLink;
// The copy goes through memory a piece at a time.
constexpr std::uint64_t kCopyPiece = std::uint64_t{8} << 20;

} // namespace

bool WriteFileReplacing(const std::filesystem::path& destination, std::string_view bytes)
{
    return Tarvex::Util::ReplaceFileAtomically(destination, bytes, nullptr, kLinks);
}

bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& destination,
                       Tarvex::Util::SFileReadFailure* failure, std::uint64_t limit,
                       Tarvex::FileIO::EDataForm form, const Tarvex::Util::WriteProgress& progress)
{
    Tarvex::Util::SFileReadFailure why;
    const auto fail = [&](Tarvex::Util::SFileReadFailure reason)
    {
        if (failure != nullptr)
        {
            *failure = std::move(reason);
        }
        return false;
    };
    Tarvex::Util::COpenedRegularFile file(source, &why);
    if (!file.IsOpen())
    {
        return fail(std::move(why));
    }
    const std::uint64_t size = file.Size();
    if (size > limit)
    {
        return fail({Tarvex::Util::EFileKind::Regular, EFBIG, Tarvex::FileIO::TooLargeText(source, size, limit)});
    }
    std::vector<char> piece(static_cast<std::size_t>(std::min<std::uint64_t>(size, kCopyPiece)));
    bool readFailed = false;
    std::uint64_t copied = 0;
    Tarvex::FileIO::CReadableExtent extent(form, size);
    const bool written = Tarvex::Util::ReplaceFileAtomicallyInPieces(
        destination,
        [&](auto& write)
        {
            std::uint64_t left = size;
            while (left > 0)
            {
                const long long n = file.Read(piece.data(), std::min<std::uint64_t>(left, piece.size()));
                if (n < 0)
                {
                    why = Tarvex::Util::ReadFailure(source, errno);
                    readFailed = true;
                    return false;
                }
                // A file cut short meanwhile gives what it still has; one that grew, what it had.
                if (n == 0)
                {
                    break;
                }
                if (!write(std::string_view(piece.data(), static_cast<std::size_t>(n))))
                {
                    break;
                }
                left -= static_cast<std::uint64_t>(n);
                copied += static_cast<std::uint64_t>(n);
                if (progress && !progress(copied))
                {
                    return false; // given up: the destination stays as it was
                }
                if (!extent.Take(reinterpret_cast<const std::uint8_t*>(piece.data()), static_cast<std::size_t>(n)))
                {
                    break;
                }
            }
            return true;
        },
        nullptr, kLinks);
    if (readFailed)
    {
        return fail(std::move(why));
    }
    if (failure != nullptr)
    {
        *failure = {};
    }
    return written;
}

} // namespace Groundel
