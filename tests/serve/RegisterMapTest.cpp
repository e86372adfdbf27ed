/*
 * Sends raw Modbus requests to AnswerRequest and checks both the outcome and what reached the
 * board. Answer passes each request on with a RecordingBoard, which keeps the output and input
 * bytes in memory and logs every read and write in order. The log is what shows that a refused
 * request never touched the board and that a write is followed by one read-back. The flags on the
 * board make reads or writes fail, or make writes succeed without effect.
 */
#include "kio/serve/RegisterMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kio::serve::AnswerRequest;
using kio::serve::RequestOutcome;

// A board in memory that records its calls: "read", "write 3 on".
class RecordingBoard : public kio::serve::BoardAccess {
public:
    // The call is logged before the failure check, so a read that fails still counts in Calls. A
    // failed read gives status 2 and no states at all.
    board::SignalRead Read() override {
        Calls.push_back("read");
        if (ReadFails)
            return {2, std::nullopt};
        return {0, board::SignalStates(Bytes)};
    }

    // Logs the attempt first, so failed and stuck writes show up in Calls too. A failed or stuck
    // write leaves Bytes as they were.
    int32_t Write(int output, bool on) override {
        Calls.push_back("write " + std::to_string(output) + (on ? " on" : " off"));
        if (WriteFails)
            return 2;
        if (!Stuck) {
            const int byte = output / 8;
            const uint8_t bit = static_cast<uint8_t>(1 << output % 8);
            // Outputs are active low: on clears the data bit and off sets it. Output 9 is bit 1 of
            // byte 1, so switching it on turns 0xFF into 0xFD.
            Bytes[byte] = static_cast<uint8_t>(on ? Bytes[byte] & ~bit : Bytes[byte] | bit);
        }
        return 0;
    }

    // Outputs 0 to 15 off (data bits 1), inputs as given.
    board::ReadBackBuffer Bytes{0xFF, 0xFF, 0x34, 0x12};
    bool ReadFails = false;
    bool WriteFails = false;
    // Writes succeed but the outputs do not follow.
    bool Stuck = false;
    std::vector<std::string> Calls;
};

// The request starts at the function code, without the TCP header, and is writable unless a test
// says otherwise.
RequestOutcome Answer(RecordingBoard& board, const std::vector<uint8_t>& pdu, bool readOnly = false) {
    return AnswerRequest(pdu.data(), pdu.size(), board, readOnly);
}

// One request that must be refused; what labels the case in a failure message.
struct RefusedCase {
    const char* what;
    std::vector<uint8_t> pdu;
    bool readOnly;
    int exception;
};

