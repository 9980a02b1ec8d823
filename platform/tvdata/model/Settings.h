#pragma once

#include "tvdata/model/Entity.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tarvex::FileIO
{
class CDataFile;
}

namespace Tarvex::Data
{
class CUnit;

// Display settings of a model that are stored with it.
class CGraphicSettings
{
public:
    // The utility damage result shown: 1 pull-out, 2 rotation, 3 axial strain, 4 bending strain,
    // 5 total strain, 6 any of them.
    enum EUtilityDamageResultType
    {
        UDR_None = 0,
        UDR_Pullout = 1,
        UDR_Rotation = 2,
        UDR_AxialStrain = 3,
        UDR_BendingStrain = 4,
        UDR_TotalStrain = 5,
        UDR_All = 6
    };

    // 21 added the display options of the graphics-settings pages and the 3D view; a record
    // of version 20 reads with their defaults.
    static int GetVersion() { return 21; }

    // What a result type shows: its unit dimension (6 displacement, 13 strain, 7 stress; 0 for
    // none), whether it is a displacement, and its title in lists.
    static int GetDimension(int resultType);
    // What a stored value of the result type is multiplied by to read in the user's unit of its
    // dimension. Principal strains are kept in per cent, as the point formulas give them, so
    // they are first made ratios: the strain unit's "-" then shows a ratio and "%" per cent.
    static double ResultFactor(const CUnit& units, int resultType);
    static bool IsResultTypeDisplacement(int resultType);
    static std::string GetResultTypeTitle(int resultType);
    // Titles of the utility (index 0 to 5) and rail (0 to 3) damage displays; index 0 is none.
    static const std::vector<std::string>& UTILITY_DAMAGE_CRITERIA_STRINGS();
    static const std::vector<std::string>& RAIL_DAMAGE_CRITERIA_STRINGS();

    // Every display option back to its default (the record a new model starts with).
    void SetDefaults() { *this = CGraphicSettings(); }

    bool GetSmoothed() const { return m_bSmoothed; }
    void SetSmoothed(bool b) { m_bSmoothed = b; }
    void ToggleSmoothed() { m_bSmoothed = !m_bSmoothed; }
    // What of the background drawing is shown; 0 is nothing.
    int GetBackgroundData() const { return m_backgroundData; }
    void SetBackgroundData(int v) { m_backgroundData = v; }
    int GetBackgroundDataLabels() const { return m_backgroundDataLabels; }
    void SetBackgroundDataLabels(int v) { m_backgroundDataLabels = v; }
    int GetResultType() const { return m_resultType; }
    void SetResultType(int t) { m_resultType = t; }
    int GetUtilityDamageResultType() const { return m_utilityDamageResultType; }
    void SetUtilityDamageResultType(int t) { m_utilityDamageResultType = t; }
    // Rail damage display: 0 none, 1 cant, 2 twist over the short base, 3 over the long base.
    int GetRailDamageResultType() const { return m_railDamageResultType; }
    void SetRailDamageResultType(int t) { m_railDamageResultType = t; }
    // Result display back to its defaults; the other settings stay.
    void SetDefaultResults()
    {
        m_resultType = 0;
        m_utilityDamageResultType = UDR_None;
    }

    // ---- displacement locations and their result
    int GetUndeflected() const { return m_undeflected; }
    void SetUndeflected(int v) { m_undeflected = v; }
    int GetDeflected() const { return m_deflected; }
    void SetDeflected(int v) { m_deflected = v; }
    int GetDisplayNodes() const { return m_displayNodes; }
    void SetDisplayNodes(int v) { m_displayNodes = v; }
    int GetDisplayValues() const { return m_displayValues; }
    void SetDisplayValues(int v) { m_displayValues = v; }
    int GetFilledPolygons() const { return m_filledPolygons; }
    void SetFilledPolygons(int v) { m_filledPolygons = v; }
    int GetEditContouringValues() const { return m_editContouringValues; }
    void SetEditContouringValues(int v) { m_editContouringValues = v; }
    // 0 none, 1 filled contours, 2 contour lines.
    int GetContourStyle() const { return m_contourStyle; }
    void SetContourStyle(int v) { m_contourStyle = v; }
    // Contour interval and limits, SI in the result type's dimension.
    double GetContourInterval() const { return m_contourInterval; }
    void SetContourInterval(double v) { m_contourInterval = v; }
    double GetMinValueToContour() const { return m_minValueToContour; }
    void SetMinValueToContour(double v) { m_minValueToContour = v; }
    double GetMaxValueToContour() const { return m_maxValueToContour; }
    void SetMaxValueToContour(double v) { m_maxValueToContour = v; }

