/*
 * Checks how a Modbus Read Device Identification request (function 0x2B, MEI type 0x0E) is judged
 * and answered. IdentificationRequestCheck looks at the raw request alone and gives an exception
 * code or 0; AnswerIdentification then builds the reply from the objects that KioIdentification
 * made. The expected replies are put together here byte by byte, independently of the code under
 * test, and compared whole in most cases. A last test follows one stream over three requests, as a
 * client would when a name is too long for one reply.
 */
#include "kio/serve/DeviceIdentification.h"

#include <modbus.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace kio::serve;
using Bytes = std::vector<uint8_t>;

// The tests with ordinary names share this list; the expected objects below spell out the same
// three arguments, so both must change together.
const std::vector<IdentificationObject> Objects = KioIdentification("USB-QUVO-16", 0x8011, "1.2.3");

// One object of a reply: its id, its length and its value.
Bytes Object(uint8_t id, const std::string& value) {
    // Two bytes more than the value, for the id and the length: object 4 with "kio" becomes 04 03
    // 6B 69 6F.
    Bytes bytes(value.size() + 2);
    bytes[0] = id;
    // The length field is one byte, so this helper describes values of at most 255 characters.
    bytes[1] = static_cast<uint8_t>(value.size());
    std::copy(value.begin(), value.end(), bytes.begin() + 2);
    return bytes;
}

// Seven header bytes come before the objects: function, MEI type, the echoed read code, conformity
// level 0x82, "more follows", the next object id and the object count. The basic reply is thus 7 +
// 8 + 13 + 7 = 35 bytes long.
Bytes Reply(uint8_t code, uint8_t moreFollows, uint8_t nextObject, const std::vector<Bytes>& objects) {
    Bytes reply = {0x2B, 0x0E, code, 0x82, moreFollows, nextObject, static_cast<uint8_t>(objects.size())};
    for (const Bytes& object : objects)
        reply.insert(reply.end(), object.begin(), object.end());
    return reply;
}

// The ids leave a gap at 0x03, the optional VendorUrl, which the tests below use as a missing
// object.
const Bytes Vendor = Object(0x00, "Korvel");
const Bytes Code = Object(0x01, "USB-QUVO-16");
const Bytes Revision = Object(0x02, "1.2.3");
const Bytes Product = Object(0x04, "kio");
const Bytes Model = Object(0x05, "product 0x8011");
const Bytes Application = Object(0x06, "kio serve");

