#include "ModbusReplies.h"

#include <stdexcept>

namespace kio::serve {

ModbusReplies::ModbusReplies() {
    // The address is never used: the context only replies, on sockets accepted elsewhere.
    FContext = modbus_new_tcp(nullptr, 0);
    FMapping = NewMapping();
    if (!FContext || !FMapping) {
        modbus_free(FContext);
        modbus_mapping_free(FMapping);
        throw std::runtime_error("out of memory for libmodbus");
    }
}

ModbusReplies::~ModbusReplies() {
    modbus_mapping_free(FMapping);
    modbus_free(FContext);
}

bool ModbusReplies::Send(SOCKET socket, const std::vector<uint8_t>& request, const RequestOutcome& outcome,
                         std::string& failure) {
    // Sockets are small numbers even where SOCKET is pointer-sized; libmodbus keeps them as int.
    modbus_set_socket(FContext, static_cast<int>(socket));
    int sent;
    if (outcome.Exception != 0) {
        sent = modbus_reply_exception(FContext, request.data(), static_cast<unsigned int>(outcome.Exception));
    } else {
        ShowStates(outcome.States, *FMapping);
        sent = modbus_reply(FContext, request.data(), static_cast<int>(request.size()), FMapping);
    }
    modbus_set_socket(FContext, -1);
    if (sent > 0)
        return true;
    const int error = WSAGetLastError();
    failure = "the reply could not be sent (" + SocketErrorText(error) + ")";
    return false;
}

} // namespace kio::serve
