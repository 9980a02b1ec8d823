#include "groundelcal/fileio/framework/DataItemHelper.h"

namespace Tarvex::Data
{

void DataItemHelper::DisplayMessageBox(const std::string& text, unsigned /*type*/, unsigned /*help*/) const
{
    m_messages.push_back(text);
}

std::vector<std::string> DataItemHelper::TakeMessages()
{
    std::vector<std::string> taken;
    taken.swap(m_messages);
    return taken;
}

} // namespace Tarvex::Data

namespace Tarvex
{

const Data::CKeyParam& CTvDocArgs::KeyFromHelpers(const std::vector<Data::DataItemHelper*>& helpers,
                                                  const std::string& description) const
{
    for (const Data::DataItemHelper* helper : helpers)
    {
        if (helper != nullptr && helper->GetDataDescription() == description)
        {
            m_found = Data::KeyInfo(helper->GetDataKey());
            m_found.SetDescription(description);
            m_found.SetVersion(CVersion(helper->GetDataBinary(), CVersion().Minor()));
            return m_found;
        }
    }
    m_found = Data::CKeyParam();
    return m_found;
}

} // namespace Tarvex
