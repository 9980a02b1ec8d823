#include "groundelcal/fileio/ModelFile.h"

#include "groundelcal/fileio/framework/GroundelDataHelpers.h"
#include "groundelcal/fileio/modules/SourceModules.h"
#include "groundelcal/model/GroundelData.h"
#include "pellar/core/fileio/JSONDataFile.h"
#include "tvdata/fileio/TarvexHeader.h"
#include "tvdata/model/ResultLimits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <memory>

namespace Groundel::ModelFile
{

using Tarvex::Data::CKeyParam;
using Tarvex::Data::DataItemHelper;
using Tarvex::Data::SModuleMessage;
using Tarvex::Data::Key;
using Tarvex::FileIO::CDataFile;

namespace
{

const std::string kReadError = "Error reading data - ";
const std::string kCannotOpenFile = "Cannot open file";
const std::string kNotRecognised = "Not a file Tarvex Groundel recognises. May be from a later version of the program.";

void TakeMessages(DataItemHelper& helper, Reports& messages)
{
    for (SModuleMessage& message : helper.TakeReports())
    {
        messages.push_back(std::move(message));
    }
}

std::vector<std::string> Shown(const Reports& reports)
{
    std::vector<std::string> texts;
    for (const SModuleMessage& report : reports)
    {
        texts.push_back(report.Shown());
    }
    return texts;
}

// The string forms of the operations: the messages as the user sees them.
template <class Operation> bool WithShownMessages(std::vector<std::string>& messages, Operation operation)
{
    Reports reports;
    const bool done = operation(reports);
    for (std::string& text : Shown(reports))
    {
        messages.push_back(std::move(text));
    }
    return done;
}

// Skips the rest of the module once reading it is done; the next header is read from file
// level.
void CloseModule(const CDataFile& file)
{
    Tarvex::FileIO::_ReadToEnd(file.File(), 2);
    file.SetModHeadZero();
}

// The state of one file's reading loop.
class ModuleReader
{
public:
    ModuleReader(const CDataFile& file, const SModel& model, Reports& messages,
                 const OtherModuleReader& other)
        : m_file(file), m_model(model),
          m_registry(model.history, model.units, model.data, ProgramVersionText()), m_messages(messages),
          m_other(other)
    {
    }

    // 1 to go on with the next module, 0 to stop reading the file.
    int ReadModule(const CKeyParam& header);

    // What reading the whole file leaves to do.
    void Finish(bool* oldTunnelResults)
    {
        if (m_oldTunnels && oldTunnelResults)
        {
            *oldTunnelResults = true;
        }
        else if (m_oldTunnels)
        {
            m_model.data.DeleteResults();
        }
        if (m_registry.UnitsFlag() != 0)
        {
            Tarvex::GeoGlobal::SetGeoUnitDefaults(m_model.units);
        }
    }

    const GroundelDataHelpers& Registry() const { return m_registry; }

private:
    int ReadWith(DataItemHelper& helper, int count, int version)
    {
        const int result = helper.ReadData(m_file, count, version);
        TakeMessages(helper, m_messages);
        return result;
    }

