#include "support/diagnostics/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace Helmid
{

CExceptionBase::CExceptionBase(std::string context) : m_sContext(std::move(context)) {}

CExceptionBase::~CExceptionBase() = default;

bool CExceptionBase::GetErrorMessage(char* buffer, std::size_t size, unsigned* helpContext) const
{
    std::string text = "Error : ";
    if (!getDescription(text))
        return false;
    if (buffer != nullptr && size > 0)
    {
        const std::size_t count = std::min(text.size(), size - 1);
        std::memcpy(buffer, text.data(), count);
        buffer[count] = '\0';
    }
    if (helpContext != nullptr)
        *helpContext = 0;
    return true;
}

CGenericException::CGenericException(std::string message, std::string context)
    : CExceptionBase(std::move(context)), m_sMessage(std::move(message))
{
    getDescription(m_sWhat);
}

CGenericException::~CGenericException() = default;

bool CGenericException::getDescription(std::string& text) const
{
    text = m_sMessage;
    if (!m_sContext.empty())
        text += " (" + m_sContext + ").";
    else
        text += ".";
    return true;
}

const char* CGenericException::what() const noexcept
{
    return m_sWhat.c_str();
}

CFileException::CFileException(int errorNumber, std::string fileName)
    : std::system_error(errorNumber, std::generic_category(), fileName), m_sFileName(std::move(fileName))
{
}

CFileException::~CFileException() = default;

} // namespace Helmid
