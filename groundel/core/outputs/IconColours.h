#pragma once

// The colour depth of the explorers' pictures: 24-bit on a display that shows more than 256
// colours, else the 16 colours of a 4-bit image list, as the tree controls of such a display
// would show them.

#include <array>
#include <cstddef>

namespace Groundel
{

// The application's colour-depth flag: true for 24-bit pictures (the default), set at start from
// the display's depth.
bool& HighColourIcons();
// Whether a display of this many bits per pixel takes 24-bit pictures.
bool IsHighColourDepth(int bitsPerPixel);

// The nearest of the 16 standard colours (black, the eight dark and the seven light colours of
// the 4-bit palette), by squared distance in RGB; the first of equals wins.
std::array<unsigned char, 3> NearestFourBitColour(unsigned char red, unsigned char green, unsigned char blue);
// Maps every pixel of packed RGB data onto it.
void ReduceToFourBitColours(unsigned char* rgb, std::size_t pixels);

} // namespace Groundel
