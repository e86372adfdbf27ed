// TRELUSB.dll: the board maker's USB device library. IoBench binds it at run time and looks these four calls
// up by name; the simulated board exports them as TRELUSB.def lists them.
//
// Every call uses the C calling convention (the caller removes the arguments); every integer argument
// and result is 32 bits wide. Results: 0 means success, any other value means failure.
//
// Device indices 0 to 31 address the devices that GetDevices reports. Index -3 lets the library
// choose: it designates the single supported board when exactly one is present; otherwise every call
// with -3 fails, so QueryDeviceInfo(-3, ...) tells whether the caller has to let the user choose.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The device index that asks the library to designate the board itself.
#define TRELUSB_DESIGNATED_DEVICE (-3)

// Device mask: bit i set means that a device is present at index i.
int32_t __cdecl GetDevices(void);

// Fills the product identifier, and the device name into `name`. `*nameLength` is the size of `name` on
// entry and the length of the name on return; at most the entry size is written and no terminator is
// promised. Every pointer may be null (information not wanted); `reserved1` and `reserved2` carry
// information this system never asks for and are always passed as null.
int32_t __cdecl QueryDeviceInfo(int32_t index, int32_t* productId, int32_t* nameLength, char* name, void* reserved1,
                                void* reserved2);

// Reads back all signals into exactly 4 bytes: byte 0 outputs 0-7, byte 1 outputs 8-15, byte 2 inputs
// 0-7, byte 3 inputs 8-15, least significant bit first. An output bit is 0 when its relay or FET is
// energized, 1 when de-energized; an input bit is 1 when the input is high. On failure the 4 bytes
// hold no defined value.
int32_t __cdecl DIO_ReadAll(int32_t index, uint8_t* buffer);

// Sets one output (0 to 15): value 0 energizes the relay or FET, -1 (all bits set) de-energizes it.
int32_t __cdecl DIO_Write1(int32_t index, int32_t output, int32_t value);

#ifdef __cplusplus
}
#endif
