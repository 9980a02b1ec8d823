/*
 * Turns a help context id into the page and anchor of the help book to open. One constant table is
 * searched row by row, and both address functions rest on that search; an id without a row falls
 * back to index.html, so they give a file name for any number. Separately, a pane's caption is
 * matched to a context id, which can then go through the same lookup.
 */
#include "groundel/core/commands/HelpTopics.h"

#include <algorithm>
#include <cctype>

namespace Groundel::Help
{

const std::vector<STopic>& Topics()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Ids must be unique, because the search stops at the first match and a second row with
    // the same id would never be reached. A topic without an anchor holds "" and not null, since
    // TopicAddress reads the anchor's first character.
    static const std::vector<STopic> topics = {
        {kMainWindow, "main-window.html", "", "The main window and files"},
        {kTitles, "settings.html", "titles", "Titles"},
        {kUnits, "settings.html", "units", "Units"},
        {kPreferences, "settings.html", "preferences", "Preferences"},
        {kNewModelTitles, "settings.html", "new-model", "New model: titles and units"},
        {19, "analysis.html", "problem-type", "Type of analysis"},
        {119, "tables-geometry.html", "polylines", "Polylines"},
        {181, "tables-geometry.html", "displacement-points", "Displacement points"},
        {182, "tables-geometry.html", "displacement-lines", "Displacement lines"},
        {183, "tables-geometry.html", "displacement-polylines", "Displacement polylines"},
        {21, "tables-geometry.html", "displacement-grids", "Displacement grids"},
        {68, "tables-geometry.html", "imported-displacements", "Imported displacements"},
        {166, "tables-geometry.html", "background-data", "Background data"},
        {22, "tables-sources.html", "tunnels", "Tunnels"},
        {26, "tables-sources.html", "mines", "Mines"},
        {59, "excavations.html", "ground-movement-curves", "Ground movement curves"},
        {28, "excavations.html", "polygonal", "Polygonal excavations"},
        {29, "excavations.html", "circular", "Circular excavations"},
        {43, "tables-buildings.html", "specific-buildings", "Specific buildings"},
        {114, "tables-buildings.html", "generic-buildings", "Generic buildings"},
        {44, "tables-buildings.html", "damage-category-strains", "Damage category strains"},
        {47, "tables-buildings.html", "segment-combination", "Combining segments"},
        {96, "tables-utilities.html", "utility-dimensions", "Utility dimensions"},
        {97, "tables-utilities.html", "acceptance-criteria", "Acceptance criteria/parameters"},
        {117, "tables-utilities.html", "specific-utilities", "Specific utilities"},
        {118, "tables-utilities.html", "generic-utilities", "Generic utilities"},
        {159, "tables-utilities.html", "calculation-options", "Utility calculation options"},
        {196, "tables-rail.html", "rail-acceptance-criteria", "Rail acceptance criteria"},
        {197, "tables-rail.html", "rail-tracks", "Rail tracks"},
        {205, "tables-stages.html", "stages", "Stages"},
        {206, "tables-stages.html", "stage-properties", "Stage properties"},
        {173, "plan.html", "", "The plan view"},
        {10, "view3d.html", "", "The 3D view"},
        {188, "charts.html", "", "Result charts"},
        {176, "report.html", "", "The report"},
        {134, "exports.html", "csv-export", "Exporting results to CSV files"},
        {211, "exports.html", "chart-export", "Exporting charts"},
    };
    return topics;
}

std::optional<STopic> FindTopic(int id)
{
    const auto& topics = Topics();
    const auto found = std::find_if(topics.begin(), topics.end(), [id](const STopic& t) { return t.id == id; });
    // The caller gets its own copy of the row, but the text pointers in it still point to the
    // table's string literals.
    return found == topics.end() ? std::nullopt : std::optional<STopic>(*found);
}

std::string TopicPage(int id)
{
    const auto topic = FindTopic(id);
    return topic ? topic->page : "index.html";
}

std::string TopicAddress(int id)
{
    const auto topic = FindTopic(id);
    // The empty check must come first, as the anchor can only be read from a topic that was found.
    // Id 173 has an empty anchor and gives plan.html; an unknown id gives index.html, both through
    // TopicPage.
    if (!topic || *topic->anchor == '\0')
    {
        return TopicPage(id);
    }
    // Id 22 gives tables-sources.html#tunnels.
    return std::string(topic->page) + "#" + topic->anchor;
}

std::optional<int> PaneHelpContext(const std::string& caption)
{
    std::string lower = caption;
    // Taking each character as unsigned char matters: tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII letters.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Only the Titles pane answers the frame's F1; the Units and Preferences panes, like any
    // other window at the frame's level, ask for nothing.
    if (lower == "titles")
    {
        return kTitles;
    }
    return std::nullopt;
}

} // namespace Groundel::Help
