#pragma once

// The position of a progress bar between its bounds: a step past the upper bound starts again
// at the lower bound, as a standard progress bar does. Bounds are full ints, so an export of
// any number of steps shows a true bar.

namespace Pellar
{

class CProgressRange
{
public:
    CProgressRange(int lower, int upper, int step);

    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    int Position() const { return m_pos; }
    // The position as an offset from the lower bound, and the span, for a 0-based gauge.
    int Offset() const { return m_pos - m_lower; }
    int Span() const { return m_upper - m_lower; }

    int SetStep(int step); // the previous step
    int StepIt();          // the previous position
    int SetPos(int pos);   // the previous position; clamped into the bounds

private:
    int m_lower;
    int m_upper;
    int m_step;
    int m_pos;
};

} // namespace Pellar
