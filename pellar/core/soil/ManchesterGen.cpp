/*
 * Divides a soil column into elements by producing a descending list of node levels, finer where
 * layers are thin and coarser away from them. TransferData supplies the input and Generate does
 * the work: it splits the layers around the given levels, then CalcFinalNodesEven refines that
 * coarse list. ElementPass fills the coarse elements, using GradeIn for stretches of gradually
 * changing size. Results are appended to m_nodes, so nodes already there stay in front. The splits
 * aim to put a level in the middle of an element, and the later steps treat elements that hold a
 * level symmetrically to keep it there.
 */
#include "pellar/core/soil/ManchesterGen.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Tarvex
{

namespace
{

// Within a grading, a step is at most 1.5 times the smaller step next to it.
constexpr double kGrowth = 1.5;
// A grading never takes more steps than this; the sizes make far fewer for any real column.
constexpr int kMaxGradeSteps = 100000;

// Strictly descending and finite: a repeated value, NaN or infinity fails, while an empty list
// passes. Generate relies on this for layers and gaps of positive thickness.
bool Descending(const std::vector<double>& v)
{
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        if (!std::isfinite(v[i]) || (i > 0 && !(v[i] < v[i - 1])))
        {
            return false;
        }
    }
    return true;
}

} // namespace

// Only stores copies; the input is checked in Generate, so true here does not mean that it is
// usable.
bool ManchesterGen::TransferData(const std::vector<double>& layers, std::vector<double>& levels, double maxSize)
{
    m_layers = layers;
    m_levels = levels;
    m_dRatio = 1.5;
    m_dMaxSize = maxSize;
    return true;
}

bool ManchesterGen::Generate()
{
    if (!Descending(m_layers) || !Descending(m_levels) || !std::isfinite(m_dMaxSize) || !(m_dMaxSize > 0.0))
    {
        return false;
    }
    // Fewer than two boundaries enclose no layer, which counts as success with no nodes added.
    if (m_layers.size() < 2)
    {
        return true;
    }
    // Every full-size element is a node; the gradings add a few per input node besides.
    const double fullSize = (m_layers.front() - m_layers.back()) / m_dMaxSize;
    // A column of 30 with maximum size 0.5, three boundaries and one level is estimated at 60 + 8
    // * 4 = 92 nodes.
    const double extra = 8.0 * static_cast<double>(m_layers.size() + m_levels.size());
    // Written as a negated comparison so that an infinite or NaN estimate is refused too. The
    // check runs before any node is added.
    if (!(fullSize + extra + static_cast<double>(m_nodes.size()) <= static_cast<double>(kMaxNodes)))
    {
        return false;
    }
    std::vector<double> list;
    for (std::size_t i = 1; i < m_layers.size(); ++i)
    {
        const double top = m_layers[i - 1];
        const double bottom = m_layers[i];
        // Only the top of a layer is added here, since its bottom is the top of the next one; the
        // last layer adds its own bottom below. A shared boundary thus enters once.
        list.push_back(top);
        std::vector<double> inside;
        for (double v : m_levels)
        {
            // A level lying exactly on a boundary is left out, as that boundary is a node already.
            if (top > v && v > bottom)
            {
                inside.push_back(v);
            }
        }
        if (inside.size() == 1)
        {
            SingleSoilSplit(list, top, bottom, inside[0]);
        }
        else if (inside.size() == 2)
        {
            TwoSoilSplit(list, top, bottom, inside[0], inside[1]);
        }
        else if (inside.size() >= 3)
        {
            SeveralSoilSplit(list, top, bottom, inside);
        }
        if (i + 1 == m_layers.size())
        {
            list.push_back(bottom);
        }
    }
    CalcFinalNodesEven(list);
    return true;
}

