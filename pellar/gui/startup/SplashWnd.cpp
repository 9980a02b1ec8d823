/*
 * Puts up a picture at start-up and takes it down on a timer, a key or a mouse press. Showing
 * needs the enable flag and a bitmap loader set beforehand; the application's name picks the id
 * handed to the loader. The static window pointer is the shared state: ShowSplashScreen sets it,
 * and the timer and the event filter both end in HideSplashScreen, which clears it before the
 * window is destroyed.
 */
#include "pellar/gui/startup/SplashWnd.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/event.h>

#include <algorithm>
#include <cctype>

int GeoSplashWnd::c_bShowSplashWnd = 0;
GeoSplashWnd* GeoSplashWnd::c_pSplashWnd = nullptr;

namespace
{
GeoSplashWnd::BitmapLoader& Loader()
{
    // Built on first use, so a loader can be set even during static initialisation.
    static GeoSplashWnd::BitmapLoader loader;
    return loader;
}
} // namespace

void GeoSplashWnd::EnableSplashScreen(int enable) { c_bShowSplashWnd = enable; }

void GeoSplashWnd::SetBitmapLoader(BitmapLoader loader) { Loader() = std::move(loader); }

int GeoSplashWnd::BitmapIdFor(const std::string& applicationName)
{
    std::string key = applicationName;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key == "groundel" ? kGroundelBitmap : kDefaultBitmap;
}

void GeoSplashWnd::ShowSplashScreen(wxWindow* parent)
{
    if (!c_bShowSplashWnd || c_pSplashWnd != nullptr)
    {
        return;
    }
    auto* splash = new GeoSplashWnd;
    c_pSplashWnd = splash;
    if (!splash->Create(parent))
    {
        // The destructor resets c_pSplashWnd, so a later call can try again after a failed Create.
        delete splash;
        return;
    }
    splash->Update();
}

bool GeoSplashWnd::Create(wxWindow* parent)
{
    const std::string name = wxTheApp ? wxTheApp->GetAppName().utf8_string() : std::string();
    if (Loader())
    {
        m_bitmap = Loader()(BitmapIdFor(name));
    }
    if (!m_bitmap.IsOk())
    {
        return false;
    }
    // wxFRAME_FLOAT_ON_PARENT requires a parent, so it is left out for null.
    if (!wxFrame::Create(parent, wxID_ANY, wxEmptyString, wxPoint(0, 0), m_bitmap.GetSize(),
                         wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE | (parent ? wxFRAME_FLOAT_ON_PARENT : 0)))
    {
        return false;
    }
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.DrawBitmap(m_bitmap, 0, 0);
    });
    m_timer.SetOwner(this);
    Bind(wxEVT_TIMER, [](wxTimerEvent&) { HideSplashScreen(); });
    Show();
    // Some window systems take a borderless window's size only once it is shown.
    SetClientSize(m_bitmap.GetSize());
    CentreOnScreen();
    m_timer.StartOnce(kTimeoutMs);
    return true;
}

GeoSplashWnd::~GeoSplashWnd()
{
    // A hidden splash is deleted later, when another may already be current; that one's pointer
    // must survive.
    if (c_pSplashWnd == this)
    {
        c_pSplashWnd = nullptr;
    }
}

bool GeoSplashWnd::PreTranslateAppMessage(const wxEvent& event)
{
    if (c_pSplashWnd == nullptr)
    {
        return false;
    }
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN)
    {
        HideSplashScreen();
        return true;
    }
    return false;
}

void GeoSplashWnd::HideSplashScreen()
{
    GeoSplashWnd* splash = c_pSplashWnd;
    if (splash == nullptr)
    {
        return;
    }
    // Gone at once for the program's sake; the object itself goes when the window does.
    c_pSplashWnd = nullptr;
    // The timer handler hides whichever splash is current, so a leftover shot could close a later
    // one.
    splash->m_timer.Stop();
    splash->Hide();
    splash->Destroy();
    if (wxTheApp && wxTheApp->GetTopWindow() && wxTheApp->GetTopWindow() != splash)
    {
        wxTheApp->GetTopWindow()->Refresh();
    }
}
