#include "HttpFace.h"

#include "Authentication.h"
#include "Documents.h"
#include "EventStream.h"
#include "Limits.h"
#include "PageAssets.h"
#include "RequestOrigin.h"
#include "Routes.h"
#include "SecurityHeaders.h"
#include "TlsFiles.h"

#include "kio/BenchNames.h"
#include "kio/secrets/Digest.h"
#include "kio/serve/PulseTimers.h"

#include "board/CodePages.h"
#include "board/LocalTime.h"
#include "board/ReadFailureWatcher.h"
#include "board/VerifiedWrite.h"

#include <libwebsockets.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace kio::serve::http {

namespace {

// lws polls at most 63 sockets per thread on Windows; its listener is one of them.
constexpr unsigned SocketsPerThread = MostClients + 5;
// A refused request's body up to this length is read and dropped, so that the connection can go on.
constexpr size_t LongestDiscardedBody = 64 * 1024;
// The library's own timer, re-armed on every firing, so that it always knows how long the loop may wait.
constexpr lws_usec_t TimerMicroseconds = 1000 * LWS_US_PER_MS;
// Events waiting for a stream whose client takes them too slowly: past this the stream is dropped rather than
// letting the queue grow; the page connects again and reads the board afresh.
constexpr size_t MostQueuedEventBytes = 64 * 1024;

std::string LocalTimeNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return board::IsoLocalTime(now);
}

std::optional<std::string> HeaderOf(lws* wsi, lws_token_indexes token) {
    const int length = lws_hdr_total_length(wsi, token);
    if (length <= 0)
        return std::nullopt;
    std::string value(static_cast<size_t>(length) + 1, '\0');
    if (lws_hdr_copy(wsi, value.data(), length + 1, token) < 0)
        return std::nullopt;
    value.resize(static_cast<size_t>(length));
    return value;
}

std::optional<std::string> CustomHeaderOf(lws* wsi, const char* nameWithColon) {
    const int nameLength = static_cast<int>(std::string_view(nameWithColon).size());
    const int length = lws_hdr_custom_length(wsi, nameWithColon, nameLength);
    if (length <= 0)
        return std::nullopt;
    std::string value(static_cast<size_t>(length) + 1, '\0');
    if (lws_hdr_custom_copy(wsi, value.data(), length + 1, nameWithColon, nameLength) < 0)
        return std::nullopt;
    value.resize(static_cast<size_t>(length));
    return value;
}

struct MethodToken {
    lws_token_indexes Token;
    const char* Method;
};

// The methods lws tells apart by the token its request line lands in; others are refused by the library itself.
constexpr MethodToken MethodTokens[] = {
    {WSI_TOKEN_GET_URI, "GET"},         {WSI_TOKEN_POST_URI, "POST"},     {WSI_TOKEN_PUT_URI, "PUT"},
    {WSI_TOKEN_HEAD_URI, "HEAD"},       {WSI_TOKEN_DELETE_URI, "DELETE"}, {WSI_TOKEN_PATCH_URI, "PATCH"},
    {WSI_TOKEN_OPTIONS_URI, "OPTIONS"},
};

std::string MethodOf(lws* wsi) {
    for (const MethodToken& method : MethodTokens)
        if (lws_hdr_total_length(wsi, method.Token) > 0)
            return method.Method;
    return "";
}

// One request in progress on a connection: what came so far, then the answer waiting to be written.
struct Exchange {
    std::string Method;
    std::string Target;
    std::string Body;
    bool BodyTooLong = false;
    bool BodyExpected = false;
    // Refused before a body too long to read away: the connection ends after the answer.
    bool CloseAfter = false;
    std::optional<Response> Answer;
    bool HeadOnly = false;
};

// An open event stream: the text queued for it, written only when the library says the client can take more.
struct EventStreamState {
    std::string Queued;
    bool HeadersSent = false;
    // When text was last queued, for the keep-alive comment.
    uint64_t LastQueued = 0;
    std::string Peer;
    // Over its bound: the library closes it at its next service, and nothing more is queued.
    bool Dropped = false;
};

