/*
 * Reduces pictures to a fixed palette of 16 colours by replacing each pixel with its nearest
 * entry, and holds the switch and depth test for high-colour icons.
 */
#include "groundel/core/outputs/IconColours.h"

namespace Groundel
{
namespace
{
// The 4-bit palette in its usual order; magenta, the pictures' transparent colour, is one of
// them and so survives the reduction.
constexpr std::array<std::array<unsigned char, 3>, 16> kPalette{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};
} // namespace

// Callers set the shared flag through the returned reference; it starts as true.
bool& HighColourIcons()
{
    static bool high = true;
    return high;
}

bool IsHighColourDepth(int bitsPerPixel)
{
    // A depth of exactly 8 bits does not count as high colour.
    return bitsPerPixel > 8;
}

std::array<unsigned char, 3> NearestFourBitColour(unsigned char red, unsigned char green, unsigned char blue)
{
    const std::array<unsigned char, 3>* best = &kPalette[0];
    long bestDistance = -1;
    for (const auto& colour : kPalette)
    {
        const long dr = static_cast<long>(red) - colour[0];
        const long dg = static_cast<long>(green) - colour[1];
        const long db = static_cast<long>(blue) - colour[2];
        const long distance = dr * dr + dg * dg + db * db;
        // The strict comparison lets the earlier entry win a tie: (64, 0, 0) is 4096 from both
        // black and (128, 0, 0) and becomes black.
        if (bestDistance < 0 || distance < bestDistance)
        {
            best = &colour;
            bestDistance = distance;
        }
    }
    return *best;
}

// Works in place on three bytes a pixel, with no padding between rows.
void ReduceToFourBitColours(unsigned char* rgb, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i, rgb += 3)
    {
        const std::array<unsigned char, 3> colour = NearestFourBitColour(rgb[0], rgb[1], rgb[2]);
        rgb[0] = colour[0];
        rgb[1] = colour[1];
        rgb[2] = colour[2];
    }
}

} // namespace Groundel
