#pragma once

// Checks that specific and generic utilities share.

#include <string>
#include <vector>

class GroundelData;
class CUtility;

namespace GroundelModel
{

// The messages of one record's checks: collected, each failure appended and the checks go
// on; otherwise the record fails at its first failure with nothing appended.
class CheckList
{
public:
    CheckList(bool collect, std::vector<std::string>& messages) : m_collect(collect), m_messages(messages) {}

    // Records the failure; whether the checks go on.
    bool Fail(std::string message)
    {
        m_valid = false;
        if (m_collect)
        {
            m_messages.push_back(std::move(message));
        }
        return m_collect;
    }
    bool Valid() const { return m_valid; }

private:
    bool m_collect;
    std::vector<std::string>& m_messages;
    bool m_valid = true;
};

// The utility's dimension and criteria references and the criteria's negative values, named
// `kind` `number` in the messages. Numbers below 1 name no record either.
bool CheckUtilityTables(const GroundelData& model, const CUtility& utility, const char* kind, int number,
                        CheckList& checks);

} // namespace GroundelModel
