// The answers that the output items' rows give the explorers, the chart dialogs and the bulk
// export, for every code from -2 to 200, written in: the rows carry what the range tables of
// those folders once said, and a change to a row that changes an answer shows here.
#include "groundel/core/charts/ResultsChart.h"
#include "groundel/core/export/ChartPaths.h"
#include "groundel/core/outputs/Explorers.h"
#include "groundel/core/outputs/OutputItems.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// What the output-item answers are for every code from -2 to 200, one line a code that has any
// (the rest answer nothing): view, title, drawn by the bulk export, kind code, grouping tag,
// generic kind, family, and the file tags of a selection combined and not.
std::string ItemAnswers()
{
    using namespace Groundel;
    // The four indices differ from each other, so a tag built from the wrong field shows up in the
    // text. The tags count from 1: transect 2 prints T3, offset 1 prints O2, iLH 0 prints H1 and
    // segment 3 prints the 4 in CS4 or US4. Code 112 shows all of them at once.
    Charts::ChartSelection combined;
    combined.iTransect = 2;
    combined.iOffset = 1;
    combined.iLH = 0;
    combined.iSegment = 3;
    combined.bCombined = true;
    // Copied from the first selection so that the two differ in bCombined alone; any difference
    // between the last two fields of a line then comes from that flag. Code 113 gives O2 CS
    // against O2, code 127 gives T3 both times.
    Charts::ChartSelection uncombined = combined;
    uncombined.bCombined = false;
    std::string text;
    // The range runs past the last code that answers, 149, and starts below zero, so an answer
    // that turns up at -1 or 160 adds a line and fails the test.
    for (int code = -2; code <= 200; ++code)
    {
        // Zero means no family and prints as an empty field. The loop does not stop at a match, so
        // if two families ever claimed one code, the later number in the list would be the one
        // printed.
        int family = 0;
        for (int m : {7, 8, 20, 22, 27, 28, 30})
            if (Export::AnyChartOfKindSelected({code}, m))
                family = m;
        // Nine fields joined by eight bars. The leading std::to_string makes every + a string
        // append, which lets the plain literals in the conditional expressions join in. Chart tags
        // bring their own leading space, hence "| T3 O2 CS|" in the expected text.
        const std::string line = std::to_string(static_cast<int>(OutputItemView(code))) + "|" + OutputItemTitle(code) +
                                 "|" + (Export::FactoryHasChart(code) ? "drawn" : "") + "|" +
                                 Export::EntityKindCode(code) + "|" + Export::GroupingTag(code) + "|" +
                                 (Export::AnyGenericKind({code}) ? "generic" : "") + "|" +
                                 (family ? std::to_string(family) : "") + "|" + Export::ChartTags(code, combined) +
                                 "|" + Export::ChartTags(code, uncombined);
        // The literal is view 0 followed by eight empty fields, so a new field needs one more bar
        // here or every silent code gets printed. Code 20 stays although its view is 0, because it
        // has a title; code 110 stays for its kind code.
        if (line != "0||||||||")
            text += std::to_string(code) + ": " + line + "\n";
    }
    return text;
}

} // namespace

