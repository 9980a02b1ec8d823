#include "vistane/gui/opengl/OpenGLPrintout.h"

#include "vistane/core/view/PrintLayout.h"
#include "vistane/gui/opengl/OpenGLView.h"

#include "tvwin/CalcSheet.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/glcanvas.h>
#include <wx/image.h>

COpenGLPrintout::COpenGLPrintout(COpenGLView& view) : wxPrintout(view.GetViewTitle()), m_view(view) {}

void COpenGLPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool COpenGLPrintout::OnPrintPage(int /*page*/)
{
    wxDC* dc = GetDC();
    if (!dc)
    {
        return false;
    }
    int widthMM = 0;
    int heightMM = 0;
    GetPageSizeMM(&widthMM, &heightMM);
    int pageW = 0;
    int pageH = 0;
    GetPageSizePixels(&pageW, &pageH);
    if (widthMM <= 0 || heightMM <= 0)
    {
        return false;
    }
    // Device units of the DC as the printout maps them: the whole page, pixels of the printer.
    FitThisSizeToPage(wxSize(pageW, pageH));
    const double pixelsPerMM = static_cast<double>(pageW) / widthMM;
    return DrawPage(*dc, pixelsPerMM, widthMM, heightMM, pageW, pageH, IsPreview());
}

bool COpenGLPrintout::DrawPage(wxDC& dc, double pixelsPerMM, double pageWidthMM, double pageHeightMM, int horzRes,
                               int vertRes, bool preview)
{
    DrawPicture(dc, pixelsPerMM, pageWidthMM, pageHeightMM, horzRes, vertRes, preview);
    // The sheet goes over the picture: the picture keeps its fixed insets on the page, which
    // reach past the frame, and its ground (the key's box, say) would hide the frame's line.
    const std::string title = m_view.GetViewTitle().ToStdString(wxConvUTF8);
    Tarvex::PrintCalcSheet(dc, pixelsPerMM, pageWidthMM, pageHeightMM, {title}, {"Groundel"});
    return true;
}

void COpenGLPrintout::DrawPicture(wxDC& dc, double pixelsPerMM, double pageWidthMM, double pageHeightMM, int horzRes,
                                  int vertRes, bool preview)
{
    const wxSize client = m_view.Canvas() ? m_view.Canvas()->GetClientSize() : wxSize();
    const Vistane::SImageSize size = Vistane::PrintImageSize(preview, client.x, client.y, horzRes, vertRes);
    if (size.width <= 0 || size.height <= 0)
    {
        return; // the page carries the sheet alone
    }
    const wxImage image = m_view.RenderToImage(size.width, size.height);
    if (!image.IsOk())
    {
        return;
    }
    const Vistane::SPagePlacement place =
        Vistane::PlaceImageOnPage(size.width, size.height, static_cast<int>(pageWidthMM * 10),
                                  static_cast<int>(pageHeightMM * 10), horzRes > vertRes);
    const double scale = pixelsPerMM / 10.0;
    const int w = static_cast<int>(place.width * scale);
    const int h = static_cast<int>(place.height * scale);
    if (w <= 0 || h <= 0)
    {
        return;
    }
    const wxBitmap bitmap(image.Scale(w, h, wxIMAGE_QUALITY_HIGH));
    dc.DrawBitmap(bitmap, static_cast<int>(place.x * scale), static_cast<int>(place.y * scale), false);
}