uint64_t TickNow() {
    return GetTickCount64();
}

} // namespace

class HttpFace::Library {
public:
    Library(const FaceSettings& settings, BoardOnDevice& board, const ServeLog& log)
        : FSettings(settings), FBoard(board), FLog(log), FNames(LoadBenchNames()) {
        FProtocols[0] = {"http", &Library::Callback, 0, MostBodyBytes, 0, this, 0};
        FProtocols[1] = {};
        lws_set_log_level(LLL_ERR, [](int, const char*) {});

        if (settings.Https)
            if (const std::optional<std::string> fault =
                    CheckCertificateAndKey(settings.CertificateFile, settings.KeyFile))
                throw std::runtime_error(*fault);
        if (settings.PasswordFile)
            FAuthentication.emplace(*settings.PasswordFile, secrets::RandomBytes);

        lws_context_creation_info info{};
        info.options = LWS_SERVER_OPTION_EXPLICIT_VHOSTS | (settings.Https ? LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT : 0);
        info.fd_limit_per_thread = SocketsPerThread;
        info.max_http_header_data = static_cast<unsigned short>(MostHeaderBytes);
        info.user = this;
        info.port = CONTEXT_PORT_NO_LISTEN;
        FContext = lws_create_context(&info);
        if (!FContext)
            throw std::runtime_error("the HTTP library could not start");

        if (settings.Http)
            FVhost = CreateVhost(*settings.Http, false, FPort);
        if (settings.Https)
            FHttpsVhost = CreateVhost(*settings.Https, true, FHttpsPort);
        // What the library watches before any client came is its own (the listeners): not counted as clients.
        for (const auto& watched : FSockets)
            FOwnSockets.push_back(watched.first);
        ArmTimer();
        RunRipeTimers();
    }

    ~Library() { lws_context_destroy(FContext); }

    uint16_t Port() const { return FPort; }
    uint16_t HttpsPort() const { return FHttpsPort; }
    uint64_t RequestsCarriedOut() const { return FRequestsCarriedOut; }

    void Watch(fd_set& readable, fd_set& writable, fd_set& failed) const {
        for (const auto& [socket, events] : FSockets) {
            if (events & LWS_POLLIN)
                FD_SET(socket, &readable);
            if (events & LWS_POLLOUT)
                FD_SET(socket, &writable);
            FD_SET(socket, &failed);
        }
    }

    void Serve(const fd_set& readable, const fd_set& writable, const fd_set& failed) {
        // The table changes while the library serves; serve a copy of who was watched.
        std::vector<std::pair<SOCKET, int>> watched(FSockets.begin(), FSockets.end());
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
            if (ready.revents && FSockets.count(socket))
                lws_service_fd(FContext, &ready);
        }
        // Timers and what the library holds back (partly sent answers); -1: without waiting.
        lws_service_tsi(FContext, -1, 0);
        RunRipeTimers();
    }

    std::optional<uint64_t> MillisecondsLeft(uint64_t now) const {
        const uint64_t elapsed = now > FLibraryWaitFrom ? now - FLibraryWaitFrom : 0;
        const uint64_t library = FLibraryWait > elapsed ? FLibraryWait - elapsed : 0;
        const std::optional<uint64_t> pulse = FPulses.MillisecondsLeft(now);
        return pulse ? std::min(library, *pulse) : library;
    }

    void Tick(uint64_t now) {
        for (const PulseEnd& ended : FPulses.Due(now)) {
            FLog.Event(ended.By + "'s pulse on output " + std::to_string(ended.Output) + " ends");
            SwitchOutput(ended.Output, false, ended.By);
        }
        for (auto& [wsi, stream] : FStreams) {
            if (stream.HeadersSent && now >= stream.LastQueued && now - stream.LastQueued >= KeepAliveSeconds * 1000ULL)
                Queue(wsi, stream, KeepAliveComment());
        }
    }

    void Stop() {
        for (const PulseEnd& pulse : FPulses.TakeAll()) {
            FLog.Event(pulse.By + "'s pulse on output " + std::to_string(pulse.Output) + " ends: kio serve stops");
            SwitchOutput(pulse.Output, false, pulse.By);
        }
    }

    bool WantsPolls() const { return !FStreams.empty(); }

    void Polled(const board::SignalRead& read) {
        if (FStreams.empty())
            return;
        const std::string time = LocalTimeNow();
        NoteRead(read, time);
        if (!read.States)
            return;
        if (FLastStates) {
            const std::string changes = ChangeEvents(*FLastStates, *read.States, FNames, time, "read");
            if (!changes.empty())
                QueueForAll(changes);
        }
        FLastStates = read.States;
    }

