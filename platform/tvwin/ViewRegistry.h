#pragma once

// The views of one document, as the windowing library knows them: each with its template
// slot and its window title. Finding and closing views goes through here, so that closing the
// result windows of one document never touches another document's windows.

#include <string>
#include <vector>

namespace Tarvex::TvWin
{

class ITarvexView
{
public:
    virtual ~ITarvexView() = default;
    virtual int TemplateSlot() const = 0;
    virtual std::string ViewTitle() const = 0;
    // Closes the view's frame; the view leaves the registry as it goes.
    virtual void CloseView() = 0;
    // Stores an entry the user is still typing (a table's open row) before the document is
    // saved, closed or analysed: false when the entry was refused and stays open.
    virtual bool CommitEdits() { return true; }
    // Asked for again while open: brings what it shows up to date and says true, or says
    // false when it cannot show what is asked now, and a view of its own is opened for that.
    virtual bool Reopen() { return true; }
};

class CViewRegistry
{
public:
    void Add(ITarvexView* view);
    void Remove(ITarvexView* view);
    const std::vector<ITarvexView*>& Views() const { return m_views; }

    // The first view of the slot, or null.
    ITarvexView* FindSlot(int slot) const;
    // The first view whose title is the text (exact) or starts with it (not exact), or null.
    ITarvexView* FindTitle(const std::string& title, bool exact) const;
    // Closes every view with that title once each; the number closed. Views closed here are
    // closed by the program, never by the user: they leave the document open and unasked.
    int CloseTitle(const std::string& title);
    // True while CloseTitle closes views.
    bool ClosingByProgram() const { return m_closingByProgram; }
    // CommitEdits of every view, stopping at the first that refuses: false then.
    bool CommitEdits() const;

private:
    std::vector<ITarvexView*> m_views;
    bool m_closingByProgram = false;
};

} // namespace Tarvex::TvWin
