#pragma once

// The seam between the chart exporters and the pictures: an image target draws one chart at a
// time on its surface and writes what it drew as a file. The window side draws with the
// charts' painter into a bitmap or a metafile; tests put a recording target here.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Groundel::Charts
{
class CResultsChart;
}

namespace Groundel::Export
{

// Image kinds: 0 JPEG, 1 BMP, 2 WMF; the extension of each, by kind.
inline constexpr const char* kChartImageExtensions[] = {".jpg", ".bmp", ".wmf"};
inline constexpr int kMinImageSide = 10;
inline constexpr int kMaxImageSide = 2000;

class IChartImageTarget
{
public:
    virtual ~IChartImageTarget() = default;
    // Makes the surfaces of one run; false when they cannot be made (nothing can be drawn).
    virtual bool Initialise(int kind, int width, int height) = 0;
    // Draws the chart as it stands on the surface (a new picture for WMF).
    virtual void Draw(Charts::CResultsChart& chart) = 0;
    // Writes the current picture to the path plus the kind's extension, beside it first and
    // then renamed over it; false when the file was not written.
    virtual bool WriteImage(const std::filesystem::path& pathWithoutExtension) = 0;
    virtual void Release() = 0;
};

using ChartImageTargetFactory = std::function<std::unique_ptr<IChartImageTarget>()>;

// The factory the program installs (the window side's target); empty until then, and an
// exporter without a target draws no picture.
ChartImageTargetFactory& ChartImageTargets();

// The path with the kind's extension appended (never replacing a dot in the name).
std::filesystem::path WithImageExtension(const std::filesystem::path& path, int kind);

} // namespace Groundel::Export
