/*
 * Runs the shared reader body on the input with the type fixed to JSON.
 */
#include "FuzzReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ReadBytes(data, size, Tarvex::FileIO::CDataFile::JsonType);
    return 0;
}
