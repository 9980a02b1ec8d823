/*
 * Moves single values and float vectors between memory and a data file, choosing the stored form
 * by record version where it has changed. The vector writers and readers are pairs: both sides
 * must keep the x, y, z order, or stored components would come back swapped.
 */
#include "pellar/core/fileio/DataFileHelpers.h"

namespace Tarvex::FileIO
{

double ReadFloatNowDoubleFromFile(const CDataFile& file, int version, int changedAt)
{
    if (version < changedAt)
        return static_cast<double>(file.ReadFloat(0));
    return file.ReadDouble(0);
}

bool ReadBoolWasInt(const CDataFile& file, int version, int changedAt)
{
    // The version that made the change already holds the new form: with changedAt 5, version 4
    // reads an int and version 5 a bool.
    if (version < changedAt)
        return file.ReadInt() != 0;
    return file.ReadBool(false, "YES|Y", "NO|N");
}

void WriteVsingle2ToFile(CDataFile& file, const Vec2<float>& value)
{
    file.WriteFloat(value.x, 0);
    file.WriteFloat(value.y, 0);
}

void ReadVsingle2FromFile(const CDataFile& file, Vec2<float>* value)
{
    value->x = file.ReadFloat(0);
    value->y = file.ReadFloat(0);
}

void WriteVsingle3ToFile(CDataFile& file, const Vec3<float>& value)
{
    file.WriteFloat(value.x, 0);
    file.WriteFloat(value.y, 0);
    file.WriteFloat(value.z, 0);
}

void ReadVsingle3FromFile(const CDataFile& file, Vec3<float>* value)
{
    value->x = file.ReadFloat(0);
    value->y = file.ReadFloat(0);
    value->z = file.ReadFloat(0);
}

} // namespace Tarvex::FileIO
