/*
 * Supplies the built-in pipe sections and acceptance criteria and counts the records in the
 * model's tables. The two create methods clear a list and refill it from constant data in a fixed
 * order, so they discard whatever the list held, and references into it become invalid. The count
 * methods scan the lists afresh on each call and keep no totals, so they stay right after records
 * are added or removed. Sections and criteria are split by their editable flag, specific utilities
 * by displacement data type.
 */
#include "groundelcal/model/GroundelData.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// The flag is compared for equality, so one function serves both halves: a record is counted with
// true or with false, never with both. The standard and editable counts of a list therefore add up
// to its size.
template <class T> int CountEditable(const std::vector<T>& records, bool editable)
{
    return static_cast<int>(std::count_if(records.begin(), records.end(),
                                          [editable](const T& r) { return r.GetEditable() == editable; }));
}

} // namespace

int GroundelData::NumStandardUtilityDimensions() const
{
    return CountEditable(GetUtilityDimensions(), false);
}

int GroundelData::NumEditableUtilityDimensions() const
{
    return CountEditable(GetUtilityDimensions(), true);
}

int GroundelData::NumStandardAcceptanceCriteria() const
{
    return CountEditable(GetAcceptanceCriteria(), false);
}

int GroundelData::NumEditableAcceptanceCriteria() const
{
    return CountEditable(GetAcceptanceCriteria(), true);
}

// Counts only utilities of exactly the given type, so any other type, even an invalid one, is
// simply left out and raises nothing.
int GroundelData::NumSpecificUtilities(CSpecificUtility::EDisplacementDataType type) const
{
    const auto& utilities = GetSpecificUtilities();
    return static_cast<int>(std::count_if(utilities.begin(), utilities.end(),
                                          [type](const CSpecificUtility& u)
                                          { return u.GetDisplacementDataType() == type; }));
}