    // ---- general view options
    // 0 the centre of the drawing, 1 the custom centre below (metres).
    int GetRotationCentre() const { return m_rotationCentre; }
    void SetRotationCentre(int v) { m_rotationCentre = v; }
    double GetXCentre() const { return m_xCentre; }
    void SetXCentre(double v) { m_xCentre = v; }
    double GetYCentre() const { return m_yCentre; }
    void SetYCentre(double v) { m_yCentre = v; }
    int GetTransparent() const { return m_transparent; }
    void SetTransparent(int v) { m_transparent = v; }
    int GetLighting() const { return m_lighting; }
    void SetLighting(int v) { m_lighting = v; }
    int GetPerspective() const { return m_perspective; }
    void SetPerspective(int v) { m_perspective = v; }
    int GetLegendBackGround() const { return m_legendBackground; }
    void SetLegendBackGround(int v) { m_legendBackground = v; }
    int GetGhostStatus() const { return m_ghostStatus; }
    void SetGhostStatus(int v) { m_ghostStatus = v; }
    int GetLabelBackground() const { return m_labelBackground; }
    void SetLabelBackground(int v) { m_labelBackground = v; }
    // 0 name, 1 number, 2 number and name.
    int GetLabelStyle() const { return m_labelStyle; }
    void SetLabelStyle(int v) { m_labelStyle = v; }

    // ---- model elements
    int GetWireFrame() const { return m_wireFrame; }
    void SetWireFrame(int v) { m_wireFrame = v; }
    int GetBuildingDamageResultsFill() const { return m_buildingDamageFill; }
    void SetBuildingDamageResultsFill(int v) { m_buildingDamageFill = v; }
    int GetBuildingDamageResultsBauble() const { return m_buildingDamageBauble; }
    void SetBuildingDamageResultsBauble(int v) { m_buildingDamageBauble = v; }
    // Metres.
    double GetBuildingDamageResultsBaubleDiameter() const { return m_baubleDiameter; }
    void SetBuildingDamageResultsBaubleDiameter(double v) { m_baubleDiameter = v; }
    int GetCombinedSegments() const { return m_combinedSegments; }
    void SetCombinedSegments(int v) { m_combinedSegments = v; }

    // ---- the 3D view's camera (degrees, model units, factors)
    double GetxRotation() const { return m_rotation[0]; }
    double GetyRotation() const { return m_rotation[1]; }
    double GetzRotation() const { return m_rotation[2]; }
    void SetxRotation(double v) { m_rotation[0] = v; }
    void SetyRotation(double v) { m_rotation[1] = v; }
    void SetzRotation(double v) { m_rotation[2] = v; }
    double GetxPan() const { return m_pan[0]; }
    double GetyPan() const { return m_pan[1]; }
    double GetzPan() const { return m_pan[2]; }
    void SetxPan(double v) { m_pan[0] = v; }
    void SetyPan(double v) { m_pan[1] = v; }
    void SetzPan(double v) { m_pan[2] = v; }
    double GetZoomFactor() const { return m_zoomFactor; }
    void SetZoomFactor(double v) { m_zoomFactor = v; }
    double GetDeflectionScaleFactor() const { return m_deflectionScaleFactor; }
    void SetDeflectionScaleFactor(double v) { m_deflectionScaleFactor = v; }
    // Decimal places of the user's preferences, for the numbers the views draw; not stored.
    int GetPreferencesDecSigFigs() const { return m_preferencesDecSigFigs; }
    void SetPreferencesDecSigFigs(int v) { m_preferencesDecSigFigs = v; }

