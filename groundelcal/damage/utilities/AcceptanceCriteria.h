/*
 * Keeps the levels that damage results are judged against, each a value paired with a switch,
 * together with the factors that scale results beforehand. Callers set them through plain
 * accessors, then ask for a level either by name or by criteria type. Radius and curvature share
 * one stored pair of levels, with curvature worked out on demand. Read and Write carry the record
 * to and from a data file, and the read version remembers which format it came from.
 */
#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/DataRecord.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/Version.h"
#include "tvdata/model/Entity.h"

#include <string>

// How much strain, joint rotation, joint pull-out and curvature a buried utility may suffer,
// and the factors that scale the computed strains, rotations and pull-outs before they are
// compared. Strains are held in micro-strain, rotations in degrees, pull-outs and radii in
// metres.
class CAcceptanceCriteria : public Tarvex::NamedEntity, public Tarvex::Data::IDataRecord
{
public:
    enum ECriteriaType
    {
        ALLOWABLE_STRAIN_TENSION = 0,
        ALLOWABLE_STRAIN_COMPRESSION = 1,
        ROTATION = 2,
        PULLOUT = 3,
        RADIUS_OF_CURVATURE = 4,
        CURVATURE = 5,
    };

    // The numbers rise with severity and must stay in that order: CGenericUtility combines
    // categories with std::max and stops looking once it meets CATEGORY_2, so a category above 2
    // would also need a change there.
    enum EDamageCategory
    {
        CATEGORY_0 = 0,
        CATEGORY_1 = 1, // a used threshold is passed
        CATEGORY_2 = 2, // a used limit is passed
    };

    // Both arguments have defaults, so this is also the default constructor; explicit keeps a bare
    // bool from turning silently into a record.
    explicit CAcceptanceCriteria(bool editable = true, const std::string& name = "Acceptance Criteria #");
    CAcceptanceCriteria(const CAcceptanceCriteria&) = default;
    CAcceptanceCriteria& operator=(const CAcceptanceCriteria&) = default;
    CAcceptanceCriteria(CAcceptanceCriteria&&) = default;
    CAcceptanceCriteria& operator=(CAcceptanceCriteria&&) = default;
    ~CAcceptanceCriteria() override = default;

    // The copy is allocated with new and belongs to the caller. It takes over the editable flag
    // and read version along with the levels and factors.
    [[nodiscard]] CAcceptanceCriteria* Clone() const override { return new CAcceptanceCriteria(*this); }

    // The first number must agree with the initial value of m_iReadVersion; if only this one is
    // raised, newly made records will look like files of an older format.
    static Tarvex::CVersion Version() { return {6, 1}; }
    static Tarvex::Data::Key KeyID() { return Tarvex::Data::Key::AcceptanceCriteria; }

    // A record with every level, switch and factor at its default; the factors are all 1, so
    // values taken through it are unfactored.
    static const CAcceptanceCriteria& Unfactored();

    void DefaultValues();

    // Only a stored flag: the setters below do not consult it, so code that offers editing has to
    // ask first.
    bool GetEditable() const { return m_bEditable; }
    void SetEditable(bool editable) { m_bEditable = editable; }
    int GetReadVersion() const { return m_iReadVersion; }

    // Value and switch are independent, so turning a level off keeps its number for when it is
    // turned on again. In micro-strain, 1000 stands for a strain of 0.001.
    double GetAllowableStrain_Tension() const { return m_tension.value; }
    void SetAllowableStrain_Tension(double value) { m_tension.value = value; }
    bool IsAllowableStrain_Tension_Used() const { return m_tension.used; }
    void SetAllowableStrain_Tension_Used(bool used) { m_tension.used = used; }
    double GetAllowableStrain_Compression() const { return m_compression.value; }
    void SetAllowableStrain_Compression(double value) { m_compression.value = value; }
    bool IsAllowableStrain_Compression_Used() const { return m_compression.used; }
    void SetAllowableStrain_Compression_Used(bool used) { m_compression.used = used; }

    // These are degrees, while CPulloutAndRotation holds radians; compare with its
    // ROTATION_DEGREES results, where 0.01 rad becomes about 0.573.
    double GetRotation_Threshold() const { return m_rotationThreshold.value; }
    void SetRotation_Threshold(double value) { m_rotationThreshold.value = value; }
    bool IsRotation_Threshold_Used() const { return m_rotationThreshold.used; }
    void SetRotation_Threshold_Used(bool used) { m_rotationThreshold.used = used; }
    double GetRotation_Limit() const { return m_rotationLimit.value; }
    void SetRotation_Limit(double value) { m_rotationLimit.value = value; }
    bool IsRotation_Limit_Used() const { return m_rotationLimit.used; }
    void SetRotation_Limit_Used(bool used) { m_rotationLimit.used = used; }

    double GetPullout_Threshold() const { return m_pulloutThreshold.value; }
    void SetPullout_Threshold(double value) { m_pulloutThreshold.value = value; }
    bool IsPullout_Threshold_Used() const { return m_pulloutThreshold.used; }
    void SetPullout_Threshold_Used(bool used) { m_pulloutThreshold.used = used; }
    double GetPullout_Limit() const { return m_pulloutLimit.value; }
    void SetPullout_Limit(double value) { m_pulloutLimit.value = value; }
    bool IsPullout_Limit_Used() const { return m_pulloutLimit.used; }
    void SetPullout_Limit_Used(bool used) { m_pulloutLimit.used = used; }

