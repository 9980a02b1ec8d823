/*
 * Answers which colour, pen or brush a plot element gets from its index, the display mode and
 * whether the device has colour. Two mutable tables, shared by the whole program, hold the
 * editable colours; LoadColours fills them from text, and lookups through LineColor and FillColor
 * see a change at once. PenFor and BrushFor build on those lookups and fall back to black, white
 * and dash patterns where colour is not wanted. Colour values keep red in the low byte, so
 * 0x00FFFF is yellow.
 */
#include "pellar/core/plot/PlotColours.h"

#include <charconv>

namespace Tarvex::Plot
{

const ColourTable& DefaultLineColours()
{
    static const ColourTable t{0x0000FF, 0xFF0000, 0x00FF00, 0x0080FF, 0xFF00FF, 0xA000A0, 0xFFFF00, 0x00287C};
    return t;
}

const ColourTable& DefaultFillColours()
{
    static const ColourTable t{0xF1ECFF, 0xD8FEFC, 0xC5FEE2, 0xFFFFE1, 0xCCE6FF, 0xE3D8ED, 0xC2E9FE, 0xFEEDF0};
    return t;
}

// The table starts as a copy of the defaults on the first call. Callers get a reference, so
// writing to it changes later lookups while DefaultLineColours stays as it was.
ColourTable& LineColours()
{
    static ColourTable t = DefaultLineColours();
    return t;
}

ColourTable& FillColours()
{
    static ColourTable t = DefaultFillColours();
    return t;
}

Draw::Colour LineColor(int index)
{
    if (index == -1)
        return 0x808080;
    if (index == 255)
        return 0xFFFFFF;
    // Indices count from 1 and the array from 0: index 8 reads entry 7. Without the range check, 0
    // or 9 would read outside the table.
    if (index >= 1 && index <= 8)
        return LineColours()[index - 1];
    return 0;
}

Draw::Colour FillColor(int index)
{
    if (index == -1)
        return 0xE0E0E0;
    if (index == 255)
        return 0;
    if (index >= 1 && index <= 8)
        return FillColours()[index - 1];
    return 0xFFFFFF;
}

Draw::Colour LineColor(int index, bool colourDevice) { return colourDevice ? LineColor(index) : 0; }
Draw::Colour FillColor(int index, bool colourDevice) { return colourDevice ? FillColor(index) : 0xFFFFFF; }

std::string FormatColours(const ColourTable& table)
{
    std::string s;
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        char buf[16];
        // to_chars writes no terminating zero, so r.ptr marks the end of the digits. It adds no
        // prefix or leading zeros either: 0x0080FF becomes "80ff".
        auto r = std::to_chars(buf, buf + sizeof buf, table[i], 16);
        if (i)
            s += ' ';
        s.append(buf, r.ptr);
    }
    return s;
}

void ParseColours(const std::string& text, ColourTable& table)
{
    const char* p = text.data();
    const char* end = p + text.size();
    for (auto& entry : table)
    {
        // from_chars does not skip blanks itself and would fail on the separator.
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        unsigned value = 0;
        auto r = std::from_chars(p, end, value, 16);
        // Reached at the end of the text, on a character that is no hex digit, or on overflow;
        // entries already read stay changed. A "0x" prefix is not understood: "0xff" sets the
        // entry to 0 and the next one fails at the "x".
        if (r.ec != std::errc())
            return;
        entry = value;
        p = r.ptr;
    }
}

void LoadColours(const std::string& lineText, const std::string& fillText,
                 const std::function<void(const std::string&, const std::string&)>& write)
{
    bool save = false;
    if (lineText.empty())
    {
        LineColours() = DefaultLineColours();
        save = true;
    }
    else
        ParseColours(lineText, LineColours());
    if (fillText.empty())
    {
        FillColours() = DefaultFillColours();
        save = true;
    }
    else
        ParseColours(fillText, FillColours());
    // One empty string is enough to write both tables, so the other goes back in the form
    // FormatColours gives it.
    if (save)
        write(FormatColours(LineColours()), FormatColours(FillColours()));
}

Draw::SPen PenFor(int index, int mode, int width, bool colourDevice)
{
    if (mode == 1 || (colourDevice && mode != 2))
    {
        if (index != -1)
            return {LineColor(index), width, Draw::EPenStyle::Solid, {}};
    }
    if (index == -1)
        return {0x808080, width, Draw::EPenStyle::Solid, {}};
    if (index == 255)
        return {0xFFFFFF, width, Draw::EPenStyle::Solid, {}};
    // Mode 3 gets this far on a monochrome device, and leaving here is what keeps its lines
    // undashed.
    if (index == 0 || mode == 3)
        return {0, width, Draw::EPenStyle::Solid, {}};
    static const std::vector<int> patterns[] = {{60, 0},   {3, 3},           {45, 15},         {10, 20},
                                                {10, 8, 10, 8, 3, 8}, {10, 8, 3, 8, 3, 8}, {10, 8, 3, 8}, {3, 8}};
    // Index 4 takes {10, 20}; an index outside 1 to 8 shares the first pattern.
    const std::vector<int>& dashes = index >= 1 && index <= 8 ? patterns[index - 1] : patterns[0];
    return {0, width, Draw::EPenStyle::User, dashes};
}

Draw::SBrush BrushFor(int index, int mode, bool forLine, bool colourDevice)
{
    // These three indices are settled before the mode is looked at, so a fill of 255 stays black
    // even in monochrome.
    if (index == -1 || index == 0 || index == 255)
        return {forLine ? LineColor(index) : FillColor(index), false};
    if (mode == 1 || (mode != 2 && colourDevice))
    {
        if (index >= 1 && index <= 8)
            return {forLine ? LineColor(index) : FillColor(index), false};
        // Any other index is taken as the colour value itself.
        return {static_cast<Draw::Colour>(index), false};
    }
    return {forLine ? 0u : 0xFFFFFFu, false};
}

Draw::SBrush BrushFor(Draw::Colour colour, int mode, bool colourDevice)
{
    if (mode == 2 || (mode != 1 && !colourDevice))
        return {0xFFFFFF, false};
    return {colour, false};
}

// Entries that go through LineColor follow edits to the line table, while the literal ones stay
// fixed.
SNamedColour NamedColour(int v)
{
    switch (v)
    {
    case 0: return {LineColor(1), {}};
    case 1: return {0x32009B, "Non-standard colour - Dark Red"};
    case 2: return {0x00FFFF, "Non-standard colour - Yellow"};
    case 3: return {LineColor(2), {}};
    case 4: return {0xD99300, "Non-standard colour - Mid Blue"};
    case 5: return {0x808080, {}};
    case 6: return {LineColor(4), {}};
    case 7: return {LineColor(3), {}};
    case 8: return {0x00D200, "Non-standard colour - Dark Green"};
    case 9: return {0x005D3F, "Non-standard colour - Olive"};
    case 10: return {LineColor(5), {}};
    case 11: return {LineColor(6), {}};
    case 12: return {LineColor(7), {}};
    case 13: return {0xBABA00, "Non-standard colour - Dark Cyan"};
    case 14: return {LineColor(8), {}};
    case 15: return {0x00143E, "Non-standard colour - Dark Brown"};
    case 16: return {0xFFFFFF, {}};
    case 17: return {0x000000, {}};
    default: return {0x000000, "Non-standard colour - Unspecified"};
    }
}

} // namespace Tarvex::Plot
