#pragma once

// A whole model saved to and opened from a data file, module by module, in the binary or the
// JSON form. This is the reading and writing loop that a document runs around the modules:
// it collects every message the modules produce, in order, for the caller to show.

#include "groundelcal/fileio/framework/DataItemHelper.h"
#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/FileCheck.h"
#include "tvutil/util/AtomicFile.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GroundelData;

namespace Tarvex::Data
{
class CHistory;
class CUnit;
class IJSONPrefData;
} // namespace Tarvex::Data

namespace Groundel::ModelFile
{

// What a model file holds: the model, its file history and its unit settings.
struct SModel
{
    GroundelData& data;
    Tarvex::Data::CHistory& history;
    Tarvex::Data::CUnit& units;
    // How a JSON save writes its numbers (the user's preferences): without, lossless and with
    // no dimensions. Reading takes either form.
    const Tarvex::Data::IJSONPrefData* jsonOptions = nullptr;
};

// A reader for modules that no module class reads (old keys the document still knows). It
// returns false when it does not read the key; otherwise it sets `result` to the module's
// result (0 failed, 1 read) and the usual closing of a failed module follows.
using OtherModuleReader = std::function<bool(const Tarvex::FileIO::CDataFile& file,
                                             const Tarvex::Data::CKeyParam& header, int& result)>;

// Every operation below comes in two forms: with the messages as records (text, kind of box,
// the system's reason and the reader's account), as a window needs them, and with the texts
// as the user sees them (`SModuleMessage::Shown`: the system's reason on a line after the
// message's own text).
using Reports = std::vector<Tarvex::Data::SModuleMessage>;

// The program version text given to the modules (the running program's version).
std::string ProgramVersionText();

// Every module of the model, in file order, after the header has been written. False after
// the first module that fails; "Error writing data." follows that module's own message.
bool WriteModules(Tarvex::FileIO::CDataFile& file, const SModel& model, Reports& messages);
bool WriteModules(Tarvex::FileIO::CDataFile& file, const SModel& model, std::vector<std::string>& messages);

// Every module of a data file whose header has been read. A module that fails is reported
// and passed over; reading stops only where the next module cannot be found ("Error reading
// data - Module end"), and the modules read until then stay in the model. False when reading
// stopped early. Afterwards: results made invalid by old tunnels are deleted, and a file
// without units gives the model's units their defaults. A caller that gives `oldTunnelResults`
// deletes those results itself (with what shows them and tells the user of the change): they
// are left in the model and the flag says so.
bool ReadModules(const Tarvex::FileIO::CDataFile& file, const SModel& model, Reports& messages,
                 const OtherModuleReader& other = {}, bool* oldTunnelResults = nullptr);
bool ReadModules(const Tarvex::FileIO::CDataFile& file, const SModel& model,
                 std::vector<std::string>& messages, const OtherModuleReader& other = {},
                 bool* oldTunnelResults = nullptr);

// The JSON form of each module that the model writes, by module description: a text per
// module, ready to be compared between two models. The file history is left out.
std::map<std::string, std::string> ModuleTexts(const SModel& model);

// Whether a path names a JSON model file (its extension is ".json", in any case).
bool IsJsonPath(const std::filesystem::path& path);

// What a model file at `path` is read as: JSON for a ".json" name, binary otherwise.
Tarvex::FileIO::EDataForm FormOf(const std::filesystem::path& path);

// The largest model file of that form this computer can open (Tarvex::Data::MaxModelFileBytes).
std::uint64_t MaxFileBytes(const std::filesystem::path& path);

// What a model file must pass before anything is made or read for it: a regular file, no
// larger than MaxFileBytes, starting as its form does. Only its first bytes are read.
Tarvex::FileIO::SFileCheck CheckFile(const std::filesystem::path& path);

// The bytes of a model file, read in pieces within MaxFileBytes (CFile::Load by form): throws
// CDataFileException, naming the file, when it cannot be read or is too large.
std::unique_ptr<Tarvex::FileIO::CFile> LoadFile(const std::filesystem::path& path,
                                                const std::filesystem::path& formOf = {});

// Writes the header and the modules beside the file (straight to the disk as they are made,
// never the whole file in memory), then puts the file in place atomically: a
// failed save leaves any file at the path as it was, and says why: "Cannot open file" with the
// system's reason (a full disk, a folder that may not be written). The form follows the
// path's extension. `progress` (when given) hears the bytes written as they go; its false
// gives the save up, with the file as it was and no message.
bool Save(const std::filesystem::path& path, const SModel& model, Reports& messages,
          const Tarvex::Util::WriteProgress& progress = {});
bool Save(const std::filesystem::path& path, const SModel& model, std::vector<std::string>& messages,
          const Tarvex::Util::WriteProgress& progress = {});

// The bytes that Save puts at `path` (header and modules, in the path's form), made in
// `memory` without touching the disk. False, with the messages, when the model cannot be
// written.
bool Encode(Tarvex::FileIO::CFile& memory, const std::filesystem::path& path, const SModel& model,
            Reports& messages);

// Opens a model file into `model` (normally a fresh one: the records read are appended). False
// when the file cannot be read, is too large or is no model file (CheckFile), or when reading
// stopped early; the messages say why.
bool Open(const std::filesystem::path& path, const SModel& model, Reports& messages,
          const OtherModuleReader& other = {});
bool Open(const std::filesystem::path& path, const SModel& model, std::vector<std::string>& messages,
          const OtherModuleReader& other = {});

// The same on a data file over bytes already in memory (the form is the data file's).
bool Open(const Tarvex::FileIO::CDataFile& file, const SModel& model, Reports& messages,
          const OtherModuleReader& other = {});
bool Open(const Tarvex::FileIO::CDataFile& file, const SModel& model, std::vector<std::string>& messages,
          const OtherModuleReader& other = {});

} // namespace Groundel::ModelFile
