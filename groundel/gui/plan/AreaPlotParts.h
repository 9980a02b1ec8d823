#pragma once

// What the files of the plan view share: its numbers, pens and result names, and the cache of
// traced contours with the job that traces a big grid's.

#include "groundel/core/analysis/BackgroundJob.h"
#include "groundel/core/plan/PlanContourBuild.h"
#include "groundel/gui/plan/AreaPlot.h"
#include "pellar/core/plot/Elements.h"

#include <wx/timer.h>

#include <cstdint>
#include <optional>
#include <string>

namespace Groundel::Plan::Drawing
{

inline constexpr int kLength = 2;
// The program's cursor shown over the grid in annotate mode.
inline constexpr int kAnnotateCursor = 217;

inline Tarvex::Draw::SPen Pen(Tarvex::Draw::Colour colour, int width)
{
    Tarvex::Draw::SPen pen;
    pen.colour = colour;
    pen.width = width;
    return pen;
}

inline constexpr int kDisplacement = 6;

inline std::string ResultName(Groundel::Plan::EResult r, bool prompt)
{
    switch (r)
    {
    case Groundel::Plan::EResult::Horizontal: return "Horizontal Displacement";
    case Groundel::Plan::EResult::Major: return prompt ? "Major Principal Strain" : "Major Strains";
    case Groundel::Plan::EResult::Minor: return prompt ? "Minor Principal Strain" : "Minor Strains";
    default: return "Vertical Settlement";
    }
}

} // namespace Groundel::Plan::Drawing

struct AreaPlot::SContourCache
{
    std::optional<Groundel::Plan::SContourBuild> built;
    std::optional<Groundel::Plan::SContourKey> pending;
    std::optional<Groundel::Plan::SContourBuild> arrived; // from the worker, not yet drawn
    // The copy for the pending key is to be taken in turns of the event loop after the paint.
    bool snapshotDue = false;
    // The part of that copy taken so far, and the timer that takes the next part: a closure
    // handed to the window's thread would run the parts one after the other in one go, as the
    // queue of such closures is emptied before anything else (a paint, a key) is looked at.
    std::optional<Groundel::Plan::SContourInput> copy;
    wxTimer nextPart;
    // Counts the builds taken, so that what was made of one is known as such.
    std::uint64_t builtSerial = 0;
    // The bands (or lines) of a build as the last paint drew them in one picture, and where.
    struct SPicture
    {
        std::uint64_t serial = 0;
        Groundel::Plan::SDeviceMapping mapping;
        Tarvex::Draw::SRect device;
        Tarvex::Draw::SImage image;
        bool fill = true; // the bands, else the lines
        bool SameAs(const SPicture& o) const
        {
            return serial == o.serial && fill == o.fill && mapping.ax == o.mapping.ax && mapping.bx == o.mapping.bx &&
                   mapping.ay == o.mapping.ay && mapping.by == o.mapping.by && device.left == o.device.left &&
                   device.top == o.device.top && device.right == o.device.right && device.bottom == o.device.bottom;
        }
    } picture;
    // The key whose tracing failed, and why: not traced again until something it depends on
    // changes, and said in the caption meanwhile.
    std::optional<Groundel::Plan::SContourKey> failed;
    std::string failure;
    Groundel::CBackgroundJob<Groundel::Plan::SContourBuild> job;

    // The worker only wakes the window; everything else happens on the window's thread.
    explicit SContourCache(AreaPlot& view)
        : nextPart(&view), job([&view](std::function<void()> news) { view.CallAfter(std::move(news)); })
    {
    }
};
