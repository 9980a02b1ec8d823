#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The text file that the damage-result CSV writers write into. The text is UTF-8 and stays in
// memory until Close, which writes it beside the target, flushes it and renames it over the
// target, so a failed export never leaves a half-written file in place of the old one.
class CCSVTextFile
{
public:
    // A file that is only kept in memory (Close has nowhere to write).
    CCSVTextFile() = default;
    explicit CCSVTextFile(std::filesystem::path target) : m_target(std::move(target)) {}
    CCSVTextFile(const CCSVTextFile&) = delete;
    CCSVTextFile& operator=(const CCSVTextFile&) = delete;

    void WriteString(std::string_view text) { m_text.append(text); }
    const std::string& GetText() const { return m_text; }
    const std::filesystem::path& GetFilePath() const { return m_target; }

    // False, with the user's message "Error writing file\n<path>" in `error`, when the file
    // could not be written; the target then keeps what it held before.
    bool Close(std::string& error);

private:
    std::filesystem::path m_target;
    std::string m_text;
};