TEST(OutputItemAnswers, EveryCodeFromMinusTwoTo200AnswersAsWrittenIn)
{
    // The first row starts right after the opening parenthesis and the closing one stands on its
    // own line, which matches text with no leading newline and one newline after each row. Code
    // 136 is expected without "drawn", unlike 137 to 144.
    const std::string expected = R"(20: 0|Specific Buildings|||||||
22: 0|Generic Buildings|||||||
27: 0|Specific Utilities|||||||
28: 0|Generic Utilities|||||||
35: 0|Text|||||||
36: 1|All Input Data & Results|||||||
38: 2|All Input Data|||||||
39: 2|Titles/Problem Type|||||||
40: 2|History|||||||
41: 2|Polylines|||||||
42: 2|Displacement Data|||||||
43: 2|Imported Displacements|||||||
44: 2|Mines|||||||
45: 2|Tunnels|||||||
46: 2|Excavations|||||||
47: 2|Building Damage Assessment|||||||
48: 2|Utility Damage Assessment|||||||
49: 2|Rail Damage Assessment|||||||
50: 2|Stages|||||||
51: 2|Warnings & Errors|||||||
53: 1|All Results|||||||
54: 1||||||||
55: 1|Points|||||||
56: 1|Lines|||||||
57: 1|Polylines|||||||
58: 1|Grids|||||||
59: 1||||||||
60: 1||||||||
61: 1|Horizontal Displacements|||||||
62: 1|Vertical Displacements|||||||
63: 1|Detail|||||||
64: 1|Summary by Sub-building|||||||
65: 1|Summary by Building|||||||
66: 1|Combined Segments|||||||
67: 1||||||||
68: 1|Transects|||||||
69: 1|Horizontal Displacements|||||||
70: 1|Vertical Displacements|||||||
71: 1|Detail|||||||
72: 1|Max. Tens. Strain by Transect & L/H|||||||
73: 1|Max. Tens. Strain by Transect|||||||
74: 1|Combined Segments|||||||
75: 1||||||||
76: 1||||||||
77: 1|Coordinates & Displacements|||||||
78: 1|Pullouts & Rotations|||||||
79: 1|Strains|||||||
80: 1|Maximum Values|||||||
81: 1||||||||
82: 1|Transects|||||||
83: 1|Coordinates & Displacements|||||||
84: 1|Pullouts & Rotations|||||||
85: 1|Strains|||||||
86: 1||||||||
87: 1||||||||
88: 1||||||||
89: 1|Displacements|||||||
90: 1|Results|||||||
91: 1||||||||
92: 1|Displacements|||||||
93: 1|Results|||||||
94: 1||||||||
95: 1|Displacements|||||||
96: 1|Results|||||||
98: 3|Plan|||||||
99: 4|3D|||||||
100: 0|Charts|||||||
103: 5|Displacement Lines|drawn|DL|||7||
104: 5|Displacement Polylines|drawn|DP|||8||
105: 5|Any Location - All Stages|||||||
107: 5|Displacement|drawn|SB|||20| O2 CS| O2 US
108: 5|Building Damage Interaction|drawn|SB|||20| O2 CS4| O2 US4
110: 0|||GB||generic|22| O2| O2
111: 5|Displacement|drawn|GB|BT|generic|22| T3 O2 CS| T3 O2 US
112: 5|Building Damage Interaction|drawn|GB|BT|generic|22| T3 O2 H1 CS4| T3 O2 H1 US4
113: 5|Displacement|drawn|GB|BB|generic|22| O2 CS| O2
114: 5|Max. Tensile Strain|drawn|GB|BB|generic|22| O2 CS| O2
116: 5|Displacement|drawn|SU|||27||
117: 5|Rotation|drawn|SU|||27||
118: 5|Pullout|drawn|SU|||27||
119: 5|Axial Strain|drawn|SU|||27||
120: 5|Flexural Strain|drawn|SU|||27||
121: 5|Combined Strain|drawn|SU|||27||
122: 5|All Strains|drawn|SU|||27||
123: 5|Radius of Curvature|drawn|SU|||27||
124: 5|Curvature|drawn|SU|||27||
126: 0|||GU||generic|28||
127: 5|Displacement|drawn|GU|BT|generic|28| T3| T3
128: 5|Rotation|drawn|GU|BT|generic|28| T3| T3
129: 5|Pullout|drawn|GU|BT|generic|28| T3| T3
130: 5|Axial Strain|drawn|GU|BT|generic|28| T3| T3
131: 5|Flexural Strain|drawn|GU|BT|generic|28| T3| T3
132: 5|Combined Strain|drawn|GU|BT|generic|28| T3| T3
133: 5|All Strains|drawn|GU|BT|generic|28| T3| T3
134: 5|Radius of Curvature|drawn|GU|BT|generic|28| T3| T3
135: 5|Curvature|drawn|GU|BT|generic|28| T3| T3
136: 5|Displacement||GU|BU|generic|28||
137: 5|Rotation|drawn|GU|BU|generic|28||
138: 5|Pullout|drawn|GU|BU|generic|28||
139: 5|Axial Strain|drawn|GU|BU|generic|28||
140: 5|Flexural Strain|drawn|GU|BU|generic|28||
141: 5|Combined Strain|drawn|GU|BU|generic|28||
142: 5|All Strains|drawn|GU|BU|generic|28||
143: 5|Radius of Curvature|drawn|GU|BU|generic|28||
144: 5|Curvature|drawn|GU|BU|generic|28||
146: 5|Vertical Displacement|drawn|RT|||30||
147: 5|Cant|drawn|RT|||30||
148: 5|Twist (short base)|drawn|RT|||30||
149: 5|Twist (long base)|drawn|RT|||30||
)";
    // One comparison covers the whole table. Each row begins with its code, so the line that
    // differs in the failure message names the item whose answer changed.
    EXPECT_EQ(ItemAnswers(), expected);
}
