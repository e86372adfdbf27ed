#include "DeviceIdentification.h"

#include "board/DeviceLine.h"

#include <modbus.h>

#include <algorithm>

namespace kio::serve {

namespace {

constexpr uint8_t MeiReadDeviceIdentification = 0x0E;
// Function code, MEI type, read device id code, object id.
constexpr size_t RequestLength = 4;

enum ReadDeviceIdCode : uint8_t {
    BasicStream = 0x01,
    RegularStream = 0x02,
    ExtendedStream = 0x03,
    Individual = 0x04,
};

// Regular identification, stream and individual access.
constexpr uint8_t ConformityLevel = 0x82;
constexpr uint8_t MoreFollows = 0xFF;
constexpr uint8_t NoMoreFollows = 0x00;
// Function code, MEI type, read device id code, conformity level, more follows, next object id, number of objects.
constexpr size_t ReplyHeaderLength = 7;
// An object's id and length before its value.
constexpr size_t ObjectHeaderLength = 2;
constexpr size_t LongestPdu = MODBUS_TCP_MAX_ADU_LENGTH - 7;
// The longest value that fits a reply of its own.
constexpr size_t LongestValue = LongestPdu - ReplyHeaderLength - ObjectHeaderLength;

// The last object a stream of the code goes to.
uint8_t LastOfStream(uint8_t code) {
    return code == BasicStream ? MajorMinorRevision : UserApplicationName;
}

const IdentificationObject* Find(const std::vector<IdentificationObject>& objects, uint8_t id) {
    const auto found =
        std::find_if(objects.begin(), objects.end(), [id](const IdentificationObject& o) { return o.Id == id; });
    return found == objects.end() ? nullptr : &*found;
}

void Append(std::vector<uint8_t>& pdu, const IdentificationObject& object) {
    const size_t length = std::min(object.Value.size(), LongestValue);
    pdu.push_back(object.Id);
    pdu.push_back(static_cast<uint8_t>(length));
    pdu.insert(pdu.end(), object.Value.begin(), object.Value.begin() + static_cast<std::ptrdiff_t>(length));
}

} // namespace

std::vector<IdentificationObject> KioIdentification(const std::string& boardName, int32_t productId,
                                                    const std::string& kioVersion) {
    return {
        {VendorName, "Korvel"},
        {ProductCode, boardName},
        {MajorMinorRevision, kioVersion},
        {ProductName, "kio"},
        {ModelName, "product " + board::ProductIdText(productId)},
        {UserApplicationName, "kio serve"},
    };
}

int IdentificationRequestCheck(const uint8_t* pdu, size_t length) {
    if (length >= 2 && pdu[1] != MeiReadDeviceIdentification)
        return MODBUS_EXCEPTION_ILLEGAL_FUNCTION;
    if (length != RequestLength)
        return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
    if (pdu[2] < BasicStream || pdu[2] > Individual)
        return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
    return 0;
}

IdentificationAnswer AnswerIdentification(const uint8_t* pdu, const std::vector<IdentificationObject>& objects) {
    const uint8_t code = pdu[2];
    const uint8_t asked = pdu[3];
    IdentificationAnswer answer;
    answer.Pdu = {
        DeviceIdentificationFunction, MeiReadDeviceIdentification, code, ConformityLevel, NoMoreFollows, 0, 0};
    std::vector<uint8_t>& reply = answer.Pdu;
    if (code == Individual) {
        const IdentificationObject* object = Find(objects, asked);
        if (!object) {
            answer.Exception = MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS;
            answer.Pdu.clear();
            return answer;
        }
        Append(reply, *object);
        reply[6] = 1;
        return answer;
    }
    const uint8_t last = LastOfStream(code);
    const uint8_t first = asked <= last && Find(objects, asked) ? asked : uint8_t{VendorName};
    for (const IdentificationObject& object : objects) {
        if (object.Id < first || object.Id > last)
            continue;
        if (reply.size() + ObjectHeaderLength + std::min(object.Value.size(), LongestValue) > LongestPdu) {
            reply[4] = MoreFollows;
            reply[5] = object.Id;
            break;
        }
        Append(reply, object);
        ++reply[6];
    }
    return answer;
}

} // namespace kio::serve
