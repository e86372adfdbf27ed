// The API's answers from what the board said: the board document (kio get --json's, with the time), the names, a
// switch's outcome, and problems as RFC 9457 documents.
#include "kio/serve/http/Documents.h"
#include "kio/serve/http/Limits.h"
#include "kio/serve/http/Problem.h"

#include "board/BoardDocument.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using namespace kio::serve::http;
using nlohmann::json;

// Outputs 0 and 15 off (bit 1), 1 to 14 on; input 0 low, 1 to 7 high, 8 to 15 low.
const board::SignalStates Read{{0x01, 0x80, 0xFE, 0x00}};
// The responses get the time as text from their caller, so a fixed one lets whole bodies be
// compared.
const char* const Time = "2026-12-16T09:30:05.123";

// One list holds both kinds: 0 to 15 are the outputs, 16 to 31 the inputs. So 16 is input 0 and 31
// is input 15.
board::SignalNameList Names() {
    board::SignalNameList names;
    names[3] = "Pump";
    names[16] = "Door \"A\"";
    names[31] = "K\xFChlraum"; // Windows-1252, as the bench keeps it
    return names;
}

// A missing header gives an empty string, which is how the absence of one is checked below.
std::string HeaderOf(const Response& response, const std::string& name) {
    for (const auto& [key, value] : response.Headers) {
        if (key == name)
            return value;
    }
    return "";
}

TEST(BoardDocument, IsKioGetsDocumentWithTheTimeFirst) {
    // The first 37 characters run up to and including the comma and space after the raw bytes,
    // just before the signals.
    const std::string plain = board::BoardDocumentJson(-3, Read, Names());
    EXPECT_EQ(plain.substr(0, 37), R"({"device": -3, "raw": "01 80 FE 00", )");
    const Response response = BoardResponse(-3, Read, Names(), Time);
    EXPECT_EQ(response.Status, 200);
    EXPECT_EQ(response.ContentType, "application/json");
    // substr(1) drops the opening brace, so the time becomes the first member and the rest has to
    // match the plain document byte for byte.
    EXPECT_EQ(response.Body, std::string(R"({"time": "2026-12-16T09:30:05.123", )") + plain.substr(1));
    EXPECT_EQ(HeaderOf(response, "Cache-Control"), "no-store");

    const json board = json::parse(response.Body);
    // The sizes come first because the parsed document is const, and indexing a const array past
    // its end is undefined.
    ASSERT_EQ(board["outputs"].size(), 16u);
    ASSERT_EQ(board["inputs"].size(), 16u);
    // Output bits are inverted and input bits are not. In 0x01 bit 0 is set, so output 0 is off
    // and output 1 is on; in 0xFE bit 0 is clear, so input 0 is low and input 7 is high.
    EXPECT_EQ(board["outputs"][0]["on"], false);
    EXPECT_EQ(board["outputs"][1]["on"], true);
    EXPECT_EQ(board["outputs"][15]["on"], false);
    EXPECT_EQ(board["outputs"][3]["name"], "Pump");
    EXPECT_EQ(board["inputs"][0]["high"], false);
    EXPECT_EQ(board["inputs"][0]["name"], "Door \"A\"");
    EXPECT_EQ(board["inputs"][7]["high"], true);
    // The single byte FC becomes the two bytes C3 BC. Left as it was, it would not be valid UTF-8
    // and the parse above would throw.
    EXPECT_EQ(board["inputs"][15]["name"], "K\xC3\xBChlraum");
}

TEST(Names, EveryOutputAndInputByNumberInUtf8) {
    const json names = json::parse(NamesResponse(Names()).Body);
    ASSERT_EQ(names["outputs"].size(), 16u);
    // Compares the whole object, so a member added to an entry fails here too.
    EXPECT_EQ(names["outputs"][3], json({{"n", 3}, {"name", "Pump"}}));
    EXPECT_EQ(names["inputs"][15]["name"], "K\xC3\xBChlraum");
}

