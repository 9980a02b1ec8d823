/*
 * Holds the fixed make-up of the main frame as plain data: ribbon, classic toolbars, shortcut
 * keys, tips, property panes and looks, with a few text helpers for the window placement, the
 * support mail and the videos. Command ids tie these tables together, as one id may stand in the
 * ribbon, on a toolbar and in the key table, so a changed id has to be changed in each. The large
 * tables are built on first use and handed out by const reference. No window is touched here; a
 * lookup with nothing special to say returns an empty optional.
 */
#include "groundel/app/core/FrameLayout.h"
#include "groundel/app/core/ViewHints.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace Groundel
{
namespace
{
using Items = std::vector<SRibbonItem>;

// Keeps the tables below short. Sub-items, when given, form a menu below the entry and may nest to
// any depth. An entry with empty text and id 0 only divides a menu into groups.
SRibbonItem I(std::string text, int id, Items items = {})
{
    return SRibbonItem{std::move(text), id, std::move(items)};
}

// The order of pages and panels is more than looks: RibbonCommandText takes the first entry it
// meets for an id. 32839 is "General" on the 3D page and "Generic" on the 2D page, and the 3D page
// comes first, so its text is "General".
SRibbonLayout BuildRibbon()
{
    SRibbonLayout r;
    // Ids only, without texts. An id that stands nowhere else in the layout, such as 57643,
    // therefore has no text that RibbonCommandText could find.
    r.quickAccess = {57600, 57601, 57603, 57634, 57643};
    r.applicationMenu = {
        I("&New", 57600),
        I("&Open", 57601),
        I("&Save", 57603),
        I("Save &As", 57604),
        I("", 0),
        I("Import", 31815,
          {I("&Import AutoCAD (dxf)", 31817), I("Import &Sinkel(skd)...", 33027),
           I("Import Displacement &Results (csv)", 31843)}),
        I("", 0),
        I("Export", 31742,
          {I("Export &Tabular Output...", 32953), I("Export &CSV Results File...", 31823), I("Export &DXF...", 31822),
           I("Export &Charts...", 32886)}),
        I("", 0),
        I("&Print", 57607),
        I("Print Preview", 49023),
        I("Print Setup", 57606),
        I("", 0),
        I("&Close", 57602),
        I("E&xit", 57665),
    };

    SRibbonPage home{"Home", 0, "", {}};
    home.panels.push_back({"Edit",
                           {I("Paste", 57637), I("Cut", 57635), I("Copy", 57634), I("Select All", 57642),
                            I("Undo", 284), I("Redo", 285)}});
    home.panels.push_back(
        {"Layout", {I("Explorer", 33062), I("Custom Font", 32999), I("Quick Font", 33000), I("Reset Layout", 203)}});
    // 33391 is a group button, which CommandRule enables whenever there is a document; the
    // commands inside it follow their own rules. 31809 appears here as "Gfx Input" and again in
    // the last panel as "3D", with one rule for both.
    home.panels.push_back({"Global Data",
                           {I("Titles", 31719), I("Units", 31704), I("Preferences", 31840), I("Specification", 31764),
                            I("Background", 32852), I("Tunnels", 31655), I("Mines", 31659),
                            I("Stages", 33391, {I("Stages", 32860), I("Properties", 31731)}), I("Wizard", 49031),
                            I("Gfx Input", 31809)}});
    // Entries nest up to three deep here, and the text "Buildings" stands for 32859, 31800 and
    // 31798, so an entry can be told apart by its id but not by its text.
    home.panels.push_back(
        {"Damage Assessment",
         {I("Buildings", 32859,
            {I("DCS", 31799), I("Generic", 33380, {I("Buildings", 31800), I("Segment Combinations", 33110)}),
             I("Specific", 33377, {I("Buildings", 31798), I("Segment Combinations", 33109)})}),
          I("Utilities", 33374,
            {I("Dimensions", 31677), I("Acceptance Criteria", 31678),
             I("Utilities", 33386, {I("Specific", 31680), I("Generic", 31729)})}),
          I("Rail", 33375, {I("Acceptance Criteria", 33306), I("Tracks", 33305)})}});
    home.panels.push_back({"Displacement Data",
                           {I("Points", 3887), I("Lines", 3888), I("Polylines", 3890), I("Grids", 3889),
                            I("Imported", 31847)}});
    home.panels.push_back(
        {"Embedded Wall Excavation", {I("Polygonal", 31656), I("Circular", 31657), I("GMS", 31761)}});
    home.panels.push_back(
        {"Analyse/Report", {I("Analyse", 31705), I("Delete Results", 31792), I("Plan", 31777), I("3D", 31809)}});
    r.pages.push_back(std::move(home));

    // Two pages bear the name "Graphics"; the number and the second text, "3D View" or "2D View",
    // tell them apart.
    SRibbonPage graphics3d{"Graphics", 33397, "3D View", {}};
    graphics3d.panels.push_back(
        {"View", {I("Fit", 31615), I("X", 31600), I("Y", 31611), I("Z", 31612), I("Iso", 31613)}});
    graphics3d.panels.push_back(
        {"Input",
         {I("Input/Output", 31865), I("DefineGrid", 31866), I("Snap", 31867), I("Tunnel", 31869),
          I("Excavation", 31870, {I("Polygonal", 31871), I("Circular", 31872)}),
          I("Building", 33396, {I("General", 32839), I("Specific", 32838)}),
          I("Utility", 31686, {I("Specific", 32840), I("Generic", 32829)}), I("Railtrack", 33323),
          I("Displacement Grid", 31874,
            {I("Point", 31875), I("Line", 31876), I("Polyline", 33021), I("Grid", 31877)}),
          I("Select", 31878), I("Rotate", 31868)}});
    graphics3d.panels.push_back(
        {"Show Item",
         {I("Tunnels", 33170), I("Excavations", 33171),
          I("Buildings", 33172, {I("Specific", 33200), I("Generic", 33201)}),
          I("Utilities", 33173, {I("Specific", 33210), I("Generic", 33211)}), I("Railtracks", 33309),
          I("Displacement Data", 33174,
            {I("Points", 33220), I("Lines", 33221), I("Polylines", 33222), I("Grids", 33223)}),
          I("Polylines", 33169),
          I("Labels", 33178,
            {I("Polyline", 33229), I("Tunnels", 33230), I("Excavations", 33231), I("Buildings", 33232),
             I("Utilities", 33233), I("Railtracks", 33320), I("Displacement Data", 33234)})}});
    graphics3d.panels.push_back(
        {"Results",
         {I("Buildings", 33179, {I("Fill", 33350), I("Bauble", 33351), I("Combined Segments", 33241)}),
          I("Utilities", 33180,
            {I("Rotation", 33250), I("Pullout", 33251), I("Strain: Tension", 33252),
             I("Strain: Compression", 33253), I("Radius Of Curvature", 33255)}),
          I("Railtrack", 33310,
            {I("Cant", 33315), I("Twist(Short Base)", 33316), I("Twist(Long Base)", 33317)}),
          I("Line Contours", 33181,
            {I("Horizontal", 33260), I("Resultant", 33261), I("X", 33262), I("Y", 33263), I("Z", 33264)}),
          I("Filled Contours", 33182,
            {I("Horizontal", 33270), I("Resultant", 33271), I("X", 33272), I("Y", 33273), I("Z", 33274)}),
          I("Deflected Shape", 33183,
            {I("Horizontal", 33280), I("Resultant", 33281), I("X", 33282), I("Y", 33283), I("Z", 33284)}),
          I("Annotate", 33184)}});
    graphics3d.panels.push_back({"Panel2",
                                 {I("Transparency", 33193), I("Wireframe", 33191), I("Perspective", 31614),
                                  I("Lighting", 33194)}});
    r.pages.push_back(std::move(graphics3d));

    SRibbonPage graphics2d{"Graphics", 33480, "2D View", {}};
    // The plan view and the 3D view share ids for buildings and utilities (32838, 32839, 32840,
    // 32829), so whatever handles one of these has to serve both views.
    graphics2d.panels.push_back(
        {"Zoom / Scale", {I("Set Scale", 49702), I("Unzoom", 49705), I("Edit Axes", 49700)}});
    graphics2d.panels.push_back(
        {"Show Items",
         {I("Edit Colours", 49711), I("Tunnels", 31664), I("Excavation", 31753),
          I("Buildings", 1112, {I("Specific", 32838), I("Generic", 32839)}),
          I("Utilities", 31682, {I("Specific", 32840), I("Generic", 32829)}), I("Rail Tracks", 33327),
          I("Grids", 31695), I("Polylines", 33312), I("Line Contours", 31665), I("Filled Contours", 31741),
          I("Set Contour Interval", 31725), I("Annotation", 31714), I("Vectors", 31671), I("Up", 31701),
          I("Down", 31699), I("Chart", 31689), I("Labels", 31802)}});
    r.pages.push_back(std::move(graphics2d));
    return r;
}

// Walks the tree with each parent ahead of its sub-items and keeps an id at its first place only.
// The set is shared by all calls for one layout, which is what removes repeats across panels and
// pages. An entry with id 0 is left out, but its sub-items would still be visited.
void CollectIds(const Items& items, std::vector<int>& ids, std::set<int>& seen)
{
    for (const SRibbonItem& item : items)
    {
        if (item.id != 0 && seen.insert(item.id).second)
        {
            ids.push_back(item.id);
        }
        CollectIds(item.items, ids, seen);
    }
}

// Searches depth first and returns the first match, or null. The pointer leads into the given
// items, so it is good only as long as the layout lives and is not changed.
const SRibbonItem* FindItem(const Items& items, int id)
{
    for (const SRibbonItem& item : items)
    {
        if (item.id == id)
        {
            return &item;
        }
        if (const SRibbonItem* inner = FindItem(item.items, id))
        {
            return inner;
        }
    }
    return nullptr;
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const SRibbonLayout& MainRibbon()
{
    static const SRibbonLayout layout = BuildRibbon();
    return layout;
}

// Gives each command once, in the order quick access, application menu, pages. 57600 stands in the
// first two and is reported once, at the very front.
std::vector<int> RibbonCommandIds(const SRibbonLayout& layout)
{
    std::vector<int> ids;
    std::set<int> seen;
    for (int id : layout.quickAccess)
    {
        if (seen.insert(id).second)
        {
            ids.push_back(id);
        }
    }
    CollectIds(layout.applicationMenu, ids, seen);
    for (const SRibbonPage& page : layout.pages)
    {
        for (const SRibbonPanel& panel : page.panels)
        {
            CollectIds(panel.items, ids, seen);
        }
    }
    return ids;
}

// Looks in the application menu before the pages, and not in the quick access list. Every
// ampersand is taken out, so "E&xit" becomes "Exit"; a doubled one, meant to show as a character,
// would vanish too. An unknown id gives an empty text.
std::string RibbonCommandText(const SRibbonLayout& layout, int id)
{
    const SRibbonItem* found = FindItem(layout.applicationMenu, id);
    for (const SRibbonPage& page : layout.pages)
    {
        for (const SRibbonPanel& panel : page.panels)
        {
            // Keeps an earlier find, so later panels cannot replace it.
            found = found ? found : FindItem(panel.items, id);
        }
    }
    std::string text = found ? found->text : std::string();
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

// Spells out what the short ribbon texts leave open; 31799, for one, reads just "DCS" there.
std::optional<std::string> GroupButtonToolTip(int id)
{
    switch (id)
    {
    case 32859: return "Buildings Damage Assessment";
    case 33374: return "Utility Damage Assessment";
    case 33375: return "Rail Damage Assessment";
    case 31799: return "Damage Category Strains";
    default: return std::nullopt;
    }
}

// Only the plan bar (482) and the graphical input bar (328) have tips that change with the state
// of the view. Each needs just one of the two state arguments.
std::optional<std::string> ClassicToolBarTip(int resource, int button, const SPlanShows& shows,
                                             const SInputKinds& kinds)
{
    switch (resource)
    {
    case 482: return PlanToolBarTip(button, shows);
    case 328: return GraphicalInputToolBarTip(button, kinds);
    default: return std::nullopt;
    }
}

// A prompt holds two texts parted by a line break: first the one for the status bar, then the tool
// tip. PromptStatusText and PromptToolTip take it apart.
std::optional<std::string> CommandPrompt(int id)
{
    switch (id)
    {
    case 49031: return "Open the Wizard\nWizard";
    case 31789: return "Show or hide the Groundel toolbar\nToggle Groundel toolbar";
    default: return std::nullopt;
    }
}

// Without a line break, find returns npos and substr yields the whole prompt, so a prompt of one
// part serves as status text and tool tip alike.
std::string PromptStatusText(const std::string& prompt)
{
    return prompt.substr(0, prompt.find('\n'));
}

// Cuts at the first line break only; anything after it, further breaks included, belongs to the
// tip.
std::string PromptToolTip(const std::string& prompt)
{
    const auto cut = prompt.find('\n');
    return cut == std::string::npos ? prompt : prompt.substr(cut + 1);
}

// A command may have several keys: Ctrl+C and Ctrl+Insert both send 57634.
const std::vector<SAccelerator>& FrameAccelerators()
{
    static const std::vector<SAccelerator> keys = [] {
        std::vector<SAccelerator> k = {
            {kKeyCtrl, 'N', 57600},         {kKeyCtrl, 'O', 57601},         {kKeyCtrl, 'S', 57603},
            {kKeyCtrl, 'P', 57607},         {kKeyCtrl, 'C', 57634},         {kKeyCtrl, kKeyInsert, 57634},
            {kKeyCtrl, 'X', 57635},         {kKeyShift, kKeyDelete, 57635}, {kKeyCtrl, 'V', 57637},
            {kKeyShift, kKeyInsert, 57637}, {kKeyCtrl, 'Z', 284},           {kKeyCtrl, 'Y', 285},
            {kKeyCtrl, 'W', 49031},         {kKeyPlain, kKeyF1, 57670},     {kKeyShift, kKeyF1, 57669},
            {kKeyPlain, kKeyF6, 57680},     {kKeyShift, kKeyF6, 57681},
        };
        // Ctrl with the number pad keys 1 to 9 sends 31855 to 31863. This relies on both the key
        // codes and the command ids running without a gap.
        for (int i = 0; i < 9; ++i)
        {
            k.push_back({kKeyCtrl, kKeyNumpad1 + i, 31855 + i});
        }
        return k;
    }();
    return keys;
}

// Each row gives a class name, the resource number, the command that shows or hides the bar, its
// title and its buttons, where 0 parts two groups. The order here is not that of toolBars in
// SFrameFacts: 31789 is the first row but belongs to toolBars[1] in CommandRule, so match the two
// by command id and not by position.
const std::vector<SClassicToolBar>& ClassicToolBars()
{
    static const std::vector<SClassicToolBar> bars = {
        {"CMFCToolBar", 483, 31789, "&Groundel", {33062, 31809, 0, 32999, 33000, 0, 49031, 0, 31705, 31792}},
        {"CPlanToolBar",
         482,
         31779,
         "&Plan",
         {49700, 49702, 49705, 0, 49711, 0, 31664, 31753, 1112, 31682, 33327, 31695, 33312, 0, 31665, 31741, 31714,
          31671, 31699, 31701, 31689, 31802}},
        {"CGraphicalInputToolbar",
         328,
         31864,
         "Graphical &Input",
         {31865, 31866, 31867, 31869, 31870, 31873, 31686, 33024, 31874, 32827, 31878, 31868}},
        {"CMFCToolBar",
         195,
         33112,
         "&Standard",
         {57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57609, 0, 49812, 49804, 49809, 0, 284, 285}},
        {"CMFCToolBar",
         484,
         31854,
         "3D &Graphics",
         {33170, 33171, 33172, 33173, 33309, 33174, 0, 33169, 0, 33178, 0, 33179, 33180, 33310, 33181, 33182, 33183,
          33184, 0, 31600, 31611, 31612, 31613, 31614, 31615, 0, 33191, 33192, 33193, 33194}},
    };
    return bars;
}

// The key is the pair of toolbar and button, because the bars use different ids for the same menu:
// buildings open from 31873 on bar 328 and from 1112 on bar 482. An empty result means that the
// button has no menu.
std::optional<std::vector<SRibbonItem>> ToolBarButtonMenu(int resource, int button)
{
    static const Items excavations = {I("&Polygonal Excavation", 31871), I("&Circular Excavation", 31872)};
    static const Items buildings = {I("&Specific Building", 32838), I("&Generic Building", 32839)};
    static const Items utilities = {I("&Specific Utility", 32840), I("&Generic Utility", 32829)};
    static const Items displacements = {I("Displacement &Point", 31875), I("Displacement &Line", 31876),
                                        I("Displacement P&olyline", 33021), I("Displacement &Grid", 31877)};
    if (resource == 328)
    {
        switch (button)
        {
        case 31870: return excavations;
        case 31873: return buildings;
        case 31686: return utilities;
        case 31874: return displacements;
        default: break;
        }
    }
    if (resource == 482)
    {
        switch (button)
        {
        case 1112: return buildings;
        case 31682: return utilities;
        default: break;
        }
    }
    return std::nullopt;
}

// When both kinds are shown, the specific one wins; the general word remains for when neither is.
std::optional<std::string> PlanToolBarTip(int button, const SPlanShows& shows)
{
    if (button == 31682)
    {
        return shows.specificUtilities ? "Specific Utility" : shows.genericUtilities ? "Generic Utility" : "Utility";
    }
    if (button == 1112)
    {
        return shows.specificBuildings ? "Specific Building" : shows.genericBuildings ? "Generic Building" : "Building";
    }
    return std::nullopt;
}

// Outside input mode each button shows its general tip, whatever kind was last chosen. In input
// mode the kind picks the text: displacement 3 gives "Add displacement grid", while 0 matches no
// entry and falls back to "Add displacement entity". Kinds of excavations and displacements count
// from 1 but those of buildings and utilities from 0, so there 0 already means specific.
std::optional<std::string> GraphicalInputToolBarTip(int button, const SInputKinds& k)
{
    auto pick = [&](const char* general, int kind, std::initializer_list<std::pair<int, const char*>> texts) {
        if (k.inputMode)
        {
            for (const auto& [value, text] : texts)
            {
                if (value == kind)
                {
                    return std::string(text);
                }
            }
        }
        return std::string(general);
    };
    switch (button)
    {
    case 31870:
        return pick("Add excavation", k.excavation, {{1, "Add polygonal excavation"}, {2, "Add circular excavation"}});
    case 31874:
        return pick("Add displacement entity", k.displacement,
                    {{1, "Add displacement point"},
                     {2, "Add displacement line"},
                     {3, "Add displacement grid"},
                     {4, "Add displacement polyline"}});
    case 31873:
        return pick("Add building", k.building, {{0, "Add specific building"}, {1, "Add generic building"}});
    case 31686:
        return pick("Add utility", k.utility, {{0, "Add specific utility"}, {1, "Add generic utility"}});
    default: return std::nullopt;
    }
}

// Types other than 1 and 2 share the id 3905, so the id alone does not tell type 0 from type 3.
// PropertyPaneHint groups the types in the same way; only PropertyPaneTitle keeps them apart.
unsigned PropertyPaneId(int type)
{
    return type == 1 ? 3906u : type == 2 ? 3907u : 3905u;
}

std::string PropertyPaneTitle(int type)
{
    switch (type)
    {
    case 0: return "Titles";
    case 1: return "Units";
    case 2: return "Preferences";
    default: return "Analysis Options";
    }
}

long PropertyPaneHint(int type)
{
    return type == 1 ? kHintUnitsPane : type == 2 ? kHintPreferencesPane : kHintTitlesPane;
}

// Preferences (type 2) are not counted as a change to the document; an edit in any other pane is.
bool PaneEditModifiesDocument(int type)
{
    return type != 2;
}

// Covers the same range of ids that CommandRule treats as looks, 32954 to 32965. The default
// branch is the style of 32959 and also catches ids outside the range, so an unknown look still
// gets a complete style.
SLookStyle LookStyle(int look)
{
    switch (look)
    {
    case 32954: return {true, 0, 0, 0};
    case 32955: return {true, 0xE8E8E8, 0x6A8CCB, 0x404040};
    case 32956: return {false, 0xECE9D8, 0x316AC5, 0x000000};
    case 32957: return {false, 0xC4DAFA, 0x3B5998, 0x15428B};
    case 32958: return {true, 0xD4D0C8, 0x5D7DB5, 0x000000};
    case 32960: return {false, 0xC2D9F2, 0x5F8ED2, 0x15428B}; // blue
    case 32961: return {false, 0x535353, 0x9FA5AE, 0xF0F0F0}; // black
    case 32962: return {false, 0xD5DAE3, 0x8A96A8, 0x363636}; // silver
    case 32963: return {false, 0xCDE2E8, 0x5AA0B3, 0x1F4B57}; // aqua
    case 32964: return {false, 0xDAE6F4, 0x7C9ECA, 0x1E395B};
    case 32965: return {true, 0xFFFFFF, 0x2B579A, 0x202020};
    default: return {true, 0xE6E9EF, 0x4A6FA5, 0x1B1B1B}; // 32959, and any other id
    }
}

// Offers 32959 to 32965 only. LookStyle and CommandRule know 32954 to 32958 as well, so a look can
// be in force that no entry here names.
const std::vector<SRibbonItem>& StyleMenu()
{
    static const Items items = {I("VS 2008", 32959),        I("Office (Blue)", 32960), I("Office (Black)", 32961),
                                I("Office (Silver)", 32962), I("Office (Aqua)", 32963), I("Windows 7", 32964),
                                I("Windows 10", 32965)};
    return items;
}

std::string RevertToBackupQuestion(const std::string& manualBackupPath)
{
    return "The current file will be closed without saving changes. The most recent manual backup will then be "
           "opened from:\n\n" +
           manualBackupPath + "\n\nDo you wish to continue?";
}

// Returns the program and its arguments as separate items, so the blank in the subject needs no
// quoting as long as they are passed on as a list.
std::vector<std::string> SupportMailCommand(const std::string& address)
{
    constexpr const char* kDefault = "support@tarvex.com";
    // A leading dash would make xdg-email take the address for an option. An address that is
    // empty, lacks the at sign or holds blanks or control characters is replaced by the default
    // too. The lambda takes unsigned char because isspace and iscntrl are undefined for negative
    // values.
    const bool usable = !address.empty() && address.front() != '-' && address.find('@') != std::string::npos &&
                        std::none_of(address.begin(), address.end(),
                                     [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); });
    return {"xdg-email", "--subject", "Tarvex Groundel", usable ? address : kDefault};
}

// Drops the file name and its folder and goes to the video folder beside it:
// "/opt/groundel/help/main.htm" gives "/opt/groundel/groundel_videos/groundel_videos.htm". A path
// with fewer than two slashes gives an empty text.
std::string LocalVideoIndex(const std::string& helpFilePath)
{
    const auto last = helpFilePath.rfind('/');
    // The test for 0 is needed as well: last - 1 would wrap round to npos, and the second search
    // would find the same slash again.
    if (last == std::string::npos || last == 0)
    {
        return {};
    }
    const auto folder = helpFilePath.rfind('/', last - 1);
    if (folder == std::string::npos)
    {
        return {};
    }
    return helpFilePath.substr(0, folder) + "/groundel_videos/groundel_videos.htm";
}

} // namespace Groundel

namespace Groundel
{

// Reads the form that FormatWindowPlacement writes: x, y, width, height and 0 or 1 for maximised.
// Anything else gives no placement rather than a partly filled one.
std::optional<SWindowPlacement> ParseWindowPlacement(const std::string& text)
{
    SWindowPlacement p;
    int max = 0;
    char tail = 0;
    // The sixth conversion is a trap for leftovers. "10,20,800,600,1" fills five values and
    // passes; "10,20,800,600,1x" fills six and is refused, as is a text with a trailing blank,
    // since %c does not skip white space.
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d%c", &p.x, &p.y, &p.width, &p.height, &max, &tail) != 5 ||
        (max != 0 && max != 1))
    {
        return std::nullopt;
    }
    // A window smaller than this cannot show the ribbon; one this large is no real screen.
    constexpr int kMin = 200, kMax = 100000;
    // The position is limited in size but may be negative, as it is on a screen to the left of or
    // above the main one. The limits themselves are allowed: a width of 200 passes, 199 does not.
    if (p.width < kMin || p.height < kMin || p.width > kMax || p.height > kMax || std::abs(p.x) > kMax ||
        std::abs(p.y) > kMax)
    {
        return std::nullopt;
    }
    p.maximised = max == 1;
    return p;
}

// Field order and separators have to stay in step with ParseWindowPlacement. Nothing is checked
// here, so a window narrower than 200 is written all the same and refused when read back.
std::string FormatWindowPlacement(const SWindowPlacement& p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.width) + "," +
           std::to_string(p.height) + "," + (p.maximised ? "1" : "0");
}

// Finds the first entry with the given percentage, and otherwise the last one. With 100, 125 and 0
// in the list, 125 gives index 1 and 110 gives index 2. An entry of 0 never counts as a match, so
// asking for 0 also ends at the last entry. An empty list gives 0, which is then no valid index.
std::size_t QuickFontEntry(const std::vector<std::pair<std::string, int>>& sizes, int percent)
{
    for (std::size_t i = 0; i < sizes.size(); ++i)
    {
        if (sizes[i].second != 0 && sizes[i].second == percent)
        {
            return i;
        }
    }
    return sizes.empty() ? 0 : sizes.size() - 1;
}

} // namespace Groundel
