#pragma once

#include "harness/TempFolder.h"

#include <string>
#include <vector>

// The binding host (BindingHost.cpp) run in fresh folders of its own: a program folder holding the host, a current
// folder it starts in and a folder put in front of its PATH, each of which may get a stand-in TRELWDM.dll.
namespace hostrun {

enum class Place { ProgramFolder, CurrentFolder, PathFolder };

struct Library {
    const char* variant; // the stand-in's folder name under boardsim/trelwdm/
    Place place;
};

// The full path of a stand-in TRELWDM.dll.
std::string StandIn(const std::string& variant);

class HostFolders {
public:
    std::string FolderOf(Place place) const;

    // Copies each stand-in into its folder as TRELWDM.dll; false if one cannot be copied.
    bool PutInPlace(const std::vector<Library>& libraries) const;

    // Runs the host with its mode, the report's path and `moreArguments`, and returns its report with the three
    // folders written as <program>\, <current>\ and <path>\. A host that fails to start or end by itself, or
    // ends with another exit code than 0, is a test failure.
    std::vector<std::string> RunHost(const std::string& mode, const std::string& moreArguments = std::string()) const;

private:
    harness::TempFolder program_{"prg"};
    harness::TempFolder current_{"cur"};
    harness::TempFolder path_{"pth"};
};

} // namespace hostrun
