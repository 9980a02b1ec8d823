/*
 * Draws text, axes, titles, legends and wireframe or filled boxes for the view through
 * fixed-function OpenGL. Text goes through display lists built from the view font, so BuildFont
 * has to succeed before any glPrint shows something. Items fixed to the screen are given in window
 * pixels with y upwards, then turned back into model points with the stored matrices and viewport,
 * at the depth kept in the first entry of m_axisWindow. CalculateAxisCoOrdinates, reached through
 * DrawAxis, fills that entry, so titles and legends rely on it. The legend routines share a
 * cursor: each lowers the caller's y by the height it used, so successive calls stack downwards.
 */
#include <GL/glew.h>

#include "vistane/gui/opengl/OpenGLView.h"

#include "vistane/core/view/DisplacementRules.h"

#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/units/Unit.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

using namespace Tarvex::Data;

namespace
{
constexpr int kMaxText = 255; // characters of one text; longer texts are cut

// The view font: a 12-pixel light sans face.
void LoadViewFont(Vistane::CBitmapFont& font)
{
    font.Load(Vistane::CBitmapFont::FontFileForFace("Arial"), 12.0f);
}
} // namespace

// Measures with the font's glyph data and not with the display lists, so it loads the font on
// demand and also works before BuildFont has run.
int COpenGLView::TextWidth(const std::string& text)
{
    if (!m_font.Loaded())
    {
        LoadViewFont(m_font);
    }
    return m_font.TextWidth(text);
}

// Compiles one display list per character code, so that a string can be drawn by calling lists
// numbered base plus code. Needs a current GL context.
void COpenGLView::BuildFont()
{
    // The old lists go first, while m_fontListBase still holds their base; the assignment below
    // overwrites it.
    KillFont();
    LoadViewFont(m_font);
    m_fontListBase = glGenLists(256);
    if (m_fontListBase == 0)
    {
        // glGenLists returns 0 on failure. Storing kNotBuilt instead makes glPrint return early
        // rather than call lists that do not exist.
        m_fontListBase = kNotBuilt;
        return;
    }
    // Glyph rows are packed to whole bytes. With GL's default alignment of 4, glBitmap would
    // expect padded rows and read the glyphs skewed. The bits are copied while the list is
    // compiled, so this must be set before the loop.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A blank's bitmap is empty, but the list must still move the pen: some drivers drop a
    // bitmap call without pixels from a list.
    static const GLubyte blank[1] = {0};
    for (int code = 0; code < 256; ++code)
    {
        // Codes from kGlyphs upwards still get a list, but an empty one: calling it draws nothing
        // and does not advance the pen.
        glNewList(m_fontListBase + static_cast<unsigned>(code), GL_COMPILE);
        if (code < Vistane::CBitmapFont::kGlyphs)
        {
            const Vistane::SGlyphBitmap& g = m_font.Glyph(code);
            if (g.bits.empty())
                glBitmap(1, 1, 0.0f, 0.0f, g.xadvance, 0.0f, blank);
            else
                glBitmap(g.width, g.height, g.xorig, g.yorig, g.xadvance, 0.0f, g.bits.data());
        }
        glEndList();
    }
}

void COpenGLView::KillFont()
{
    if (m_fontListBase != kNotBuilt)
    {
        glDeleteLists(m_fontListBase, 256);
    }
}

// Draws at the current raster position in the colour that was current when that position was set.
// Callers must therefore set the colour first, then the raster position, then call this; a later
// glColor has no effect on the text.
void COpenGLView::glPrint(const std::string& text) const
{
    if (m_fontListBase == kNotBuilt)
    {
        return;
    }
    std::vector<int> codes = Vistane::CBitmapFont::DrawnCodes(text);
    if (codes.size() > kMaxText)
    {
        // The limit counts drawn codes, not the bytes of the string, so the cut comes after
        // decoding.
        codes.resize(kMaxText);
    }
    std::vector<GLushort> lists(codes.begin(), codes.end());
    // Saves the list base, so that other code calling display lists does not inherit the font's
    // offset.
    glPushAttrib(GL_LIST_BIT);
    glListBase(m_fontListBase);
    glCallLists(static_cast<GLsizei>(lists.size()), GL_UNSIGNED_SHORT, lists.data());
    glPopAttrib();
}

