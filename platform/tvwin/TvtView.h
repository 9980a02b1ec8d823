#pragma once

// The windowing library's output views: a document view that shows the output markup a
// derived view produces (see TvtMarkup.h), as formatted text (CTvtView) or as a grid of cells
// (CTvtViewGrid). The derived view names its window and writes the markup; the base lays it
// out whenever RecreateOutputView is called.

#include "tvutil/format/TvtExport.h"
#include "tvwin/TvtTextBox.h"

#include <wx/docview.h>
#include <wx/grid.h>
#include <wx/stc/stc.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class wxPrintData;
class wxPrintDialogData;
class wxRichTextBuffer;

namespace Tarvex::TvWin
{
struct STextPages;
}

namespace Tarvex
{

class ITvtMarkupSink;
class ITvtLaidOutReader;

// What both output views share: the markup, and laying it out again on request.
class CTvtOutputView : public wxView
{
public:
    // The markup held (UTF-8); ProduceOutput writes it. A report's markup can run to hundreds
    // of megabytes, so it is held once, as written, and handed over rather than copied; a view
    // that shows it streamed (see CTvtView::ShowStreamed) holds none.
    const std::string& OutputMarkup() const { return m_output; }
    void SetOutputMarkup(std::string markup)
    {
        StopReadingOutput();
        m_output = std::move(markup);
        m_rewrite = {};
    }
    // The whole markup shown, written again when it is not held.
    wxString GetOutput() const { return wxString::FromUTF8(WholeOutput()); }
    std::string WholeOutput() const;
    void SetOutput(const wxString& markup) { SetOutputMarkup(markup.utf8_string()); }

    // Writes the markup shown again to `sink`, as it was produced; `goOn` is asked now and then
    // and stops it with false (the result is then false). It holds what it needs, so it may run
    // on another thread while the document stays as it is.
    using FRewrite = std::function<bool(ITvtMarkupSink& sink, const std::function<bool()>& goOn)>;
    // Whether the markup shown is not held but written again on demand.
    bool OutputStreamed() const { return static_cast<bool>(m_rewrite); }
    // The writer of the markup shown: the markup held handed over, or the view's own rewrite.
    FRewrite OutputWriter() const;

    // Asks the derived view for its markup again and lays it out.
    void RecreateOutputView();

    virtual void OnInitialUpdate() { RecreateOutputView(); }
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView*, wxObject*) override { RecreateOutputView(); }

    virtual wxString WindowTitle() const = 0;
    // The title an exported page carries (an HTML page's <title>): the window title unless the
    // view names its text more closely.
    virtual wxString ExportTitle() const { return WindowTitle(); }

protected:
    virtual void ProduceOutput() = 0;
    // Shows the markup in the window, when there is one.
    virtual void LayOutOutput() = 0;
    // Lets what the window shows go before the markup is produced again.
    virtual void ClearShownOutput() {}
    // Stops whatever reads the markup away from the window's thread: it is about to change.
    virtual void StopReadingOutput() {}
    // The markup is no longer held: `rewrite` writes it again whenever it is asked for.
    void SetOutputRewrite(FRewrite rewrite)
    {
        std::string().swap(m_output);
        m_rewrite = std::move(rewrite);
    }

private:
    std::string m_output;
    FRewrite m_rewrite;
};

class CTvtView : public CTvtOutputView
{
public:
    CTvtView();
    ~CTvtView() override;

    // The text is shown in a box that lays out only the lines on screen: a report of hundreds
    // of thousands of lines opens and scrolls at once, where a box that lays out the whole text
    // held the window for seconds. A text shown streamed (a long report) goes into one that
    // also holds it compactly (CTvtLazyText), the rest into a styled text box.
    CTvtTextBox* CreateOutputWindow(wxWindow* parent);
    CTvtTextBox* GetOutputWindow() const { return m_box.get(); }
    // The text with its styles as spans, shared by the window and the printed document.
    struct SStyledText;
    // The same text as a laid-out document, for printing. With `paper`, on that paper: the text
    // made smaller, and the paper turned to landscape, as far as its widest line needs to fit
    // across the page between the printout's margins (a wrapped row leaves its columns).
    void FillPrintBuffer(wxRichTextBuffer& buffer, wxPrintData* paper = nullptr) const;
    // The same document on the paper a print preview starts with, and its pages laid out for
    // the preview (none when the printing system cannot lay out a page).
    struct SPrintPreviewText
    {
        std::unique_ptr<wxRichTextBuffer> text;
        std::unique_ptr<wxPrintDialogData> paper;
        std::shared_ptr<const TvWin::STextPages> pages;
    };
    // Makes it a short piece at a time (the text built again on a thread of its own when it is
    // not held), the window's events handled between the pieces; past a moment a window shows
    // how far it is and takes a Cancel, the program's other windows disabled meanwhile. Empty
    // when the user cancelled: then nothing of it is left. The document a Cancel leaves half
    // made goes to `letGo` when one is given (freeing a long one takes seconds), else it is
    // freed here. The same when the machine's memory runs low while it is made (a preview
    // takes some ten times its text): the user is told, and the program is not left to be
    // killed for want of memory with its models unsaved.
    // What the machine has left to give, in bytes (its available memory unless a test says
    // otherwise): a preview stops once it is below a twentieth of the whole, or 512 MiB.
    static void SetMemoryLeftForTests(std::function<std::uint64_t()> left);
    std::optional<SPrintPreviewText> PreparePrintPreview(
        const std::function<void(std::unique_ptr<wxRichTextBuffer>)>& letGo = {});

