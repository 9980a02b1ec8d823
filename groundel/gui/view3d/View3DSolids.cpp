// The solids of the 3D view: excavations, tunnels, mines, buildings, utilities, rail tracks
// and polylines.
#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundel/gui/view3d/View3DDrawing.h"
#include "groundel/core/document/UndoInputParts.h"
#include "groundel/core/view3d/SceneRules.h"

#include <GL/glu.h>

#include <cmath>
#include <optional>

using namespace Groundel::View3D;
using Tarvex::Data::CGraphicSettings;
using Vistane::Colour;
using namespace Groundel::View3D::Drawing;

// ---- renderers

void C3DGraphics::Lighting(bool on) const
{
    // A request for lighting gives way to the view's setting, so callers can pass true without
    // testing it; with the setting at 0 the solids take their plain colours.
    if (on && Settings()->GetLighting())
    {
        glEnable(GL_LIGHTING);
    }
    else
    {
        glDisable(GL_LIGHTING);
    }
}

// Solids are drawn twice: pass 0 gives black outlines, pass 1 the coloured faces with blending.
// The result tells the caller whether to draw the pass. In wireframe pass 1 is refused and the
// callers leave their loop, so its faces are not drawn.
bool C3DGraphics::BeginSolidPass(int pass, bool wire) const
{
    if (pass == 1)
    {
        // Input mode manages blending for its whole scene.
        if (!m_bGraphicInput)
        {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        return !wire;
    }
    return true;
}

// Undoes only what BeginSolidPass switched on; in input mode blending belongs to the whole scene
// and stays as it is.
void C3DGraphics::EndSolidPass(int pass) const
{
    if (pass == 1 && !m_bGraphicInput)
    {
        glDisable(GL_BLEND);
    }
}

// Takes the start in model coordinates and scales it here, but radius and height must come already
// scaled. The direction d only turns the cylinder; its size comes from the radius and height.
void C3DGraphics::Cylinder(const Vec3<double>& from, const Vec3<double>& d, double radius, double height, bool wire,
                           Colour colour, bool pipe)
{
    // Written as a negated comparison so that a height of NaN is refused along with zero and
    // negative ones.
    if (!m_viewQuadric || !(height > 0.0) || !Finite(from) || !Finite(d))
    {
        return;
    }
    SetMaterialColour(wire ? kBlack : colour);
    const SAxisRotation r = RotationOntoZ(d);
    // OpenGL applies these steps to a vertex in reverse: the unit cylinder, which runs from z = 0
    // to 1, is scaled, then turned, then moved to its start. Another order would stretch it askew
    // or swing it about the wrong point.
    glPushMatrix();
    const Vec3<double> p = Scaled(from);
    glTranslated(p.x, p.y, p.z);
    glRotated(r.degrees, r.axis.x, r.axis.y, r.axis.z);
    // The normals come out whole again: the frame normalises them.
    glScaled(radius, radius, height);
    const int kind = wire ? 1 : pipe ? 2 : 0;
    // A list number of 0 means that nothing is recorded; the same mesh is then drawn directly, so
    // the shape does not depend on the lists.
    if (const unsigned unit = m_unitCylinders[kind]; unit != 0)
    {
        glCallList(unit);
    }
    else
    {
        UnitCylinder(kind);
    }
    glPopMatrix();
}

namespace
{
// A building's bauble: round enough at the size it is drawn, and few quads for a thousand.
constexpr int kSphereSlices = 16;
// 16 slices by 12 stacks make 192 facets. The recorded sphere and the one drawn directly both use
// these numbers, so they look alike.
constexpr int kSphereStacks = 12;
} // namespace

// Kind 0 is solid, 1 is wire and 2 is a pipe, as Cylinder chooses them. The quadric is shared with
// the sphere, so its draw style and normals are set on each call and not assumed from the last
// one. Radius and height must stay 1, because Cylinder scales by the real sizes.
void C3DGraphics::UnitCylinder(int kind) const
{
    gluQuadricDrawStyle(m_viewQuadric, kind == 1 ? GLU_LINE : GLU_FILL);
    gluQuadricNormals(m_viewQuadric, GLU_SMOOTH);
    switch (kind)
    {
    case 1:
        gluCylinder(m_viewQuadric, 1.0, 1.0, 1.0, 16, 8);
        break;
    case 2:
        // Lit the same along a short pipe: one ring of quads does.
        gluCylinder(m_viewQuadric, 1.0, 1.0, 1.0, 16, 1);
        break;
    default:
        // Lighting is worked out at the vertices, so the 32 rings let the shading change along a
        // long solid. That makes 1024 quads against 16 for a pipe.
        gluCylinder(m_viewQuadric, 1.0, 1.0, 1.0, 32, 32);
    }
}

// Needs a current OpenGL context and the quadric. It can be called again: lists that exist are
// kept, and one that could not be made is tried once more.
void C3DGraphics::RecordUnitCylinders()
{
    for (int kind = 0; kind < 3; ++kind)
    {
        unsigned& list = m_unitCylinders[kind];
        // The order of the tests counts: glGenLists runs only when there is no list yet and there
        // is a quadric to fill it. Its 0 on failure leaves the entry at 0, which sends Cylinder to
        // direct drawing.
        if (list != 0 || !m_viewQuadric || (list = glGenLists(1)) == 0)
        {
            continue;
        }
        // GL_COMPILE records without drawing, so nothing appears on the screen here. The quadric's
        // style settings act at once and are not part of the list; the vertices made with them
        // are.
        glNewList(list, GL_COMPILE);
        UnitCylinder(kind);
        glEndList();
    }
    if (m_unitSphere == 0 && m_viewQuadric && (m_unitSphere = glGenLists(1)) != 0)
    {
        glNewList(m_unitSphere, GL_COMPILE);
        gluQuadricDrawStyle(m_viewQuadric, GLU_FILL);
        gluQuadricNormals(m_viewQuadric, GLU_SMOOTH);
        gluSphere(m_viewQuadric, 1.0, kSphereSlices, kSphereStacks);
        glEndList();
    }
}

void C3DGraphics::DrawPolygonalExcavations()
{
    const GroundelData& m = *Model();
    const int stage = ResultStage();
    const bool wire = Settings()->GetWireFrame();
    Lighting(true);
    for (int i = 1; i <= m.NumPolygonalExcavations(); ++i)
    {
        if (!m.GetPolygonalExcavationVisibility(i - 1) || !m.IsPolygonalExcavationInStage(i, stage))
        {
            continue;
        }
        const std::vector<SCorner> corners = PolygonalExcavationCorners(m, stage, i);
        const float top = static_cast<float>(m.GetPolygonalExcavation(i).GetSurfaceLevel());
        const auto at = [this](const SCorner& c, float z)
        { return Vec3<float>(Scaled({c.plan.x, c.plan.y, static_cast<double>(z)})); };
        // One coordinate that is not finite drops the whole excavation, since each corner is
        // shared by the base and two walls.
        bool finite = std::isfinite(top);
        for (const SCorner& c : corners)
        {
            finite = finite && std::isfinite(c.plan.x) && std::isfinite(c.plan.y) && std::isfinite(c.base);
        }
        // The base normal below reads the last three corners; with fewer, the unsigned n - 3 would
        // wrap round to a huge index.
        if (!finite || corners.size() < 3)
        {
            continue;
        }
        const std::size_t n = corners.size();
        for (int pass = 0; pass < 2; ++pass)
        {
            if (!BeginSolidPass(pass, wire))
            {
                break;
            }
            const GLenum mode = pass == 0 ? GL_LINE_STRIP : GL_POLYGON;
            SetMaterialColour(pass == 0 ? kBlack : kExcavationColour);
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
            glBegin(mode);
            for (std::size_t k = 0; k < n; ++k)
            {
                // With 4 corners the normal comes from corners 3, 2 and 1 and is the same for each
                // vertex, so the base is shaded as flat even where the corner levels differ.
                Normal(at(corners[n - 1], static_cast<float>(corners[n - 1].base)),
                       at(corners[n - 2], static_cast<float>(corners[n - 2].base)),
                       at(corners[n - 3], static_cast<float>(corners[n - 3].base)));
                Vertex(at(corners[k], static_cast<float>(corners[k].base)));
            }
            glEnd();
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
            for (std::size_t j = 0; j < n; ++j)
            {
                const SCorner& a = corners[j];
                const SCorner& b = corners[(j + 1) % n];
                Normal(at(b, static_cast<float>(b.base)), at(b, top), at(a, top));
                glBegin(mode);
                // As a strip this leaves out the upright at a, which the neighbouring wall draws
                // as its own b side. The last wall also draws the base edge from the last corner
                // to the first, which the base strip leaves open.
                Vertex(at(a, top));
                Vertex(at(b, top));
                Vertex(at(b, static_cast<float>(b.base)));
                Vertex(at(a, static_cast<float>(a.base)));
                glEnd();
            }
            EndSolidPass(pass);
        }
    }
    glDisable(GL_LIGHTING);
}

void C3DGraphics::DrawCircularExcavations()
{
    const GroundelData& m = *Model();
    const int stage = ResultStage();
    const bool wire = Settings()->GetWireFrame();
    const double sx = m_axisScale[0], sy = m_axisScale[1], sz = m_axisScale[2];
    Lighting(true);
    for (int i = 1; i <= m.NumCircularExcavations(); ++i)
    {
        if (!m.GetCircularExcavationVisibility(i - 1) || !m.IsCircularExcavationInStage(i, stage))
        {
            continue;
        }
        const CCircularExcavation& e = m.GetCircularExcavation(i);
        const double base = m.GetStageDependentProperty(stage, 2, i, 0, -1);
        const double surface = e.GetSurfaceLevel();
        // Already scaled, by x in both plan directions, so the rim stays a circle.
        const double r = e.GetDiameter() * 0.5 * sx;
        const double cx = e.GetCentre().x * sx, cy = e.GetCentre().y * sy;
        if (!std::isfinite(base) || !std::isfinite(surface) || !std::isfinite(r) || !std::isfinite(cx) ||
            !std::isfinite(cy))
        {
            continue;
        }
        const auto rim = [&](int k)
        {
            const double angle = k * 2.0 * M_PI / 1000.0;
            return Vec3<float>(static_cast<float>(cx + r * std::cos(angle)), static_cast<float>(cy + r * std::sin(angle)),
                               static_cast<float>(base * sz));
        };
        for (int pass = 0; pass < 2; ++pass)
        {
            if (!BeginSolidPass(pass, wire))
            {
                break;
            }
            SetMaterialColour(pass == 0 ? kBlack : kExcavationColour);
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
            glBegin(pass == 0 ? GL_LINE_STRIP : GL_POLYGON);
            Normal(rim(2), rim(1), rim(0));
            for (int k = 0; k < 1000; ++k)
            {
                Vertex(rim(k));
            }
            glEnd();
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
            const double height = surface - base;
            // A base at or above the surface leaves no wall to draw, only the disc.
            if (height > 0.0)
            {
                // The start goes in unscaled because Cylinder scales it, while r and the height
                // are scaled here.
                Cylinder({e.GetCentre().x, e.GetCentre().y, base}, {0.0, 0.0, 1.0}, r, height * sz, wire,
                         kExcavationColour);
            }
            EndSolidPass(pass);
        }
    }
    glDisable(GL_LIGHTING);
}

void C3DGraphics::DrawTunnels()
{
    const GroundelData& m = *Model();
    const int stage = ResultStage();
    const bool wire = Settings()->GetWireFrame();
    Lighting(true);
    for (int i = 1; i <= m.NumTunnels(); ++i)
    {
        if (!m.GetTunnelVisibility(i - 1) || !m.IsTunnelInStage(i, stage))
        {
            continue;
        }
        const GeoTunnel& t = m.GetTunnel(i);
        const Vec3<double> p1(t.GetXCentreLine1(), t.GetYCentreLine1(), t.GetZCentreLine1());
        const Vec3<double> p2(t.GetXCentreLine2(), t.GetYCentreLine2(), t.GetZCentreLine2());
        const double diameter = m.GetStageDependentProperty(stage, 0, i, 0, -1);
        if (!Finite(p1) || !Finite(p2) || !std::isfinite(diameter))
        {
            continue;
        }
        const Vec3<double> d = p2 - p1;
        // Measured between the scaled ends, as Cylinder expects; two equal ends give 0, and
        // Cylinder then draws nothing.
        const double length = (Scaled(p2) - Scaled(p1)).Length();
        Cylinder(p1, d, 0.5 * diameter * m_axisScale[0], length, wire, kTunnelColour);
        // Only tunnels with this derivation go on to the soil interface, a stippled band as long
        // and as wide as the tunnel.
        if (t.GetkDerivation(0) != GeoTunnel::K_SELBY)
        {
            continue;
        }
        // Perpendicular to the tunnel in plan: a run of (0, 10) gives (10, 0), which its length
        // turns into (1, 0). A vertical tunnel has no plan direction, so the vector becomes zero
        // instead of being divided by zero.
        Vec3<double> n(d.y, -d.x, 0.0);
        const double nl = n.Length();
        n = nl < 1.1920929e-7 ? Vec3<double>() : n / nl;
        const Vec3<double> h = n * (diameter / 2.0);
        const double l1 = t.GetSoilInterfaceLevel1(), l2 = t.GetSoilInterfaceLevel2();
        // The corners go out along one side and back along the other, so the polygon does not
        // cross itself; each end takes its own interface level.
        const Vec3<float> band[] = {Vec3<float>(Scaled({p1.x - h.x, p1.y - h.y, l1})),
                                    Vec3<float>(Scaled({p2.x - h.x, p2.y - h.y, l2})),
                                    Vec3<float>(Scaled({p2.x + h.x, p2.y + h.y, l2})),
                                    Vec3<float>(Scaled({p1.x + h.x, p1.y + h.y, l1}))};
        SetMaterialColour(kStrataColour);
        glEnable(GL_POLYGON_STIPPLE);
        // Stippling acts on filled polygons only, so this outline is drawn whole; repeating the
        // first point closes it.
        glBegin(GL_LINE_STRIP);
        for (const Vec3<float>& v : band)
        {
            Vertex(v);
        }
        Vertex(band[0]);
        glEnd();
        glPolygonStipple(StipplePattern());
        glBegin(GL_POLYGON);
        for (const Vec3<float>& v : band)
        {
            Vertex(v);
        }
        glEnd();
        glDisable(GL_POLYGON_STIPPLE);
    }
    glDisable(GL_LIGHTING);
}

void C3DGraphics::DrawMines()
{
    const GroundelData& m = *Model();
    const bool wire = Settings()->GetWireFrame();
    Lighting(true);
    for (int i = 1; i <= m.NumMines(); ++i)
    {
        if (!m.GetMineVisibility(i - 1))
        {
            continue;
        }
        const GeoMine& mine = m.GetMine(i);
        // Corners count from 1 as in GetCornerCoords, so column 0 stays unused; the four rows are
        // the mine's levels.
        Vec3<float> P[4][5];
        bool finite = true;
        for (int l = 0; l < 4; ++l)
        {
            for (int c = 1; c <= 4; ++c)
            {
                const Vec3<double> corner = mine.GetCornerCoords(static_cast<GeoMine::EMineLevel>(l), c);
                finite = finite && Finite(corner);
                P[l][c] = Vec3<float>(Scaled(corner));
            }
        }
        if (!finite)
        {
            continue;
        }
        // One routine serves outline and face: repeating a closes the strip and adds no area to
        // the polygon. The three points for the normal are given apart from the corners, so each
        // call decides which way its face looks.
        const auto face = [](GLenum mode, const Vec3<float>& a, const Vec3<float>& b, const Vec3<float>& c,
                             const Vec3<float>& d, const Vec3<float>& na, const Vec3<float>& nb,
                             const Vec3<float>& nc)
        {
            Normal(na, nb, nc);
            glBegin(mode);
            Vertex(a);
            Vertex(b);
            Vertex(c);
            Vertex(d);
            Vertex(a);
            glEnd();
        };
        for (int pass = 0; pass < 2; ++pass)
        {
            if (!BeginSolidPass(pass, wire))
            {
                break;
            }
            const GLenum mode = pass == 0 ? GL_LINE_STRIP : GL_POLYGON;
            SetMaterialColour(pass == 0 ? kBlack : kMineColour);
            // The two end faces take their normal points in opposite turns, 1, 4, 3 here and 4, 1,
            // 2 for the next, so their normals point opposite ways.
            face(mode, P[0][1], P[0][2], P[0][3], P[0][4], P[0][1], P[0][4], P[0][3]);
            face(mode, P[1][1], P[1][2], P[1][3], P[1][4], P[1][4], P[1][1], P[1][2]);
            for (int c = 1; c <= 4; ++c)
            {
                // The next corner round the mine: 1 goes to 2, and 4 goes back to 1.
                const int d = c % 4 + 1;
                face(mode, P[0][c], P[0][d], P[1][d], P[1][c], P[0][d], P[1][d], P[1][c]);
            }
            EndSolidPass(pass);
        }
        SetMaterialColour(kStrataColour);
        glEnable(GL_POLYGON_STIPPLE);
        for (int pass = 0; pass < 2; ++pass)
        {
            // The bands from level 1 to 2 and from 2 to 3 get side faces only. Neither pass asks
            // BeginSolidPass, so they are filled in wireframe too.
            for (int l = 1; l <= 2; ++l)
            {
                for (int c = 1; c <= 4; ++c)
                {
                    const int d = c % 4 + 1;
                    if (pass == 1)
                    {
                        glPolygonStipple(StipplePattern());
                    }
                    face(pass == 0 ? GL_LINE_STRIP : GL_POLYGON, P[l][c], P[l][d], P[l + 1][d], P[l + 1][c], P[l][d],
                         P[l + 1][d], P[l + 1][c]);
                }
            }
        }
    }
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_LIGHTING);
}

