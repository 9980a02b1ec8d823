#pragma once

// Where the two backup copies of a data file live: the user's private backup folder
// ($XDG_STATE_HOME/groundel/backups), one sub-folder per source path so that two files of the
// same name in different folders never share a backup; inside it the stem followed by "_M."
// (manual) or "_bak." (automatic) and the extension ("gnd" when the name has none).

#include <filesystem>
#include <string>

namespace Groundel
{

// Created 0700; throws std::runtime_error when it cannot be made private.
std::filesystem::path BackupFolder();

// The backup sub-folder of a source: the source's absolute path, hashed. A document without
// a path (New) passes its title; `process` keeps two programs' untitled documents apart.
std::filesystem::path BackupSubfolder(const std::filesystem::path& root, const std::filesystem::path& source,
                                      bool untitled);

std::filesystem::path ManualBackupPath(const std::filesystem::path& folder, const std::filesystem::path& source);
std::filesystem::path AutoBackupPath(const std::filesystem::path& folder, const std::filesystem::path& source);

// Paths compared as the document compares them (case ignored).
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace Groundel
