#pragma once

// Checks that specific and generic utilities share.

#include "groundelcal/model/ModelQueryHelpers.h"

#include <string>
#include <vector>

class GroundelData;
class CUtility;

namespace GroundelModel
{

// The utility's dimension and criteria references and the criteria's negative values, named
// `kind` `number` in the messages. Numbers below 1 name no record either.
bool CheckUtilityTables(const GroundelData& model, const CUtility& utility, const char* kind, int number,
                        CheckList& checks);

} // namespace GroundelModel
