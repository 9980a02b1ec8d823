/*
 * Holds the settings of one excavation vertex and moves them to and from a project record. The
 * default constructor names each stored field and lets Empty fill in the values; the long
 * constructor builds on it. Write emits a single current layout, while Read also accepts older
 * binary records, choosing by two version numbers which fields follow. A field that an old record
 * lacks keeps the value it had before, so Read is meant for a freshly constructed corner.
 */
#include "groundelcal/sources/excavations/ExcavationCorner.h"

#include "groundelcal/sources/SourceNames.h"
#include "groundelcal/sources/excavations/LegacyGMCurves.h"

namespace Names = Groundel::Names;
using Tarvex::Storage;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

// The curve array is filled in index order, horizontal (0) before vertical (1), so the two names
// must stay in this order.
CExcavationCorner::CExcavationCorner()
    : m_bStiffened(Names::ExcavationCorner::kStiffened), m_bArcEnabled(Names::ExcavationCorner::kArcEnabled),
      m_bLinearStiffening(Names::ExcavationCorner::kLinearStiffening), m_dPreviousEdge_d(Names::ExcavationCorner::kPreviousEdge_d),
      m_dPreviousEdge_p1Star(Names::ExcavationCorner::kPreviousEdge_p1Star), m_dPreviousEdge_p2Star(Names::ExcavationCorner::kPreviousEdge_p2Star),
      m_dPreviousEdge_TransitionZoneFraction(Names::ExcavationCorner::kPreviousEdge_TransitionZoneFraction),
      m_dNextEdge_d(Names::ExcavationCorner::kNextEdge_d), m_dNextEdge_p1Star(Names::ExcavationCorner::kNextEdge_p1Star),
      m_dNextEdge_p2Star(Names::ExcavationCorner::kNextEdge_p2Star),
      m_dNextEdge_TransitionZoneFraction(Names::ExcavationCorner::kNextEdge_TransitionZoneFraction),
      m_iGMCurve{Storage<int>(Names::ExcavationCorner::kGMCurveHorizontal), Storage<int>(Names::ExcavationCorner::kGMCurveVertical)}
{
    Empty();
}

// Delegates first so that every field has its name before a value is assigned. The edge values are
// all doubles and the curves both ints, so swapped arguments still compile; note that the vertical
// curve comes first here.
CExcavationCorner::CExcavationCorner(bool stiffened, bool linearStiffening, const double& previousEdge_d,
                                     const double& previousEdge_p1Star, const double& previousEdge_p2Star,
                                     const double& previousEdge_transitionZoneFraction,
                                     const double& nextEdge_d, const double& nextEdge_p1Star,
                                     const double& nextEdge_p2Star,
                                     const double& nextEdge_transitionZoneFraction, bool arcEnabled,
                                     const int& verticalCurve, const int& horizontalCurve)
    : CExcavationCorner()
{
    m_bStiffened = stiffened;
    m_bLinearStiffening = linearStiffening;
    m_dPreviousEdge_d = previousEdge_d;
    m_dPreviousEdge_p1Star = previousEdge_p1Star;
    m_dPreviousEdge_p2Star = previousEdge_p2Star;
    m_dPreviousEdge_TransitionZoneFraction = previousEdge_transitionZoneFraction;
    m_dNextEdge_d = nextEdge_d;
    m_dNextEdge_p1Star = nextEdge_p1Star;
    m_dNextEdge_p2Star = nextEdge_p2Star;
    m_dNextEdge_TransitionZoneFraction = nextEdge_transitionZoneFraction;
    m_bArcEnabled = arcEnabled;
    m_iGMCurve[VERTICAL] = verticalCurve;
    m_iGMCurve[HORIZONTAL] = horizontalCurve;
}

CExcavationCorner::~CExcavationCorner() = default;

// Both edges start with the same values, and curve position 0 means no movement. These defaults
// are also what a corner from an older record ends up with for the fields that record lacks.
void CExcavationCorner::Empty()
{
    m_bStiffened = false;
    m_bArcEnabled = true;
    m_bLinearStiffening = true;
    m_dPreviousEdge_d = 0.0;
    m_dPreviousEdge_p1Star = 0.67;
    m_dPreviousEdge_p2Star = 0.25;
    m_dPreviousEdge_TransitionZoneFraction = 0.0;
    m_dNextEdge_d = 0.0;
    m_dNextEdge_p1Star = 0.67;
    m_dNextEdge_p2Star = 0.25;
    m_dNextEdge_TransitionZoneFraction = 0.0;
    m_iGMCurve[HORIZONTAL] = 0;
    m_iGMCurve[VERTICAL] = 0;
}

