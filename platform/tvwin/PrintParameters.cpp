/*
 * Keeps two independent print choices, one for graphics and one for text, each loaded from the
 * settings at its first use and then held in memory. Changes made through the returned reference
 * last for the process only, until the matching save function writes them.
 */
#include "tvwin/PrintParameters.h"

#include "support/registry/Settings.h"

namespace Tarvex
{

namespace
{
constexpr const char* kSection = "Print";
constexpr const char* kEntry = "GraphicsOnSheet";
constexpr const char* kTextEntry = "TextOnSheet";

CPrintParam ReadPrintParameters(const char* entry)
{
    CPrintParam p;
    // A missing entry reads as 0, the plain page.
    p.SetSheet(Helmid::Settings::getProfileInt(kSection, entry, 0) != 0);
    return p;
}
} // namespace

CPrintParam& GetGraphicsPrintParameters()
{
    static CPrintParam parameters = ReadPrintParameters(kEntry);
    return parameters;
}

void SaveGraphicsPrintParameters()
{
    Helmid::Settings::writeProfileInt(kSection, kEntry, GetGraphicsPrintParameters().IsSheet() ? 1 : 0);
}

CPrintParam& GetTextPrintParameters()
{
    static CPrintParam parameters = ReadPrintParameters(kTextEntry);
    return parameters;
}

void SaveTextPrintParameters()
{
    Helmid::Settings::writeProfileInt(kSection, kTextEntry, GetTextPrintParameters().IsSheet() ? 1 : 0);
}

} // namespace Tarvex
