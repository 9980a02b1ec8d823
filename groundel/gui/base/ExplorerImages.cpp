/*
 * Paints the tree icons in memory and returns them as an image list. Each picture passes through
 * one template, which supplies the canvas, the colour reduction where needed and the mask, while a
 * callable paints the content. Trees address pictures by position, so the order of the Add calls
 * matters: 0 is the closed folder, 1 the open one, and 2 to 4 are the leaves of the chosen
 * explorer.
 */
#include "groundel/gui/base/ExplorerImages.h"

#include "groundel/core/outputs/IconColours.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>

using Groundel::EExplorer;

namespace
{
// The mask is matched on this colour, so a picture that painted with it would get holes there.
const wxColour kTransparent(255, 0, 255);

// 16 x 16 pictures on the transparent colour, drawn so that no image file can go missing.
template <class Draw>
wxBitmap ExplorerPicture(Draw draw)
{
    wxBitmap bitmap(16, 16, 24);
    {
        // The inner block ends the DC's hold on the bitmap before it is converted or masked.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kTransparent));
        dc.Clear();
        draw(dc);
    }
    if (!Groundel::HighColourIcons())
    {
        wxImage image = bitmap.ConvertToImage();
        // The length counts pixels, 16 x 16 = 256, though the buffer holds three bytes for each.
        Groundel::ReduceToFourBitColours(image.GetData(),
                                         static_cast<std::size_t>(image.GetWidth()) * image.GetHeight());
        bitmap = wxBitmap(image, 24);
    }
    // Set last, since the reduction above replaces the bitmap; the bitmap then owns the mask.
    bitmap.SetMask(new wxMask(bitmap, kTransparent));
    return bitmap;
}

void DrawFolder(wxDC& dc, bool open)
{
    dc.SetPen(wxPen(wxColour(150, 110, 30)));
    dc.SetBrush(wxBrush(wxColour(230, 180, 60)));
    dc.DrawRectangle(1, 2, 6, 3);
    dc.DrawRectangle(1, 4, 14, 10);
    if (open)
    {
        dc.SetBrush(wxBrush(wxColour(255, 226, 130)));
        const wxPoint flap[] = {{4, 7}, {15, 7}, {13, 13}, {1, 13}};
        dc.DrawPolygon(4, flap);
    }
}

void DrawPage(wxDC& dc, const wxColour& lines, int count)
{
    dc.SetPen(wxPen(wxColour(110, 110, 110)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(3, 1, 10, 14);
    dc.SetPen(wxPen(lines));
    for (int i = 0; i < count; ++i)
    {
        // Five lines fall at y = 4, 6, 8, 10 and 12, inside the sheet, whose bottom edge is at 14.
        dc.DrawLine(5, 4 + 2 * i, 11, 4 + 2 * i);
    }
}

wxImageList* ExplorerImageList(EExplorer explorer)
{
    // Room for two folders and three leaves; the list must keep masks for the transparency to
    // survive.
    auto* images = new wxImageList(16, 16, true, 5);
    images->Add(ExplorerPicture([](wxDC& dc) { DrawFolder(dc, false); }));
    images->Add(ExplorerPicture([](wxDC& dc) { DrawFolder(dc, true); }));
    if (explorer == EExplorer::Input)
    {
        images->Add(ExplorerPicture([](wxDC& dc) { DrawPage(dc, wxColour(200, 200, 200), 0); }));
        images->Add(ExplorerPicture([](wxDC& dc) { DrawPage(dc, wxColour(30, 90, 200), 5); }));
        images->Add(ExplorerPicture([](wxDC& dc) {
            // a pencil over a sheet: drawing on the model
            DrawPage(dc, wxColour(200, 200, 200), 0);
            dc.SetPen(wxPen(wxColour(200, 120, 20), 3));
            dc.DrawLine(13, 3, 5, 11);
            dc.SetPen(wxPen(wxColour(60, 60, 60), 2));
            dc.DrawLine(5, 11, 3, 13);
        }));
    }
    else
    {
        images->Add(ExplorerPicture([](wxDC& dc) { DrawPage(dc, wxColour(90, 90, 90), 5); }));
        images->Add(ExplorerPicture([](wxDC& dc) {
            // a framed landscape: the plan and 3D views
            dc.SetPen(wxPen(wxColour(60, 60, 60)));
            dc.SetBrush(wxBrush(wxColour(170, 210, 245)));
            dc.DrawRectangle(1, 2, 14, 12);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(70, 150, 70)));
            const wxPoint hill[] = {{2, 13}, {7, 6}, {10, 10}, {12, 8}, {14, 13}};
            dc.DrawPolygon(5, hill);
        }));
        images->Add(ExplorerPicture([](wxDC& dc) {
            // a bar chart: the result charts
            dc.SetPen(wxPen(wxColour(60, 60, 60)));
            dc.DrawLine(2, 1, 2, 14);
            dc.DrawLine(2, 14, 15, 14);
            const wxColour bars[] = {{40, 100, 210}, {60, 170, 60}, {210, 60, 50}};
            const int heights[] = {6, 11, 8};
            for (int i = 0; i < 3; ++i)
            {
                dc.SetBrush(wxBrush(bars[i]));
                // Bars stand on the axis at y = 14: the second starts at x = 8, y = 3 and is 11
                // high, so it fills rows 3 to 13.
                dc.DrawRectangle(4 + 4 * i, 14 - heights[i], 3, heights[i]);
            }
        }));
    }
    return images;
}
} // namespace

wxImageList* Groundel::ExplorerImages(EExplorer explorer)
{
    return ExplorerImageList(explorer);
}