// Takes an unscaled model point. The box is drawn first so that the text lands on top of it, and
// the raster position is set afterwards because the box routine restores the caller's colour,
// which the text then takes.
void COpenGLView::glPrint(const Vec3<double>& at, const std::string& text)
{
    DrawBoundingRectangleForLabel(at, text);
    const Vec3<double> p = Scaled(at);
    glRasterPos3d(p.x, p.y, p.z);
    glPrint(text);
}

void COpenGLView::Text(const Vec3<double>& unscaled, const std::string& text)
{
    if (m_settings && m_settings->GetLabelBackground())
    {
        glPrint(unscaled, text);
        return;
    }
    const Vec3<double> p = Scaled(unscaled);
    glRasterPos3d(p.x, p.y, p.z);
    glPrint(text);
}

// Draws a white box with a black outline behind a label, sized in pixels and placed at the label's
// own depth. If the point cannot be projected, no box is drawn. The caller's GL colour is restored
// at the end, but m_material is left black with its alpha unchanged.
void COpenGLView::DrawBoundingRectangleForLabel(const Vec3<double>& at, const std::string& text)
{
    glPushAttrib(GL_CURRENT_BIT);
    Vec3<double> w;
    if (Vistane::Project(Scaled(at), m_modelView, m_projection, m_viewport, w))
    {
        const int cx = m_font.TextWidth(text);
        const int cy = m_font.TextHeight();
        const int wx = static_cast<int>(w.x);
        // Switches to y measured from the top; the corners are switched back below. With a
        // viewport 600 high and w.y = 200, y is 400. A label 50 wide and 12 high then gets top 388
        // and bottom 404, which is 212 and 196 in GL window coordinates, around the baseline at
        // 200. Horizontally it runs from 5 pixels left of the anchor to 45 right of it.
        const int y = static_cast<int>(m_viewport.height - w.y);
        const int left = wx - cx / 10;
        const int right = left + cx;
        const int top = y - cy;
        const int bottom = y + cy / 3;
        const int xs[4] = {left, right, right, left};
        const int ys[4] = {top, top, bottom, bottom};
        Vec3<double> corners[4];
        for (int i = 0; i < 4; ++i)
        {
            Vistane::UnProject({double(xs[i]), double(m_viewport.height - ys[i]), w.z}, m_modelView, m_projection,
                               m_viewport, corners[i]);
        }
        const float alpha = m_material[3];
        m_material = {1.0f, 1.0f, 1.0f, alpha};
        glColor4fv(m_material.data());
        glBegin(GL_QUADS);
        for (const auto& c : corners)
            glVertex3d(c.x, c.y, c.z);
        glEnd();
        m_material = {0.0f, 0.0f, 0.0f, alpha};
        glColor4fv(m_material.data());
        glBegin(GL_LINE_LOOP);
        for (const auto& c : corners)
            glVertex3d(c.x, c.y, c.z);
        glEnd();
    }
    glPopAttrib();
}

// Dimension 0 marks a plain number, which is formatted unconverted; so is every value while no
// unit set is attached.
std::string COpenGLView::Value(double value, int dimension, const Tarvex::Util::CNumFormat& format) const
{
    if (dimension != 0 && m_units)
    {
        value *= m_units->Conversion(dimension);
    }
    return Helmid::StringFrom(value, format);
}

// Sets both the current colour and the material, so the colour applies whether lighting is on or
// off. Alpha is not touched: it stays at whatever m_material[3] holds, so a transparency set
// earlier carries over.
void COpenGLView::SetMaterialColour(Vistane::Colour c)
{
    m_material[0] = Vistane::RedOf(c) / 255.0f;
    m_material[1] = Vistane::GreenOf(c) / 255.0f;
    m_material[2] = Vistane::BlueOf(c) / 255.0f;
    glColor4fv(m_material.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, m_material.data());
}

// Unlike SetMaterialColour, this is always opaque and leaves m_material alone, so a later
// glColor4fv of m_material brings back the earlier colour.
void COpenGLView::SetColour(Vistane::Colour c) const
{
    glColor4f(Vistane::RedOf(c) / 255.0f, Vistane::GreenOf(c) / 255.0f, Vistane::BlueOf(c) / 255.0f, 1.0f);
}

void COpenGLView::XAxisColour() const
{
    glColor3f(1.0f, 0.0f, 0.0f);
}

void COpenGLView::YAxisColour() const
{
    glColor3f(0.0f, 1.0f, 0.0f);
}

