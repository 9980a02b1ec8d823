#pragma once

#include "groundel/core/export/ExporterBDA.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace ExportTest
{

namespace fs = std::filesystem;

// A private scratch folder per test, removed afterwards.
class CScratch
{
public:
    explicit CScratch(const std::string& name)
        : m_root(fs::temp_directory_path() / ("groundel-export-" + name + "-" + std::to_string(::getpid())))
    {
        // The process id keeps parallel runs apart, and leftovers under the same name are cleared
        // first. Two objects with one name in one process would share the folder, the second
        // emptying it for the first.
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    ~CScratch() { fs::remove_all(m_root); }
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
};

inline std::string ReadBytes(const fs::path& path)
{
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file below `root` as its path relative to it, sorted; folders end with "/".
inline std::vector<std::string> Tree(const fs::path& root)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        std::string name = fs::relative(entry.path(), root).generic_string();
        entries.push_back(entry.is_directory() ? name + "/" : name);
    }
    // The directory iterator promises no order, so only the sorted list can be compared with an
    // expected one.
    std::sort(entries.begin(), entries.end());
    return entries;
}

inline CBuildingDamageResult Segment(double start, double end, Tarvex::GeoGlobal::ECurvature curvature,
                                     double ratio, double hStrain, double settlement, double vGradient,
                                     double tensile)
{
    // The constructor wants settlement before horizontal strain and the curvature after both,
    // unlike Segment(). All but the curvature are doubles, so a swap would still compile.
    CBuildingDamageResult r(start, end, ratio, settlement, hStrain, curvature, 0.0004, 0.0001, true, 0.001,
                            true, vGradient, true);
    r.SetMaxTensileStrain(tensile);
    r.SetDamageCategory(1);
    return r;
}

// A displacement line 50 m long in plan along (0.8, 0.6), rising from level 10 to 12.
inline Tarvex::Data::CDisplacementLine Line()
{
    Tarvex::Data::CDisplacementLine line("Line A");
    line.SetStart({100.0, 200.0, 10.0});
    // 40 and 30 in plan make the 50 m; the rise of 2 is not part of that length.
    line.SetEnd({140.0, 230.0, 12.0});
    return line;
}

// A building on line 1 from `start`, 20 m long, 6 m high, with offsets 0 and 1.5 m. With
// results: three segments per offset whose largest tensile strain is `scale` times 0.002,
// three vertical movement points per offset and, with `horizontal`, three horizontal ones.
inline CSpecificBuilding Building(const std::string& name, const std::string& sub, bool results,
                                  double scale = 1.0, bool horizontal = true, double start = 5.0)
{
    using Tarvex::GeoGlobal::Hogging;
    using Tarvex::GeoGlobal::Sagging;
    CSpecificBuilding b;
    b.SetName(name);
    b.SetSubBuildingName(sub);
    b.SetLine(1);
    b.SetLineStart(start);
    b.SetLineEnd(start + 20.0);
    b.SetHeight(6.0);
    b.GetBuildingDamageProperties().SetVerticalOffsets({0.0, 1.5});
    if (!results)
    {
        return b;
    }
    for (int o = 0; o < 2; ++o)
    {
        // The lower factor sets the offsets apart: with scale 1, k is 1 for the first and 0.75 for
        // the second, so their largest tensile strains are 0.002 and 0.0015.
        const double k = scale * (1.0 - 0.25 * o);
        b.SetBuildingDamageResults(
            0, false, o,
            {Segment(0.0, 6.0, Hogging, 0.0004 * k, 0.0003 * k, -0.011 * k, -0.0021 * k, 0.0012 * k),
             Segment(6.0, 13.5, Sagging, 0.0006 * k, -0.0001 * k, -0.0175 * k, 0.0032 * k, 0.002 * k),
             Segment(13.5, 20.0, Hogging, 0.0002 * k, 0.0002 * k, -0.008 * k, -0.0012 * k, 0.0009 * k)});
        for (int i = 1; i <= 3; ++i)
        {
            // Points count from 1, offsets from 0. Each step of (8, 6) is 10 m along the line, and
            // the second offset lies at level 8.5. Its third point moves by -0.004 * 3 * 0.75 =
            // -0.009.
            Tarvex::Data::GeoDispResult p(100.0 + 8.0 * i, 200.0 + 6.0 * i, 10.0 - o * 1.5);
            p.SetZdisplacement(-0.004 * i * k);
            b.SetVerticalMovementResult(0, o, i, p);
        }
    }
    if (horizontal)
    {
        for (int i = 1; i <= 3; ++i)
        {
            Tarvex::Data::GeoDispResult p(100.0 + 8.0 * i, 200.0 + 6.0 * i, 10.0);
            // Horizontal movement has no offset index, so it uses `scale` itself and not k.
            p.SetXdisplacement(0.001 * i * scale);
            p.SetYdisplacement(-0.0005 * i * scale);
            b.SetHorizontalMovementResult(0, i, p);
        }
    }
    return b;
}

inline GroundelData Model(const std::vector<CSpecificBuilding>& buildings)
{
    GroundelData data;
    data.SetDisplacementLine(1, Line());
    for (std::size_t i = 0; i < buildings.size(); ++i)
    {
        // The model numbers buildings from 1, so buildings[0] becomes building 1.
        data.SetSpecificBuilding(static_cast<int>(i) + 1, buildings[i]);
    }
    return data;
}

} // namespace ExportTest
