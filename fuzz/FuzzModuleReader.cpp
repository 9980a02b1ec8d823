// The whole model reader on arbitrary bytes: a data file of either form (JSON when it starts
// with "{") opened module by module into a model, sized and checked as an analysis would, then
// saved again. Reading reports through its messages; anything that escapes (an exception, a
// crash, a sanitizer report, a large allocation, a hang) is a finding.

#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/model/GroundelData.h"
#include "pellar/core/fileio/JSONDataFile.h"
#include "tvdata/model/ResultLimits.h"
#include "tvutil/units/Unit.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr std::uint64_t kFuzzResultPoints = 200'000;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Tarvex::FileIO;
    const bool json = size > 0 && data[0] == '{';
    CFile bytes(std::vector<std::uint8_t>(data, data + size));
    std::unique_ptr<CDataFile> file;
    if (json)
        file = std::make_unique<CJSONDataFile>(&bytes, nullptr);
    else
        file = std::make_unique<CDataFile>(&bytes);

    GroundelData model;
    Tarvex::Data::CHistory history;
    Tarvex::Data::CUnit units;
    const Groundel::ModelFile::SModel whole{model, history, units};
    std::vector<std::string> messages;
    Groundel::ModelFile::Open(*file, whole, messages);

    // An analysis lays its stores before the checks run: whatever a file holds, that set-up and
    // the checks end promptly and size nothing beyond the limit (held small here, so that a
    // model within a large machine's limit is no finding either). Deleting the results then
    // leaves the model as deleting them at once does: nothing the set-up laid stays behind to
    // be saved.
    {
        const Tarvex::Data::CResultPointLimitOverride limit(kFuzzResultPoints);
        model.DeleteResults();
        const auto withoutResults = Groundel::ModelFile::ModuleTexts(whole);
        model.ResizeResultsAndSetupTransects();
        model.ErrorsExist();
        model.DeleteResults();
        if (Groundel::ModelFile::ModuleTexts(whole) != withoutResults)
        {
            std::fprintf(stderr, "results deleted after the analysis set-up left something behind\n");
            std::abort();
        }
    }

    // Whatever was read can be written again.
    CFile saved;
    CDataFile out(&saved, json ? CDataFile::JsonType : CDataFile::BinaryType);
    messages.clear();
    Groundel::ModelFile::WriteModules(out, whole, messages);
    return 0;
}
