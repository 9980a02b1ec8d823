/*
 * Moves the problem type and two options between the model and the form's own fields. Load
 * overwrites the fields and clears the modified flag; Apply writes them back once the document
 * agrees to give up its results, then marks the document modified and notifies the views.
 */
#include "groundel/core/dialogs/ProblemTypeForm.h"

#include "groundel/core/document/ViewHints.h"
#include "groundel/core/document/UndoInputParts.h"

namespace Groundel::Dialogs
{

void CProblemTypeForm::Load()
{
    const GroundelData& model = m_doc.Model();
    // Any type other than MINE shows as 0.
    problemIndex = model.GetGeneral().GetProblemType() == GeoGroundelGeneral::MINE ? 1 : 0;
    neglect = model.GetUtilityCalcOptions().GetNeglectBenificialContribution();
    smoothing = model.GetReEntrantCornerOptions().GetReEntrantCornerSmoothing();
    m_modified = false;
}

bool CProblemTypeForm::Apply()
{
    if (!m_doc.ConfirmResultsInvalidation(true))
    {
        // A refusal also discards the edits on screen.
        Load();
        return false;
    }
    GroundelData& model = m_doc.Model();
    const GeoGroundelGeneral::EProblemType before = model.GetGeneral().GetProblemType();
    const GeoGroundelGeneral::EProblemType type = problemIndex == 1 ? GeoGroundelGeneral::MINE : GeoGroundelGeneral::TUNNEL;
    // Logged while the model still holds the old values, so it must stay ahead of the setters.
    Tables::CInputPartsBefore(model, GroundelData::PART_SPECIFICATION).Log(m_doc.UndoLog());
    model.GetGeneral().SetProblemType(type);
    // Changing a copy of the stored options keeps the settings this form does not show.
    CUtilityCalculationOptions utility = model.GetUtilityCalcOptions();
    utility.SetNeglectBenificialContribution(neglect);
    model.SetUtilityCalcOptions(utility);
    CReEntrantCornerOptions corners = model.GetReEntrantCornerOptions();
    corners.SetReEntrantCornerSmoothing(smoothing);
    model.SetReEntrantCornerOptions(corners);
    m_modified = false;
    m_doc.SetModifiedFlag(true);
    m_doc.UpdateAllViews(this, kHintSpecification);
    // The explorer offers the records of one problem type: it follows a new type.
    if (type != before)
    {
        m_doc.RefreshInputExplorer(0);
    }
    return true;
}

CProblemTypeForm::EUpdate CProblemTypeForm::OnHint(long hint)
{
    switch (hint)
    {
    case kHintUnits: return kReload;
    case kHintAnalysisStarted:
    case kHintAnalysisFinished:
    case kHintAnalysisFailed: return kEnabling;
    default: return kIgnore;
    }
}

} // namespace Groundel::Dialogs
