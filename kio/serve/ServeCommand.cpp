// kio serve: the board as a Modbus TCP device, on an MQTT broker and over HTTP. One thread waits in select on every
// socket of every face (the listener, each Modbus connection, the broker's, the HTTP library's), so that no client
// waits on another and the board is touched from this thread only. Modbus reads the board afresh for each whole request
// (and switches it) through the register map, or asks it for its name (device identification); MQTT and HTTP's event
// streams take the changes that the poller reads every --poll while the broker is connected or a stream is open, and
// both switch through the same verified write. The watchdog counts from the last Modbus or HTTP request or the moment
// the broker's connection was lost.
#include "BoardOnDevice.h"
#include "Connections.h"
#include "DeviceIdentification.h"
#include "Listener.h"
#include "ModbusReplies.h"
#include "ServeConfig.h"
#include "ServeLog.h"
#include "ServeLoop.h"
#include "ServeOptions.h"
#include "Sockets.h"
#include "Watchdog.h"
#include "http/HttpFace.h"
#include "http/PasswordFileCommands.h"
#include "mqtt/MqttFace.h"
#include "mqtt/Topics.h"

#include "kio/BoardSession.h"
#include "kio/CommandError.h"
#include "kio/Commands.h"
#include "kio/Console.h"
#include "kio/Interrupt.h"

#include "board/CodePages.h"
#include "platform/FileContent.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace kio {

namespace {

using namespace serve;

// The longest select waits before looking at Ctrl+C and the watchdog again.
constexpr uint64_t LongestWait = 100;

// Whole seconds are written as seconds and anything else stays in milliseconds, so 90000 becomes
// "90s" and 1500 becomes "1500ms".
std::string Milliseconds(int64_t milliseconds) {
    return milliseconds % 1000 == 0 ? std::to_string(milliseconds / 1000) + "s" : std::to_string(milliseconds) + "ms";
}

// How long a clean stop waits for the broker to take "offline" and the disconnect.
constexpr uint64_t LongestStop = 3000;

uint64_t Earliest(uint64_t wait, std::optional<uint64_t> other) {
    return other ? std::min(wait, *other) : wait;
}

std::string WhileFailing(const ServeOptions& options, const std::string& base) {
    std::string text;
    if (options.Modbus)
        text = "requests get exception 04 (server device failure)";
    if (options.Mqtt)
        text += (text.empty() ? "" : " and ") + mqtt::StatusTopic(base) + " says " + mqtt::StatusReadFailed;
    return text;
}

class Server {
public:
    Server(const ServeOptions& options, int32_t device, const ServeLog& log,
           const std::optional<mqtt::FaceSettings>& mqttSettings, const std::optional<http::FaceSettings>& httpSettings)
        : FOptions(options), FDevice(device),
          FBoard(device, log, WhileFailing(options, mqttSettings ? mqttSettings->Base : "")), FLog(log),
          FConnections(options.Allowed, options.MaxClients, log), FWatchdog(options.WatchdogMilliseconds, Now()) {
        if (mqttSettings)
            FMqtt = std::make_unique<mqtt::MqttFace>(*mqttSettings, FBoard, log);
        if (httpSettings)
            FHttp = std::make_unique<http::HttpFace>(*httpSettings, FBoard, log);
    }

    const http::HttpFace* Http() const { return FHttp.get(); }

