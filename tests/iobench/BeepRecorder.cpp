/*
 * Redirects one entry of the running executable's import table to a recorder for as long as an
 * object lives, then puts the old pointer back. The constructor walks the PE headers to find the
 * entry, and the replacement function reaches the living object's vector through a file-wide
 * pointer. Calls that other modules make through their own import tables are not caught.
 */
#include "BeepRecorder.h"

#include <cstring>
#include <stdexcept>

namespace {

std::vector<UINT>* recording = nullptr;

BOOL WINAPI RecordBeep(UINT type) {
    if (recording)
        recording->push_back(type);
    return TRUE;
}

// The import address table entry through which this executable calls a function of a system DLL.
void** ImportSlot(const char* dll, const char* function) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); module->Name;
         ++module) {
        // DLL names are compared without regard to case, as Windows treats them.
        if (lstrcmpiA(reinterpret_cast<const char*>(base + module->Name), dll) != 0)
            continue;
        // Both arrays run in step: the first still holds the names, while the loader has
        // overwritten the second with the functions' addresses.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // A function imported by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto* named = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

void Replace(void** slot, void* value) {
    DWORD protection = 0;
    // The table may lie in a read-only page, so it is opened for the write and then given its
    // former protection again.
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

} // namespace

BeepRecorder::BeepRecorder() {
    slot_ = ImportSlot("user32.dll", "MessageBeep");
    if (!slot_)
        throw std::runtime_error("this executable does not import MessageBeep");
    original_ = *slot_;
    recording = &beeps_;
    Replace(slot_, reinterpret_cast<void*>(&RecordBeep));
}

BeepRecorder::~BeepRecorder() {
    // The entry goes back first, so that no new call enters the recorder once its vector is gone.
    Replace(slot_, original_);
    recording = nullptr;
}
