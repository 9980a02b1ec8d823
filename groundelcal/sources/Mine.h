#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/geometry/Vec.h"
#include "tvdata/model/Entity.h"

#include <string>

// One rectangular mine panel: its plan centre line, width, closure (extracted thickness) and
// the thicknesses and angles of draw of the two strata between the seam and the ground.
// The ground is level 0; lengths in metres, angles in degrees.
class GeoMine : public Tarvex::BaseEntity
{
public:
    // Levels of the panel outline, from the seam up.
    enum EMineLevel : int
    {
        SEAM_MID_PLANE = 0,
        SEAM_ROOF = 1,
        LOWER_STRATUM_TOP = 2,
        GROUND_SURFACE = 3
    };

    static constexpr int m_iVer = 4;
    static int GetVersion() { return m_iVer; }

    GeoMine();
    GeoMine(const GeoMine&) = default;
    GeoMine& operator=(const GeoMine&) = default;
    GeoMine(GeoMine&&) = default;
    GeoMine& operator=(GeoMine&&) = default;
    ~GeoMine() override = default;

    [[nodiscard]] GeoMine* Clone() const override { return new GeoMine(*this); }
    virtual GeoMine& Read(const Tarvex::FileIO::CDataFile& file, int version);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;

    // The ten numbers and the name; the display flags are left alone.
    void Empty();

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    double GetClosure() const { return m_Closure; }
    void SetClosure(double v) { m_Closure = v; }
    double GetPanelWidth() const { return m_PanelWidth; }
    void SetPanelWidth(double v) { m_PanelWidth = v; }
    double GetLowerStratumThickness() const { return m_LowerStratumThickness; }
    void SetLowerStratumThickness(double v) { m_LowerStratumThickness = v; }
    double GetUpperStratumThickness() const { return m_UpperStratumThickness; }
    void SetUpperStratumThickness(double v) { m_UpperStratumThickness = v; }
    double GetLowerAngleOfDraw() const { return m_LowerAngleOfDraw; }
    void SetLowerAngleOfDraw(double v) { m_LowerAngleOfDraw = v; }
    double GetUpperAngleOfDraw() const { return m_UpperAngleOfDraw; }
    void SetUpperAngleOfDraw(double v) { m_UpperAngleOfDraw = v; }
    double GetXCentreLine1() const { return m_XCentreLine1; }
    double GetXCentreLine2() const { return m_XCentreLine2; }
    double GetYCentreLine1() const { return m_YCentreLine1; }
    double GetYCentreLine2() const { return m_YCentreLine2; }
    void SetXCentreLine1(double v) { m_XCentreLine1 = v; }
    void SetXCentreLine2(double v) { m_XCentreLine2 = v; }
    void SetYCentreLine1(double v) { m_YCentreLine1 = v; }
    void SetYCentreLine2(double v) { m_YCentreLine2 = v; }
    bool GetShow() const { return m_Show; }
    void SetShow(bool b) { m_Show = b; }
    bool GetLabel() const { return m_Label; }
    void SetLabel(bool b) { m_Label = b; }

    // Corner 1..4 of the panel outline at a level: 1 and 2 to the left of the direction from
    // end 1 to end 2, 3 and 4 to its right; any other corner number gives corner 4.
    Vec3<double> GetCornerCoords(EMineLevel level, int corner) const;

    double GetXMin(EMineLevel level) const;
    double GetXMax(EMineLevel level) const;
    double GetYMin(EMineLevel level) const;
    double GetYMax(EMineLevel level) const;
    double GetZMin(EMineLevel level) const;
    double GetZMax(EMineLevel level) const;

    bool operator==(const GeoMine&) const = default;

private:
    template <class Pick> double Extreme(EMineLevel level, Pick pick, bool max) const;

    std::string m_name;
    double m_Closure = 0.0;
    double m_PanelWidth = 0.0;
    double m_LowerStratumThickness = 0.0;
    double m_UpperStratumThickness = 0.0;
    double m_LowerAngleOfDraw = 0.0;
    double m_UpperAngleOfDraw = 0.0;
    double m_XCentreLine1 = 0.0;
    double m_XCentreLine2 = 0.0;
    double m_YCentreLine1 = 0.0;
    double m_YCentreLine2 = 0.0;
    bool m_Show = true;
    bool m_Label = false;
};
