/*
 * Stores each drawing call as a record in a public list instead of drawing it, so a test can run
 * drawing code and inspect the outcome. Pen, font and text alignment are held as current state and
 * copied into each record as it is added, so a record shows what applied at that moment. Brush,
 * text colour and clip settings are dropped and can't be checked.
 */
#pragma once

// A painter that remembers what it was asked to draw, for the drawing tests.

#include "pellar/core/draw/Painter.h"

#include <string>
#include <vector>

namespace plot_test
{

struct SCall
{
    std::string what; // "line", "lines" (a stroke of separate segments, two points each), "polyline", "polygon", "rect", "ellipse", "text", "image", "fill"
    // Calls that take a rectangle store two points here: left/top, then right/bottom.
    std::vector<Tarvex::Draw::SPoint> points;
    std::string text;
    Tarvex::Draw::SPen pen;
    Tarvex::Draw::SFont font;
    unsigned align = 0;
};

class CRecordingPainter : public Tarvex::Draw::IPainter
{
public:
    void SetPen(const Tarvex::Draw::SPen& pen) override { m_pen = pen; }
    void SetBrush(const Tarvex::Draw::SBrush&) override {}
    void SetFont(const Tarvex::Draw::SFont& font) override { m_font = font; }
    void SetTextColour(Tarvex::Draw::Colour) override {}
    void SetTextAlign(unsigned align) override { m_align = align; }
    void Line(Tarvex::Draw::SPoint a, Tarvex::Draw::SPoint b) override { Add("line", {a, b}); }
    // Flattens the segments, so segment k has its ends at points 2k and 2k + 1; three segments
    // give one record with six points.
    void Lines(const std::vector<std::pair<Tarvex::Draw::SPoint, Tarvex::Draw::SPoint>>& segments) override
    {
        std::vector<Tarvex::Draw::SPoint> p;
        for (const auto& [a, b] : segments)
        {
            p.push_back(a);
            p.push_back(b);
        }
        Add("lines", std::move(p));
    }
    void Polyline(const std::vector<Tarvex::Draw::SPoint>& p) override { Add("polyline", p); }
    void Polygon(const std::vector<Tarvex::Draw::SPoint>& p) override { Add("polygon", p); }
    void Rectangle(const Tarvex::Draw::SRect& r) override { Add("rect", {{r.left, r.top}, {r.right, r.bottom}}); }
    void Ellipse(const Tarvex::Draw::SRect& r) override { Add("ellipse", {{r.left, r.top}, {r.right, r.bottom}}); }
    void Text(Tarvex::Draw::SPoint at, const std::string& t) override
    {
        // The record has to be added first, because the next line fills in the text of the last
        // one.
        Add("text", {at});
        calls.back().text = t;
    }
    Tarvex::Draw::SPoint TextExtent(const std::string& t) override
    {
        // A fixed size, 20 per byte and 35 high whatever the font, keeps layouts predictable:
        // "abc" measures 60 by 35.
        return {static_cast<int>(t.size()) * 20, 35};
    }
    void StretchImageAnd(const Tarvex::Draw::SRect& r, const Tarvex::Draw::SImage&) override
    {
        Add("image", {{r.left, r.top}, {r.right, r.bottom}});
    }
    void FillRect(const Tarvex::Draw::SRect& r, Tarvex::Draw::Colour) override
    {
        Add("fill", {{r.left, r.top}, {r.right, r.bottom}});
    }
    void SetClip(const Tarvex::Draw::SRect&) override {}
    void ResetClip() override {}

    // Returns copies in drawing order, so the result stays valid when more calls are recorded.
    std::vector<SCall> Of(const std::string& what) const
    {
        std::vector<SCall> out;
        for (const auto& c : calls)
            if (c.what == what)
                out.push_back(c);
        return out;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.what == "text")
                out.push_back(c.text);
        return out;
    }

    std::vector<SCall> calls;

private:
    void Add(const char* what, std::vector<Tarvex::Draw::SPoint> p)
    {
        // The values follow the field order of SCall; the empty braces leave the text blank.
        calls.push_back({what, std::move(p), {}, m_pen, m_font, m_align});
    }
    Tarvex::Draw::SPen m_pen;
    Tarvex::Draw::SFont m_font;
    unsigned m_align = 0;
};

} // namespace plot_test
