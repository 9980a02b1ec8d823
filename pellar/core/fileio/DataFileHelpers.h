#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/geometry/Vec.h"

namespace Tarvex::FileIO
{

// Values whose stored form changed at `changedAt`: a record stored before that version
// holds the old form.
// A float before `changedAt`, a double from it on.
double ReadFloatNowDoubleFromFile(const CDataFile& file, int version, int changedAt);
// An int (true when non-zero) before `changedAt`, a bool ("YES|Y" / "NO|N") from it on.
bool ReadBoolWasInt(const CDataFile& file, int version, int changedAt);

// Vectors stored as separate floats in component order.
void WriteVsingle2ToFile(CDataFile& file, const Vec2<float>& value);
void ReadVsingle2FromFile(const CDataFile& file, Vec2<float>* value);
void WriteVsingle3ToFile(CDataFile& file, const Vec3<float>& value);
void ReadVsingle3FromFile(const CDataFile& file, Vec3<float>* value);

} // namespace Tarvex::FileIO
