#pragma once

// The data library's module helpers, as far as the program's modules need them: the base of a
// module object and the document arguments that look modules up by description. The data
// library itself has no module framework of its own, so these few classes live beside the
// modules that use them.

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Keys.h"

#include <string>
#include <vector>

namespace Tarvex::Data
{

// What a message box of a module would have been: its text, the kind of box (which the
// window shows as its icon) and, for a failure, what lay behind it: the system's reason
// ("No space left on device"), which the user is shown after the text, and the reader's or
// writer's own account of the fault, which is kept for the log.
struct SModuleMessage
{
    enum EKind
    {
        Information,
        Warning,
        Error
    };

    SModuleMessage(std::string text_, EKind kind_ = Error, std::string reason_ = {}, std::string detail_ = {})
        : text(std::move(text_)), kind(kind_), reason(std::move(reason_)), detail(std::move(detail_))
    {
    }

    std::string text;
    EKind kind = Error;
    std::string reason;
    std::string detail;
    // A record held a value its field cannot take (Tarvex::FileIO::CDataValueException), and
    // the reason names the record and the field: the model read is not the one the file holds.
    bool valueRefused = false;

    // The text as the user sees it: the system's reason, when there is one, on a line after it.
    std::string Shown() const { return reason.empty() ? text : text + "\n" + reason; }

    // The kind of a box of MFC style bits (MB_ICONERROR 0x10, MB_ICONQUESTION 0x20,
    // MB_ICONWARNING 0x30, MB_ICONINFORMATION 0x40); a box without an icon informs.
    static EKind KindOfBox(unsigned type);
    bool operator==(const SModuleMessage&) const = default;
};

// One module of a data file: it knows its key, description, record count and format version
// and writes and reads its records. Module objects are bound to the part of a model they
// store and keep no state between calls but the messages they produced.
//
// Where a module would show a message box, the text joins the module's messages instead, in
// order; the caller takes them (`TakeMessages`) and shows them. Nothing here shows a window.
class DataItemHelper
{
public:
    DataItemHelper() = default;
    DataItemHelper(const DataItemHelper&) = default;
    DataItemHelper& operator=(const DataItemHelper&) = default;
    virtual ~DataItemHelper() = default;

    // 1 when written (or nothing to write), 0 when writing failed.
    virtual int WriteData(FileIO::CDataFile& file) const = 0;
    // 1 when read, 0 when reading failed; `count` and `version` come from the module header.
    virtual int ReadData(const FileIO::CDataFile& file, int count, int version) = 0;
    // The module's description, which is also its member name in the JSON form.
    virtual const std::string& GetDataDescription() const = 0;
    virtual const Key& GetDataKey() const = 0;
    // `type` and `help` stand for the icon, buttons and help id of a box; the text and the
    // kind of box are kept.
    virtual void DisplayMessageBox(const std::string& text, unsigned type, unsigned help) const;
    static constexpr unsigned kOkBox = 0x0;
    static constexpr unsigned kInformationBox = 0x40;
    virtual bool CanWrite() const { return true; }
    virtual int GetNumDataItems() const = 0;
    virtual int GetNumDataItemsToWrite() const { return GetNumDataItems(); }
    virtual int GetTotalDataItems() const { return GetNumDataItems(); }
    virtual int GetDataBinary() const = 0;
    virtual int StartElementRecord() const { return 1; }
    virtual void WriteDataElement(FileIO::CDataFile& /*file*/) const {}
    virtual void WriteDataElementRecord(FileIO::CDataFile& /*file*/, int /*index*/) const {}
    virtual void WriteDataElementArray(FileIO::CDataFile& /*file*/) const {}
    virtual int ReadDataElement(const FileIO::CDataFile& /*file*/, int /*count*/, int /*version*/)
    {
        return 1;
    }
    virtual int ReadDataElements(const FileIO::CDataFile& /*file*/, int /*count*/, int /*version*/)
    {
        return 1;
    }
    virtual int ReadDataElementRecord(const FileIO::CDataFile& /*file*/, int /*index*/, int /*version*/)
    {
        return 0;
    }
    virtual int ReadDataElementArray(const FileIO::CDataFile& /*file*/, int /*count*/, int /*version*/)
    {
        return 1;
    }
    virtual int ReadJsonDataElement(const FileIO::CDataFile& /*file*/, int /*version*/) { return 1; }
    virtual int ReadJsonDataElementArray(const FileIO::CDataFile& /*file*/) { return 1; }
    virtual int ReadJsonDataElementRecord(const FileIO::CDataFile& /*file*/, int /*index*/, int /*version*/)
    {
        return 0;
    }

    const std::vector<SModuleMessage>& Messages() const { return m_messages; }
    // The messages so far, oldest first; the module keeps none.
    std::vector<SModuleMessage> TakeReports();
    // As the user sees them (`SModuleMessage::Shown`).
    std::vector<std::string> TakeMessages();

protected:
    // A failure, shown as an error, with what lay behind it.
    void ReportFailure(const std::string& text, const std::string& reason, const std::string& detail) const;
    // A record refused for a value its field cannot take; `account` names the record and field.
    void ReportRefusedValue(const std::string& text, const std::string& account) const;

private:
    mutable std::vector<SModuleMessage> m_messages;
};

} // namespace Tarvex::Data

namespace Tarvex
{

// The arguments a document hands to its module helpers, and the look-up of a module header
// by the module's description.
class CTvDocArgs
{
public:
    CTvDocArgs() = default;
    CTvDocArgs(const CTvDocArgs&) = default;
    CTvDocArgs& operator=(const CTvDocArgs&) = default;
    virtual ~CTvDocArgs() = default;

    // The header that the module of that description writes (registered header of its key,
    // with the module's description and format version); a header with identifier 0 when no
    // module has that description. Descriptions are compared exactly.
    virtual const Data::CKeyParam& KeyFromHelpers(const std::vector<Data::DataItemHelper*>& helpers,
                                                  const std::string& description) const;

    int m_iFirst = 1;
    int m_iSecond = 0;

private:
    mutable Data::CKeyParam m_found;
};

} // namespace Tarvex