namespace
{

// One pipe size. The outside diameter is not stored but follows as bore plus two walls: 0.0229 + 2
// * 0.002 = 0.0269 for the 26.9mm steel pipe.
struct SSection
{
    // Joined to the family name to form the record's name. It is text only; no dimension is worked
    // out from it.
    const char* size;
    double internalDiameter;
    double wall;
};

// Sections that share a name prefix. The prefix has to end with its own blank, as nothing is put
// between it and the size: "Steel - OD " and "273mm" make "Steel - OD 273mm".
struct SFamily
{
    const char* name;
    std::vector<SSection> sections;
};

// Built-in pipe sections, metres. The DN 65 ductile-iron bore is that of its 82 mm outside
// diameter less the 6 mm walls.
const std::vector<SFamily>& StandardSections()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid. What the size text measures differs by family: for cast iron it is the bore, 3in
    // being 0.0762, while for steel it is the outside diameter. A new row must still give bore and
    // wall, so a steel pipe of 273mm with 0.002 walls is entered as 0.269.
    static const std::vector<SFamily> families = {
        {"Ductile Iron - BS En 969:2009 - DN ",
         {{"40", 0.044, 0.006},     {"50", 0.054, 0.006},     {"60", 0.065, 0.006},
          {"65", 0.070, 0.006},     {"80", 0.086, 0.006},     {"100", 0.106, 0.006},
          {"125", 0.132, 0.006},    {"150", 0.158, 0.006},    {"200", 0.2094, 0.0063},
          {"250", 0.2604, 0.0068},  {"300", 0.3116, 0.0072},  {"350", 0.3626, 0.0077},
          {"400", 0.4128, 0.0081},  {"450", 0.4628, 0.0086},  {"500", 0.514, 0.009},
          {"600", 0.6152, 0.0099},  {"700", 0.7164, 0.0108},  {"800", 0.8186, 0.0117},
          {"900", 0.9198, 0.0126},  {"1000", 1.021, 0.0135},  {"1100", 1.1232, 0.0144},
          {"1200", 1.2244, 0.0153}, {"1400", 1.4278, 0.0171}, {"1600", 1.6302, 0.0189}}},
        {"Cast Iron - BS78-1917, Class A - ND ",
         {{"3in", 0.0762, 0.00965},  {"4in", 0.1016, 0.00991},  {"5in", 0.127, 0.01041},
          {"6in", 0.1524, 0.01092},  {"7in", 0.1778, 0.01143},  {"8in", 0.2032, 0.01194},
          {"9in", 0.2286, 0.01245},  {"10in", 0.254, 0.01321},  {"12in", 0.3048, 0.01397},
          {"14in", 0.3556, 0.01448}, {"15in", 0.381, 0.01499},  {"16in", 0.4064, 0.01524},
          {"18in", 0.4572, 0.016},   {"20in", 0.508, 0.01651},  {"21in", 0.5334, 0.01702},
          {"22in", 0.5588, 0.01727}, {"24in", 0.6096, 0.01803}, {"26in", 0.6604, 0.0188},
          {"27in", 0.6858, 0.01905}, {"28in", 0.7112, 0.0193},  {"30in", 0.762, 0.02007},
          {"32in", 0.8128, 0.02083}, {"33in", 0.8382, 0.02108}, {"36in", 0.9144, 0.0221},
          {"38in", 0.9652, 0.02286}, {"40in", 1.016, 0.02337},  {"42in", 1.0668, 0.02413},
          {"44in", 1.1176, 0.02489}, {"46in", 1.1684, 0.0254},  {"48in", 1.2192, 0.02616}}},
        {"Steel - OD ", {{"26.9mm", 0.0229, 0.002},  {"33.7mm", 0.0297, 0.002},  {"42.4mm", 0.0384, 0.002},
                         {"48.3mm", 0.0443, 0.002},  {"60.3mm", 0.0563, 0.002},  {"76.1mm", 0.0721, 0.002},
                         {"88.9mm", 0.0849, 0.002},  {"114.3mm", 0.1103, 0.002}, {"139.7mm", 0.1357, 0.002},
                         {"168.3mm", 0.1643, 0.002}, {"219.1mm", 0.2151, 0.002}, {"273mm", 0.269, 0.002},
                         {"323mm", 0.3178, 0.0026},  {"355mm", 0.3498, 0.0026},  {"406mm", 0.4008, 0.0026},
                         {"457mm", 0.4506, 0.0032},  {"508mm", 0.5016, 0.0032},  {"610mm", 0.6036, 0.0032},
                         {"660mm", 0.651, 0.0045},   {"711mm", 0.702, 0.0045},   {"762mm", 0.753, 0.0045},
                         {"813mm", 0.804, 0.0045},   {"864mm", 0.855, 0.0045},   {"914mm", 0.905, 0.0045},
                         {"1.016m", 1.007, 0.0045},  {"1.067m", 1.057, 0.005},   {"1.118m", 1.108, 0.005},
                         {"1.168m", 1.158, 0.005},   {"1.219m", 1.209, 0.005},   {"1.321m", 1.3098, 0.0056},
                         {"1.422m", 1.4108, 0.0056}, {"1.524m", 1.5114, 0.0063}, {"1.626m", 1.6134, 0.0063},
                         {"1.727m", 1.7128, 0.0071}, {"1.829m", 1.8148, 0.0071}, {"1.93m", 1.914, 0.008},
                         {"2.032m", 2.016, 0.008}}},
        {"Ductile Iron - BS En 598:2007 - DN ",
         {{"80", 0.0912, 0.0034},   {"100", 0.113, 0.0025},   {"125", 0.139, 0.0025},
          {"150", 0.165, 0.0025},   {"200", 0.216, 0.003},    {"250", 0.267, 0.0035},
          {"300", 0.318, 0.004},    {"350", 0.3694, 0.0043},  {"400", 0.4198, 0.0046},
          {"450", 0.4702, 0.0049},  {"500", 0.5216, 0.0052},  {"600", 0.6234, 0.0058},
          {"700", 0.7228, 0.0076},  {"800", 0.8254, 0.0083},  {"900", 0.927, 0.009},
          {"1000", 1.0286, 0.0097}, {"1100", 1.128, 0.012},   {"1200", 1.2294, 0.0128},
          {"1400", 1.4332, 0.0144}, {"1500", 1.5348, 0.0151}, {"1600", 1.636, 0.016},
          {"1800", 1.8398, 0.0176}, {"2000", 2.0436, 0.0192}}},
    };
    return families;
}

