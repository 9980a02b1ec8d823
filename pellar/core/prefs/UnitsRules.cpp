/*
 * Keeps the choices of a unit picker: the shown quantities, the selected unit of each and the text
 * for its conversion factor. Initialise copies the caller's unit set and builds the rows, then
 * FillRows loads unit names and selections from that copy. Select and ApplyPreset change the rows
 * only; Commit writes the selections into the copy, which Units hands out. Defaults differs in
 * that it changes the copy at once and reloads the rows from it.
 */
#include "pellar/core/prefs/UnitsRules.h"

#include "tvdata/model/SinkelGroundelData.h"

#include <fmt/printf.h>

#include <map>

namespace Pellar
{

using Tarvex::Data::CBaseUnits;
using Tarvex::Data::CUnit;

const std::array<int, CUnitsDialogModel::kNumRows>& CUnitsDialogModel::RowDimensions()
{
    static const std::array<int, kNumRows> dims = {Tarvex::dimDisplacement, Tarvex::dimForce, Tarvex::dimLength,
                                                   Tarvex::dimMass,         Tarvex::dimStress, Tarvex::dimTime,
                                                   Tarvex::dimAcceleration, Tarvex::dimStrain};
    return dims;
}

// A dimension outside the table gives an empty label, not an error.
std::string CUnitsDialogModel::QuantityLabel(int dimension)
{
    static const std::map<int, std::string> labels = {
        {Tarvex::dimForce, "Force"},         {Tarvex::dimLength, "Length/level"}, {Tarvex::dimMass, "Mass"},
        {Tarvex::dimTime, "Time"},           {Tarvex::dimDisplacement, "Displacement"},
        {Tarvex::dimStress, "Stress"},       {Tarvex::dimAcceleration, "Acceleration"},
        {Tarvex::dimStrain, "Strain"}};
    const auto it = labels.find(dimension);
    return it == labels.end() ? std::string() : it->second;
}

const std::array<std::string, 4>& CUnitsDialogModel::PresetNames()
{
    static const std::array<std::string, 4> names = {"SI", "kN-m", "kip-ft", "kip-in"};
    return names;
}

std::string CUnitsDialogModel::ConversionText(int dimension, int index)
{
    // The factor comes from a default-constructed set, so the text depends on the dimension and
    // index alone, not on what m_units has selected.
    const CUnit unit;
    std::string text = fmt::sprintf("%g", unit.Factor(dimension, index));
    if (dimension != Tarvex::dimStrain)
    {
        text += " per " + CBaseUnits().String(dimension, 0);
    }
    return text;
}

void CUnitsDialogModel::Initialise(const std::array<bool, kNumRows>& show, const CUnit& units)
{
    m_units = units;
    m_rows.clear();
    for (int i = 0; i < kNumRows; ++i)
    {
        // A hidden quantity gets no row, so a row number is a position among the shown rows. With
        // just Length and Time shown they are rows 0 and 1, though they stand at 2 and 5 in
        // RowDimensions().
        if (show[static_cast<std::size_t>(i)])
        {
            SRow row;
            row.dimension = RowDimensions()[static_cast<std::size_t>(i)];
            row.label = QuantityLabel(row.dimension);
            m_rows.push_back(std::move(row));
        }
    }
    FillRows();
}

// Selections come from m_units here, so row choices that were not committed are overwritten.
void CUnitsDialogModel::FillRows()
{
    const CBaseUnits base;
    for (SRow& row : m_rows)
    {
        row.names.clear();
        for (int i = 0; i < base.NumUnits(row.dimension); ++i)
        {
            row.names.push_back(base.String(row.dimension, i));
        }
        row.selection = m_units.GetCurSel(row.dimension);
        row.conversion = ConversionText(row.dimension, row.selection);
    }
}

void CUnitsDialogModel::Select(std::size_t row, int selection)
{
    // The upper limit is the name list loaded by FillRows; an index outside it leaves the row as
    // it was.
    if (row >= m_rows.size() || selection < 0 || selection >= static_cast<int>(m_rows[row].names.size()))
    {
        return;
    }
    m_rows[row].selection = selection;
    m_rows[row].conversion = ConversionText(m_rows[row].dimension, selection);
}

void CUnitsDialogModel::ApplyPreset(const std::string& preset)
{
    // Per preset, the unit of each row's quantity in row order (Displacement ... Strain).
    static const std::map<std::string, std::array<const char*, kNumRows>> presets = {
        {"SI", {"m", "N", "m", "kg", "N/m\u00B2", "s", "m/s\u00B2", "-"}},
        {"kN-m", {"mm", "kN", "m", "t", "kPa", "s", "m/s\u00B2", "-"}},
        {"kip-ft", {"in", "kip", "ft", "slug", "kip/in\u00B2", "s", "ft/s\u00B2", "-"}},
        {"kip-in", {"in", "kip", "in", "slug", "kip/in\u00B2", "s", "ft/s\u00B2", "-"}},
    };
    const auto it = presets.find(preset);
    if (it == presets.end())
    {
        return;
    }
    for (std::size_t r = 0; r < m_rows.size(); ++r)
    {
        for (std::size_t i = 0; i < RowDimensions().size(); ++i)
        {
            // Preset columns follow RowDimensions(), not the shown rows, so the column is found by
            // dimension. With just Length and Time shown, "SI" gives row 0 column 2, "m".
            if (RowDimensions()[i] != m_rows[r].dimension)
            {
                continue;
            }
            const auto& names = m_rows[r].names;
            for (std::size_t n = 0; n < names.size(); ++n)
            {
                if (names[n] == it->second[i])
                {
                    // Going through Select keeps the conversion text in step with the new unit.
                    Select(r, static_cast<int>(n));
                    break;
                }
            }
        }
    }
}

void CUnitsDialogModel::Defaults()
{
    Tarvex::GeoGlobal::SetGeoUnitDefaults(m_units);
    FillRows();
}

void CUnitsDialogModel::Commit()
{
    // Hidden quantities have no row and so keep the units they had in the copy.
    for (const SRow& row : m_rows)
    {
        m_units.SetCurSel(row.dimension, row.selection);
    }
}

} // namespace Pellar