    // Every second row of a table on the alternate background; read while building.
    bool IsUseAltBackColour() const { return m_bAltBackColour; }
    void SetUseAltBackColour(bool use) { m_bAltBackColour = use; }
    // The text's size in percent of the window's font.
    int GetFontScale() const { return m_iFontScale; }
    void SetFontScale(int percent);
    // Rebuilds the text and shows it.
    void Display() { RecreateOutputView(); }
    // Whether a long text is still being given to the window (a few turns of the event loop
    // after it was laid out; a short one is there at once).
    bool OutputPending() const;

    // Writes the text to `path`, the format taken from its extension (.rtf, .html, .txt,
    // .csv); a text shown streamed is written again into the file as it is produced, never
    // held whole. An empty path asks for the file. A failure is told in a box, or in automation
    // only by the result; the old file stays as it was. A text of kExportAwayBytes or more is
    // written away from the window's thread (not in automation), with its progress and a
    // Cancel in a window of its own, while ExportPending: the result then says whether it
    // started, and a failure is told when it ends.
    bool Export(const std::string& path, bool automation);
    static constexpr std::size_t kExportAwayBytes = std::size_t{1} << 20;
    bool ExportPending() const;
    // The file name the export's dialog proposes (none here).
    virtual std::string ExportFileName() const { return {}; }
    // Keeps the document as it is while an export away from the window's thread writes the
    // text again from it; the function returned lets it go.
    virtual std::function<void()> HoldDocumentForExport() { return {}; }

protected:
    void LayOutOutput() override;
    void ClearShownOutput() final;
    void StopReadingOutput() override;
    // For ProduceOutput: shows the markup that `produce` writes as it comes (laid out into the
    // window on this thread, a table at a time), and keeps `rewrite`, which writes the same
    // markup again, in place of it for printing, exporting and a new layout. False when
    // `produce` stopped: the window is then empty and nothing is kept. Without `produce` the
    // window stays empty (nobody is to see it) and `rewrite` is kept. `shown` is called after
    // each piece the window takes (a long table is laid out at once when it ends).
    bool ShowStreamed(const std::function<bool(ITvtMarkupSink&)>& produce, FRewrite rewrite,
                      const std::function<void()>& shown = {});

private:
    struct SFill;
    struct SExport;
    class CPrintFill;
    // The styled text as StyledText makes it, given up (by an exception) once `goOn` answers
    // false; `bytes` counts the text made so far.
    SStyledText StyledTextWhile(int bodyPoints, const std::function<bool()>& goOn, std::atomic<std::uint64_t>& bytes) const;
    void ExportAway(const std::string& target, const std::string& title);
    // The markup that `writer` hands over, written to `target` (on any thread).
    STvtExportResult WriteExport(const FRewrite& writer, const std::string& target, const std::string& title,
                                 const std::function<bool()>& goOn, const TvtExportWritten& written) const;
    void FinishExport();
    // Gives the window what the fill's worker has styled so far, for a short while.
    void FillSome();
    void AppendPiece(const SStyledText& piece);
    // Empties the window for a new fill, into the compact box or the styled one, and sets its
    // styles up; the body text's size.
    int StartFill(bool lazy);

    SStyledText StyledText(int bodyPoints) const;
    // The markup shown, laid out into `reader`, from what is held or written again; a text
    // written again stops early once `goOn` (when given) answers false.
    void ReadLaidOut(ITvtLaidOutReader& reader, const std::function<bool()>& goOn = {}) const;
    // The same text in pieces of about `pieceBytes` that end with a line, each handed to `take`
    // and then dropped; spans count characters from the start of the whole text, bytes from
    // the start of the piece. `goOn` as for ReadLaidOut.
    void StyledPieces(int bodyPoints, std::size_t pieceBytes, const std::function<void(const SStyledText&)>& take,
                      const std::function<bool()>& goOn = {}) const;
    int BodyPoints() const;

    wxWeakRef<CTvtTextBox> m_box;       // cleared when the window goes
    wxWeakRef<wxStyledTextCtrl> m_text; // the box's styled text box
    std::unique_ptr<SFill> m_fill;      // the text on its way to the window, and its styles
    std::unique_ptr<SExport> m_export;  // the text on its way to a file
    bool m_bAltBackColour = false;
    int m_iFontScale = 100;
    bool m_bShownStreamed = false; // ShowStreamed filled the window in this ProduceOutput
};

class CTvtViewGrid : public CTvtOutputView
{
public:
    CTvtViewGrid();
    ~CTvtViewGrid() override;

    wxGrid* CreateOutputWindow(wxWindow* parent);
    wxGrid* GetOutputWindow() const { return m_grid.get(); }

protected:
    void LayOutOutput() override;

private:
    wxWeakRef<wxGrid> m_grid; // cleared when the window goes
};

} // namespace Tarvex