private:
    // A listener: plain HTTP, or HTTPS with the certificate, HTTP/2 offered by ALPN.
    lws_vhost* CreateVhost(const Ipv4Endpoint& endpoint, bool secure, uint16_t& port) {
        lws_context_creation_info vhost{};
        std::string& interfaceText = secure ? FHttpsInterface : FInterface;
        interfaceText = Ipv4AddressText(endpoint.Address);
        vhost.iface = interfaceText.c_str();
        vhost.port = endpoint.Port;
        vhost.protocols = FProtocols;
        vhost.vhost_name = secure ? "https" : "http";
        vhost.keepalive_timeout = 30;
        vhost.timeout_secs = 10;
        vhost.user = this;
        if (secure) {
            // The library reads the TLS files only for a vhost that asks for TLS in its own options too.
            vhost.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
            vhost.ssl_cert_filepath = FSettings.CertificateFile.c_str();
            vhost.ssl_private_key_filepath = FSettings.KeyFile.c_str();
            vhost.alpn = "h2,http/1.1";
        }
        lws_vhost* created = lws_create_vhost(FContext, &vhost);
        if (!created) {
            lws_context_destroy(FContext);
            throw std::runtime_error(std::string("cannot listen for ") + (secure ? "HTTPS" : "HTTP") + " on " +
                                     Ipv4EndpointText(endpoint));
        }
        port = static_cast<uint16_t>(lws_get_vhost_listen_port(created));
        return created;
    }

    bool IsSecure(lws* wsi) const { return FHttpsVhost && lws_get_vhost(wsi) == FHttpsVhost; }

    static uint64_t Now() { return GetTickCount64(); }

    static int Callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t length) {
        auto* self = static_cast<Library*>(lws_context_user(lws_get_context(wsi)));
        if (!self)
            return lws_callback_http_dummy(wsi, reason, user, in, length);
        return self->Handle(wsi, reason, user, in, length);
    }

    int Handle(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t length) {
        switch (reason) {
        case LWS_CALLBACK_ADD_POLL_FD: {
            const auto* args = static_cast<const lws_pollargs*>(in);
            FSockets[args->fd] = args->events;
            return 0;
        }
        case LWS_CALLBACK_DEL_POLL_FD:
            FSockets.erase(static_cast<const lws_pollargs*>(in)->fd);
            return 0;
        case LWS_CALLBACK_CHANGE_MODE_POLL_FD: {
            const auto* args = static_cast<const lws_pollargs*>(in);
            FSockets[args->fd] = args->events;
            return 0;
        }
        case LWS_CALLBACK_HTTP:
            return Begin(wsi, static_cast<const char*>(in));
        case LWS_CALLBACK_HTTP_BODY:
            return TakeBody(wsi, static_cast<const char*>(in), length);
        case LWS_CALLBACK_HTTP_BODY_COMPLETION:
            return Finish(wsi);
        case LWS_CALLBACK_HTTP_WRITEABLE:
            return WriteAnswer(wsi);
        case LWS_CALLBACK_FILTER_NETWORK_CONNECTION:
            return Admit(*static_cast<const lws_filter_network_conn_args*>(user));
        case LWS_CALLBACK_CLOSED_HTTP:
        case LWS_CALLBACK_WSI_DESTROY:
            FExchanges.erase(wsi);
            FStreams.erase(wsi);
            return 0;
        default:
            return lws_callback_http_dummy(wsi, reason, user, in, length);
        }
    }

    int Begin(lws* wsi, const char* uri) {
        Exchange& exchange = FExchanges[wsi] = Exchange{};
        exchange.Method = MethodOf(wsi);
        exchange.Target = uri ? uri : "";
        const std::optional<std::string> declared = HeaderOf(wsi, WSI_TOKEN_HTTP_CONTENT_LENGTH);
        const size_t declaredBytes = declared ? static_cast<size_t>(std::strtoull(declared->c_str(), nullptr, 10)) : 0;
        // A body comes in LWS_CALLBACK_HTTP_BODY, then its completion; a request without one is answered now.
        exchange.BodyExpected = declaredBytes > 0 || lws_hdr_total_length(wsi, WSI_TOKEN_HTTP_TRANSFER_ENCODING) > 0;
        if (const std::optional<Problem> tooBig = CheckRequestSize(0, declaredBytes)) {
            // A body far too long is not waited for: the answer, then the connection closed.
            exchange.CloseAfter = declaredBytes > LongestDiscardedBody;
            return Refuse(wsi, *tooBig);
        }
        if (const std::optional<Problem> refused = CheckOrigin(wsi, exchange.Method))
            return Refuse(wsi, *refused);
        if (FAuthentication)
            if (std::optional<Response> refused =
                    FAuthentication->Check(exchange.Method, exchange.Target, CredentialsOf(wsi), Now()))
                return Refuse(wsi, std::move(*refused));
        if (exchange.BodyExpected)
            return 0;
        return Finish(wsi);
    }

    // A refusal is sent once the request's body has come (and been dropped), so that the connection stays in step
    // for the next request on it.
    int Refuse(lws* wsi, const Problem& problem) { return Refuse(wsi, ProblemResponse(problem)); }

    int Refuse(lws* wsi, Response answer) {
        Exchange& exchange = FExchanges[wsi];
        exchange.Answer = std::move(answer);
        if (!exchange.BodyExpected || exchange.CloseAfter)
            lws_callback_on_writable(wsi);
        return 0;
    }

    std::optional<Problem> CheckOrigin(lws* wsi, const std::string& method) const {
        OriginHeaders headers;
        headers.Method = method;
        // HTTP/2 names the host in :authority.
        headers.Host = HeaderOf(wsi, WSI_TOKEN_HOST);
        if (!headers.Host)
            headers.Host = HeaderOf(wsi, WSI_TOKEN_HTTP_COLON_AUTHORITY);
        headers.Origin = HeaderOf(wsi, WSI_TOKEN_ORIGIN);
        headers.FetchSite = CustomHeaderOf(wsi, "sec-fetch-site:");
        ListenerSide side;
        side.Secure = IsSecure(wsi);
        side.Port = side.Secure ? FHttpsPort : FPort;
        // Without a password the face listens on loopback only (HttpOptions refuses more), and only the machine's
        // own names reach it; with one, any name may, since the password keeps others out.
        side.LocalHostsOnly = !FAuthentication;
        return CheckRequestOrigin(headers, side);
    }

    static PresentedCredentials CredentialsOf(lws* wsi) {
        return {HeaderOf(wsi, WSI_TOKEN_HTTP_COOKIE), HeaderOf(wsi, WSI_TOKEN_HTTP_AUTHORIZATION)};
    }

    // POST /login and /logout; without a password there is nothing to log in to.
    Response Authenticate(lws* wsi, const Action& action) {
        if (!FAuthentication)
            return ProblemResponse(Problem(404, "This server asks no password: there is nothing to log in to."));
        const std::string peer = PeerOf(wsi);
        const LoginOutcome outcome =
            action.Kind == ActionKind::Login
                ? FAuthentication->LogIn(action.Password, action.JsonLogin, peer, IsSecure(wsi), Now())
                : FAuthentication->LogOut(CredentialsOf(wsi), peer, IsSecure(wsi));
        if (!outcome.LogLine.empty())
            outcome.Alarm ? FLog.Error(outcome.LogLine) : FLog.Event(outcome.LogLine);
        return outcome.Answer;
    }

    int TakeBody(lws* wsi, const char* data, size_t length) {
        Exchange& exchange = FExchanges[wsi];
        if (exchange.Answer)
            return 0;
        if (exchange.Body.size() + length > MostBodyBytes)
            exchange.BodyTooLong = true;
        else
            exchange.Body.append(data, length);
        return 0;
    }

    int Finish(lws* wsi) {
        Exchange& exchange = FExchanges[wsi];
        if (exchange.Answer) {
            lws_callback_on_writable(wsi);
            return 0;
        }
        if (exchange.BodyTooLong)
            return Answer(wsi, ProblemResponse(*CheckRequestSize(0, MostBodyBytes + 1)));
        const Request request(exchange.Method, exchange.Target, HeaderOf(wsi, WSI_TOKEN_HTTP_CONTENT_TYPE).value_or(""),
                              exchange.Body);
        RoutePolicy policy;
        policy.ReadOnly = FSettings.ReadOnly;
        const std::variant<Action, Problem> routed = Route(request, policy);
        if (const auto* problem = std::get_if<Problem>(&routed))
            return Answer(wsi, ProblemResponse(*problem));
        const Action& action = std::get<Action>(routed);
        exchange.HeadOnly = action.HeadOnly;
        if (action.Kind == ActionKind::Login || action.Kind == ActionKind::Logout)
            return Answer(wsi, Authenticate(wsi, action));
        // A request that passed every check, as a Modbus request does, keeps the watchdog from firing.
        ++FRequestsCarriedOut;
        if (action.Kind == ActionKind::Events)
            return OpenStream(wsi);
        return Answer(wsi, CarryOut(action, PeerOf(wsi)));
    }

    // A connection beyond --max-clients is closed as soon as it is accepted (non-zero: the library closes it), so
    // that the others are served on; never more than the library can poll.
    int Admit(const lws_filter_network_conn_args& connection) const {
        size_t clients = 0;
        for (const auto& watched : FSockets)
            clients += std::find(FOwnSockets.begin(), FOwnSockets.end(), watched.first) == FOwnSockets.end() &&
                       !PeerClosed(watched.first);
        if (clients < static_cast<size_t>(FSettings.MaxClients))
            return 0;
        std::string peer = "an unknown address";
        if (connection.cli_addr.ss_family == AF_INET) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(&connection.cli_addr);
            peer = Ipv4AddressText(ntohl(address->sin_addr.s_addr));
        }
        FLog.Event("http connection from " + peer + " refused: " + std::to_string(FSettings.MaxClients) +
                   " clients are connected already (--max-clients)");
        return 1;
    }

    // A client that closed its end before the library has seen it (a page reloaded closes and connects at once):
    // its place is free already. The library's sockets do not block, so the look does not wait.
    static bool PeerClosed(SOCKET socket) {
        char next;
        return recv(socket, &next, 1, MSG_PEEK) == 0;
    }

    static std::string PeerOf(lws* wsi) {
        char address[64] = {};
        lws_get_peer_simple(wsi, address, sizeof address);
        return std::string("http ") + address;
    }

    Response CarryOut(const Action& action, const std::string& peer) {
        const int32_t device = FBoard.Device();
        switch (action.Kind) {
        case ActionKind::Board: {
            const board::SignalRead read = FBoard.Read();
            if (!read.Succeeded())
                return ProblemResponse(ReadFailedProblem(device, read.Result));
            return BoardResponse(device, *read.States, FNames, LocalTimeNow());
        }
        case ActionKind::SwitchOutput: {
            // A switch asked while the output is being pulsed is what the client wants now: the pulse's off is not.
            if (const std::optional<std::string> pulsedBy = FPulses.Cancel(action.Output))
                FLog.Event(peer + " cancels the pulse on output " + std::to_string(action.Output) + " (" + *pulsedBy +
                           "'s)");
            const board::VerifiedWrite write = SwitchOutput(action.Output, action.On, peer);
            return SwitchResponse(write, action.Output, device, FNames, LocalTimeNow());
        }
        case ActionKind::PulseOutput:
            return Pulse(action, peer);
        case ActionKind::Names:
            return NamesResponse(FNames);
        case ActionKind::OpenApi:
            return OpenApiResponse();
        case ActionKind::About: {
            const board::DeviceInfo info = FBoard.Describe();
            if (!info.Answered)
                return ProblemResponse(ReadFailedProblem(device, -1));
            return AboutResponse(board::AnsiToUtf8(info.Name), device, FSettings.SoftwareVersion);
        }
        case ActionKind::PageFile:
            if (std::optional<Response> file = PageFileResponse(action.Asset))
                return *file;
            return ProblemResponse(Problem(404, "There is no such page."));
        case ActionKind::Events:
        case ActionKind::Login:
        case ActionKind::Logout:
            break;
        }
        return ProblemResponse(Problem(501, "This kio serve does not offer that yet."));
    }

    board::VerifiedWrite SwitchOutput(int output, bool on, const std::string& peer) {
        board::AskedOutputs asked;
        asked[static_cast<size_t>(output)] = on;
        const board::VerifiedWrite write = board::SwitchOutputs(asked, FBoard);
        LogSwitch(write, peer);
        return write;
    }

    // The output on by the verified write now, off by Tick once the time is over; 202 at once. When the board could
    // not be read before switching nothing was written and nothing is to be undone; otherwise the off is due even
    // if the on did not take, so that the output is never left on.
    Response Pulse(const Action& action, const std::string& peer) {
        FLog.Event(peer + " pulses output " + std::to_string(action.Output) + " for " +
                   std::to_string(action.PulseMilliseconds) + "ms");
        const board::VerifiedWrite write = SwitchOutput(action.Output, true, peer);
        if (write.Read)
            FPulses.Start(action.Output, TickNow() + static_cast<uint64_t>(action.PulseMilliseconds), peer);
        if (!write.Succeeded())
            return SwitchResponse(write, action.Output, FBoard.Device(), FNames, LocalTimeNow());
        return PulseAcceptedResponse(action.Output, action.PulseMilliseconds);
    }

    // GET /api/v1/events: the stream's headers go out at the next writable call, then what the polls queue. The
    // first stream after none takes a read of the board as the ground its changes are told from: a change after
    // this moment is told, and nothing before it floods the page, which reads the board document itself.
    int OpenStream(lws* wsi) {
        FExchanges.erase(wsi);
        if (FStreams.empty()) {
            FLastStates.reset();
            const board::SignalRead read = FBoard.Read();
            NoteRead(read, LocalTimeNow());
            FLastStates = read.States;
        }
        EventStreamState& stream = FStreams[wsi];
        stream.Peer = PeerOf(wsi);
        // A stream that opens while reads fail is told so at once.
        Queue(wsi, stream, StreamStart() + (FReads.Failing() ? FReadFailedEvent : std::string()));
        return 0;
    }

    // Reads that start to fail, or work again, told to every stream once each (board::ReadFailureWatcher).
    void NoteRead(const board::SignalRead& read, const std::string& time) {
        switch (FReads.Note(read.Succeeded())) {
        case board::ReadFailureWatcher::Change::StartedFailing:
            FReadFailedEvent = ReadFailedEvent(time, FBoard.Device(), read.Result);
            QueueForAll(FReadFailedEvent);
            break;
        case board::ReadFailureWatcher::Change::ReadsAgain:
            QueueForAll(ReadOkEvent(time));
            break;
        case board::ReadFailureWatcher::Change::None:
            break;
        }
    }

    void QueueForAll(const std::string& text) {
        for (auto& [wsi, stream] : FStreams)
            Queue(wsi, stream, text);
    }

    void Queue(lws* wsi, EventStreamState& stream, const std::string& text) {
        stream.LastQueued = TickNow();
        if (stream.Dropped)
            return;
        if (stream.Queued.size() + text.size() > MostQueuedEventBytes) {
            stream.Dropped = true;
            stream.Queued.clear();
            FLog.Event(stream.Peer + "'s event stream is closed: it takes the events too slowly");
            lws_set_timeout(wsi, PENDING_TIMEOUT_CLOSE_SEND, LWS_TO_KILL_ASYNC);
            return;
        }
        stream.Queued += text;
        lws_callback_on_writable(wsi);
    }

    // Only text the program queued is written: the library also calls unasked, right after the headers.
    int WriteStream(lws* wsi, EventStreamState& stream) {
        if (stream.Dropped)
            return -1;
        std::vector<unsigned char> buffer(LWS_PRE + MostHeaderBytes + stream.Queued.size());
        unsigned char* const start = buffer.data() + LWS_PRE;
        if (!stream.HeadersSent) {
            unsigned char* p = start;
            unsigned char* const end = start + MostHeaderBytes;
            if (lws_add_http_common_headers(wsi, HTTP_STATUS_OK, EventStreamContentType, LWS_ILLEGAL_HTTP_CONTENT_LEN,
                                            &p, end) ||
                AddHeaders(wsi, ApiHeaders(), &p, end) || lws_finalize_write_http_header(wsi, start, &p, end))
                return -1;
            // From now on the connection carries the stream: no idle timeout, no more headers to keep.
            lws_http_mark_sse(wsi);
            stream.HeadersSent = true;
        }
        if (stream.Queued.empty())
            return 0;
        std::copy(stream.Queued.begin(), stream.Queued.end(), start);
        const size_t length = stream.Queued.size();
        stream.Queued.clear();
        return lws_write(wsi, start, length, LWS_WRITE_HTTP) < 0 ? -1 : 0;
    }

    static int AddHeaders(lws* wsi, const HeaderList& headers, unsigned char** p, unsigned char* end) {
        for (const auto& [name, value] : headers) {
            const std::string nameWithColon = name + ":";
            if (lws_add_http_header_by_name(wsi, reinterpret_cast<const unsigned char*>(nameWithColon.c_str()),
                                            reinterpret_cast<const unsigned char*>(value.c_str()),
                                            static_cast<int>(value.size()), p, end))
                return 1;
        }
        return 0;
    }

    void LogSwitch(const board::VerifiedWrite& write, const std::string& peer) const {
        for (const board::OutputSwitch& done : write.Switches) {
            if (done.Result == 0)
                FLog.Event(peer + " switched output " + std::to_string(done.Output) + " " + board::SwitchWord(done.On));
            else
                FLog.Error(peer + " could not switch output " + std::to_string(done.Output) + " " +
                           board::SwitchWord(done.On) + ": DIO_Write1 failed with code " + std::to_string(done.Result));
        }
        for (int output : write.NotFollowed)
            FLog.Error("output " + std::to_string(output) + " did not follow what " + peer + " asked");
    }

    int Answer(lws* wsi, Response response) {
        FExchanges[wsi].Answer = std::move(response);
        lws_callback_on_writable(wsi);
        return 0;
    }

    // Headers and body in one go; the library keeps what the socket does not take and sends it on later passes.
    // Writable calls come unasked too (after headers, for a new connection): only a waiting answer is written.
    int WriteAnswer(lws* wsi) {
        if (const auto stream = FStreams.find(wsi); stream != FStreams.end())
            return WriteStream(wsi, stream->second);
        const auto found = FExchanges.find(wsi);
        if (found == FExchanges.end() || !found->second.Answer)
            return 0;
        Response response = std::move(*found->second.Answer);
        // Over HTTPS the browser is told to come back over HTTPS only.
        if (IsSecure(wsi))
            response.Headers.emplace_back("Strict-Transport-Security", "max-age=31536000");
        const bool headOnly = found->second.HeadOnly;
        const bool closeAfter = found->second.CloseAfter;
        FExchanges.erase(found);

        std::vector<unsigned char> buffer(LWS_PRE + MostHeaderBytes + response.Body.size());
        unsigned char* const start = buffer.data() + LWS_PRE;
        unsigned char* p = start;
        unsigned char* const end = start + MostHeaderBytes;
        if (lws_add_http_common_headers(wsi, static_cast<unsigned>(response.Status), response.ContentType.c_str(),
                                        response.Body.size(), &p, end))
            return 1;
        if (AddHeaders(wsi, response.Headers, &p, end) || lws_finalize_write_http_header(wsi, start, &p, end))
            return 1;
        if (!headOnly && !response.Body.empty()) {
            std::copy(response.Body.begin(), response.Body.end(), start);
            if (lws_write(wsi, start, response.Body.size(), LWS_WRITE_HTTP_FINAL) < 0)
                return 1;
        }
        if (closeAfter)
            return -1;
        return lws_http_transaction_completed(wsi) ? -1 : 0;
    }

    // Asking the library how long the loop may wait also runs the timers that are due, and one of them may close a
    // connection (a timeout): so it is asked here, while serving, and never between Watch and select, where a socket
    // closed then would still be in the sets.
    void RunRipeTimers() {
        FLibraryWait = static_cast<uint64_t>(lws_service_adjust_timeout(FContext, 1000, 0));
        FLibraryWaitFrom = TickNow();
    }

    void ArmTimer() {
        FTimer.Owner = this;
        lws_sul_schedule(
            FContext, 0, &FTimer.List,
            [](lws_sorted_usec_list_t* timer) { reinterpret_cast<ArmedTimer*>(timer)->Owner->ArmTimer(); },
            TimerMicroseconds);
    }

    const FaceSettings FSettings;
    BoardOnDevice& FBoard;
    const ServeLog& FLog;
    const board::SignalNameList FNames;
    std::optional<Authentication> FAuthentication;
    std::string FInterface;
    std::string FHttpsInterface;
    lws_protocols FProtocols[2];
    lws_context* FContext = nullptr;
    lws_vhost* FVhost = nullptr;
    lws_vhost* FHttpsVhost = nullptr;
    uint16_t FPort = 0;
    uint16_t FHttpsPort = 0;
    uint64_t FRequestsCarriedOut = 0;
    // The library's list entry first, so that its callback finds the owner.
    struct ArmedTimer {
        lws_sorted_usec_list_t List{};
        Library* Owner = nullptr;
    } FTimer;
    std::map<SOCKET, int> FSockets;
    // How long the library said the loop may wait, and when it said so.
    uint64_t FLibraryWait = 0;
    uint64_t FLibraryWaitFrom = 0;
    // The library's listeners among FSockets.
    std::vector<SOCKET> FOwnSockets;
    std::map<lws*, Exchange> FExchanges;
    std::map<lws*, EventStreamState> FStreams;
    // What the last poll (or the first stream's opening) read, while a stream is open.
    std::optional<board::SignalStates> FLastStates;
    board::ReadFailureWatcher FReads;
    std::string FReadFailedEvent;
    PulseTimers FPulses;
};