// A run of one symbol, begun and ended here, so colour and blending are settled when it returns.
void C3DGraphics::DrawBuildingSymbol(Colour colour, const Vec3<float>& b, const Vec3<float>& bf,
                                     const Vec3<float>& bu, bool legend)
{
    SSymbolRun run;
    DrawBuildingSymbol(run, colour, b, bf, bu, legend);
    EndBuildingSymbols(run);
}

// Adds one symbol to a run. The caller keeps one SSymbolRun across its symbols and must finish
// with EndBuildingSymbols, because the last colour and an opaque symbol's blending are only noted
// here. The points must be scaled already: b is the corner from which bf and bu give the two edge
// vectors.
void C3DGraphics::DrawBuildingSymbol(SSymbolRun& run, Colour colour, const Vec3<float>& b, const Vec3<float>& bf,
                                     const Vec3<float>& bu, bool legend)
{
    const GroundelData& m = *Model();
    const CGraphicSettings& s = *Settings();
    const Vec3<float> f = bf - b;
    const Vec3<float> u = bu - b;
    const std::vector<SFace> faces = BuildingSymbolFaces(b, f, u);
    if (faces.empty())
    {
        return;
    }
    const bool results = m.ResultsExist(ResultStage());
    const bool fill = s.GetBuildingDamageResultsFill() != 0;
    const bool bauble = s.GetBuildingDamageResultsBauble() != 0;
    // Wireframe gives way in the legend and where damage results are to fill the symbols, since a
    // fill colour needs faces to show on.
    const bool wire = s.GetWireFrame() && !legend && !(results && fill);
    // Blending shows what lies behind a translucent symbol; an opaque one blends to its own
    // colours, so blending stays as it is and a run of opaque symbols holds nothing but
    // vertices: OpenGL draws it in a few calls, where a state change a symbol cost a thousand
    // buildings most of a frame.
    const bool translucent = m_material[3] < 1.0f;
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 1 && translucent && !BeginSolidPass(pass, wire))
        {
            break;
        }
        if (pass == 1 && !translucent)
        {
            // Where the faces' pass would leave blending: on when the wireframe ends the
            // symbol there, off after the faces.
            if (!m_bGraphicInput)
            {
                run.blending = wire ? SSymbolRun::kOn : SSymbolRun::kOff;
            }
            if (wire)
            {
                break;
            }
        }
        const Colour shown = pass == 0 ? kBlack : colour;
        // Only red, green and blue change; the fourth value, the opacity that decided translucent
        // above, stays as it is.
        m_material[0] = Vistane::RedOf(shown) / 255.0f;
        m_material[1] = Vistane::GreenOf(shown) / 255.0f;
        m_material[2] = Vistane::BlueOf(shown) / 255.0f;
        run.last = shown;
        run.any = true;
        // The outline's segments and the faces' triangles, each face's normal and the colour
        // set inside the run: the material follows the colour. The triangles are those OpenGL
        // cuts a polygon into, in its order.
        glBegin(pass == 0 ? GL_LINES : GL_TRIANGLES);
        glColor4fv(m_material.data());
        // The settings keep no separate switch for the faces: they are always drawn.
        for (const SFace& face : faces)
        {
            Normal(face.normalFrom[0], face.normalFrom[1], face.normalFrom[2]);
            const std::vector<Vec3<float>>& v = face.vertices;
            // For a face of four vertices the outline gives the pairs 0-1, 1-2, 2-3 and 3-0, and
            // the fill gives the triangles 1, 2, 0 and 2, 3, 0. The test k + 2 < size stops the
            // triangles before an index runs past the end.
            for (std::size_t k = 0; k < v.size(); ++k)
            {
                if (pass == 0)
                {
                    Vertex(v[k]);
                    Vertex(v[(k + 1) % v.size()]);
                }
                else if (k + 2 < v.size())
                {
                    Vertex(v[k + 1]);
                    Vertex(v[k + 2]);
                    Vertex(v[0]);
                }
            }
        }
        glEnd();
        if (pass == 1)
        {
            if (results && bauble && m_viewQuadric)
            {
                const Vec3<float> ridge = BuildingRidge(b, f, u);
                const double radius = s.GetBuildingDamageResultsBaubleDiameter() * m_axisScale[0];
                // The matrix cannot change between glBegin and glEnd, so the bauble waits until
                // the faces are finished; push and pop keep its move away from the next symbol.
                glPushMatrix();
                glTranslatef(ridge.x, ridge.y, ridge.z);
                if (m_unitSphere != 0)
                {
                    // The normals come out whole again: the frame normalises them.
                    glScaled(radius, radius, radius);
                    glCallList(m_unitSphere);
                }
                else
                {
                    gluQuadricDrawStyle(m_viewQuadric, GLU_FILL);
                    gluQuadricNormals(m_viewQuadric, GLU_SMOOTH);
                    gluSphere(m_viewQuadric, radius, kSphereSlices, kSphereStacks);
                }
                glPopMatrix();
            }
            if (!m_bGraphicInput && translucent)
            {
                glDisable(GL_BLEND);
            }
        }
    }
}

