#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

// Which columns the generic-building and generic-utility sections of the damage-result CSV
// file write. Each choice lives for the whole run of the program and is kept in the
// application profile, one section per choice, one 0/1 value per column.
//
// The flags of every choice are kept in the order of its columns in the file, which is also
// the order in which they are saved: Name, Polyline (and L/H for buildings), the seven
// transect columns, then the rest.
class CExportItemsCSV
{
public:
    // True when every value reached the profile.
    virtual bool SaveToRegistry() const = 0;
    // A value missing from the profile leaves its flag as it is.
    virtual void RestoreFromRegistry() = 0;
    // No column at all is chosen: the section is then left out of the file.
    virtual bool None() const = 0;

    // One flag per column of the section, in file order (the transect columns included).
    virtual std::vector<bool> GetColumnFlags() const = 0;

protected:
    CExportItemsCSV() = default;
    CExportItemsCSV(const CExportItemsCSV&) = default;
    CExportItemsCSV& operator=(const CExportItemsCSV&) = default;
    // Not virtual: choices are held and copied by their own type, never deleted through here.
    ~CExportItemsCSV() = default;
};

// The transect columns shared by the generic sections: number, start point and end point.
// Its values live in the section of the choice that owns it.
class CExportTransectInfo
{
public:
    enum EFlag : std::size_t
    {
        No,
        StartX,
        StartY,
        StartZ,
        EndX,
        EndY,
        EndZ,
        NumFlags
    };
    static const std::array<const char*, NumFlags> Entries;

    CExportTransectInfo() { m_flags.fill(true); }
    CExportTransectInfo(const CExportTransectInfo&) = default;
    CExportTransectInfo& operator=(const CExportTransectInfo&) = default;
    ~CExportTransectInfo() = default;

    bool GetNo() const { return Flag(No); }
    void SetNo(bool b) { SetFlag(No, b); }
    bool GetStartX() const { return Flag(StartX); }
    void SetStartX(bool b) { SetFlag(StartX, b); }
    bool GetStartY() const { return Flag(StartY); }
    void SetStartY(bool b) { SetFlag(StartY, b); }
    bool GetStartZ() const { return Flag(StartZ); }
    void SetStartZ(bool b) { SetFlag(StartZ, b); }
    bool GetEndX() const { return Flag(EndX); }
    void SetEndX(bool b) { SetFlag(EndX, b); }
    bool GetEndY() const { return Flag(EndY); }
    void SetEndY(bool b) { SetFlag(EndY, b); }
    bool GetEndZ() const { return Flag(EndZ); }
    void SetEndZ(bool b) { SetFlag(EndZ, b); }

    bool None() const;
    bool SaveToRegistry(const std::string& section) const;
    void RestoreFromRegistry(const std::string& section);

    const std::array<bool, NumFlags>& Flags() const { return m_flags; }

    bool operator==(const CExportTransectInfo&) const = default;

private:
    bool Flag(std::size_t i) const { return m_flags[i]; }
    void SetFlag(std::size_t i, bool b) { m_flags[i] = b; }

    std::array<bool, NumFlags> m_flags;
};

// What the building and utility choices share: one flag per column of their own, in file
// order, with the transect columns after the first `transectAfter` of them. Profile values
// are saved and restored in the same order, each under its entry name.
class CExportColumnChoice : public CExportItemsCSV
{
public:
    bool SaveToRegistry() const override;
    void RestoreFromRegistry() override;
    bool None() const override;
    std::vector<bool> GetColumnFlags() const override;

    // Every choice starts with these two columns.
    bool GetName() const { return m_flags[0]; }
    void SetName(bool b) { m_flags[0] = b; }
    bool GetPolyline() const { return m_flags[1]; }
    void SetPolyline(bool b) { m_flags[1] = b; }
    CExportTransectInfo GetTransectInfo() const { return m_transect; }
    void SetTransectInfo(CExportTransectInfo transect) { m_transect = transect; }

