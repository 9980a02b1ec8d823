#pragma once

// Small figures that a view builds while it paints: a point symbol, a line with division
// marks, a rectangle with a grid, a circle and a polygon. They draw with whatever pen and brush
// the painter holds.

#include "pellar/core/draw/Painter.h"

#include <memory>
#include <vector>

namespace Tarvex::Data
{

class GElement
{
public:
    virtual ~GElement() = default;
    virtual GElement* Clone() const = 0;
    virtual void Draw(Tarvex::Draw::IPainter& dc) const;
    virtual Tarvex::Draw::SPoint GetStart() const { return {m_rectBound.left, m_rectBound.top}; }
    virtual Tarvex::Draw::SPoint GetEnd() const { return {m_rectBound.right, m_rectBound.bottom}; }

    Tarvex::Draw::SRect GetBoundRect() const { return m_rectBound; }
    // A symbol at p (logical units) sized on the device's pixels.
    static void DrawSymbol(Tarvex::Draw::IPainter& dc, Tarvex::Draw::SPoint p, int kind);
    int IsSelected() const { return m_bSelected; }
    void Select(int selected) { m_bSelected = selected; }
    float Median() const { return m_fMedian; }
    void SetMedian(float median) { m_fMedian = median; }
    int Kind() const { return m_nKind; }
    int User1() const { return m_nUser1; }
    int User2() const { return m_nUser2; }
    std::uint32_t Colour() const { return m_crColour; }

    std::uint32_t m_crColour = 0;
    Tarvex::Draw::SRect m_rectBound;
    int m_nUser1 = 0;
    int m_nKind = 0;
    int m_nUser2 = 0;
    int m_bSelected = 0;
    float m_fMedian = 0.0f;

protected:
    GElement() = default;
    GElement(const GElement&) = default;
    GElement& operator=(const GElement&) = default;
    // The subclasses' assignment leaves the selection as it was.
    void AssignKeepingSelection(const GElement& other)
    {
        const int selected = m_bSelected;
        GElement::operator=(other);
        m_bSelected = selected;
    }
};

class GPoint : public GElement
{
public:
    GPoint() = default;
    GPoint(Tarvex::Draw::SPoint pt, int kind, int user1, int user2);
    GPoint(const GPoint&) = default;
    GPoint& operator=(const GPoint& o);
    GElement* Clone() const override { return new GPoint(*this); }
    void Draw(Tarvex::Draw::IPainter& dc) const override;
    Tarvex::Draw::SPoint m_pt;
};

class GLine : public GElement
{
public:
    GLine() = default;
    GLine(Tarvex::Draw::SPoint start, Tarvex::Draw::SPoint end, int divisions, int kind, int user1, int user2);
    GLine(const GLine&) = default;
    GLine& operator=(const GLine& o);
    GElement* Clone() const override { return new GLine(*this); }
    void Draw(Tarvex::Draw::IPainter& dc) const override;
    Tarvex::Draw::SPoint GetStart() const override { return m_ptStart; }
    Tarvex::Draw::SPoint GetEnd() const override { return m_ptEnd; }
    int Divisions() const { return m_nDivisions; }
    void SetDivisions(int n) { m_nDivisions = n; }
    // Where the division crosses fall (the start cross not included).
    std::vector<Tarvex::Draw::SPoint> DivisionPoints() const;
    Tarvex::Draw::SPoint m_ptStart, m_ptEnd;
    int m_nDivisions = 0;
};

class GRectangle : public GElement
{
public:
    GRectangle() = default;
    // The ruled grid (kind 0), as the plan view draws the grid it singles out.
    GRectangle(Tarvex::Draw::SPoint p1, Tarvex::Draw::SPoint p2, int columns, int rows, int user1, int user2);
    GRectangle(const GRectangle&) = default;
    GRectangle& operator=(const GRectangle& o);
    GElement* Clone() const override { return new GRectangle(*this); }
    void Draw(Tarvex::Draw::IPainter& dc) const override;
    int m_nColumns = 0, m_nRows = 0;
};

class GCircle : public GElement
{
public:
    GCircle() = default;
    GCircle(Tarvex::Draw::SPoint centre, Tarvex::Draw::SPoint onCircle, int user1, int user2);
    GCircle(const GCircle&) = default;
    GCircle& operator=(const GCircle& o);
    GElement* Clone() const override { return new GCircle(*this); }
    void Draw(Tarvex::Draw::IPainter& dc) const override;
};

class GPolygon : public GElement
{
public:
    GPolygon() = default;
    GPolygon(Tarvex::Draw::SPoint p1, Tarvex::Draw::SPoint p2, int user1, int user2);
    GPolygon(std::vector<Tarvex::Draw::SPoint> points, int user1, int user2);
    GPolygon(const GPolygon&) = default;
    GPolygon& operator=(const GPolygon& o);
    GElement* Clone() const override { return new GPolygon(*this); }
    void Draw(Tarvex::Draw::IPainter& dc) const override;
    int NumPoint() const { return static_cast<int>(m_points.size()); }
    void clear() { m_points.clear(); }
    std::vector<Tarvex::Draw::SPoint> m_points;

protected:
    void AddPoint(Tarvex::Draw::SPoint p) { m_points.push_back(p); }
};

} // namespace Tarvex::Data
