#pragma once

#include "tvdata/fileio/DataRecord.h"

#include <array>
#include <string>

// One named set of limiting tensile strains, one per damage category from 0 (negligible) to
// 4 (severe). Buildings name the set that applies to them by its number in the model.
class CDamageCategoryStrains : public Tarvex::Data::IDataRecord
{
public:
    enum EDamageCategory : int
    {
        Negligible = 0,
        VerySlight = 1,
        Slight = 2,
        Moderate = 3,
        Severe = 4
    };
    static constexpr int NumCategories = 5;

    // String resources of the category texts "0 (Negligible)" .. "4 (Severe)".
    static constexpr std::array<unsigned, NumCategories> DAMAGE_CATEGORY_STRING_IDS = {3820, 3821, 3822, 3823,
                                                                                        3824};

    CDamageCategoryStrains();
    CDamageCategoryStrains(const CDamageCategoryStrains&) = default;
    CDamageCategoryStrains& operator=(const CDamageCategoryStrains&) = default;
    CDamageCategoryStrains(CDamageCategoryStrains&&) = default;
    CDamageCategoryStrains& operator=(CDamageCategoryStrains&&) = default;
    ~CDamageCategoryStrains() override = default;
    [[nodiscard]] CDamageCategoryStrains* Clone() const override { return new CDamageCategoryStrains(*this); }

    static Tarvex::Data::Key KeyID() { return Tarvex::Data::Key::DamageCategoryStrains; }
    static Tarvex::CVersion Version() { return Tarvex::CVersion(2, 1); }

    void Empty();

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // The category is not checked: it must lie in 0..4.
    double GetStrainLimit(EDamageCategory category) const { return m_limits[category]; }
    void SetStrainLimit(EDamageCategory category, const double& value) { m_limits[category] = value; }

    // Text of a damage category ("2 (Slight)"); empty outside 0..4.
    static std::string GetDamageCategoryString(int category);

    CDamageCategoryStrains& Read(const Tarvex::FileIO::CDataFile& file);
    CDamageCategoryStrains& Read(const Tarvex::FileIO::CDataFile& file, int) override { return Read(file); }
    void Write(Tarvex::FileIO::CDataFile& file) const override;

    bool operator==(const CDamageCategoryStrains& other) const
    {
        return m_name == other.m_name && m_limits == other.m_limits;
    }

private:
    static constexpr std::array<double, NumCategories> STANDARD_STRAIN_LIMITS = {0.0, 0.0005, 0.00075, 0.0015,
                                                                                 0.003};

    std::string m_name;
    std::array<double, NumCategories> m_limits = STANDARD_STRAIN_LIMITS;
};
