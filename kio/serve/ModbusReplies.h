// Replies encoded and sent by libmodbus: a normal reply by modbus_reply from a mapping that holds the read-back the
// request was answered with, an exception by modbus_reply_exception. One libmodbus context serves every connection
// in turn; it sends on whichever socket it is given. A reply whose PDU was built here (function 43, which libmodbus
// does not know) goes out as libmodbus sends its own: the request's MBAP header with the reply's length, in one send.
#pragma once

#include "Sockets.h"

#include "RegisterMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kio::serve {

class ModbusReplies {
public:
    ModbusReplies();
    ~ModbusReplies();
    ModbusReplies(const ModbusReplies&) = delete;
    ModbusReplies& operator=(const ModbusReplies&) = delete;

    // Sends the reply to the request (MBAP header and PDU) that the outcome answers. False, with the reason, when it
    // did not go out whole (the client does not read, or has gone).
    bool Send(SOCKET socket, const std::vector<uint8_t>& request, const RequestOutcome& outcome, std::string& failure);
    // The exception reply (MODBUS_EXCEPTION_...) to the request.
    bool SendException(SOCKET socket, const std::vector<uint8_t>& request, int exception, std::string& failure);
    // A reply whose PDU (function code first) is given.
    bool SendPdu(SOCKET socket, const std::vector<uint8_t>& request, const std::vector<uint8_t>& pdu,
                 std::string& failure);

private:
    modbus_t* FContext = nullptr;
    modbus_mapping_t* FMapping = nullptr;
};

} // namespace kio::serve
