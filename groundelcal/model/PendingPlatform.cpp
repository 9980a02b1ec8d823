/*
 * Formats the current local date as text and adds undo entries that own a clone of the record.
 */
#include "groundelcal/model/PendingPlatform.h"

#include <ctime>

namespace GroundelPending
{

std::string CTitleUtil::CheckDate(const void*) const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%d/%m/%Y", &local);
    return text;
}

void CUndoRedoManager::Log(int id, int number, int count, const Tarvex::Data::IDataRecord* record)
{
    // The shared_ptr takes ownership of the clone; a null record gives an empty pointer.
    m_entries.push_back({id, number, count,
                         std::shared_ptr<const Tarvex::Data::IDataRecord>(record ? record->Clone() : nullptr)});
}

} // namespace GroundelPending
