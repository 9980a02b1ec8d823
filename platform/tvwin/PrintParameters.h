#pragma once

// How graphics and text are printed: on a plain page or on the calculation sheet with its title
// block. One set each for the process, as the print set-up leaves it; settings section "Print",
// values "GraphicsOnSheet" and "TextOnSheet".

namespace Tarvex
{

class CPrintParam
{
public:
    bool IsSheet() const { return m_bSheet; }
    void SetSheet(bool sheet) { m_bSheet = sheet; }

private:
    bool m_bSheet = false;
};

// The graphics print parameters, read from the settings on first use.
CPrintParam& GetGraphicsPrintParameters();
// Stores the choice for later sessions.
void SaveGraphicsPrintParameters();
// The text print parameters (the text output report), likewise.
CPrintParam& GetTextPrintParameters();
void SaveTextPrintParameters();

} // namespace Tarvex
