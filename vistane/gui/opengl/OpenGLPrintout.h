#pragma once

// One printed page of an OpenGL view: the calculation sheet, and the view's picture rendered
// off-screen and placed in the sheet's frame.

#include <wx/print.h>

class COpenGLView;

class COpenGLPrintout : public wxPrintout
{
public:
    explicit COpenGLPrintout(COpenGLView& view);

    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    // Draws the page on a DC whose device units are `pixelsPerMM` pixels a millimetre; the
    // picture is rendered at `horzRes` x `vertRes` printer pixels (the client size in preview).
    bool DrawPage(wxDC& dc, double pixelsPerMM, double pageWidthMM, double pageHeightMM, int horzRes, int vertRes,
                  bool preview);

private:
    // The view's picture in its place on the page.
    void DrawPicture(wxDC& dc, double pixelsPerMM, double pageWidthMM, double pageHeightMM, int horzRes, int vertRes,
                     bool preview);
    COpenGLView& m_view;
};