    // Serves until the stop is set (Ctrl+C, Ctrl+Break or the console closing; the service stopped).
    void Run(const Listener* listener, const ServeStop& stop) {
        const RequestHandler answer = [this](Connection& connection, const std::vector<uint8_t>& request,
                                             std::string& closeReason) {
            return Answer(connection, request, closeReason);
        };
        if (FMqtt)
            FMqtt->Start(Now());
        uint64_t nextPoll = Now();
        while (WaitForSingleObject(stop.Event, 0) != WAIT_OBJECT_0) {
            fd_set readable, writable, failed;
            FD_ZERO(&readable);
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            if (listener)
                FD_SET(listener->Socket(), &readable);
            FConnections.Watch(readable);
            if (FMqtt)
                FMqtt->Watch(readable, writable, failed);
            if (FHttp)
                FHttp->Watch(readable, writable, failed);
            const uint64_t now = Now();
            uint64_t wait = Earliest(LongestWait, FWatchdog.MillisecondsLeft(now));
            if (FMqtt)
                wait = Earliest(wait, FMqtt->MillisecondsLeft(now));
            if (Polling())
                wait = Earliest(wait, nextPoll > now ? nextPoll - now : 0);
            if (FHttp)
                wait = Earliest(wait, FHttp->MillisecondsLeft(now));
            Wait(readable, writable, failed, wait);
            if (listener && FD_ISSET(listener->Socket(), &readable))
                FConnections.AcceptFrom(listener->Socket());
            FConnections.Serve(readable, answer);
            if (FMqtt)
                ServeMqtt(readable, writable, failed);
            if (FHttp) {
                FHttp->Serve(readable, writable, failed);
                FHttp->Tick(Now());
                // An HTTP request keeps the watchdog from firing, as a Modbus request does.
                if (FHttp->RequestsCarriedOut() != FHttpRequestsSeen) {
                    FHttpRequestsSeen = FHttp->RequestsCarriedOut();
                    FWatchdog.Request(Now());
                }
            }
            Poll(nextPoll);
            if (FWatchdog.Fire(Now()))
                SwitchAllOff("watchdog: no request for " + Milliseconds(*FOptions.WatchdogMilliseconds) +
                             (FMqtt ? " and no broker connection" : ""));
        }
        // The outputs first, so that no face closes on a board still switched.
        if (FOptions.SwitchOffOnStop)
            SwitchAllOff("stopping (on-stop off)");
        FConnections.CloseAll("kio serve is stopping");
        if (FMqtt)
            StopMqtt();
        if (FHttp)
            FHttp->Stop();
        FLog.Event(
            "stopped by " + stop.By +
            (FOptions.SwitchOffOnStop ? "; every output was switched off" : "; the outputs are left as they are"));
    }

private:
    // select over the sets; with no socket at all (MQTT between connections, without Modbus) a plain sleep, since
    // Winsock refuses empty sets.
    static void Wait(fd_set& readable, fd_set& writable, fd_set& failed, uint64_t wait) {
        if (readable.fd_count == 0 && writable.fd_count == 0 && failed.fd_count == 0) {
            Sleep(static_cast<DWORD>(wait));
            return;
        }
        timeval timeout{static_cast<long>(wait / 1000), static_cast<long>(wait % 1000 * 1000)};
        if (select(0, &readable, &writable, &failed, &timeout) == SOCKET_ERROR)
            throw std::runtime_error("select failed (" + SocketErrorText(WSAGetLastError()) + ")");
    }

    void ServeMqtt(const fd_set& readable, const fd_set& writable, const fd_set& failed) {
        FMqtt->Serve(readable, writable, failed, Now());
        FMqtt->Tick(Now());
        if (FMqtt->RefusedAtStart())
            throw CommandError(ExitBrokerRefused, "the broker at " + mqtt::BrokerUrlText(FOptions.Mqtt->Broker) +
                                                      " refused the connection: " + *FMqtt->RefusedAtStart());
        // A connected broker keeps the watchdog from firing; its time counts from the loss.
        if (FMqtt->Connected())
            FWatchdog.Request(Now());
    }

    // The board is read for changes only while a face publishes them: MQTT connected, an HTTP event stream open.
    bool Polling() const { return (FMqtt && FMqtt->Connected()) || (FHttp && FHttp->WantsPolls()); }

    // The poller: one read every --poll, handed to each face that wants it.
    void Poll(uint64_t& nextPoll) {
        const uint64_t now = Now();
        if (!Polling() || now < nextPoll)
            return;
        nextPoll = now + static_cast<uint64_t>(FOptions.PollMilliseconds);
        const board::SignalRead read = FBoard.Read();
        if (FMqtt && FMqtt->Connected())
            FMqtt->Polled(read);
        if (FHttp && FHttp->WantsPolls())
            FHttp->Polled(read);
    }