HttpFace::HttpFace(const FaceSettings& settings, BoardOnDevice& board, const ServeLog& log)
    : FLibrary(std::make_unique<Library>(settings, board, log)) {}

HttpFace::~HttpFace() = default;

uint16_t HttpFace::Port() const {
    return FLibrary->Port();
}

uint16_t HttpFace::HttpsPort() const {
    return FLibrary->HttpsPort();
}

uint64_t HttpFace::RequestsCarriedOut() const {
    return FLibrary->RequestsCarriedOut();
}

void HttpFace::Watch(fd_set& readable, fd_set& writable, fd_set& failed) const {
    FLibrary->Watch(readable, writable, failed);
}

void HttpFace::Serve(const fd_set& readable, const fd_set& writable, const fd_set& failed) {
    FLibrary->Serve(readable, writable, failed);
}

void HttpFace::Tick(uint64_t now) {
    FLibrary->Tick(now);
}

std::optional<uint64_t> HttpFace::MillisecondsLeft(uint64_t now) const {
    return FLibrary->MillisecondsLeft(now);
}

void HttpFace::Stop() {
    FLibrary->Stop();
}

bool HttpFace::WantsPolls() const {
    return FLibrary->WantsPolls();
}

void HttpFace::Polled(const board::SignalRead& read) {
    FLibrary->Polled(read);
}

} // namespace kio::serve::http
