/*
 * Gives a circular shaft its defaults, its plan test and its record in the data file. Settings
 * common to excavations belong to CExcavation: Write nests that record ahead of the shaft's own
 * values, and Read takes it back first through ReadSharedPart. Curve positions are held per
 * direction, and Read fills them in one of three ways, by file kind and record version.
 */
#include "groundelcal/sources/excavations/CircularExcavation.h"

#include "groundelcal/sources/SourceNames.h"
#include "groundelcal/sources/curves/Direction.h"
#include "groundelcal/sources/excavations/LegacyGMCurves.h"

namespace Names = Groundel::Names;
using Tarvex::Storage;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

namespace
{

// Every value other than VERTICAL maps to HORIZONTAL, so a stray direction cannot index outside
// the two-entry array.
int DirectionIndex(int direction)
{
    return direction == VERTICAL ? VERTICAL : HORIZONTAL;
}

} // namespace

CCircularExcavation::CCircularExcavation()
    : m_dDiameter(Names::CircularExcavation::kDiameter), m_dBaseLevel(Names::CircularExcavation::kBaseLevel),
      m_iGMCurve{Storage<int>(Names::CircularExcavation::kGMCurveHorizontal),
                 Storage<int>(Names::CircularExcavation::kGMCurveVertical)}
{
    CCircularExcavation::Empty();
}

CCircularExcavation::~CCircularExcavation() = default;

void CCircularExcavation::Empty()
{
    m_dDiameter = 2.0;
    m_dBaseLevel = 0.0;
    m_centre = Vec2<double>(0.0, 0.0);
    m_iGMCurve[HORIZONTAL] = 0;
    m_iGMCurve[VERTICAL] = 0;
}

int CCircularExcavation::GetGMCurve(int direction) const
{
    return m_iGMCurve[DirectionIndex(direction)].Get();
}

void CCircularExcavation::SetGMCurve(int direction, int position)
{
    m_iGMCurve[DirectionIndex(direction)] = position;
}

bool CCircularExcavation::IsPointInExcavation(const Vec3<double>& point) const
{
    // At the default diameter of 2 about (0, 0), a point at (1, 0) has length 1, which is not
    // below 1, so a point on the wall counts as outside.
    return (point.Plan() - m_centre).Length() < GetDiameter() / 2.0;
}

void CCircularExcavation::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::CircularExcavation::kObjectId);
    CExcavation::Write(file);
    file.WriteInt(m_iVer);
    file.WriteDouble(m_dDiameter);
    file.WriteDouble(m_dBaseLevel);
    file.WriteObjectStart(Names::CircularExcavation::kCentreObjectId);
    file.WriteDouble(Names::CircularExcavation::kXLabel, m_centre.x);
    file.WriteDouble(Names::CircularExcavation::kYLabel, m_centre.y);
    file.WriteObjectEnd();
    file.WriteInt(m_iGMCurve[VERTICAL]);
    file.WriteInt(m_iGMCurve[HORIZONTAL]);
    file.WriteObjectEnd();
}

CCircularExcavation& CCircularExcavation::Read(const CDataFile& file, int version)
{
    ReadSharedPart(file, version);
    file.ReadInt(); // the record's own version: the module's decides
    file.ReadDouble(m_dDiameter);
    file.ReadDouble(m_dBaseLevel);
    // Without a centre object m_centre keeps the value it had.
    if (file.SelectCurrentObject(Names::CircularExcavation::kCentreObjectId))
    {
        m_centre.x = file.ReadDouble(Names::CircularExcavation::kXLabel);
        m_centre.y = file.ReadDouble(Names::CircularExcavation::kYLabel);
        file.FinishCurrentObject();
    }
    if (file.IsJson())
    {
        file.ReadInt(m_iGMCurve[VERTICAL]);
        file.ReadInt(m_iGMCurve[HORIZONTAL]);
    }
    else if (version >= 2)
    {
        // Versions 2 and 3 are read against the BeforeC760 lists, version 4 against BeforeC760Clay
        // and later ones against Current.
        const EGMCurveLists lists = version < 4    ? EGMCurveLists::BeforeC760
                                    : version == 4 ? EGMCurveLists::BeforeC760Clay
                                                   : EGMCurveLists::Current;
        ReadGMCurvePositions(file, lists, m_iGMCurve[VERTICAL].Value(), m_iGMCurve[HORIZONTAL].Value());
    }
    else
    {
        // Below version 2 no positions are read from the shaft's own record, so both come from
        // GetLegacyGMCurve; ReadSharedPart must have run by then.
        m_iGMCurve[VERTICAL] = GetLegacyGMCurve(VERTICAL);
        m_iGMCurve[HORIZONTAL] = GetLegacyGMCurve(HORIZONTAL);
    }
    Tarvex::FileIO::ReadToElementEnd(file);
    return *this;
}
