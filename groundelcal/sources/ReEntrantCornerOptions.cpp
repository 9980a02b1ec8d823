/*
 * Stores and loads the smoothing flag in two forms: JSON wraps it in a named object, while the
 * other form is one bare YES or NO. Both methods test IsJson first and return from that branch, so
 * a call handles one form only.
 */
#include "groundelcal/sources/ReEntrantCornerOptions.h"

#include "groundelcal/sources/SourceNames.h"

namespace Names = Groundel::Names;
using Tarvex::FileIO::CDataFile;

void CReEntrantCornerOptions::Write(CDataFile& file) const
{
    if (file.IsJson())
    {
        file.WriteObjectStart(Names::ReEntrantCorner::kIdOptions);
        Groundel::RecordIo::WriteFlag(file, Names::ReEntrantCorner::kSmoothing, m_bSmoothing);
        file.WriteObjectEnd();
        return;
    }
    file.WriteBool(m_bSmoothing, "YES", "NO");
}

CReEntrantCornerOptions& CReEntrantCornerOptions::Read(const CDataFile& file, int /*version*/)
{
    if (file.IsJson())
    {
        // The options' object may be current already, or be a member of the current object.
        const bool selected = file.SelectCurrentObject(Names::ReEntrantCorner::kIdOptions);
        Groundel::RecordIo::ReadStored(file, Names::ReEntrantCorner::kSmoothing, m_bSmoothing);
        if (selected)
        {
            // Finish only what this call selected; otherwise the caller's own current object would
            // be finished too early.
            file.FinishCurrentObject();
        }
        return *this;
    }
    m_bSmoothing = file.ReadBool(false, "YES|Y", "NO|N");
    return *this;
}
