/*
 * Holds three sets of on/off switches, one for each generic-utility section of the damage-result
 * CSV: displacements, pull-outs with rotations, and strains. A class adds only an enum of column
 * positions, its profile names and named accessors; the flags themselves live in the base
 * CExportColumnChoice, reached through Flag and SetFlag. The enum order is a contract with
 * UtilityDamageCSV.cpp, which builds a row's values in the same order and lets the flags pick
 * among them by position. Adding, removing or moving an enumerator therefore needs the same change
 * in the Entries array and in the code that fills the row.
 */
#pragma once

#include "groundelcal/export/ExportItemsCSV.h"

// The columns of the three generic-utility sections of the damage-result CSV file. Each keeps
// Name and Polyline, then the transect columns, then its own columns, in file order; the
// profile entry of each flag is its name (see Entries).

// Coordinates and displacements; profile section "GenericUDADispsExportSettings".
class CUDAExportCSVDisps : public CExportColumnChoice
{
public:
    // The values are indexes into the flags and into Entries. In a written row, seven transect
    // columns stand after Polyline, so a flag from IterationNo on lands seven places later: DispXN
    // is flag 7 and fills value 14, counting from 0. The 22 flags and the seven transect columns
    // make 29 values.
    enum EFlag : std::size_t
    {
        Name,
        Polyline,
        // Pull-out iteration the row belongs to; a joint gets one row per iteration.
        IterationNo,
        Location,
        X,
        Y,
        Z,
        // The displacements come in three groups of five, for the joint itself, then Nminus, then
        // Nplus. The writer loops over the places in that order, so the groups must stay in step
        // with it.
        DispXN,
        DispYN,
        DispZN,
        DispHorizN,
        DispPerpN,
        DispXNminus,
        DispYNminus,
        DispZNminus,
        DispHorizNminus,
        DispPerpNminus,
        DispXNplus,
        DispYNplus,
        DispZNplus,
        DispHorizNplus,
        DispPerpNplus,
        // Stays last, so that its value is the count of the flags above it and sizes Entries.
        NumFlags
    };
    // Evaluates to 2: two flags come before the transect columns and the rest follow them.
    static constexpr std::size_t TransectAfter = Polyline + 1;
    // TransectAfter is right only while Name and Polyline are the first two flags; the assertion
    // stops the build if the enum is reordered there.
    static_assert(Name == 0 && Polyline == 1);
    static const char* const Section;
    // Too many initialisers fail to compile, but too few leave null pointers at the end, so a new
    // flag needs its name added here at the same index.
    static const std::array<const char*, NumFlags> Entries;

    // The object has no data of its own; it only tells the base which section, entry names and
    // split point to work with.
    CUDAExportCSVDisps() : CExportColumnChoice(Section, Entries, TransectAfter) {}
    // Declaring the copy operations and the destructor suppresses the implicit moves, so moving
    // from such an object copies it.
    CUDAExportCSVDisps(const CUDAExportCSVDisps&) = default;
    CUDAExportCSVDisps& operator=(const CUDAExportCSVDisps&) = default;
    ~CUDAExportCSVDisps() = default;

