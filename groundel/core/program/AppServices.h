#pragma once

// What the program's windows may ask of the application and of its main frame, without
// knowing either. The application and the main frame stand above every other window: they
// implement these, and the views, tables and dialogs below them reach them only through here
// (a window shown without the application, in a test, finds none and does without).

#include <filesystem>
#include <memory>
#include <string>

class CGroundelDoc;
class CTvtViewGridGeo;
class wxDocManager;
class wxDocument;

namespace Tarvex::Data
{
class CSinkelGroundelPrefData;
class CUnit;
} // namespace Tarvex::Data

namespace Groundel
{

// The main frame: its explorers, ribbon, status bar and the grid form of the text output.
class IMainWindow
{
public:
    // The document of the active tab, or null.
    virtual CGroundelDoc* ActiveDocument() const = 0;
    // A document asks its explorer items to be refreshed (only the active one is shown).
    virtual void RefreshInputExplorer(CGroundelDoc& doc, int item) = 0;
    virtual void RefreshOutputExplorer(CGroundelDoc& doc, int code) = 0;
    // A document's hint, for the frame's own panes.
    virtual void OnDocumentHint(CGroundelDoc& doc, long hint) = 0;
    // Shows or hides the pages of a ribbon context category.
    virtual void ShowContextCategory(int context, bool show) = 0;
    // The font scale (percent) of the active view, for the "Quick Font" list.
    virtual void SelectQuickFont(int percent) = 0;
    // The grid form of the text output for the active document, or null.
    virtual CTvtViewGridGeo* OpenGridOutputView() = 0;
    // The first field of the status bar; empty, and nothing written, without one.
    virtual std::string StatusShown() const = 0;
    virtual void ShowStatus(const std::string& text) = 0;
    // Brings the window up (an automation client asked to see it).
    virtual void ShowAndRaise() = 0;

protected:
    ~IMainWindow() = default;
};

// The application: the user's preferences and units, the documents, the recent files.
class IApplication
{
public:
    virtual Tarvex::Data::CSinkelGroundelPrefData& Preferences() = 0;
    virtual const Tarvex::Data::CUnit& DefaultUnits() const = 0;
    virtual wxDocManager* DocManager() const = 0;
    // The main frame, or null before it is made.
    virtual IMainWindow* MainWindow() const = 0;
    // The program runs for automation clients (no window of its own to ask questions in).
    virtual bool AutomationRun() const = 0;
    // An automation client's own document of a file (see CGroundelApp), or null.
    virtual wxDocument* OpenClientDocument(const std::string& path, const std::filesystem::path& backupRoot) = 0;
    // The same open in steps, for a big file read on a worker: the first makes the document and
    // begins its open (null when the file cannot be opened; a refused file throws with the
    // reason), the read runs (CBackgroundRead), and the second makes the read document the
    // program's, with its views, as OpenClientDocument would have (null, the document gone,
    // when its open failed). The window's own big opens are handed over by the second too.
    virtual std::unique_ptr<CGroundelDoc> BeginClientDocument(const std::string& path,
                                                              const std::filesystem::path& backupRoot) = 0;
    virtual wxDocument* AdoptOpenedDocument(std::unique_ptr<CGroundelDoc> doc, const std::string& path) = 0;
    virtual void AddRecentFile(const std::string& path) = 0;

protected:
    ~IApplication() = default;
};

// The running application, or null (none made yet, or a test without one).
IApplication* Application();
// The application's main frame, or null.
IMainWindow* MainWindow();
// The application tells of itself as it starts and (with null) as it goes.
void SetApplication(IApplication* application);

} // namespace Groundel
