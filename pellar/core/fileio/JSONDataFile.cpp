/*
 * Builds the JSON data file, copying the two preference settings once, so that a later change of
 * preferences does not reach an existing object.
 */
#include "pellar/core/fileio/JSONDataFile.h"

namespace Tarvex::FileIO
{

CJSONDataFile::CJSONDataFile(CFile* file, const Data::IJSONPrefData* options, bool flag)
    : CDataFile(file, JsonType, flag)
{
    if (options)
    {
        SetLossless(options->GetJSONLossless());
        SetDimensions(options->GetJSONDimensions());
    }
}

CJSONDataFile::CJSONDataFile(const CJSONDataFile& other) = default;
CJSONDataFile& CJSONDataFile::operator=(const CJSONDataFile& other) = default;
CJSONDataFile::~CJSONDataFile() = default;

} // namespace Tarvex::FileIO