// Places nodes so that v is the midpoint of its element; when v is already midway, nothing is
// added. From 10 to 0 with v = 8, U is 2 and L is 8, so a node at 6 makes the element 10 to 6.
void ManchesterGen::SingleSoilSplit(std::vector<double>& nodes, double top, double bottom, double v)
{
    const double U = top - v;
    const double L = v - bottom;
    if (L > U)
    {
        if (U < 0.7 * L)
        {
            nodes.push_back(v - U);
        }
        else
        {
            // With the two sides nearly equal, mirroring the shorter one would leave a thin
            // remainder, so v gets an element of its own. From 10 to 0 with v = 5.5 the nodes are
            // 7 and 4.
            nodes.push_back(top - 2 * U / 3);
            nodes.push_back(v - U / 3);
        }
    }
    else if (U > L)
    {
        if (L < 0.7 * U)
        {
            nodes.push_back(v + L);
        }
        else
        {
            nodes.push_back(v + L / 3);
            nodes.push_back(bottom + 2 * L / 3);
        }
    }
}

// Centres one element on p and one on q, with p above q. The cases compare the gap D with the
// outer distances A and B, and the nodes are added in descending order.
void ManchesterGen::TwoSoilSplit(std::vector<double>& nodes, double top, double bottom, double p, double q)
{
    const double A = top - p;
    const double B = q - bottom;
    const double D = p - q;
    // The limit D / 4 keeps the two elements at least D / 2 apart, and a third of A or B keeps
    // them clear of the ends.
    const double s1 = std::min(D / 4, A / 3);
    const double s2 = std::min(D / 4, B / 3);
    if (2 * std::min(A, B) / 3 >= D)
    {
        // The levels are close together, so their elements touch: p = 6 and q = 5 give 6.5, 5.5
        // and 4.5.
        nodes.insert(nodes.end(), {p + D / 2, p - D / 2, q - D / 2});
    }
    else if (D / 3 >= std::max(A, B))
    {
        // The levels are far apart, so the elements reach to the ends: 10 to 0 with p = 9 and q =
        // 1 gives 8 and 2.
        nodes.insert(nodes.end(), {p - A, q + B});
    }
    else if (D / 3 >= std::min(A, B))
    {
        // Only the level nearer its end gets an element reaching to that end. A and B cannot be
        // equal here, as the case before would have taken them.
        if (B > A)
        {
            nodes.insert(nodes.end(), {p - A, q + s2, q - s2});
        }
        else
        {
            nodes.insert(nodes.end(), {p + s1, p - s1, q + B});
        }
    }
    else
    {
        nodes.insert(nodes.end(), {p + s1, p - s1, q + s2, q - s2});
    }
}

