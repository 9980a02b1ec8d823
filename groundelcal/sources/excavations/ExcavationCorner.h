#pragma once

#include "groundelcal/sources/curves/Direction.h"

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Storage.h"
#include "tvdata/model/Entity.h"

#include <array>

// The settings of one vertex of a polygonal excavation: stiffening of the walls next to it,
// the arc that carries movements around a convex corner, the transition zones used at
// re-entrant corners in smoothed stages, and the ground-movement curves of the wall that
// starts at this vertex. Wall settings exist for the previous edge (the side ending here) and
// for the next edge (the side starting here). A corner is changed by assigning a new one.
class CExcavationCorner : public Tarvex::BaseEntity
{
public:
    static constexpr int m_iVer = 8;
    static int GetVersion() { return m_iVer; }

    CExcavationCorner();
    CExcavationCorner(bool stiffened, bool linearStiffening, const double& previousEdge_d,
                      const double& previousEdge_p1Star, const double& previousEdge_p2Star,
                      const double& previousEdge_transitionZoneFraction, const double& nextEdge_d,
                      const double& nextEdge_p1Star, const double& nextEdge_p2Star,
                      const double& nextEdge_transitionZoneFraction, bool arcEnabled,
                      const int& verticalCurve, const int& horizontalCurve);
    CExcavationCorner(const CExcavationCorner&) = default;
    CExcavationCorner& operator=(const CExcavationCorner&) = default;
    CExcavationCorner(CExcavationCorner&&) = default;
    CExcavationCorner& operator=(CExcavationCorner&&) = default;
    ~CExcavationCorner() override;

    [[nodiscard]] CExcavationCorner* Clone() const override { return new CExcavationCorner(*this); }
    // `version` is the version of the module (or the polygonal record) that holds the corner.
    virtual CExcavationCorner& Read(const Tarvex::FileIO::CDataFile& file, int version);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;
    void Empty();

    bool GetStiffened() const { return m_bStiffened.Get(); }
    bool GetArcEnabled() const { return m_bArcEnabled.Get(); }
    bool IsLinearStiffening() const { return m_bLinearStiffening.Get(); }
    double GetPreviousEdge_d() const { return m_dPreviousEdge_d.Get(); }
    double GetPreviousEdge_p1Star() const { return m_dPreviousEdge_p1Star.Get(); }
    double GetPreviousEdge_p2Star() const { return m_dPreviousEdge_p2Star.Get(); }
    double GetPreviousEdge_TransitionZoneFraction() const
    {
        return m_dPreviousEdge_TransitionZoneFraction.Get();
    }
    double GetNextEdge_d() const { return m_dNextEdge_d.Get(); }
    double GetNextEdge_p1Star() const { return m_dNextEdge_p1Star.Get(); }
    double GetNextEdge_p2Star() const { return m_dNextEdge_p2Star.Get(); }
    double GetNextEdge_TransitionZoneFraction() const { return m_dNextEdge_TransitionZoneFraction.Get(); }

    // 0-based position in the model's curve list of that direction (1 vertical, else
    // horizontal); position 0 is the standard no-movement curve.
    int GetGMCurve(int direction) const;
    void SetGMCurve(int direction, int position);

    bool operator==(const CExcavationCorner& other) const;

private:
    Tarvex::Storage<int>& Curve(int direction);

    Tarvex::Storage<bool> m_bStiffened;
    Tarvex::Storage<bool> m_bArcEnabled;
    Tarvex::Storage<bool> m_bLinearStiffening;
    Tarvex::Storage<double> m_dPreviousEdge_d;
    Tarvex::Storage<double> m_dPreviousEdge_p1Star;
    Tarvex::Storage<double> m_dPreviousEdge_p2Star;
    Tarvex::Storage<double> m_dPreviousEdge_TransitionZoneFraction;
    Tarvex::Storage<double> m_dNextEdge_d;
    Tarvex::Storage<double> m_dNextEdge_p1Star;
    Tarvex::Storage<double> m_dNextEdge_p2Star;
    Tarvex::Storage<double> m_dNextEdge_TransitionZoneFraction;
    // Indexed by Tarvex::GeoGlobal::EDirection.
    std::array<Tarvex::Storage<int>, 2> m_iGMCurve;
};