    void StopMqtt() {
        FMqtt->Stop();
        const uint64_t until = Now() + LongestStop;
        while (!FMqtt->Stopped() && Now() < until) {
            fd_set readable, writable, failed;
            FD_ZERO(&readable);
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            FMqtt->Watch(readable, writable, failed);
            Wait(readable, writable, failed, LongestWait);
            FMqtt->Serve(readable, writable, failed, Now());
            FMqtt->Tick(Now());
        }
    }

    // Every time given to the watchdog must come from this one clock. It counts milliseconds since
    // the system started and does not jump when the wall clock is set.
    static uint64_t Now() { return GetTickCount64(); }

    bool Answer(Connection& connection, const std::vector<uint8_t>& request, std::string& closeReason) {
        FWatchdog.Request(Now());
        const uint8_t* pdu = request.data() + MbapHeaderLength;
        const size_t length = request.size() - MbapHeaderLength;
        if (pdu[0] == DeviceIdentificationFunction)
            return Identify(connection, request, closeReason);
        const RequestOutcome outcome = AnswerRequest(pdu, length, FBoard, FOptions.ReadOnly);
        LogOutcome(connection, outcome);
        return FReplies.Send(connection.Socket.Get(), request, outcome, closeReason);
    }

    // Read Device Identification: the board's name and product identifier asked afresh, as every request reads it.
    bool Identify(Connection& connection, const std::vector<uint8_t>& request, std::string& closeReason) {
        const uint8_t* pdu = request.data() + MbapHeaderLength;
        const int exception = IdentificationRequestCheck(pdu, request.size() - MbapHeaderLength);
        if (exception != 0)
            return FReplies.SendException(connection.Socket.Get(), request, exception, closeReason);
        const board::DeviceInfo device = FBoard.Describe();
        if (!device.Answered) {
            FLog.Error("the board's identification could not be read: QueryDeviceInfo on device " +
                       std::to_string(FDevice) + " failed; " + connection.Peer +
                       " gets exception 04 (server device failure)");
            return FReplies.SendException(connection.Socket.Get(), request, MODBUS_EXCEPTION_SLAVE_OR_SERVER_FAILURE,
                                          closeReason);
        }
        const IdentificationAnswer answer =
            AnswerIdentification(pdu, KioIdentification(device.Name, device.ProductId, KORVEL_VERSION));
        if (answer.Exception != 0)
            return FReplies.SendException(connection.Socket.Get(), request, answer.Exception, closeReason);
        return FReplies.SendPdu(connection.Socket.Get(), request, answer.Pdu, closeReason);
    }

    void LogOutcome(const Connection& connection, const RequestOutcome& outcome) {
        for (const OutputSwitch& done : outcome.Switches) {
            if (done.Result == 0)
                FLog.Event(connection.Peer + " switched output " + std::to_string(done.Output) + " " +
                           board::SwitchWord(done.On));
            else
                FLog.Error(connection.Peer + " could not switch output " + std::to_string(done.Output) + " " +
                           board::SwitchWord(done.On) + ": DIO_Write1 failed with code " + std::to_string(done.Result));
        }
        for (int output : outcome.NotFollowed)
            FLog.Error("output " + std::to_string(output) + " did not follow what " + connection.Peer + " asked");
    }

    // The fail-safe state: every output off, whatever the last read-back said, since the board may not read. `why`
    // starts the log's lines ("watchdog: no request for 5s").
    void SwitchAllOff(const std::string& why) {
        FLog.Event(why + ", switching every output off");
        const std::string who = why.substr(0, why.find(':'));
        for (int output = 0; output < board::SignalsPerDirection; ++output) {
            const int32_t result = FBoard.Write(output, false);
            if (result != 0)
                FLog.Error(who + ": output " + std::to_string(output) +
                           " could not be switched off: DIO_Write1 "
                           "failed with code " +
                           std::to_string(result));
        }
    }