// Cuts the layer between the levels, starting at the smallest gaps, then passes the stretches to
// the one- and two-level splits. For levels 9, 8, 6 between 12 and 0 the cuts are 8.75, 8.25 and
// 7.75, and the nodes become 9.25, 8.75, 8.25, 7.75 and 4.25.
void ManchesterGen::SeveralSoilSplit(std::vector<double>& nodes, double top, double bottom,
                                     const std::vector<double>& lv)
{
    const std::size_t G = lv.size() - 1;
    std::vector<double> g(G);
    for (std::size_t k = 0; k < G; ++k)
    {
        g[k] = lv[k] - lv[k + 1];
    }
    std::vector<std::size_t> byRank(G, 0);
    for (std::size_t k = 0; k < G; ++k)
    {
        std::size_t rank = 0;
        for (std::size_t x = 0; x < G; ++x)
        {
            // Counts the gaps that come before this one. Equal gaps are ordered by index, so each
            // rank is filled exactly once.
            rank += (g[x] < g[k] || (x < k && g[x] == g[k])) ? 1 : 0;
        }
        byRank[rank] = k;
    }
    std::vector<char> done(G, 0);
    std::vector<double> extra;
    const auto neighboursOpen = [&] {
        for (std::size_t k = 0; k + 1 < G; ++k)
        {
            if (!done[k] && !done[k + 1])
            {
                return true;
            }
        }
        return false;
    };
    // Continues while two neighbouring gaps are both untreated. Each visit leaves its gap treated,
    // so the loop ends at the latest after all ranks.
    for (std::size_t r = 0; r <= G && neighboursOpen(); ++r)
    {
        const std::size_t k = r < G ? byRank[r] : 0;
        if (!done[k])
        {
            const double gk = g[k];
            if (k == 0)
            {
                // The cuts use quarters of this gap if the neighbour is large enough to take one
                // as well, otherwise halves.
                if (1.5 * g[1] > gk)
                    extra.insert(extra.end(), {lv[0] - gk / 4, lv[0] - 3 * gk / 4, lv[1] - gk / 4});
                else
                    extra.insert(extra.end(), {lv[0] - gk / 2, lv[1] - gk / 2});
                done[0] = done[1] = 1;
            }
            else if (k == G - 1)
            {
                if (1.5 * g[k - 1] > gk)
                    extra.insert(extra.end(), {lv[k] - gk / 4, lv[k] - 3 * gk / 4, lv[k] + gk / 4});
                else
                    extra.insert(extra.end(), {lv[k] - gk / 2, lv[k - 1] - gk / 2});
                done[k - 1] = done[k] = 1;
            }
            else
            {
                if (1.5 * g[k - 1] > gk && 1.5 * g[k + 1] > gk)
                    extra.insert(extra.end(), {lv[k] - gk / 4, lv[k] - 3 * gk / 4, lv[k] + gk / 4, lv[k + 1] - gk / 4});
                else
                    extra.insert(extra.end(), {lv[k] - gk / 2, lv[k] + gk / 2, lv[k + 1] - gk / 2});
                done[k - 1] = done[k] = done[k + 1] = 1;
            }
        }
        std::sort(extra.begin(), extra.end(), std::greater<>());
    }
    std::vector<double> bounds{top};
    bounds.insert(bounds.end(), extra.begin(), extra.end());
    bounds.push_back(bottom);
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
    {
        const double upper = bounds[i];
        const double lower = bounds[i + 1];
        std::vector<double> in;
        for (double v : lv)
        {
            if (upper > v && v > lower)
            {
                in.push_back(v);
            }
        }
        if (in.size() == 1)
        {
            SingleSoilSplit(nodes, upper, lower, in[0]);
        }
        else if (in.size() == 2)
        {
            TwoSoilSplit(nodes, upper, lower, in.front(), in.back());
        }
        // Cuts become nodes, but the layer's bottom does not: Generate adds that one.
        if (i + 2 < bounds.size())
        {
            nodes.push_back(lower);
        }
    }
}

// Adds nodes strictly between top and bottom, whose step sizes run from near topSize to near
// bottomSize; the callers add the end nodes. Unusable lengths or sizes add nothing.
void ManchesterGen::GradeIn(double top, double bottom, double topSize, double bottomSize, double length)
{
    if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(top) || !std::isfinite(bottom))
    {
        return;
    }
    if (topSize < bottomSize)
    {
        // The first pass only counts the steps needed to reach or pass the bottom.
        double h = std::min(1.25 * topSize, m_dMaxSize);
        if (!(h > 0.0) || !(bottomSize > 0.0))
        {
            return;
        }
        const double h0 = h;
        double pos = top;
        int steps = 0;
        do
        {
            pos -= h;
            h = std::min(h * kGrowth, bottomSize);
            if (++steps > kMaxGradeSteps)
            {
                return;
            }
        } while (pos > bottom);
        // The last step lands on the bottom itself and is left out; a stretch covered by one step
        // gets no node.
        const int m = steps - 1;
        // The overshoot ratio, by which the steps are divided to fit exactly. From 10 to 6 with
        // sizes 0.8 and 2, steps 1, 1.5 and 2 cover 4.5, so o is 1.125 and the nodes are 9.111 and
        // 7.778.
        const double o = (top - pos) / (top - bottom);
        if (!(o > 0.0) || !std::isfinite(o))
        {
            return;
        }
        double p = top;
        double g = h0 / o;
        for (int i = 0; i < m; ++i)
        {
            p -= g;
            m_nodes.push_back(p);
            g = std::min(kGrowth * g, bottomSize / o);
        }
    }
    else
    {
        // Equal sizes come here too. The steps grow from the bottom upwards, so they are collected
        // first and appended in reverse to keep m_nodes descending.
        double h = std::min(1.25 * bottomSize, m_dMaxSize);
        if (!(h > 0.0) || !(topSize > 0.0))
        {
            return;
        }
        const double h0 = h;
        double pos = bottom;
        int steps = 0;
        do
        {
            pos += h;
            h = std::min(h * kGrowth, topSize);
            if (++steps > kMaxGradeSteps)
            {
                return;
            }
        } while (pos < bottom + length);
        const double o = (pos - bottom) / length;
        if (!(o > 0.0) || !std::isfinite(o))
        {
            return;
        }
        std::vector<double> up;
        double p = bottom;
        double g = h0 / o;
        for (int i = 0; i < steps; ++i)
        {
            p += g;
            up.push_back(p);
            g = std::min(topSize / o, kGrowth * g);
        }
        up.pop_back(); // the top itself
        m_nodes.insert(m_nodes.end(), up.rbegin(), up.rend());
    }
}

