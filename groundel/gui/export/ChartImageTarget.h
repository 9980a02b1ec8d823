#pragma once

// The drawing surfaces of one chart export run and the writer of its files: JPEG and BMP are
// drawn into one 24-bit bitmap (drawn over for every chart), WMF into a new metafile per chart.
// BMP files take the display's bits per pixel, as a bitmap made for the display has them.
// Charts are painted by the charts' own painter, as their windows paint them.

#include "groundel/core/export/ChartImages.h"
#include "pellar/core/wmf/WmfWriter.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <memory>

class ChartImageTarget : public Groundel::Export::IChartImageTarget
{
public:
    ChartImageTarget() = default;
    ~ChartImageTarget() override { Release(); }

    bool Initialise(int kind, int width, int height) override;
    void Draw(Groundel::Charts::CResultsChart& chart) override;
    bool WriteImage(const std::filesystem::path& pathWithoutExtension) override;
    void Release() override;

    // The bitmap charts are drawn on (JPEG and BMP).
    const wxBitmap& Bitmap() const { return m_bitmap; }

private:
    int m_kind = 0;
    int m_bitCount = 32; // of BMP files
    wxSize m_size;
    wxBitmap m_bitmap;
    std::unique_ptr<wxMemoryDC> m_memory;
    std::unique_ptr<Tarvex::Wmf::CWmfWriter> m_metafile;
};

// Installs ChartImageTarget as the exporters' target (the program does this at start).
void InstallChartImageTargets();
