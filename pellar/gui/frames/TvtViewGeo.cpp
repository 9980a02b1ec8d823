#include "pellar/gui/frames/TvtViewGeo.h"

const wxString& CTvtViewGridGeo::FormattingOutputMarkup()
{
    static const wxString markup = "<h3><silver>Formatting output</colors></h3>";
    return markup;
}

void CTvtViewGridGeo::ProduceOutput()
{
    // A report whose window is gone has nothing current to show.
    if (!m_richView || !m_richView->GetOutputWindow())
    {
        SetOutput(FormattingOutputMarkup());
        return;
    }
    SetOutput(m_richView->GetOutput());
}
