/*
 * Feeds Modbus TCP byte streams to RequestFrames in pieces of different sizes and checks which
 * requests come out. Append adds bytes, Next takes out one whole request or gives nothing, and
 * Held counts the bytes still waiting. Bytes that cannot be a request set a fault, after which
 * Next gives nothing more.
 */
#include "kio/serve/RequestFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kio::serve::RequestFrames;
using kio::serve::StreamFault;
using Bytes = std::vector<uint8_t>;

// A read of 16 coils with transaction `transaction`.
Bytes ReadCoils(uint8_t transaction) {
    // The length field, 6, counts what follows it: the unit identifier and five bytes of request.
    // With the six bytes up to and including the length, the frame is 12 bytes long.
    return {0, transaction, 0, 0, 0, 6, 1, 1, 0, 0, 0, 16};
}

void Append(RequestFrames& frames, const Bytes& bytes) {
    frames.Append(bytes.data(), bytes.size());
}

TEST(RequestFramesTest, GivesARequestOnlyOnceItIsWhole) {
    RequestFrames frames;
    const Bytes request = ReadCoils(1);
    // Stops one byte short, after 11 of the 12 bytes.
    for (size_t n = 0; n + 1 < request.size(); ++n) {
        frames.Append(&request[n], 1);
        EXPECT_FALSE(frames.Next()) << n + 1 << " bytes";
    }
    frames.Append(&request.back(), 1);
    EXPECT_EQ(frames.Next(), request);
    EXPECT_EQ(frames.Held(), 0u);
}

TEST(RequestFramesTest, CutsRequestsByTheirLengthFieldInOrder) {
    RequestFrames frames;
    // An unknown function with data, as long as its length says, and two reads behind it in one piece.
    const Bytes unknown = {0, 9, 0, 0, 0, 6, 1, 0x63, 0, 0, 0, 16};
    Bytes stream = unknown;
    for (uint8_t transaction : {2, 3}) {
        const Bytes read = ReadCoils(transaction);
        stream.insert(stream.end(), read.begin(), read.end());
    }
    // Three bytes of a fourth request end before its length field. They stay held and are no
    // fault.
    stream.insert(stream.end(), {0, 4, 0});
    Append(frames, stream);
    EXPECT_EQ(frames.Next(), unknown);
    EXPECT_EQ(frames.Next(), ReadCoils(2));
    EXPECT_EQ(frames.Next(), ReadCoils(3));
    EXPECT_FALSE(frames.Next());
    EXPECT_EQ(frames.Held(), 3u);
    EXPECT_EQ(frames.Fault(), StreamFault::None);
}

// A valid length is 2 to 254: at least the unit identifier and a function code. Bad lengths are
// found from the first six bytes alone, without waiting for a body. Function 0x81 has the top bit
// set, which marks an exception reply and not a request.
TEST(RequestFramesTest, StopsAtBytesThatAreNotRequests) {
    struct FaultCase {
        const char* what;
        Bytes bytes;
        StreamFault fault;
        uint16_t value;
    };
    const std::vector<FaultCase> cases = {
        {"protocol identifier 1", {0, 1, 0, 1, 0, 6, 1, 1, 0, 0, 0, 16}, StreamFault::ProtocolIdentifier, 1},
        {"length 0", {0, 1, 0, 0, 0, 0}, StreamFault::Length, 0},
        {"length 1", {0, 1, 0, 0, 0, 1, 1}, StreamFault::Length, 1},
        {"length 255", {0, 1, 0, 0, 0, 255}, StreamFault::Length, 255},
        {"length 65535", {0, 1, 0, 0, 0xFF, 0xFF}, StreamFault::Length, 65535},
        {"function 0x81", {0, 1, 0, 0, 0, 3, 1, 0x81, 2}, StreamFault::FunctionCode, 0x81},
    };
    for (const FaultCase& fault : cases) {
        RequestFrames frames;
        Append(frames, fault.bytes);
        EXPECT_FALSE(frames.Next()) << fault.what;
        EXPECT_EQ(frames.Fault(), fault.fault) << fault.what;
        EXPECT_EQ(frames.FaultValue(), fault.value) << fault.what;
        Append(frames, ReadCoils(2));
        EXPECT_FALSE(frames.Next()) << fault.what << ": nothing after a fault";
    }
}

TEST(RequestFramesTest, TheLongestRequestFits) {
    RequestFrames frames;
    Bytes longest = {0, 1, 0, 0, 0, 254, 1, 16};
    // 260 bytes are the six up to the length field and the 254 it announces.
    longest.resize(260, 0);
    Append(frames, longest);
    EXPECT_EQ(frames.Next(), longest);
}

TEST(RequestFramesTest, KeepsOnlyWhatIsNotTakenOverManyRequests) {
    RequestFrames frames;
    const Bytes request = ReadCoils(7);
    for (int n = 0; n < 1000; ++n) {
        // Each piece ends within the next request, so the buffer is never empty between requests.
        Append(frames, Bytes(request.begin() + (n == 0 ? 0 : 5), request.end()));
        // Round 0 appends 12 and 5 bytes; each later round completes the held 5 with 7 more and
        // adds another 5. Taking one request of 12 therefore leaves 5 each time.
        Append(frames, Bytes(request.begin(), request.begin() + 5));
        ASSERT_EQ(frames.Next(), request) << n;
        ASSERT_EQ(frames.Held(), 5u);
    }
}

} // namespace