TEST(Problems, AreRfc9457DocumentsWithTheStatusTitle) {
    // The problem holds the status, the detail and any further headers. The title is not given: it
    // follows from the status.
    const Response response = ProblemResponse({405, "Use PUT.", {{"Allow", "PUT"}}});
    EXPECT_EQ(response.Status, 405);
    EXPECT_EQ(response.ContentType, "application/problem+json");
    EXPECT_EQ(
        json::parse(response.Body),
        json({{"type", "about:blank"}, {"title", "Method Not Allowed"}, {"status", 405}, {"detail", "Use PUT."}}));
    EXPECT_EQ(HeaderOf(response, "Allow"), "PUT");
    EXPECT_EQ(HeaderOf(response, "X-Content-Type-Options"), "nosniff");
    // The header must be absent, so that a browser does not let pages of other origins read the
    // answer.
    EXPECT_EQ(HeaderOf(response, "Access-Control-Allow-Origin"), "");
}

// A verified write of output 3 to on, as board::SwitchOutputs records it.
board::VerifiedWrite Write(std::optional<int32_t> readFailure, bool read, int32_t writeResult, bool followed) {
    // A read failure with read false is the first read failing, before anything was switched; with
    // read true it is the read-back failing after the switch.
    board::VerifiedWrite write;
    write.Read = read;
    write.ReadFailure = readFailure;
    // Read has bit 3 clear, so output 3 is on. 0x09 has bits 0 and 3 set, so output 3 reads back
    // off although it was switched on.
    write.States = followed ? Read : board::SignalStates({0x09, 0x80, 0xFE, 0x00});
    // After a failed first read no switch was tried, so none is recorded.
    if (read)
        write.Switches.push_back({3, true, writeResult});
    if (!followed)
        write.NotFollowed.push_back(3);
    return write;
}

TEST(SwitchOutcome, TheBoardReadBackOr503SayingWhichStepFailed) {
    struct Case {
        const char* Why;
        board::VerifiedWrite Done;
        int Status;
        std::string Says;
    };
    // Each failure leaves the output in a different state, so the text has to tell them apart: not
    // switched, switched but unchecked, refused by the write, or switched and reading back off.
    const Case cases[] = {
        {"switched and followed", Write(std::nullopt, true, 0, true), 200, "\"time\""},
        {"the first read failed", Write(5, false, 0, true), 503,
         "code 5. Check its cable; kio keeps trying. Output 3 "
         "was not switched."},
        {"the read-back failed", Write(7, true, 0, true), 503,
         "Output 3 was switched, but the board could not be read "
         "back to check it: DIO_ReadAll failed with code 7."},
        {"the write failed", Write(std::nullopt, true, 2, true), 503,
         "Output 3 could not be switched on: DIO_Write1 "
         "failed with code 2."},
        {"the output did not follow", Write(std::nullopt, true, 0, false), 503,
         "Output 3 did not follow: it was "
         "switched on but reads back off."},
    };
    for (const Case& c : cases) {
        // The 3 is the output and the -3 the device; the names and the time go into the board
        // document of the 200 answer.
        const Response response = SwitchResponse(c.Done, 3, -3, Names(), Time);
        EXPECT_EQ(response.Status, c.Status) << c.Why;
        // Only a part of the body is looked for, so the wording around it may change.
        EXPECT_NE(response.Body.find(c.Says), std::string::npos) << c.Why << ": " << response.Body;
        EXPECT_EQ(response.ContentType, c.Status == 200 ? "application/json" : "application/problem+json") << c.Why;
    }
}

TEST(SwitchOutcome, APulseIsAcceptedWithItsOutputAndLength) {
    // The length is in milliseconds, and the answer says so in the member's name.
    const Response response = PulseAcceptedResponse(3, 500);
    EXPECT_EQ(response.Status, 202);
    EXPECT_EQ(json::parse(response.Body), json({{"output", 3}, {"duration_ms", 500}}));
}

TEST(RequestSize, HeadersTo8KiBAndBodiesTo4KiBAreTaken) {
    struct Case {
        size_t Headers, Body;
        int Status;
    };
    // Both limits are inclusive: 8192 bytes of headers pass and 8193 give 431; 4096 bytes of body
    // pass and 4097 give 413. With both too large, the headers decide the status.
    for (const Case& c :
         {Case{8192, 4096, 0}, Case{8193, 0, 431}, Case{100, 4097, 413}, Case{9000, 9000, 431}, Case{0, 0, 0}}) {
        const auto problem = CheckRequestSize(c.Headers, c.Body);
        // No problem is written as status 0, so the two outcomes fit one comparison.
        EXPECT_EQ(problem ? problem->Status : 0, c.Status) << c.Headers << " " << c.Body;
    }
}

} // namespace
