#pragma once

// The file dialog that also asks in which units the file's numbers are: one unit chooser per
// dimension beside the file list. It asks through the prompt service, so tests script it.

#include "tvwin/core/PromptService.h"

#include <string>
#include <vector>

class wxFileDialog;

namespace Tarvex
{

namespace Data
{
class CUnit;
}

class CUnitsFileDialog
{
public:
    // Flags as the open dialog takes them: 0x2 overwrite prompt, 0x800 path must exist.
    CUnitsFileDialog(bool open, Data::CUnit& units, std::vector<int> dimensions, const std::string& defaultExtension,
                     const std::string& fileName, unsigned flags, const std::string& filter,
                     const std::string& title);

    // True with a path chosen; the unit set then holds the chosen units.
    bool DoModal();
    const std::string& GetPathName() const { return m_path; }

    static constexpr unsigned kOverwritePrompt = 0x2;
    static constexpr unsigned kPathMustExist = 0x800;

private:
    TvWin::SFileRequest m_request;
    Data::CUnit& m_units;
    std::vector<int> m_dimensions;
    std::string m_path;
};

namespace TvWin
{
// The wx side: while a units file dialog asks, the file dialog shown gets a chooser panel for
// its units and, after OK, writes the choice back. Other file dialogs are left alone.
void AttachUnitChoosers(wxFileDialog& dialog);
void ReadUnitChoosers(wxFileDialog& dialog);
} // namespace TvWin

} // namespace Tarvex
