#pragma once

// The report's output views: CTvtViewGeo is the rich-text report base; CTvtViewGridGeo shows
// the markup of one linked report as a grid ("Grid Output"). The link is weak: closing the
// report clears it, so the grid never reaches a deleted report.

#include "tvwin/TvtView.h"

#include <wx/weakref.h>

class CTvtViewGeo : public Tarvex::CTvtView
{
public:
    CTvtViewGeo() = default;
    ~CTvtViewGeo() override = default;

private:
    void* m_pUnused = nullptr;
};

class CTvtViewGridGeo : public Tarvex::CTvtViewGrid
{
public:
    CTvtViewGridGeo() = default;

    void SetRichView(CTvtViewGeo* view) { m_richView = view; }
    CTvtViewGeo* GetRichView() const { return m_richView.get(); }

    wxString WindowTitle() const override { return "Grid Output"; }

    static const wxString& FormattingOutputMarkup();

protected:
    void ProduceOutput() override;

private:
    wxWeakRef<CTvtViewGeo> m_richView;
};