    const CDataFile& m_file;
    const SModel& m_model;
    GroundelDataHelpers m_registry;
    Reports& m_messages;
    const OtherModuleReader& m_other;
    int m_parametersVersion = -1;
    bool m_oldTunnels = false;
};

int ModuleReader::ReadModule(const CKeyParam& header)
{
    const Key key = header.GetKey();
    const int count = header.Count();
    const int version = header.Version().Major();
    const bool binary = m_file.IsBinary();
    DataItemHelper* helper = m_registry.Find(key);
    // Old imported displacements up to version 7 belong to the document's own reader.
    const bool documentsOwn =
        helper == nullptr || (key == Key::ImportedDisplacements && binary && version <= 7);

    int result = 0;
    bool closed = false;
    if (documentsOwn && m_other && m_other(m_file, header, result))
    {
        // read by the caller's reader
    }
    else if (helper == nullptr)
    {
        m_messages.push_back({kReadError + "Unrecognised module"});
        return m_file.ReadToEnd(2) ? 1 : 0;
    }
    else
    {
        result = ReadWith(*helper, count, version);
        switch (key)
        {
        case Key::Parameters:
            m_parametersVersion = version;
            break;
        case Key::Tunnels:
        {
            // Old tunnels are brought up to date also when the module failed.
            GroundelDataTunnels legacy(m_model.data);
            legacy.ReadLegacyTunnels(m_file, version, m_parametersVersion, m_oldTunnels);
            TakeMessages(legacy, m_messages);
            break;
        }
        case Key::VerticalGMCurves:
        case Key::HorizontalGMCurves:
            if (binary && version <= 5)
            {
                m_file.SetModHeadZero();
            }
            break;
        case Key::Grids:
            if (binary)
            {
                m_file.SetModHeadZero();
            }
            break;
        case Key::UtilityDimensions:
        case Key::AcceptanceCriteria:
        {
            const int before = key == Key::UtilityDimensions ? 2 : 6;
            if (binary && m_file.Version() < before && m_file.PeekModuleEnd())
            {
                CloseModule(m_file);
                closed = true;
            }
            break;
        }
        case Key::SpecificUtilities:
        case Key::Polylines:
            if (binary && m_file.PeekModuleEnd())
            {
                CloseModule(m_file);
                return 1;
            }
            break;
        default:
            break;
        }
    }
    if (result != 0 || closed)
    {
        return 1;
    }
    if (m_file.ReadToEnd(2))
    {
        return 1;
    }
    m_messages.push_back({kReadError + "Module end"});
    return 0;
}

// Where the module frame that starts at `start` ends (the layout of the binary form: 'M', the
// length of the rest as a little-endian 64-bit number, the rest). The header has been read, so
// the bytes are there.
std::uint64_t FrameEnd(const Tarvex::FileIO::CFile& raw, std::uint64_t start)
{
    std::uint64_t length = 0;
    for (int i = 7; i >= 0; --i)
    {
        length = (length << 8) | raw.Data()[static_cast<std::size_t>(start + 1 + i)];
    }
    return start + 9 + length;
}

bool ReadBinaryModules(const CDataFile& file, ModuleReader& reader, Reports& messages)
{
    Tarvex::FileIO::CFile& raw = file.File();
    while (true)
    {
        file.SetModHeadZero();
        const std::uint64_t start = raw.GetPosition();
        CKeyParam header;
        try
        {
            if (!file.ReadHeader(header))
            {
                return true;
            }
        }
        catch (const std::exception&)
        {
            // The next module cannot be found: what was read so far stays.
            messages.push_back({kReadError + "Module end"});
            return false;
        }
        const std::uint64_t end = FrameEnd(raw, start);
        if (reader.ReadModule(header) == 0)
        {
            return false;
        }
        // Each module keeps to its own frame: whatever a damaged module went on to read, the
        // next module is read from where this one's frame ends.
        file.SetModHeadZero();
        raw.Seek(end);
    }
}

void ReadJsonModules(const CDataFile& file, ModuleReader& reader)
{
    file.SetModHeadZero();
    const Tarvex::FileIO::JsonValue& top = file.GetCurrentRJObject();
    if (!top.is_object())
    {
        return;
    }
    for (auto member = top.begin(); member != top.end(); ++member)
    {
        if (!member->is_array())
        {
            continue;
        }
        const CKeyParam header = reader.Registry().KeyFromDescripton(member.key());
        if (header.Identifier() == 0)
        {
            continue;
        }
        file.SetModHeadZero();
        file.SetCurrentRJArray(*member);
        reader.ReadModule(header);
        file.FinishCurrentArray(true);
        file.SetModHeadZero();
        // What the module was read from is freed as the model grows by it, so the open never
        // holds the whole document and the whole model at once.
        file.ReleaseJsonModule(*member);
    }
    file.SetModHeadZero();
}

std::string ToLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::string ProgramVersionText()
{
    return Tarvex::CProgTitles().ProgramVersion().Version(4);
}

bool WriteModules(CDataFile& file, const SModel& model, Reports& messages)
{
    GroundelDataHelpers registry(model.history, model.units, model.data, ProgramVersionText());
    for (DataItemHelper* helper : registry.Get())
    {
        if (!helper->CanWrite())
        {
            continue;
        }
        const int result = helper->WriteData(file);
        TakeMessages(*helper, messages);
        if (result == 0)
        {
            messages.push_back({"Error writing data."});
            return false;
        }
    }
    return true;
}

bool ReadModules(const CDataFile& file, const SModel& model, Reports& messages,
                 const OtherModuleReader& other, bool* oldTunnelResults)
{
    ModuleReader reader(file, model, messages, other);
    bool complete = true;
    if (file.IsJson())
    {
        ReadJsonModules(file, reader);
    }
    else
    {
        complete = ReadBinaryModules(file, reader, messages);
    }
    reader.Finish(oldTunnelResults);
    return complete;
}

std::map<std::string, std::string> ModuleTexts(const SModel& model)
{
    std::map<std::string, std::string> texts;
    GroundelDataHelpers registry(model.history, model.units, model.data, ProgramVersionText());
    for (DataItemHelper* helper : registry.Get())
    {
        if (helper->GetDataKey() == Key::History || !helper->CanWrite())
        {
            continue;
        }
        Tarvex::FileIO::CFile memory;
        CDataFile file(&memory, CDataFile::JsonType);
        helper->WriteData(file);
        helper->TakeMessages();
        file.Close();
        if (memory.GetLength() == 0)
        {
            continue;
        }
        const auto json = nlohmann::ordered_json::parse(memory.Data().begin(), memory.Data().end());
        const auto found = json.find(helper->GetDataDescription());
        if (found != json.end())
        {
            texts[helper->GetDataDescription()] = found->dump();
        }
    }
    return texts;
}

bool IsJsonPath(const std::filesystem::path& path)
{
    return ToLower(path.extension().string()) == ".json";
}

namespace
{

// The size of a binary file of the model, near enough: the stored results of the displacement
// items are nearly all of a large one (9 doubles and their tag bytes a result).
std::size_t EstimatedBinarySize(const GroundelData& data)
{
    std::uint64_t results = 0;
    for (int n = 1; n <= data.NumDisplacementData(false); ++n)
    {
        const Tarvex::Data::CDisplacementData& item = *data.GetDisplacementData(n);
        for (int s = 0; s < item.NumResultStages(); ++s)
        {
            results += static_cast<std::uint64_t>(item.NumResults(s));
        }
    }
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(results * 73 + (1u << 20), std::uint64_t{1} << 40));
}

} // namespace

namespace
{

// Encode, with the JSON text handed to `sink` as it is made when one is given. A binary form
// that goes to the disk as it is written (`streamed`) sets no room aside for the whole file.
bool EncodeInto(Tarvex::FileIO::CFile& memory, const std::filesystem::path& path, const SModel& model,
                Reports& messages, const Tarvex::FileIO::CFile::PieceWriter* sink, bool streamed = false)
{
    std::unique_ptr<CDataFile> file;
    if (IsJsonPath(path))
    {
        file = std::make_unique<Tarvex::FileIO::CJSONDataFile>(&memory, model.jsonOptions);
        if (sink)
        {
            file->SetTextSink(*sink);
        }
    }
    else
    {
        file = std::make_unique<CDataFile>(&memory);
        try
        {
            if (!streamed)
                memory.Reserve(EstimatedBinarySize(model.data));
        }
        catch (const std::exception&)
        {
            // Too large to set aside in one piece: the buffer grows as it is written instead.
        }
    }
    file->SetRealFilePath(path);
    try
    {
        Tarvex::WriteTarvexHeader(*file, Tarvex::CProgTitles());
    }
    catch (const std::exception& e)
    {
        messages.push_back({"Error writing header.", SModuleMessage::Error, {}, e.what()});
        return false;
    }
    if (model.history.NumRecords() > 0)
    {
        model.history.UpdateSession();
    }
    if (!WriteModules(*file, model, messages))
    {
        return false;
    }
    try
    {
        file->Close();
    }
    catch (const std::exception& e)
    {
        messages.push_back({kCannotOpenFile, SModuleMessage::Error, {}, e.what()});
        return false;
    }
    return true;
}

} // namespace

bool Encode(Tarvex::FileIO::CFile& memory, const std::filesystem::path& path, const SModel& model,
            Reports& messages)
{
    return EncodeInto(memory, path, model, messages, nullptr);
}

bool Save(const std::filesystem::path& path, const SModel& model, Reports& messages,
          const Tarvex::Util::WriteProgress& progress)
{
    try
    {
        // Either form goes to the disk as it is made: a large model is never held twice over.
        // A model that cannot be written gives up the save, and the file stays as it was.
        if (IsJsonPath(path))
        {
            return Tarvex::FileIO::CFile::SaveInPieces(
                path,
                [&](const Tarvex::FileIO::CFile::PieceWriter& write)
                {
                    Tarvex::FileIO::CFile unused;
                    return EncodeInto(unused, path, model, messages, &write);
                },
                progress);
        }
        return Tarvex::FileIO::CFile::SaveStreamed(
            path, [&](Tarvex::FileIO::CFile& out) { return EncodeInto(out, path, model, messages, nullptr, true); },
            progress);
    }
    catch (const Tarvex::FileIO::CDataFileException& e)
    {
        messages.push_back({kCannotOpenFile, SModuleMessage::Error, e.Reason(), e.what()});
        return false;
    }
    catch (const std::exception& e)
    {
        messages.push_back({kCannotOpenFile, SModuleMessage::Error, {}, e.what()});
        return false;
    }
    return true;
}

bool Open(const CDataFile& file, const SModel& model, Reports& messages,
          const OtherModuleReader& other)
{
    Tarvex::CProgTitles titles;
    if (!Tarvex::ReadTarvexHeader(file, titles))
    {
        messages.push_back({kNotRecognised});
        return false;
    }
    return ReadModules(file, model, messages, other);
}

Tarvex::FileIO::EDataForm FormOf(const std::filesystem::path& path)
{
    return IsJsonPath(path) ? Tarvex::FileIO::EDataForm::Json : Tarvex::FileIO::EDataForm::Binary;
}

std::uint64_t MaxFileBytes(const std::filesystem::path& path)
{
    return Tarvex::Data::MaxModelFileBytes(IsJsonPath(path));
}

Tarvex::FileIO::SFileCheck CheckFile(const std::filesystem::path& path)
{
    return Tarvex::FileIO::CheckDataFile(path, FormOf(path), MaxFileBytes(path));
}

std::unique_ptr<Tarvex::FileIO::CFile> LoadFile(const std::filesystem::path& path, const std::filesystem::path& formOf)
{
    const std::filesystem::path& named = formOf.empty() ? path : formOf;
    return Tarvex::FileIO::CFile::Load(path, FormOf(named), MaxFileBytes(named));
}

bool Open(const std::filesystem::path& path, const SModel& model, Reports& messages,
          const OtherModuleReader& other)
{
    // Looked at before it is read: a file larger than any model this computer can hold, or one
    // that starts as no model file does, costs a stat and a few bytes (what is no regular file
    // the load refuses in its own words).
    const Tarvex::FileIO::SFileCheck check = CheckFile(path);
    if (check.result == Tarvex::FileIO::EFileCheck::NotRecognised)
    {
        messages.push_back({kNotRecognised});
        return false;
    }
    if (check.result == Tarvex::FileIO::EFileCheck::TooLarge)
    {
        messages.push_back({check.text, SModuleMessage::Error});
        return false;
    }
    std::unique_ptr<Tarvex::FileIO::CFile> memory;
    try
    {
        memory = LoadFile(path);
    }
    catch (const Tarvex::FileIO::CDataFileException& e)
    {
        messages.push_back({kCannotOpenFile, SModuleMessage::Error, e.Reason(), e.what()});
        return false;
    }
    catch (const std::bad_alloc&)
    {
        messages.push_back({kCannotOpenFile, SModuleMessage::Error, std::strerror(ENOMEM), "out of memory"});
        return false;
    }
    catch (const std::exception& e)
    {
        messages.push_back({kCannotOpenFile, SModuleMessage::Error, {}, e.what()});
        return false;
    }
    std::unique_ptr<CDataFile> file;
    if (IsJsonPath(path))
    {
        file = std::make_unique<Tarvex::FileIO::CJSONDataFile>(memory.get(), nullptr);
    }
    else
    {
        file = std::make_unique<CDataFile>(memory.get());
    }
    file->SetRealFilePath(path);
    return Open(*file, model, messages, other);
}

bool WriteModules(CDataFile& file, const SModel& model, std::vector<std::string>& messages)
{
    return WithShownMessages(messages, [&](Reports& reports) { return WriteModules(file, model, reports); });
}

bool ReadModules(const CDataFile& file, const SModel& model, std::vector<std::string>& messages,
                 const OtherModuleReader& other, bool* oldTunnelResults)
{
    return WithShownMessages(messages,
                             [&](Reports& reports) { return ReadModules(file, model, reports, other, oldTunnelResults); });
}

bool Save(const std::filesystem::path& path, const SModel& model, std::vector<std::string>& messages,
          const Tarvex::Util::WriteProgress& progress)
{
    return WithShownMessages(messages, [&](Reports& reports) { return Save(path, model, reports, progress); });
}

bool Open(const CDataFile& file, const SModel& model, std::vector<std::string>& messages,
          const OtherModuleReader& other)
{
    return WithShownMessages(messages, [&](Reports& reports) { return Open(file, model, reports, other); });
}

bool Open(const std::filesystem::path& path, const SModel& model, std::vector<std::string>& messages,
          const OtherModuleReader& other)
{
    return WithShownMessages(messages, [&](Reports& reports) { return Open(path, model, reports, other); });
}

} // namespace Groundel::ModelFile
