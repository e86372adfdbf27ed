#include "ModbusReplies.h"

#include "RequestFrames.h"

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

namespace {

bool Sent(int sent, std::string& failure) {
    if (sent > 0)
        return true;
    failure = "the reply could not be sent (" + SocketErrorText(WSAGetLastError()) + ")";
    return false;
}

} // namespace

bool ModbusReplies::Send(SOCKET socket, const std::vector<uint8_t>& request, const RequestOutcome& outcome,
                         std::string& failure) {
    if (outcome.Exception != 0)
        return SendException(socket, request, outcome.Exception, failure);
    // Sockets are small numbers even where SOCKET is pointer-sized; libmodbus keeps them as int.
    modbus_set_socket(FContext, static_cast<int>(socket));
    ShowStates(outcome.States, *FMapping);
    const int sent = modbus_reply(FContext, request.data(), static_cast<int>(request.size()), FMapping);
    modbus_set_socket(FContext, -1);
    return Sent(sent, failure);
}

bool ModbusReplies::SendException(SOCKET socket, const std::vector<uint8_t>& request, int exception,
                                  std::string& failure) {
    modbus_set_socket(FContext, static_cast<int>(socket));
    const int sent = modbus_reply_exception(FContext, request.data(), static_cast<unsigned int>(exception));
    modbus_set_socket(FContext, -1);
    return Sent(sent, failure);
}

bool ModbusReplies::SendPdu(SOCKET socket, const std::vector<uint8_t>& request, const std::vector<uint8_t>& pdu,
                            std::string& failure) {
    // Transaction and protocol identifiers and the unit identifier as the request has them; the length counts the
    // unit identifier and the PDU.
    std::vector<uint8_t> reply(request.begin(), request.begin() + MbapHeaderLength);
    const size_t length = pdu.size() + 1;
    reply[4] = static_cast<uint8_t>(length >> 8);
    reply[5] = static_cast<uint8_t>(length & 0xFF);
    reply.insert(reply.end(), pdu.begin(), pdu.end());
    // One send, as libmodbus makes it: on a non-blocking socket a reply that does not go out whole has failed.
    const int sent = send(socket, reinterpret_cast<const char*>(reply.data()), static_cast<int>(reply.size()), 0);
    if (sent == static_cast<int>(reply.size()))
        return true;
    failure = sent < 0 ? "the reply could not be sent (" + SocketErrorText(WSAGetLastError()) + ")"
                       : "the reply could not be sent whole";
    return false;
}

} // namespace kio::serve
