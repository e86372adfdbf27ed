// LwsReferenceServer: the least an HTTP server over libwebsockets does, the baseline of scripts/bench/kio-http. It
// answers every GET with the same 1 KiB of JSON, keeping the connection alive, in the library's own service loop:
// what kio serve's HTTP face costs beyond it (reading the board, routing, the checks, the loop's select) shows in the
// ratio. Usage: LwsReferenceServer PORT own|select (PORT 0: the system chooses); it prints "listening on
// 127.0.0.1:PORT". own: the library's own service loop (on Windows, WSAWaitForMultipleEvents); select: driven through
// external poll by a select() loop, as kio serve drives it.
#include <libwebsockets.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// As many sockets per thread as kio serve's face polls, so that the same clients can connect.
constexpr unsigned SocketsPerThread = 63;
constexpr size_t AnswerBytes = 1024;

// A JSON object of exactly AnswerBytes bytes, shaped like a board document.
std::string FixedAnswer() {
    std::string answer = "{\"device\":-3,\"outputs\":[";
    for (int n = 0; n < 16; ++n)
        answer += std::string(n ? "," : "") + "{\"on\":false,\"n\":" + std::to_string(n) + "}";
    answer += "],\"padding\":\"";
    const std::string end = "\"}";
    answer.append(AnswerBytes - answer.size() - end.size(), 'x');
    return answer + end;
}

const std::string Answer = FixedAnswer();

int WriteAnswer(lws* wsi) {
    std::vector<unsigned char> buffer(LWS_PRE + 1024 + Answer.size());
    unsigned char* const start = buffer.data() + LWS_PRE;
    unsigned char* p = start;
    unsigned char* const end = start + 1024;
    if (lws_add_http_common_headers(wsi, HTTP_STATUS_OK, "application/json", Answer.size(), &p, end) ||
        lws_finalize_write_http_header(wsi, start, &p, end))
        return 1;
    std::memcpy(start, Answer.data(), Answer.size());
    if (lws_write(wsi, start, Answer.size(), LWS_WRITE_HTTP_FINAL) < 0)
        return 1;
    return lws_http_transaction_completed(wsi) ? -1 : 0;
}

// One flag per connection: an answer is owed. Writable calls also come unasked (after a connection's headers).
struct Connection {
    bool Owed;
};

// The library's sockets and the events it wants, as it tells them when driven from outside.
std::map<lws_sockfd_type, int> Sockets;

int Callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t length) {
    auto* connection = static_cast<Connection*>(user);
    switch (reason) {
    case LWS_CALLBACK_ADD_POLL_FD:
    case LWS_CALLBACK_CHANGE_MODE_POLL_FD: {
        const auto* args = static_cast<const lws_pollargs*>(in);
        Sockets[args->fd] = args->events;
        return 0;
    }
    case LWS_CALLBACK_DEL_POLL_FD:
        Sockets.erase(static_cast<const lws_pollargs*>(in)->fd);
        return 0;
    case LWS_CALLBACK_HTTP:
        connection->Owed = true;
        lws_callback_on_writable(wsi);
        return 0;
    case LWS_CALLBACK_HTTP_WRITEABLE:
        if (!connection || !connection->Owed)
            return 0;
        connection->Owed = false;
        return WriteAnswer(wsi);
    default:
        return lws_callback_http_dummy(wsi, reason, user, in, length);
    }
}

// One select() over the library's sockets, then each ready one served, then what the library holds back.
void ServeBySelect(lws_context* context) {
    for (;;) {
        fd_set readable, writable, failed;
        FD_ZERO(&readable);
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        for (const auto& [socket, events] : Sockets) {
            if (events & LWS_POLLIN)
                FD_SET(socket, &readable);
            if (events & LWS_POLLOUT)
                FD_SET(socket, &writable);
            FD_SET(socket, &failed);
        }
        timeval wait{0, 100 * 1000};
        if (select(0, &readable, &writable, &failed, &wait) == SOCKET_ERROR)
            return;
        const std::map<lws_sockfd_type, int> watched = Sockets;
        for (const auto& [socket, events] : watched) {
            lws_pollfd ready{};
            ready.fd = socket;
            ready.events = static_cast<SHORT>(events);
            if (FD_ISSET(socket, &readable))
                ready.revents |= LWS_POLLIN;
            if (FD_ISSET(socket, &writable))
                ready.revents |= LWS_POLLOUT;
            if (FD_ISSET(socket, &failed))
                ready.revents |= LWS_POLLHUP;
            if (ready.revents && Sockets.count(socket))
                lws_service_fd(context, &ready);
        }
        lws_service_tsi(context, -1, 0);
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool bySelect = argc == 3 && std::strcmp(argv[2], "select") == 0;
    if (argc != 3 || (!bySelect && std::strcmp(argv[2], "own") != 0)) {
        std::fprintf(stderr, "usage: LwsReferenceServer PORT own|select\n");
        return 2;
    }
    static lws_protocols protocols[] = {{"http", Callback, sizeof(Connection), 4096, 0, nullptr, 0},
                                        {nullptr, nullptr, 0, 0, 0, nullptr, 0}};
    lws_set_log_level(LLL_ERR, [](int, const char*) {});

    lws_context_creation_info info{};
    info.options = LWS_SERVER_OPTION_EXPLICIT_VHOSTS;
    info.fd_limit_per_thread = SocketsPerThread;
    info.port = CONTEXT_PORT_NO_LISTEN;
    lws_context* context = lws_create_context(&info);
    if (!context)
        return 1;

    lws_context_creation_info vhostInfo{};
    vhostInfo.iface = "127.0.0.1";
    vhostInfo.port = std::atoi(argv[1]);
    vhostInfo.protocols = protocols;
    vhostInfo.vhost_name = "reference";
    vhostInfo.keepalive_timeout = 30;
    vhostInfo.timeout_secs = 10;
    lws_vhost* vhost = lws_create_vhost(context, &vhostInfo);
    if (!vhost) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%s\n", argv[1]);
        lws_context_destroy(context);
        return 1;
    }
    std::printf("listening on 127.0.0.1:%d\n", lws_get_vhost_listen_port(vhost));
    std::fflush(stdout);
    // The process is ended from outside.
    if (bySelect)
        ServeBySelect(context);
    else
        while (lws_service(context, 0) >= 0) {
        }
    lws_context_destroy(context);
    return 0;
}
