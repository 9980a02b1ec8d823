/*
 * Keeps the surface of a chart image between calls made in order: Initialise picks the format,
 * Draw paints a chart and WriteImage saves it. Kinds 0 and 1 share one bitmap with a memory
 * context selected on it. Kind 2 has no surface until Draw creates a metafile, which the next
 * WriteImage uses up.
 */
#include "groundel/gui/export/ChartImageTarget.h"

#include "groundel/core/charts/ResultsChart.h"
#include "groundel/gui/export/WmfDC.h"
#include "tvwin/GrGraphView.h"
#include "tvwin/ImageFiles.h"

#include <wx/dcgraph.h>

bool ChartImageTarget::Initialise(int kind, int width, int height)
{
    // Drops the surface of an earlier run first, so that after a failed call WriteImage finds
    // nothing to save and returns false.
    Release();
    m_kind = kind;
    m_size = wxSize(width, height);
    if (kind < 0 || kind > 2 || width < 1 || height < 1)
    {
        return false;
    }
    if (kind == 2)
    {
        return true;
    }
    m_bitCount = Tarvex::TvWin::DisplayBitsPerPixel();
    m_bitmap.Create(width, height, 24);
    if (!m_bitmap.IsOk())
    {
        return false;
    }
    m_memory = std::make_unique<wxMemoryDC>(m_bitmap);
    if (!m_memory->IsOk())
    {
        Release();
        return false;
    }
    return true;
}

void ChartImageTarget::Draw(Groundel::Charts::CResultsChart& chart)
{
    chart.BeforeDrawing(std::nullopt);
    if (m_kind == 2)
    {
        m_metafile = std::make_unique<Tarvex::Wmf::CWmfWriter>(Tarvex::Draw::SPoint{0, 0}, m_size.x, m_size.y);
        // The context only refers to the metafile and ends with this block, while the metafile
        // stays for WriteImage.
        CWmfDC dc(*m_metafile, m_size);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        Tarvex::PaintGraph(dc, m_size, chart.Graph(), chart.Style());
        return;
    }
    if (!m_memory)
    {
        return;
    }
    wxGCDC dc(*m_memory);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    Tarvex::PaintGraph(dc, m_size, chart.Graph(), chart.Style());
}

bool ChartImageTarget::WriteImage(const std::filesystem::path& pathWithoutExtension)
{
    const std::filesystem::path path = Groundel::Export::WithImageExtension(pathWithoutExtension, m_kind);
    if (m_kind == 2)
    {
        if (!m_metafile)
        {
            return false;
        }
        const bool saved = m_metafile->Save(path);
        // Dropped even when saving failed, so a second WriteImage without a new Draw returns
        // false.
        m_metafile.reset();
        return saved;
    }
    if (!m_memory)
    {
        return false;
    }
    // The bitmap is read whole only once no context draws on it.
    m_memory->SelectObject(wxNullBitmap);
    const bool saved = m_kind == 0 ? MfcUtil::SaveBitmapToJPegFile(path, m_bitmap, 24, 85)
                                   : Tarvex::TvWin::WriteBitmapFile(m_bitmap, path, m_bitCount);
    // Selected again whether or not the file was written, so that the next chart can be drawn over
    // the same bitmap.
    m_memory->SelectObject(m_bitmap);
    return saved;
}

void ChartImageTarget::Release()
{
    m_metafile.reset();
    if (m_memory)
    {
        m_memory->SelectObject(wxNullBitmap);
        m_memory.reset();
    }
    m_bitmap = wxNullBitmap;
}

void InstallChartImageTargets()
{
    Groundel::Export::ChartImageTargets() = [] { return std::make_unique<ChartImageTarget>(); };
}
