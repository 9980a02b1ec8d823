#pragma once

#include <cstdint>

namespace Tarvex::Data
{

// A graded colour scale of a number of steps. Kind 3 runs from blue through cyan, green and
// yellow to red; the other kinds grade grey from black to white. Colours are packed as
// red | green << 8 | blue << 16.
class CSpectrum
{
public:
    CSpectrum(int steps, int kind);

    int NumColours() const { return m_steps; }
    // Step i (0-based, held to the scale).
    std::uint32_t ColourOfStep(int i) const;
    // The step of `value` within [lo, hi]; values outside take the end colours, a non-finite
    // value or an empty range the first.
    std::uint32_t Colour(double value, double lo, double hi) const;

private:
    int m_steps;
    int m_kind;
};

} // namespace Tarvex::Data
