/*
 * Saves, restores and flattens the column choices of the damage-result CSV sections. Flags and
 * entry names are parallel lists matched by index, and the transect flags are kept apart and
 * slotted in at a fixed position. Saving, restoring and flattening use that same position, so
 * profile order and file order agree. A restore starts from the flags already held, which are on
 * in a newly built choice.
 */
#include "groundelcal/export/ExportItemsCSV.h"

#include "support/registry/Settings.h"

#include <algorithm>

namespace
{

bool WriteExportFlag(const std::string& section, const char* entry, bool flag)
{
    return Helmid::Settings::writeProfileInt(section, entry, flag ? 1 : 0);
}

// A missing entry leaves the flag as it is; any non-zero value is true.
bool ReadExportFlag(const std::string& section, const char* entry, bool flag)
{
    // The current flag is passed as the default, which is what keeps it when the entry is missing.
    return Helmid::Settings::getProfileInt(section, entry, flag ? 1 : 0) != 0;
}

} // namespace

// ---------------------------------------------------------------- transect columns

const std::array<const char*, CExportTransectInfo::NumFlags> CExportTransectInfo::Entries = {
    "Transect",     "TransectStartX", "TransectStartY", "TransectStartZ",
    "TransectEndX", "TransectEndY",   "TransectEndZ"};

bool CExportTransectInfo::None() const
{
    return std::none_of(m_flags.begin(), m_flags.end(), [](bool b) { return b; });
}

bool CExportTransectInfo::SaveToRegistry(const std::string& section) const
{
    bool all = true;
    // The write stands before && all, so one failed entry does not stop the later ones from being
    // written; the result still reports the failure.
    for (std::size_t i = 0; i < NumFlags; ++i)
        all = WriteExportFlag(section, Entries[i], m_flags[i]) && all;
    return all;
}

void CExportTransectInfo::RestoreFromRegistry(const std::string& section)
{
    for (std::size_t i = 0; i < NumFlags; ++i)
        m_flags[i] = ReadExportFlag(section, Entries[i], m_flags[i]);
}

// ---------------------------------------------------------------- shared by the choices

CExportColumnChoice::CExportColumnChoice(const char* section, std::span<const char* const> entries,
                                         std::size_t transectAfter)
    : m_section(section), m_entries(entries), m_transectAfter(std::min(transectAfter, entries.size())),
      m_flags(entries.size(), true)
{
}

bool CExportColumnChoice::SaveToRegistry() const
{
    bool all = true;
    // The loop runs one step past the last own flag so that the transect block is still reached
    // when it belongs after all of them.
    for (std::size_t i = 0; i <= m_flags.size(); ++i)
    {
        if (i == m_transectAfter)
            all = m_transect.SaveToRegistry(m_section) && all;
        if (i < m_flags.size())
            all = WriteExportFlag(m_section, m_entries[i], m_flags[i]) && all;
    }
    return all;
}

void CExportColumnChoice::RestoreFromRegistry()
{
    // Uses the same extra step as SaveToRegistry, for a transect block at the very end.
    for (std::size_t i = 0; i <= m_flags.size(); ++i)
    {
        if (i == m_transectAfter)
            m_transect.RestoreFromRegistry(m_section);
        if (i < m_flags.size())
            m_flags[i] = ReadExportFlag(m_section, m_entries[i], m_flags[i]);
    }
}

bool CExportColumnChoice::None() const
{
    // A single transect column is enough to keep the section in the file.
    return std::none_of(m_flags.begin(), m_flags.end(), [](bool b) { return b; }) && m_transect.None();
}

std::vector<bool> CExportColumnChoice::GetColumnFlags() const
{
    // Own flags before this point come first, then the transect flags, then the rest. For
    // buildings the split is 3, so 15 own flags and 7 transect flags give 22, with the transect at
    // 3 to 9 and VertOffset moved from 3 to 10.
    const auto split = m_flags.begin() + static_cast<std::ptrdiff_t>(m_transectAfter);
    std::vector<bool> columns(m_flags.begin(), split);
    columns.insert(columns.end(), m_transect.Flags().begin(), m_transect.Flags().end());
    columns.insert(columns.end(), split, m_flags.end());
    return columns;
}

// ---------------------------------------------------------------- generic buildings

const char* const CBDAExportItems::Section = "BDAExportColumns";

// The order must follow EFlag, since names and flags are paired by index. These texts are also the
// profile keys: after a rename the saved value is no longer found and the flag keeps its current
// state. An entry left out would leave a null pointer at the end of the array.
const std::array<const char*, CBDAExportItems::NumFlags> CBDAExportItems::Entries = {
    "Name",
    "Polyline",
    "L/H",
    "Vertical Offset",
    "Segment",
    "SegmentStart",
    "SegmentLength",
    "Curvature",
    "Deflection Ratio",
    "Avg Horiz Strain",
    "Max Tensile Strain",
    "Max Grad Horiz Disp Curve",
    "Max Grad Vert Disp Curve",
    "Min Rad Curv",
    "Damage Cat",
};
