// kio serve's MQTT face in the server's loop: the connection to the broker (connecting again with growing delays),
// the commands taken from it (set and pulse, through the verified write), the states published from the read-backs
// the poller hands it, Home Assistant's discovery, and a clean stop. Everything runs on the loop's thread; the board
// is touched only from the calls below. Times are GetTickCount64 milliseconds, passed in.
#pragma once

#include "MqttClient.h"
#include "MqttOptions.h"

#include "kio/serve/BoardOnDevice.h"
#include "kio/serve/PulseTimers.h"
#include "kio/serve/ServeLog.h"

#include "board/SignalNames.h"
#include "board/Signals.h"

#include <winsock2.h>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace kio::serve::mqtt {

struct FaceSettings {
    ClientSettings Client;
    std::string Base;
    // Empty: no discovery.
    std::string DiscoveryPrefix;
    std::string ComputerNameUtf8;
    std::string SoftwareVersion;
    // Commands are refused (logged), nothing is switched.
    bool ReadOnly = false;
};

class MqttFace {
public:
    MqttFace(const FaceSettings& settings, BoardOnDevice& board, const ServeLog& log);

    // The first connection.
    void Start(uint64_t now);
    // Puts the client's socket into the loop's sets.
    void Watch(fd_set& readable, fd_set& writable, fd_set& failed) const;
    // After select: reads and writes what the socket is ready for.
    void Serve(const fd_set& readable, const fd_set& writable, const fd_set& failed, uint64_t now);
    // Keepalive, connecting again when due, pulses that end.
    void Tick(uint64_t now);
    // Until the next thing Tick has to do; nothing when it waits on nothing of its own.
    std::optional<uint64_t> MillisecondsLeft(uint64_t now) const;

    // Whether the poller's read-backs are wanted: only a connected face publishes them.
    bool Connected() const { return FConnected; }
    // A poll of the board: its changes are published.
    void Polled(const board::SignalRead& read);

    // The broker refused the first connection (a wrong login, for one): the reason in words, and kio ends.
    const std::optional<std::string>& RefusedAtStart() const { return FRefusedAtStart; }

    // A clean stop: "offline" published, then a disconnect; Stopped() once it is done or there was nothing to end.
    void Stop();
    bool Stopped() const { return !FLinkUp; }

private:
    void Connect(uint64_t now);
    void OnConnected();
    void OnDisconnected(bool clean, const std::string& reason);
    void OnMessage(const std::string& topic, const std::string& payload);

    void PublishDiscovery();
    // The states that differ from the last published ones (every one after a connect), and those of `alsoOutputs`.
    void PublishStates(const board::SignalStates& states, const std::set<int>& alsoOutputs = {});
    // What the commands and polls of one pass of the loop read back, published once at its end: a flood of commands
    // then queues a pass's changes for the broker, not a message for each command.
    void PublishPending();
    void PublishReadFailed();
    void Publish(const OutgoingMessage& message);
    // The verified write of one output, logged as Modbus' writes are, with the read-back published.
    void SwitchOutput(int output, bool on);

    FaceSettings FSettings;
    BoardOnDevice& FBoard;
    const ServeLog& FLog;
    MqttClient FClient;
    std::mt19937 FRandom;

    bool FLinkUp = false;
    bool FConnected = false;
    bool FEverConnected = false;
    bool FStopping = false;
    int FFailures = 0;
    std::optional<uint64_t> FConnectAt;
    std::optional<std::string> FRefusal;
    std::optional<std::string> FRefusedAtStart;
    uint64_t FNow = 0;

    // What the broker was last told since this connection began; nothing before the first states.
    std::optional<board::SignalStates> FPublished;
    bool FPublishedReadFailed = false;
    std::map<int, std::string> FSubscriptions;
    // The bench's names as it keeps them, and in UTF-8 for discovery; read at each connection.
    board::SignalNameList FNames;
    board::SignalNameList FNamesUtf8;
    std::optional<board::SignalStates> FPendingStates;
    std::set<int> FPendingOutputs;
    // Outputs being pulsed: when each is switched off.
    PulseTimers FPulses;
};

} // namespace kio::serve::mqtt
