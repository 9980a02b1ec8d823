#pragma once

#include "groundelcal/sources/Tunnel.h"

#include <string>

// The options of the whole problem: above all whether the movement sources are the tunnels or
// the mines. The problem-level k derivation and New-and-Bowers flag are carried only by files
// of older formats; tunnels hold their own today.
class GeoGroundelGeneral : public Tarvex::BaseEntity
{
public:
    enum EProblemType : int
    {
        TUNNEL = 1,
        MINE = 2
    };

    // The first version whose binary form holds the problem type alone.
    static constexpr int m_iVer = 5;
    static int GetVersion() { return m_iVer; }

    GeoGroundelGeneral() { Empty(); }
    GeoGroundelGeneral(const GeoGroundelGeneral&) = default;
    GeoGroundelGeneral& operator=(const GeoGroundelGeneral&) = default;
    GeoGroundelGeneral(GeoGroundelGeneral&&) = default;
    GeoGroundelGeneral& operator=(GeoGroundelGeneral&&) = default;
    ~GeoGroundelGeneral() override = default;

    [[nodiscard]] GeoGroundelGeneral* Clone() const override { return new GeoGroundelGeneral(*this); }
    virtual GeoGroundelGeneral& Read(const Tarvex::FileIO::CDataFile& file, int version);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;

    void Empty();

    EProblemType GetProblemType() const { return m_ProblemType; }
    void SetProblemType(EProblemType t) { m_ProblemType = t; }
    GeoTunnel::EkDerivation GetkDerivation() const { return m_kDerivation; }
    void SetkDerivation(GeoTunnel::EkDerivation d) { m_kDerivation = d; }
    int GetNewAndBowers() const { return m_NewAndBowers; }
    void SetNewAndBowers(int flag) { m_NewAndBowers = flag; }

    // "TUNNEL", "MINE", or "Unknown Type" for any other value.
    static std::string GetProblemTypeStr(int problemType);
    // MINE for the exact text "MINE", TUNNEL for any other text.
    static EProblemType MapCStrToProblemTypeEnum(const std::string& text);

    bool operator==(const GeoGroundelGeneral&) const = default;

private:
    EProblemType m_ProblemType = TUNNEL;
    GeoTunnel::EkDerivation m_kDerivation = GeoTunnel::K_OREILLY_AND_NEW;
    int m_NewAndBowers = 0;
};
