/*
 * ReadBytes makes two separate passes over one input: the first through the sample model's reader,
 * the second through the file header and then WalkModules. Each pass builds its own file and
 * reader, so a data-file exception that ends the first still lets the second start from the first
 * byte. WalkModules makes reads without regard to what the data holds, and so reaches mismatches
 * between the kind asked for and the kind stored.
 */
#pragma once

// The body both fuzz targets share: read the bytes as the document would (module by module),
// then walk every module once more with reads of every kind. Only the data-file layer's own
// exception may leave a read; anything else (another exception, a crash, a sanitizer report,
// a large allocation, a hang) is a finding.

#include "tvdata/tests/SampleModel.h"

#include <cstddef>
#include <cstdint>

namespace fuzz
{

using namespace Tarvex;
using namespace Tarvex::FileIO;

inline void WalkModules(const CDataFile& f)
{
    Data::CKeyParam header;
    while (f.ReadHeader(header))
    {
        if (f.IsJson())
        {
            const auto& array = f.GetCurrentRJObject();
            for (const auto& element : array)
            {
                f.SetCurrentRJObject(element);
                for (JsonNameID id : {1229, 235, 1565, 1721, 1600, 124})
                {
                    try
                    {
                        if (f.SelectCurrentObject(id) || f.SelectCurrentArray(id))
                        {
                            double value = 0;
                            for (const auto& item : f.GetCurrentRJObject())
                                JsonValueMemberToDouble(value, item);
                            // Matches the select that succeeded, so the reads by id below look in
                            // the element again and not inside the selected member.
                            f.FinishCurrentObject();
                        }
                        Storage<double> number(StorageName(2, id), 0);
                        f.ReadDouble(number);
                        f.ReadString(StorageName(0, id));
                    }
                    catch (const CDataFileException&)
                    {
                    }
                }
                f.FinishCurrentObject();
            }
            continue;
        }
        // The cap ends the walk of a module whose reads stop moving forward without coming to its
        // end.
        for (int step = 0; step < 100000; ++step)
        {
            if (f.PeekModuleEnd())
                break;
            try
            {
                // The step picks the kind of read, so the kinds take turns: step 0 reads an
                // integer, step 7 a nested header, step 8 falls to the default, and step 9 is an
                // integer again. A failed read still uses up its step, so the next attempt is of
                // another kind.
                switch (step % 9)
                {
                case 0:
                    f.ReadInt();
                    break;
                case 1:
                    f.ReadDouble();
                    break;
                case 2:
                    f.ReadString();
                    break;
                case 3:
                    f.ReadList();
                    break;
                case 4:
                    f.ReadVdouble3();
                    break;
                case 5:
                    f.ReadBool();
                    break;
                case 6:
                    f.ReadCount();
                    break;
                case 7:
                {
                    Data::CKeyParam inner;
                    if (f.ReadHeader(inner, true))
                        f.ReadEnd(true);
                    break;
                }
                default:
                    ReadToElementEnd(f);
                    break;
                }
            }
            catch (const CDataFileException&)
            {
                // Look for an end to resume from; if there is none, give up this module and let
                // the outer loop try for another header.
                if (!f.ReadToEnd(1))
                    break;
            }
        }
    }
}

inline void ReadBytes(const std::uint8_t* data, std::size_t size, int fileType)
{
    {
        CFile file(std::vector<std::uint8_t>(data, data + size));
        CDataFile f(&file, fileType);
        try
        {
            sample::ReadModel(f);
        }
        catch (const CDataFileException&)
        {
        }
    }
    {
        CFile file(std::vector<std::uint8_t>(data, data + size));
        CDataFile f(&file, fileType);
        try
        {
            CProgTitles titles;
            // The header comes first in the file and must be consumed before the module headers
            // can be read.
            ReadTarvexHeader(f, titles);
            WalkModules(f);
        }
        catch (const CDataFileException&)
        {
        }
    }
}

} // namespace fuzz