// The MEI type is judged before the length: type 13 is an illegal function even with six bytes,
// while a wrong length with type 14 is an illegal data value. An object that does not exist passes
// here, since the check is given no object list.
TEST(DeviceIdentificationTest, RequestsThatEarnAnExceptionBeforeAnyObject) {
    struct CheckCase {
        const char* what;
        Bytes pdu;
        int exception;
    };
    const std::vector<CheckCase> cases = {
        {"basic stream", {0x2B, 0x0E, 1, 0}, 0},
        {"individual access", {0x2B, 0x0E, 4, 6}, 0},
        {"individual access to an object there is not", {0x2B, 0x0E, 4, 0x80}, 0},
        {"MEI type 13 (CANopen)", {0x2B, 0x0D, 1, 0}, MODBUS_EXCEPTION_ILLEGAL_FUNCTION},
        {"MEI type 13 with more bytes", {0x2B, 0x0D, 0, 0, 0, 0}, MODBUS_EXCEPTION_ILLEGAL_FUNCTION},
        {"read device id code 0", {0x2B, 0x0E, 0, 0}, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"read device id code 5", {0x2B, 0x0E, 5, 0}, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"read device id code 0xFF", {0x2B, 0x0E, 0xFF, 0}, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"no object id", {0x2B, 0x0E, 1}, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"a byte too many", {0x2B, 0x0E, 1, 0, 0}, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
        {"the function code alone", {0x2B}, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(IdentificationRequestCheck(c.pdu.data(), c.pdu.size()), c.exception) << c.what;
}

// A stream starting at an id that is missing or outside its category begins again at object 0
// instead of failing. The reply repeats the code asked for, so an extended request gets code 3
// back even though it holds only regular objects.
TEST(DeviceIdentificationTest, StreamsAndIndividualAccess) {
    struct AnswerCase {
        const char* what;
        uint8_t code;
        uint8_t object;
        Bytes reply;
    };
    const std::vector<AnswerCase> cases = {
        {"basic stream from the start", 1, 0, Reply(1, 0, 0, {Vendor, Code, Revision})},
        {"basic stream from object 2", 1, 2, Reply(1, 0, 0, {Revision})},
        {"basic stream from a regular object starts again at 0", 1, 4, Reply(1, 0, 0, {Vendor, Code, Revision})},
        {"regular stream: the basic objects and the regular ones", 2, 0,
         Reply(2, 0, 0, {Vendor, Code, Revision, Product, Model, Application})},
        {"regular stream from object 5", 2, 5, Reply(2, 0, 0, {Model, Application})},
        {"regular stream from the missing VendorUrl starts again at 0", 2, 3,
         Reply(2, 0, 0, {Vendor, Code, Revision, Product, Model, Application})},
        {"regular stream from an unknown object starts again at 0", 2, 0x42,
         Reply(2, 0, 0, {Vendor, Code, Revision, Product, Model, Application})},
        {"extended stream: no extended objects, so the regular ones", 3, 0,
         Reply(3, 0, 0, {Vendor, Code, Revision, Product, Model, Application})},
        {"extended stream from an extended id starts again at 0", 3, 0x80,
         Reply(3, 0, 0, {Vendor, Code, Revision, Product, Model, Application})},
        {"individual VendorName", 4, 0, Reply(4, 0, 0, {Vendor})},
        {"individual ProductCode", 4, 1, Reply(4, 0, 0, {Code})},
        {"individual UserApplicationName", 4, 6, Reply(4, 0, 0, {Application})},
    };
    for (const AnswerCase& c : cases) {
        const Bytes request = {0x2B, 0x0E, c.code, c.object};
        // AnswerIdentification gets a pointer without a length, so the request must first pass the
        // check that fixes its size at four bytes.
        ASSERT_EQ(IdentificationRequestCheck(request.data(), request.size()), 0) << c.what;
        const IdentificationAnswer answer = AnswerIdentification(request.data(), Objects);
        EXPECT_EQ(answer.Exception, 0) << c.what;
        EXPECT_EQ(answer.Pdu, c.reply) << c.what;
    }
}

TEST(DeviceIdentificationTest, IndividualAccessToAnObjectThereIsNotIsAnIllegalDataAddress) {
    // Covers the gap at 3, the first id after the last object, and both ends of the extended
    // range. Unlike a stream, individual access does not fall back to object 0.
    for (uint8_t object : {0x03, 0x07, 0x7F, 0x80, 0xFF}) {
        const Bytes request = {0x2B, 0x0E, 4, object};
        const IdentificationAnswer answer = AnswerIdentification(request.data(), Objects);
        EXPECT_EQ(answer.Exception, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS) << int(object);
        EXPECT_TRUE(answer.Pdu.empty()) << int(object);
    }
}

// A board name as long as the library may report (its buffer holds 256 characters) does not fit one reply beside
// the other objects: the stream stops before it with "more follows" and its id, and the value is cut to what one
// reply holds.
TEST(DeviceIdentificationTest, ALongNameGoesOnInTheNextReply) {
    const std::string longName(256, 'N');
    const std::vector<IdentificationObject> objects = KioIdentification(longName, 0x8011, "1.2.3");
    const Bytes first = {0x2B, 0x0E, 2, 0};
    // The vendor reply takes 15 bytes, which leaves 238 of 253, too few for the cut name's 246.
    EXPECT_EQ(AnswerIdentification(first.data(), objects).Pdu, Reply(2, 0xFF, 1, {Vendor}));

    const Bytes next = {0x2B, 0x0E, 2, 1};
    const Bytes reply = AnswerIdentification(next.data(), objects).Pdu;
    // A TCP frame is at most 260 bytes, 7 of them the MBAP header, which leaves 253 for the PDU.
    // After the reply header and the object's id and length, 244 of the 256 characters remain.
    const size_t longestPdu = MODBUS_TCP_MAX_ADU_LENGTH - 7;
    EXPECT_EQ(reply.size(), longestPdu) << "the name cut to what one reply holds";
    // Stops the test before the lines below read past the end of a short reply.
    ASSERT_GE(reply.size(), 9u);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 7), Bytes({0x2B, 0x0E, 2, 0x82, 0xFF, 2, 1}));
    EXPECT_EQ(reply[7], 0x01);
    EXPECT_EQ(reply[8], longestPdu - 9);

    // Resumes at the id the previous reply named; this time everything fits, so "more follows" and
    // the next id are back to 0.
    const Bytes rest = {0x2B, 0x0E, 2, 2};
    EXPECT_EQ(AnswerIdentification(rest.data(), objects).Pdu, Reply(2, 0, 0, {Revision, Product, Model, Application}));
}

} // namespace
