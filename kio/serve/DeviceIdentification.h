// Read Device Identification (function 43, MEI type 14), which SCADA tools send to learn what a device is. kio serve
// answers the basic objects and the regular ones it can fill truly, in stream access (read device id codes 01 to 03)
// and individual access (04), at conformity level 0x82. libmodbus does not answer function 43 itself, so the reply
// PDU is built here and sent beside libmodbus' own replies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kio::serve {

constexpr uint8_t DeviceIdentificationFunction = 0x2B;

enum IdentificationObjectId : uint8_t {
    VendorName = 0x00,
    ProductCode = 0x01,
    MajorMinorRevision = 0x02,
    VendorUrl = 0x03,
    ProductName = 0x04,
    ModelName = 0x05,
    UserApplicationName = 0x06,
};

struct IdentificationObject {
    uint8_t Id = 0;
    std::string Value;
};

// What kio serve identifies itself with, in increasing id order: VendorName "Korvel", ProductCode the board's name as
// the USB library reports it, MajorMinorRevision kio's version, ProductName "kio", ModelName the board's product
// identifier ("product 0x8011") and UserApplicationName "kio serve". There is no VendorUrl to give.
std::vector<IdentificationObject> KioIdentification(const std::string& boardName, int32_t productId,
                                                    const std::string& kioVersion);

// The exception a function 43 request earns before any object is looked at, or 0: 01 (illegal function) for an MEI
// type other than 14, 03 (illegal data value) for a PDU that is not four bytes or a read device id code outside 01
// to 04.
int IdentificationRequestCheck(const uint8_t* pdu, size_t length);

struct IdentificationAnswer {
    // MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS for individual access to an object there is not; 0 for a reply.
    int Exception = 0;
    // The reply's PDU, function code first.
    std::vector<uint8_t> Pdu;
};

// Answers a request that passed IdentificationRequestCheck from `objects` (in increasing id order). A stream begins
// at the object asked for, or at object 0 when the stream holds no such object; it goes on through the regular
// objects (code 02 and 03: there are no extended ones) or the basic ones (01), as many as one PDU holds, "more
// follows" and the next object's id telling where to go on.
IdentificationAnswer AnswerIdentification(const uint8_t* pdu, const std::vector<IdentificationObject>& objects);

} // namespace kio::serve
