#pragma once

// The rows of the Units dialog without a window: which quantities are shown, the chosen unit
// of each and its conversion text. The dialog edits a copy of the caller's unit set that the
// caller takes back only after OK.

#include "tvutil/units/Unit.h"

#include <array>
#include <string>
#include <vector>

namespace Pellar
{

class CUnitsDialogModel
{
public:
    static constexpr int kNumRows = 8;
    // Row order: Displacement, Force, Length/level, Mass, Stress, Time, Acceleration, Strain.
    static const std::array<int, kNumRows>& RowDimensions();
    static std::string QuantityLabel(int dimension);

    void Initialise(const std::array<bool, kNumRows>& show, const Tarvex::Data::CUnit& units);

    struct SRow
    {
        int dimension;
        std::string label;
        std::vector<std::string> names;
        int selection;
        std::string conversion;
    };
    const std::vector<SRow>& Rows() const { return m_rows; }

    // A combo changed: only its text follows, the unit set waits for OK.
    void Select(std::size_t row, int selection);
    // Selects in every row the unit of exactly that name; rows without it keep theirs.
    void ApplyPreset(const std::string& preset);
    static const std::array<std::string, 4>& PresetNames();
    void Defaults();
    // OK: the selections become the unit set's current units.
    void Commit();
    const Tarvex::Data::CUnit& Units() const { return m_units; }

    // "%g per <base unit>"; a bare number for strain.
    static std::string ConversionText(int dimension, int index);

private:
    void FillRows();

    Tarvex::Data::CUnit m_units;
    std::vector<SRow> m_rows;
};

} // namespace Pellar