// The cases also fix the order of the checks. A read-only server refuses a write by its function
// before looking at the address, so coil 16 gives an illegal function there. Next comes the
// quantity or value, and the address last: 0x07D1 is 2001 coils, one over the protocol's limit of
// 2000, and is reported as a bad value even from address 16. Addresses and quantities are sent
// high byte first.
TEST(RegisterMapTest, RefusesWhatTheMapDoesNotHoldBeforeTouchingTheBoard) {
    const std::vector<RefusedCase> cases = {
        {"coil 16", {1, 0, 16, 0, 1}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS},
        {"coils 15 and 16", {1, 0, 15, 0, 2}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS},
        {"no coil", {1, 0, 0, 0, 0}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"2001 coils", {1, 0, 0, 0x07, 0xD1}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"2001 coils from 16: the quantity is checked first",
         {1, 0, 16, 0x07, 0xD1},
         false,
         MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"discrete input 16", {2, 0, 16, 0, 1}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS},
        {"holding register 1", {3, 0, 1, 0, 1}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS},
        {"input registers 1 and 2", {4, 0, 1, 0, 2}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS},
        {"a read one byte short", {1, 0, 0, 0}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"a read one byte long", {1, 0, 0, 0, 1, 0}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"coil value 0x1234", {5, 0, 3, 0x12, 0x34}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"coil value 0x00FF", {5, 0, 3, 0x00, 0xFF}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"write coil 16", {5, 0, 16, 0xFF, 0}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS},
        {"write holding register 1", {6, 0, 1, 0, 1}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS},
        {"16 coils in 3 bytes", {15, 0, 0, 0, 16, 3, 0xFF, 0xFF, 0xFF}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"16 coils, 2 bytes announced, 1 sent", {15, 0, 0, 0, 16, 2, 0xFF}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"no coils written", {15, 0, 0, 0, 0, 0}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"coils 8 to 23", {15, 0, 8, 0, 16, 2, 0xFF, 0xFF}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS},
        {"two holding registers", {16, 0, 0, 0, 2, 4, 0, 1, 0, 2}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS},
        {"a register in 4 bytes", {16, 0, 0, 0, 1, 4, 0, 1, 0, 2}, false, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"function 7", {7}, false, MODBUS_EXCEPTION_ILLEGAL_FUNCTION},
        {"function 23", {23, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 1}, false, MODBUS_EXCEPTION_ILLEGAL_FUNCTION},
        {"no function at all", {}, false, MODBUS_EXCEPTION_ILLEGAL_FUNCTION},
        {"read-only: write coil", {5, 0, 3, 0xFF, 0}, true, MODBUS_EXCEPTION_ILLEGAL_FUNCTION},
        {"read-only: write coil 16", {5, 0, 16, 0xFF, 0}, true, MODBUS_EXCEPTION_ILLEGAL_FUNCTION},
        {"read-only: write register", {6, 0, 0, 0xFF, 0xFF}, true, MODBUS_EXCEPTION_ILLEGAL_FUNCTION},
        {"read-only: write coils", {15, 0, 0, 0, 1, 1, 1}, true, MODBUS_EXCEPTION_ILLEGAL_FUNCTION},
        {"read-only: write registers", {16, 0, 0, 0, 1, 2, 0, 1}, true, MODBUS_EXCEPTION_ILLEGAL_FUNCTION},
    };
    for (const RefusedCase& refused : cases) {
        // A new board for each case, so that an empty log speaks for this request alone.
        RecordingBoard board;
        const RequestOutcome outcome = Answer(board, refused.pdu, refused.readOnly);
        EXPECT_EQ(outcome.Exception, refused.exception) << refused.what;
        EXPECT_TRUE(board.Calls.empty()) << refused.what;
    }
}

// Functions 1 to 4 each cost exactly one board read, whatever the number of items: both input
// registers of the last request come from the same read and so cannot disagree in time.
TEST(RegisterMapTest, ReadsTheBoardOnceForEveryRead) {
    RecordingBoard board;
    board.Bytes = {0xF7, 0x7F, 0x34, 0x12};
    for (const std::vector<uint8_t>& pdu :
         std::vector<std::vector<uint8_t>>{{1, 0, 0, 0, 16}, {2, 0, 15, 0, 1}, {3, 0, 0, 0, 1}, {4, 0, 0, 0, 2}}) {
        // The board is shared by the four requests, so the log of the one before has to go first.
        board.Calls.clear();
        const RequestOutcome outcome = Answer(board, pdu);
        // The cast prints the function code as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(board.Calls, std::vector<std::string>{"read"}) << int(pdu[0]);
        EXPECT_TRUE(outcome.Read);
    }
}

// The low byte comes first in the read-back: 0xF7, 0x7F is output data 0x7FF7, whose two zero bits
// are outputs 3 and 15, and 0x34, 0x12 is input data 0x1234.
TEST(RegisterMapTest, ReplyValuesFollowTheReadBack) {
    board::ReadBackBuffer bytes{0xF7, 0x7F, 0x34, 0x12};
    modbus_mapping_t* mapping = kio::serve::NewMapping();
    ASSERT_NE(mapping, nullptr);
    kio::serve::ShowStates(board::SignalStates(bytes), *mapping);
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(mapping->tab_bits[n], n == 3 || n == 15 ? 1 : 0) << "coil " << n;
        EXPECT_EQ(mapping->tab_input_bits[n], 0x1234 >> n & 1) << "discrete input " << n;
    }
    // Input register 0 shows the output data as read, active low, while holding register 0 below
    // shows its inverse, the on-mask: ~0x7FF7 in 16 bits is 0x8008.
    EXPECT_EQ(mapping->tab_input_registers[0], 0x7FF7);
    EXPECT_EQ(mapping->tab_input_registers[1], 0x1234);
    EXPECT_EQ(mapping->tab_registers[0], 0x8008);
    EXPECT_EQ(mapping->nb_bits, 16);
    EXPECT_EQ(mapping->nb_input_bits, 16);
    EXPECT_EQ(mapping->nb_registers, 1);
    EXPECT_EQ(mapping->nb_input_registers, 2);
    // The value checks above do not end the test when they fail, so the mapping is freed in that
    // case too.
    modbus_mapping_free(mapping);
}