// One row of the criteria table. Rows are filled by position, so the order of these members is
// part of the data: swapping two of the doubles would still compile and would quietly exchange
// their values in every row.
struct SStandardCriteria
{
    // Not a unique key. "Cast Iron, lead yarn joints" and "Ductile Iron, rubber gasket joints"
    // each occur twice, differing in whether compression is used and in the compression factor, so
    // a search by name alone finds only one of the pair.
    const char* name;
    double tension;
    double compression;
    // Switches only the compression limit. Tension has no such member because it is switched on
    // for every row.
    bool compressionUsed;
    double rotationThreshold;
    double rotationLimit;
    double pulloutThreshold;
    double pulloutLimit;
    // One flag drives four settings, the threshold and limit of both rotation and pull-out. The
    // levels themselves are stored even when it is false.
    bool jointsUsed; // rotation and pull-out levels
    double axialRFTension;
    double axialRFCompression;
    double pulloutRFAxial;
};

// Strains in micro-strain, rotations in degrees, pull-outs in metres.
constexpr SStandardCriteria kStandardCriteria[] = {
    {"LP, Cast Iron, <305mm, trafficked, lead yarn joints", 98, 1200, true, 0.025, 0.15, 0.0001, 0.0004, true,
     0.4, 1, 0.216},
    {"LP, Cast Iron, 305mm<D<610mm, trafficked, lead yarn joints", 148, 1200, true, 0.02, 0.12, 0.0001,
     0.0006, true, 0.4, 1, 0.216},
    {"LP, Cast Iron, 610mm<D<914mm, trafficked, lead yarn joints", 148, 1200, true, 0.015, 0.09, 0.0001,
     0.0007, true, 0.4, 1, 0.216},
    {"LP, Cast Iron, >914mm, trafficked, lead yarn joints", 148, 1200, true, 0.01, 0.06, 0.0001, 0.0007, true,
     0.4, 1, 0.216},
    {"MP, Cast Iron, <305mm, trafficked, lead yarn joints", 98, 1200, true, 0.0021, 0.0129, 0.0000086,
     0.0000343, true, 0.4, 1, 0.216},
    {"MP, Cast Iron, 305mm<D<610mm, trafficked, lead yarn joints", 148, 1200, true, 0.0017, 0.0103, 0.0000086,
     0.0000514, true, 0.4, 1, 0.216},
    {"MP, Cast Iron, 610mm<D<914mm, trafficked, lead yarn joints", 148, 1200, true, 0.0013, 0.0077, 0.0000086,
     0.00006, true, 0.4, 1, 0.216},
    {"MP, Cast Iron, >914mm, trafficked, lead yarn joints", 148, 1200, true, 0.0009, 0.0051, 0.0000086,
     0.00006, true, 0.4, 1, 0.216},
    {"Ductile Iron, <305mm, rubber gasket joints", 498, 700, true, 1.5, 1.5, 0.025, 0.025, true, 0.2, 1, 1},
    {"Ductile Iron, >305mm, rubber gasket joints", 498, 700, true, 1.5, 1.5, 0.025, 0.025, true, 0.2, 1, 1},
    {"Steel <305mm", 448, 450, true, 1.5, 1.5, 0.025, 0.025, false, 0.2, 1, 1},
    {"Steel >305mm", 448, 450, true, 1.5, 1.5, 0.025, 0.025, false, 0.2, 1, 1},
    {"Cast Iron, lead yarn joints", 100, 1200, true, 1.5, 0.1, 0.025, 0.015, false, 0.2, 0.2, 1},
    {"Ductile Iron, rubber gasket joints", 500, 700, true, 1.5, 1.5, 0.025, 0.025, false, 0.2, 0.2, 1},
    {"Brick", 500, 700, false, 1.5, 1.5, 0.025, 0.025, false, 1, 0, 1},
    {"Verified Clay", 100, 1200, false, 1.5, 0.5, 0.025, 0.0075, false, 0.2, 0.2, 1},
    {"Concrete", 100, 1200, false, 1.5, 0.5, 0.025, 0.0075, false, 0.2, 0.2, 1},
    {"Cast Iron, lead yarn joints", 100, 1200, false, 1.5, 0.1, 0.025, 0.015, false, 0.2, 1, 1},
    {"Ductile Iron, rubber gasket joints", 500, 700, false, 1.5, 1.5, 0.025, 0.025, false, 0.2, 1, 1},
    {"Steel", 450, 450, false, 1.5, 1.5, 0.025, 0.025, false, 0.2, 1, 1},
};

} // namespace

