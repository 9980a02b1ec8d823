/*
 * Builds a data file in memory, in binary form, for import tests. The constructor writes the file
 * header, each call of Module, Records or Consolidation then appends one module, and Bytes closes
 * the file and returns its content, so it has to be the last call. Records and Consolidation both
 * go through Module, which keeps the framing of records the same for all of them.
 */
#pragma once

// Sibling-product files for the tests, written with our own data-file writer in the layouts
// that docs/data-file-format.md gives for them.

#include "groundel/core/exchange/SiblingImport.h"
#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/File.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/TarvexHeader.h"

#include <functional>
#include <string>
#include <vector>

namespace SiblingFixture
{

using Tarvex::FileIO::CDataFile;

class CWriter
{
public:
    explicit CWriter(const std::string& program = "Sinkel", Tarvex::CVersion version = Tarvex::CVersion(20, 1))
    {
        Tarvex::WriteTarvexHeader(m_file, Tarvex::CProgTitles(program, version, Tarvex::CVersion(1, 0)));
    }
    // One module: `records` records written by `write(i)`, each followed by its record end.
    void Module(int key, int version, int records, const std::function<void(int)>& write)
    {
        Tarvex::Data::CKeyParam header(static_cast<Tarvex::Data::Key>(key), Tarvex::CVersion(version, 0), {});
        // The count goes into the header before any record is written, so `records` must be known
        // in advance and `write` is called exactly that many times.
        header.SetCount(records);
        m_file.WriteHeader(header);
        for (int i = 0; i < records; ++i)
        {
            write(i);
            m_file.WriteEnd();
        }
        m_file.WriteArrayEnd(0);
        m_file.WriteEnd();
    }
    template <class T> void Records(int key, int version, const std::vector<T>& items)
    {
        Module(key, version, static_cast<int>(items.size()), [&](int i) { Write(items[static_cast<std::size_t>(i)]); });
    }
    // The consolidation module: the time step, then one record per result.
    void Consolidation(double stepYears, const std::vector<Tarvex::Data::GeoConsResult>& results)
    {
        // The time step takes record 0, which shifts the results by one: three results give four
        // records, and record 3 holds results[2].
        Module(201160, 1, static_cast<int>(results.size()) + 1, [&](int i) {
            if (i == 0)
            {
                m_file.WriteDouble(stepYears);
                return;
            }
            const auto& r = results[static_cast<std::size_t>(i - 1)];
            m_file.WriteDouble(r.point.x);
            m_file.WriteDouble(r.point.y);
            m_file.WriteDouble(r.point.z);
            m_file.WriteInt(r.NumEntries());
            // The entries are written as one flat run of doubles, after their number.
            for (const auto& e : r.entries)
                for (double v : e)
                    m_file.WriteDouble(v);
        });
    }
    CDataFile& File() { return m_file; }
    std::vector<std::uint8_t> Bytes()
    {
        m_file.Close();
        return m_memory.Data();
    }

private:
    template <class T> void Write(const T& item)
    {
        // Displacement data types have a Write that takes two more flags; the choice is made at
        // compile time, so each type needs only its own form.
        if constexpr (std::is_base_of_v<Tarvex::Data::CDisplacementData, T>)
            item.Write(m_file, true, true);
        else
            item.Write(m_file);
    }

    // Must be declared before m_file, which is constructed with its address and is destroyed
    // first.
    Tarvex::FileIO::CFile m_memory;
    CDataFile m_file{&m_memory, CDataFile::BinaryType};
};

} // namespace SiblingFixture
