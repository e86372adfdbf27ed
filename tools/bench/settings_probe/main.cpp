// Drives a running Settings from outside with the real pointer, for the soak benchmark (scripts/bench/settings-soak):
//   settings_probe start                     waits for the help window and presses its Start button
//   settings_probe warmup <seed> <actions>   opens every popup, menu and window once, then random actions, then
//                                            shows every circle's looks and comes to rest
//   settings_probe drive <seed> <actions> [log file]
//                                            random pointer moves and clicks; prints how many of each kind
//   settings_probe rest                      closes every popup and window, points at an empty place
//   settings_probe resources                 GDI and USER objects and memory of the Settings process
//   settings_probe windows                   lists the visible top-level windows: class, caption, rectangle
//   settings_probe check                     fails with the text of any error box or other unexpected window
//   settings_probe close                     asks the main window to close, as its close box does
// Exit code 1 when Settings is not found, stops answering, shows an error box or an unexpected window; the reason
// goes to standard error.
#include "Driver.h"
#include "ScreenPoints.h"
#include "SettingsWindows.h"

#include "ProcessProbe.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace settingsprobe;

unsigned long ParseNumber(const char* text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (!*text || *end)
        throw ProbeFailure(std::string("not a number: ") + text);
    return value;
}

int Run(int argc, char** argv) {
    const std::string command = argv[1];
    Settings settings;
    if (command == "resources")
        return probe::PrintResources(settings.Main());
    if (command == "close")
        return PostMessageA(settings.Main(), WM_CLOSE, 0, 0) ? 0 : 1;
    if (command == "windows") {
        for (HWND window : probe::TopLevelWindowsOf(settings.Process())) {
            if (!IsWindowVisible(window))
                continue;
            const RECT r = WindowRect(window);
            std::printf("%s \"%s\" %ld %ld %ld %ld\n", probe::ClassOf(window).c_str(), probe::TextOf(window).c_str(),
                        r.left, r.top, r.right, r.bottom);
        }
        return 0;
    }
    if (command == "check") {
        std::vector<HWND> unexpected = settings.UnexpectedWindows(false);
        for (HWND window : unexpected)
            std::fprintf(stderr, "unexpected %s\n", Describe(window).c_str());
        return unexpected.empty() ? 0 : 1;
    }

    FILE* log = nullptr;
    if (command == "drive" && argc == 5)
        log = std::fopen(argv[4], "w");
    Driver driver(settings, log);
    try {
        if (command == "start") {
            driver.Start();
        } else if (command == "warmup" && argc == 4) {
            driver.WarmUp();
            driver.Random(ParseNumber(argv[2]) ^ 0x5EEDu, static_cast<long>(ParseNumber(argv[3])));
            driver.ShowEveryLook();
        } else if (command == "rest") {
            driver.Rest();
        } else if (command == "drive" && (argc == 4 || argc == 5)) {
            driver.Random(ParseNumber(argv[2]), static_cast<long>(ParseNumber(argv[3])), true);
            driver.PrintCounts();
        } else {
            std::fprintf(stderr, "unknown command or arguments\n");
            return 2;
        }
        driver.CheckWindows(false);
    } catch (const ProbeFailure& failure) {
        if (log)
            std::fclose(log);
        std::fprintf(stderr, "%s\nlast actions:\n%s", failure.what(), driver.Recent().c_str());
        return 1;
    }
    if (log)
        std::fclose(log);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: settings_probe start|warmup|drive|rest|resources|windows|check|close ...\n");
        return 2;
    }
    try {
        return Run(argc, argv);
    } catch (const settingsprobe::ProbeFailure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
