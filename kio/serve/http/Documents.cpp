/*
 * Turns what was read from or written to the board into HTTP answers, without touching the board
 * itself. Successful answers go through JsonResponse, so they share one content type and the API
 * headers; failures become a Problem that ProblemResponse wraps. SwitchResponse ties the two
 * together: it tests a verified write for each kind of failure in turn and ends in BoardResponse
 * when none is found. Nothing is kept between calls.
 */
#include "Documents.h"

#include "JsonText.h"
#include "SecurityHeaders.h"

#include "board/BoardDocument.h"

#include <nlohmann/json.hpp>

namespace kio::serve::http {

namespace {

Response JsonResponse(int status, std::string body) {
    return {status, JsonContentType, std::move(body), ApiHeaders()};
}

// Entries run in signal order, so an entry's place in the array equals its "n". Names are taken as
// UTF-8, the encoding JSON text needs.
nlohmann::ordered_json NameEntries(board::Direction kind, const board::SignalNameList& names) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (int n = 0; n < board::SignalsPerDirection; ++n)
        entries.push_back({{"n", n}, {"name", board::Utf8SignalName(names, {kind, n})}});
    return entries;
}

} // namespace

const char* const JsonContentType = "application/json";

Response BoardResponse(int32_t device, const board::SignalStates& states, const board::SignalNameList& names,
                       const std::string& time) {
    return JsonResponse(200, board::BoardDocumentJson(device, states, names, time));
}

Response NamesResponse(const board::SignalNameList& names) {
    // The ordered type keeps keys as inserted, so "outputs" comes before "inputs" in the text.
    nlohmann::ordered_json json;
    json["outputs"] = NameEntries(board::Direction::Output, names);
    json["inputs"] = NameEntries(board::Direction::Input, names);
    return JsonResponse(200, JsonText(json));
}

Response AboutResponse(const std::string& boardName, int32_t device, const std::string& version) {
    nlohmann::ordered_json json;
    json["board"] = boardName;
    json["device"] = device;
    json["version"] = version;
    return JsonResponse(200, JsonText(json));
}

// Returned as a Problem rather than a finished Response, so that SwitchResponse can still change
// Detail before wrapping it.
Problem ReadFailedProblem(int32_t device, int32_t result) {
    return {503, "The board could not be read: DIO_ReadAll on device " + std::to_string(device) + " failed with code " +
                     std::to_string(result) + ". Check its cable; kio keeps trying."};
}

Response SwitchResponse(const board::VerifiedWrite& write, int output, int32_t device,
                        const board::SignalNameList& names, const std::string& time) {
    // Tested first, because the later checks and the board document rely on states that were read
    // back.
    if (write.ReadFailure) {
        Problem problem = ReadFailedProblem(device, *write.ReadFailure);
        // Without a first read nothing was written, so that is added to the sentence; otherwise
        // the read-back failed and the whole sentence is replaced, while the 503 stays.
        if (!write.Read)
            problem.Detail += " Output " + std::to_string(output) + " was not switched.";
        else
            problem.Detail = "Output " + std::to_string(output) +
                             " was switched, but the board could not be read back to check it: DIO_ReadAll failed "
                             "with code " +
                             std::to_string(*write.ReadFailure) + ".";
        return ProblemResponse(problem);
    }
    // The first switch with a non-zero result decides the answer; later ones are not reported
    // here.
    for (const board::OutputSwitch& done : write.Switches) {
        if (done.Result != 0)
            return ProblemResponse({503, "Output " + std::to_string(done.Output) + " could not be switched " +
                                             board::SwitchWord(done.On) + ": DIO_Write1 failed with code " +
                                             std::to_string(done.Result) + "."});
    }
    if (!write.NotFollowed.empty()) {
        const int missed = write.NotFollowed.front();
        // The read-back state is the opposite of what was asked, hence !on: an output asked on
        // that reads back off gives on = false and "was switched on but reads back off".
        const bool on = write.States.IsOn(missed);
        return ProblemResponse({503, "Output " + std::to_string(missed) + " did not follow: it was switched " +
                                         board::SwitchWord(!on) + " but reads back " + board::SwitchWord(on) + "."});
    }
    return BoardResponse(device, write.States, names, time);
}

Response PulseAcceptedResponse(int output, int64_t milliseconds) {
    nlohmann::ordered_json json;
    json["output"] = output;
    json["duration_ms"] = milliseconds;
    return JsonResponse(202, JsonText(json));
}

} // namespace kio::serve::http
