#pragma once

// What the window tests share: pumping events until something holds, counting files, and a
// picture of a window as the screen shows it.

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace GroundelGuiTest
{

inline void PumpEvents(const std::function<bool()>& done, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end && !(done && done()))
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
}

inline int FilesBelow(const std::filesystem::path& folder)
{
    int files = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        files += it->is_regular_file() ? 1 : 0;
    }
    return files;
}

// Saves the window as the screen shows it to <build>/screenshots/<name>; the image too.
inline wxImage SaveScreenshot(wxWindow* window, const std::string& name)
{
    const std::filesystem::path shots = GROUNDEL_SCREENSHOT_DIR;
    std::filesystem::create_directories(shots);
    wxInitAllImageHandlers();
    window->Raise();
    window->Refresh();
    window->Update();
    PumpEvents({}, 400);
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxClientDC own(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &own, 0, 0);
    }
    wxImage image = bitmap.ConvertToImage();
    image.SaveFile(wxString((shots / name).string()), wxBITMAP_TYPE_PNG);
    return image;
}

} // namespace GroundelGuiTest
