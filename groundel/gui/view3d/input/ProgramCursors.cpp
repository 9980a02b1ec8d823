#include "groundel/gui/view3d/input/ProgramCursors.h"

#include "groundel/core/view3d/InputCursors.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <map>
#include <span>

namespace Groundel::View3D
{

namespace
{

wxCursor StockCursor(EStockCursor stock)
{
    switch (stock)
    {
    case EStockCursor::Arrow: return wxCursor(wxCURSOR_ARROW);
    case EStockCursor::Sizing: return wxCursor(wxCURSOR_SIZING);
    case EStockCursor::Bullseye: return wxCursor(wxCURSOR_BULLSEYE);
    case EStockCursor::Hand: return wxCursor(wxCURSOR_HAND);
    case EStockCursor::Cross: break;
    }
    return wxCursor(wxCURSOR_CROSS);
}

} // namespace

wxCursor CursorOf(int id)
{
    // Kept to the end of the process: freeing cursors after the toolkit has closed its display
    // is not safe.
    static auto& loaded = *new std::map<int, wxCursor>;
    if (const auto found = loaded.find(id); found != loaded.end())
    {
        return found->second;
    }
    const SInputCursor* entry = FindInputCursor(id);
    if (!entry)
    {
        return wxCursor(wxCURSOR_CROSS);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
    {
        wxImage::AddHandler(new wxPNGHandler);
    }
    const std::span<const unsigned char> png = CursorPicture(entry->file);
    wxMemoryInputStream stream(png.data(), png.size());
    wxImage image;
    wxCursor cursor;
    {
        // A picture that fails is reported by the stock cursor, not by a box on every move.
        wxLogNull quiet;
        if (!png.empty() && image.LoadFile(stream, wxBITMAP_TYPE_PNG))
        {
            image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, entry->hotX);
            image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, entry->hotY);
            cursor = wxCursor(image);
        }
    }
    if (!cursor.IsOk())
    {
        cursor = StockCursor(entry->stock);
    }
    return loaded.emplace(id, cursor).first->second;
}

} // namespace Groundel::View3D
