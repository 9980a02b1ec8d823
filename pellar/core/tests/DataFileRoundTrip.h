/*
 * Carries values through a data file in memory for tests that run in both forms. SetUp opens the
 * writer and array 1; a test writes its values and then calls Read, which finishes the file and
 * opens a reader on its bytes at the same array.
 */
#pragma once

// Values written into one array of a data file in memory and read back, in the binary or the
// JSON form (the parameter).

#include "tvdata/fileio/DataFile.h"

#include <gtest/gtest.h>

#include <memory>

class DataFileRoundTrip : public ::testing::TestWithParam<int>
{
protected:
    // Declared before the writer that points to it, so it is destroyed after it; readFile and
    // reader follow the same order.
    Tarvex::FileIO::CFile file;
    std::unique_ptr<Tarvex::FileIO::CDataFile> writer;
    std::unique_ptr<Tarvex::FileIO::CFile> readFile;
    std::unique_ptr<Tarvex::FileIO::CDataFile> reader;

    void SetUp() override
    {
        writer = std::make_unique<Tarvex::FileIO::CDataFile>(&file, GetParam());
        writer->WriteArrayStart(1);
    }
    // Call once, after the last write, since it ends the array and closes the writer. The reader
    // returned belongs to the fixture.
    const Tarvex::FileIO::CDataFile& Read()
    {
        writer->WriteArrayEnd();
        writer->Close();
        readFile = std::make_unique<Tarvex::FileIO::CFile>(file.Data());
        reader = std::make_unique<Tarvex::FileIO::CDataFile>(readFile.get(), GetParam());
        reader->SelectCurrentArray(1);
        return *reader;
    }
};

#define DATA_FILE_FORMS                                                                                                \
    ::testing::Values(Tarvex::FileIO::CDataFile::BinaryType, Tarvex::FileIO::CDataFile::JsonType),                     \
        [](const auto& info) { return info.param == Tarvex::FileIO::CDataFile::JsonType ? "Json" : "Binary"; }
