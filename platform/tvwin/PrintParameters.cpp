#include "tvwin/PrintParameters.h"

#include "support/registry/Settings.h"

namespace Tarvex
{

namespace
{
constexpr const char* kSection = "Print";
constexpr const char* kEntry = "GraphicsOnSheet";
} // namespace

CPrintParam& GetGraphicsPrintParameters()
{
    static CPrintParam parameters = []
    {
        CPrintParam p;
        p.SetSheet(Helmid::Settings::getProfileInt(kSection, kEntry, 0) != 0);
        return p;
    }();
    return parameters;
}

void SaveGraphicsPrintParameters()
{
    Helmid::Settings::writeProfileInt(kSection, kEntry, GetGraphicsPrintParameters().IsSheet() ? 1 : 0);
}

} // namespace Tarvex
