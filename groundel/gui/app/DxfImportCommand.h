#pragma once

// The document's Import DXF command: the drawing's file and length unit, a translation, the
// file read into the background drawing, and the entities on the recognised layers turned into
// records with a summary of what was made.

class CGroundelDoc;

namespace Groundel
{

inline constexpr int kCmdImportDXF = 31817;
// The file's path, then the reader's reason.
inline constexpr const char* kDxfReadFailure = "The DXF file could not be read:\n\n%s\n\n%s";

void OnImportDXF(CGroundelDoc& doc);

} // namespace Groundel