    void Write(FileIO::CDataFile& file, int version = -1) const;
    CGraphicSettings& Read(const FileIO::CDataFile& file, int version = -1);

    bool operator==(const CGraphicSettings&) const = default;

private:
    bool m_bSmoothed = false;
    int m_backgroundData = 0;
    int m_resultType = 0;
    int m_utilityDamageResultType = UDR_None;
    // version 21
    int m_backgroundDataLabels = 0;
    int m_railDamageResultType = 0;
    int m_undeflected = 1;
    int m_deflected = 0;
    int m_displayNodes = 0;
    int m_displayValues = 0;
    int m_filledPolygons = 0;
    int m_editContouringValues = 0;
    int m_contourStyle = 0;
    double m_contourInterval = 0.0;
    double m_minValueToContour = 0.0;
    double m_maxValueToContour = 0.0;
    int m_rotationCentre = 0;
    double m_xCentre = 0.0;
    double m_yCentre = 0.0;
    int m_transparent = 0;
    int m_lighting = 1;
    int m_perspective = 0;
    int m_legendBackground = 1;
    int m_ghostStatus = 1;
    int m_labelBackground = 0;
    int m_labelStyle = 2;
    int m_wireFrame = 0;
    int m_buildingDamageFill = 1;
    int m_buildingDamageBauble = 0;
    double m_baubleDiameter = 5.0;
    int m_combinedSegments = 0;
    double m_rotation[3] = {0.0, 0.0, 0.0};
    double m_pan[3] = {0.0, 0.0, 0.0};
    double m_zoomFactor = 1.0;
    double m_deflectionScaleFactor = 1.0;
    int m_preferencesDecSigFigs = 5;
};

// The job titles of a model.
class CTitles
{
public:
    std::string m_jobNumber;
    std::string m_initials;
    std::string m_jobTitle;
    std::string m_subtitle;
    std::string m_calcHeading;
    std::string m_notes;
    std::string m_dateSaved;
    std::string m_checker;
    std::string m_dateChecked;

    const std::string& GetDateSaved() const { return m_dateSaved; }
    void SetDateSaved(const std::string& date) { m_dateSaved = date; }

    // Where the model's file lies: its folder and its name. The document sets them when it
    // opens or saves the file; they are not stored in it, since a copied file lies elsewhere.
    const std::filesystem::path& FilePath() const { return m_filePath; }
    const std::filesystem::path& FileName() const { return m_fileName; }
    void SetFileLocation(const std::filesystem::path& file)
    {
        m_filePath = file.parent_path();
        m_fileName = file.filename();
    }

    static int GetVersion() { return 1; }
    // No text set: a model without titles stores none.
    bool IsEmpty() const
    {
        CTitles texts = *this;
        texts.SetFileLocation({});
        return texts == CTitles();
    }
    // The stored form: in JSON an object (id 9220) with each text under its own id; in binary
    // the texts in the order of the members above. Read takes what Write wrote; a text that a
    // JSON record lacks stays as it was.
    void Write(FileIO::CDataFile& file) const;
    void Read(const FileIO::CDataFile& file);

    bool operator==(const CTitles&) const = default;

private:
    std::filesystem::path m_filePath;
    std::filesystem::path m_fileName;
};

// Where a job lies: country code (-1 none; see TvUtil's CCountry), the angle from global X to
// north, the ground elevation, latitude and longitude (SI: radians and metres) and the currency
// (an index into TvUtil's CCurrency list, 0 for none).
class CLocation
{
public:
    int GetCountry() const { return m_iCountry; }
    void SetCountry(int code) { m_iCountry = code; }
    double GetAngleToNorth() const { return m_dAngleToNorth; }
    void SetAngleToNorth(double angle) { m_dAngleToNorth = angle; }
    double GetElevation() const { return m_dElevation; }
    void SetElevation(double elevation) { m_dElevation = elevation; }
    double GetLatitude() const { return m_dLatitude; }
    void SetLatitude(double latitude) { m_dLatitude = latitude; }
    double GetLongitude() const { return m_dLongitude; }
    void SetLongitude(double longitude) { m_dLongitude = longitude; }
    int GetCurrency() const { return m_iCurrency; }
    void SetCurrency(int currency) { m_iCurrency = currency; }

