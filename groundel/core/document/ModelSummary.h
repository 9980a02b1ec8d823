#pragma once

// The rows of the model summary tab: each input item that applies to the model, with the
// number of records it holds.

#include <string>
#include <vector>

class GroundelData;

namespace Groundel
{

struct SSummaryRow
{
    int moduleId;
    std::string item;
    int records;
};

std::vector<SSummaryRow> ModelSummaryRows(const GroundelData& data);
// "Tunnels and excavations" or "Mines".
std::string ProblemTypeText(const GroundelData& data);

} // namespace Groundel
