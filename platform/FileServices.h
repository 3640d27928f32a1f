#pragma once

#include <cstdint>
#include <string>

// File services beyond reading and writing text. Each returns 0 on success and non-zero on
// failure, so a caller that skips failing statements simply goes on.

// Deletes every regular file in the pattern's folder whose name matches the pattern's last part,
// where "*" stands for any run of characters and "?" for one. Fails when no file matches or one
// could not be deleted (the others are deleted all the same).
int DeleteFiles(const std::string& pattern);

// The length of a file in bytes; a missing or unreadable file reads as 0.
std::int64_t FileLength(const std::string& path);

// Makes path the current folder.
int ChangeFolder(const std::string& path);
