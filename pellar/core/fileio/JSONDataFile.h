#pragma once

#include "pellar/core/fileio/IJSONPrefData.h"
#include "tvdata/fileio/DataFile.h"

namespace Tarvex::FileIO
{

// The JSON form of the data file (file type 4), with its lossless-numbers and dimensions
// options taken from the preferences at construction.
class CJSONDataFile : public CDataFile
{
public:
    // `options` is only read here; null leaves both options at the data file's defaults.
    CJSONDataFile(CFile* file, const Data::IJSONPrefData* options, bool flag = false);
    CJSONDataFile(const CJSONDataFile& other);
    CJSONDataFile& operator=(const CJSONDataFile& other);
    ~CJSONDataFile() override;

    bool IsJson() const override { return true; }
};

} // namespace Tarvex::FileIO
