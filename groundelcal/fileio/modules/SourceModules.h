#pragma once

// The modules of the ground-movement sources: problem-wide options, tunnels, mines,
// ground-movement curves, excavations, stages, stage properties and the re-entrant corner
// options.

#include "groundelcal/fileio/framework/GroundelDataElement.h"
#include "groundelcal/model/GroundelData.h"

// Key 202001, "Parameters", version 6: the problem-wide options, read straight into the
// model's record.
class GroundelDataParameters : public GroundelDataModule<GroundelDataParameters, GeoGroundelGeneral>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::Parameters;
    static constexpr const char* kDescription = "Parameters";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return 1; }
    int GetDataBinary() const override { return 6; }
    void WriteDataElement(Tarvex::FileIO::CDataFile& file) const override;
    int ReadDataElements(const Tarvex::FileIO::CDataFile& file, int count, int version) override;
};

// Key 202010, "Tunnels", version 10.
class GroundelDataTunnels : public GroundelDataModule<GroundelDataTunnels, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::Tunnels;
    static constexpr const char* kDescription = "Tunnels";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return m_data.NumTunnels(); }
    int GetDataBinary() const override { return 10; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;

    // Brings the tunnels of an older binary file up to date after its tunnels module was read:
    // `tunnelsVersion` is the stored version of that module, `parametersVersion` that of the
    // file's parameters module (-1 without one). Every change is reported as a message;
    // `resultsToDelete` is set when a change makes stored results invalid. JSON files are left
    // alone.
    void ReadLegacyTunnels(const Tarvex::FileIO::CDataFile& file, int tunnelsVersion, int parametersVersion,
                           bool& resultsToDelete);
};

// Key 202020, "Mine Seams", version 4.
class GroundelDataMines : public GroundelDataModule<GroundelDataMines, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::Mines;
    static constexpr const char* kDescription = "Mine Seams";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return m_data.NumMines(); }
    int GetDataBinary() const override { return 4; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElement(const Tarvex::FileIO::CDataFile& file, int count, int version) override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;

protected:
    // Mines of files before version 2 were stored without names.
    void AssignNamesToLegacyFiles(int version);
};

// The ground-movement curves of one direction, version 6: only the user's (editable) curves
// are stored; the standard curves are the model's own.
template <class Derived, Tarvex::GeoGlobal::EDirection Direction>
class GroundelDataGMCurves : public GroundelDataModule<Derived, GroundelData>
{
public:
    using GroundelDataModule<Derived, GroundelData>::GroundelDataModule;

    int GetNumDataItems() const override { return this->m_data.NumEditableGMCurves(Direction); }
    int GetTotalDataItems() const override { return this->m_data.NumGMCurves(Direction); }
    int GetDataBinary() const override { return 6; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

class GroundelDataVerticalGMCurves
    : public GroundelDataGMCurves<GroundelDataVerticalGMCurves, Tarvex::GeoGlobal::VERTICAL>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::VerticalGMCurves;
    static constexpr const char* kDescription = "Vertical Ground Movement Curves";
    using GroundelDataGMCurves::GroundelDataGMCurves;
};

class GroundelDataHorizontalGMCurves
    : public GroundelDataGMCurves<GroundelDataHorizontalGMCurves, Tarvex::GeoGlobal::HORIZONTAL>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::HorizontalGMCurves;
    static constexpr const char* kDescription = "Horizontal Ground Movement Curves";
    using GroundelDataGMCurves::GroundelDataGMCurves;
};

// Key 202130, "Polygonal Excavations", version 7.
class GroundelDataPolygonExcavation : public GroundelDataModule<GroundelDataPolygonExcavation, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::PolygonalExcavations;
    static constexpr const char* kDescription = "Polygonal Excavations";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return m_data.NumPolygonalExcavations(); }
    int GetDataBinary() const override { return 7; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

// Key 202140, "Circular Excavations", version 5.
class GroundelDataCircularExcavations
    : public GroundelDataModule<GroundelDataCircularExcavations, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::CircularExcavations;
    static constexpr const char* kDescription = "Circular Excavations";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return m_data.NumCircularExcavations(); }
    int GetDataBinary() const override { return 5; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

// Key 202240, "Stages": written with the version of a default version number.
class GroundelDataStages : public GroundelDataModule<GroundelDataStages, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::Stages;
    static constexpr const char* kDescription = "Stages";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return static_cast<int>(m_data.GetStages().size()); }
    int GetDataBinary() const override { return Tarvex::CVersion().Major(); }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

// Key 202250, "Stage Properties": written with the version of a default version number.
class GroundelDataStageProperties : public GroundelDataModule<GroundelDataStageProperties, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::StageProperties;
    static constexpr const char* kDescription = "Stage Properties";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return m_data.NumStageProperties(); }
    int GetDataBinary() const override { return Tarvex::CVersion().Major(); }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

// Key 202290, "ReEntrantCornerOptions", version 1: the smoothing flag, read straight into the
// model.
class GroundelDataReentrantCornerOptions
    : public GroundelDataModule<GroundelDataReentrantCornerOptions, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::ReEntrantCornerOptions;
    static constexpr const char* kDescription = "ReEntrantCornerOptions";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return 1; }
    int GetDataBinary() const override { return 1; }
    void WriteDataElement(Tarvex::FileIO::CDataFile& file) const override;
    int ReadDataElements(const Tarvex::FileIO::CDataFile& file, int count, int version) override;
};