void C3DGraphics::EndBuildingSymbols(const SSymbolRun& run)
{
    // A run in which nothing was drawn must leave colour and blending alone.
    if (!run.any)
    {
        return;
    }
    // What drawing each symbol on its own left: its last colour as the material too, and
    // blending as its faces' pass left it.
    SetMaterialColour(run.last);
    if (run.blending != SSymbolRun::kAsItWas)
    {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (run.blending == SSymbolRun::kOn)
        {
            glEnable(GL_BLEND);
        }
        else
        {
            glDisable(GL_BLEND);
        }
    }
}

void C3DGraphics::DrawSpecificBuildings()
{
    const GroundelData& m = *Model();
    // The lighting group holds the two-sided switch and the lighting enable, so both come back at
    // glPopAttrib. Line width is not part of it and stays at 1.
    glPushAttrib(GL_LIGHTING_BIT);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLineWidth(1.0f);
    Lighting(true);
    const CSpecificBuildingColours colours(m, *Settings(), ResultStage());
    SSymbolRun run;
    for (int i = 1; i <= m.NumSpecificBuildings(); ++i)
    {
        Vec3<double> a, e, ar, er;
        // The extent is fetched inside the test, so the points are checked for finite values only
        // after the call succeeded. er is not checked because nothing here uses it.
        if (!m.GetSpecificBuildingVisibility(i - 1) || !m.GetSpecificBuildingExtent(i, a, e, ar, er) || !Finite(a) ||
            !Finite(e) || !Finite(ar))
        {
            continue;
        }
        DrawBuildingSymbol(run, colours.Of(i), Vec3<float>(Scaled(a)), Vec3<float>(Scaled(e)),
                           Vec3<float>(Scaled(ar)), false);
        if (i % kAssetsPerRun == 0)
        {
            CutScene();
        }
    }
    EndBuildingSymbols(run);
    glPopAttrib();
}

