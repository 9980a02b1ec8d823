#pragma once

// The pictures of the explorers' trees (closed and open groups, then the leaves of each
// explorer), which the chart-export tree shows too.

#include "groundel/core/outputs/Explorers.h"

class wxImageList;

namespace Groundel
{
// A new image list of 16 x 16 pictures for the tree of `explorer`; the tree takes it over.
wxImageList* ExplorerImages(EExplorer explorer);
} // namespace Groundel
