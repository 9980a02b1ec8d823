#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Storage.h"
#include "tvdata/geometry/Vec.h"
#include "tvdata/model/Entity.h"

#include <array>
#include <set>
#include <string>

class CGMCurve;
class GroundelData;

// The shared part of the embedded-wall excavations (polygonal and circular): name, ground
// surface level, sign of the contribution, display flags, the option to apply surface-only
// ground-movement curves down to a level, and the excavations that this one meets. It turns a
// ground-movement curve into a movement at a distance behind a wall (MovementAtDistance).
class CExcavation : public Tarvex::BaseEntity
{
public:
    enum EShape : int
    {
        POLYGONAL = 0,
        CIRCULAR = 1
    };

    enum EContribution : int
    {
        POSITIVE = 0,
        NEGATIVE = 1 // reverses the sign of every movement of the excavation
    };

    // String resources of the contribution texts, in enumeration order.
    static const std::array<unsigned, 2> CONTRIBUTION_STRING_IDS;

    static constexpr int m_iVer = 9;
    static int GetVersion() { return m_iVer; }
    // POSITIVE for exactly the "Positive" text, NEGATIVE for anything else.
    static EContribution GetContributionFromCStr(const std::string& text);

    CExcavation();
    CExcavation(const CExcavation&) = default;
    CExcavation& operator=(const CExcavation&) = default;
    CExcavation(CExcavation&&) = default;
    CExcavation& operator=(CExcavation&&) = default;
    ~CExcavation() override;

    [[nodiscard]] CExcavation* Clone() const override = 0;
    // The shared part; the shapes read and write it inside their own records.
    virtual CExcavation& Read(const Tarvex::FileIO::CDataFile& file, int version);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;
    // Resets the shared defaults; name, display flags and the intersecting sets stay.
    virtual void Empty();

    virtual EShape GetShape() const = 0;
    // Label prefix: "PE" polygonal, "CE" circular.
    virtual std::string GetPrefix() const = 0;
    virtual Vec2<double> GetCentroid() const = 0;
    virtual double GetXMin() const = 0;
    virtual double GetXMax() const = 0;
    virtual double GetYMin() const = 0;
    virtual double GetYMax() const = 0;
    virtual double GetZMin() const = 0;
    virtual double GetZMax() const = 0;
    virtual double GetMinBaseLevel() const = 0;
    virtual double GetMaxBaseLevel() const = 0;
    virtual bool IsPointInExcavation(const Vec3<double>& point) const = 0;
    // Adds this excavation's movement at the point, in millimetres (x, y, z), to `movement`.
    // `number` is the excavation's 1-based position in its collection. `strain` is not written.
    virtual void PointMovementsAndStrains(const GroundelData& model, int stage, int number,
                                          const Vec3<double>& point, double* movement,
                                          double* strain) const = 0;

    const std::string& GetName() const { return m_name.Get(); }
    void SetName(const std::string& name) { m_name = name; }
    double GetSurfaceLevel() const { return m_dSurfaceLevel.Get(); }
    void SetSurfaceLevel(double level) { m_dSurfaceLevel = level; }
    // Only files older than version 9 can hold a disabled excavation.
    bool IsEnabled() const { return m_bEnabled; }
    EContribution GetContribution() const { return m_eContribution; }
    void SetContribution(EContribution contribution) { m_eContribution = contribution; }
    bool GetShow() const { return m_bShow.Get(); }
    void SetShow(bool show) { m_bShow = show; }
    bool GetLabel() const { return m_bLabel.Get(); }
    void SetLabel(bool label) { m_bLabel = label; }
    bool GetAllowGMCalcnToLevel() const { return m_bAllowGMCalcnToLevel.Get(); }
    void SetAllowGMCalcnToLevel(bool allow) { m_bAllowGMCalcnToLevel = allow; }
    double GetAllowGMCalcnToLevelValue() const { return m_dAllowGMCalcnToLevelValue.Get(); }
    void SetAllowGMCalcnToLevelValue(double level) { m_dAllowGMCalcnToLevelValue = level; }

    // The excavations that this one meets, by shape and 1-based number (filled by the
    // excavation warnings of the analysis).
    int NumIntersectingExcavations(EShape shape) const;
    void ClearIntersectingExcavations();
    void SetIntersectsExcavation(EShape shape, int number);
    int GetIntersectsExcavation(EShape shape, int number) const;
    // The n-th (1-based) number of that shape in ascending order; 0 when n is out of range.
    int GetIntersectingExcavation(EShape shape, int n) const;

protected:
    // Movement in millimetres that a curve gives at a horizontal distance d behind a wall of
    // depth H, for a point z below the surface level.
    double MovementAtDistance(const GroundelData& model, const CGMCurve& curve, double H, double d,
                              double z) const;
    // The slope of the curve's polynomial in x at the same place (divided by 100).
    double StrainAtDistance(const GroundelData& model, const CGMCurve& curve, double H, double d,
                            double z) const;

    // Reads the shared part when the record holds it (JSON: object 328; always in binary).
    void ReadSharedPart(const Tarvex::FileIO::CDataFile& file, int version);

    int GetLegacyGMCurve(int direction) const
    {
        return direction == 1 ? m_iLegacyVertCurve : m_iLegacyHorzCurve;
    }
    void SetLegacyGMCurves(int vertical, int horizontal);
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

private:
    const std::set<int>& Intersecting(EShape shape) const;

    Tarvex::Storage<std::string> m_name;
    Tarvex::Storage<double> m_dSurfaceLevel;
    bool m_bEnabled = true;
    EContribution m_eContribution = POSITIVE;
    std::array<std::set<int>, 2> m_intersecting;
    int m_iLegacyVertCurve = 0;
    int m_iLegacyHorzCurve = 0;
    Tarvex::Storage<bool> m_bShow;
    Tarvex::Storage<bool> m_bLabel;
    Tarvex::Storage<bool> m_bAllowGMCalcnToLevel;
    Tarvex::Storage<double> m_dAllowGMCalcnToLevelValue;
};
