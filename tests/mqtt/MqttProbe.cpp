// A client of ours over the MQTT adapter, driven by a select() loop of its own as kio serve drives it, for the tests
// against a real broker (MqttClientTest.py). It connects, subscribes, publishes one retained message and reports
// every event as a line on standard output; then it disconnects cleanly, or with --hold stays connected until it is
// ended. With --reconnect it connects again half a second after a lost connection or a failed connect, and publishes
// again at every connection. The password comes from the environment (MQTT_PROBE_PASSWORD), never from the command
// line.
//
// MqttProbe URL CLIENT_ID WILL_TOPIC [--user NAME] [--ca FILE] [--subscribe PATTERN] [--publish TOPIC PAYLOAD] [--hold]
//           [--reconnect]
// Exit codes: 0 done, 2 refused by the broker, 3 connection failed or lost, 4 unusable settings, 5 out of time.
#include "kio/serve/mqtt/MqttClient.h"

#include <winsock2.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace kio::serve::mqtt;

// The probe never outlives a test that forgot it; a held connection lasts at most this long.
constexpr ULONGLONG MostMilliseconds = 120000;
constexpr ULONGLONG ReconnectMilliseconds = 500;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

struct Run {
    bool Done = false;
    int ExitCode = 0;
    bool Subscribed = false;
    bool Delivered = false;
    bool Echoed = false;
    bool Holding = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        Say("usage: MqttProbe URL CLIENT_ID WILL_TOPIC [options]");
        return 4;
    }
    ClientSettings settings;
    std::string problem;
    const std::optional<BrokerUrl> url = ParseBrokerUrl(argv[1], problem);
    if (!url) {
        Say("error: " + problem);
        return 4;
    }
    settings.Broker = *url;
    settings.ClientId = argv[2];
    settings.WillTopic = argv[3];
    std::string subscription, publishTopic, publishPayload;
    bool hold = false;
    bool reconnect = false;
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--user" && i + 1 < argc)
            settings.User = argv[++i];
        else if (option == "--ca" && i + 1 < argc)
            settings.CaFile = argv[++i];
        else if (option == "--subscribe" && i + 1 < argc)
            subscription = argv[++i];
        else if (option == "--publish" && i + 2 < argc) {
            publishTopic = argv[++i];
            publishPayload = argv[++i];
        } else if (option == "--hold")
            hold = true;
        else if (option == "--reconnect")
            reconnect = true;
        else {
            Say("error: unknown option " + option);
            return 4;
        }
    }
    if (const char* password = std::getenv("MQTT_PROBE_PASSWORD"))
        settings.Password = password;

    try {
        MqttLibrary library;
        Run run;
        MqttClient* self = nullptr;
        // Done once the message is with the broker and, when subscribed, has come back.
        const auto finishWhenComplete = [&] {
            const bool complete = (publishTopic.empty() || run.Delivered) && (subscription.empty() || run.Echoed);
            if (!complete || run.Done)
                return;
            if (hold) {
                if (!run.Holding)
                    Say("holding");
                run.Holding = true;
            } else
                self->Disconnect();
        };
        ClientEvents events;
        events.Connected = [&] {
            Say("connected");
            if (!subscription.empty() && self->Subscribe(subscription, problem) < 0)
                Say("subscribe failed: " + problem);
            else if (subscription.empty() && !publishTopic.empty() &&
                     self->Publish({publishTopic, publishPayload, true}, problem) < 0)
                Say("publish failed: " + problem);
        };
        events.Subscribed = [&](int) {
            Say("subscribed");
            if (!publishTopic.empty() && self->Publish({publishTopic, publishPayload, true}, problem) < 0)
                Say("publish failed: " + problem);
        };
        events.Delivered = [&](int) {
            Say("delivered");
            run.Delivered = true;
            finishWhenComplete();
        };
        events.Message = [&](const std::string& topic, const std::string& payload) {
            Say("message " + topic + " " + payload);
            run.Echoed = run.Echoed || (topic == publishTopic && payload == publishPayload);
            finishWhenComplete();
        };
        events.Refused = [&](const std::string& reason) {
            Say("refused: " + reason);
            run.Done = true;
            run.ExitCode = 2;
        };
        ULONGLONG reconnectAt = 0;
        events.Disconnected = [&](bool clean, const std::string& reason) {
            Say(std::string(clean ? "disconnected clean: " : "disconnected lost: ") + reason);
            if (!clean && reconnect) {
                reconnectAt = GetTickCount64() + ReconnectMilliseconds;
                return;
            }
            if (!run.Done)
                run.ExitCode = clean ? 0 : 3;
            run.Done = true;
        };
        MqttClient client(settings, events);
        self = &client;
        const auto connect = [&] {
            const std::string failure = client.Connect();
            if (failure.empty())
                return true;
            Say("connect failed: " + failure);
            reconnectAt = GetTickCount64() + ReconnectMilliseconds;
            return false;
        };
        if (!connect() && !reconnect)
            return 3;
        const ULONGLONG start = GetTickCount64();
        while (!run.Done) {
            if (GetTickCount64() - start > MostMilliseconds) {
                Say("out of time");
                return 5;
            }
            const int socket = client.Socket();
            if (socket < 0 && reconnect) {
                if (GetTickCount64() >= reconnectAt)
                    connect();
                else
                    Sleep(20);
                continue;
            }
            if (socket < 0) {
                Say("no socket");
                return 3;
            }
            fd_set readable, writable, failed;
            FD_ZERO(&readable);
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            const auto handle = static_cast<SOCKET>(socket);
            FD_SET(handle, &readable);
            FD_SET(handle, &failed);
            if (client.WantsWrite())
                FD_SET(handle, &writable);
            timeval wait{0, 100000};
            if (select(0, &readable, &writable, &failed, &wait) == SOCKET_ERROR) {
                Say("select failed: " + std::to_string(WSAGetLastError()));
                return 3;
            }
            if (FD_ISSET(handle, &readable) || FD_ISSET(handle, &failed))
                client.ReadReady();
            if (!run.Done && client.Socket() >= 0 && FD_ISSET(handle, &writable))
                client.WriteReady();
            if (!run.Done && client.Socket() >= 0)
                client.Service();
        }
        return run.ExitCode;
    } catch (const std::exception& error) {
        Say(std::string("error: ") + error.what());
        return 4;
    }
}
