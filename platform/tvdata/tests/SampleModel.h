/*
 * Writes a model as a header and one block of records per module, and reads it back from the
 * binary or the JSON form. Record::Write and Record::Read mirror each other and must change
 * together, value by value and in the same order. The data file keeps a current object or array,
 * so each successful selection has to be closed by its matching finish call before reading goes
 * on. A CDataFileException inside a module is counted and costs the rest of that module, while a
 * bad file header ends the whole read.
 */
#pragma once

// A small model in the shape real records and modules take (plain and labelled values of every
// kind, nested objects and arrays, a record with its own header), written and read through the
// module protocol. The tests compare round trips with it; the fuzz targets read damaged copies
// of it.

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/DataRecord.h"
#include "tvdata/fileio/JsonNames.h"
#include "tvdata/fileio/TarvexHeader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sample
{

using Tarvex::CVersion;
using Tarvex::StorageName;
using Tarvex::Data::CKeyParam;
using Tarvex::Data::Key;
using Tarvex::FileIO::CDataFile;
using Tarvex::FileIO::CDataFileException;

// A new field has to be added to operator==, Write and Read alike; if the comparison lacks it, a
// round trip that loses the field still passes.
struct Record
{
    int format = 3;
    std::string name = "Record #";
    double length = 0;
    bool show = true;
    std::vector<double> levels;
    Vec3<double> end{0, 0, 0};
    Vec2<double> centre{0, 0};
    std::vector<int> stages;
    float elevation = 0;
    char flag = 0;
    std::int64_t stamp = 0;
    Vec2<float> spacing{0, 0};
    Vec3<float> offset{0, 0, 0};
    // A part written as a record of its own, with its own header (binary form).
    bool hasPart = false;
    std::string partName;
    std::vector<double> partCoefficients;

    bool operator==(const Record& o) const
    {
        // Two NaNs count as the same here, since a != a holds just for NaN. This covers length and
        // levels; a NaN in another floating-point field makes two records differ.
        auto same = [](double a, double b) { return a == b || (a != a && b != b); };
        // The sizes are compared first, so the loop cannot index past the shorter list.
        bool levelsSame = levels.size() == o.levels.size();
        for (std::size_t i = 0; levelsSame && i < levels.size(); ++i)
            levelsSame = same(levels[i], o.levels[i]);
        return format == o.format && name == o.name && same(length, o.length) && show == o.show &&
               levelsSame && end.x == o.end.x && end.y == o.end.y && end.z == o.end.z &&
               centre.x == o.centre.x && centre.y == o.centre.y && stages == o.stages &&
               elevation == o.elevation && flag == o.flag && stamp == o.stamp && spacing.x == o.spacing.x &&
               spacing.y == o.spacing.y && offset.x == o.offset.x && offset.y == o.offset.y &&
               offset.z == o.offset.z && hasPart == o.hasPart && partName == o.partName &&
               partCoefficients == o.partCoefficients;
    }

    void Write(CDataFile& f) const
    {
        f.WriteObjectStart(1719);
        f.WriteInt(format);
        f.WriteString(StorageName(0, 1229), name);
        f.WriteDouble(StorageName(2, 235), length);
        f.WriteBool(1565, show, "YES", "NO");
        // The count goes ahead of the array because the binary reader has nothing else to tell it
        // how many values follow.
        f.WriteInt(static_cast<int>(levels.size()));
        f.WriteArrayStart(1600, 2);
        for (double level : levels)
            f.WriteDouble(level, 2);
        f.WriteArrayEnd(2);
        f.WriteObjectStart(124);
        f.WriteVdouble3(StorageName(2, 1627), end);
        f.WriteVdouble2(StorageName(2, 313), centre);
        f.WriteObjectEnd();
        f.WriteList(StorageName(0, 1721), stages);
        f.WriteFloat(StorageName(2, 310), elevation);
        f.WriteChar(StorageName(0, 1068), flag);
        f.WriteInt64(StorageName(0, 977), stamp);
        f.WriteVsingle2(StorageName(0, 900), spacing);
        f.WriteVsingle3(StorageName(0, 903), offset);
        f.WriteBool(StorageName(0, 1232), hasPart);
        if (hasPart)
        {
            // The part is a nested object in JSON but a record with its own key and version in
            // binary, so opening and closing both branch on the form. Read has to branch the same
            // way.
            if (f.IsJson())
                f.WriteObjectStart(1671);
            else
                f.WriteHeader(CKeyParam(Key::SurfacePolynomial, CVersion(1, 1), {}), true);
            f.WriteString(StorageName(0, 1229), partName);
            f.WriteInt(static_cast<int>(partCoefficients.size()));
            f.WriteArrayStart(1387);
            for (double c : partCoefficients)
                f.WriteDouble(c);
            f.WriteArrayEnd();
            if (f.IsJson())
                f.WriteObjectEnd();
            else
                f.WriteEnd(true);
        }
        f.WriteObjectEnd();
    }

    // A throw halfway leaves the record partly filled, so a caller should drop it, as ReadModel
    // does.
    Record& Read(const CDataFile& f)
    {
        format = f.ReadInt();
        name = f.ReadString(StorageName(0, 1229));
        Tarvex::Storage<double> stored(StorageName(2, 235), length);
        f.ReadDouble(stored);
        length = stored.Get();
        show = f.ReadBool(StorageName(0, 1565), false);
        int count = f.ReadCount();
        // Cleared outside the branch below, so a reused record with no array to read ends up empty
        // instead of keeping its old levels.
        levels.clear();
        if (f.SelectCurrentArray(1600))
        {
            // JSON takes the elements that are there and ignores count; binary relies on count,
            // and 0 or less reads nothing.
            if (f.IsJson())
                for (const auto& element : f.GetCurrentRJObject())
                {
                    double value = 0;
                    levels.push_back(Tarvex::FileIO::JsonValueMemberToDouble(value, element));
                }
            else
                for (int i = 0; i < count; ++i)
                    levels.push_back(f.ReadDouble(2));
            f.FinishCurrentArray();
        }
        // Without this object, end and centre keep the values they had before.
        if (f.SelectCurrentObject(124))
        {
            end = f.ReadVdouble3(StorageName(2, 1627));
            centre = f.ReadVdouble2(StorageName(2, 313));
            f.FinishCurrentObject();
        }
        stages = f.ReadList(StorageName(0, 1721));
        elevation = f.ReadFloat(StorageName(2, 310));
        flag = f.ReadChar(StorageName(0, 1068));
        stamp = f.ReadInt64(StorageName(0, 977));
        spacing = f.ReadVsingle2(StorageName(0, 900));
        offset = f.ReadVsingle3(StorageName(0, 903));
        hasPart = f.ReadBool(StorageName(0, 1232));
        partName.clear();
        partCoefficients.clear();
        if (hasPart)
        {
            CKeyParam header;
            bool own = f.IsJson() ? f.SelectCurrentObject(1671) : f.ReadHeader(header, true);
            // The flag has promised a part, so its absence is an error and not an empty part.
            if (!own)
                throw CDataFileException("part missing");
            // The JSON object carries no header, so there is a version to check in the binary form
            // alone.
            if (f.IsBinary())
                f.CheckVersion(CVersion(1, 1));
            partName = f.ReadString(StorageName(0, 1229));
            int n = f.ReadCount();
            if (f.SelectCurrentArray(1387))
            {
                // The array's real size replaces the stored count, so the loop runs once per
                // element present.
                if (f.IsJson())
                    n = static_cast<int>(f.GetCurrentRJObject().size());
                for (int i = 0; i < n; ++i)
                    partCoefficients.push_back(f.ReadDouble());
                f.FinishCurrentArray();
            }
            if (f.IsJson())
                f.FinishCurrentObject();
            else
                f.ReadEnd(true);
        }
        return *this;
    }
};

struct Model
{
    Tarvex::CProgTitles titles{"Sample", CVersion(20, 2, 1, 4), CVersion(20, 2, 0, 0)};
    std::map<Key, std::vector<Record>> modules;
    int failedModules = 0;
    int unknownModules = 0;

    // The two counters are left out: a test that cares about skipped or failed modules must check
    // them itself.
    bool operator==(const Model& o) const { return titles == o.titles && modules == o.modules; }
};

inline Model MakeModel()
{
    Model model;
    Record a;
    // The literal is split because A is a hex digit: joined, \x9CA would be read as one escape.
    a.name = "Tunnel \xE2\x80\x9C"
             "A\xE2\x80\x9D";
    a.length = 12.5;
    a.levels = {100.25, -3.0};
    a.end = {1, 2, 3};
    // 5e-300 is far below the range of a float, so a detour through single precision would turn it
    // into 0. The stamp further down likewise needs more than 32 bits.
    a.centre = {-4, 5e-300};
    a.stages = {1, -2, 3};
    a.elevation = 0.1f;
    a.flag = 7;
    a.stamp = 1'700'000'000'123LL;
    a.spacing = {1.5f, 2.5f};
    a.offset = {0.25f, -0.5f, 8};
    // The copy covers what the first record does not: an empty name, an empty list, a false flag
    // and a part of its own.
    Record b = a;
    b.name = "";
    b.show = false;
    b.levels = {};
    b.hasPart = true;
    b.partName = "Surface";
    b.partCoefficients = {1.0 / 3.0, 2, 1e10};
    model.modules[Key::Tunnels] = {a, b};
    Record c;
    c.name = "Stage 1";
    c.format = 4;
    model.modules[Key::Stages] = {c};
    Record d = b;
    d.name = "Building";
    model.modules[Key::SpecificBuildings] = {d, a, c};
    return model;
}

inline void WriteModel(CDataFile& f, const Model& model)
{
    WriteTarvexHeader(f, model.titles);
    // The map runs in ascending key order, so the modules are written that way whatever order they
    // were added in.
    for (const auto& [key, records] : model.modules)
    {
        CKeyParam header(key, CVersion(3, 0), {});
        // The binary reader loops up to this count, so it must equal the number of records written
        // below.
        header.SetCount(static_cast<int>(records.size()));
        f.WriteHeader(header);
        for (const Record& record : records)
        {
            record.Write(f);
            f.WriteEnd();
        }
        // Each record has closed itself with WriteEnd by now; what remains is to close the array
        // and then the module.
        f.WriteArrayEnd(0);
        f.WriteEnd();
    }
    f.Close();
}

// Reads a model the way the document does: module by module, a failing module skipped to its
// end. Only the data file's own exception is expected; anything else escapes.
inline Model ReadModel(const CDataFile& f)
{
    Model model;
    model.modules.clear();
    if (!ReadTarvexHeader(f, model.titles))
        throw CDataFileException("not a data file");
    auto known = [](Key key)
    { return key == Key::Tunnels || key == Key::Stages || key == Key::SpecificBuildings; };
    if (f.IsBinary())
    {
        CKeyParam header;
        while (f.ReadHeader(header))
        {
            if (!known(header.GetKey()))
            {
                ++model.unknownModules;
                f.ReadToEnd(2);
                continue;
            }
            // The entry is made before the first record is read, so an empty or failed module
            // still appears in the map.
            std::vector<Record>& records = model.modules[header.GetKey()];
            try
            {
                for (int i = 0; i < header.Count(); ++i)
                {
                    Record record;
                    record.Read(f);
                    f.ReadEnd();
                    // Added after its end mark has been read: records before a failure are kept
                    // and the half-read one is dropped.
                    records.push_back(record);
                }
            }
            catch (const CDataFileException&)
            {
                ++model.failedModules;
                // Skips the rest of the failed module, so that the loop can go on with the next
                // header.
                Tarvex::FileIO::_ReadToEnd(f.File(), 2);
            }
        }
        return model;
    }
    // Taken once before the loop, because later calls return whatever array or element is current
    // by then.
    const auto& root = f.GetCurrentRJObject();
    for (auto it = root.begin(); it != root.end(); ++it)
    {
        // The member named by id 1308 is passed over before anything is selected. Members that
        // cannot be selected as an array are passed over too, and neither kind counts as unknown.
        if (it.key() == Tarvex::JsonName(1308) || !f.SetCurrentRJArray(it.value()))
            continue;
        const CKeyParam& header = Tarvex::Data::KeyFromDescription(it.key());
        // Both a name without a registered key and a registered key outside the three modules
        // count as unknown.
        if (header.Identifier() == 0 || !known(header.GetKey()))
            ++model.unknownModules;
        else
        {
            std::vector<Record>& records = model.modules[header.GetKey()];
            try
            {
                // The range is evaluated once, so selecting an element inside the loop does not
                // disturb the iteration.
                for (const auto& element : f.GetCurrentRJObject())
                {
                    f.SetCurrentRJObject(element);
                    Record record;
                    record.Read(f);
                    f.FinishCurrentObject();
                    records.push_back(record);
                }
            }
            catch (const CDataFileException&)
            {
                ++model.failedModules;
                Tarvex::FileIO::_ReadToEnd(f.File(), 2);
            }
        }
        // Reached by unknown, read and failed modules alike, so the selection made at the top of
        // the loop is closed in each case.
        f.FinishCurrentArray();
    }
    return model;
}

} // namespace sample