    // Named access to the flags from IterationNo on; Name and Polyline get no accessors in this
    // class. A pair must use the same enumerator in its getter and setter, or a setting would be
    // read back from another column.
    bool GetIterationNo() const { return Flag(IterationNo); }
    void SetIterationNo(bool b) { SetFlag(IterationNo, b); }
    bool GetLocation() const { return Flag(Location); }
    void SetLocation(bool b) { SetFlag(Location, b); }
    bool GetX() const { return Flag(X); }
    void SetX(bool b) { SetFlag(X, b); }
    bool GetY() const { return Flag(Y); }
    void SetY(bool b) { SetFlag(Y, b); }
    bool GetZ() const { return Flag(Z); }
    void SetZ(bool b) { SetFlag(Z, b); }
    bool GetDispXN() const { return Flag(DispXN); }
    void SetDispXN(bool b) { SetFlag(DispXN, b); }
    bool GetDispYN() const { return Flag(DispYN); }
    void SetDispYN(bool b) { SetFlag(DispYN, b); }
    bool GetDispZN() const { return Flag(DispZN); }
    void SetDispZN(bool b) { SetFlag(DispZN, b); }
    bool GetDispHorizN() const { return Flag(DispHorizN); }
    void SetDispHorizN(bool b) { SetFlag(DispHorizN, b); }
    bool GetDispPerpN() const { return Flag(DispPerpN); }
    void SetDispPerpN(bool b) { SetFlag(DispPerpN, b); }
    bool GetDispXNminus() const { return Flag(DispXNminus); }
    void SetDispXNminus(bool b) { SetFlag(DispXNminus, b); }
    bool GetDispYNminus() const { return Flag(DispYNminus); }
    void SetDispYNminus(bool b) { SetFlag(DispYNminus, b); }
    bool GetDispZNminus() const { return Flag(DispZNminus); }
    void SetDispZNminus(bool b) { SetFlag(DispZNminus, b); }
    bool GetDispHorizNminus() const { return Flag(DispHorizNminus); }
    void SetDispHorizNminus(bool b) { SetFlag(DispHorizNminus, b); }
    bool GetDispPerpNminus() const { return Flag(DispPerpNminus); }
    void SetDispPerpNminus(bool b) { SetFlag(DispPerpNminus, b); }
    bool GetDispXNplus() const { return Flag(DispXNplus); }
    void SetDispXNplus(bool b) { SetFlag(DispXNplus, b); }
    bool GetDispYNplus() const { return Flag(DispYNplus); }
    void SetDispYNplus(bool b) { SetFlag(DispYNplus, b); }
    bool GetDispZNplus() const { return Flag(DispZNplus); }
    void SetDispZNplus(bool b) { SetFlag(DispZNplus, b); }
    bool GetDispHorizNplus() const { return Flag(DispHorizNplus); }
    void SetDispHorizNplus(bool b) { SetFlag(DispHorizNplus, b); }
    bool GetDispPerpNplus() const { return Flag(DispPerpNplus); }
    void SetDispPerpNplus(bool b) { SetFlag(DispPerpNplus, b); }

    // There are no data members here, so two objects are equal exactly when their base parts are.
    bool operator==(const CUDAExportCSVDisps&) const = default;
};

// Pull-outs and rotations; profile section "GenericUDAPRExportSettings".
class CUDAExportCSVPR : public CExportColumnChoice
{
public:
    // Indexes of 28 flags, giving 35 values in a row once the seven transect columns are counted.
    // POThresholdCheck, for example, is flag 21 and fills value 28: nine identity values, five for
    // iteration, location and coordinates, and fourteen pull-outs come before it.
    enum EFlag : std::size_t
    {
        Name,
        Polyline,
        IterationNo,
        Location,
        X,
        Y,
        Z,
        // Left side, right side and then the totals; within each group the axial pair comes before
        // the flexural pair, and the unfactored value before the factored one.
        AxialUnfactLeft,
        AxialFactLeft,
        // The writer has a single flexural pull-out per joint and puts it in both the left and the
        // right columns, so these always match FlexuralUnfactRight and FlexuralFactRight.
        FlexuralUnfactLeft,
        FlexuralFactLeft,
        AxialUnfactRight,
        AxialFactRight,
        FlexuralUnfactRight,
        FlexuralFactRight,
        AxialUnfact,
        AxialFact,
        FlexuralUnfact,
        FlexuralFact,
        TotalUnfact,
        TotalFact,
        // Holds the outcome of a comparison as text, not a length.
        POThresholdCheck,
        POLimitCheck,
        RotationUnfact,
        RotationFact,
        // Despite the short names, this column and RotationLimit carry check outcomes as text, not
        // the levels themselves.
        RotationThresh,
        RotationLimit,
        // Written as a word, "Hogging" or "Sagging", or as the placeholder for other curvature
        // codes.
        VerticalSagHog,
        NumFlags
    };
    // Same split as in the displacement section, because all three sections share the code that
    // writes the identity columns.
    static constexpr std::size_t TransectAfter = Polyline + 1;
    static_assert(Name == 0 && Polyline == 1);
    static const char* const Section;
    // The array length is tied to NumFlags, but the order is not checked: two swapped names would
    // compile and store the settings under each other's entry.
    static const std::array<const char*, NumFlags> Entries;

    CUDAExportCSVPR() : CExportColumnChoice(Section, Entries, TransectAfter) {}
    CUDAExportCSVPR(const CUDAExportCSVPR&) = default;
    CUDAExportCSVPR& operator=(const CUDAExportCSVPR&) = default;
    ~CUDAExportCSVPR() = default;

