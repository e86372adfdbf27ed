#include "HostRun.h"

#include "harness/ProgramProcess.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace hostrun {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Paths come back from the system in whatever case it keeps them.
std::string ReplaceIgnoringCase(std::string text, const std::string& what, const std::string& with) {
    // Lowering keeps the length, so a position found in the lowered copy also holds in the
    // original. Only the first match is replaced.
    const std::string::size_type at = Lower(text).find(Lower(what));
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

// Puts a folder in front of PATH for the processes started while it lives.
class PathPrefix {
public:
    explicit PathPrefix(const std::string& folder) {
        // Windows allows a value of at most 32767 characters plus the terminator, so PATH fits.
        std::vector<char> old(32768, '\0');
        hadPath_ = GetEnvironmentVariableA("PATH", old.data(), static_cast<DWORD>(old.size())) > 0;
        old_ = old.data();
        SetEnvironmentVariableA("PATH", (folder + ";" + old_).c_str());
    }
    ~PathPrefix() { SetEnvironmentVariableA("PATH", hadPath_ ? old_.c_str() : nullptr); }
    PathPrefix(const PathPrefix&) = delete;
    PathPrefix& operator=(const PathPrefix&) = delete;

private:
    bool hadPath_ = false;
    std::string old_;
};

} // namespace

std::string StandIn(const std::string& variant) {
    return harness::BesideTestExecutable(TRELWDM_STANDINS + variant + "\\TRELWDM.dll");
}

std::string HostFolders::FolderOf(Place place) const {
    switch (place) {
    case Place::ProgramFolder:
        return program_.Path();
    case Place::CurrentFolder:
        return current_.Path();
    case Place::PathFolder:
        return path_.Path();
    }
    return std::string();
}

bool HostFolders::PutInPlace(const std::vector<Library>& libraries) const {
    for (const Library& library : libraries) {
        if (!CopyFileA(StandIn(library.variant).c_str(), (FolderOf(library.place) + "TRELWDM.dll").c_str(), FALSE))
            return false;
    }
    return true;
}

std::vector<std::string> HostFolders::RunHost(const std::string& mode, const std::string& moreArguments) const {
    const std::string host = program_.Path() + "driverbinding_host.exe";
    const std::string reportPath = program_.Path() + "report.txt";
    // The loader takes the folder of the running executable as the program folder, so the host has
    // to run from a copy there.
    if (!harness::CopyFromBesideTestExecutable("driverbinding_host.exe", program_.Path())) {
        ADD_FAILURE() << "cannot copy the host: " << GetLastError();
        return {};
    }
    const std::string commandLine =
        harness::Quoted(host) + " " + mode + " " + harness::Quoted(reportPath) + " " + moreArguments;
    // The host inherits this process's environment when it starts, so the prefix must be in place
    // before the run.
    PathPrefix pathPrefix(path_.Path());
    const harness::RunOutcome run = harness::RunToTheEnd(commandLine, current_.Path(), 20000, CREATE_NO_WINDOW);
    if (!run.Started) {
        ADD_FAILURE() << "cannot start the host: " << run.StartError;
        return {};
    }
    // These checks do not leave the function, so whatever the host managed to write is still
    // returned for comparison.
    EXPECT_TRUE(run.EndedInTime) << "the host ends by itself";
    EXPECT_EQ(run.ExitCode, 0u) << "the host's exit code";

    std::ifstream report(reportPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(report, line);) {
        line = ReplaceIgnoringCase(line, program_.Path(), "<program>\\");
        line = ReplaceIgnoringCase(line, current_.Path(), "<current>\\");
        lines.push_back(ReplaceIgnoringCase(line, path_.Path(), "<path>\\"));
    }
    return lines;
}

} // namespace hostrun
