#pragma once

#include "tvdata/geometry/Polyline.h"
#include "tvdata/model/Entity.h"

#include <string>

namespace Tarvex::FileIO
{
class CDataFile;
}

namespace Tarvex::Data
{

// A named plan polyline of the model, with its display flags and stored form.
class CPolylinePlus : public CPolyline, public NamedEntity
{
public:
    static int GetVersion() { return 3; }

    explicit CPolylinePlus(const std::string& name = "Polyline #", int flags = 0) : NamedEntity(name, flags) {}
    // The record's name is the named entity's; the plain polyline's label stays unused here.
    using NamedEntity::SetName;
    [[nodiscard]] CPolylinePlus* Clone() const override { return new CPolylinePlus(*this); }

    bool GetShow() const { return m_bShow; }
    void SetShow(bool b) { m_bShow = b; }
    bool GetLabel() const { return m_bLabel; }
    void SetLabel(bool b) { m_bLabel = b; }

    // bWithPoints false writes the name and flags only.
    void Write(FileIO::CDataFile& file, bool bWithPoints = true) const;
    CPolylinePlus& Read(const FileIO::CDataFile& file, bool bOnlyHeader = false);
    // The form of files older than version 3: a count and that many points, straight from the
    // underlying file; false when the file holds no such record.
    bool ReadFromFile(const FileIO::CDataFile& file);

    bool operator==(const CPolylinePlus& o) const
    {
        return CPolyline::operator==(o) && NamedEntity::operator==(o) && m_bShow == o.m_bShow &&
               m_bLabel == o.m_bLabel;
    }

private:
    bool m_bShow = true;
    bool m_bLabel = false;
};

} // namespace Tarvex::Data
