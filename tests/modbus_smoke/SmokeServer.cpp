// A Modbus TCP server made of libmodbus alone, for the smoke test of the Modbus tool chain: it proves that the
// statically linked library serves real clients under Wine.
// Usage: SmokeServer.exe <IPv4 address> <port>; port 0 takes one that the system chooses.
// Prints "listening on <address>:<port>" once it accepts connections, then serves one client after another until it
// is ended, printing "client <address>:<port>" as each one connects. Its registers (16 of each kind) start as:
// coils on at even addresses, discrete inputs on at odd ones, holding register i = 0x1000 + i, input register
// i = 0x2000 + i. Writes change the coils and holding registers.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <modbus.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRegisterCount = 16;

modbus_mapping_t* NewRegisterMap() {
    modbus_mapping_t* map = modbus_mapping_new(kRegisterCount, kRegisterCount, kRegisterCount, kRegisterCount);
    if (map == nullptr)
        return nullptr;
    for (int i = 0; i < kRegisterCount; ++i) {
        map->tab_bits[i] = i % 2 == 0;
        map->tab_input_bits[i] = i % 2 == 1;
        map->tab_registers[i] = static_cast<uint16_t>(0x1000 + i);
        map->tab_input_registers[i] = static_cast<uint16_t>(0x2000 + i);
    }
    return map;
}

// Winsock reports its errors through WSAGetLastError, not errno; libmodbus' messages would name a stale errno.
int Fail(const char* what) {
    std::printf("%s failed: Winsock error %d\n", what, WSAGetLastError());
    return 1;
}

void PrintAddress(const char* label, const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    std::printf("%s %s:%u\n", label, text, ntohs(address.sin_port));
    std::fflush(stdout);
}

void ServeClient(modbus_t* context, SOCKET client, modbus_mapping_t* map) {
    modbus_set_socket(context, static_cast<int>(client));
    uint8_t request[MODBUS_TCP_MAX_ADU_LENGTH];
    for (;;) {
        int length = modbus_receive(context, request);
        if (length == -1)
            break; // the client closed the connection, or sent what libmodbus could not read
        if (length > 0)
            modbus_reply(context, request, length, map);
    }
    closesocket(client);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: SmokeServer <IPv4 address> <port>\n");
        return 2;
    }
    modbus_t* context = modbus_new_tcp(argv[1], std::atoi(argv[2]));
    modbus_mapping_t* map = NewRegisterMap();
    if (context == nullptr || map == nullptr) {
        std::printf("out of memory\n");
        return 1;
    }
    // libmodbus starts Winsock itself here.
    SOCKET listener = static_cast<SOCKET>(modbus_tcp_listen(context, 1));
    if (listener == INVALID_SOCKET)
        return Fail("listen");
    sockaddr_in bound{};
    int boundLength = sizeof bound;
    if (getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &boundLength) == SOCKET_ERROR)
        return Fail("getsockname");
    PrintAddress("listening on", bound);

    for (;;) {
        sockaddr_in peer{};
        int peerLength = sizeof peer;
        SOCKET client = accept(listener, reinterpret_cast<sockaddr*>(&peer), &peerLength);
        if (client == INVALID_SOCKET)
            return Fail("accept");
        PrintAddress("client", peer);
        ServeClient(context, client, map);
    }
}
