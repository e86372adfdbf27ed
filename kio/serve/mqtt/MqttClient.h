// A thin adapter over libmosquitto, driven by the caller's own select() loop on one thread: the library never runs a
// thread or a loop of its own. The loop puts Socket() into its read and exception sets (Windows reports a failed
// connect as an exception), into the write set while WantsWrite(), and calls ReadReady(), WriteReady() and, at
// least once a second, Service(). Events arrive as callbacks from inside those calls.
//
// The connection always carries the last will (<base>/status "offline", retained, QoS 1) and a keepalive of 30 s;
// over TLS the broker's certificate is checked against the given CA and its host name, with no way to skip it. The
// password is handed to the library and never written anywhere.
#pragma once

#include "BrokerUrl.h"
#include "OutgoingMessage.h"

#include <functional>
#include <string>

struct mosquitto;
struct mosquitto_message;

namespace kio::serve::mqtt {

constexpr int KeepaliveSeconds = 30;

struct ClientSettings {
    BrokerUrl Broker;
    std::string ClientId;
    // No login when empty.
    std::string User;
    std::string Password;
    // Over TLS: the CA's certificate file (required), and the client's own certificate and key when both are given.
    std::string CaFile;
    std::string CertFile;
    std::string KeyFile;
    // The last will: "offline" retained on this topic when the connection ends without a clean disconnect.
    std::string WillTopic;
};

struct ClientEvents {
    // The broker accepted the connection.
    std::function<void()> Connected;
    // The broker refused the connection (a wrong login, an unknown client id), with its reason in words;
    // Disconnected (not clean) follows.
    std::function<void(const std::string& reason)> Refused;
    // The connection ended (or a connect failed); `clean` when this side asked for it.
    std::function<void(bool clean, const std::string& reason)> Disconnected;
    std::function<void(const std::string& topic, const std::string& payload)> Message;
    // The broker acknowledged a subscription (by the number Subscribe returned).
    std::function<void(int id)> Subscribed;
    // The broker has a QoS 1 message (by the number Publish returned).
    std::function<void(int id)> Delivered;
};

// libmosquitto's process-wide set-up (Winsock, OpenSSL), for as long as the object lives.
class MqttLibrary {
public:
    MqttLibrary();
    ~MqttLibrary();
    MqttLibrary(const MqttLibrary&) = delete;
    MqttLibrary& operator=(const MqttLibrary&) = delete;
};

class MqttClient {
public:
    // Throws std::runtime_error with the reason in words when the settings cannot be used (a TLS file that does not
    // load, a CA missing for mqtts://).
    MqttClient(const ClientSettings& settings, ClientEvents events);
    ~MqttClient();
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    // Starts connecting without waiting for the broker; the empty text, or why it could not start (the host name
    // did not resolve, for one). Also for connecting again after a Disconnected.
    std::string Connect();
    // Sends the broker a disconnect after what is queued: the last will is then not published, so a clean stop
    // publishes "offline" itself first. Disconnected (clean) follows, at once or from a later WriteReady, unless no
    // connection was under way.
    void Disconnect();

    // The socket for select() (a SOCKET's value), or -1 while there is none.
    int Socket() const;
    bool WantsWrite() const;
    void ReadReady();
    void WriteReady();
    // Keepalive pings and the broker's silence; also hands a queued packet on.
    void Service();

    // QoS 1, while connected only. The message's id for Delivered, or -1 with `problem` saying why it was not sent.
    int Publish(const OutgoingMessage& message, std::string& problem);
    // QoS 1. The subscription's id for Subscribed, or -1 with `problem` saying why.
    int Subscribe(const std::string& pattern, std::string& problem);

private:
    static void OnConnect(mosquitto* handle, void* self, int code);
    static void OnDisconnect(mosquitto* handle, void* self, int code);
    static void OnMessage(mosquitto* handle, void* self, const mosquitto_message* message);
    static void OnSubscribe(mosquitto* handle, void* self, int id, int count, const int* granted);
    static void OnPublish(mosquitto* handle, void* self, int id);
    static void OnLog(mosquitto* handle, void* self, int level, const char* text);

    // Reports a lost connection that the library closed without telling (a failed TLS handshake).
    void AfterLoopCall(int code);
    void ReportDisconnect(int code);
    // The library's last error line (OpenSSL's reason for a failed handshake, for one), then cleared.
    std::string TakeLibraryError();

    ClientSettings FSettings;
    ClientEvents FEvents;
    mosquitto* FHandle = nullptr;
    // Between a started Connect and the report of its end; FConnected from the broker's acceptance.
    bool FLinkUp = false;
    bool FConnected = false;
    std::string FLibraryError;
};

} // namespace kio::serve::mqtt
