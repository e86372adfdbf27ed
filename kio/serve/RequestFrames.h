// Modbus TCP requests cut out of a connection's byte stream by the length field of their MBAP header, so that a
// request goes on to be answered only once it is whole: a client that sends part of one, or trickles it, holds up
// nothing but its own connection (libmodbus' modbus_receive would wait on the socket for the rest).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kio::serve {

// The MBAP header: transaction identifier, protocol identifier, length, unit identifier. The length counts the unit
// identifier and the PDU (function code and data).
constexpr size_t MbapHeaderLength = 7;

// What makes the rest of a stream unusable: from there on it cannot be told apart into requests.
enum class StreamFault {
    None,
    // The protocol identifier is not 0: these bytes are not Modbus.
    ProtocolIdentifier,
    // The length counts less than a unit identifier and a function code, or more than a request may hold.
    Length,
    // A function code of 128 or more, which only exception replies carry: no reply could name it.
    FunctionCode,
};

class RequestFrames {
public:
    void Append(const uint8_t* bytes, size_t count);

    // The next whole request, MBAP header and PDU, in the order received; nothing while the next one is incomplete,
    // and nothing ever again once the stream has a fault.
    std::optional<std::vector<uint8_t>> Next();

    StreamFault Fault() const { return FFault; }
    // The protocol identifier, length or function code that made the fault.
    uint16_t FaultValue() const { return FFaultValue; }
    // Bytes received that are not yet part of a whole request.
    size_t Held() const { return FBytes.size() - FStart; }

private:
    std::vector<uint8_t> FBytes;
    // Where the next request begins in FBytes; what lies before has been taken.
    size_t FStart = 0;
    StreamFault FFault = StreamFault::None;
    uint16_t FFaultValue = 0;
};

} // namespace kio::serve
