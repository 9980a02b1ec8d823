#include "tvwin/ImageFiles.h"

#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <system_error>

namespace
{
// Writes through a file beside the target, then renames it over the target.
bool SaveReplacing(wxImage& image, const std::filesystem::path& path, wxBitmapType type)
{
    if (!image.IsOk() || path.empty() || !path.has_filename())
    {
        return false;
    }
    std::filesystem::path part = path;
    part += ".part";
    bool saved = false;
    {
        // The file's own error goes back to the caller, not into a log window.
        wxLogNull quiet;
        saved = image.SaveFile(wxString::FromUTF8(part.string()), type);
    }
    std::error_code error;
    if (saved)
    {
        std::filesystem::rename(part, path, error);
        if (!error)
        {
            return true;
        }
    }
    std::filesystem::remove(part, error);
    return false;
}
} // namespace

namespace MfcUtil
{

bool SaveBitmapToJPegFile(const std::filesystem::path& path, const wxBitmap& bitmap, int bitsPerPixel, int quality)
{
    if (!bitmap.IsOk() || bitsPerPixel != 24)
    {
        return false;
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
    {
        wxImage::AddHandler(new wxJPEGHandler);
    }
    wxImage image = bitmap.ConvertToImage();
    if (image.HasAlpha())
    {
        image.ClearAlpha();
    }
    image.SetOption(wxIMAGE_OPTION_QUALITY, std::clamp(quality, 0, 100));
    return SaveReplacing(image, path, wxBITMAP_TYPE_JPEG);
}

} // namespace MfcUtil

namespace Tarvex::TvWin
{

bool WriteBitmapFile(const wxBitmap& bitmap, const std::filesystem::path& path)
{
    if (!bitmap.IsOk())
    {
        return false;
    }
    wxImage image = bitmap.ConvertToImage();
    if (image.HasAlpha())
    {
        image.ClearAlpha();
    }
    image.SetOption(wxIMAGE_OPTION_BMP_FORMAT, wxBMP_24BPP);
    // Resolution 0, as a picture of screen pixels has no physical size.
    image.SetOption(wxIMAGE_OPTION_RESOLUTIONUNIT, wxIMAGE_RESOLUTION_CM);
    image.SetOption(wxIMAGE_OPTION_RESOLUTIONX, 0);
    image.SetOption(wxIMAGE_OPTION_RESOLUTIONY, 0);
    return SaveReplacing(image, path, wxBITMAP_TYPE_BMP);
}

} // namespace Tarvex::TvWin
