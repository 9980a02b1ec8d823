#pragma once

// The construction stage a view shows: 0 the base model, 1 to n the stages, and the smoothed
// stages above n when re-entrant corner smoothing is on. Views mix it in beside their window
// base, so the stage frame can set it without knowing the view's kind.

class CStageView
{
public:
    CStageView() = default;

    int ResultStage() const { return m_stage; }
    void SetStage(int stage) { m_stage = stage; }

private:
    int m_stage = 0;
};
