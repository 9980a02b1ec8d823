#include "groundelcal/export/CSVTextFile.h"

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
        error = fmt::sprintf("Error writing file\n%s", m_target.string());
        return false;
    }
}
