/*
 * Holds the profile names for three sets of utility export columns: displacements, pull-outs with
 * rotations, and strains. Each set has its own section, so entry names such as Name or AxialUnfact
 * can recur without overwriting each other's values.
 */
#include "groundelcal/export/UDAExportItems.h"

// ---------------------------------------------------------------- coordinates and displacements

const char* const CUDAExportCSVDisps::Section = "GenericUDADispsExportSettings";

// Seven identifying and position columns come first, then the same five displacement names for N,
// Nminus and Nplus in turn, 22 in total. A name added to one group shifts the index of everything
// after it.
const std::array<const char*, CUDAExportCSVDisps::NumFlags> CUDAExportCSVDisps::Entries = {
    "Name",
    "Polyline",
    "IterationNo",
    "Location",
    "X",
    "Y",
    "Z",
    "DispXN",
    "DispYN",
    "DispZN",
    "DispHorizN",
    "DispPerpN",
    "DispXNminus",
    "DispYNminus",
    "DispZNminus",
    "DispHorizNminus",
    "DispPerpNminus",
    "DispXNplus",
    "DispYNplus",
    "DispZNplus",
    "DispHorizNplus",
    "DispPerpNplus",
};

// ---------------------------------------------------------------- pull-outs and rotations

const char* const CUDAExportCSVPR::Section = "GenericUDAPRExportSettings";

// Left, right and unsuffixed groups repeat the same four names, each unfactored entry directly
// before its factored one. Swapping a pair would exchange their saved flags without any compile
// error.
const std::array<const char*, CUDAExportCSVPR::NumFlags> CUDAExportCSVPR::Entries = {
    "Name",
    "Polyline",
    "IterationNo",
    "Location",
    "X",
    "Y",
    "Z",
    "AxialUnfactLeft",
    "AxialFactLeft",
    "FlexuralUnfactLeft",
    "FlexuralFactLeft",
    "AxialUnfactRight",
    "AxialFactRight",
    "FlexuralUnfactRight",
    "FlexuralFactRight",
    "AxialUnfact",
    "AxialFact",
    "FlexuralUnfact",
    "FlexuralFact",
    "TotalUnfact",
    "TotalFact",
    "POThresholdCheck",
    "POLimitCheck",
    "RotationUnfact",
    "RotationFact",
    "RotationThresh",
    "RotationLimit",
    "VerticalSagHog",
};

// ---------------------------------------------------------------- strains

const char* const CUDAExportCSVStrains::Section = "GenericUDAStrainsExportSettings";

// Has no IterationNo, so Location is at index 2 here and not 3 as in the two tables above; indices
// cannot be shared between the sets.
const std::array<const char*, CUDAExportCSVStrains::NumFlags> CUDAExportCSVStrains::Entries = {
    "Name",
    "Polyline",
    "Location",
    "X",
    "Y",
    "Z",
    "AxialUnfact",
    "AxialFact",
    "TensionUnfact",
    "TensionFact",
    "CompressionUnfact",
    "CompressionFact",
    "TotalTensionUnfact",
    "TotalTensionFact",
    "TotalTensionCheck",
    "TotalCompressionUnfact",
    "TotalCompressionFact",
    "TotalCompressionCheck",
    "RAD",
    "RADThreshCheck",
    "RADLimitCheck",
    "PeakFlexTensStrain",
};
