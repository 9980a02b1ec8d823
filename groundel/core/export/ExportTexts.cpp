// The program's string-table entries used by the building-damage export and by the column
// trees of the generic-building and generic-utility CSV files. Texts are quoted exactly,
// typos included; "Vertical Sagging vs Hogging" is also held under 391, which nothing loads.
#include "groundel/core/export/ExportTexts.h"
#include "tvutil/strings/ServeString.h"

#include <mutex>

namespace Groundel::Export
{

namespace
{
// Several texts stand under more than one id, such as "Transect End Y" under 227 and 294 or
// "Polyline No : Name" under 274 and 31187, so the id, not the text, identifies an entry here. The
// column trees know a leaf by its text alone, so two columns of one group must not be given the
// same text. The order of the rows has no effect, because the whole table is registered in one
// pass.
const Tarvex::Strings::SStringResource kTexts[] = {
    {227, "Transect End Y"},
    {231, "Transect End Z"},
    {232, "Segment Start"},
    {240, "Segment Length"},
    {245, "Curvature"},
    {246, "Deflection Ratio"},
    {248, "Average Horizontal Strain"},
    {251, "Max Tensile Strain"},
    {253, "Max Gradient of Horizontal Displacement Curve"},
    {267, "Max Gradient of Vertical Displacement Curve"},
    {269, "Min Radius of Curvature"},
    {271, "Damage Category"},
    {272, "Utility No : Name"},
    {274, "Polyline No : Name"},
    {275, "Transect Number"},
    {278, "Transect Start X"},
    {279, "Transect Start Y"},
    {287, "Transect Start Z"},
    {291, "Transect End X"},
    {294, "Transect End Y"},
    {295, "Transect End Z"},
    {303, "Location"},
    {305, "X"},
    {311, "Y"},
    {312, "Z"},
    {313, "X Displacement"},
    {314, "Y Displacement"},
    {315, "Z Displacement"},
    {316, "Horizontal Displacement along utility"},
    {317, "Horizontal Displacement perpendicular to utility"},
    {318, "X Displacement at (n-Lp)"},
    {319, "Horizontal Displacement along utility at (n-Lp)"},
    {327, "Horizontal Displacement perpendicular to utility at (n-Lp)"},
    {328, "X Displacement at (n+Lp)"},
    {329, "Y Displacement at (n+Lp)"},
    {330, "Z Displacement at (n+Lp)"},
    {331, "Horizontal Displacement along utility at (n+Lp)"},
    {332, "Horizontal Displacement perpendicular to utility at (n+Lp)"},
    {333, "Displacements"},
    {334, "Pullouts and Rotations"},
    {335, "Strains"},
    {336, "Pullout - Left Seg - Axial Unfactored"},
    {337, "Pullout - Left Seg - Axial Factored"},
    {338, "Pullout - Left Seg - Flexural Unfactored"},
    {339, "Pullout - Left Seg - Flexural Factored"},
    {341, "Pullout - Right Seg - Axial Unfactored"},
    {342, "Pullout - Right Seg - Axial Factored"},
    {343, "Pullout - Right Seg - Flexural Unfactored"},
    {344, "Pullout - Right Seg - Flexural Factored"},
    {345, "Pullout - Total - Axial Unfactored"},
    {346, "Pullout - Total - Axial Factored"},
    {347, "Pullout - Total - Flexural Unfactored"},
    {348, "Pullout - Total - Flexural Factored"},
    {362, "Pullout - Total - Unfactored"},
    {364, "Pullout - Total - Factored"},
    {385, "Pullout - Threshold - Check"},
    {386, "Pullout - Limit - Check"},
    {387, "Rotation - Unfactored"},
    {389, "Rotation - Factored"},
    {390, "Rotation - Threshold - Check"},
    {391, "Vertical Sagging vs Hogging"},
    {392, "Rotation - Limit - Check"},
    {394, "Vertical Sagging vs Hogging"},
    {395, "Iteration Number"},
    {402, "Axial Unfactored"},
    {403, "Axial Factored"},
    {404, "Flexural - Tension Unfactored"},
    {405, "Flexural - Tension Factored"},
    {406, "Flexural - Compression Unfactored"},
    {407, "Flexural - Compression Factored"},
    {408, "Total - Tension Unfactored"},
    {409, "Total - Tension Factored"},
    {410, "Total - Tension Check"},
    {411, "Total - Compression Unfactored"},
    {412, "Total - Compression Factored"},
    {413, "Total - Compression Check"},
    {414, "Radius of Curvature"},
    {415, "Radius of Curvature - Threshold Check"},
    {416, "Radius of Curvature - Limit Check"},
    {417, "Peak flexural tensile strain orentation angle"},
    {419, "Y Displacement at (n-Lp)"},
    {420, "Z Displacement at (n-Lp)"},
    {3850, "All vertical displacements are less than the limit sensitivity."},
    {31185, "Building No : Name"},
    {31187, "Polyline No : Name"},
    {31189, "Transect Number"},
    {31201, "Vertical Offset"},
    {31203, "L/H"},
    {31616, "Transect Start X"},
    {31617, "Transect Start Y"},
    {31618, "Transect Start Z"},
    {31619, "Transect End X"},
    {31637, "Segment Number"},
};
} // namespace

// Copies the whole table into the string table the first time it is called and does nothing on
// later calls, so any code that needs one of these texts may call it without knowing whether
// another caller came first.
void RegisterExportTexts()
{
    // Has to be static: a flag created anew on each call would register the table every time.
    static std::once_flag once;
    // Threads that arrive during the first call wait here until the table is complete, so none of
    // them goes on to look up a text that is still to come. If the registration throws, the flag
    // stays unset and the next call runs the whole loop again.
    std::call_once(once,
                   []
                   {
                       for (const auto& text : kTexts)
                       {
                           // Registered under the neutral language, so the entries are tied to no
                           // particular user language.
                           Tarvex::Strings::RegisterString(Tarvex::Strings::kNeutralLanguage, text.id,
                                                           text.text);
                       }
                   });
}

// Looks up one text by id, for example 3850 for the message that the building export logs when a
// building has no results.
std::string ExportText(unsigned id)
{
    // Must come before the lookup, since this may be the first use of the table. After that it
    // costs only a check of the flag.
    RegisterExportTexts();
    return ServeString(id);
}

} // namespace Groundel::Export
