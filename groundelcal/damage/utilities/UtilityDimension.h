/*
 * Holds one pipe cross-section that can be copied through its record interface and stored under
 * its name. The outside diameter is worked out from the two stored lengths on each call, so it
 * cannot drift from them.
 */
#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/DataRecord.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/Version.h"
#include "tvdata/model/Entity.h"

#include <string>

// A named pipe cross-section: internal diameter and wall thickness, in metres.
class CUtilityDimension : public Tarvex::NamedEntity, public Tarvex::Data::IDataRecord
{
public:
    explicit CUtilityDimension(bool editable = true, const std::string& name = "Utility Dimension #");
    CUtilityDimension(const CUtilityDimension&) = default;
    CUtilityDimension& operator=(const CUtilityDimension&) = default;
    CUtilityDimension(CUtilityDimension&&) = default;
    CUtilityDimension& operator=(CUtilityDimension&&) = default;
    ~CUtilityDimension() override = default;

    // The caller owns the returned object and has to delete it; the copy keeps the editable flag.
    [[nodiscard]] CUtilityDimension* Clone() const override { return new CUtilityDimension(*this); }

    static Tarvex::CVersion Version() { return {2, 1}; }
    static Tarvex::Data::Key KeyID() { return Tarvex::Data::Key::UtilityDimensions; }

    // Standard records are built in and not editable; the flag is not stored.
    bool GetEditable() const { return m_bEditable; }
    void SetEditable(bool editable) { m_bEditable = editable; }
    double GetInternalDiameter() const { return m_dInternalDiameter; }
    void SetInternalDiameter(double value) { m_dInternalDiameter = value; }
    double GetWallThickness() const { return m_dWallThickness; }
    void SetWallThickness(double value) { m_dWallThickness = value; }
    // The outside diameter.
    double GetDiameter() const { return m_dInternalDiameter + 2.0 * m_dWallThickness; }

    CUtilityDimension& Read(const Tarvex::FileIO::CDataFile& file);
    // For binary files a negative version means the version of the file, and versions below 2 have
    // an extra leading integer that is read and dropped.
    CUtilityDimension& Read(const Tarvex::FileIO::CDataFile& file, int version) override;
    void Write(Tarvex::FileIO::CDataFile& file) const override;

private:
    bool m_bEditable = true;
    // With these defaults the outside diameter is 1.0 + 2 * 0.005 = 1.01 m.
    double m_dInternalDiameter = 1.0;
    double m_dWallThickness = 0.005;
};
