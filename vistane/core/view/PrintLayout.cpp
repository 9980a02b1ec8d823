/*
 * Works out how many pixels to render for a printed view and where the finished picture lies on
 * the page. The image size keeps the client's proportions; placement then takes that size and
 * centres the picture in a rectangle. Nothing is kept between calls, and an empty client area or
 * image, or a frame with no room inside its margin, gives an all-zero result.
 */
#include "vistane/core/view/PrintLayout.h"

#include <algorithm>

namespace Vistane
{

SImageSize PrintImageSize(bool preview, int clientWidth, int clientHeight, int horzRes, int vertRes)
{
    if (clientWidth <= 0 || clientHeight <= 0)
    {
        return {};
    }
    if (preview)
    {
        return {clientWidth, clientHeight};
    }
    const double r = static_cast<double>(clientHeight) / clientWidth;
    SImageSize size;
    // Here the printer's width is the limit: a 1000 x 500 client on 4800 x 6600 gives 4800 x 2400,
    // halved once below to 2400 x 1200.
    if (vertRes > horzRes * r)
    {
        size = {horzRes, static_cast<int>(horzRes * r)};
    }
    else
    {
        size = {static_cast<int>(vertRes / r), vertRes};
    }
    while (size.width > 2400 || size.height > 2400)
    {
        size.width /= 2;
        size.height /= 2;
    }
    return size;
}

SPagePlacement PlaceImageInFrame(int imageWidth, int imageHeight, const SPagePlacement& frame, bool landscape)
{
    if (imageWidth <= 0 || imageHeight <= 0 || frame.width <= 12 || frame.height <= 12)
    {
        return {};
    }
    const int m = frame.width - 12;
    const int h = frame.height - 12;
    const double g = static_cast<double>(imageHeight) / imageWidth;
    int W = 0;
    int H = 0;
    if (landscape)
    {
        if (g < 1)
        {
            // The height is capped first and the width derived from it, so the proportions
            // survive: an 800 x 600 image in a 1000 x 500 frame gets H = 488, W = 650.
            H = std::min(static_cast<int>(m * g), h);
            W = static_cast<int>(H / g);
        }
        else
        {
            W = std::min(static_cast<int>(h / g), m);
            H = static_cast<int>(W * g);
        }
    }
    else if (g < 1)
    {
        W = m;
        H = static_cast<int>(m * g);
    }
    else
    {
        H = h;
        W = static_cast<int>(h / g);
    }
    return {(frame.width - W) / 2 + frame.x, (frame.height - H) / 2 + frame.y, W, H};
}

SPagePlacement PlaceImageOnPage(int imageWidth, int imageHeight, int pageWidth, int pageHeight, bool landscape)
{
    return PlaceImageInFrame(imageWidth, imageHeight, {120, 351, pageWidth - 170, pageHeight - 471}, landscape);
}

} // namespace Vistane
