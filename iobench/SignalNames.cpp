/*
 * Moves the signal names between the window's edits and their two stores, one key per edit, with
 * the same key names in the INI file and the registry.
 */
#include "SignalNames.h"

#include "vcl/IniFiles.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"

using namespace vcl;

const char* const SignalNamesSection = "names";
const char* const SignalNamesRegistryKey = "Software\\Korvel\\ZEPRSignals";

std::string SignalKey(int index) {
    return "Signal" + IntToStr(index);
}

std::string SignalNamesIniPath() {
    return ChangeFileExt(ApplicationExeName(), ".INI");
}

void ReadNamesFromIni(const std::string& path, const TNameEdits& edits) {
    TIniFile ini(path);
    // A name the file lacks clears its edit, so no earlier text stays behind.
    for (int i = 0; i < SignalNameCount; ++i)
        edits[i]->SetText(ini.ReadString(SignalNamesSection, SignalKey(i), ""));
}

void ReadNamesFromRegistry(const TNameEdits& edits) {
    TRegistry registry(KEY_READ);
    registry.RootKey = HKEY_CURRENT_USER;
    if (!registry.OpenKeyReadOnly(SignalNamesRegistryKey))
        return;
    for (int i = 0; i < SignalNameCount; ++i)
        edits[i]->SetText(registry.ReadString(SignalKey(i)));
}

void WriteNamesToIni(const std::string& path, const TNameEdits& edits) {
    TIniFile ini(path);
    // Names go out one at a time: when one raises, the later ones are not tried.
    for (int i = 0; i < SignalNameCount; ++i)
        ini.WriteString(SignalNamesSection, SignalKey(i), edits[i]->GetText());
}
