// Writes the seed corpus of the two fuzz targets: the sample model in each form, plus a few
// small files that reach the header, empty modules and records with their own header.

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
