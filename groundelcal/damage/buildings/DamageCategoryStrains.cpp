/*
 * Keeps a named set of five strain limits, one per damage category, and moves it to and from data
 * files. Read finds JSON members by name, but takes other files strictly in the order Write puts
 * them: the name, then the limits from category 0 up.
 */
#include "groundelcal/damage/buildings/DamageCategoryStrains.h"

#include "groundelcal/damage/buildings/BuildingNames.h"
#include "tvutil/strings/ServeString.h"

#include <nlohmann/json.hpp>

namespace Names = Groundel::Names;
using namespace Groundel::RecordIo;

CDamageCategoryStrains::CDamageCategoryStrains()
{
    Empty();
}

void CDamageCategoryStrains::Empty()
{
    m_name = "Damage Category Strains #";
    m_limits = STANDARD_STRAIN_LIMITS;
}

std::string CDamageCategoryStrains::GetDamageCategoryString(int category)
{
    // Checked before the cast, because a negative category would turn into a huge index.
    if (category < 0 || category >= NumCategories)
        return {};
    return ServeString(DAMAGE_CATEGORY_STRING_IDS[static_cast<std::size_t>(category)]);
}

void CDamageCategoryStrains::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::DamageCategoryStrains::kObject);
    file.WriteString(Names::DamageCategoryStrains::kName, m_name);
    file.WriteArrayStart(Names::DamageCategoryStrains::kLimits);
    for (double limit : m_limits)
        file.WriteDouble(limit);
    file.WriteArrayEnd();
    file.WriteObjectEnd();
}

CDamageCategoryStrains& CDamageCategoryStrains::Read(const CDataFile& file)
{
    if (file.IsJson())
    {
        ReadStored(file, Names::DamageCategoryStrains::kName, m_name);
        if (file.SelectCurrentArray(Names::DamageCategoryStrains::kLimits))
        {
            // Only five categories exist: further elements are passed over.
            std::size_t category = 0;
            // A shorter array is accepted: with three elements stored, categories 3 and 4 keep the
            // limits they had before the read.
            for (const JsonValue& element : file.GetCurrentRJObject())
            {
                if (category < m_limits.size())
                    Tarvex::FileIO::JsonValueMemberToDouble(m_limits[category], element);
                ++category;
            }
            file.FinishCurrentArray();
        }
        return *this;
    }

    // The leading number has to be consumed though its value is not used, or the name would be
    // read from the wrong place.
    if (file.Version() < 2)
        file.ReadInt(); // a format number the sets of old files began with
    ReadStored(file, Names::DamageCategoryStrains::kName, m_name);
    for (double& limit : m_limits)
        limit = file.ReadDouble();
    Tarvex::FileIO::ReadToElementEnd(file);
    return *this;
}
