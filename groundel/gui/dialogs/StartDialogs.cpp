/*
 * Runs the start dialog, the welcome dialog and the folder picker. The two dialogs turn radio
 * buttons into a choice number that the caller reads after OK, when wxWidgets has called
 * TransferDataFromWindow. The start dialog stores its "don't show" setting itself, whereas the
 * welcome dialog leaves its own to the caller. In the welcome dialog the list, the path tip and
 * the stored recent path all rely on a list row having the same index as its entry in m_recent.
 * The folder picker goes through the prompt service and accepts a folder only after comparing it
 * with an optional root.
 */
#include "groundel/gui/dialogs/StartDialogs.h"

#include "groundel/core/ids/Commands.h"
#include "groundel/resources/AppIcon.h"
#include "tvdata/fileio/TarvexHeader.h"
#include "tvwin/Help.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/bmpbndl.h>
#include <wx/dcclient.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace
{
constexpr const char* kProductPage = "https://www.tarvex.com/groundel/";
constexpr const char* kSupportAddress = "mailto:support@tarvex.com?subject=Tarvex%20Groundel";
} // namespace

GeoStartDlg::GeoStartDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Starting Groundel...")
{
    // Read before the check box is created, so the box opens showing the stored setting.
    m_dontShow = Groundel::StartDialogDontShow();
    const int gap = FromDIP(8);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* fileBox = new wxStaticBoxSizer(wxVERTICAL, this, "File");
    // wxRB_GROUP starts a new group and the next radio button joins it, which makes the two
    // exclude each other. Both have the static box as parent because they are laid out inside it.
    m_new = new wxRadioButton(fileBox->GetStaticBox(), wxID_ANY, "Create a new data file", wxDefaultPosition,
                              wxDefaultSize, wxRB_GROUP);
    m_open = new wxRadioButton(fileBox->GetStaticBox(), wxID_ANY, "Open an existing file");
    // Matches the initial m_choice of 1, so the window and Choice() agree before the user has
    // touched anything.
    m_open->SetValue(true);
    fileBox->Add(m_new, 0, wxALL, gap);
    fileBox->Add(m_open, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    top->Add(fileBox, 0, wxEXPAND | wxALL, gap);

    top->Add(new wxHyperlinkCtrl(this, wxID_ANY, "Click here to access latest information on this program",
                                 kProductPage),
             0, wxLEFT | wxRIGHT | wxTOP, gap);
    top->Add(new wxHyperlinkCtrl(this, wxID_ANY, "Click here to contact the support team", kSupportAddress), 0,
             wxLEFT | wxRIGHT | wxTOP, gap);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "To view the version details, select 'Help | About..' from the program's main menu."),
             0, wxALL, gap);
    m_dontShowBox = new wxCheckBox(this, wxID_ANY, "Don't show this screen again");
    m_dontShowBox->SetValue(m_dontShow);
    top->Add(m_dontShowBox, 0, wxLEFT | wxRIGHT, gap);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, gap);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(top);
    CentreOnParent();
}

// Reached through OK, so cancelling the dialog leaves the stored setting as it was, even if the
// box had been ticked.
bool GeoStartDlg::TransferDataFromWindow()
{
    m_choice = m_open->GetValue() ? 1 : 0;
    m_dontShow = m_dontShowBox->GetValue();
    Groundel::SetStartDialogDontShow(m_dontShow);
    return true;
}

std::string GeoTipDlg::VersionLabel(const Tarvex::CVersion& version)
{
    return "Version " + version.Version(3);
}