struct WriteCase {
    const char* what;
    std::vector<uint8_t> pdu;
    std::vector<std::string> calls;
};

// Writes go out in ascending order and only for outputs that change. With 0 and 9 on, the request
// for 1 and 15 switches 0, 1, 9 and 15. When nothing differs, the first read is the only call and
// no read-back follows.
TEST(RegisterMapTest, WritesSwitchOnlyOutputsThatDifferThenReadBackOnce) {
    // Outputs 0 and 9 on at the start.
    const std::vector<WriteCase> cases = {
        {"coil 3 on", {5, 0, 3, 0xFF, 0}, {"read", "write 3 on", "read"}},
        {"coil 0 on, as it is", {5, 0, 0, 0xFF, 0}, {"read"}},
        {"coil 0 off", {5, 0, 0, 0, 0}, {"read", "write 0 off", "read"}},
        {"coils 8 to 10 on", {15, 0, 8, 0, 3, 1, 0x07}, {"read", "write 8 on", "write 10 on", "read"}},
        {"16 coils: 1 and 15 on",
         {15, 0, 0, 0, 16, 2, 0x02, 0x80},
         {"read", "write 0 off", "write 1 on", "write 9 off", "write 15 on", "read"}},
        {"on-mask 0x0201, as it is", {6, 0, 0, 0x02, 0x01}, {"read"}},
        {"on-mask 0x8000", {6, 0, 0, 0x80, 0x00}, {"read", "write 0 off", "write 9 off", "write 15 on", "read"}},
        {"on-mask 0x0003 by function 16",
         {16, 0, 0, 0, 1, 2, 0x00, 0x03},
         {"read", "write 1 on", "write 9 off", "read"}},
    };
    for (const WriteCase& write : cases) {
        RecordingBoard board;
        // The zero bits of 0xFE and 0xFD are outputs 0 and 9, which is on-mask 0x0201.
        board.Bytes = {0xFE, 0xFD, 0, 0};
        const RequestOutcome outcome = Answer(board, write.pdu);
        EXPECT_EQ(outcome.Exception, 0) << write.what;
        EXPECT_EQ(board.Calls, write.calls) << write.what;
        EXPECT_EQ(outcome.States, board::SignalStates(board.Bytes)) << write.what << ": the reply shows the read-back";
    }
}

TEST(RegisterMapTest, ABoardThatFailsIsAServerDeviceFailure) {
    RecordingBoard unreadable;
    unreadable.ReadFails = true;
    // A write request is in the list as well, because it reads the board before it decides what to
    // switch.
    for (const std::vector<uint8_t>& pdu : std::vector<std::vector<uint8_t>>{{1, 0, 0, 0, 16}, {5, 0, 3, 0xFF, 0}}) {
        unreadable.Calls.clear();
        const RequestOutcome outcome = Answer(unreadable, pdu);
        EXPECT_EQ(outcome.Exception, MODBUS_EXCEPTION_SLAVE_OR_SERVER_FAILURE);
        EXPECT_EQ(outcome.ReadFailure, 2);
        EXPECT_FALSE(outcome.Read);
        EXPECT_EQ(unreadable.Calls, std::vector<std::string>{"read"}) << "nothing written on a stale state";
    }

    RecordingBoard unswitchable;
    unswitchable.WriteFails = true;
    RequestOutcome outcome = Answer(unswitchable, {5, 0, 3, 0xFF, 0});
    EXPECT_EQ(outcome.Exception, MODBUS_EXCEPTION_SLAVE_OR_SERVER_FAILURE);
    // Ends the test if there is no entry, since the next line indexes the first one.
    ASSERT_EQ(outcome.Switches.size(), 1u);
    EXPECT_EQ(outcome.Switches[0].Result, 2);

    RecordingBoard stuck;
    stuck.Stuck = true;
    // Two coils from address 2 with data bits 0x03 ask for outputs 2 and 3 on. The board accepts
    // both writes but keeps them off, so the read-back names both.
    outcome = Answer(stuck, {15, 0, 2, 0, 2, 1, 0x03});
    EXPECT_EQ(outcome.Exception, MODBUS_EXCEPTION_SLAVE_OR_SERVER_FAILURE);
    EXPECT_EQ(outcome.NotFollowed, (std::vector<int>{2, 3}));
}

} // namespace
