#pragma once

// The nodes of a one-dimensional vertical mesh through a column of soil layers: every layer
// boundary is a node, special levels fall near the middle of elements, element lengths change
// by at most 1.5 from one to the next and never pass the largest size.

#include <vector>

namespace Tarvex
{

class ManchesterGen
{
public:
    // The balance check regrades at most this many times.
    static constexpr int kMaxBalancePasses = 50;

    bool TransferData(const std::vector<double>& layers, std::vector<double>& levels, double maxSize);
    // False, with the nodes unchanged, for lists that do not descend, values that are not
    // finite or a largest size that is not above 0. The nodes are made afresh.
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
