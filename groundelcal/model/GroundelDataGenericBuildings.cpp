// The model's checks, captions and transect layout of its generic buildings, which are known
// by a footprint polyline.
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/ModelQueryHelpers.h"
#include "groundelcal/model/TransectLayout.h"
#include "tvdata/model/ResultLimits.h"

#include <fmt/printf.h>

using GroundelModel::ForMatching;

// Runs the full check with reporting off. The vector is there only to satisfy the other overload
// and stays empty.
bool GroundelData::ValidGenericBuilding(int building) const
{
    std::vector<std::string> unused;
    return ValidGenericBuilding(building, false, unused);
}

bool GroundelData::ValidGenericBuilding(int building, bool report, std::vector<std::string>& messages) const
{
    const CGenericBuilding& b = GetGenericBuilding(building);
    // Returning false from here lets each check below end with a single return statement. The
    // lambda is also handed to the shared layout check, so messages from there obey report as
    // well.
    const auto fail = [&](std::string message)
    {
        if (report)
        {
            messages.push_back(std::move(message));
        }
        return false; // only the first failure is reported
    };
    // The caller supplies the wording for an undefined polyline. Its places must stay in the order
    // kind, element number, polyline number, because they are filled by position.
    if (!GroundelModel::CheckTransectLayout(
            *this, b.GetPolyline(), b.GetInterval(), b.GetLength(), b.GetDispPoints(), "Generic Building",
            building, "%s %i refers to Polyline %i.  This polyline has not been defined.", fail))
    {
        return false;
    }
    // Zero is tested before negative, so a building with one zero and one negative ratio is told
    // about the zero only.
    if (b.IsAnyLOverHZero())
    {
        return fail(fmt::sprintf("Generic Building %i's L/H value is zero.", building));
    }
    if (b.IsAnyLOverHNegative())
    {
        return fail(fmt::sprintf("Generic Building %i's L/H value is negative.", building));
    }
    const CBuildingDamageProperties& properties = b.GetBuildingDamageProperties();
    // A sensitivity of exactly zero is accepted.
    if (properties.GetEndVDispSensitivity() < 0.0)
    {
        return fail(
            fmt::sprintf("Generic Building %i's settlement trough limit sensitivity is negative.", building));
    }
    // With no vertical offsets, no raised points are laid on the transects and
    // NumGenericBuildingResults counts nothing for the building.
    if (properties.NumberOfVerticalOffsets() == 0)
    {
        return fail(fmt::sprintf("No vertical offsets input for %s building %i.\n", "Generic", building));
    }
    if (b.NumLOverH() == 0)
    {
        return fail(fmt::sprintf("No L/H value is input for Generic Building %i.\n", building));
    }
    return true;
}

// True as soon as one building is valid, not when all are. The range runs from the first number to
// one past the last, hence the + 1.
bool GroundelData::ValidGenericBuildings() const
{
    return GroundelModel::AnyMatching(-1, 1, NumGenericBuildings() + 1,
                                      [this](int i) { return ValidGenericBuilding(i); });
}

void GroundelData::GetGenericBuildingDescription(std::string& text, int building, bool withWord,
                                                 bool withNumber) const
{
    text = GroundelModel::Caption("Generic Building", building, GetGenericBuilding(building).GetName(),
                                  withWord, withNumber);
}

void GroundelData::GetGenericBuildingsDescriptions(std::vector<std::string>& texts, bool withWord,
                                                   bool withNumber) const
{
    GroundelModel::Describe(texts, NumGenericBuildings(),
                            [&](std::string& text, int i)
                            { GetGenericBuildingDescription(text, i, withWord, withNumber); });
}

