#pragma once

// The contour-interval dialog (resource 265) and the vector-scale dialog (resource 267) of the
// plan view: one number each, refused unless it is positive.

#include <string>

class wxWindow;

namespace Groundel::Plan
{

// True on OK with a usable value in `value`.
bool RunIntervalDlg(wxWindow* parent, const std::string& label, float& value);
bool RunScaleDlg(wxWindow* parent, const std::string& unit, float& value);

} // namespace Groundel::Plan