// Rebuilds the node list for one set of target sizes s, which has one entry per node, while g and
// flag have one per element. Each element adds its top node and its inner nodes; the last bottom
// is added at the end.
void ManchesterGen::ElementPass(const std::vector<double>& nodes, const std::vector<double>& g,
                                const std::vector<char>& flag, const std::vector<double>& s)
{
    const std::size_t n = nodes.size() - 1;
    const double f = m_dMaxSize;
    for (std::size_t e = 0; e < n; ++e)
    {
        const double sT = s[e];
        const double sB = s[e + 1];
        m_nodes.push_back(nodes[e]);
        if (g[e] > 5 * f)
        {
            // k full-size elements fill the middle and the rest is shared by two gradings. A
            // thickness of 10.6 with f = 1 gives k = 6 and t = 2.3.
            double k = std::trunc(g[e] / f) - 4;
            double t = (g[e] / f - k) * f / 2;
            double u = t;
            if (std::fmod(k, 2.0) == 0.0 && flag[e])
            {
                // An odd count puts an element, not a node, at the centre where the level lies: 6
                // elements with 2.3 at the ends become 5 with 2.8.
                k -= 1;
                t = u = t + f / 2;
            }
            else if (!flag[e] && f > 0.25)
            {
                // Move the first full-size node to a tidy level.
                const double v = nodes[e] - t;
                const double fr = v - std::trunc(v);
                const double w = std::abs(fr);
                const double ratio = t / f;
                // A node already on a whole level needs no move (and has no side to move to).
                if (w > 0.0 && !(ratio - std::floor(ratio) < 0.001))
                {
                    // The sign of the level, -1 or 1; the factor 1.01 stops rounding from
                    // truncating it to 0.
                    const double sign = std::trunc(fr * 1.01 / w);
                    std::vector<double> fractions{0.0};
                    if (f < 0.75) fractions.insert(fractions.end(), {0.1, 0.2});
                    if (f < 2) fractions.push_back(0.25);
                    if (f < 0.75) fractions.insert(fractions.end(), {0.3, 0.4});
                    if (f < 5) fractions.push_back(0.5);
                    if (f < 0.75) fractions.insert(fractions.end(), {0.6, 0.7});
                    if (f < 2) fractions.push_back(0.75);
                    if (f < 0.75) fractions.insert(fractions.end(), {0.8, 0.9});
                    fractions.push_back(1.0);
                    double F = fractions.front();
                    for (double c : fractions)
                    {
                        // On a tie the smaller fraction stays, as the list is ascending.
                        if (std::abs(c - w) < std::abs(F - w))
                        {
                            F = c;
                        }
                    }
                    const double adj = (F - w) * sign;
                    // What one grading loses the other gains, so the total is kept. With f = 1, a
                    // top at 10 and t = 2.3, the level 7.7 moves to 7.75, so t becomes 2.25 and u
                    // becomes 2.35.
                    t -= adj;
                    u += adj;
                }
            }
            GradeIn(nodes[e], nodes[e] - t, sT, f, t);
            double level = nodes[e] - t;
            m_nodes.push_back(level);
            for (int i = 0; i < static_cast<int>(k); ++i)
            {
                level -= f;
                m_nodes.push_back(level);
            }
            GradeIn(nodes[e + 1] + u, nodes[e + 1], f, sB, u);
        }
        else if (!flag[e])
        {
            GradeIn(nodes[e], nodes[e + 1], sT, sB, g[e]);
        }
        else if (g[e] >= 2.67 * sT && g[e] >= 2.67 * sB)
        {
            // A middle element of the mean size is centred on the level, with a grading on both
            // sides. From 10 to 4 with targets 1 and 2 it runs from 7.75 to 6.25.
            const double o = (sT + sB) / 2;
            const double a = (nodes[e] + nodes[e + 1] + o) / 2;
            const double b = a - o;
            GradeIn(nodes[e], a, sT, o, nodes[e] - a);
            m_nodes.push_back(a);
            m_nodes.push_back(b);
            GradeIn(b, nodes[e + 1], o, sB, b - nodes[e + 1]);
        }
        else if (g[e] < 1.25 * sT && g[e] < 1.25 * sB && g[e] < f + 0.0001)
        {
            // the element stays whole
        }
        else
        {
            // Three parts of 3/8, 1/4 and 3/8 keep the centre inside the middle one: 10 to 6 gives
            // 8.5 and 7.5.
            m_nodes.push_back(nodes[e] - 0.375 * g[e]);
            m_nodes.push_back(nodes[e] - 0.625 * g[e]);
        }
    }
    m_nodes.push_back(nodes[n]);
}

