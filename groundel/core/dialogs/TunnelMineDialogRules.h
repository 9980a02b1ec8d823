#pragma once

// What the tunnel and mine dialogs do apart from their windows: the values they show in the
// user's units, which controls are enabled, the questions and checks of their OK, and the
// records built from what the user left in them. The tunnels table shares the texts and the
// list orders.

#include "groundel/core/dialogs/RecordChecks.h"
#include "groundelcal/sources/Mine.h"
#include "groundelcal/sources/Tunnel.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Tarvex::Data
{
class CUnit;
}

namespace Groundel::Dialogs
{

// ---- texts shared by the tunnels table and the tunnel dialog
inline constexpr const char* kTunnelSingleLayerOnly =
    "The methods to derive k of O'Reilly and New, of Mair et al, of Boscardin and of User-specified k are suitable "
    "for single layer soils only.  'Layers' will be reset to 'Single'.";
inline constexpr const char* kTunnelSelbyDualOnly =
    "The Selby method to derive k is suitable for dual layered soils only.  'Layers' will be reset to 'Dual'.  "
    "Please check the soil interface levels.";
inline constexpr const char* kTunnelDiameterNegative = "The tunnel diameter must not be negative.";
inline constexpr const char* kTunnelGroundLossHigh =
    "Ground loss of %G%% is more than the recommended value of 10%%.  Is this intended?";
inline constexpr const char* kTunnelKRange = "k values must be between 0 and 99.";
// The question names 99 although the values it asks about lie outside 0.01 to 10.
inline constexpr const char* kTunnelKRecommended =
    "The k value of %G is outside the recommended range of 0.01 and 99.  Is this intended?";
inline constexpr const char* kTunnelMRange = "m values must be between 0 and 99";
inline constexpr const char* kTunnelEndBelowGround = "Tunnel endpoint %i must be below ground level";
inline constexpr const char* kTunnelSoffitBelowGround =
    "The soffit of the tunnel at End Point %i must lie at or below the Ground Level.";
inline constexpr const char* kTunnelInterfaceBelowSoffit =
    "Interface Level at End Point %i must not be below soffit of the tunnel.";
inline constexpr const char* kGeometryCaption = "Geometry";

// ---- texts of the mine dialog
inline constexpr const char* kMineSeamThicknessNegative = "Seam thickness must not be negative.";
inline constexpr const char* kMineSeamWidthNegative = "Seam width must not be negative.";
inline constexpr const char* kMineLowerStratumNegative = "Thickness of lower stratum must not be negative.";
inline constexpr const char* kMineUpperStratumNegative = "Thickness of upper stratum must not be negative.";
inline constexpr const char* kMineLowerAngleAcute = "Lower angle of draw must be acute.";
inline constexpr const char* kMineUpperAngleAcute = "Upper angle of draw must be acute.";

// ---- the lists of the tunnel's choices, in the order the table and the dialog show them
std::vector<std::string> SurfaceDerivationTexts();
std::vector<std::string> SubSurfaceDerivationTexts();
std::vector<std::string> AnalysisMethodTexts();
std::vector<std::string> SoilTypeTexts(); // "Cohesive", "Granular": position + 1 = soil type
std::vector<std::string> LayerTexts();    // "Single", "Dual": position + 1 = layers
// 0-based position of a derivation in its list; a derivation the list lacks (an old file's
// Mair et al. or Not used) shows as O'Reilly and New.
int SurfaceDerivationPosition(GeoTunnel::EkDerivation d);
int SubSurfaceDerivationPosition(GeoTunnel::EkDerivation d);
// The derivation at a 0-based position; K_NOT_USED for a position outside the list.
GeoTunnel::EkDerivation SurfaceDerivationAt(int position);
GeoTunnel::EkDerivation SubSurfaceDerivationAt(int position);
// The derivations whose k suits a single soil layer only.
bool IsSingleLayerDerivation(GeoTunnel::EkDerivation d);

// ---- control ids of the tunnel dialog
inline constexpr int kIdTunnelRef = 1087;
inline constexpr int kIdTunnelName = 1113;
inline constexpr int kIdTunnelGeometry = 1088;
inline constexpr int kIdTunnelDiameter = 1074;
inline constexpr int kIdTunnelX1 = 1069;
inline constexpr int kIdTunnelY1 = 1068;
inline constexpr int kIdTunnelZ1 = 1070;
inline constexpr int kIdTunnelX2 = 1072;
inline constexpr int kIdTunnelY2 = 1073;
inline constexpr int kIdTunnelZ2 = 1071;
inline constexpr int kIdTunnelGroundLoss = 1075;
inline constexpr int kIdTunnelSurfaceDerivation = 1077;
inline constexpr int kIdTunnelSurfaceDerivationLabel = 1139;
inline constexpr int kIdTunnelLayers = 1136;
inline constexpr int kIdTunnelSurfaceK = 1080;
inline constexpr int kIdTunnelSurfaceKLabel = 1095;
inline constexpr int kIdTunnelInterface1 = 1085;
inline constexpr int kIdTunnelInterface2 = 1086;
inline constexpr int kIdTunnelInterface1Label = 1093;
inline constexpr int kIdTunnelInterface2Label = 1094;
inline constexpr int kIdTunnelInterface1Unit = 1091;
inline constexpr int kIdTunnelInterface2Unit = 1090;
inline constexpr int kIdTunnelSubSurfaceGroup = 1141;
inline constexpr int kIdTunnelMethod = 1137;
inline constexpr int kIdTunnelMethodLabel = 1140;
inline constexpr int kIdTunnelSubDerivation = 1079;
inline constexpr int kIdTunnelSubDerivationLabel = 1138;
inline constexpr int kIdTunnelSubK = 1081;
inline constexpr int kIdTunnelSubKLabel = 1096;
inline constexpr int kIdTunnelM = 1082;
inline constexpr int kIdTunnelMLabel = 1101;
inline constexpr int kIdTunnelGround1 = 1076;
inline constexpr int kIdTunnelGround2 = 1078;
inline constexpr int kIdTunnelGround1Label = 1097;
inline constexpr int kIdTunnelGround2Label = 1100;
inline constexpr int kIdTunnelGround1Unit = 1102;
inline constexpr int kIdTunnelGround2Unit = 1092;
inline constexpr int kIdTunnelSoilGroup = 1099;
inline constexpr int kIdTunnelCohesive = 1098;
inline constexpr int kIdTunnelGranular = 1084;

// ---- control ids of the mine dialog
inline constexpr int kIdMineRef = 1111;
inline constexpr int kIdMineName = 1076;
inline constexpr int kIdMineThickness = 1014;
inline constexpr int kIdMineWidth = 1015;
inline constexpr int kIdMineLowerStratum = 1016;
inline constexpr int kIdMineUpperStratum = 1017;
inline constexpr int kIdMineLowerAngle = 1018;
inline constexpr int kIdMineUpperAngle = 1019;
inline constexpr int kIdMineX1 = 1021;
inline constexpr int kIdMineY1 = 1022;
inline constexpr int kIdMineX2 = 1023;
inline constexpr int kIdMineY2 = 1024;
// Unit statics: thickness, width, lower and upper stratum, lower and upper angle, X1, X2, Y1, Y2.
inline constexpr int kIdMineThicknessUnit = 1101;
inline constexpr int kIdMineWidthUnit = 1102;
inline constexpr int kIdMineLowerStratumUnit = 1103;
inline constexpr int kIdMineUpperStratumUnit = 1104;
inline constexpr int kIdMineLowerAngleUnit = 1105;
inline constexpr int kIdMineUpperAngleUnit = 1106;
inline constexpr int kIdMineX1Unit = 1107;
inline constexpr int kIdMineX2Unit = 1108;
inline constexpr int kIdMineY1Unit = 1109;
inline constexpr int kIdMineY2Unit = 1110;

inline constexpr int kTunnelHelpContext = 22;
inline constexpr int kMineHelpContext = 26;

// Which groups of the tunnel dialog take input.
struct STunnelEnabling
{
    bool name = true;
    bool soil = true;
    bool layers = false;
    bool interfaceLevels = false;
    bool surfaceK = false;
    bool method = false;
    bool subDerivation = false;
    bool subK = false;
    bool m = false;
    bool groundLevels = false;
};

class CTunnelDialogLogic
{
public:
    // `hasSubSurfaceData`: the model holds displacement data of the sub-surface type.
    CTunnelDialogLogic(int n, const GeoTunnel& tunnel, const Tarvex::Data::CUnit& units, bool hasSubSurfaceData);

