#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/Version.h"

// The model-wide option for re-entrant corners of polygonal excavations. With smoothing on the
// analysis also runs the smoothed base model and smoothed stages.
class CReEntrantCornerOptions
{
public:
    static Tarvex::Data::Key KeyID() { return Tarvex::Data::Key::ReEntrantCornerOptions; }
    static Tarvex::CVersion Version() { return {1, 1}; }

    CReEntrantCornerOptions() = default;
    CReEntrantCornerOptions(const CReEntrantCornerOptions&) = default;
    CReEntrantCornerOptions& operator=(const CReEntrantCornerOptions&) = default;
    CReEntrantCornerOptions(CReEntrantCornerOptions&&) = default;
    CReEntrantCornerOptions& operator=(CReEntrantCornerOptions&&) = default;
    virtual ~CReEntrantCornerOptions() = default;

    // Binary: the flag as "YES"/"NO" ("Y"/"N" accepted). JSON: an object holding the flag.
    virtual CReEntrantCornerOptions& Read(const Tarvex::FileIO::CDataFile& file, int version = -1);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;

    bool GetReEntrantCornerSmoothing() const { return m_bSmoothing; }
    void SetReEntrantCornerSmoothing(bool b) { m_bSmoothing = b; }

    bool operator==(const CReEntrantCornerOptions&) const = default;

private:
    bool m_bSmoothing = false;
};
