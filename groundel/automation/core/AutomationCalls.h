#pragma once

// What every automation method does to a client's model, without the bus: its argument
// checks (1-based object numbers, curve, criteria, stage, output code and unit indices), its
// reading and changing of the model, and the notes the document gets after a change. Each
// method returns 0 on success and -1 on failure; nothing is changed on failure, and no
// exception leaves a method.

#include <optional>
#include <string>
#include <vector>

class GroundelData;
namespace Tarvex::Data
{
class CUnit;
}

namespace Groundel::Automation
{

inline constexpr short kOk = 0;
inline constexpr short kFailed = -1;

// What the explorers and views hear of a change to records that are edited in dialogs, not in
// a table (polygonal and circular excavations): the notices those dialogs send. Nothing for
// a table's view class, whose kind says it.
struct SRecordNotices
{
    std::vector<int> explorerItems;
    std::vector<int> hints;
};
std::optional<SRecordNotices> DialogRecordNotices(const std::string& tableViewClass);

// The document a client works on, as the methods see it.
class IAutomationDocument
{
public:
    virtual ~IAutomationDocument() = default;
    virtual GroundelData& Model() = 0;
    virtual Tarvex::Data::CUnit& Units() = 0;
    virtual bool SaveTo(const std::string& path) = 0;
    virtual void Solve() = 0;
    // Results go, the windows that show them close, and the views and output explorer hear
    // of it (hint 152).
    virtual void DeleteResultsAndCloseViews() = 0;
    // A record of the table of that view class changed or went: the document is modified,
    // and the explorers and views hear of it as after an edit in the table.
    virtual void ModelChanged(const std::string& tableViewClass) = 0;
    virtual bool IsItemAvailable(int outputCode) = 0;
    // Writes the text output of one item to `file`; false when nothing was written.
    virtual bool ExportText(const std::string& file, int outputCode, int stage, int element) = 0;
};

// The extension of a text export format: 0 .csv, 1 .html, 2 .rtf, 3 .txt, others .csv.
std::string TextExportExtension(int format);

class CAutomationCalls
{
public:
    explicit CAutomationCalls(IAutomationDocument& document) : m_doc(document) {}

    short ErrorsExist();
    short Analyse();
    short DeleteResults();

    short NumTunnels(short& count);
    short SetTunnelPercentLoss(short i, double percent);
    short DeleteTunnel(short i);

    short NumPolygonalExcavations(short& count);
    short NumPolygonalExcavationEdges(short i, short& count);
    short SetPolygonalExcavationVerticalGMCurve(short i, short corner, short curve);
    short SetPolygonalExcavationHorizontalGMCurve(short i, short corner, short curve);
    short DeletePolygonalExcavation(short i);
    short GetPolygonalExcavationSurfaceLevel(short i, double& level);
    short GetPolygonalExcavationAllowGMCalcnToLevel(short i, int& flag);
    short GetPolygonalExcavationAllowGMCalcnToLevelValue(short i, double& level);
    short GetPolygonalExcavationName(short i, std::string& name);
    short SetPolygonalExcavationSurfaceLevel(short i, double level);
    short SetPolygonalExcavationAllowGMCalcnToLevel(short i, int flag);
    short SetPolygonalExcavationAllowGMCalcnToLevelValue(short i, double level);
    short SetPolygonalExcavationName(short i, const std::string& name);
    short SetPolygonalExcavationNegative(short i, short flag);
    short GetPolygonalExcavationNegative(short i, short& flag);

    short NumCircularExcavations(short& count);
    short SetCircularExcavationVerticalGMCurve(short i, short curve);
    short SetCircularExcavationHorizontalGMCurve(short i, short curve);
    short DeleteCircularExcavation(short i);
    short GetCircularExcavationName(short i, std::string& name);
    short SetCircularExcavationName(short i, const std::string& name);
    short GetCircularExcavationNegative(short i, short& flag);
    short SetCircularExcavationNegative(short i, short flag);
    short GetCircularExcavationSurfaceLevel(short i, double& level);
    short SetCircularExcavationSurfaceLevel(short i, double level);
    short GetCircularExcavationBaseLevel(short i, double& level);
    short SetCircularExcavationBaseLevel(short i, double level);
    short GetCircularExcavationDiameter(short i, double& diameter);
    short SetCircularExcavationDiameter(short i, double diameter);
    short GetCircularExcavationCentreX(short i, double& x);
    short SetCircularExcavationCentreX(short i, double x);
    short GetCircularExcavationCentreY(short i, double& y);
    short SetCircularExcavationCentreY(short i, double y);
    short GetCircularExcavationAllowGMCalcnToLevel(short i, int& flag);
    short SetCircularExcavationAllowGMCalcnToLevel(short i, int flag);
    short GetCircularExcavationAllowGMCalcnToLevelValue(short i, double& level);
    short SetCircularExcavationAllowGMCalcnToLevelValue(short i, double level);

    short NumVerticalGMCurves(short& count);
    short NumHorizontalGMCurves(short& count);
    short NumSpecificBuildings(short& count);
    short SetSpecificBuildingEOverG(short i, double value);
    short DeleteSpecificBuilding(short i);
    short NumSpecificUtilities(short& count);
    short SetSpecificUtilityCriteria(short i, short criteria);
    short DeleteSpecificUtility(short i);
    short NumAcceptanceCriteria(short& count);
    short DeleteAcceptanceCriteria(short i);
    short NumUtilityDimensions(short& count);
    short DeleteUtilityDimensions(short i);

    short ExportAllResults(const std::string& path, int format, short stage);
    short ExportTextOutput(const std::string& path, int format, int code, short stage, short element);
    // The stage check of the chart export: -1 (all) up to the number of stages.
    bool ValidStage(short stage);
    short SetUnits(int displacement, int length, int strain);

private:
    GroundelData& Model() { return m_doc.Model(); }
    // Results that an edit makes stale go before it.
    void BeforeEdit();
    short Count(int n, short& count);

    IAutomationDocument& m_doc;
};

} // namespace Groundel::Automation
