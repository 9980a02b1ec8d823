// Every text the ribbon and its menus show, walked from the layout, against the texts the
// window shows today: moving a text between the layout and the command rows must not change
// one letter the user reads, access keys included.
#include "groundel/core/commands/FrameLayout.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Groundel;

namespace
{

// Writes the items depth first, a parent's line before those of its children, in the order the
// layout holds them. A moved item therefore changes the result as surely as a reworded one. An
// empty list writes nothing, and that is what ends the recursion at an item without a menu of its
// own.
void Walk(const std::vector<SRibbonItem>& items, const std::string& path, std::ostringstream& out)
{
    for (const SRibbonItem& item : items)
    {
        // Id 0 marks a separator, which gets dashes and no look at its text or sub-items. An entry
        // that only opens a menu must carry a nonzero id to be walked: "Export" has 31742, and
        // with 0 its four commands would drop out of the comparison.
        if (item.id == 0)
        {
            out << path << " | ----\n";
            continue;
        }
        // The text goes out raw, "&" included, so that a lost or moved access key shows up as a
        // difference. Text "&New" with id 57600 under path "File" gives "File | &New = 57600".
        out << path << " | " << item.text << " = " << item.id << "\n";
        // The parent's text becomes part of the path, so "Import" below "File" leads to lines such
        // as "File > Import | &Import AutoCAD (dxf) = 31817". Rewording a parent thus changes its
        // own line and the lines of everything below it.
        Walk(item.items, path + " > " + item.text, out);
    }
}

// Joins the sections into one string in a fixed order: application menu, its panels, style button,
// help menu, ribbon pages, style menu, tool bars. The expected text below is compared as a whole,
// so a section moved here has to move there too.
std::string ShownTexts()
{
    std::ostringstream out;
    // The const reference would also keep the layout alive to the end of the function if
    // MainRibbon() returned it by value. The loops below hold references into it.
    const SRibbonLayout& ribbon = MainRibbon();
    // The first path element, here and for "Help" and "Style" further down, is written by this
    // test and not read from the layout. It only tells the sections apart in the result.
    Walk(ribbon.applicationMenu, "File", out);
    // A heading and not a command, so its line ends after the text with no id.
    out << "File | " << ribbon.recentDocumentsLabel << "\n";
    for (const std::string& panel : ribbon.applicationPanels)
    {
        out << "File panels | " << panel << "\n";
    }
    // The style button's texts are fields of the layout itself and not an item of a panel, so its
    // place is spelled out here. The tip follows in brackets: "Style (Modify the program's
    // appearance)". The other lines of "Home > Layout" come later, from the walk through the
    // pages.
    out << "Home > Layout | " << ribbon.styleLabel << " (" << ribbon.styleTip << ")\n";
    Walk(ribbon.helpMenu, "Help", out);
    for (const SRibbonPage& page : ribbon.pages)
    {
        // Both contexts in the expected text have a page called "Graphics". With the context's
        // name in front they become "3D View: Graphics" and "2D View: Graphics"; without it their
        // lines could not be told apart. A page without a context keeps its bare name, as "Home"
        // does.
        const std::string name = page.context ? page.contextName + ": " + page.name : page.name;
        for (const SRibbonPanel& panel : page.panels)
        {
            // A panel's name reaches the result only as part of its items' paths, so a panel
            // without items leaves no line.
            Walk(panel.items, name + " > " + panel.name, out);
        }
    }
    // This menu comes from a function of its own, not from the layout returned by MainRibbon(), so
    // it has to be walked separately.
    Walk(StyleMenu(), "Style", out);
    // The number after a bar's text is its resource, not a command id. Together with a button's id
    // it is also the key for finding that button's menu.
    for (const SClassicToolBar& bar : ClassicToolBars())
    {
        out << "Tool bars | " << bar.menuText << " = " << bar.resource << "\n";
        for (int button : bar.buttons)
        {
            // A button for which no menu is found writes nothing, so plain buttons are not part of
            // the comparison. The lookup takes the bar as well as the button.
            if (const auto menu = ToolBarButtonMenu(bar.resource, button))
            {
                // The path holds the button's id because the list of buttons gives no text for it:
                // "&Plan > 1112 | &Specific Building = 32838". The same command 32838 reads
                // "Specific" on the ribbon, so a text belongs to the place where it shows and not
                // to the id alone. That is why the test compares place by place.
                Walk(*menu, bar.menuText + " > " + std::to_string(button), out);
            }
        }
    }
    // Every line written above ends in a line break, so the result ends in one too, matching the
    // break before the closing bracket of the expected text.
    return out.str();
}

} // namespace

