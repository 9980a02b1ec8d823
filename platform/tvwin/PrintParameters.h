#pragma once

// How graphics are printed: on a plain page or on the calculation sheet with its title block.
// One set for the process, as the print set-up leaves it; settings section "Print", value
// "GraphicsOnSheet".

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

} // namespace Tarvex