void C3DGraphics::DrawGenericBuildings()
{
    const GroundelData& m = *Model();
    glPushAttrib(GL_LIGHTING_BIT);
    Lighting(true);
    for (int i = 1; i <= m.NumGenericBuildings(); ++i)
    {
        const CGenericBuilding& b = m.GetGenericBuilding(i);
        if (!m.ValidGenericBuilding(i) || !b.GetShow())
        {
            continue;
        }
        // DrawPolyline checks the number itself, so it can run before the range test below; a
        // building that gets no symbols can still show its line.
        DrawPolyline(b.GetPolyline());
        const int transects = m.NumGenericBuildingTransects(i);
        if (b.GetPolyline() < 1 || b.GetPolyline() > m.NumPolylines() ||
            m.GetPolyline(b.GetPolyline()).NumPoint() < 2 || transects < 2)
        {
            continue;
        }
        const Colour colour = GenericBuildingColour(m, *Settings(), ResultStage(), i);
        SSymbolRun run;
        // Symbols stand at the first and the last transect only; the test for fewer than 2 above
        // keeps one transect from being drawn twice.
        for (const int t : {1, transects})
        {
            Vec3<double> s, e;
            if (m.GetGenericBuildingTransectStartAndEnd(i, t, s, e) && Finite(s) && Finite(e))
            {
                // The third point lies 10 model units above the start, added before scaling so
                // that the symbol's height follows the vertical scale.
                DrawBuildingSymbol(run, colour, Vec3<float>(Scaled(s)), Vec3<float>(Scaled(e)),
                                   Vec3<float>(Scaled({s.x, s.y, s.z + 10.0})), false);
            }
        }
        EndBuildingSymbols(run);
    }
    glPopAttrib();
}