void COpenGLView::ZAxisColour() const
{
    glColor3f(0.0f, 0.0f, 1.0f);
}

// Finds where the axis cross must lie in model space to appear near the lower left corner of the
// window. Entry 0 is the origin, 1 to 3 are the axis ends and 4 to 6 the letter positions. The
// length comes back multiplied by 1.2, so 50 becomes 60. The matrices are read from GL, so the
// view's transformation must be loaded before the call.
void COpenGLView::CalculateAxisCoOrdinates(double& length)
{
    Vistane::SMatrix4 mv;
    Vistane::SMatrix4 proj;
    GLint vpi[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv.m.data());
    glGetDoublev(GL_PROJECTION_MATRIX, proj.m.data());
    glGetIntegerv(GL_VIEWPORT, vpi);
    const Vistane::SViewport vp{vpi[0], vpi[1], vpi[2], vpi[3]};
    const Vec3<double> c(-m_centreTranslation[0], -m_centreTranslation[1], -m_centreTranslation[2]);
    Vec3<double> points[7] = {c, c + Vec3<double>(length, 0, 0), c + Vec3<double>(0, length, 0),
                              c + Vec3<double>(0, 0, length)};
    length *= 1.2;
    points[4] = c + Vec3<double>(length, 0, 0);
    points[5] = c + Vec3<double>(0, length, 0);
    points[6] = c + Vec3<double>(0, 0, length);
    Vec3<double> windows[7];
    double mx = 1e6;
    double my = 1e6;
    for (int i = 0; i < 7; ++i)
    {
        Vistane::Project(points[i], mv, proj, vp, windows[i]);
        mx = std::min(mx, windows[i].x);
        my = std::min(my, windows[i].y);
    }
    // The smallest x and y, less 20, become the shift, so the cross starts 20 pixels from the
    // window's left and bottom edges. If the leftmost point is at x = 300, the shift is 280 and
    // that point moves to 20.
    mx -= 20;
    my -= 20;
    for (std::size_t i = 0; i < 7; ++i)
    {
        // Only x and y are shifted. The depth is kept, and entry 0's depth is what titles and
        // legends later use to place themselves.
        m_axisWindow[i] = {windows[i].x - mx, windows[i].y - my, windows[i].z};
        Vec3<double> model;
        Vistane::UnProject({m_axisWindow[i][0], m_axisWindow[i][1], m_axisWindow[i][2]}, mv, proj, vp, model);
        m_axisModel[i] = {model.x, model.y, model.z};
    }
}

// Draws the chosen axes without depth testing, so the model cannot cover them. Depth testing is
// switched on again at the end, while lighting stays off.
void COpenGLView::DrawAxis(bool x, bool y, bool z)
{
    double length = 50.0;
    CalculateAxisCoOrdinates(length);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    const bool on[3] = {x, y, z};
    const char* letters[3] = {"x", "y", "z"};
    const auto colour = [this](int i) { i == 0 ? XAxisColour() : i == 1 ? YAxisColour() : ZAxisColour(); };
    for (int i = 0; i < 3; ++i)
    {
        if (!on[i])
            continue;
        colour(i);
        glBegin(GL_LINES);
        glVertex3dv(m_axisModel[0].data());
        glVertex3dv(m_axisModel[static_cast<std::size_t>(i + 1)].data());
        glEnd();
    }
    for (int i = 0; i < 3; ++i)
    {
        if (!on[i])
            continue;
        // The colour has to be set again before the raster position, which captures it for the
        // letter.
        colour(i);
        glRasterPos3dv(m_axisModel[static_cast<std::size_t>(i + 4)].data());
        glPrint(letters[i]);
    }
    glEnable(GL_DEPTH_TEST);
}

