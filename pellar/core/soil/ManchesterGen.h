#pragma once

// The nodes of a one-dimensional vertical mesh through a column of soil layers: every layer
// boundary is a node, special levels fall near the middle of elements, element lengths change
// by at most 1.5 from one to the next and never pass the largest size.

#include <cstddef>
#include <vector>

namespace Tarvex
{

class ManchesterGen
{
public:
    // The balance check regrades at most this many times.
    static constexpr int kMaxBalancePasses = 50;
    // The most nodes one column may have: a largest element size that would put more full-size
    // elements into the column than this is refused before any memory is taken.
    static constexpr std::size_t kMaxNodes = 1'000'000;

    bool TransferData(const std::vector<double>& layers, std::vector<double>& levels, double maxSize);
    // False, with the nodes unchanged, for lists that do not descend, values that are not
    // finite, a largest size that is not above 0, or one so small against the column's depth
    // that the nodes would pass kMaxNodes. The new nodes are appended to any earlier ones.
    bool Generate();

    void SingleSoilSplit(std::vector<double>& nodes, double top, double bottom, double level);
    void TwoSoilSplit(std::vector<double>& nodes, double top, double bottom, double upper, double lower);
    void CalcFinalNodesEven(std::vector<double> nodes);
    void CalcFinalNodesStretch(std::vector<double> nodes) { (void)nodes; }
    void GradeIn(double top, double bottom, double topSize, double bottomSize, double length);
    static bool Greater(int a, int b) { return a > b; }

    double m_dRatio = 0.0;
    double m_dMaxSize = 0.0;
    std::vector<double> m_nodes;
    std::vector<double> m_layers;
    std::vector<double> m_levels;

private:
    void SeveralSoilSplit(std::vector<double>& nodes, double top, double bottom, const std::vector<double>& inside);
    void ElementPass(const std::vector<double>& nodes, const std::vector<double>& g, const std::vector<char>& flag,
                     const std::vector<double>& s);
};

} // namespace Tarvex