    const ServeOptions& FOptions;
    int32_t FDevice;
    BoardOnDevice FBoard;
    const ServeLog& FLog;
    ConnectionSet FConnections;
    ModbusReplies FReplies;
    Watchdog FWatchdog;
    std::unique_ptr<mqtt::MqttFace> FMqtt;
    std::unique_ptr<http::HttpFace> FHttp;
    uint64_t FHttpRequestsSeen = 0;
};

// "listening on 127.0.0.1:502, device 0, map version 1, up to 16 clients, ..." for Modbus, "mqtt mqtt://..." for
// MQTT, and what both share.
std::string StartLine(const ServeOptions& options, const Listener* listener, int32_t device,
                      const std::optional<mqtt::FaceSettings>& mqtt, const http::HttpFace* http) {
    std::string line;
    if (listener)
        line = "listening on " + Ipv4EndpointText(listener->Bound()) + ", device " + std::to_string(device) +
               ", map version " + std::to_string(MapVersion) + ", up to " + std::to_string(options.MaxClients) +
               " clients";
    if (mqtt)
        line += std::string(line.empty() ? "device " + std::to_string(device) + ", " : ", ") + "mqtt " +
                mqtt::BrokerUrlText(mqtt->Client.Broker) + " as " + mqtt->Client.ClientId + ", base " + mqtt->Base +
                ", poll " + Milliseconds(options.PollMilliseconds) +
                (mqtt->DiscoveryPrefix.empty() ? ", no discovery" : ", discovery " + mqtt->DiscoveryPrefix);
    if (http && options.Http.Http)
        line += std::string(line.empty() ? "device " + std::to_string(device) + ", " : ", ") + "http " +
                Ipv4EndpointText({options.Http.Http->Address, http->Port()});
    if (http && options.Http.Https)
        line += std::string(line.empty() ? "device " + std::to_string(device) + ", " : ", ") + "https " +
                Ipv4EndpointText({options.Http.Https->Address, http->HttpsPort()});
    if (http && options.Http.HasPassword())
        line += ", http password";
    if (options.ReadOnly)
        line += ", read-only";
    if (!options.Allowed.empty()) {
        std::string allowed;
        for (Ipv4Address address : options.Allowed)
            allowed += (allowed.empty() ? "" : ",") + Ipv4AddressText(address);
        line += ", allowing " + allowed;
    }
    if (options.WatchdogMilliseconds)
        line += ", watchdog " + Milliseconds(*options.WatchdogMilliseconds);
    return line;
}

std::string ComputerNameUtf8() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &length))
        return "pc";
    return board::Utf16ToUtf8(std::wstring(name, length));
}

// The first line of the file, without its line end; never written anywhere else.
std::string PasswordFromFile(const std::string& path) {
    const platform::FileContent file = platform::ReadFileContent(path, 64 * 1024);
    if (file.Error)
        throw UsageError("--mqtt-password-file: cannot read " + path);
    return file.Bytes.substr(0, file.Bytes.find_first_of("\r\n"));
}

std::string PasswordFromEnvironment() {
    const wchar_t* value = _wgetenv(board::Utf8ToUtf16(mqtt::PasswordVariable).c_str());
    return value ? board::Utf16ToUtf8(value) : "";
}

mqtt::FaceSettings MqttSettings(const ServeOptions& options, int32_t device) {
    const mqtt::MqttOptions& given = *options.Mqtt;
    mqtt::FaceSettings settings;
    settings.ComputerNameUtf8 = ComputerNameUtf8();
    settings.Base = given.Base.value_or(mqtt::DefaultBaseTopic(settings.ComputerNameUtf8, device));
    settings.DiscoveryPrefix = given.DiscoveryPrefix;
    settings.SoftwareVersion = KORVEL_VERSION;
    settings.ReadOnly = options.ReadOnly;
    mqtt::ClientSettings& client = settings.Client;
    client.Broker = given.Broker;
    client.ClientId = given.ClientId.value_or(mqtt::DefaultClientId(settings.Base));
    client.User = given.User;
    if (!given.User.empty())
        client.Password = given.Password               ? *given.Password
                          : given.PasswordFile.empty() ? PasswordFromEnvironment()
                                                       : PasswordFromFile(given.PasswordFile);
    client.CaFile = given.CaFile;
    client.CertFile = given.CertFile;
    client.KeyFile = given.KeyFile;
    client.WillTopic = mqtt::StatusTopic(settings.Base);
    return settings;
}

