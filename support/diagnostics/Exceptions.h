#pragma once

#include <cstddef>
#include <string>
#include <system_error>

// Types that cross library boundaries keep default visibility although the rest of the
// support library is hidden, so that a catch in one library matches a throw in another.
#define HELMID_VISIBLE __attribute__((visibility("default")))

namespace Helmid
{

// Base of the library's own errors. The context names where the error arose; the derived
// class supplies the description.
class HELMID_VISIBLE CExceptionBase : public std::exception
{
public:
    explicit CExceptionBase(std::string context);
    ~CExceptionBase() override;

    // Copies "Error : " run through getDescription into the buffer, cut to size characters
    // with the last one the terminator; help context, when asked for, is 0.
    bool GetErrorMessage(char* buffer, std::size_t size, unsigned* helpContext = nullptr) const;
    virtual bool getDescription(std::string& text) const = 0;

    const std::string& getContext() const { return m_sContext; }

protected:
    std::string m_sContext;
};

class HELMID_VISIBLE CGenericException : public CExceptionBase
{
public:
    CGenericException(std::string message, std::string context);
    ~CGenericException() override;

    // Replaces the text by the message, then " (context)." or ".".
    bool getDescription(std::string& text) const override;
    const char* what() const noexcept override;
    const std::string& getMessage() const { return m_sMessage; }

private:
    std::string m_sMessage;
    std::string m_sWhat;
};

// A failed file operation: the C library's error number and the file's name.
class HELMID_VISIBLE CFileException : public std::system_error
{
public:
    CFileException(int errorNumber, std::string fileName);
    ~CFileException() override;
    const std::string& getFileName() const { return m_sFileName; }
    int getErrorNumber() const { return code().value(); }

private:
    std::string m_sFileName;
};

} // namespace Helmid