    bool GetIterationNo() const { return Flag(IterationNo); }
    void SetIterationNo(bool b) { SetFlag(IterationNo, b); }
    bool GetLocation() const { return Flag(Location); }
    void SetLocation(bool b) { SetFlag(Location, b); }
    bool GetX() const { return Flag(X); }
    void SetX(bool b) { SetFlag(X, b); }
    bool GetY() const { return Flag(Y); }
    void SetY(bool b) { SetFlag(Y, b); }
    bool GetZ() const { return Flag(Z); }
    void SetZ(bool b) { SetFlag(Z, b); }
    bool GetAxialUnfactLeft() const { return Flag(AxialUnfactLeft); }
    void SetAxialUnfactLeft(bool b) { SetFlag(AxialUnfactLeft, b); }
    bool GetAxialFactLeft() const { return Flag(AxialFactLeft); }
    void SetAxialFactLeft(bool b) { SetFlag(AxialFactLeft, b); }
    bool GetFlexuralUnfactLeft() const { return Flag(FlexuralUnfactLeft); }
    void SetFlexuralUnfactLeft(bool b) { SetFlag(FlexuralUnfactLeft, b); }
    bool GetFlexuralFactLeft() const { return Flag(FlexuralFactLeft); }
    void SetFlexuralFactLeft(bool b) { SetFlag(FlexuralFactLeft, b); }
    bool GetAxialUnfactRight() const { return Flag(AxialUnfactRight); }
    void SetAxialUnfactRight(bool b) { SetFlag(AxialUnfactRight, b); }
    bool GetAxialFactRight() const { return Flag(AxialFactRight); }
    void SetAxialFactRight(bool b) { SetFlag(AxialFactRight, b); }
    bool GetFlexuralUnfactRight() const { return Flag(FlexuralUnfactRight); }
    void SetFlexuralUnfactRight(bool b) { SetFlag(FlexuralUnfactRight, b); }
    bool GetFlexuralFactRight() const { return Flag(FlexuralFactRight); }
    void SetFlexuralFactRight(bool b) { SetFlag(FlexuralFactRight, b); }
    bool GetAxialUnfact() const { return Flag(AxialUnfact); }
    void SetAxialUnfact(bool b) { SetFlag(AxialUnfact, b); }
    bool GetAxialFact() const { return Flag(AxialFact); }
    void SetAxialFact(bool b) { SetFlag(AxialFact, b); }
    bool GetFlexuralUnfact() const { return Flag(FlexuralUnfact); }
    void SetFlexuralUnfact(bool b) { SetFlag(FlexuralUnfact, b); }
    bool GetFlexuralFact() const { return Flag(FlexuralFact); }
    void SetFlexuralFact(bool b) { SetFlag(FlexuralFact, b); }
    bool GetTotalUnfact() const { return Flag(TotalUnfact); }
    void SetTotalUnfact(bool b) { SetFlag(TotalUnfact, b); }
    bool GetTotalFact() const { return Flag(TotalFact); }
    void SetTotalFact(bool b) { SetFlag(TotalFact, b); }
    // Profile entry "POThresholdCheck".
    bool GetPOThreshCheck() const { return Flag(POThresholdCheck); }
    void SetPOThreshCheck(bool b) { SetFlag(POThresholdCheck, b); }
    bool GetPOLimitCheck() const { return Flag(POLimitCheck); }
    void SetPOLimitCheck(bool b) { SetFlag(POLimitCheck, b); }
    bool GetRotationUnfact() const { return Flag(RotationUnfact); }
    void SetRotationUnfact(bool b) { SetFlag(RotationUnfact, b); }
    bool GetRotationFact() const { return Flag(RotationFact); }
    void SetRotationFact(bool b) { SetFlag(RotationFact, b); }
    bool GetRotationThresh() const { return Flag(RotationThresh); }
    void SetRotationThresh(bool b) { SetFlag(RotationThresh, b); }
    bool GetRotationLimit() const { return Flag(RotationLimit); }
    void SetRotationLimit(bool b) { SetFlag(RotationLimit, b); }
    bool GetVerticalSagHog() const { return Flag(VerticalSagHog); }
    void SetVerticalSagHog(bool b) { SetFlag(VerticalSagHog, b); }

    // Compares the base parts only, as the section and entry names are static and the same for all
    // objects of the class.
    bool operator==(const CUDAExportCSVPR&) const = default;
};