GeoTipDlg::GeoTipDlg(wxWindow* parent, const std::vector<Groundel::SRecentEntry>& recent, bool showAtStartup)
    : wxDialog(parent, wxID_ANY, wxEmptyString), m_recent(recent), m_show(showAtStartup)
{
    const Tarvex::CProgTitles running;
    SetTitle(wxString::FromUTF8(fmt::sprintf("Welcome to %s", running.ProgramName())));
    const int gap = FromDIP(8);
    // The icon is painted at 16,16; the two labels stand to its right.
    m_icon = wxBitmapBundle::FromSVG(kGroundelIconSvg, wxSize(kIconSize, kIconSize)).GetBitmapFor(this);
    // Falls back to the stock information icon in the same size when the SVG gives no usable
    // bitmap, so the space kept for the icon is not left empty.
    if (!m_icon.IsOk())
    {
        m_icon = wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX, FromDIP(wxSize(kIconSize, kIconSize)));
    }
    // The icon is drawn by hand and is no child control, which is why the bitmap is kept in a
    // member: it is needed again at every repaint.
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        // The paint DC is created even if there is nothing to draw. A paint handler must do so, or
        // on Windows the area stays marked as invalid and paint events keep coming.
        wxPaintDC dc(this);
        if (m_icon.IsOk())
        {
            dc.DrawBitmap(m_icon, FromDIP(kIconAt), FromDIP(kIconAt), true);
        }
    });
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* heading = new wxBoxSizer(wxVERTICAL);
    auto* program = new wxStaticText(this, Groundel::Cmd::WxId(kProgramLabel), wxString::FromUTF8(running.ProgramName()));
    program->SetFont(program->GetFont().Scaled(1.6f).Bold());
    auto* version = new wxStaticText(this, Groundel::Cmd::WxId(kVersionLabel), wxString::FromUTF8(VersionLabel(running.ProgramVersion())));
    version->SetFont(version->GetFont().Scaled(1.2f));
    heading->Add(program);
    heading->Add(version, 0, wxTOP, gap / 2);
    // The indent clears the icon: 16 before it, 32 for its width and 16 after it put the labels at
    // 64, scaled to the display.
    top->Add(heading, 0, wxLEFT, FromDIP(kIconAt + kIconSize + kIconAt));
    // An empty item whose top border alone takes up space, separating the heading from the radio
    // buttons.
    top->Add(0, 0, 0, wxTOP, FromDIP(kIconAt));
    // The sizer knows nothing of the painted icon, so its least height is given by hand: 16 + 32 =
    // 48 reaches the icon's lower edge. The width of -1 sets no minimum.
    top->SetMinSize(-1, FromDIP(kIconAt + kIconSize));

    m_new = new wxRadioButton(this, wxID_ANY, "Create a &new file", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_open = new wxRadioButton(this, wxID_ANY, "&Open an existing file");
    m_recentChoice = new wxRadioButton(this, wxID_ANY, "&Select recent file:");
    // Agrees with the initial m_choice of 0.
    m_new->SetValue(true);
    top->Add(m_new, 0, wxLEFT | wxRIGHT | wxTOP, gap);
    top->Add(m_open, 0, wxLEFT | wxRIGHT | wxTOP, gap);
    top->Add(m_recentChoice, 0, wxLEFT | wxRIGHT | wxTOP, gap);

    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(360, 90)));
    // Rows are appended in the order of m_recent and the list is not sorted. OnSelect and
    // ShowPathTip use the row number as an index into m_recent, so a sorted or filtered list would
    // give them the wrong path.
    for (const Groundel::SRecentEntry& entry : m_recent)
    {
        m_list->Append(wxString::FromUTF8(entry.name));
    }
    // With no recent files neither the button nor the list can be used, which leaves the choices 0
    // and 1.
    m_recentChoice->Enable(!m_recent.empty());
    m_list->Enable(!m_recent.empty());
    top->Add(m_list, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelect(); });
    // The list names files only, so two of one name from different folders look the same: the
    // entry under the pointer gives its full path as a tip.
    m_list->Bind(wxEVT_MOTION,
                 [this](wxMouseEvent& event)
                 {
                     // Skipping the event lets the list go on with its own mouse handling. HitTest
                     // gives a negative number when the pointer is over no entry, and ShowPathTip
                     // answers that with an empty tip.
                     event.Skip();
                     ShowPathTip(m_list->HitTest(event.GetPosition()));
                 });
    m_list->Bind(wxEVT_LISTBOX_DCLICK,
                 [this](wxCommandEvent&)
                 {
                     // A double click counts as selecting and pressing OK. OnSelect must come
                     // first, because TransferDataFromWindow takes the choice from the radio
                     // button that OnSelect switches on. The transfer is called by hand since
                     // EndModal closes the dialog without it.
                     OnSelect();
                     if (TransferDataFromWindow())
                     {
                         EndModal(wxID_OK);
                     }
                 });

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* about = new wxButton(this, wxID_ANY, "&About...");
    auto* home = new wxButton(this, wxID_ANY, "Home Page");
    // Sends the menu command to the main window, so the About box has one handler for the menu and
    // this button. The event is handled before ProcessEvent returns, and without a top window the
    // click does nothing.
    about->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {
        wxCommandEvent command(wxEVT_MENU, Groundel::Cmd::WxId(Groundel::Cmd::kAboutGroundel));
        if (wxTheApp->GetTopWindow())
        {
            wxTheApp->GetTopWindow()->GetEventHandler()->ProcessEvent(command);
        }
    });
    home->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { Tarvex::Help::OpenInBrowser(kProductPage); });
    buttons->Add(about, 0, wxRIGHT, gap);
    buttons->Add(home, 0);
    top->Add(buttons, 0, wxLEFT | wxRIGHT | wxTOP, gap);

    m_showBox = new wxCheckBox(this, wxID_ANY, "Show this &welcome screen on startup");
    m_showBox->SetValue(m_show);
    top->Add(m_showBox, 0, wxALL, gap);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(top);
    CentreOnParent();
}