// Takes the ends and the radius in model units. A null sleeve means none; otherwise a second
// cylinder is drawn on the same axis, filled even when the pipe itself is wire, so its colour
// still shows.
void C3DGraphics::DrawPipe(const Vec3<double>& s, const Vec3<double>& e, double radius, const Colour* sleeve)
{
    const double length = (Scaled(e) - Scaled(s)).Length();
    const bool wire = Settings()->GetWireFrame();
    Cylinder(s, e - s, radius * m_axisScale[0], length, wire, kPipeColour, true);
    if (sleeve)
    {
        Cylinder(s, e - s, SleeveRadius(radius) * m_axisScale[0], length, false, *sleeve, true);
    }
}

void C3DGraphics::DrawSpecificUtilities()
{
    const GroundelData& m = *Model();
    glPushAttrib(GL_LIGHTING_BIT);
    Lighting(true);
    std::vector<std::string> discarded;
    for (int i = 1; i <= m.NumSpecificUtilities(); ++i)
    {
        if (!m.GetSpecificUtilityVisibility(i - 1) || !m.ValidSpecificUtility(i, false, discarded))
        {
            continue;
        }
        const double radius = PipeRadius(m, m.GetSpecificUtility(i).GetDimension());
        const std::optional<Colour> sleeve = SpecificUtilitySleeve(m, *Settings(), ResultStage(), i);
        for (const auto& [s, e] : SpecificUtilityPipes(m, i))
        {
            DrawPipe(s, e, radius, sleeve ? &*sleeve : nullptr);
        }
        if (i % kAssetsPerRun == 0)
        {
            CutScene();
        }
    }
    glPopAttrib();
    glDisable(GL_LIGHTING);
}

