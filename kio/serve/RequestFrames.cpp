#include "RequestFrames.h"

#include <modbus.h>

namespace kio::serve {

namespace {

// Where the length field ends: the request is that many bytes and the length.
constexpr size_t LengthFieldEnd = 6;
// A unit identifier and a function code.
constexpr uint16_t ShortestLength = 2;
constexpr uint16_t LongestLength = MODBUS_TCP_MAX_ADU_LENGTH - LengthFieldEnd;
// Exception replies carry the request's function code plus this.
constexpr uint8_t FirstExceptionFunction = 0x80;
// Taken bytes are dropped from the buffer once they are this many, so that it neither grows nor moves for every
// request.
constexpr size_t CompactAfter = 4096;

} // namespace

void RequestFrames::Append(const uint8_t* bytes, size_t count) {
    if (FFault != StreamFault::None)
        return;
    if (FStart == FBytes.size()) {
        FBytes.clear();
        FStart = 0;
    } else if (FStart >= CompactAfter) {
        FBytes.erase(FBytes.begin(), FBytes.begin() + static_cast<std::ptrdiff_t>(FStart));
        FStart = 0;
    }
    FBytes.insert(FBytes.end(), bytes, bytes + count);
}

std::optional<std::vector<uint8_t>> RequestFrames::Next() {
    if (FFault != StreamFault::None || Held() < LengthFieldEnd)
        return std::nullopt;
    const uint8_t* header = FBytes.data() + FStart;
    const uint16_t protocol = static_cast<uint16_t>(MODBUS_GET_INT16_FROM_INT8(header, 2));
    const uint16_t length = static_cast<uint16_t>(MODBUS_GET_INT16_FROM_INT8(header, 4));
    if (protocol != 0) {
        FFault = StreamFault::ProtocolIdentifier;
        FFaultValue = protocol;
        return std::nullopt;
    }
    if (length < ShortestLength || length > LongestLength) {
        FFault = StreamFault::Length;
        FFaultValue = length;
        return std::nullopt;
    }
    const size_t whole = LengthFieldEnd + length;
    if (Held() < whole)
        return std::nullopt;
    const uint8_t function = header[MbapHeaderLength];
    if (function >= FirstExceptionFunction) {
        FFault = StreamFault::FunctionCode;
        FFaultValue = function;
        return std::nullopt;
    }
    std::vector<uint8_t> request(header, header + whole);
    FStart += whole;
    return request;
}

} // namespace kio::serve
