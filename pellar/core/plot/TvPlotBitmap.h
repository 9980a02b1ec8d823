#pragma once

// The document's record of a bitmap underlay: the picture file and the world extents it is
// laid over. The pixels themselves stay with the view that shows them.

#include <string>

namespace Tarvex::Data
{

class CTvPlotBitmap
{
public:
    const std::string& FileName() const { return m_fileName; }
    void SetFileName(const std::string& name) { m_fileName = name; }
    double XMin() const { return m_dXMin; }
    double XMax() const { return m_dXMax; }
    double YMin() const { return m_dYMin; }
    double YMax() const { return m_dYMax; }
    void SetExtents(double xMin, double xMax, double yMin, double yMax)
    {
        m_dXMin = xMin;
        m_dXMax = xMax;
        m_dYMin = yMin;
        m_dYMax = yMax;
    }
    void Empty() { *this = CTvPlotBitmap(); }
    bool operator==(const CTvPlotBitmap&) const = default;

private:
    std::string m_fileName;
    double m_dXMin = 0, m_dXMax = 0, m_dYMin = 0, m_dYMax = 0;
};

} // namespace Tarvex::Data
