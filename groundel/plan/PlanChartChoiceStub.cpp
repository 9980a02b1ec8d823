// Stand-ins for the chart choice dialogs of buildings, utilities and rail tracks: each answers
// Cancel, so a chart-mode click on those entities opens nothing yet. The real dialogs in
// groundel/dialogs/ChartChoiceDialogs.h replace this file.

#include <wx/window.h>

class CGroundelDoc;

namespace Groundel::Dialogs
{

bool ChooseBuildingResultsChart(wxWindow*, CGroundelDoc&, bool, int&, int&)
{
    return false;
}

bool ChooseUtilityResultsChart(wxWindow*, CGroundelDoc&, bool, int, int&, int&)
{
    return false;
}

bool ChooseRailTrackResultsChart(wxWindow*, CGroundelDoc&, int, int, int&)
{
    return false;
}

} // namespace Groundel::Dialogs
