#pragma once

// The modules of the base model's records: file history, titles, displacement points, lines,
// polylines and grids with their results, imported displacements, plan polylines, the
// background drawing, the graphic settings and the construction grids.

#include "groundelcal/fileio/framework/GroundelDataElement.h"
#include "groundelcal/model/GroundelData.h"

#include <string>

// Key 10, "File history", version 9: one record per editing session.
class GroundelDataHistory : public GroundelDataModule<GroundelDataHistory, Tarvex::Data::CHistory>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::History;
    static constexpr const char* kDescription = "File history";

    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return m_data.NumRecords(); }
    int GetDataBinary() const override { return 9; }
    int WriteData(Tarvex::FileIO::CDataFile& file) const override;
    // The stored sessions, then a new session for this opening, so that the session being
    // edited is always the last one.
    int ReadDataElements(const Tarvex::FileIO::CDataFile& file, int count, int version) override;
};

// Key 200030, "Titles", version 1: the model's job titles, one record, written only when a
// title is set. Files before it hold none; a reader without it passes the module over.
class GroundelDataTitles : public GroundelDataModule<GroundelDataTitles, Tarvex::Data::CTitles>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::Titles;
    static constexpr const char* kDescription = "Titles";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return m_data.IsEmpty() ? 0 : 1; }
    int GetDataBinary() const override { return Tarvex::Data::CTitles::GetVersion(); }
    void WriteDataElement(Tarvex::FileIO::CDataFile& file) const override;
    int ReadDataElements(const Tarvex::FileIO::CDataFile& file, int count, int version) override;
};

// The four kinds of displacement item share one form: item i written with its input and its
// results (by rows), no record end; read into a default item and appended. The module version
// is one above the item's own since results are stored (Derived::kVersion): records of an
// older module carry none, or carry them one record per result.
template <class Derived, class Record>
class GroundelDataDisplacementItems : public GroundelDataModule<Derived, GroundelData>
{
public:
    using GroundelDataModule<Derived, GroundelData>::GroundelDataModule;

    int GetNumDataItems() const override { return Derived::Num(this->m_data); }
    int GetDataBinary() const override { return Derived::kVersion; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override
    {
        const Record& item = Derived::Get(this->m_data, index);
        item.Write(file, true, item.NumResultStages() > 0, Record::ResultRows);
    }
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override
    {
        const bool current = version < 0 || version >= Derived::kVersion;
        Record record;
        record.Read(file, true, true, current ? -1 : version,
                    current ? Record::ResultRows : Record::ResultRecords);
        Derived::List(this->m_data).push_back(std::move(record));
        return 1;
    }
};

class GroundelDataDisplacementPoints
    : public GroundelDataDisplacementItems<GroundelDataDisplacementPoints, Tarvex::Data::CDisplacementPoint>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::DisplacementPoints;
    static constexpr const char* kDescription = "Displacement Points";
    static constexpr int kVersion = 2;
    using GroundelDataDisplacementItems::GroundelDataDisplacementItems;

    static int Num(const GroundelData& data) { return data.NumDisplacementPoints(false); }
    static const Tarvex::Data::CDisplacementPoint& Get(const GroundelData& data, int i)
    {
        return data.GetDisplacementPoint(i);
    }
    static std::vector<Tarvex::Data::CDisplacementPoint>& List(GroundelData& data)
    {
        return data.GetDisplacementPoints();
    }
};

class GroundelDataDisplacementLines
    : public GroundelDataDisplacementItems<GroundelDataDisplacementLines, Tarvex::Data::CDisplacementLine>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::DisplacementLines;
    static constexpr const char* kDescription = "Displacement Lines";
    static constexpr int kVersion = 3;
    using GroundelDataDisplacementItems::GroundelDataDisplacementItems;

    static int Num(const GroundelData& data) { return data.NumDisplacementLines(false); }
    static const Tarvex::Data::CDisplacementLine& Get(const GroundelData& data, int i)
    {
        return data.GetDisplacementLine(i);
    }
    static std::vector<Tarvex::Data::CDisplacementLine>& List(GroundelData& data)
    {
        return data.GetDisplacementLines();
    }
};

class GroundelDataDisplacementPolylines
    : public GroundelDataDisplacementItems<GroundelDataDisplacementPolylines,
                                           Tarvex::Data::CDisplacementPolyline>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::DisplacementPolylines;
    static constexpr const char* kDescription = "Displacement Polylines";
    static constexpr int kVersion = 3;
    using GroundelDataDisplacementItems::GroundelDataDisplacementItems;

    static int Num(const GroundelData& data) { return data.NumDisplacementPolylines(false); }
    static const Tarvex::Data::CDisplacementPolyline& Get(const GroundelData& data, int i)
    {
        return data.GetDisplacementPolyline(i);
    }
    static std::vector<Tarvex::Data::CDisplacementPolyline>& List(GroundelData& data)
    {
        return data.GetDisplacementPolylines();
    }
};

class GroundelDataDisplacementGrids
    : public GroundelDataDisplacementItems<GroundelDataDisplacementGrids, Tarvex::Data::CDisplacementGrid>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::DisplacementGrids;
    static constexpr const char* kDescription = "Displacement Grids";
    static constexpr int kVersion = 2;
    using GroundelDataDisplacementItems::GroundelDataDisplacementItems;

    static int Num(const GroundelData& data) { return data.NumDisplacementGrids(false); }
    static const Tarvex::Data::CDisplacementGrid& Get(const GroundelData& data, int i)
    {
        return data.GetDisplacementGrid(i);
    }
    static std::vector<Tarvex::Data::CDisplacementGrid>& List(GroundelData& data)
    {
        return data.GetDisplacementGrids();
    }
};

