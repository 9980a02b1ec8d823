#pragma once

#include <string>

namespace Groundel::Export
{

// The program's texts that the exporters and the column trees load by id, added to the
// string table once (the table itself lives with the program's resources).
void RegisterExportTexts();
// ServeString after RegisterExportTexts.
std::string ExportText(unsigned id);

} // namespace Groundel::Export