// Strains; profile section "GenericUDAStrainsExportSettings".
class CUDAExportCSVStrains : public CExportColumnChoice
{
public:
    // There is no IterationNo here, because strains are not visited by iteration; Location is
    // therefore flag 2 rather than 3, and the indexes of the other two enums must not be used with
    // this class. The 22 flags give 29 values with the transect columns.
    enum EFlag : std::size_t
    {
        Name,
        Polyline,
        Location,
        X,
        Y,
        Z,
        AxialUnfact,
        AxialFact,
        // The four flexural columns: the tension pair carries the flexural strain and the
        // compression pair its negative, so 80 in TensionUnfact goes with -80 in
        // CompressionUnfact.
        TensionUnfact,
        TensionFact,
        CompressionUnfact,
        CompressionFact,
        TotalTensionUnfact,
        TotalTensionFact,
        // Filled only when the factored total is really tensile; TotalCompressionCheck works the
        // same way for compression.
        TotalTensionCheck,
        TotalCompressionUnfact,
        TotalCompressionFact,
        TotalCompressionCheck,
        // Radius of curvature; this and its two checks show placeholders when the strain has no
        // valid radius.
        RAD,
        RADThreshCheck,
        RADLimitCheck,
        // The value written in this column is the orientation angle of the strain record, in the
        // angle unit, not a strain.
        PeakFlexTensStrain,
        NumFlags
    };
    static constexpr std::size_t TransectAfter = Polyline + 1;
    static_assert(Name == 0 && Polyline == 1);
    static const char* const Section;
    static const std::array<const char*, NumFlags> Entries;

    // The base receives this class's own section name, which keeps the strain choices apart from
    // the other two sections in the profile.
    CUDAExportCSVStrains() : CExportColumnChoice(Section, Entries, TransectAfter) {}
    CUDAExportCSVStrains(const CUDAExportCSVStrains&) = default;
    CUDAExportCSVStrains& operator=(const CUDAExportCSVStrains&) = default;
    ~CUDAExportCSVStrains() = default;

    bool GetLocation() const { return Flag(Location); }
    void SetLocation(bool b) { SetFlag(Location, b); }
    bool GetX() const { return Flag(X); }
    void SetX(bool b) { SetFlag(X, b); }
    bool GetY() const { return Flag(Y); }
    void SetY(bool b) { SetFlag(Y, b); }
    bool GetZ() const { return Flag(Z); }
    void SetZ(bool b) { SetFlag(Z, b); }
    bool GetAxialUnfact() const { return Flag(AxialUnfact); }
    void SetAxialUnfact(bool b) { SetFlag(AxialUnfact, b); }
    bool GetAxialFact() const { return Flag(AxialFact); }
    void SetAxialFact(bool b) { SetFlag(AxialFact, b); }
    bool GetTensionUnfact() const { return Flag(TensionUnfact); }
    void SetTensionUnfact(bool b) { SetFlag(TensionUnfact, b); }
    bool GetTensionFact() const { return Flag(TensionFact); }
    void SetTensionFact(bool b) { SetFlag(TensionFact, b); }
    // Profile entry "CompressionUnfact".
    bool GetCompressionUnFact() const { return Flag(CompressionUnfact); }
    void SetCompressionUnFact(bool b) { SetFlag(CompressionUnfact, b); }
    bool GetCompressionFact() const { return Flag(CompressionFact); }
    void SetCompressionFact(bool b) { SetFlag(CompressionFact, b); }
    bool GetTotalTensionUnfact() const { return Flag(TotalTensionUnfact); }
    void SetTotalTensionUnfact(bool b) { SetFlag(TotalTensionUnfact, b); }
    bool GetTotalTensionFact() const { return Flag(TotalTensionFact); }
    void SetTotalTensionFact(bool b) { SetFlag(TotalTensionFact, b); }
    bool GetTotalTensionCheck() const { return Flag(TotalTensionCheck); }
    void SetTotalTensionCheck(bool b) { SetFlag(TotalTensionCheck, b); }
    bool GetTotalCompressionUnfact() const { return Flag(TotalCompressionUnfact); }
    void SetTotalCompressionUnfact(bool b) { SetFlag(TotalCompressionUnfact, b); }
    bool GetTotalCompressionFact() const { return Flag(TotalCompressionFact); }
    void SetTotalCompressionFact(bool b) { SetFlag(TotalCompressionFact, b); }
    bool GetTotalCompressionCheck() const { return Flag(TotalCompressionCheck); }
    void SetTotalCompressionCheck(bool b) { SetFlag(TotalCompressionCheck, b); }
    bool GetRAD() const { return Flag(RAD); }
    void SetRAD(bool b) { SetFlag(RAD, b); }
    bool GetRADThreshCheck() const { return Flag(RADThreshCheck); }
    void SetRADThreshCheck(bool b) { SetFlag(RADThreshCheck, b); }
    bool GetRADLimitCheck() const { return Flag(RADLimitCheck); }
    void SetRADLimitCheck(bool b) { SetFlag(RADLimitCheck, b); }
    bool GetPeakFlexTensStrain() const { return Flag(PeakFlexTensStrain); }
    void SetPeakFlexTensStrain(bool b) { SetFlag(PeakFlexTensStrain, b); }

    // Lets a caller detect a changed choice by comparing with an earlier copy.
    bool operator==(const CUDAExportCSVStrains&) const = default;
};