void C3DGraphics::DrawGenericUtilities()
{
    const GroundelData& m = *Model();
    glPushAttrib(GL_LIGHTING_BIT);
    Lighting(true);
    std::vector<std::string> discarded;
    for (int i = 1; i <= m.NumGenericUtilities(); ++i)
    {
        const CGenericUtility& u = m.GetGenericUtility(i);
        const int transects = m.NumGenericUtilityTransects(i);
        if (!m.ValidGenericUtility(i, false, discarded) || !u.GetShow() || u.GetPolyline() < 1 ||
            u.GetPolyline() > m.NumPolylines() || m.GetPolyline(u.GetPolyline()).NumPoint() < 2 || transects < 2)
        {
            continue;
        }
        const auto& route = m.GetPolyline(u.GetPolyline());
        SetMaterialColour(kPipeColour);
        glBegin(GL_POINTS);
        for (int j = 0; j < transects; ++j)
        {
            Vec3<double> p;
            // The points are spaced along the route: an interval of 5 puts them at 0, 5, 10 and so
            // on. A result of -1 from PointAt drops that point, and p is not used.
            if (route.PointAt(j * u.GetInterval(), p) != -1 && Finite(p))
            {
                const Vec3<double> sp = Scaled(p);
                glVertex3d(sp.x, sp.y, sp.z);
            }
        }
        glEnd();
        const double radius = PipeRadius(m, u.GetDimension());
        const std::optional<Colour> sleeve = GenericUtilitySleeve(m, *Settings(), ResultStage(), i);
        for (const int t : {1, transects})
        {
            Vec3<double> s, e;
            if (m.GetGenericUtilityTransectStartAndEnd(i, t, s, e) && Finite(s) && Finite(e))
            {
                DrawPipe(s, e, radius, sleeve ? &*sleeve : nullptr);
            }
        }
    }
    glPopAttrib();
}

