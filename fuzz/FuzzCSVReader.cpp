// The imported-displacements CSV reader on arbitrary text: both passes, the units asked for
// when the text names none, duplicates skipped. Anything that escapes is a finding.

#include "pellar/core/exchange/ImportedDisplacementsCSV.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Pellar::SImportPrompts prompts{[](bool, bool, Tarvex::Data::CUnit&) { return true; },
                                   [](const std::string&, unsigned) {}};
    Tarvex::Data::SinkelGroundelData::SCSVImportData settings;
    settings.m_bSkipDuplicates = size > 0 && (data[0] & 1) != 0;
    Pellar::CImportedDisplacements().Read(in, Tarvex::Data::CUnit(), settings, prompts);
    return 0;
}
