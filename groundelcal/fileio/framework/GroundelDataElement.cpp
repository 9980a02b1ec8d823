#include "groundelcal/fileio/framework/GroundelDataElement.h"

#include <fmt/format.h>
#include <fmt/printf.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>

using Tarvex::CVersion;
using Tarvex::Data::CKeyParam;
using Tarvex::FileIO::CDataFile;

namespace
{
constexpr const char* kWriteErrorPrefix = "Error writing data - ";
constexpr const char* kReadErrorPrefix = "Error reading data - ";
// A fault of the data (not of the disk) in one record: the message names the record, as one
// for a value its field cannot take does, so that the user can find what to mend. The module
// is left as the fault found it, as for any fault of a module.
// A reader's account of a fault as a sentence: "Expected int, found ... at offset 334."
std::string Sentence(std::string text)
{
    if (!text.empty())
    {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text + ".";
}

// A fault of the data (not of the disk) in one record: the message names the record, as one
// for a value its field cannot take does, so that the user can find what to mend. The module
// is left as the fault found it, as for any fault of a module.
class CRecordFault : public Tarvex::FileIO::CDataFileException
{
public:
    CRecordFault(int record, const std::string& what)
        : CDataFileException(what), m_account(fmt::format("Record {}: {}", record, Sentence(what)))
    {
    }
    const std::string& Account() const { return m_account; }

private:
    std::string m_account;
};
constexpr const char* kLaterGeneration =
    "The %s format in this file is a later generation than that with which "
    "this version of Groundel is familiar. %s will be skipped.";
} // namespace

// The system's reason (a failing disk) and the reader's or writer's own account of a failure.
GroundelDataElement::SFailure GroundelDataElement::FailureOf(const std::exception_ptr& failure)
{
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const Tarvex::FileIO::CDataFileException& e)
    {
        return {e.Reason(), e.what()};
    }
    catch (const std::system_error& e)
    {
        return {e.code().message(), e.what()};
    }
    catch (const std::bad_alloc&)
    {
        return {std::strerror(ENOMEM), "out of memory"};
    }
    catch (const std::exception& e)
    {
        return {{}, e.what()};
    }
    catch (...)
    {
        return {{}, "unknown failure"};
    }
}

int GroundelDataElement::WriteData(CDataFile& file) const
{
    const int count = GetNumDataItems();
    if (count <= 0)
    {
        return 1;
    }
    CKeyParam header = Tarvex::Data::KeyInfo(GetDataKey());
    header.SetCount(count);
    header.SetDescription(GetDataDescription());
    header.SetVersion(CVersion(GetDataBinary(), CVersion().Minor()));
    try
    {
        file.WriteHeader(header, false);
        WriteDataElement(file);
        file.WriteArrayEnd(0);
        file.WriteEnd(false);
    }
    catch (...)
    {
        return WriteError(GetDataDescription(), FailureOf(std::current_exception()));
    }
    return 1;
}

int GroundelDataElement::ReadData(const CDataFile& file, int count, int version)
{
    try
    {
        return ReadDataElements(file, count, version);
    }
    catch (const Tarvex::FileIO::CDataValueException& e)
    {
        ReportRefusedValue(kReadErrorPrefix + GetDataDescription(), e.Account());
        Tarvex::FileIO::_ReadToEnd(file.File(), 2);
        return 0;
    }
    catch (const CRecordFault& e)
    {
        ReportFailure(kReadErrorPrefix + GetDataDescription(), e.Account(), e.what());
        Tarvex::FileIO::_ReadToEnd(file.File(), 2);
        return 0;
    }
    catch (const Tarvex::FileIO::CDataFileException& e)
    {
        // A fault of the data in a module of one record: the reader's account says what it met.
        ReportFailure(kReadErrorPrefix + GetDataDescription(), e.Reason().empty() ? Sentence(e.what()) : e.Reason(),
                      e.what());
        Tarvex::FileIO::_ReadToEnd(file.File(), 2);
        return 0;
    }
    catch (...)
    {
        ReadError(GetDataDescription(), FailureOf(std::current_exception()));
        Tarvex::FileIO::_ReadToEnd(file.File(), 2);
        return 0;
    }
}

void GroundelDataElement::WriteDataElement(CDataFile& file) const
{
    WriteDataElementArray(file);
}

void GroundelDataElement::WriteDataElementRecord(CDataFile& /*file*/, int /*index*/) const
{
    WriteError("Atempting to write unknown element record");
}

void GroundelDataElement::WriteDataElementArray(CDataFile& file) const
{
    const int last = GetTotalDataItems();
    for (int i = StartElementRecord(); i <= last; ++i)
    {
        WriteDataElementRecord(file, i);
    }
}

int GroundelDataElement::ReadDataElement(const CDataFile& file, int count, int version)
{
    return ReadDataElementArray(file, count, version);
}

int GroundelDataElement::ReadDataElements(const CDataFile& file, int count, int version)
{
    if (file.IsJson())
    {
        return ReadJsonDataElement(file, version);
    }
    return ReadDataElement(file, count, version);
}

// A value its field cannot take names the record it is in, counted from 1 in the module.
template <class Read> int GroundelDataElement::NumberingTheRecord(int record, Read read)
{
    try
    {
        return read();
    }
    catch (Tarvex::FileIO::CDataValueException& e)
    {
        if (e.Record() == 0)
        {
            e.SetRecord(record);
        }
        throw;
    }
    catch (const CRecordFault&)
    {
        throw; // a record inside this one
    }
    catch (const Tarvex::FileIO::CDataFileException& e)
    {
        if (!e.Reason().empty())
        {
            throw; // the system's fault, not the record's
        }
        throw CRecordFault(record, e.what());
    }
}

int GroundelDataElement::ReadDataElementArray(const CDataFile& file, int count, int version)
{
    int result = 1;
    for (int i = 0; i < count && result == 1; ++i)
    {
        result = NumberingTheRecord(i + 1, [&] { return ReadDataElementRecord(file, version); }) == 1 ? 1 : 0;
    }
    return result;
}

int GroundelDataElement::ReadJsonDataElement(const CDataFile& file, int /*version*/)
{
    return ReadJsonDataElementArray(file);
}

int GroundelDataElement::ReadJsonDataElementArray(const CDataFile& file)
{
    const Tarvex::FileIO::JsonValue& array = file.GetCurrentRJObject();
    if (!array.is_array())
    {
        return 1;
    }
    int record = 0;
    for (const Tarvex::FileIO::JsonValue& element : array)
    {
        file.SetCurrentRJObject(element);
        NumberingTheRecord(++record, [&] { return ReadDataElementRecord(file, -1); });
        file.FinishCurrentObject(true);
    }
    return 1;
}

int GroundelDataElement::ReadDataElementRecord(const CDataFile& /*file*/, int /*version*/)
{
    return ReadError("Atempting to Read unknown element record");
}

int GroundelDataElement::WriteError(const std::string& description, const SFailure& failure) const
{
    ReportFailure(kWriteErrorPrefix + description, failure.reason, failure.detail);
    return 0;
}

int GroundelDataElement::ReadError(const std::string& description, const SFailure& failure) const
{
    ReportFailure(kReadErrorPrefix + description, failure.reason, failure.detail);
    return 0;
}

int GroundelDataElement::ModuleVersionError(const std::string& description) const
{
    DisplayMessageBox(fmt::sprintf(kLaterGeneration, description, description), kInformationBox, 0);
    return 0;
}

bool GroundelDataElement::CheckLaterGeneration(int version) const
{
    if (version > GetDataBinary())
    {
        ModuleVersionError(GetDataDescription());
        return false;
    }
    return true;
}