void C3DGraphics::DrawRailTracks()
{
    const GroundelData& m = *Model();
    const bool wire = Settings()->GetWireFrame();
    glPushAttrib(GL_LIGHTING_BIT);
    Lighting(true);
    SetMaterialColour(kBlack);
    // Line width is outside the saved lighting group, so it is put back to 1 by hand after the
    // loop.
    glLineWidth(wire ? 1.0f : 4.0f);
    for (int i = 1; i <= m.NumRailTracks(); ++i)
    {
        const CRailTrack& t = m.GetRailTrack(i);
        if (!m.GetRailTrackVisibility(i - 1) || !m.ValidRailTrack(i, false) || t.GetPolyline() < 1 ||
            t.GetPolyline() > m.NumPolylines())
        {
            continue;
        }
        const Colour colour = RailTrackColour(m, *Settings(), ResultStage(), i);
        if (colour != kBlack)
        {
            SetMaterialColour(colour);
        }
        const auto& route = m.GetPolyline(t.GetPolyline());
        const auto segments = PolylinePart(route, t.GetPolylineStart(), t.GetPolylineEnd());
        glBegin(GL_LINES);
        for (const auto& [a, b] : segments)
        {
            const Vec3<double> sa = Scaled(a), sb = Scaled(b);
            glVertex3d(sa.x, sa.y, sa.z);
            glVertex3d(sb.x, sb.y, sb.z);
        }
        if (!segments.empty())
        {
            for (const double c : RailTickChainages(t.GetPolylineStart(), t.GetPolylineEnd(), route.Len(false)))
            {
                // One point 2.5 to each side of the line, so a tick is 5 long across the track.
                const Vec3<double> l = route.GetPointOffsetFromPolyline(c, 2.5, 0.002);
                const Vec3<double> r = route.GetPointOffsetFromPolyline(c, -2.5, 0.002);
                // Both ends are checked before either is sent: a single vertex would shift the
                // pairs of the segments after it in this GL_LINES run.
                if (Finite(l) && Finite(r))
                {
                    const Vec3<double> sl = Scaled(l), sr = Scaled(r);
                    glVertex3d(sl.x, sl.y, sl.z);
                    glVertex3d(sr.x, sr.y, sr.z);
                }
            }
        }
        glEnd();
    }
    glLineWidth(1.0f);
    if (!m_bGraphicInput)
    {
        glDisable(GL_BLEND);
    }
    glDisable(GL_LIGHTING);
    glPopAttrib();
}

