/*
 * Collects the messages that modules produce and finds a module's header by its description. Const
 * methods append reports to one mutable list; taking them, as records or as texts, empties it, so
 * a second take returns only later ones.
 */
#include "groundelcal/fileio/framework/DataItemHelper.h"

namespace Tarvex::Data
{

SModuleMessage::EKind SModuleMessage::KindOfBox(unsigned type)
{
    // Only the icon bits count, so button bits do not change the kind: 0x34 & 0xF0 is 0x30, a
    // warning.
    switch (type & 0xF0)
    {
    case 0x10:
        return Error;
    case 0x20:
    case 0x30:
        return Warning;
    default:
        return Information;
    }
}

void DataItemHelper::DisplayMessageBox(const std::string& text, unsigned type, unsigned /*help*/) const
{
    m_messages.push_back({text, SModuleMessage::KindOfBox(type), {}, {}});
}

void DataItemHelper::ReportFailure(const std::string& text, const std::string& reason,
                                   const std::string& detail) const
{
    m_messages.push_back({text, SModuleMessage::Error, reason, detail});
}

void DataItemHelper::ReportRefusedValue(const std::string& text, const std::string& account) const
{
    // The account doubles as the reason, so Shown() puts it before the user.
    SModuleMessage message{text, SModuleMessage::Error, account, account};
    message.valueRefused = true;
    m_messages.push_back(std::move(message));
}

std::vector<SModuleMessage> DataItemHelper::TakeReports()
{
    std::vector<SModuleMessage> taken;
    taken.swap(m_messages);
    return taken;
}

std::vector<std::string> DataItemHelper::TakeMessages()
{
    std::vector<std::string> texts;
    for (SModuleMessage& message : TakeReports())
    {
        texts.push_back(message.Shown());
    }
    return texts;
}

} // namespace Tarvex::Data

namespace Tarvex
{

// The result refers to m_found, which the next call overwrites, so copy it before another look-up.
// Null helpers are skipped and the first match wins.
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
    // Clears what an earlier look-up left.
    m_found = Data::CKeyParam();
    return m_found;
}

} // namespace Tarvex
