#pragma once

#include "groundelcal/fileio/framework/DataItemHelper.h"

#include <exception>
#include <string>

// The module protocol of every module of a model file: the module header, the record loop of
// each form and the messages. A module writes nothing when it holds no records; a module that
// fails is reported with "Error reading data - " (or "Error writing data - ") and its
// description, and reading goes on at the next module.
//
// Derived modules give their identity (key, description, version, count) and one record's
// writer and reader; single-record modules replace the body readers. A derived class holds
// exactly one reference to what it stores; copies share it.
class GroundelDataElement : public Tarvex::Data::DataItemHelper
{
public:
    using Tarvex::Data::DataItemHelper::ReadDataElementRecord;

    // Header with the record count, body, module end. 1 also when there is nothing to write.
    int WriteData(Tarvex::FileIO::CDataFile& file) const override;
    // Every failure of the body is caught: reported, the module skipped to its end, 0.
    int ReadData(const Tarvex::FileIO::CDataFile& file, int count, int version) override;

    bool CanWrite() const override { return true; }
    int GetTotalDataItems() const override { return GetNumDataItems(); }
    int StartElementRecord() const override { return 1; }

    void WriteDataElement(Tarvex::FileIO::CDataFile& file) const override;
    // Reports that the module has no record writer of its own.
    void WriteDataElementRecord(Tarvex::FileIO::CDataFile& file, int index) const override;
    // Records StartElementRecord to GetTotalDataItems, in order.
    void WriteDataElementArray(Tarvex::FileIO::CDataFile& file) const override;

    int ReadDataElement(const Tarvex::FileIO::CDataFile& file, int count, int version) override;
    int ReadDataElements(const Tarvex::FileIO::CDataFile& file, int count, int version) override;
    // `count` records while each returns 1; a record that returns 0 ends the module with 0.
    int ReadDataElementArray(const Tarvex::FileIO::CDataFile& file, int count, int version) override;
    int ReadJsonDataElement(const Tarvex::FileIO::CDataFile& file, int version) override;
    // Every element of the module's array, each with version -1; the records' results are
    // not used, so a record that returns 0 does not stop the others.
    int ReadJsonDataElementArray(const Tarvex::FileIO::CDataFile& file) override;
    // One record read and added to the model; reports that the module has no reader of its own.
    virtual int ReadDataElementRecord(const Tarvex::FileIO::CDataFile& file, int version);

protected:
    GroundelDataElement() = default;
    GroundelDataElement(const GroundelDataElement&) = default;
    GroundelDataElement& operator=(const GroundelDataElement&) = default;

    struct SFailure
    {
        std::string reason; // the system's, shown to the user; empty for a fault of the data
        std::string detail; // the reader's or writer's own account, for the log
    };
    // What lay behind an exception caught by a module.
    static SFailure FailureOf(const std::exception_ptr& failure);

    // Each reports its message, with what lay behind it when known, and returns 0.
    int WriteError(const std::string& description, const SFailure& failure = {}) const;
    int ReadError(const std::string& description, const SFailure& failure = {}) const;
    // The stored version is newer than the one this module writes.
    int ModuleVersionError(const std::string& description) const;
    // Whether a module of `version` may be read; reports ModuleVersionError when not.
    bool CheckLaterGeneration(int version) const;

private:
    template <class Read> static int NumberingTheRecord(int record, Read read);
};

// The identity of a module class: its key and description as static members of the derived
// class (kKey, kDescription), and the one reference to what it is bound to.
template <class Derived, class Bound> class GroundelDataModule : public GroundelDataElement
{
public:
    explicit GroundelDataModule(Bound& bound) : m_data(bound) {}

    const std::string& GetDataDescription() const override
    {
        static const std::string description = Derived::kDescription;
        return description;
    }
    const Tarvex::Data::Key& GetDataKey() const override
    {
        static constexpr Tarvex::Data::Key key = Derived::kKey;
        return key;
    }

protected:
    Bound& m_data;
};
