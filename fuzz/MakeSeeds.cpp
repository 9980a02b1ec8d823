// Writes the seed corpus of the two fuzz targets: the sample model in each form, plus a few
// small files that reach the header, empty modules, records with their own header and the
// results of a displacement item.

#include "tvdata/model/DisplacementData.h"
#include "tvdata/tests/SampleModel.h"

#include <filesystem>
#include <fstream>
#include <iostream>

using namespace Tarvex;
using namespace Tarvex::FileIO;

namespace
{

void Save(const std::filesystem::path& path, const CFile& file)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.Data().data()),
              static_cast<std::streamsize>(file.Data().size()));
}

void WriteSeeds(const std::filesystem::path& folder, int type)
{
    std::filesystem::create_directories(folder);
    {
        CFile file;
        CDataFile f(&file, type);
        sample::WriteModel(f, sample::MakeModel());
        Save(folder / "sample", file);
    }
    {
        CFile file;
        CDataFile f(&file, type);
        sample::Model empty;
        empty.modules[Data::Key::Tunnels] = {};
        sample::WriteModel(f, empty);
        Save(folder / "empty-module", file);
    }
    {
        CFile file;
        CDataFile f(&file, type);
        WriteTarvexHeader(f, CProgTitles());
        f.Close();
        Save(folder / "header-only", file);
    }
    {
        // A displacement grid of a model file with its results by rows, an empty stage index
        // and a short row among them.
        Data::CDisplacementGrid grid("Grid 1");
        grid.SetIntervalsAlongLine(2);
        grid.SetIntervalsAlongExtrusion(1);
        grid.ResizeResults(3);
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < (i == 1 ? 1 : 2); ++j)
                {
                    Data::GeoDispResult r(i, j, 100);
                    r.SetDisplacement({0.001 * j, -0.002 * i, -0.01 * (s + 1)});
                    r.SetName(j == 0 ? "Grid 1" : "Grid 1 edge");
                    grid.SetResult(s, i, j, r);
                }
        CFile file;
        CDataFile f(&file, type);
        WriteTarvexHeader(f, CProgTitles());
        Data::CKeyParam header = Data::KeyInfo(Data::Key::DisplacementGrids);
        header.SetCount(1);
        header.SetVersion(CVersion(2, 0));
        f.WriteHeader(header);
        grid.Write(f, true, true, Data::CDisplacementData::ResultRows);
        f.WriteArrayEnd(0);
        f.WriteEnd();
        f.Close();
        Save(folder / "displacement-results", file);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: make_seeds <binary corpus folder> <json corpus folder>\n";
        return 2;
    }
    WriteSeeds(argv[1], CDataFile::BinaryType);
    WriteSeeds(argv[2], CDataFile::JsonType);
    return 0;
}
