#pragma once

#include "tvdata/fileio/Version.h"

#include <string>

namespace Tarvex
{

namespace FileIO
{
class CDataFile;
}

// The program titles stored in a data file's header: program name, program version and the
// version of the file format the program writes. A default object holds the running
// program's titles.
class CProgTitles
{
public:
    CProgTitles();
    CProgTitles(std::string programName, const CVersion& programVersion, const CVersion& fileVersion);

    const std::string& ProgramName() const { return m_programName; }
    void SetProgramName(std::string name) { m_programName = std::move(name); }
    const CVersion& ProgramVersion() const { return m_programVersion; }
    void SetProgramVersion(const CVersion& version) { m_programVersion = version; }
    const CVersion& FileVersion() const { return m_fileVersion; }
    void SetFileVersion(const CVersion& version) { m_fileVersion = version; }

    bool operator==(const CProgTitles&) const = default;

    // The titles that default objects take from now on (set once at program start).
    static void SetRunningProgram(const CProgTitles& titles);

private:
    std::string m_programName;
    CVersion m_programVersion;
    CVersion m_fileVersion;
};

// Writes the file header: in the binary form the magic number and the header module, in the
// JSON form the top member array named by JSON name id 1308. Throws CDataFileException.
void WriteTarvexHeader(FileIO::CDataFile& file, const CProgTitles& titles);
// Reads the file header into `titles`; false (titles unchanged) for a file that is not a data
// file of this layer or whose header is damaged. Leaves the reader at module level.
bool ReadTarvexHeader(const FileIO::CDataFile& file, CProgTitles& titles);

} // namespace Tarvex