// Draws a small orientation cross in its own viewport in the lower left corner. Only the
// navigation rotation is applied, so panning and zooming do not move or resize it. Viewport and
// both matrices are restored; lighting and blending are left off.
void COpenGLView::RenderingAxis(bool x, bool y, bool z)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, 110, 80);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The 3.3 by 2.4 volume has the same 1.375 ratio as the 110 by 80 viewport, so the axes are
    // not distorted. One unit is about 33 pixels.
    glOrtho(-1.65, 1.65, -1.2, 1.2, -1.2, 1.2);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotated(m_nav.rotation.x, 1, 0, 0);
    glRotated(m_nav.rotation.y, 0, 1, 0);
    glRotated(m_nav.rotation.z, 0, 0, 1);
    glDisable(GL_BLEND);
    const bool on[3] = {x, y, z};
    const char* letters[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
    {
        if (!on[i])
            continue;
        i == 0 ? XAxisColour() : i == 1 ? YAxisColour() : ZAxisColour();
        double end[3] = {0, 0, 0};
        end[i] = 1.0;
        glBegin(GL_LINES);
        glVertex3d(0, 0, 0);
        glVertex3dv(end);
        glEnd();
        end[i] = 1.2;
        glRasterPos3dv(end);
        glPrint(letters[i]);
    }
    // Each matrix mode has its own stack, so the mode must be selected before its pop. Ending on
    // the modelview matrix leaves the mode that later drawing expects.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// glRasterPos applies the current matrices, so the window point is first taken back through the
// stored ones; the text lands on the pixel asked for only while both sets agree. Nothing is drawn
// if the matrices cannot be inverted.
void COpenGLView::DrawAtWindow(float x, float y, const std::string& text)
{
    Vec3<double> p;
    if (Vistane::UnProject({x, y, m_axisWindow[0][2]}, m_modelView, m_projection, m_viewport, p))
    {
        glRasterPos3d(p.x, p.y, p.z);
        glPrint(text);
    }
}

void COpenGLView::DrawTitle(const std::string& title)
{
    const int width = m_printing ? 9 : 5;
    const double len = static_cast<double>(Vistane::CBitmapFont::DrawnCodes(title).size());
    // Centres by an assumed width per character, not by the measured text. For a client width of
    // 800 and 40 characters, x is (800 - 200) / 2 = 300 on screen and (800 - 360) / 2 = 220 in
    // print. A title wider than the window starts at 0.
    const double x = std::round(std::max(0.0, (m_clientWidth - len * width) / 2.0) * 10.0) / 10.0;
    const double y = std::round((m_clientHeight - 20) * 10.0) / 10.0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor3f(0, 0, 0);
    DrawAtWindow(static_cast<float>(x), static_cast<float>(y), title);
    glEnable(GL_DEPTH_TEST);
}

// Centred like the title but 20 pixels lower, and in the caller's colour.
void COpenGLView::DrawSubTitle(const std::string& title, Vistane::Colour colour)
{
    const int width = m_printing ? 9 : 5;
    const double len = static_cast<double>(Vistane::CBitmapFont::DrawnCodes(title).size());
    const double x = std::round(std::max(0.0, (m_clientWidth - len * width) / 2.0) * 10.0) / 10.0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    SetColour(colour);
    DrawAtWindow(static_cast<float>(x), static_cast<float>(m_clientHeight - 40), title);
    glEnable(GL_DEPTH_TEST);
}

// Lines start at the left edge, 15 pixels apart: in a window 600 high their baselines are at 585,
// 570, 555 and so on.
void COpenGLView::DrawTitles(const std::string* lines, int n)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor3f(0, 0, 0);
    for (int i = 0; i < n; ++i)
    {
        DrawAtWindow(0.0f, static_cast<float>(m_clientHeight - 15 - 15 * i), lines[i]);
    }
    glEnable(GL_DEPTH_TEST);
}

// Paints a strip in the background colour over whatever was drawn on the right side, so it must
// come after the model and before the legend entries.
void COpenGLView::DrawLegendBackground()
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    const double x0 = std::max(m_clientWidth - LegendPanelWidth() - 10, 0);
    // The right edge runs past the window on purpose of coverage and is clipped. With a client
    // width of 800 and a panel of 200, the strip spans 590 to 1390.
    const double xs[4] = {x0, x0 + m_clientWidth, x0 + m_clientWidth, x0};
    const double ys[4] = {0, 0, double(m_clientHeight), double(m_clientHeight)};
    SetMaterialColour(Vistane::Rgb(int(m_background[0] * 255), int(m_background[1] * 255), int(m_background[2] * 255)));
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
    {
        Vec3<double> p;
        Vistane::UnProject({xs[i], ys[i], m_axisWindow[0][2]}, m_modelView, m_projection, m_viewport, p);
        glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
    glEnable(GL_DEPTH_TEST);
}