    bool operator==(const CExportColumnChoice& other) const
    {
        return m_flags == other.m_flags && m_transect == other.m_transect;
    }

protected:
    // `section` and `entries` must outlive the object (they are the class's static tables).
    CExportColumnChoice(const char* section, std::span<const char* const> entries, std::size_t transectAfter);
    CExportColumnChoice(const CExportColumnChoice&) = default;
    CExportColumnChoice& operator=(const CExportColumnChoice&) = default;
    ~CExportColumnChoice() = default;

    bool Flag(std::size_t i) const { return m_flags[i]; }
    void SetFlag(std::size_t i, bool b) { m_flags[i] = b; }

private:
    const char* m_section;
    std::span<const char* const> m_entries;
    std::size_t m_transectAfter;
    std::vector<bool> m_flags;
    CExportTransectInfo m_transect;
};

// The columns of the generic-building sections; profile section "BDAExportColumns".
class CBDAExportItems : public CExportColumnChoice
{
public:
    // In file order; the transect columns follow LH.
    enum EFlag : std::size_t
    {
        Name,
        Polyline,
        LH,
        VertOffset,
        Segment,
        SegmentStart,
        SegmentLength,
        Curvature,
        DeflnRatio,
        AvgHorizStrain,
        MaxTensileStrain,
        GradHorzDispCurve,
        GradVertDispCurve,
        MinRadCurv,
        DamageCat,
        NumFlags
    };
    static constexpr std::size_t TransectAfter = LH + 1;
    static_assert(Name == 0 && Polyline == 1);
    static const char* const Section;
    static const std::array<const char*, NumFlags> Entries;

    CBDAExportItems() : CExportColumnChoice(Section, Entries, TransectAfter) {}
    CBDAExportItems(const CBDAExportItems&) = default;
    CBDAExportItems& operator=(const CBDAExportItems&) = default;
    ~CBDAExportItems() = default;

    bool GetVertOffset() const { return Flag(VertOffset); }
    void SetVertOffset(bool b) { SetFlag(VertOffset, b); }
    bool GetLH() const { return Flag(LH); }
    void SetLH(bool b) { SetFlag(LH, b); }
    bool GetSegment() const { return Flag(Segment); }
    void SetSegment(bool b) { SetFlag(Segment, b); }
    bool GetSegmentStart() const { return Flag(SegmentStart); }
    void SetSegmentStart(bool b) { SetFlag(SegmentStart, b); }
    bool GetSegmentLength() const { return Flag(SegmentLength); }
    void SetSegmentLength(bool b) { SetFlag(SegmentLength, b); }
    bool GetCurvature() const { return Flag(Curvature); }
    void SetCurvature(bool b) { SetFlag(Curvature, b); }
    bool GetDeflectionRatio() const { return Flag(DeflnRatio); }
    void SetDeflnRatio(bool b) { SetFlag(DeflnRatio, b); }
    bool GetAvgHorzStrain() const { return Flag(AvgHorizStrain); }
    void SetAvgHorizStrain(bool b) { SetFlag(AvgHorizStrain, b); }
    bool GetMaxTensileStrain() const { return Flag(MaxTensileStrain); }
    void SetMaxTensileStrain(bool b) { SetFlag(MaxTensileStrain, b); }
    bool GetGradHorzDispCurve() const { return Flag(GradHorzDispCurve); }
    void SetGradHorzDispCurve(bool b) { SetFlag(GradHorzDispCurve, b); }
    bool GetGradVertDispCurve() const { return Flag(GradVertDispCurve); }
    void SetGradVertDispCurve(bool b) { SetFlag(GradVertDispCurve, b); }
    bool GetMinRadCurv() const { return Flag(MinRadCurv); }
    void SetMinRadCurv(bool b) { SetFlag(MinRadCurv, b); }
    bool GetDamageCat() const { return Flag(DamageCat); }
    void SetDamageCat(bool b) { SetFlag(DamageCat, b); }

    bool operator==(const CBDAExportItems&) const = default;
};
