#include "groundelcal/sources/excavations/CircularExcavation.h"

#include "groundelcal/sources/curves/Direction.h"
#include "groundelcal/sources/excavations/LegacyGMCurves.h"

using Tarvex::Storage;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

namespace
{

constexpr Tarvex::JsonNameID kObjectId = 130;
constexpr Tarvex::JsonNameID kCentreObjectId = 1782;
const StorageName kXLabel{Tarvex::Dimension::Length, 1823};
const StorageName kYLabel{Tarvex::Dimension::Length, 1827};

int DirectionIndex(int direction)
{
    return direction == VERTICAL ? VERTICAL : HORIZONTAL;
}

} // namespace

CCircularExcavation::CCircularExcavation()
    : m_dDiameter(StorageName(Tarvex::Dimension::Length, 235)),
      m_dBaseLevel(StorageName(Tarvex::Dimension::Length, 75)),
      m_iGMCurve{Storage<int>(StorageName(Tarvex::Dimension::None, 941)),
                 Storage<int>(StorageName(Tarvex::Dimension::None, 1789))}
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
    return (point.Plan() - m_centre).Length() < GetDiameter() / 2.0;
}

void CCircularExcavation::Write(CDataFile& file) const
{
    file.WriteObjectStart(kObjectId);
    CExcavation::Write(file);
    file.WriteInt(m_iVer);
    file.WriteDouble(m_dDiameter);
    file.WriteDouble(m_dBaseLevel);
    file.WriteObjectStart(kCentreObjectId);
    file.WriteDouble(kXLabel, m_centre.x);
    file.WriteDouble(kYLabel, m_centre.y);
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
    if (file.SelectCurrentObject(kCentreObjectId))
    {
        m_centre.x = file.ReadDouble(kXLabel);
        m_centre.y = file.ReadDouble(kYLabel);
        file.FinishCurrentObject();
    }
    if (file.IsJson())
    {
        file.ReadInt(m_iGMCurve[VERTICAL]);
        file.ReadInt(m_iGMCurve[HORIZONTAL]);
    }
    else if (version >= 2)
    {
        const EGMCurveLists lists = version < 4    ? EGMCurveLists::BeforeC760
                                    : version == 4 ? EGMCurveLists::BeforeC760Clay
                                                   : EGMCurveLists::Current;
        ReadGMCurvePositions(file, lists, m_iGMCurve[VERTICAL].Value(), m_iGMCurve[HORIZONTAL].Value());
    }
    else
    {
        m_iGMCurve[VERTICAL] = GetLegacyGMCurve(VERTICAL);
        m_iGMCurve[HORIZONTAL] = GetLegacyGMCurve(HORIZONTAL);
    }
    Tarvex::FileIO::ReadToElementEnd(file);
    return *this;
}
