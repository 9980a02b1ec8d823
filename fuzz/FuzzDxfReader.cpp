// The drawing reader on arbitrary bytes: the bytes as a DXF file read into a model's
// background drawing, then the layer passes that turn it into records. A refused file is an
// answer; anything that escapes (an exception, a crash, a sanitizer report, a large
// allocation, a hang) is a finding. GDAL itself is not instrumented.

#include "groundel/app/core/DXFProcessor.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// One private folder per process for the file GDAL opens.
const std::filesystem::path& Scratch()
{
    static const std::filesystem::path file = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "groundel-fuzz-dxf-XXXXXX").string();
        if (!::mkdtemp(dir.data()))
        {
            std::abort();
        }
        return std::filesystem::path(dir) / "input.dxf";
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(Scratch(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    GroundelData model;
    std::string error;
    if (!model.GetDXFData().Import(Scratch(), Tarvex::Data::CUnit(), {1.0, -2.0, 0.5}, &error))
    {
        return 0;
    }
    CDXFProcessor processor(model);
    processor.ProcessLines();
    processor.ProcessPolylines();
    processor.ProcessLWPolylines();
    processor.ProcessCircles();
    (void)processor.Summary("input.dxf", CDXFProcessor::StayingBackground(model.GetDXFData(), {1, 1, 1, 1}));
    return 0;
}
