#pragma once
// Small models and recorders shared by the data-check tests.

#include "groundelcal/checks/DataCheck.h"
#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace checks_test
{

using Messages = std::vector<std::string>;
using FullCheck = bool (GroundelData::*)(Messages&, bool&, IProgressSink*, ICheckWindow*, unsigned,
                                         const CheckCancelFlag*) const;
using ShortCheck = bool (GroundelData::*)(Messages&, IProgressSink*, ICheckWindow*, unsigned,
                                          const CheckCancelFlag*) const;

constexpr unsigned kAnalysisMessage = 1125;

// Records what the checks send; `onCode` may act on a code as it arrives (an abort, say).
struct RecordingWindow : ICheckWindow
{
    std::vector<std::int64_t> codes;
    std::function<void(std::int64_t)> onCode;

    void SendCheckMessage(unsigned message, std::uint64_t wparam, std::int64_t lparam) override
    {
        EXPECT_EQ(message, kAnalysisMessage);
        EXPECT_EQ(wparam, 0u);
        codes.push_back(lparam);
        if (onCode)
        {
            onCode(lparam);
        }
    }

    int Ticks() const { return static_cast<int>(std::count(codes.begin(), codes.end(), CHECK_TICK)); }
    std::vector<std::int64_t> Codes() const
    {
        std::vector<std::int64_t> found;
        std::copy_if(codes.begin(), codes.end(), std::back_inserter(found),
                     [](auto c) { return c != CHECK_TICK; });
        return found;
    }
};

struct RecordingSink : IProgressSink
{
    std::vector<std::string> lines;
    void SetMessage(const std::string& text) override { lines.push_back(text); }
};

inline GeoTunnel Tunnel(const std::string& name, Vec2<double> end1 = {0, 0}, Vec2<double> end2 = {10, 10})
{
    GeoTunnel t;
    t.SetName(name);
    t.SetXCentreLine1(end1.x);
    t.SetYCentreLine1(end1.y);
    t.SetXCentreLine2(end2.x);
    t.SetYCentreLine2(end2.y);
    return t;
}

// A plan polygon given by its vertices, every base level `base`, default corners.
inline CPolygonalExcavation Polygon(const std::string& name, const std::vector<Vec2<double>>& points,
                                    double base = 90.0, double surface = 100.0)
{
    CPolygonalExcavation e;
    e.SetName(name);
    e.SetSurfaceLevel(surface);
    for (int i = 1; i <= static_cast<int>(points.size()); ++i)
    {
        e.SetCoord(i, points[static_cast<std::size_t>(i - 1)]);
        e.SetBaseLevel(i, base);
        e.SetExcavationCorner(i, CExcavationCorner());
    }
    return e;
}

inline CPolygonalExcavation Square(const std::string& name, Vec2<double> corner, double side)
{
    return Polygon(name, {corner,
                          {corner.x, corner.y + side},
                          {corner.x + side, corner.y + side},
                          {corner.x + side, corner.y}});
}

inline CCircularExcavation Shaft(const std::string& name, Vec2<double> centre, double diameter)
{
    CCircularExcavation c;
    c.SetName(name);
    c.SetCentre(centre);
    c.SetDiameter(diameter);
    c.SetBaseLevel(90.0);
    c.SetSurfaceLevel(100.0);
    return c;
}

inline Tarvex::Data::CDisplacementPoint Point(Vec3<double> at)
{
    Tarvex::Data::CDisplacementPoint p;
    p.SetPoint(at);
    return p;
}

// A model built for one check and the texts the check should find in it.
struct SModelCase
{
    const char* name;
    std::function<void(GroundelData&)> build;
    Messages expected;
};

inline void PrintTo(const SModelCase& c, std::ostream* os)
{
    *os << c.name;
}

inline std::string CaseName(const ::testing::TestParamInfo<SModelCase>& info)
{
    return info.param.name;
}

// Runs the full form of a check with a window: the texts in order, the result, the tick and
// the check's code when it found something. The list starts with a stale text to be emptied.
inline void ExpectFindings(const GroundelData& model, FullCheck check, ECheckCode code,
                           const Messages& expected)
{
    Messages messages = {"stale"};
    bool cancelled = false;
    RecordingWindow window;
    const bool found = (model.*check)(messages, cancelled, nullptr, &window, kAnalysisMessage, nullptr);
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(found, !expected.empty());
    EXPECT_FALSE(cancelled);
    std::vector<std::int64_t> codes = {CHECK_TICK};
    if (found)
    {
        codes.push_back(code);
    }
    EXPECT_EQ(window.codes, codes);
}

inline void ExpectFindings(const SModelCase& c, FullCheck check, ECheckCode code)
{
    GroundelData model;
    c.build(model);
    ExpectFindings(model, check, code, c.expected);
}

// A model that every check passes: one tunnel and nothing else.
inline GroundelData CleanModel()
{
    GroundelData model;
    model.InsertTunnel(1, Tunnel("T1"));
    return model;
}

} // namespace checks_test
