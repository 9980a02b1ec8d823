#include "groundelcal/export/CSVTextFile.h"

#include "tvutil/util/FileKind.h"

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/File.h"

#include <fmt/printf.h>

bool CCSVTextFile::Close(std::string& error)
{
    error.clear();
    try
    {
        if (m_target.empty())
            throw Tarvex::FileIO::CDataFileException("no file named");
        Tarvex::FileIO::CFile(std::string_view(m_text)).SaveAs(m_target);
        return true;
    }
    catch (const std::exception&)
    {
        // A pipe, a device or a socket in the file's place is named for what it is.
        const std::string refusal = Tarvex::Util::WriteTargetRefusal(m_target);
        error = refusal.empty() ? fmt::sprintf("Error writing file\n%s", m_target.string()) : refusal;
        return false;
    }
}
