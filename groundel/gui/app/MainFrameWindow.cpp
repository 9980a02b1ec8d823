// The main frame's look, its place on the screen kept in the settings, and the timed backup.
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/app/MainFrameParts.h"

#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/commands/FrameLayout.h"
#include "groundel/core/commands/FrameRules.h"
#include "support/registry/Settings.h"

#include <vector>

#include <wx/display.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>

#include <climits>

namespace
{
using Groundel::Cmd::WxId;
using Groundel::FrameParts::kLookEntry;
using Groundel::FrameParts::kSettings;

constexpr const char* kPlacementEntry = "WindowPlacement";
} // namespace

void CMainFrame::SetApplicationLook(int look)
{
    wxBusyCursor wait;
    const int valid = Groundel::ValidApplicationLook(look);
    const Groundel::SLookStyle style = Groundel::LookStyle(valid);
    if (m_ribbon)
    {
        // A page hidden while the look changes (a view's context page) keeps button bars sized
        // for no look and shows empty when it comes: every page takes the look shown.
        std::vector<size_t> hidden;
        for (size_t i = 0; i < m_ribbon->GetPageCount(); ++i)
        {
            if (!m_ribbon->IsPageShown(i))
            {
                hidden.push_back(i);
                m_ribbon->ShowPage(i, true);
            }
        }
        wxRibbonArtProvider* art = style.aui ? static_cast<wxRibbonArtProvider*>(new wxRibbonAUIArtProvider)
                                             : static_cast<wxRibbonArtProvider*>(new wxRibbonMSWArtProvider);
        m_ribbon->SetArtProvider(art);
        if (style.primary || style.secondary || style.tertiary)
        {
            auto colour = [](unsigned rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); };
            m_ribbon->GetArtProvider()->SetColourScheme(colour(style.primary), colour(style.secondary),
                                                        colour(style.tertiary));
        }
        // The toolkit draws a disabled button's label as it draws an enabled one: a button whose
        // picture has no colour to lose (Select All) would look as if it could be pressed.
        wxRibbonArtProvider* shown = m_ribbon->GetArtProvider();
        const wxColour label = shown->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR);
        const wxColour back = shown->GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR);
        const auto halfway = [](unsigned char a, unsigned char b) { return static_cast<unsigned char>((a + b) / 2); };
        shown->SetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR,
                         wxColour(halfway(label.Red(), back.Red()), halfway(label.Green(), back.Green()),
                                  halfway(label.Blue(), back.Blue())));
        m_ribbon->Realize();
        for (size_t i : hidden)
        {
            m_ribbon->ShowPage(i, false);
        }
        if (!hidden.empty())
        {
            m_ribbon->Realize();
        }
    }
    if (wxAuiNotebook* tabs = GetNotebook())
    {
        if (style.aui)
        {
            tabs->SetArtProvider(new wxAuiDefaultTabArt);
        }
        else
        {
            tabs->SetArtProvider(new wxAuiSimpleTabArt);
        }
    }
    Refresh(true);
    Update();
    m_look = valid;
    Helmid::Settings::writeProfileInt(kSettings, kLookEntry, valid);
}

void CMainFrame::RestorePlacement()
{
    const auto placement =
        Groundel::ParseWindowPlacement(Helmid::Settings::getProfileString(kSettings, kPlacementEntry, ""));
    if (!placement)
    {
        return;
    }
    const wxRect rect(placement->x, placement->y, placement->width, placement->height);
    // A place no screen shows (a monitor since removed) keeps the default.
    if (wxDisplay::GetFromPoint(rect.GetTopLeft() + wxPoint(40, 20)) == wxNOT_FOUND)
    {
        return;
    }
    SetSize(rect);
    if (placement->maximised)
    {
        Maximize(true);
    }
}

void CMainFrame::SavePlacement()
{
    if (IsIconized())
    {
        return;
    }
    const wxRect rect = GetRect();
    Groundel::SWindowPlacement p{rect.x, rect.y, rect.width, rect.height, IsMaximized()};
    Helmid::Settings::writeProfileString(kSettings, kPlacementEntry, Groundel::FormatWindowPlacement(p));
}

void CMainFrame::StartBackupTimer()
{
    const auto& prefs = wxGetApp().Preferences();
    if (!prefs.GetSave())
    {
        return;
    }
    const std::int64_t ms = Groundel::BackupTimerMilliseconds(prefs.GetSaveValue());
    if (ms > 0)
    {
        m_backupTimer.Start(static_cast<int>(std::min<std::int64_t>(ms, INT_MAX)));
    }
}

void CMainFrame::OnBackupTick()
{
    CGroundelDoc* doc = ActiveDocument();
    if (doc && !doc->Data().ResultsExist(-1))
    {
        doc->Files().SaveAutoBackup();
    }
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    m_backupTimer.Stop();
    SavePlacement();
    event.Skip();
}
