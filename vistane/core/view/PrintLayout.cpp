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

SPagePlacement PlaceImageOnPage(int imageWidth, int imageHeight, int pageWidth, int pageHeight, bool landscape)
{
    if (imageWidth <= 0 || imageHeight <= 0)
    {
        return {};
    }
    const int outerW = pageWidth - 120 - 50;
    const int outerH = pageHeight - 351 - 120;
    const int m = pageWidth - 126 - 56;
    const int h = pageHeight - 357 - 126;
    const double g = static_cast<double>(imageHeight) / imageWidth;
    int W = 0;
    int H = 0;
    if (landscape)
    {
        if (g < 1)
        {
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
    return {(outerW - W) / 2 + 120, (outerH - H) / 2 + 351, W, H};
}

} // namespace Vistane
