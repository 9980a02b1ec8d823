// The sibling-product reader on arbitrary bytes, then the merge of all it read into a model
// (the module loop and what follows it). Anything that escapes is a finding.

#include "groundel/core/exchange/SiblingImport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Groundel::SSiblingFile file;
    std::vector<Groundel::SSiblingMessage> messages;
    if (!Groundel::ReadSiblingFile(std::vector<std::uint8_t>(data, data + size), file, messages))
        return 0;
    GroundelData model;
    auto selections = Groundel::InitialSelections(file);
    Groundel::ImportSummary(model, file, selections);
    const int steps = Groundel::ConsolidationTimeSteps(file);
    Groundel::MergeSiblingFile(model, file, selections, steps > 0 ? 3 : 0, steps - 1, ".skd", 0.002);
    return 0;
}
