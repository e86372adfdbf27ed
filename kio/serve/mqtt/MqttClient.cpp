/*
 * Wraps one libmosquitto handle and turns its C callbacks into the std::function events of its
 * owner. The constructor applies all settings, Connect starts an attempt, and the owner's loop
 * then drives the socket through ReadReady, WriteReady and Service, from which most events arise.
 * FLinkUp and FConnected follow the attempt and the accepted session. An end that the library does
 * not announce is detected by its missing socket and goes through the same ReportDisconnect as an
 * announced one. Error lines from the library's log are held in FLibraryError until a failure text
 * uses them.
 */
#include "MqttClient.h"

#include "Topics.h"

#include "platform/SystemMessage.h"

#include <mosquitto.h>

#include <cerrno>
#include <stdexcept>

namespace kio::serve::mqtt {

namespace {

// A key file protected by a passphrase is refused rather than asked about on a console that a service lacks.
int NoPassphrase(char*, int, int, void*) {
    return 0;
}

// libmosquitto's words for its code; Winsock's codes arrive as errno, which the C runtime has no words for.
std::string ErrorText(int code) {
    // Winsock's error codes start at 10000. errno has to be read before another library call
    // replaces it, so this runs straight after the call that failed.
    if (code == MOSQ_ERR_ERRNO && errno >= 10000) {
        const std::string words = platform::SystemMessage(static_cast<DWORD>(errno));
        if (!words.empty())
            return words;
    }
    std::string words = mosquitto_strerror(code);
    if (!words.empty() && words.back() == '.')
        words.pop_back();
    return words;
}

void Check(int code, const std::string& what) {
    if (code != MOSQ_ERR_SUCCESS)
        throw std::runtime_error(what + ": " + ErrorText(code));
}

} // namespace

MqttLibrary::MqttLibrary() {
    Check(mosquitto_lib_init(), "cannot set up the MQTT library");
}

MqttLibrary::~MqttLibrary() {
    mosquitto_lib_cleanup();
}

// Any failed setting throws, so an object that exists is fully configured. The login and the TLS
// files are read from `settings`, because the copy in FSettings has already lost its password.
MqttClient::MqttClient(const ClientSettings& settings, ClientEvents events)
    : FSettings(settings), FEvents(std::move(events)) {
    // The library keeps its own copy of the password; this one is not kept.
    FSettings.Password.clear();
    // The `true` asks for a clean session: the broker keeps no subscriptions across connections,
    // so they must be made again after every Connected. `this` comes back as `self` in each
    // callback, which ties the handle to this object's address.
    FHandle = mosquitto_new(settings.ClientId.c_str(), true, this);
    if (!FHandle)
        throw std::runtime_error("cannot make an MQTT client with the id \"" + settings.ClientId + "\"");
    try {
        Check(mosquitto_int_option(FHandle, MOSQ_OPT_TCP_NODELAY, 1), "cannot set up the MQTT client");
        Check(mosquitto_will_set(FHandle, settings.WillTopic.c_str(),
                                 static_cast<int>(std::string(StatusOffline).size()), StatusOffline, 1, true),
              "cannot set the last will on " + settings.WillTopic);
        if (!settings.User.empty())
            Check(mosquitto_username_pw_set(FHandle, settings.User.c_str(),
                                            settings.Password.empty() ? nullptr : settings.Password.c_str()),
                  "cannot set the MQTT login");
        // The three paths are joined only to see whether at least one of them is set.
        if (!settings.Broker.Tls && !(settings.CaFile + settings.CertFile + settings.KeyFile).empty())
            throw std::runtime_error("--mqtt-ca, --mqtt-cert and --mqtt-key are for mqtts://; mqtt:// travels in "
                                     "the clear");
        if (settings.Broker.Tls) {
            if (settings.CaFile.empty())
                throw std::runtime_error("mqtts:// needs --mqtt-ca FILE: the broker's certificate is checked against "
                                         "that CA and the broker's host name");
            // Exactly one of the two being empty makes the sides differ; both set or both empty is
            // accepted.
            if (settings.CertFile.empty() != settings.KeyFile.empty())
                throw std::runtime_error("--mqtt-cert and --mqtt-key go together");
            Check(mosquitto_tls_set(FHandle, settings.CaFile.c_str(), nullptr,
                                    settings.CertFile.empty() ? nullptr : settings.CertFile.c_str(),
                                    settings.KeyFile.empty() ? nullptr : settings.KeyFile.c_str(), NoPassphrase),
                  "cannot use the TLS files (CA " + settings.CaFile + ")");
            // The certificate is verified against the CA, and the host name against the certificate, always.
            Check(mosquitto_tls_opts_set(FHandle, 1, nullptr, nullptr), "cannot set up TLS");
            Check(mosquitto_tls_insecure_set(FHandle, false), "cannot set up TLS");
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so the handle has to be released
        // here.
        mosquitto_destroy(FHandle);
        throw;
    }
    mosquitto_connect_callback_set(FHandle, OnConnect);
    mosquitto_disconnect_callback_set(FHandle, OnDisconnect);
    mosquitto_message_callback_set(FHandle, OnMessage);
    mosquitto_subscribe_callback_set(FHandle, OnSubscribe);
    mosquitto_publish_callback_set(FHandle, OnPublish);
    mosquitto_log_callback_set(FHandle, OnLog);
}

MqttClient::~MqttClient() {
    mosquitto_destroy(FHandle);
}

std::string MqttClient::Connect() {
    // Both sources of error text are emptied first, so that a failure is explained by this attempt
    // and not by an earlier one.
    FLibraryError.clear();
    errno = 0;
    const int code =
        mosquitto_connect_async(FHandle, FSettings.Broker.Host.c_str(), FSettings.Broker.Port, KeepaliveSeconds);
    if (code == MOSQ_ERR_SUCCESS) {
        FLinkUp = true;
        return "";
    }
    // A connection refused at once comes back as a lost one (the library writes its CONNECT at once); Winsock's
    // words for its last error say more.
    const std::string words = errno >= 10000 ? platform::SystemMessage(static_cast<DWORD>(errno)) : "";
    const std::string detail = TakeLibraryError();
    return (words.empty() ? ErrorText(code) : words) + (detail.empty() ? "" : " (" + detail + ")");
}

void MqttClient::Disconnect() {
    mosquitto_disconnect(FHandle);
    // Without a socket (a connect still failing) the library has nothing to send and says nothing.
    if (FLinkUp && mosquitto_socket(FHandle) < 0)
        ReportDisconnect(MOSQ_ERR_SUCCESS);
}

int MqttClient::Socket() const {
    return mosquitto_socket(FHandle);
}

bool MqttClient::WantsWrite() const {
    return mosquitto_want_write(FHandle);
}

void MqttClient::ReadReady() {
    AfterLoopCall(mosquitto_loop_read(FHandle, 1));
}

void MqttClient::WriteReady() {
    AfterLoopCall(mosquitto_loop_write(FHandle, 1));
}

void MqttClient::Service() {
    AfterLoopCall(mosquitto_loop_misc(FHandle));
}

// Runs after each loop call. When the library has announced the end through OnDisconnect, FLinkUp
// is already false and nothing more happens; an error that leaves the socket open is not taken as
// an end.
void MqttClient::AfterLoopCall(int code) {
    // A failed TLS handshake closes the socket without the library's disconnect callback.
    if (code != MOSQ_ERR_SUCCESS && FLinkUp && mosquitto_socket(FHandle) < 0)
        ReportDisconnect(code);
}

void MqttClient::ReportDisconnect(int code) {
    // The flags fall before the event is raised, so a handler that calls Publish is told there is
    // no connection.
    FLinkUp = false;
    FConnected = false;
    const bool clean = code == MOSQ_ERR_SUCCESS;
    // Taken for a clean end as well, which empties the stored line before the next connection.
    const std::string detail = TakeLibraryError();
    const std::string reason =
        clean ? "disconnected on request" : ErrorText(code) + (detail.empty() ? "" : " (" + detail + ")");
    if (FEvents.Disconnected)
        FEvents.Disconnected(clean, reason);
}

int MqttClient::Publish(const OutgoingMessage& message, std::string& problem) {
    if (!FConnected) {
        // The library would keep it for the next connection, which publishes every state afresh anyway.
        problem = "not connected to the broker";
        return -1;
    }
    int id = -1;
    // The payload goes with its length, so it needs no terminating zero and may contain zero
    // bytes. The 1 is the QoS, and the library fills in `id`, which OnPublish later passes to
    // Delivered.
    const int code = mosquitto_publish(FHandle, &id, message.Topic.c_str(), static_cast<int>(message.Payload.size()),
                                       message.Payload.data(), 1, message.Retained);
    if (code != MOSQ_ERR_SUCCESS) {
        problem = ErrorText(code);
        return -1;
    }
    return id;
}

int MqttClient::Subscribe(const std::string& pattern, std::string& problem) {
    int id = -1;
    const int code = mosquitto_subscribe(FHandle, &id, pattern.c_str(), 1);
    if (code != MOSQ_ERR_SUCCESS) {
        problem = ErrorText(code);
        return -1;
    }
    return id;
}

std::string MqttClient::TakeLibraryError() {
    std::string error;
    // The swap hands the text out and leaves the member empty, so one error line explains one
    // failure at most.
    error.swap(FLibraryError);
    return error;
}

void MqttClient::OnConnect(mosquitto*, void* self, int code) {
    auto& client = *static_cast<MqttClient*>(self);
    if (code == 0) {
        client.FConnected = true;
        // An error line from before the acceptance must not turn up as the reason for a later
        // loss.
        client.FLibraryError.clear();
        if (client.FEvents.Connected)
            client.FEvents.Connected();
        return;
    }
    // FConnected stays false on a refusal. The closing full stop is cut because the reason is
    // placed inside a longer log line.
    std::string reason = mosquitto_connack_string(code);
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    if (client.FEvents.Refused)
        client.FEvents.Refused(reason);
}

void MqttClient::OnDisconnect(mosquitto*, void* self, int code) {
    static_cast<MqttClient*>(self)->ReportDisconnect(code);
}

void MqttClient::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto& client = *static_cast<MqttClient*>(self);
    // The library frees the message after the callback, so topic and payload are handed on as
    // strings of their own. An empty payload can arrive as a null pointer, and the length is then
    // forced to 0.
    if (client.FEvents.Message)
        client.FEvents.Message(message->topic,
                               std::string(static_cast<const char*>(message->payload),
                                           message->payload ? static_cast<size_t>(message->payloadlen) : 0));
}

void MqttClient::OnSubscribe(mosquitto*, void* self, int id, int, const int*) {
    auto& client = *static_cast<MqttClient*>(self);
    if (client.FEvents.Subscribed)
        client.FEvents.Subscribed(id);
}

void MqttClient::OnPublish(mosquitto*, void* self, int id) {
    auto& client = *static_cast<MqttClient*>(self);
    if (client.FEvents.Delivered)
        client.FEvents.Delivered(id);
}

void MqttClient::OnLog(mosquitto*, void* self, int level, const char* text) {
    // Each error line replaces the one before, so the last one is what TakeLibraryError returns.
    if (level == MOSQ_LOG_ERR && text)
        static_cast<MqttClient*>(self)->FLibraryError = text;
}

} // namespace kio::serve::mqtt