    // Shown at the top; a caller creating several tunnels at once writes "%i - %i" here.
    std::string ref;
    std::string name;
    bool nameEditable = true;
    bool hasSubSurfaceData = false;
    std::string lengthLabel; // beside the level boxes

    // Shown values: lengths in the user's unit.
    double diameter = 0;
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    double groundLoss = 0;
    double surfaceK = 0, subSurfaceK = 0, m = 0;
    double interface1 = 0, interface2 = 0;
    double ground1 = 0, ground2 = 0;
    // 0-based list positions; soil -1 when the record's soil is none of the two.
    int soil = 0;
    int layers = 0;
    int surfaceDerivation = 1;
    int subSurfaceDerivation = 0;
    int method = 1;

    // "Geometry [m]"
    std::string GeometryCaption() const;
    GeoTunnel::EkDerivation S() const { return SurfaceDerivationAt(surfaceDerivation); }
    GeoTunnel::EkDerivation U() const { return SubSurfaceDerivationAt(subSurfaceDerivation); }
    int M() const { return method; }
    STunnelEnabling Enabling() const;

    // A new surface derivation chosen: the layers follow it (with the message that says so),
    // and Selby starts its interface levels at the crowns.
    void ChooseSurfaceDerivation(int position);
    // The checks of OK in their order, with their messages and questions; the id of the
    // control to focus when the dialog stays open, nothing when it may close.
    std::optional<int> CheckOnOk() const;
    // The dialog's tunnel: a new tunnel given what the dialog holds, so it comes back shown and
    // not labelled, and a k or m that the choices leave unused takes its default. A value left
    // as shown keeps the stored one exactly.
    GeoTunnel GetTunnel() const;
    // Whether nothing was changed since the dialog opened (OK on it then stores nothing).
    bool Unedited() const;

private:
    static constexpr std::size_t kNumbers = 15;
    // The numbers in a fixed order: lengths first (kLengths of them), then the unitless ones.
    static constexpr std::size_t kLengths = 11;
    std::array<double, kNumbers> Numbers() const;
    std::array<double, kNumbers> StoredNumbers() const;

    GeoTunnel m_record;
    double m_factor = 1;
    std::array<double, kNumbers> m_shown{}; // as first shown
    GeoTunnel m_opened;                      // what OK would have built as the dialog opened
};

class CMineDialogLogic
{
public:
    CMineDialogLogic(int n, GeoMine mine, const Tarvex::Data::CUnit& units);

    std::string ref;
    std::string name;
    std::string lengthLabel;
    std::string angleLabel;
    // Shown values: lengths in the user's length unit, angles in the angle unit of degrees.
    double thickness = 0, width = 0, lowerStratum = 0, upperStratum = 0;
    double lowerAngle = 0, upperAngle = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    // The first failing check of OK.
    std::optional<SCheckFailure> Check() const;
    // The given record with the dialog's name and values; the display flags stay.
    GeoMine GetMine() const;

private:
    GeoMine m_record;
    double m_length = 1;
    double m_angle = 1;
    std::vector<double> m_shown;
};

} // namespace Groundel::Dialogs
