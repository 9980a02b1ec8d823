#pragma once

// The start dialog and the welcome dialog that greet the user.

#include "groundel/core/commands/AppCommands.h"

#include "tvdata/fileio/Version.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <string>
#include <vector>

class wxCheckBox;
class wxListBox;
class wxRadioButton;

// Offers a new data file or an existing one; "Don't show this screen again" is kept in the
// profile (Tip/StartUp, 1 meaning show).
class GeoStartDlg : public wxDialog
{
public:
    explicit GeoStartDlg(wxWindow* parent);
    // 1 opens an existing file, any other value creates a new one.
    int Choice() const { return m_choice; }
    bool DontShow() const { return m_dontShow; }

private:
    bool TransferDataFromWindow() override;

    wxRadioButton* m_new = nullptr;
    wxRadioButton* m_open = nullptr;
    wxCheckBox* m_dontShowBox = nullptr;
    int m_choice = 1;
    bool m_dontShow = false;
};

// The welcome dialog: a new file, an existing file or one of the four latest files.
class GeoTipDlg : public wxDialog
{
public:
    GeoTipDlg(wxWindow* parent, const std::vector<Groundel::SRecentEntry>& recent, bool showAtStartup);
    // 0 new file, 1 existing file, 2 the recent file of RecentPath().
    int Choice() const { return m_choice; }
    const std::string& RecentPath() const { return m_recentPath; }
    bool ShowAtStartup() const { return m_show; }

    // The labels with the running program's name and version, and where the icon is painted.
    static constexpr int kProgramLabel = 32800;
    static constexpr int kVersionLabel = 32801;
    static constexpr int kIconAt = 16;
    static constexpr int kIconSize = 32;
    // "Version 20.2.0": the version label's text.
    static std::string VersionLabel(const Tarvex::CVersion& version);

private:
    bool TransferDataFromWindow() override;
    void OnSelect();
    void ShowPathTip(int entry);

    wxBitmap m_icon;

    std::vector<Groundel::SRecentEntry> m_recent;
    wxRadioButton* m_new = nullptr;
    wxRadioButton* m_open = nullptr;
    wxRadioButton* m_recentChoice = nullptr;
    wxListBox* m_list = nullptr;
    wxCheckBox* m_showBox = nullptr;
    int m_choice = 0;
    bool m_show = false;
    std::string m_recentPath;
};

// The folder picker of the bulk exports, behind the prompt service.
class CDirectoryDialog
{
public:
    CDirectoryDialog(const std::string& title, const std::string& initialFolder, const std::string& rootFolder = {});
    virtual ~CDirectoryDialog() = default;
    // True with the folder in m_strPath.
    bool Browse();

    std::string m_strPath;
    std::string m_strInitialFolder;
    std::string m_strRootFolder;
    std::string m_strTitle;
};
