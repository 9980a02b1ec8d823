#pragma once

// The plot's drawing primitives: arrows, multi-line labels, callouts and hollow rectangles,
// with the geometry they compute kept apart so that it can be checked without a device.

#include "pellar/core/draw/Painter.h"

#include <array>
#include <string>
#include <vector>

namespace Tarvex::Plot
{

// The filled triangle of an arrowhead at `tip` pointing away from `tail` (logical units), for
// the scales sX, sY and the plot's y range.
std::array<Draw::SPoint, 3> ArrowHead(Draw::SPoint tip, Draw::SPoint tail, double sX, double sY, double yRange);

// The lines of a label (split at CR LF); the longest one (the first of equal ones) is returned,
// `lines` gets their number and `width` the longest line's length in characters.
std::string GetLabelHeightAndWidth(const std::string& text, int& lines, int& width);
std::vector<std::string> LabelLines(const std::string& text);

// Lines written downwards from the top left corner, each one text line's height below the last.
void DrawLabel(Draw::IPainter& dc, const std::string& text, Draw::SPoint topLeft);
void DrawArrow(Draw::IPainter& dc, Draw::SPoint tip, Draw::SPoint tail, double sX, double sY, double yRange);
void DrawHollowRect(Draw::IPainter& dc, Draw::SPoint corner, Draw::SPoint opposite);
// Where the callout's arrow leaves the label of `lines` lines whose longest line measures cx, cy.
Draw::SPoint CalloutAnchor(Draw::SPoint labelPoint, Draw::SPoint target, int cx, int cy, int lines);
void DrawCallout(Draw::IPainter& dc, const std::string& text, Draw::SPoint labelPoint, Draw::SPoint target,
                 double sX, double sY, double yRange);

} // namespace Tarvex::Plot