// Rebuilds the section list from nothing, family by family in table order. A record's position
// therefore follows from the constant data, and inserting a size shifts all that come after it.
// Calling it again gives the same list, not a second copy of each section.
void GroundelData::CreateStandardUtilityDimensions()
{
    std::vector<CUtilityDimension>& dimensions = GetUtilityDimensions();
    dimensions.clear();
    for (const SFamily& family : StandardSections())
    {
        for (const SSection& section : family.sections)
        {
            std::string name = family.name + std::string(section.size);
            // The prefix is shared by the whole family, so the one name that differs is exchanged
            // after joining. Comparing the complete name leaves other sizes ending in the same
            // characters, such as 15in, as they are. Existing data that refers to this section by
            // name would no longer match if the spelling were made uniform.
            if (name == "Cast Iron - BS78-1917, Class A - ND 5in")
            {
                name = "Cast Iron - BS78-1917, Class A- ND 5in"; // as the table has always named it
            }
            // The reference is good only until the next emplace_back, which may move the records,
            // so both dimensions are set at once.
            CUtilityDimension& d = dimensions.emplace_back(false, name);
            d.SetInternalDiameter(section.internalDiameter);
            d.SetWallThickness(section.wall);
        }
    }
}

// Rebuilds the criteria list, one record per row in table order, dropping what was there. Values
// are passed on in the units of the table, without conversion. The "Brick" row, for example, gives
// tension 500 in use, compression 700 stored but switched off, and all four joint levels switched
// off.
void GroundelData::CreateStandardAcceptanceCriteria()
{
    std::vector<CAcceptanceCriteria>& list = GetAcceptanceCriteria();
    list.clear();
    for (const SStandardCriteria& s : kStandardCriteria)
    {
        CAcceptanceCriteria& c = list.emplace_back(false, s.name);
        c.SetAllowableStrain_Tension(s.tension);
        // Set for every row, so no built-in criterion can leave tension out; a row that should do
        // so would need a flag like the one for compression.
        c.SetAllowableStrain_Tension_Used(true);
        c.SetAllowableStrain_Compression(s.compression);
        c.SetAllowableStrain_Compression_Used(s.compressionUsed);
        c.SetRotation_Threshold(s.rotationThreshold);
        c.SetRotation_Limit(s.rotationLimit);
        c.SetPullout_Threshold(s.pulloutThreshold);
        c.SetPullout_Limit(s.pulloutLimit);
        // Rotation and pull-out are switched together from the single flag, so a row cannot use
        // one without the other.
        c.SetRotation_Threshold_Used(s.jointsUsed);
        c.SetRotation_Limit_Used(s.jointsUsed);
        c.SetPullout_Threshold_Used(s.jointsUsed);
        c.SetPullout_Limit_Used(s.jointsUsed);
        // The same for every material, with threshold and limit equal and both in use, which is
        // why the table has no column for them.
        c.SetRAD_Threshold(25000.0);
        c.SetRAD_Limit(25000.0);
        c.SetRAD_Threshold_Used(true);
        c.SetRAD_Limit_Used(true);
        c.SetAxialStrainRF_Tension(s.axialRFTension);
        c.SetAxialStrainRF_Compression(s.axialRFCompression);
        c.SetPulloutRF_Axial(s.pulloutRFAxial);
        // From here on the factors are common to all rows. A material that needs its own value
        // requires a new member in SStandardCriteria and an entry in each row, placed in the same
        // position.
        c.SetPulloutRF_Flexural(1.0);
        c.SetRotationFactor(1.0);
        c.SetBendingFactorTension(1.0);
        c.SetBendingFactorCompression(1.0);
    }
}
