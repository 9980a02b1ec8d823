#pragma once

// The start-up splash window: a borderless top-most picture that goes after 2.5 seconds or at
// the first key or mouse press anywhere in the program. At most one lives at a time and it
// deletes itself when it goes.

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <string>

class wxEvent;

class GeoSplashWnd : public wxFrame
{
public:
    static constexpr int kGroundelBitmap = 31571;
    static constexpr int kDefaultBitmap = 31544;
    static constexpr int kTimeoutMs = 2500;

    static void EnableSplashScreen(int enable);
    // Nothing unless showing is enabled and no splash window is up; nothing either when the
    // application's picture cannot be had.
    static void ShowSplashScreen(wxWindow* parent);
    // For every event of the application (its event filter): a key press or a mouse button
    // press while the window is up hides it and is consumed (true); anything else passes.
    static bool PreTranslateAppMessage(const wxEvent& event);
    static void HideSplashScreen();

    // The picture of an application by its name; the program's pictures are supplied by the
    // program, since this library holds none.
    static int BitmapIdFor(const std::string& applicationName);
    using BitmapLoader = std::function<wxBitmap(int id)>;
    static void SetBitmapLoader(BitmapLoader loader);

    static GeoSplashWnd* Current() { return c_pSplashWnd; }

protected:
    static int c_bShowSplashWnd;
    static GeoSplashWnd* c_pSplashWnd;

private:
    GeoSplashWnd() = default;
    ~GeoSplashWnd() override;
    bool Create(wxWindow* parent);

    wxBitmap m_bitmap;
    wxTimer m_timer;
};