    // A tighter bend has a smaller radius, so of two radius levels the smaller is the more severe,
    // the reverse of strain, rotation and pull-out.
    double GetRAD_Threshold() const { return m_radThreshold.value; }
    void SetRAD_Threshold(double value) { m_radThreshold.value = value; }
    bool IsRAD_Threshold_Used() const { return m_radThreshold.used; }
    void SetRAD_Threshold_Used(bool used) { m_radThreshold.used = used; }
    double GetRAD_Limit() const { return m_radLimit.value; }
    void SetRAD_Limit(double value) { m_radLimit.value = value; }
    bool IsRAD_Limit_Used() const { return m_radLimit.used; }
    void SetRAD_Limit_Used(bool used) { m_radLimit.used = used; }

    // Curvature levels are the reciprocals of the radius levels (a radius of 0 gives infinity).
    bool IsCurvature_Threshold_Used() const { return m_radThreshold.used; }
    // Curvature has no switch of its own: turning a radius level on or off does the same to the
    // matching curvature level.
    bool IsCurvature_Limit_Used() const { return m_radLimit.used; }
    // A radius of 500 m gives a curvature of 0.002 per metre. There is no curvature setter; change
    // the radius instead.
    double GetCurvature_Threshold() const { return 1.0 / m_radThreshold.value; }
    double GetCurvature_Limit() const { return 1.0 / m_radLimit.value; }

    double GetAxialStrainRF_Tension() const { return m_dAxialStrainRFTension; }
    void SetAxialStrainRF_Tension(double value) { m_dAxialStrainRFTension = value; }
    double GetAxialStrainRF_Compression() const { return m_dAxialStrainRFCompression; }
    void SetAxialStrainRF_Compression(double value) { m_dAxialStrainRFCompression = value; }
    // The axial factor multiplies the net axial opening of a joint and the flexural factor the
    // doubled flexural part, before the two are added.
    double GetPulloutRF_Axial() const { return m_dPulloutRFAxial; }
    void SetPulloutRF_Axial(double value) { m_dPulloutRFAxial = value; }
    double GetPulloutRF_Flexural() const { return m_dPulloutRFFlexural; }
    void SetPulloutRF_Flexural(double value) { m_dPulloutRFFlexural = value; }
    // Multiplies the rotation itself, so it acts alike on radians and degrees.
    double GetRotationFactor() const { return m_dRotationFactor; }
    void SetRotationFactor(double value) { m_dRotationFactor = value; }
    double GetBendingFactorTension() const { return m_dBendingFactorTension; }
    void SetBendingFactorTension(double value) { m_dBendingFactorTension = value; }
    double GetBendingFactorCompression() const { return m_dBendingFactorCompression; }
    void SetBendingFactorCompression(double value) { m_dBendingFactorCompression = value; }

    // The level of a criteria type; the lowest double for a type without that level.
    double GetLimitValue(ECriteriaType type) const;
    // The lowest double lies below every finite result, so a plain greater-than test against it
    // would succeed; make sure the type has a threshold before comparing.
    double GetThresholdValue(ECriteriaType type) const;
    bool IsLimitUsed(ECriteriaType type) const;
    bool IsThresholdUsed(ECriteriaType type) const;

    CAcceptanceCriteria& Read(const Tarvex::FileIO::CDataFile& file);
    CAcceptanceCriteria& Read(const Tarvex::FileIO::CDataFile& file, int version) override;
    void Write(Tarvex::FileIO::CDataFile& file) const override;

private:
    // A level starts switched on with value 0, so it counts as in force until it is given a value
    // or switched off. For a radius level that start means an infinite curvature.
    struct SLevel
    {
        double value = 0.0;
        bool used = true;
    };

    const SLevel* LimitLevel(ECriteriaType type) const;
    const SLevel* ThresholdLevel(ECriteriaType type) const;
    static double LevelValue(const SLevel* level, ECriteriaType type);
    void ReadStrainRotationAndPulloutLevels(const Tarvex::FileIO::CDataFile& file);
    void ReadRadiusLevels(const Tarvex::FileIO::CDataFile& file);

    bool m_bEditable = true;
    SLevel m_tension;
    SLevel m_compression;
    SLevel m_rotationThreshold;
    SLevel m_rotationLimit;
    SLevel m_pulloutThreshold;
    SLevel m_pulloutLimit;
    SLevel m_radThreshold;
    SLevel m_radLimit;
    // The factors multiply, so 1 is the neutral start; a start of 0 would wipe out the results
    // they scale.
    double m_dAxialStrainRFTension = 1.0;
    double m_dAxialStrainRFCompression = 1.0;
    double m_dPulloutRFAxial = 1.0;
    double m_dPulloutRFFlexural = 1.0;
    double m_dRotationFactor = 1.0;
    double m_dBendingFactorTension = 1.0;
    double m_dBendingFactorCompression = 1.0;
    // Records never read from a binary file report the current version, so the post-load
    // upgrade of old files leaves them alone.
    int m_iReadVersion = 6;
};