// Key 202120, "Imported Displacements": loose imported displacements of older files, gathered
// into the model's first imported-displacement set. Never written.
class GroundelDataLegacyImportedDisplacement
    : public GroundelDataModule<GroundelDataLegacyImportedDisplacement, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::ImportedDisplacements;
    static constexpr const char* kDescription = "Imported Displacements";
    using GroundelDataModule::GroundelDataModule;

    bool CanWrite() const override { return false; }
    int GetNumDataItems() const override { return 0; }
    int GetDataBinary() const override { return Tarvex::Data::CImportedDisplacement::GetVersion(); }
    int ReadDataElement(const Tarvex::FileIO::CDataFile& file, int count, int version) override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;

protected:
    void ReadImportedData(const Tarvex::FileIO::CDataFile& file);
};

// Key 202280, "Imported Displacements Sets", version 2.
class GroundelDataImportedDisplacementsSets
    : public GroundelDataModule<GroundelDataImportedDisplacementsSets, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::ImportedDisplacementsSets;
    static constexpr const char* kDescription = "Imported Displacements Sets";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return m_data.NumImportedDisplacementsSets(); }
    int GetDataBinary() const override { return 2; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;
};

// Key 202220, "Polylines", version 3: the model's plan polylines.
class GroundelDataPolylines : public GroundelDataModule<GroundelDataPolylines, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::Polylines;
    static constexpr const char* kDescription = "Polylines";

    GroundelDataPolylines(GroundelData& data, const std::string& programVersion);

    int GetNumDataItems() const override { return m_data.NumPolylines(); }
    int GetDataBinary() const override { return 3; }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version) override;

private:
    std::string m_programVersion;
};

// The four kinds of background drawing entity share one form: entity i and a record end;
// read after the later-generation check into a default entity and appended.
template <class Derived, class Entity>
class GroundelDataBackground : public GroundelDataModule<Derived, GroundelData>
{
public:
    using GroundelDataModule<Derived, GroundelData>::GroundelDataModule;

    int GetNumDataItems() const override { return static_cast<int>(Derived::List(this->m_data).size()); }
    int GetDataBinary() const override { return Entity::GetVersion(); }
    int ReadDataElements(const Tarvex::FileIO::CDataFile& file, int count, int version) override
    {
        if (!this->CheckLaterGeneration(version))
        {
            return 0;
        }
        return GroundelDataElement::ReadDataElements(file, count, version);
    }
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override
    {
        Derived::List(this->m_data).at(static_cast<std::size_t>(index - 1)).Write(file);
        file.WriteEnd();
    }
    int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int /*version*/) override
    {
        Entity entity;
        entity.Read(file);
        Tarvex::FileIO::ReadToElementEnd(file);
        Derived::List(this->m_data).push_back(entity);
        return 1;
    }
};

class GroundelDataBKLines : public GroundelDataBackground<GroundelDataBKLines, Tarvex::Data::CDXFLine>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::BackgroundLines;
    static constexpr const char* kDescription = "Background Data Line";
    using GroundelDataBackground::GroundelDataBackground;
    template <class Data> static auto& List(Data& data) { return data.GetDXFData().m_lines; }
};

class GroundelDataBKPoly : public GroundelDataBackground<GroundelDataBKPoly, Tarvex::Data::CDXFPolyline>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::BackgroundPolylines;
    static constexpr const char* kDescription = "Background Data Polyline";
    using GroundelDataBackground::GroundelDataBackground;
    template <class Data> static auto& List(Data& data) { return data.GetDXFData().m_polylines; }
};

class GroundelDataBKLWPoly : public GroundelDataBackground<GroundelDataBKLWPoly, Tarvex::Data::CDXFLWPolyline>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::BackgroundLWPolylines;
    static constexpr const char* kDescription = "Background Data LWPolyline";
    using GroundelDataBackground::GroundelDataBackground;
    template <class Data> static auto& List(Data& data) { return data.GetDXFData().m_lwPolylines; }
};

class GroundelDataBKCircles : public GroundelDataBackground<GroundelDataBKCircles, Tarvex::Data::CDXFCircle>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::BackgroundCircles;
    static constexpr const char* kDescription = "Background Data Circle";
    using GroundelDataBackground::GroundelDataBackground;
    template <class Data> static auto& List(Data& data) { return data.GetDXFData().m_circles; }
};

// Key 202110, "Graphic Settings": the model's display settings, one body read straight into
// the model. Binary modules before version 20 are passed over without a message.
class GroundelDataGraphicsSettings : public GroundelDataModule<GroundelDataGraphicsSettings, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::GraphicSettings;
    static constexpr const char* kDescription = "Graphic Settings";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return 1; }
    int GetDataBinary() const override { return Tarvex::Data::CGraphicSettings::GetVersion(); }
    void WriteDataElement(Tarvex::FileIO::CDataFile& file) const override;
    int ReadDataElements(const Tarvex::FileIO::CDataFile& file, int count, int version) override;
};

// Key 202150, "Grids", version -1: the construction grids, written only when the model has a
// user grid plane or layout.
class GroundelDataGrids : public GroundelDataModule<GroundelDataGrids, GroundelData>
{
public:
    static constexpr Tarvex::Data::Key kKey = Tarvex::Data::Key::Grids;
    static constexpr const char* kDescription = "Grids";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override;
    int GetDataBinary() const override { return -1; }
    void WriteDataElement(Tarvex::FileIO::CDataFile& file) const override;
    int ReadDataElements(const Tarvex::FileIO::CDataFile& file, int count, int version) override;
};
