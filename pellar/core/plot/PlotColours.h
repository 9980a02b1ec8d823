#pragma once

// The eight line and eight fill colours that every plot view shares, the pens and brushes built
// on them, and the named colours of the plan view's legends.

#include "pellar/core/draw/Painter.h"

#include <array>
#include <functional>
#include <string>

namespace Tarvex::Plot
{

using ColourTable = std::array<Draw::Colour, 8>;

const ColourTable& DefaultLineColours();
const ColourTable& DefaultFillColours();

// The class-wide tables.
ColourTable& LineColours();
ColourTable& FillColours();

// Index -1 grey, 255 white (lines) or black (fills), 1..8 the table, other indices black
// (lines) or white (fills).
Draw::Colour LineColor(int index);
Draw::Colour FillColor(int index);
Draw::Colour LineColor(int index, bool colourDevice);
Draw::Colour FillColor(int index, bool colourDevice);

// "%x %x %x %x %x %x %x %x", entry 1 first.
std::string FormatColours(const ColourTable& table);
// Reads as many entries as the text gives, in order; the rest keep their values.
void ParseColours(const std::string& text, ColourTable& table);

// The tables from the profile's two strings: an empty string gives the defaults, and then
// both tables are written back (through `write`, given the two strings).
void LoadColours(const std::string& lineText, const std::string& fillText,
                 const std::function<void(const std::string&, const std::string&)>& write);

// Pen of a colour index. Mode 1 forces colour, 2 the monochrome rendering, 3 follows the
// device but keeps monochrome lines solid, 0 follows the device.
Draw::SPen PenFor(int index, int mode, int width, bool colourDevice);
Draw::SBrush BrushFor(int index, int mode, bool forLine, bool colourDevice);
Draw::SBrush BrushFor(Draw::Colour colour, int mode, bool colourDevice);

// The named colours: the colour, and the message a non-standard one announces (empty if none).
struct SNamedColour
{
    Draw::Colour colour = 0;
    std::string message;
};
SNamedColour NamedColour(int rectcolor);

} // namespace Tarvex::Plot
