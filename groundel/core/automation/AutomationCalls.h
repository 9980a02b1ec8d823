#pragma once

// What every automation method does to a client's model, without the bus: its argument
// checks (1-based object numbers, curve, criteria, stage, output code, format and unit
// indices, numbers the dialogs take) and the checks their dialogs make on OK, with the
// dialogs' texts, its reading and changing of the model, and the notes the document
// gets after a change. Each method returns 0 on success, -1 on failure and -2 while an
// analysis holds the document's model; nothing is changed on failure, no exception leaves a
// method, and Refusal() says what was wrong.

#include <functional>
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
// The document is busy: an analysis (the client's own or one started in the window) is
// solving its model, and nothing may read or change it until the run ends.
inline constexpr short kBusy = -2;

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
    // False, with the reason in `why`, when nothing was saved.
    virtual bool SaveTo(const std::string& path, std::string& why) = 0;
    // Starts the analysis on the worker; `ended` is called later, on this thread, once the run
    // is over and the worker has let go of the model, with whether results exist then. False
    // when no run could start.
    virtual bool StartAnalysis(std::function<void(bool resultsExist)> ended) = 0;
    // An analysis (started by a client or in the window) is solving the model.
    virtual bool AnalysisRunning() = 0;
    // Results go, the windows that show them close, and the views and output explorer hear
    // of it (kHintResultsDeleted).
    virtual void DeleteResultsAndCloseViews() = 0;
    // A record of the table of that view class changed or went: the document is modified,
    // and the explorers and views hear of it as after an edit in the table.
    virtual void ModelChanged(const std::string& tableViewClass) = 0;
    virtual bool IsItemAvailable(int outputCode) = 0;
    // Writes the text output of one item to `file`; false when nothing was written.
    virtual bool ExportText(const std::string& file, int outputCode, int stage, int element) = 0;
};

// The extension of a text export format: 0 .csv, 1 .html, 2 .rtf, 3 .txt; empty for others.
std::string TextExportExtension(int format);

class CAutomationCalls
{
public:
    explicit CAutomationCalls(IAutomationDocument& document) : m_doc(document) {}

    // What was wrong with the last call that did not succeed (empty after a success).
    const std::string& Refusal() const { return m_refusal; }
    // kOk when the document may be used now, kBusy while an analysis holds it.
    short Available();

    short Save(const std::string& path);
    short SaveAs(const std::string& path);
    short ErrorsExist();
    // The texts of the errors that make ErrorsExist fail (and Analyse refuse), in the order
    // of the checks; none when there is none.
    short GetErrors(std::vector<std::string>& texts);
    // Deletes the results and starts the analysis; `done` gets the final flag once the run is
    // over (0 with results, -1 without). A refusal (errors in the model, a busy document) is
    // returned at once and `done` is never called.
    short StartAnalyse(std::function<void(short)> done);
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
    // The checks of the chart export before any file is written: layout 0 (flat) or 1
    // (deep), image format 0 (.jpg), 1 (.bmp) or 2 (.wmf), building threshold 0..3 (a damage
    // category) or 4 (no filter), utility threshold 0 (threshold), 1 (limit) or 2 (no filter),
    // the stage -1 (all) up to the number of stages, and an absolute folder whose parent
    // exists: the export makes the folder itself, never a chain of folders.
    short CheckChartExport(const std::string& folder, int layout, int imageFormat, int buildingThreshold,
                           int utilityThreshold, short stage);
    short SetUnits(int displacement, int length, int strain);

private:
    GroundelData& Model() { return m_doc.Model(); }
    // Results that an edit makes stale go before it.
    void BeforeEdit();
    // Runs `work` on an available document; what it throws becomes a failure.
    short Guarded(const std::function<short()>& work);
    short Refuse(std::string why);
    // False (with the refusal) when `i` is no object number of the `count` objects.
    bool Numbered(int i, int count, const char* what);
    // False (with the refusal) for a number no dialog takes.
    bool Usable(double value);
    // False, refused with the text, when there is a failure.
    bool Passes(const std::optional<std::string>& failure);
    bool ValidStage(short stage);
    bool CurveExists(int curve, bool vertical);
    bool CornerExists(int i, int corner);
    short Count(int n, short& count);

    IAutomationDocument& m_doc;
    std::string m_refusal;
};

} // namespace Groundel::Automation
