#pragma once

#include <windows.h>

namespace driverbinding {

// The shape of LoadLibraryExA, so that a test can stand in for the system's loader.
using LibraryLoader = HMODULE(WINAPI*)(LPCSTR fileName, HANDLE reserved, DWORD flags);

// Loads a library by file name from the program's own folder or the system folder, never from the current folder or
// a folder on PATH, where anyone could plant a library of the same name. Systems whose loader does not know the
// search flags (Windows 7 without update KB2533623 rejects them as an invalid parameter) get the same two folders by
// full path instead, the program's folder first. Returns nullptr when neither folder holds a loadable library.
HMODULE LoadFromProgramOrSystemFolder(const char* fileName, LibraryLoader load = LoadLibraryExA);

} // namespace driverbinding
