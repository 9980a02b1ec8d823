#pragma once

// What the circular and polygonal excavation dialogs do around their working list apart from
// their windows: which controls are enabled, the question "save the changes made to this
// excavation?" and what each answer keeps, and the New, Copy, select and Rename commands.
// The two dialogs differ only in the few points that SExcavationFlowKind names.

#include "groundel/core/dialogs/ExcavationDialogRules.h"
#include "tvwin/core/PromptService.h"

#include <optional>
#include <string>
#include <vector>

namespace Groundel::Dialogs
{

inline constexpr const char* kTitleNewExcavation = "New Excavation";
inline constexpr const char* kTitleRenameExcavation = "Rename Excavation";
inline constexpr const char* kPromptExcavationName = "Excavation Name";

// ---- enabling
struct SExcavationControls
{
    bool add = false;    // New
    bool copy = false;   // Copy
    bool remove = false; // Delete
    bool names = false;  // the name list
    bool rename = false;
    bool values = false; // curves, contribution and the values of the excavation
    bool applyToLevel = false;
    bool level = false; // the level the surface curves are applied down to
};
// `surfaceOnly`: a curve of the excavation gives surface movements only; `applyChecked`: the
// box that applies them down to a level is ticked.
SExcavationControls ExcavationControls(bool empty, bool single, bool surfaceOnly, bool applyChecked);

// ---- the commands
// The message that refuses a name another excavation has.
void ShowNameExists(const std::string& name);

struct SExcavationFlowKind
{
    const char* saveQuestion;
    // Declining the save question puts the whole excavation back as it was loaded (circular);
    // otherwise the edits stay in the working list for OK to store (the polygonal dialog's
    // grids write their rows into it as they are edited).
    bool declineRestores;
    // The values shown are read before New also when the list is empty.
    bool readsWhenEmpty;
    // Copy clears the changed flag before its save question, as New and select do.
    bool copyClearsChanged;
    // Selecting another excavation checks the values shown only when they have changed.
    bool selectChecksOnlyChanged;
    // A new or copied excavation counts as changed until it is saved.
    bool addedIsChanged;
};
inline constexpr SExcavationFlowKind kCircularFlow{kSaveCircularQuestion, true, false, true, false, false};
inline constexpr SExcavationFlowKind kPolygonalFlow{kSavePolygonalQuestion, false, true, false, true, true};

// What the flow needs of its dialog.
template <class Excavation> class IExcavationFlowOwner
{
public:
    virtual ~IExcavationFlowOwner() = default;
    // Takes in the values shown; false (after its message) when a number cannot be read.
    virtual bool ReadShown() = 0;
    // The dialog's checks of the current excavation; false after their messages.
    virtual bool CheckShown() = 0;
    // Writes the values taken in into the current excavation.
    virtual void WriteShown() = 0;
    // Asked once the user agreed to save; false ends the command with nothing saved.
    virtual bool ConfirmSave() { return true; }
    // Saving invalidates the analysis: false when the user keeps the results.
    virtual bool ResultsGiveWay() = 0;
    // The whole working list goes into the model.
    virtual void Store(const std::vector<Excavation>& list) = 0;
    // The name box: nothing on Cancel.
    virtual std::optional<std::string> AskName(const std::string& title, const std::string& prompt,
                                               const std::string& proposal) = 0;
    // The window shows the names of the list again.
    virtual void ShowNames() = 0;
    // The window loads the current excavation into its controls.
    virtual void ShowCurrent() = 0;
    // A new (`fresh`) or copied excavation has become the current one.
    virtual void ShowAdded(bool fresh) = 0;
    // The window shows the values taken in again (a select that did not go through).
    virtual void ShowValues() = 0;
    // The window applies the enabling rules again.
    virtual void ShowStates() = 0;
};

template <class Excavation> class CExcavationEditFlow
{
public:
    CExcavationEditFlow(const SExcavationFlowKind& kind, IExcavationFlowOwner<Excavation>& owner)
        : m_kind(kind), m_owner(owner)
    {
    }

    void New()
    {
        if ((m_kind.readsWhenEmpty || !list.Empty()) && !m_owner.ReadShown())
        {
            return;
        }
        if (!list.Empty() && !m_owner.CheckShown())
        {
            return;
        }
        if (list.changed && !AskSave(true))
        {
            return;
        }
        // A name in use is refused and asked for again.
        ENamedAdd added = ENamedAdd::Clash;
        while (added == ENamedAdd::Clash)
        {
            added = AddNamed(kTitleNewExcavation, Excavation());
        }
        Added(added, true);
    }

    void Copy()
    {
        if (!list.HasCurrent() || !m_owner.ReadShown() || !m_owner.CheckShown())
        {
            return;
        }
        if (list.changed && !AskSave(m_kind.copyClearsChanged))
        {
            return;
        }
        const ENamedAdd added =
            AddNamed(MakeCopyName(list.Names(), list.Current().GetName()), list.Current());
        if (added == ENamedAdd::Clash)
        {
            New();
            return;
        }
        Added(added, false);
    }

    void Select(int position)
    {
        const bool valid =
            m_owner.ReadShown() && position >= 0 && position < static_cast<int>(list.list.size());
        if (!valid || ((list.changed || !m_kind.selectChecksOnlyChanged) && !m_owner.CheckShown()) ||
            (list.changed && !AskSave(true)))
        {
            m_owner.ShowValues();
            return;
        }
        list.Select(position);
        m_owner.ShowCurrent();
    }

    // Asks again until the name is free or the box is cancelled; true when renamed.
    bool Rename()
    {
        if (!list.HasCurrent())
        {
            return false;
        }
        for (;;)
        {
            const auto name =
                m_owner.AskName(kTitleRenameExcavation, kPromptExcavationName, list.Current().GetName());
            if (!name)
            {
                return false;
            }
            if (list.RenameCurrent(*name))
            {
                m_owner.ShowNames();
                return true;
            }
            ShowNameExists(*name);
        }
    }

    // The question with what its answers keep; false when the command ends (a save that the
    // owner's confirmation stopped).
    bool AskSave(bool clearChanged)
    {
        if (clearChanged)
        {
            list.changed = false;
        }
        if (Tarvex::TvWin::MessageBox(m_kind.saveQuestion, Tarvex::TvWin::kOkCancel) ==
            Tarvex::TvWin::kAnswerOk)
        {
            if (!m_owner.ConfirmSave())
            {
                return false;
            }
            Save();
        }
        else if (m_kind.declineRestores)
        {
            list.Restore();
            m_owner.ShowCurrent();
        }
        // Otherwise declining stores nothing in the model and the edits stay in the working
        // list; the values shown but not yet written give way to the next excavation's.
        return true;
    }

    // The current excavation's values, then the whole list, into the model (unless the user
    // keeps the analysis results).
    void Save()
    {
        m_owner.WriteShown();
        if (!m_owner.ResultsGiveWay())
        {
            return;
        }
        m_owner.Store(list.list);
        list.Loaded();
    }

    CExcavationWorkingList<Excavation> list;

private:
    enum class ENamedAdd
    {
        Added,
        Cancelled,
        Clash
    };

    // The name box, then `pattern` under the name at the end of the list.
    ENamedAdd AddNamed(const std::string& proposal, Excavation pattern)
    {
        const auto name = m_owner.AskName(kTitleNewExcavation, kPromptExcavationName, proposal);
        if (!name)
        {
            return ENamedAdd::Cancelled;
        }
        if (NameInUse(list.Names(), *name))
        {
            ShowNameExists(*name);
            return ENamedAdd::Clash;
        }
        pattern.SetName(*name);
        list.Append(pattern);
        m_owner.ShowNames();
        return ENamedAdd::Added;
    }

    void Added(ENamedAdd added, bool fresh)
    {
        if (added == ENamedAdd::Added)
        {
            m_owner.ShowAdded(fresh);
            if (m_kind.addedIsChanged)
            {
                list.changed = true;
            }
        }
        m_owner.ShowStates();
    }

    const SExcavationFlowKind m_kind;
    IExcavationFlowOwner<Excavation>& m_owner;
};

} // namespace Groundel::Dialogs