void GeoTipDlg::OnSelect()
{
    // A selection of -1 or one past the end keeps the earlier path and button. A valid row stores
    // its full path and also switches to "Select recent file", so clicking in the list is enough
    // to choose that option.
    const int selection = m_list->GetSelection();
    if (selection >= 0 && static_cast<std::size_t>(selection) < m_recent.size())
    {
        m_recentPath = m_recent[static_cast<std::size_t>(selection)].path;
        m_recentChoice->SetValue(true);
    }
    ShowPathTip(selection);
}

void GeoTipDlg::ShowPathTip(int entry)
{
    const wxString tip = entry >= 0 && static_cast<std::size_t>(entry) < m_recent.size()
                             ? wxString::FromUTF8(m_recent[static_cast<std::size_t>(entry)].path)
                             : wxString();
    // Motion events arrive in numbers while the pointer stays on one row, so the tip is set only
    // when its text differs.
    if (m_list->GetToolTipText() != tip)
    {
        m_list->SetToolTip(tip);
    }
}

bool GeoTipDlg::TransferDataFromWindow()
{
    // The buttons exclude each other, so the tests yield one number: 2 for the recent file, 1 for
    // an existing file and 0 if neither is on.
    m_choice = m_recentChoice->GetValue() ? 2 : m_open->GetValue() ? 1 : 0;
    m_show = m_showBox->GetValue();
    return true;
}

CDirectoryDialog::CDirectoryDialog(const std::string& title, const std::string& initialFolder,
                                   const std::string& rootFolder)
    : m_strInitialFolder(Groundel::TrimFolder(initialFolder)), m_strRootFolder(Groundel::TrimFolder(rootFolder)),
      m_strTitle(title)
{
}

// Returns false when the root is missing, the user cancels or the folder is refused. In all three
// cases m_strPath keeps what it held before, so it is meaningful for this call only after true.
bool CDirectoryDialog::Browse()
{
    // Passing an error code selects the overload that does not throw. An unreadable root then
    // counts as no directory and ends the call before any dialog appears.
    std::error_code error;
    if (!m_strRootFolder.empty() && !std::filesystem::is_directory(m_strRootFolder, error))
    {
        return false;
    }
    const auto chosen = Tarvex::TvWin::Prompts().FolderDialog(m_strTitle.empty() ? "Open" : m_strTitle,
                                                              m_strInitialFolder);
    if (!chosen)
    {
        return false;
    }
    // The folder dialog cannot be confined to the root: a folder outside it is refused.
    if (!Groundel::FolderWithinRoot(*chosen, m_strRootFolder))
    {
        return false;
    }
    m_strPath = *chosen;
    return true;
}