// Adds up the damage results of the selected buildings and stages over transects and vertical
// offsets. A building with 3 transects and 2 offsets is asked for 6 counts per stage index.
int GroundelData::NumGenericBuildingResults(int stage, int building, bool combined) const
{
    int count = 0;
    ForMatching(building, 1, NumGenericBuildings() + 1,
                [&](int j)
                {
                    const CGenericBuilding& b = GetGenericBuilding(j);
                    const int offsets = b.GetBuildingDamageProperties().NumberOfVerticalOffsets();
                    ForMatching(stage, 0, NumAnalysisStageIndices(),
                                [&](int i)
                                {
                                    for (int t = 1; t <= b.NumTransects(); ++t)
                                    {
                                        // Offset indices start at 0 here, while transects start at
                                        // 1.
                                        for (int o = 0; o < offsets; ++o)
                                        {
                                            count +=
                                                b.GetTransect(t).NumBuildingDamageResults(i, combined, o);
                                        }
                                    }
                                });
                });
    return count;
}

// Rebuilds the transects of one building from its polyline, interval, length and point count.
// Results held on the old transects go with them, so it has to run before anything is calculated
// or merged into these points.
void GroundelData::PopulateGenericBuildingTransectsAndTheirPoints(int building)
{
    CGenericBuilding& b = GetGenericBuilding(building);
    // The old transects go before the inputs are tested, so a building whose polyline is undefined
    // ends with none rather than with outdated ones.
    b.DeleteTransects();
    const int p = b.GetPolyline();
    // Counts beyond what this computer can hold are the checks' to refuse, with a message; laid
    // here, they would exhaust the memory first.
    if (p < 1 || p > NumPolylines() || GenericBuildingResultPoints(building) > Tarvex::Data::MaxResultPoints())
    {
        return;
    }
    const Tarvex::Data::CPolylinePlus& polyline = GetPolyline(p);
    const double interval = b.GetInterval();
    const double length = b.GetLength();
    const int points = b.GetDispPoints();
    const int stages = NumAnalysisStageIndices();
    const CBuildingDamageProperties& properties = b.GetBuildingDamageProperties();
    const int offsets = properties.NumberOfVerticalOffsets();
    // Stations stand at whole intervals from the start. A 25 m polyline with a 10 m interval has
    // them at 0, 10 and 20, and the last 5 m gets no transect of its own.
    const int count = GroundelModel::TransectCount(polyline.Len(false), interval);
    for (int i = 0; i < count; ++i)
    {
        GroundelModel::TransectStation station;
        // A chainage that gives no station is left out, so the building can hold fewer transects
        // than count, and a transect's number need not be i + 1.
        if (!GroundelModel::TransectStationAt(polyline, i * interval, station))
        {
            continue;
        }
        CBuildingTransect transect;
        transect.SetPolylineIntersection(station.point);
        for (int j = 0; j < points; ++j)
        {
            const Vec3<double> at =
                station.point + station.across * GroundelModel::TransectPointOffset(length, points, j);
            // Every stage index receives its own copy of the same point, so displacements of one
            // stage can be stored without touching another.
            for (int s = 0; s < stages; ++s)
            {
                transect.AddResult(s, Tarvex::Data::GeoDispResult(at.x, at.y, at.z));
                for (int o = 0; o < offsets; ++o)
                {
                    // Three numberings meet here: GetVerticalOffset counts offsets from 1, the
                    // result store counts them from 0, and points count from 1. For o = 0 and j =
                    // 0 this reads offset 1 and writes index 0, point 1. An offset of 2.5 on a
                    // point at z = 10 lays the result at z = 12.5.
                    const double raise = properties.GetVerticalOffset(o + 1);
                    transect.SetVerticalMovementResult(s, o, j + 1,
                                                       Tarvex::Data::GeoDispResult(at.x, at.y, at.z + raise));
                }
            }
        }
        b.AddTransect(transect);
    }
}

// Only damage results go. The transects stay, so the building need not be laid out again.
void GroundelData::DeleteGenericBDResults(int stage, bool combined)
{
    for (CGenericBuilding& b : GetGenericBuildings())
    {
        for (int t = 1; t <= b.NumTransects(); ++t)
        {
            ForMatching(stage, 0, NumAnalysisStageIndices(),
                        [&](int i) { b.GetTransect(t).DeleteBuildingDamageResults(i, combined); });
        }
    }
}

// Clears the combined results and the separate ones, which the other overload deletes one sort at
// a time.
void GroundelData::DeleteGenericBDResults(int stage)
{
    DeleteGenericBDResults(stage, true);
    DeleteGenericBDResults(stage, false);
}
