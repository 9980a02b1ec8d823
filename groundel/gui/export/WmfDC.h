#pragma once

// A device context that records what is drawn on it into a placeable metafile, so that the
// charts' one painter draws the metafile as it draws a bitmap. One device pixel is one unit of
// the metafile; the picture's box is 0, 0, width, height. Text is measured on a screen-
// compatible memory context with the same font.

#include "pellar/core/wmf/WmfWriter.h"

#include <wx/dc.h>

class CWmfDC : public wxDC
{
public:
    CWmfDC(Tarvex::Wmf::CWmfWriter& writer, const wxSize& size);
};
