#pragma once

// For window tests: let the toolkit run for a while, and save what a window shows as a PNG.

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Tarvex::TvWin
{

// Starts the toolkit for a test program of plain windows (no program frame): a bare wxApp on
// X11, with the image handlers. False when it cannot start; wxEntryCleanup ends it.
inline bool StartToolkit(const char* programName)
{
    ::setenv("GDK_BACKEND", "x11", 0);
    static int argc = 1;
    static std::string name = programName;
    static char* argv[] = {name.data(), nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
    {
        return false;
    }
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    return true;
}

inline void PumpEvents(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end)
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
}

// Raises the window, lets it draw and saves its pixels; false when the file cannot be written.
// Windows of tests that run side by side on one display cover each other: a test gives its
// window a place of its own on the screen.
inline bool SaveWindowPicture(wxWindow* window, const std::filesystem::path& file)
{
    window->Raise();
    window->Refresh();
    window->Update();
    PumpEvents(400);
    // The client area: a frame's decorations are the window manager's and come out black.
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    {
        wxMemoryDC memory(bitmap);
        wxClientDC own(window);
        memory.Blit(0, 0, size.x, size.y, &own, 0, 0);
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
    {
        wxImage::AddHandler(new wxPNGHandler);
    }
    return bitmap.ConvertToImage().SaveFile(wxString(file.string()), wxBITMAP_TYPE_PNG);
}

// The whole screen as the user sees it, popup menus and dialogs included; false when the file
// cannot be written.
inline bool SaveScreenPicture(const std::filesystem::path& file)
{
    const wxSize size = wxGetDisplaySize();
    wxBitmap bitmap(size);
    {
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
    {
        wxImage::AddHandler(new wxPNGHandler);
    }
    return bitmap.ConvertToImage().SaveFile(wxString(file.string()), wxBITMAP_TYPE_PNG);
}

} // namespace Tarvex::TvWin