// Where each text shows, then the text ("&" before the access key) and its command id.
constexpr const char* kShownTexts = R"(
File | &New = 57600
File | &Open = 57601
File | &Save = 57603
File | Save &As = 57604
File | ----
File | Import = 31815
File > Import | &Import AutoCAD (dxf) = 31817
File > Import | Import &Sinkel(skd)... = 33027
File > Import | Import Displacement &Results (csv) = 31843
File | ----
File | Export = 31742
File > Export | Export &Tabular Output... = 32953
File > Export | Export &CSV Results File... = 31823
File > Export | Export &DXF... = 31822
File > Export | Export &Charts... = 32886
File | ----
File | &Print = 57607
File | Print Preview = 49023
File | Print Setup = 57606
File | ----
File | &Close = 57602
File | E&xit = 57665
File | Recent Documents
File panels | File
File panels | Import
File panels | Export
File panels | Print
File panels | Close
Home > Layout | Style (Modify the program's appearance)
Help | Groundel &Help = 49801
Help | ----
Help | &Contact the support team = 9633
Help | ----
Help | Check for &updates = 49811
Help | ----
Help | &About Groundel = 49812
Home > Edit | Paste = 57637
Home > Edit | Cut = 57635
Home > Edit | Copy = 57634
Home > Edit | Select All = 57642
Home > Edit | Undo = 284
Home > Edit | Redo = 285
Home > Layout | Explorer = 33062
Home > Layout | Custom Font = 32999
Home > Layout | Quick Font = 33000
Home > Layout | Reset Layout = 203
Home > Global Data | Titles = 31719
Home > Global Data | Units = 31704
Home > Global Data | Preferences = 31840
Home > Global Data | Specification = 31764
Home > Global Data | Background = 32852
Home > Global Data | Tunnels = 31655
Home > Global Data | Mines = 31659
Home > Global Data | Stages = 33391
Home > Global Data > Stages | Stages = 32860
Home > Global Data > Stages | Properties = 31731
Home > Global Data | Wizard = 49031
Home > Global Data | Gfx Input = 31809
Home > Damage Assessment | Buildings = 32859
Home > Damage Assessment > Buildings | DCS = 31799
Home > Damage Assessment > Buildings | Generic = 33380
Home > Damage Assessment > Buildings > Generic | Buildings = 31800
Home > Damage Assessment > Buildings > Generic | Segment Combinations = 33110
Home > Damage Assessment > Buildings | Specific = 33377
Home > Damage Assessment > Buildings > Specific | Buildings = 31798
Home > Damage Assessment > Buildings > Specific | Segment Combinations = 33109
Home > Damage Assessment | Utilities = 33374
Home > Damage Assessment > Utilities | Dimensions = 31677
Home > Damage Assessment > Utilities | Acceptance Criteria = 31678
Home > Damage Assessment > Utilities | Utilities = 33386
Home > Damage Assessment > Utilities > Utilities | Specific = 31680
Home > Damage Assessment > Utilities > Utilities | Generic = 31729
Home > Damage Assessment | Rail = 33375
Home > Damage Assessment > Rail | Acceptance Criteria = 33306
Home > Damage Assessment > Rail | Tracks = 33305
Home > Displacement Data | Points = 3887
Home > Displacement Data | Lines = 3888
Home > Displacement Data | Polylines = 3890
Home > Displacement Data | Grids = 3889
Home > Displacement Data | Imported = 31847
Home > Embedded Wall Excavation | Polygonal = 31656
Home > Embedded Wall Excavation | Circular = 31657
Home > Embedded Wall Excavation | GMS = 31761
Home > Analyse/Report | Analyse = 31705
Home > Analyse/Report | Delete Results = 31792
Home > Analyse/Report | Plan = 31777
Home > Analyse/Report | 3D = 31809
3D View: Graphics > View | Fit = 31615
3D View: Graphics > View | X = 31600
3D View: Graphics > View | Y = 31611
3D View: Graphics > View | Z = 31612
3D View: Graphics > View | Iso = 31613
3D View: Graphics > Input | Input/Output = 31865
3D View: Graphics > Input | DefineGrid = 31866
3D View: Graphics > Input | Snap = 31867
3D View: Graphics > Input | Tunnel = 31869
3D View: Graphics > Input | Excavation = 31870
3D View: Graphics > Input > Excavation | Polygonal = 31871
3D View: Graphics > Input > Excavation | Circular = 31872
3D View: Graphics > Input | Building = 33396
3D View: Graphics > Input > Building | General = 32839
3D View: Graphics > Input > Building | Specific = 32838
3D View: Graphics > Input | Utility = 31686
3D View: Graphics > Input > Utility | Specific = 32840
3D View: Graphics > Input > Utility | Generic = 32829
3D View: Graphics > Input | Railtrack = 33323
3D View: Graphics > Input | Displacement Grid = 31874
3D View: Graphics > Input > Displacement Grid | Point = 31875
3D View: Graphics > Input > Displacement Grid | Line = 31876
3D View: Graphics > Input > Displacement Grid | Polyline = 33021
3D View: Graphics > Input > Displacement Grid | Grid = 31877
3D View: Graphics > Input | Select = 31878
3D View: Graphics > Input | Rotate = 31868
3D View: Graphics > Show Item | Tunnels = 33170
3D View: Graphics > Show Item | Excavations = 33171
3D View: Graphics > Show Item | Buildings = 33172
3D View: Graphics > Show Item > Buildings | Specific = 33200
3D View: Graphics > Show Item > Buildings | Generic = 33201
3D View: Graphics > Show Item | Utilities = 33173
3D View: Graphics > Show Item > Utilities | Specific = 33210
3D View: Graphics > Show Item > Utilities | Generic = 33211
3D View: Graphics > Show Item | Railtracks = 33309
3D View: Graphics > Show Item | Displacement Data = 33174
3D View: Graphics > Show Item > Displacement Data | Points = 33220
3D View: Graphics > Show Item > Displacement Data | Lines = 33221
3D View: Graphics > Show Item > Displacement Data | Polylines = 33222
3D View: Graphics > Show Item > Displacement Data | Grids = 33223
3D View: Graphics > Show Item | Polylines = 33169
3D View: Graphics > Show Item | Labels = 33178
3D View: Graphics > Show Item > Labels | Polyline = 33229
3D View: Graphics > Show Item > Labels | Tunnels = 33230
3D View: Graphics > Show Item > Labels | Excavations = 33231
3D View: Graphics > Show Item > Labels | Buildings = 33232
3D View: Graphics > Show Item > Labels | Utilities = 33233
3D View: Graphics > Show Item > Labels | Railtracks = 33320
3D View: Graphics > Show Item > Labels | Displacement Data = 33234
3D View: Graphics > Results | Buildings = 33179
3D View: Graphics > Results > Buildings | Fill = 33350
3D View: Graphics > Results > Buildings | Bauble = 33351
3D View: Graphics > Results > Buildings | Combined Segments = 33241
3D View: Graphics > Results | Utilities = 33180
3D View: Graphics > Results > Utilities | Rotation = 33250
3D View: Graphics > Results > Utilities | Pullout = 33251
3D View: Graphics > Results > Utilities | Strain: Tension = 33252
3D View: Graphics > Results > Utilities | Strain: Compression = 33253
3D View: Graphics > Results > Utilities | Radius Of Curvature = 33255
3D View: Graphics > Results | Railtrack = 33310
3D View: Graphics > Results > Railtrack | Cant = 33315
3D View: Graphics > Results > Railtrack | Twist(Short Base) = 33316
3D View: Graphics > Results > Railtrack | Twist(Long Base) = 33317
3D View: Graphics > Results | Line Contours = 33181
3D View: Graphics > Results > Line Contours | Horizontal = 33260
3D View: Graphics > Results > Line Contours | Resultant = 33261
3D View: Graphics > Results > Line Contours | X = 33262
3D View: Graphics > Results > Line Contours | Y = 33263
3D View: Graphics > Results > Line Contours | Z = 33264
3D View: Graphics > Results | Filled Contours = 33182
3D View: Graphics > Results > Filled Contours | Horizontal = 33270
3D View: Graphics > Results > Filled Contours | Resultant = 33271
3D View: Graphics > Results > Filled Contours | X = 33272
3D View: Graphics > Results > Filled Contours | Y = 33273
3D View: Graphics > Results > Filled Contours | Z = 33274
3D View: Graphics > Results | Deflected Shape = 33183
3D View: Graphics > Results > Deflected Shape | Horizontal = 33280
3D View: Graphics > Results > Deflected Shape | Resultant = 33281
3D View: Graphics > Results > Deflected Shape | X = 33282
3D View: Graphics > Results > Deflected Shape | Y = 33283
3D View: Graphics > Results > Deflected Shape | Z = 33284
3D View: Graphics > Results | Annotate = 33184
3D View: Graphics > Panel2 | Transparency = 33193
3D View: Graphics > Panel2 | Wireframe = 33191
3D View: Graphics > Panel2 | Perspective = 31614
3D View: Graphics > Panel2 | Lighting = 33194
2D View: Graphics > Zoom / Scale | Set Scale = 49702
2D View: Graphics > Zoom / Scale | Unzoom = 49705
2D View: Graphics > Zoom / Scale | Edit Axes = 49700
2D View: Graphics > Show Items | Edit Colours = 49711
2D View: Graphics > Show Items | Tunnels = 31664
2D View: Graphics > Show Items | Excavation = 31753
2D View: Graphics > Show Items | Buildings = 1112
2D View: Graphics > Show Items > Buildings | Specific = 32838
2D View: Graphics > Show Items > Buildings | Generic = 32839
2D View: Graphics > Show Items | Utilities = 31682
2D View: Graphics > Show Items > Utilities | Specific = 32840
2D View: Graphics > Show Items > Utilities | Generic = 32829
2D View: Graphics > Show Items | Rail Tracks = 33327
2D View: Graphics > Show Items | Grids = 31695
2D View: Graphics > Show Items | Polylines = 33312
2D View: Graphics > Show Items | Line Contours = 31665
2D View: Graphics > Show Items | Filled Contours = 31741
2D View: Graphics > Show Items | Set Contour Interval = 31725
2D View: Graphics > Show Items | Set scale &factor = 31733
2D View: Graphics > Show Items | Annotation = 31714
2D View: Graphics > Show Items | Vectors = 31671
2D View: Graphics > Show Items | Up = 31701
2D View: Graphics > Show Items | Down = 31699
2D View: Graphics > Show Items | Chart = 31689
2D View: Graphics > Show Items | Labels = 31802
2D View: Graphics > Displacement Data | &Points = 31668
2D View: Graphics > Displacement Data | &Lines = 31669
2D View: Graphics > Displacement Data | &Polylines = 33022
2D View: Graphics > Displacement Data | &Grids = 31670
2D View: Graphics > Displacement Data | &Imported = 31672
2D View: Graphics > Template | Load Template = 31708
2D View: Graphics > Template | Save As Template = 31707
2D View: Graphics > Template | &Reset Defaults = 31709
Style | VS 2008 = 32959
Style | Office (Blue) = 32960
Style | Office (Black) = 32961
Style | Office (Silver) = 32962
Style | Office (Aqua) = 32963
Style | Windows 7 = 32964
Style | Windows 10 = 32965
Tool bars | &Groundel = 483
Tool bars | &Plan = 482
&Plan > 1112 | &Specific Building = 32838
&Plan > 1112 | &Generic Building = 32839
&Plan > 31682 | &Specific Utility = 32840
&Plan > 31682 | &Generic Utility = 32829
Tool bars | Graphical &Input = 328
Graphical &Input > 31870 | &Polygonal Excavation = 31871
Graphical &Input > 31870 | &Circular Excavation = 31872
Graphical &Input > 31873 | &Specific Building = 32838
Graphical &Input > 31873 | &Generic Building = 32839
Graphical &Input > 31686 | &Specific Utility = 32840
Graphical &Input > 31686 | &Generic Utility = 32829
Graphical &Input > 31874 | Displacement &Point = 31875
Graphical &Input > 31874 | Displacement &Line = 31876
Graphical &Input > 31874 | Displacement P&olyline = 33021
Graphical &Input > 31874 | Displacement &Grid = 31877
Tool bars | &Standard = 195
Tool bars | 3D &Graphics = 484
)";

// One comparison covers texts, ids, nesting and order together, so an added or removed item fails
// it as well as a changed letter. After an intended change, the expected text needs the same edit
// at the same place, including the lines whose path contains the changed text.
TEST(MenuTexts, RibbonAndMenusShowTheTextsTheyShowedBefore)
{
    // The raw string opens with the line break that follows its bracket, so one is put in front of
    // the walked text to match. With a std::string on one side, the two are compared by their
    // characters and not by address.
    EXPECT_EQ("\n" + ShownTexts(), kShownTexts);
}
