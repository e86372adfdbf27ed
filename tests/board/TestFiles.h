#pragma once

#include <string>
#include <vector>

// Whole files read and written at once, and a file made read-only, for tests of what the programs store.

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& content);
// Writes beside the file and renames over it, so that a program reading it meanwhile sees the old or the new content.
void ReplaceWholeFile(const std::string& path, const std::string& content);

// The names of the files and folders in a folder (its path ending in a separator), sorted.
std::vector<std::string> FilesIn(const std::string& folder);

// The names of the files and folders in a folder (its path ending in a separator), sorted.
std::vector<std::string> FilesInFolder(const std::string& folder);

// Marks the file read-only; true when this user may then no longer write it. Under Wine root still may, so a test of
// an unwritable file skips itself then and runs as an ordinary user (run-as-ordinary-user).
bool MakeUnwritable(const std::string& path);
