#pragma once

// A command that changes a part of the input as a whole (an import, a crop of the drawing, the
// problem specification) logs that part as it was, as one step: Undo puts the part back and
// logs the part as it is for Redo. The record numbers of the steps logged before stay true,
// because the whole part comes back.

#include "groundelcal/model/GroundelData.h"
#include "tvdata/model/Settings.h"

namespace Groundel::Tables
{

// Not a record key of the data file: the entry's count holds the parts, its value the model
// that holds them.
inline constexpr int kInputPartsKey = 290001;

class CInputPartsBefore
{
public:
    CInputPartsBefore(const GroundelData& model, unsigned parts) : m_parts(parts)
    {
        m_before.AssignInputParts(model, parts);
        // Undo and Redo come after the results question, so the model they restore into has no
        // results: records that brought theirs back would show results of another model.
        m_before.DeleteResults();
    }
    // The step, once the command has made its change.
    void Log(Tarvex::CUndoRedoManager& log) const { log.Log(kInputPartsKey, 0, static_cast<int>(m_parts), &m_before); }
    unsigned Parts() const { return m_parts; }

private:
    unsigned m_parts;
    GroundelData m_before;
};

} // namespace Groundel::Tables
