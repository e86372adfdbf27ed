/*
 * Turns a request PDU into reads and switches of the board in two stages. Check first yields an
 * exception code from the PDU alone; a request that passes then either reads the board or has
 * AskedBy translate it into states per output. AskedBy relies on Check for lengths and ranges and
 * tests nothing itself, so the order matters. Coil writes and register writes end up in the same
 * form, which Switch hands on as one verified write. NewMapping and ShowStates serve the reply
 * afterwards.
 */
#include "RegisterMap.h"

namespace kio::serve {

namespace {

constexpr int Outputs = board::SignalsPerDirection;
constexpr int Inputs = board::SignalsPerDirection;
constexpr int InputRegisters = 2;
constexpr int HoldingRegisters = 1;
constexpr uint16_t CoilOn = 0xFF00;
constexpr uint16_t CoilOff = 0x0000;
// Function code, address and quantity (or value): every request but the multiple writes is exactly this.
constexpr size_t FixedPduLength = 5;
// A multiple write's values begin after its byte count.
constexpr size_t ValuesOffset = 6;

// The state asked for each output a write addresses.
using AskedStates = board::AskedOutputs;

// High byte first: the bytes FF 00 give 0xFF00. There is no bounds check, so the length must have
// been tested before.
uint16_t WordAt(const uint8_t* pdu, size_t offset) {
    return static_cast<uint16_t>(MODBUS_GET_INT16_FROM_INT8(pdu, offset));
}

bool IsWrite(int function) {
    return function == MODBUS_FC_WRITE_SINGLE_COIL || function == MODBUS_FC_WRITE_SINGLE_REGISTER ||
           function == MODBUS_FC_WRITE_MULTIPLE_COILS || function == MODBUS_FC_WRITE_MULTIPLE_REGISTERS;
}

// 0 when `quantity` items from `address` lie within the `count` the map has.
int AddressCheck(int address, int quantity, int count) {
    // The sum is made in int, so address 65535 with quantity 1 gives 65536 and is refused instead
    // of wrapping to 0.
    return address + quantity <= count ? 0 : MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS;
}

// A read of `quantity` items (1 to `most`) from `count` items.
int ReadCheck(const uint8_t* pdu, size_t length, int most, int count) {
    if (length != FixedPduLength)
        return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
    const int quantity = WordAt(pdu, 3);
    // Only the protocol's own limit is tested here: 2001 coils are an illegal value, while 17
    // coils from address 0 pass this line and fail as an illegal address.
    if (quantity < 1 || quantity > most)
        return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
    return AddressCheck(WordAt(pdu, 1), quantity, count);
}

// A multiple write of `quantity` items (1 to `most`) whose values take `bytesPerItems(quantity)` bytes.
template <typename ByteCount>
int MultipleWriteCheck(const uint8_t* pdu, size_t length, int most, int count, ByteCount bytesFor) {
    // Must come before the byte count at offset 5 is read.
    if (length < ValuesOffset)
        return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
    const int quantity = WordAt(pdu, 3);
    const size_t byteCount = pdu[5];
    // The byte count has to agree with both the quantity and the real length; this keeps AskedBy
    // from reading values past the end of the PDU.
    if (quantity < 1 || quantity > most || byteCount != bytesFor(quantity) || length != ValuesOffset + byteCount)
        return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
    return AddressCheck(WordAt(pdu, 1), quantity, count);
}

// Coils are packed eight to a byte, rounded up: 10 coils take (10 + 7) / 8 = 2 bytes.
size_t CoilBytes(int quantity) {
    return static_cast<size_t>((quantity + 7) / 8);
}

size_t RegisterBytes(int quantity) {
    return static_cast<size_t>(2 * quantity);
}

// The exception the request earns before anything is done, or 0.
int Check(const uint8_t* pdu, size_t length, bool readOnly) {
    const int function = pdu[0];
    // Tested ahead of the length and address, so a malformed write is also answered as an illegal
    // function when read-only.
    if (readOnly && IsWrite(function))
        return MODBUS_EXCEPTION_ILLEGAL_FUNCTION;
    switch (function) {
    case MODBUS_FC_READ_COILS:
        return ReadCheck(pdu, length, MODBUS_MAX_READ_BITS, Outputs);
    case MODBUS_FC_READ_DISCRETE_INPUTS:
        return ReadCheck(pdu, length, MODBUS_MAX_READ_BITS, Inputs);
    case MODBUS_FC_READ_HOLDING_REGISTERS:
        return ReadCheck(pdu, length, MODBUS_MAX_READ_REGISTERS, HoldingRegisters);
    case MODBUS_FC_READ_INPUT_REGISTERS:
        return ReadCheck(pdu, length, MODBUS_MAX_READ_REGISTERS, InputRegisters);
    case MODBUS_FC_WRITE_SINGLE_COIL: {
        if (length != FixedPduLength)
            return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
        const uint16_t value = WordAt(pdu, 3);
        if (value != CoilOn && value != CoilOff)
            return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
        return AddressCheck(WordAt(pdu, 1), 1, Outputs);
    }
    case MODBUS_FC_WRITE_SINGLE_REGISTER:
        if (length != FixedPduLength)
            return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
        // The value needs no check, since any 16-bit word is a valid on-mask.
        return AddressCheck(WordAt(pdu, 1), 1, HoldingRegisters);
    case MODBUS_FC_WRITE_MULTIPLE_COILS:
        return MultipleWriteCheck(pdu, length, MODBUS_MAX_WRITE_BITS, Outputs, CoilBytes);
    case MODBUS_FC_WRITE_MULTIPLE_REGISTERS:
        return MultipleWriteCheck(pdu, length, MODBUS_MAX_WRITE_REGISTERS, HoldingRegisters, RegisterBytes);
    default:
        return MODBUS_EXCEPTION_ILLEGAL_FUNCTION;
    }
}

// A mask sets an entry for every output, so a 0 bit asks for off: 0x0005 asks outputs 0 and 2 on
// and the rest off.
AskedStates FromOnMask(uint16_t mask) {
    AskedStates asked;
    for (int output = 0; output < Outputs; ++output)
        asked[output] = (mask >> output & 1) != 0;
    return asked;
}

// What a checked write asks of each output.
AskedStates AskedBy(const uint8_t* pdu) {
    const int address = WordAt(pdu, 1);
    AskedStates asked;
    switch (pdu[0]) {
    case MODBUS_FC_WRITE_SINGLE_COIL:
        asked[address] = WordAt(pdu, 3) == CoilOn;
        break;
    case MODBUS_FC_WRITE_MULTIPLE_COILS: {
        const int quantity = WordAt(pdu, 3);
        uint8_t coils[Outputs] = {};
        // Unpacks the lowest bit first into one byte per coil. With address 4, quantity 3 and
        // value byte 0x05, outputs 4 and 6 are asked on and 5 off. Check has limited the quantity
        // to what the array holds.
        modbus_set_bits_from_bytes(coils, 0, static_cast<unsigned int>(quantity), pdu + ValuesOffset);
        for (int i = 0; i < quantity; ++i)
            asked[address + i] = coils[i] != 0;
        break;
    }
    case MODBUS_FC_WRITE_SINGLE_REGISTER:
        asked = FromOnMask(WordAt(pdu, 3));
        break;
    case MODBUS_FC_WRITE_MULTIPLE_REGISTERS:
        // The map has a single holding register, so a checked request carries exactly one value,
        // the whole mask.
        asked = FromOnMask(WordAt(pdu, ValuesOffset));
        break;
    }
    return asked;
}

// Reads the board into the outcome; false, with a server device failure, when the read failed.
bool ReadInto(RequestOutcome& outcome, BoardAccess& board) {
    const board::SignalRead read = board.Read();
    if (!read.States) {
        outcome.Exception = MODBUS_EXCEPTION_SLAVE_OR_SERVER_FAILURE;
        outcome.ReadFailure = read.Result;
        return false;
    }
    outcome.Read = true;
    outcome.States = *read.States;
    return true;
}

// Everything the write reports is copied even when it failed, so that the log can still name the
// outputs that were switched before the failure.
void Switch(RequestOutcome& outcome, const AskedStates& asked, BoardAccess& board) {
    board::VerifiedWrite write = board::SwitchOutputs(asked, board);
    if (!write.Succeeded())
        outcome.Exception = MODBUS_EXCEPTION_SLAVE_OR_SERVER_FAILURE;
    outcome.Read = write.Read;
    outcome.States = write.States;
    outcome.ReadFailure = write.ReadFailure;
    outcome.Switches = std::move(write.Switches);
    outcome.NotFollowed = std::move(write.NotFollowed);
}

} // namespace

RequestOutcome AnswerRequest(const uint8_t* pdu, size_t length, BoardAccess& board, bool readOnly) {
    RequestOutcome outcome;
    // An empty PDU has no function code, and Check reads it without looking at the length.
    outcome.Exception = length == 0 ? MODBUS_EXCEPTION_ILLEGAL_FUNCTION : Check(pdu, length, readOnly);
    if (outcome.Exception != 0)
        return outcome;
    if (IsWrite(pdu[0]))
        Switch(outcome, AskedBy(pdu), board);
    else
        ReadInto(outcome, board);
    return outcome;
}

modbus_mapping_t* NewMapping() {
    // libmodbus takes the holding registers before the input registers.
    return modbus_mapping_new(Outputs, Inputs, HoldingRegisters, InputRegisters);
}

// Fills every table whatever the request asked for. It writes without checking sizes, so the
// mapping must be as large as one from NewMapping.
void ShowStates(const board::SignalStates& states, modbus_mapping_t& mapping) {
    for (int n = 0; n < board::SignalsPerDirection; ++n) {
        mapping.tab_bits[n] = states.IsOn(n) ? 1 : 0;
        mapping.tab_input_bits[n] = states.IsHigh(n) ? 1 : 0;
    }
    mapping.tab_input_registers[0] = states.OutputWord();
    mapping.tab_input_registers[1] = states.InputWord();
    mapping.tab_registers[0] = states.OnMask();
}

} // namespace kio::serve