namespace
{
// Window pixels to model points at one depth, for the screen-fixed legend symbols.
struct SWindowShape
{
    const Vistane::SMatrix4& mv;
    const Vistane::SMatrix4& proj;
    const Vistane::SViewport& vp;
    double depth;
    // Must be called between glBegin and glEnd. A point that cannot be converted is left out of
    // the primitive.
    void Vertex(double x, double y) const
    {
        Vec3<double> p;
        if (Vistane::UnProject({x, y, depth}, mv, proj, vp, p))
        {
            glVertex3d(p.x, p.y, p.z);
        }
    }
    // A node marker at a window point.
    void Dot(double x, double y) const
    {
        glPointSize(5.0f);
        glBegin(GL_POINTS);
        Vertex(x, y);
        glEnd();
        glPointSize(1.0f);
    }
};
} // namespace

// Draws the title and one row per contour, and leaves y below the last one. Three rows lower it by
// 22.5 + 3 * 17 = 73.5. The subtitle appears only when there are no rows; y then drops by 34. x is
// not changed.
void COpenGLView::DrawLegendContours(const std::vector<Vistane::SLegend>& rows, const std::string& title,
                                     const std::string& subtitle, float& x, float& y, bool unit)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    const SWindowShape shape{m_modelView, m_projection, m_viewport, m_axisWindow[0][2]};
    if (rows.empty())
    {
        glColor3f(0, 0, 0);
        DrawAtWindow(x, y, title);
        DrawAtWindow(x, y - 17, subtitle);
        y -= 34;
        glEnable(GL_DEPTH_TEST);
        return;
    }
    glColor3f(0, 0, 0);
    DrawAtWindow(x, y, title);
    y -= 22.5f;
    // Without settings the style is 0, which gives rows of text with no swatch and no unit.
    const int style = m_settings ? m_settings->GetContourStyle() : 0;
    const bool results = m_model && m_model->ResultsExist(ResultStage());
    for (const Vistane::SLegend& row : rows)
    {
        SetMaterialColour(row.colour);
        std::string text = row.text + " ";
        if ((style == 1 || style == 2) && results && unit && m_units && m_settings)
        {
            text += m_units->UnitString(Vistane::ResultDimension(m_settings->GetResultType()), true);
        }
        if (results && style == 1)
        {
            glBegin(GL_QUADS);
            shape.Vertex(x, y);
            shape.Vertex(x + 20, y);
            shape.Vertex(x + 20, y + 15);
            shape.Vertex(x, y + 15);
            glEnd();
        }
        else if (results && style == 2)
        {
            glColor3f(171 / 255.0f, 171 / 255.0f, 171 / 255.0f);
            glBegin(GL_LINE_LOOP);
            shape.Vertex(x, y);
            shape.Vertex(x + 20, y);
            shape.Vertex(x + 20, y + 15);
            shape.Vertex(x, y + 15);
            glEnd();
            // Returns from the grey frame to the row's colour, which SetMaterialColour left in
            // m_material, for the diagonal stroke.
            glColor4fv(m_material.data());
            glLineWidth(3.0f);
            glBegin(GL_LINES);
            shape.Vertex(x, y);
            shape.Vertex(x + 20, y + 15);
            glEnd();
            glLineWidth(1.0f);
        }
        glColor3f(0, 0, 0);
        DrawAtWindow(x + 25, m_printing ? y + 1.5f : y + 4.0f, text);
        y -= 17;
    }
    glEnable(GL_DEPTH_TEST);
}