// "modbus 127.0.0.1:502, http 127.0.0.1:8080, mqtt mqtt://broker:1883": what listens, for the service's status.
std::string FacesText(const Listener* listener, const std::optional<mqtt::FaceSettings>& mqtt,
                      const http::HttpFace* http, const ServeOptions& options) {
    std::string faces;
    if (listener)
        faces = "modbus " + Ipv4EndpointText(listener->Bound());
    if (http && options.Http.Http)
        faces += (faces.empty() ? "" : ", ") + std::string("http ") +
                 Ipv4EndpointText({options.Http.Http->Address, http->Port()});
    if (http && options.Http.Https)
        faces += (faces.empty() ? "" : ", ") + std::string("https ") +
                 Ipv4EndpointText({options.Http.Https->Address, http->HttpsPort()});
    if (mqtt)
        faces += (faces.empty() ? "" : ", ") + std::string("mqtt ") + mqtt::BrokerUrlText(mqtt->Client.Broker);
    return faces;
}

} // namespace

namespace serve {

void ServeFaces(const ServeOptions& options, int32_t device, const ServeLog& log, const ServeStop& stop,
                const FacesListening& listening) {
    const WinsockSession winsock;
    std::unique_ptr<Listener> listener;
    if (options.Modbus) {
        listener = std::make_unique<Listener>(options.Listen);
        if (!IsLoopback(options.Listen.Address))
            log.Warning(Ipv4EndpointText(listener->Bound()) +
                        " can be reached from other machines, and Modbus has no authentication: anyone "
                        "who reaches it can switch the outputs (--allow and --read-only limit that).");
    }
    std::optional<mqtt::FaceSettings> mqttSettings;
    std::optional<mqtt::MqttLibrary> mqttLibrary;
    if (options.Mqtt) {
        mqttSettings = MqttSettings(options, device);
        const std::string warning = mqtt::PlainBrokerWarning(options.Mqtt->Broker);
        if (!warning.empty())
            log.Warning(warning);
        mqttLibrary.emplace();
    }
    std::optional<http::FaceSettings> httpSettings;
    if (options.Http.Http || options.Http.Https) {
        httpSettings.emplace();
        httpSettings->Http = options.Http.Http;
        httpSettings->Https = options.Http.Https;
        httpSettings->CertificateFile = options.Http.CertificateFile;
        httpSettings->KeyFile = options.Http.KeyFile;
        httpSettings->PasswordFile = http::CredentialsOf(options.Http);
        if (options.Http.Http && !IsLoopback(options.Http.Http->Address))
            log.Warning("HTTP on " + Ipv4EndpointText(*options.Http.Http) +
                        " can be reached from other machines and carries the password and the session in the clear; "
                        "--https keeps them from being read on the way.");
        httpSettings->ReadOnly = options.ReadOnly;
        httpSettings->SoftwareVersion = KORVEL_VERSION;
        httpSettings->MaxClients = options.MaxClients;
    }
    std::unique_ptr<Server> server;
    try {
        server = std::make_unique<Server>(options, device, log, mqttSettings, httpSettings);
    } catch (const CommandError&) {
        throw;
    } catch (const std::runtime_error& error) {
        // Settings the MQTT library cannot use (a TLS file that does not load), an HTTP address that is taken.
        throw UsageError(error.what());
    }
    log.Start(StartLine(options, listener.get(), device, mqttSettings, server->Http()));
    if (listening)
        listening(FacesText(listener.get(), mqttSettings, server->Http(), options));
    server->Run(listener.get(), stop);
}

} // namespace serve

int RunServe(Invocation& invocation) {
    const auto& request = std::any_cast<const serve::ServeRequest&>(invocation.Prepared);
    if (request.Check) {
        const std::string report = serve::ServeCheckReport(request, invocation.Words, invocation.Global);
        for (size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos; start = end + 1)
            StandardOutput().WriteLine(report.substr(start, end - start));
        return ExitDone;
    }
    BindUsbLibrary();
    GlobalOptions global = invocation.Global;
    if (!global.Device)
        global.Device = request.Device;
    const int32_t device = SettleDevice(global);
    const serve::ServeLog log(request.Options.Quiet);
    const InterruptWatch interrupts;
    serve::ServeFaces(request.Options, device, log, {interrupts.Event(), "Ctrl+C, Ctrl+Break or the console closing"},
                      nullptr);
    return ExitDone;
}

} // namespace kio
