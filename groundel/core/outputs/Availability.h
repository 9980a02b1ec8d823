#pragma once

// The document's answers to the explorers and the result windows: whether an item applies to
// the model, how many records an input item holds, and the title of each result chart.

#include <string>

class GroundelData;

namespace Groundel
{

// Record count of an input item (module id); nonzero when it holds data.
int ItemHasData(const GroundelData& data, int moduleId);
// Whether an explorer item (input module id or output code) applies to the model.
bool IsItemAvailable(const GroundelData& data, int code);
// String id of the title of a result chart's window; 471 for a code without chart.
unsigned ChartViewTitleId(int chartCode);
// The text of such a string id (empty for an id of no title).
std::string ChartViewTitle(unsigned stringId);

inline constexpr unsigned kTextOutputResultsTitleId = 32922;
inline constexpr const char* kTextOutputResultsTitle = "Text Output - Results";
// The report of all input data and results goes by its own title, and shows results too.
inline constexpr const char* kAllInputAndResultsTitle = "All Input Data & Results";

// One test for "the model has results" that the question and the deletion share: any result,
// generic-utility results or generic-building damage results.
bool AnyResultsExist(const GroundelData& data);

} // namespace Groundel
