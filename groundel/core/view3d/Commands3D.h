#pragma once

// The show/hide, label and result-display commands of the 3D model view: their ids, texts and
// prompts, and their rules over the model and its graphic settings. The flags live in the
// model, so every view of the document sees a change; the view sends the display-settings hint
// after each command.

#include <string>
#include <vector>

class GroundelData;

namespace Groundel::View3D
{

// The displacement kinds whose show and label flags are kept per record.
enum class EDisplacementGroup
{
    Points,
    Lines,
    Polylines,
    Grids,
};
int GroupCount(const GroundelData& model, EDisplacementGroup group);
bool GroupShown(const GroundelData& model, EDisplacementGroup group);
void SetGroupShown(GroundelData& model, EDisplacementGroup group, bool show);

struct SCommand3D
{
    int id;
    const char* text;    // on the ribbon; empty for the two ids no ribbon element carries
    const char* prompt;  // status-bar prompt; empty when the string table has none
    const char* tooltip; // empty when none
};
// The 61 commands, in the ribbon's order.
const std::vector<SCommand3D>& Commands3D();
const SCommand3D* FindCommand3D(int id);

class C3DCommandState
{
public:
    C3DCommandState(GroundelData& model, int stage) : m_model(model), m_stage(stage) {}

    bool Handles(int id) const { return FindCommand3D(id) != nullptr; }
    bool Enabled(int id) const;
    bool Checked(int id) const;
    // Carries the command out on the model and its settings.
    void Execute(int id);

private:
    bool Results(int stage) const;
    bool Buildings() const;
    bool Utilities() const;
    bool DisplacementData() const;
    bool Grids() const;
    bool Anything() const;
    bool AnyLabelled(const std::vector<int>& groups) const;
    void SetLabelled(const std::vector<int>& groups, bool on);
    void LineContours(int component);
    void FilledContours(int component);
    void DeflectedShape(int component);
    // The parts of Execute, by what the command changes; each is true when it took the id.
    bool ExecuteShowOrLabel(int id);
    bool ExecuteDamageResults(int id);
    bool ExecuteResultDisplay(int id);
    // A contour or deflected-shape button of one result component; others are ignored.
    void ExecuteComponent(int id);

    GroundelData& m_model;
    int m_stage;
};

} // namespace Groundel::View3D
