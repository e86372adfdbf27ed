// Looks at what the installer left behind and drives its windows, for the installer's end-to-end test:
//   installer_probe shortcut <file.lnk>         the shortcut's target and working folder, one line each
//   installer_probe values <key under HKCU>     the key's values as name=text (REG_SZ) or name=#number (REG_DWORD)
//   installer_probe texts <caption>             the texts of every window inside the top-level window whose
//                                               caption begins with <caption>
//   installer_probe click <caption> <id>        clicks the button with that control id inside that window
//   installer_probe value <key under HKCU> <name>
//                                               one value as stored: its type number, a space, its bytes in hexadecimal
//   installer_probe settingchange <seconds>     waits that long for a WM_SETTINGCHANGE broadcast and prints the area
//                                               it names ("Environment"); prints "ready" first, once it listens
// Exit code 1 when the file, key, value, window or message is not there.
#include <windows.h>
// After windows.h, which they build on.
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The console code page cannot show every character; the test compares ASCII paths and texts.
void PrintWide(const wchar_t* text) {
    char buffer[4096];
    WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
    std::printf("%s\n", buffer);
}

std::wstring Wide(const char* text) {
    wchar_t buffer[4096];
    MultiByteToWideChar(CP_UTF8, 0, text, -1, buffer, 4096);
    return buffer;
}

int Shortcut(const char* file) {
    if (FAILED(CoInitialize(nullptr)))
        return 1;
    IShellLinkW* link = nullptr;
    int status = 1;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* persist = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
            wchar_t target[MAX_PATH] = {}, folder[MAX_PATH] = {};
            if (SUCCEEDED(persist->Load(Wide(file).c_str(), STGM_READ)) &&
                SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
                SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH))) {
                PrintWide(target);
                PrintWide(folder);
                status = 0;
            }
            persist->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return status;
}

int Values(const char* subkey) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 1;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256, type = 0;
        BYTE data[4096];
        DWORD dataLength = sizeof data - sizeof(wchar_t);
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS)
            break;
        std::wstring line = name;
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            data[dataLength] = 0;
            data[dataLength + 1] = 0;
            line += L"=" + std::wstring(reinterpret_cast<const wchar_t*>(data));
        } else if (type == REG_DWORD) {
            line += L"=#" + std::to_wstring(*reinterpret_cast<const DWORD*>(data));
        } else {
            line += L"=(type " + std::to_wstring(type) + L")";
        }
        PrintWide(line.c_str());
    }
    RegCloseKey(key);
    return 0;
}

struct CaptionSearch {
    std::wstring start;
    HWND found;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<CaptionSearch*>(context);
    wchar_t caption[512] = {};
    GetWindowTextW(window, caption, 512);
    if (!IsWindowVisible(window) || std::wstring(caption).rfind(search->start, 0) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The visible top-level window whose caption begins with the text: the installer's pages add their own titles to
// its caption.
HWND FindTopLevel(const char* caption) {
    CaptionSearch search{Wide(caption), nullptr};
    EnumWindows(&MatchCaption, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK PrintText(HWND window, LPARAM) {
    if (!IsWindowVisible(window))
        return TRUE;
    wchar_t text[4096] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, nullptr);
    if (text[0])
        PrintWide(text);
    return TRUE;
}

int Texts(const char* caption) {
    HWND window = FindTopLevel(caption);
    if (!window)
        return 1;
    EnumChildWindows(window, &PrintText, 0);
    return 0;
}

int Click(const char* caption, int id) {
    HWND window = FindTopLevel(caption);
    HWND button = window ? GetDlgItem(window, id) : nullptr;
    if (!button || !IsWindowEnabled(button))
        return 1;
    return PostMessageW(button, BM_CLICK, 0, 0) ? 0 : 1;
}

int Value(const char* subkey, const char* name) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 1;
    DWORD type = 0;
    DWORD size = 0;
    LONG result = RegQueryValueExW(key, Wide(name).c_str(), nullptr, &type, nullptr, &size);
    std::string bytes(size, '\0');
    if (result == ERROR_SUCCESS)
        result =
            RegQueryValueExW(key, Wide(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return 1;
    std::printf("%lu ", type);
    for (size_t i = 0; i < size; ++i)
        std::printf("%02x", static_cast<unsigned char>(bytes[i]));
    std::printf("\n");
    return 0;
}

LRESULT CALLBACK ListenForSettingChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTINGCHANGE && lParam) {
        PrintWide(reinterpret_cast<const wchar_t*>(lParam));
        std::fflush(stdout);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A hidden top-level window, which a broadcast reaches as it reaches Explorer's.
int SettingChange(int seconds) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ListenForSettingChange;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"InstallerProbeListener";
    if (!RegisterClassW(&windowClass))
        return 1;
    HWND window = CreateWindowW(L"InstallerProbeListener", L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
    if (!window)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    SetTimer(window, 1, static_cast<UINT>(seconds) * 1000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER)
            return 1;
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "shortcut" && argc == 3)
        return Shortcut(argv[2]);
    if (command == "values" && argc == 3)
        return Values(argv[2]);
    if (command == "texts" && argc == 3)
        return Texts(argv[2]);
    if (command == "click" && argc == 4)
        return Click(argv[2], std::atoi(argv[3]));
    if (command == "value" && argc == 4)
        return Value(argv[2], argv[3]);
    if (command == "settingchange" && argc == 3)
        return SettingChange(std::atoi(argv[2]));
    std::fprintf(stderr, "usage: installer_probe shortcut|values|texts|click|value|settingchange ...\n");
    return 2;
}
