// The drawing reader on arbitrary bytes: the bytes read as a DXF drawing into a model's
// background drawing, then the layer passes that turn it into records. A refused drawing is an
// answer; anything that escapes (an exception, a crash, a sanitizer report, a large
// allocation, a hang) is a finding.

#include "groundel/core/exchange/DXFProcessor.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GroundelData model;
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!model.GetDXFData().ImportBytes(bytes, Tarvex::Data::CUnit(), {1.0, -2.0, 0.5}, &error))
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