    bool operator==(const CLocation&) const = default;

private:
    int m_iCountry = -1;
    double m_dAngleToNorth = 0.0;
    double m_dElevation = 0.0;
    double m_dLatitude = 0.0;
    double m_dLongitude = 0.0;
    int m_iCurrency = 0;
};

// The file history: one record per editing session of the file.
class CHistory
{
public:
    struct SSession
    {
        std::string user;
        std::string opened; // ISO 8601 date and time
        std::string saved;
        std::string programVersion;
        bool operator==(const SSession&) const = default;
    };

    static int GetVersion() { return 9; }

    // Starts a new session record stamped with the current user, date and time.
    void OpenSession(const std::string& programVersion = std::string());
    // Stamps the last session as saved now.
    void UpdateSession();
    int NumRecords() const { return static_cast<int>(m_sessions.size()); }
    const std::vector<SSession>& Sessions() const { return m_sessions; }
    void AddSession(const SSession& s) { m_sessions.push_back(s); }
    void Clear() { m_sessions.clear(); }

    bool operator==(const CHistory&) const = default;

private:
    std::vector<SSession> m_sessions;
};

// Writes the whole history module (header, records, module end); nothing for an empty history.
void WriteHistory(FileIO::CDataFile& file, const CHistory& history);
// Reads the records of a history module whose header has been read: `count` records in a
// binary file, every element of the current array in a JSON file; appended to the history.
void ReadHistory(const FileIO::CDataFile& file, CHistory& history, int count);

} // namespace Tarvex::Data

namespace Tarvex
{

// The undo log. Every edit of a model record is logged by its record key, its number, a
// count and a copy of the record as it was; a step of several edits is bracketed by the two
// batch ids (batches may nest; the outermost pair makes the step). Undo hands the entries of
// the last step to the applier in reverse order; what the applier logs while it works is the
// inverse step, which Redo hands back the same way. A new edit clears what could be redone.
class CUndoRedoManager
{
public:
    struct SEntry
    {
        int id;     // a record key, or one of the batch ids
        int number; // record number (1-based)
        int count;
        std::shared_ptr<const BaseEntity> entity; // copy of the record; null when none logged
    };
    using Applier = std::function<void(const SEntry&)>;

    static constexpr int kStartBatchID = 320;
    static constexpr int kEndBatchID = 321;
    static int StartBatchID() { return kStartBatchID; }
    static int EndBatchID() { return kEndBatchID; }

    // Logs an entry, keeping a copy of the entity (which may be null). Nothing is kept while
    // undo is switched off.
    void Log(int id, int number, int count, const BaseEntity* entity);
    // The undo side: the entries of the steps that can be undone, oldest first.
    const std::vector<SEntry>& Entries() const { return m_undo; }
    int NumEntries() const { return static_cast<int>(m_undo.size()); }
    void Clear();

    void SetApplier(Applier applier) { m_applier = std::move(applier); }
    // Off: nothing is logged and both sides are emptied.
    void Enable(bool on);
    bool IsEnabled() const { return m_enabled; }
    // The steps kept on the undo side; the oldest go first. 0 keeps none.
    void SetStepLimit(unsigned steps);

    bool CanUndo() const { return m_enabled && !m_undo.empty(); }
    bool CanRedo() const { return m_enabled && !m_redo.empty(); }
    void Undo();
    void Redo();

private:
    // The first entry of the last step of `side`.
    static std::size_t LastStepStart(const std::vector<SEntry>& side);
    static int CountSteps(const std::vector<SEntry>& side);
    void Replay(std::vector<SEntry>& from, std::vector<SEntry>* into);
    void TrimToLimit();

    std::vector<SEntry> m_undo;
    std::vector<SEntry> m_redo;
    std::vector<SEntry>* m_target = nullptr; // where Log writes while a step is replayed
    Applier m_applier;
    bool m_enabled = true;
    unsigned m_stepLimit = 1000;
};

} // namespace Tarvex
