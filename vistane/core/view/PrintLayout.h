#pragma once

// Where the printed picture of an OpenGL view goes: the size of the off-screen image and its
// place in the frame of the page.

namespace Vistane
{

struct SImageSize
{
    int width = 0;
    int height = 0;
    bool operator==(const SImageSize&) const = default;
};

// Preview: the client size. Printing: the printer's resolution in the client's proportions,
// halved while either side exceeds 2400 pixels. Empty for an empty client area.
SImageSize PrintImageSize(bool preview, int clientWidth, int clientHeight, int horzRes, int vertRes);

// The picture's rectangle in 0.1 mm from the page's top left corner (y down).
struct SPagePlacement
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const SPagePlacement&) const = default;
};

// Fits an image into a frame (0.1 mm, y down): the picture 6 inside it, centred in it.
SPagePlacement PlaceImageInFrame(int imageWidth, int imageHeight, const SPagePlacement& frame, bool landscape);

// Fits an image into the page frame (inset 120 left, 50 right, 351 top, 120 bottom; the
// picture 6 further inside) of a page of the given size in 0.1 mm, centred in the frame.
SPagePlacement PlaceImageOnPage(int imageWidth, int imageHeight, int pageWidth, int pageHeight, bool landscape);

} // namespace Vistane