// Covers every field of the class; a new field has to be added here as well as in Empty, Write and
// Read.
bool CExcavationCorner::operator==(const CExcavationCorner& other) const
{
    return m_bStiffened == other.m_bStiffened && m_bArcEnabled == other.m_bArcEnabled &&
           m_bLinearStiffening == other.m_bLinearStiffening && m_dPreviousEdge_d == other.m_dPreviousEdge_d &&
           m_dPreviousEdge_p1Star == other.m_dPreviousEdge_p1Star &&
           m_dPreviousEdge_p2Star == other.m_dPreviousEdge_p2Star &&
           m_dPreviousEdge_TransitionZoneFraction == other.m_dPreviousEdge_TransitionZoneFraction &&
           m_dNextEdge_d == other.m_dNextEdge_d && m_dNextEdge_p1Star == other.m_dNextEdge_p1Star &&
           m_dNextEdge_p2Star == other.m_dNextEdge_p2Star &&
           m_dNextEdge_TransitionZoneFraction == other.m_dNextEdge_TransitionZoneFraction &&
           m_iGMCurve == other.m_iGMCurve;
}

// Any direction other than VERTICAL selects the horizontal entry, so the index stays inside the
// two-element array.
Storage<int>& CExcavationCorner::Curve(int direction)
{
    return m_iGMCurve[direction == VERTICAL ? VERTICAL : HORIZONTAL];
}

int CExcavationCorner::GetGMCurve(int direction) const
{
    return m_iGMCurve[direction == VERTICAL ? VERTICAL : HORIZONTAL].Get();
}

void CExcavationCorner::SetGMCurve(int direction, int position)
{
    Curve(direction) = position;
}

// The order is the binary format, because Read takes the values by position. A new field goes at
// the end, with a higher m_iVer and a matching test in Read.
void CExcavationCorner::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::ExcavationCorner::kObjectId);
    file.WriteInt(m_iVer);
    file.WriteDouble(m_dPreviousEdge_d);
    file.WriteDouble(m_dPreviousEdge_p1Star);
    file.WriteDouble(m_dPreviousEdge_p2Star);
    file.WriteDouble(m_dNextEdge_d);
    file.WriteDouble(m_dNextEdge_p1Star);
    file.WriteDouble(m_dNextEdge_p2Star);
    file.WriteBool(m_bStiffened);
    file.WriteInt(m_iGMCurve[VERTICAL]);
    file.WriteInt(m_iGMCurve[HORIZONTAL]);
    file.WriteBool(m_bArcEnabled);
    file.WriteBool(m_bLinearStiffening);
    // Kept apart from the other edge values because they joined the layout last; Read expects them
    // here when the stored version is above 7.
    file.WriteDouble(m_dPreviousEdge_TransitionZoneFraction);
    file.WriteDouble(m_dNextEdge_TransitionZoneFraction);
    file.WriteObjectEnd();
}

CExcavationCorner& CExcavationCorner::Read(const CDataFile& file, int version)
{
    // `version` belongs to the enclosing record and `stored` to this corner. Up to version 5 a
    // corner has no number of its own, and 0 makes the later tests skip the fields it cannot hold.
    const int stored = version > 5 ? file.ReadInt() : 0;
    file.ReadDouble(m_dPreviousEdge_d);
    file.ReadDouble(m_dPreviousEdge_p1Star);
    file.ReadDouble(m_dPreviousEdge_p2Star);
    file.ReadDouble(m_dNextEdge_d);
    file.ReadDouble(m_dNextEdge_p1Star);
    file.ReadDouble(m_dNextEdge_p2Star);
    // JSON takes the remaining fields without looking at `stored`; the steps below apply to binary
    // records only.
    if (file.IsJson())
    {
        file.ReadBool(m_bStiffened);
        file.ReadInt(m_iGMCurve[VERTICAL]);
        file.ReadInt(m_iGMCurve[HORIZONTAL]);
        file.ReadBool(m_bArcEnabled);
        file.ReadBool(m_bLinearStiffening);
        file.ReadDouble(m_dPreviousEdge_TransitionZoneFraction);
        file.ReadDouble(m_dNextEdge_TransitionZoneFraction);
        return *this;
    }
    // Tested on the outer version because version 5 corners carry this flag but no number of their
    // own. A version 4 corner ends after the six doubles.
    if (version > 4)
    {
        m_bStiffened = file.ReadChar() != 0;
    }
    if (stored >= 3)
    {
        // Stored 3 and 4 predate both growths of the curve lists, 5 only the second. A vertical
        // position 14 thus becomes 22 from version 4, 15 from version 5, and stays 14 from version
        // 6 on.
        const EGMCurveLists lists = stored < 5    ? EGMCurveLists::BeforeC760
                                    : stored == 5 ? EGMCurveLists::BeforeC760Clay
                                                  : EGMCurveLists::Current;
        ReadGMCurvePositions(file, lists, m_iGMCurve[VERTICAL].Value(), m_iGMCurve[HORIZONTAL].Value());
    }
    // Version 3 ends with the curves, and so does everything older.
    if (stored <= 3)
    {
        return *this;
    }
    m_bArcEnabled = file.ReadBool(m_bArcEnabled.Get(), "YES|Y", "NO|N");
    if (stored > 6)
    {
        m_bLinearStiffening = file.ReadBool(m_bLinearStiffening.Get(), "YES|Y", "NO|N");
    }
    // Version 7 ends with the linear flag; on a new corner both fractions then stay 0.
    if (stored > 7)
    {
        file.ReadDouble(m_dPreviousEdge_TransitionZoneFraction);
        file.ReadDouble(m_dNextEdge_TransitionZoneFraction);
    }
    return *this;
}