// Draws a symbol in a cell 25 by 10 pixels with its text 30 pixels to the right, then lowers y by
// 14 for the next entry. m_material ends up black with its alpha kept, so callers must set their
// colour again afterwards.
void COpenGLView::DrawLegendSymbol(Vistane::Colour colour, const std::string& text, const std::string& /*second*/,
                                   float& x, float& y, ELegendSymbol kind)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    const SWindowShape shape{m_modelView, m_projection, m_viewport, m_axisWindow[0][2]};
    const double P[4][2] = {{x, y}, {x + 25.0, y}, {x + 25.0, y + 10.0}, {x, y + 10.0}};
    const bool nodes = m_settings && m_settings->GetDisplayNodes();
    SetMaterialColour(colour);
    const auto points = [&](std::initializer_list<int> which) {
        glPointSize(5.0f);
        glBegin(GL_POINTS);
        for (int i : which)
            shape.Vertex(P[i][0], P[i][1]);
        glEnd();
        glPointSize(1.0f);
    };
    switch (kind)
    {
    case LS_BOX:
        if (m_settings && m_settings->GetFilledPolygons())
        {
            glBegin(GL_QUADS);
            for (const auto& p : P)
                shape.Vertex(p[0], p[1]);
            glEnd();
        }
        // The outline is drawn whether or not polygons are filled, so the box stays visible when
        // filling is off.
        glBegin(GL_LINE_LOOP);
        for (const auto& p : P)
            shape.Vertex(p[0], p[1]);
        glEnd();
        if (nodes)
            points({0, 1, 2, 3});
        break;
    case LS_LINE:
        glBegin(GL_LINES);
        shape.Vertex(P[0][0], P[0][1]);
        shape.Vertex(P[1][0], P[1][1]);
        glEnd();
        if (nodes)
            points({0, 1, 2});
        break;
    case LS_MIDDLE_LINE_DOT:
    case LS_MIDDLE_LINE:
        glBegin(GL_LINES);
        shape.Vertex(x + 25.0, y + 5.0);
        shape.Vertex(x, y + 5.0);
        glEnd();
        if (kind == LS_MIDDLE_LINE_DOT && nodes)
        {
            shape.Dot(x + 12.5, y + 5.0);
        }
        break;
    // This dot is the symbol itself, so it does not depend on the node display setting.
    case LS_CENTRE_DOT: shape.Dot(x + 12.5, y + 5.0); break;
    }
    m_material = {0.0f, 0.0f, 0.0f, m_material[3]};
    glColor4fv(m_material.data());
    DrawAtWindow(x + 30, m_printing ? y - 1.0f : y + 1.5f, text);
    y -= 14;
    glEnable(GL_DEPTH_TEST);
}

// Uses the same layout as the centre dot symbol, but leaves m_material in the given colour instead
// of black.
void COpenGLView::DrawImportedDisplacementsLegend(Vistane::Colour colour, const std::string& text, float& x,
                                                  float& y)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    const SWindowShape shape{m_modelView, m_projection, m_viewport, m_axisWindow[0][2]};
    SetMaterialColour(colour);
    shape.Dot(x + 12.5, y + 5.0);
    glColor3f(0, 0, 0);
    DrawAtWindow(x + 30, m_printing ? y - 1.0f : y + 1.5f, text);
    y -= 14;
    glEnable(GL_DEPTH_TEST);
}

// Fills the six faces in the colour current at the call, whose alpha decides how much shows
// through. The faces are drawn in a fixed order, not sorted by depth, and blending is off on
// return whatever it was before.
void COpenGLView::DrawBox(const float& x1, const float& x2, const float& y1, const float& y2, const float& z1,
                          const float& z2) const
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float faces[6][4][3] = {
        {{x1, y1, z1}, {x2, y1, z1}, {x2, y2, z1}, {x1, y2, z1}}, {{x1, y1, z2}, {x2, y1, z2}, {x2, y2, z2}, {x1, y2, z2}},
        {{x1, y1, z1}, {x2, y1, z1}, {x2, y1, z2}, {x1, y1, z2}}, {{x2, y1, z1}, {x2, y2, z1}, {x2, y2, z2}, {x2, y1, z2}},
        {{x1, y2, z1}, {x2, y2, z1}, {x2, y2, z2}, {x1, y2, z2}}, {{x1, y1, z1}, {x1, y2, z1}, {x1, y2, z2}, {x1, y1, z2}}};
    for (const auto& face : faces)
    {
        glBegin(GL_POLYGON);
        for (const auto& v : face)
            glVertex3fv(v);
        glEnd();
    }
    glDisable(GL_BLEND);
}

// Draws the twelve edges of a box: a loop of four at each z, then four lines joining them. The
// grey colour and the line width, doubled for print, stay set on return.
void COpenGLView::DrawGrid3D(const float& x1, const float& x2, const float& y1, const float& y2, const float& z1,
                             const float& z2) const
{
    glLineWidth(m_printing ? 2.0f : 1.0f);
    glColor3f(0.5f, 0.5f, 0.5f);
    for (float z : {z1, z2})
    {
        glBegin(GL_LINE_LOOP);
        glVertex3f(x1, y1, z);
        glVertex3f(x2, y1, z);
        glVertex3f(x2, y2, z);
        glVertex3f(x1, y2, z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (float x : {x1, x2})
        for (float y : {y1, y2})
        {
            glVertex3f(x, y, z1);
            glVertex3f(x, y, z2);
        }
    glEnd();
}
