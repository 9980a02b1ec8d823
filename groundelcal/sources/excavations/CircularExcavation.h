#pragma once

#include "groundelcal/sources/excavations/Excavation.h"

#include "tvdata/fileio/Storage.h"

#include <array>

// A shaft retained by a circular embedded wall: a centre, a diameter, one base level and one
// pair of ground-movement curves for the whole wall.
class CCircularExcavation : public CExcavation
{
public:
    static constexpr int m_iVer = 5;
    static int GetVersion() { return m_iVer; }

    CCircularExcavation();
    CCircularExcavation(const CCircularExcavation&) = default;
    CCircularExcavation& operator=(const CCircularExcavation&) = default;
    CCircularExcavation(CCircularExcavation&&) = default;
    CCircularExcavation& operator=(CCircularExcavation&&) = default;
    ~CCircularExcavation() override;

    [[nodiscard]] CCircularExcavation* Clone() const override { return new CCircularExcavation(*this); }
    CCircularExcavation& Read(const Tarvex::FileIO::CDataFile& file, int version) override;
    void Write(Tarvex::FileIO::CDataFile& file) const override;
    // Restores the shaft's own defaults; the shared part stays.
    void Empty() override;

    EShape GetShape() const override { return CIRCULAR; }
    std::string GetPrefix() const override { return "CE"; }
    Vec2<double> GetCentroid() const override { return GetCentre(); }
    double GetXMin() const override { return m_centre.x - GetDiameter() / 2.0; }
    double GetXMax() const override { return m_centre.x + GetDiameter() / 2.0; }
    double GetYMin() const override { return m_centre.y - GetDiameter() / 2.0; }
    double GetYMax() const override { return m_centre.y + GetDiameter() / 2.0; }
    double GetZMin() const override { return GetMinBaseLevel(); }
    double GetZMax() const override { return GetSurfaceLevel(); }
    double GetMinBaseLevel() const override { return GetBaseLevel(); }
    double GetMaxBaseLevel() const override { return GetBaseLevel(); }
    // Strictly within the wall in plan, at any depth.
    bool IsPointInExcavation(const Vec3<double>& point) const override;
    void PointMovementsAndStrains(const GroundelData& model, int stage, int number, const Vec3<double>& point,
                                  double* movement, double* strain) const override;

    double GetDiameter() const { return m_dDiameter.Get(); }
    void SetDiameter(double diameter) { m_dDiameter = diameter; }
    double GetBaseLevel() const { return m_dBaseLevel.Get(); }
    void SetBaseLevel(double level) { m_dBaseLevel = level; }
    const Vec2<double>& GetCentre() const { return m_centre; }
    void SetCentre(const Vec2<double>& centre) { m_centre = centre; }
    // 0-based position in the model's curve list of the direction (1 vertical, else horizontal).
    int GetGMCurve(int direction) const;
    void SetGMCurve(int direction, int position);

private:
    Tarvex::Storage<double> m_dDiameter;
    Tarvex::Storage<double> m_dBaseLevel;
    Vec2<double> m_centre;
    // Indexed by Tarvex::GeoGlobal::EDirection.
    std::array<Tarvex::Storage<int>, 2> m_iGMCurve;
};