// Derives a target size for the nodes, builds the elements and repeats with smaller targets while
// neighbours at an input node differ too much.
void ManchesterGen::CalcFinalNodesEven(std::vector<double> nodes)
{
    if (nodes.size() < 2)
    {
        return;
    }
    const std::size_t n = nodes.size() - 1;
    std::vector<double> g(n), t(n);
    std::vector<char> flag(n, 0);
    for (std::size_t e = 0; e < n; ++e)
    {
        g[e] = nodes[e] - nodes[e + 1];
        for (double v : m_levels)
        {
            flag[e] = flag[e] || (nodes[e] > v && v > nodes[e + 1]);
        }
        t[e] = std::min(m_dMaxSize, g[e]);
    }
    // Targets start at the maximum and are lowered by thin elements, also at a distance: an
    // element 0.5 thick limits a node 2 below its bottom to 0.5 + 1.25 * 2 = 3.
    std::vector<double> s(n + 1, m_dMaxSize);
    for (std::size_t e = 0; e < n; ++e)
    {
        for (std::size_t j = 0; j < n; ++j)
        {
            if (j == e)
                s[j] = std::min(s[j], t[e]);
            else if (j + 1 == e)
                s[j] = std::min(s[j], t[e - 1]);
            else if (j > e)
                s[j] = std::min(s[j], t[e] + 1.25 * (nodes[e + 1] - nodes[j]));
            else
                s[j] = std::min(s[j], t[e] + 1.25 * (nodes[j] - nodes[e]));
        }
    }
    // Marks where this run begins, so that a repeated pass discards its own nodes only.
    const std::size_t firstNode = m_nodes.size();
    for (int pass = 0; pass < kMaxBalancePasses; ++pass)
    {
        ElementPass(nodes, g, flag, s);
        if (nodes.size() < 3)
        {
            return;
        }
        bool changed = false;
        for (std::size_t l = 1; l < n; ++l)
        {
            std::size_t idx = m_nodes.size();
            for (std::size_t i = m_nodes.size(); i-- > firstNode;)
            {
                // Input nodes are found again by level, within a tolerance, because their
                // positions shift as inner nodes are added.
                if (std::abs(m_nodes[i] - nodes[l]) <= 0.001)
                {
                    idx = i;
                    break;
                }
            }
            if (idx == m_nodes.size() || idx == firstNode || idx + 1 >= m_nodes.size())
            {
                continue;
            }
            // Sizes of the elements above and below the node. With 1.0 and 0.5 the ratio exceeds
            // 1.5 and the target becomes 0.5; with 0.6 and 0.5 it stays.
            const double a = m_nodes[idx - 1] - m_nodes[idx];
            const double b = m_nodes[idx] - m_nodes[idx + 1];
            // A target set to what it already was changes nothing in the next pass.
            const double target = a > 1.5 * b ? b : (b > 1.5 * a ? a : s[l]);
            changed = changed || target != s[l];
            s[l] = target;
        }
        // The nodes of the last permitted pass are kept even if some neighbours still differ by
        // more than 1.5.
        if (!changed || pass + 1 == kMaxBalancePasses)
        {
            return;
        }
        m_nodes.resize(firstNode);
    }
}

} // namespace Tarvex
