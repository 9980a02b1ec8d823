#pragma once

// What the files of the 3D view share: the workers of the big grids and the small OpenGL
// helpers of its solids and legend.

#include "groundel/core/analysis/BackgroundJob.h"
#include "groundel/gui/view3d/View3DGraphics.h"

#include <GL/gl.h>

#include <map>
#include <memory>
#include <optional>

#include <wx/string.h>

namespace Groundel::View3D::Drawing
{

// The checkerboard of the strata and the soil interface: rows alternate AA.. and 55...
inline const GLubyte* StipplePattern()
{
    static GLubyte pattern[128];
    static bool made = false;
    if (!made)
    {
        for (int row = 0; row < 32; ++row)
        {
            for (int b = 0; b < 4; ++b)
            {
                pattern[row * 4 + b] = row % 2 == 0 ? 0xAA : 0x55;
            }
        }
        made = true;
    }
    return pattern;
}

inline void Vertex(const Vec3<float>& p)
{
    glVertex3f(p.x, p.y, p.z);
}

inline void Normal(const Vec3<float>& a, const Vec3<float>& b, const Vec3<float>& c)
{
    Vec3<double> n;
    COpenGLView::CalculateSurfaceNormal(Vec3<double>(a), Vec3<double>(b), Vec3<double>(c), n);
    COpenGLView::NormaliseVector(n);
    glNormal3f(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
}

} // namespace Groundel::View3D::Drawing

// The workers making big grids' arrays, one per grid: a new build of a grid cancels only that
// grid's build before.
struct C3DGraphics::SGridBuilds
{
    std::map<int, std::unique_ptr<Groundel::CBackgroundJob<Vistane::SGridScene>>> jobs;
    std::optional<wxString> statusBefore; // the status line the progress took over
};