void C3DGraphics::DrawPolylines3D()
{
    const GroundelData& m = *Model();
    for (int i = 1; i <= m.NumPolylines(); ++i)
    {
        if (m.GetPolyline(i).GetShow())
        {
            DrawPolyline(i);
        }
    }
}

// Takes a number counted from 1 and refuses one out of range or a line of fewer than 2 points, so
// callers need not check. It does not ask whether the polyline is shown: DrawPolylines3D does that
// itself, while DrawGenericBuildings draws its line regardless.
void C3DGraphics::DrawPolyline(int number)
{
    const GroundelData& m = *Model();
    if (number < 1 || number > m.NumPolylines() || m.GetPolyline(number).NumPoint() < 2)
    {
        return;
    }
    const auto& p = m.GetPolyline(number);
    glPushAttrib(GL_LIGHTING_BIT);
    Lighting(true);
    for (int j = 0; j + 1 < p.NumPoint(); ++j)
    {
        // A point that is not finite costs only the segments that touch it: with 5 points and
        // point 2 bad, 0-1 and 3-4 are still drawn.
        if (!Finite(p.Point(j)) || !Finite(p.Point(j + 1)))
        {
            continue;
        }
        SetMaterialColour(kPolylineColour);
        const Vec3<double> a = Scaled(p.Point(j)), b = Scaled(p.Point(j + 1));
        glBegin(GL_LINES);
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
        glEnd();
    }
    glPopAttrib();
}
