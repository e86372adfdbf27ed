/*
 * Connects the board to an MQTT broker: commands that arrive switch outputs, and the signals'
 * states go out as retained messages. The owner's loop calls Watch before its select(), Serve and
 * Tick after it, and Polled with each fresh read of the board; the client's events arrive inside
 * those calls and take their time from FNow. SwitchOutput does not publish but leaves its states
 * in FPendingStates, and PublishPending sends them once per pass. FPublished holds what this
 * connection was last told, so that only changes follow. Pulses and reconnects are deadlines that
 * Tick checks and MillisecondsLeft reports.
 */
#include "MqttFace.h"

#include "Discovery.h"
#include "IncomingCommand.h"
#include "ReconnectDelay.h"
#include "StateMessages.h"
#include "Topics.h"

#include "board/BoardDocument.h"
#include "kio/BenchNames.h"

#include "board/CodePages.h"
#include "board/VerifiedWrite.h"

#include <algorithm>
#include <variant>

namespace kio::serve::mqtt {

namespace {

// The log names the MQTT face as Modbus' lines name a client.
const std::string Client = "mqtt";

// Cuts to tenths instead of rounding: 1250 gives "1.2s" and 1999 gives "1.9s".
std::string Seconds(int64_t milliseconds) {
    return std::to_string(milliseconds / 1000) + "." + std::to_string(milliseconds % 1000 / 100) + "s";
}

// Gathers the call operators of several lambdas in one object, so that std::visit picks the
// handler by the command's type. A command type without a handler does not compile.
template <class... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

// The handlers capture `this`, so the object must stay where it is. No connection is attempted
// before Start. The last event, Delivered, is left empty, which the client tests for before
// calling.
MqttFace::MqttFace(const FaceSettings& settings, BoardOnDevice& board, const ServeLog& log)
    : FSettings(settings), FBoard(board), FLog(log),
      FClient(settings.Client,
              ClientEvents{
                  [this] { OnConnected(); },
                  [this](const std::string& reason) { FRefusal = reason; },
                  [this](bool clean, const std::string& reason) { OnDisconnected(clean, reason); },
                  [this](const std::string& topic, const std::string& payload) { OnMessage(topic, payload); },
                  [this](int id) {
                      // Subscribe returned this number in OnConnected, which filed the pattern
                      // under it; a number that is not in the map is passed over.
                      const auto subscription = FSubscriptions.find(id);
                      if (subscription != FSubscriptions.end())
                          FLog.Event(Client + " subscribed to " + subscription->second);
                  },
                  nullptr,
              }),
      FRandom(std::random_device{}()) {
    // The password is the library's alone now.
    FSettings.Client.Password.clear();
}

void MqttFace::Start(uint64_t now) {
    Connect(now);
}

void MqttFace::Connect(uint64_t now) {
    // Set before the client is called, because a failure leads to OnDisconnected, which counts the
    // delay from FNow. The old refusal is cleared so that it cannot be given as the reason for
    // this attempt's failure.
    FNow = now;
    FConnectAt.reset();
    FRefusal.reset();
    const std::string problem = FClient.Connect();
    if (problem.empty()) {
        FLinkUp = true;
        return;
    }
    // A connect that cannot even start takes the same path as a lost connection, so it is logged
    // and tried again.
    OnDisconnected(false, problem);
}

void MqttFace::Watch(fd_set& readable, fd_set& writable, fd_set& failed) const {
    const int socket = FClient.Socket();
    if (socket < 0)
        return;
    const auto handle = static_cast<SOCKET>(socket);
    FD_SET(handle, &readable);
    FD_SET(handle, &failed);
    if (FClient.WantsWrite())
        FD_SET(handle, &writable);
}

void MqttFace::Serve(const fd_set& readable, const fd_set& writable, const fd_set& failed, uint64_t now) {
    FNow = now;
    const int socket = FClient.Socket();
    if (socket < 0)
        return;
    const auto handle = static_cast<SOCKET>(socket);
    // A failed connect shows up in the exception set on Windows; reading then lets the library
    // find the error and close the socket.
    if (FD_ISSET(handle, &readable) || FD_ISSET(handle, &failed))
        FClient.ReadReady();
    // ReadReady may have closed the socket, and `writable` speaks only of the one that was
    // watched, so the write is skipped unless the socket is still the same.
    if (FClient.Socket() == socket && FD_ISSET(handle, &writable))
        FClient.WriteReady();
    // One read can bring several commands; their states go out here together.
    PublishPending();
}

void MqttFace::Tick(uint64_t now) {
    FNow = now;
    if (FLinkUp)
        FClient.Service();
    if (FConnectAt && now >= *FConnectAt && !FStopping)
        Connect(now);
    // Pulses end on time without a connection too, since SwitchOutput works on the board before it
    // looks at FConnected.
    for (const PulseEnd& ended : FPulses.Due(now)) {
        FLog.Event(Client + "'s pulse on output " + std::to_string(ended.Output) + " ends");
        SwitchOutput(ended.Output, false);
    }
    PublishPending();
}

std::optional<uint64_t> MqttFace::MillisecondsLeft(uint64_t now) const {
    std::optional<uint64_t> due = FPulses.MillisecondsLeft(now);
    if (FConnectAt) {
        // The values are unsigned, so an overdue connect is set to 0 instead of wrapping round.
        // With a pulse due in 500 ms and a connect in 200 ms the result is 200; with neither it is
        // empty.
        const uint64_t connect = *FConnectAt > now ? *FConnectAt - now : 0;
        due = due ? std::min(*due, connect) : connect;
    }
    return due;
}

void MqttFace::OnConnected() {
    FConnected = true;
    FEverConnected = true;
    FFailures = 0;
    // With nothing recorded as published, the PublishStates below sends "online" and every signal,
    // whatever an earlier connection was told. States left pending from before are dropped in
    // favour of the fresh read.
    FPublished.reset();
    FPublishedReadFailed = false;
    FPendingStates.reset();
    FPendingOutputs.clear();
    FLog.Event(Client + " connected to " + BrokerUrlText(FSettings.Client.Broker) + " as " + FSettings.Client.ClientId +
               ", base " + FSettings.Base);
    // Read afresh at every connection, so that a name changed in the bench reaches Home Assistant then.
    FNames = LoadBenchNames();
    FNamesUtf8 = board::Utf8SignalNames(FNames);
    // Numbers from the previous connection mean nothing in this one.
    FSubscriptions.clear();
    std::vector<std::string> patterns = {SetSubscription(FSettings.Base), PulseSubscription(FSettings.Base)};
    if (!FSettings.DiscoveryPrefix.empty())
        patterns.push_back(DiscoveryStatusTopic(FSettings.DiscoveryPrefix));
    for (const std::string& pattern : patterns) {
        std::string problem;
        const int id = FClient.Subscribe(pattern, problem);
        if (id < 0)
            FLog.Error(Client + " could not subscribe to " + pattern + ": " + problem);
        else
            FSubscriptions[id] = pattern;
    }
    PublishDiscovery();
    const board::SignalRead read = FBoard.Read();
    if (read.States)
        PublishStates(*read.States);
    else
        PublishReadFailed();
}

void MqttFace::OnDisconnected(bool clean, const std::string& reason) {
    // Kept before the flags are cleared, because the log line tells a lost connection from one
    // that never came about.
    const bool wasConnected = FConnected;
    FLinkUp = false;
    FConnected = false;
    if (FStopping || clean) {
        FLog.Event(Client + " disconnected from " + BrokerUrlText(FSettings.Client.Broker));
        return;
    }
    // A refusal before the first success, such as a wrong login, is recorded in FRefusedAtStart
    // and no reconnect is scheduled. Once a connection has been accepted, later refusals are
    // retried like any other failure.
    if (!FEverConnected && FRefusal) {
        FRefusedAtStart = FRefusal;
        return;
    }
    // The counter is raised first, so the first failure passes 1; OnConnected sets it back to 0.
    // The random share from 0 to 1 varies the delay.
    const int64_t delay =
        ReconnectDelayMilliseconds(++FFailures, std::uniform_real_distribution<double>(0, 1)(FRandom));
    FConnectAt = FNow + static_cast<uint64_t>(delay);
    const std::string why = FRefusal ? "the broker refused the connection: " + *FRefusal : reason;
    FLog.Error(Client + (wasConnected ? " lost the connection to " : " could not connect to ") +
               BrokerUrlText(FSettings.Client.Broker) + ": " + why + "; connecting again in " + Seconds(delay));
}

void MqttFace::OnMessage(const std::string& topic, const std::string& payload) {
    if (!FSettings.DiscoveryPrefix.empty() && IsHomeAssistantStarted(FSettings.DiscoveryPrefix, topic, payload)) {
        FLog.Event(Client + ": Home Assistant says online on " + topic + ", publishing the discovery again");
        PublishDiscovery();
        return;
    }
    // Home Assistant's other words on its status topic are not commands.
    if (!FSettings.DiscoveryPrefix.empty() && topic == DiscoveryStatusTopic(FSettings.DiscoveryPrefix))
        return;
    // Parsed before the read-only test, so a malformed message is logged as ignored in read-only
    // mode too, and only a real command as refused.
    const IncomingCommand command = ParseIncomingCommand(FSettings.Base, topic, payload);
    if (const auto* ignored = std::get_if<IgnoredCommand>(&command)) {
        FLog.Event(Client + " " + ignored->LogText);
        return;
    }
    if (FSettings.ReadOnly) {
        FLog.Event(Client + " refused " + QuotedForLog(topic, LoggedPayloadBytes) + " " +
                   QuotedForLog(payload, LoggedPayloadBytes) + ": kio serve is read-only, nothing is switched");
        return;
    }
    std::visit(Overloaded{
                   [this](const SetOutput& set) {
                       // A set overrides a pulse under way. Without the cancel, ON sent 3 s into a
                       // 10 s pulse would be undone when the pulse ended 7 s later.
                       FPulses.Cancel(set.Output);
                       SwitchOutput(set.Output, set.On);
                   },
                   [this](const PulseOutput& pulse) {
                       FLog.Event(Client + " pulses output " + std::to_string(pulse.Output) + " for " +
                                  std::to_string(pulse.Milliseconds) + "ms");
                       SwitchOutput(pulse.Output, true);
                       // The end is counted from the time of the current pass: with FNow at 5000
                       // and a pulse of 500 ms it falls due at 5500, and the first Tick from then
                       // on switches the output off.
                       FPulses.Start(pulse.Output, FNow + static_cast<uint64_t>(pulse.Milliseconds), Client);
                   },
                   [](const IgnoredCommand&) {},
               },
               command);
}

// Shared by commands, pulse ends and Stop. Each switch is logged with its result, and outputs that
// did not follow are logged separately.
void MqttFace::SwitchOutput(int output, bool on) {
    board::AskedOutputs asked;
    asked[static_cast<size_t>(output)] = on;
    const board::VerifiedWrite write = board::SwitchOutputs(asked, FBoard);
    for (const board::OutputSwitch& done : write.Switches) {
        if (done.Result == 0)
            FLog.Event(Client + " switched output " + std::to_string(done.Output) + " " + board::SwitchWord(done.On));
        else
            FLog.Error(Client + " could not switch output " + std::to_string(done.Output) + " " +
                       board::SwitchWord(done.On) + ": DIO_Write1 failed with code " + std::to_string(done.Result));
    }
    for (int notFollowed : write.NotFollowed)
        FLog.Error("output " + std::to_string(notFollowed) + " did not follow what " + Client + " asked");
    // Nothing is kept for later without a connection, because the next one starts with a fresh
    // read of the board.
    if (!FConnected)
        return;
    if (write.ReadFailure)
        PublishReadFailed();
    else if (write.Read) {
        // A later switch in the same pass replaces the states but adds to the set of outputs, so
        // the newest read answers every command.
        FPendingStates = write.States;
        FPendingOutputs.insert(output);
    }
}

void MqttFace::PublishPending() {
    if (!FPendingStates || !FConnected)
        return;
    // The pending values are moved into locals and cleared before publishing, so the same states
    // are not sent again by the next call.
    const board::SignalStates states = *FPendingStates;
    const std::set<int> outputs = std::move(FPendingOutputs);
    FPendingStates.reset();
    FPendingOutputs.clear();
    PublishStates(states, outputs);
}

void MqttFace::Polled(const board::SignalRead& read) {
    if (!FConnected)
        return;
    if (read.States) {
        // The poll is newer than states still waiting and replaces them; the outputs waiting for
        // an answer stay in FPendingOutputs and go out with it.
        FPendingStates = read.States;
        PublishPending();
    } else
        PublishReadFailed();
}

void MqttFace::PublishDiscovery() {
    if (FSettings.DiscoveryPrefix.empty())
        return;
    DiscoveredBoard discovered;
    discovered.Prefix = FSettings.DiscoveryPrefix;
    discovered.Base = FSettings.Base;
    discovered.ComputerNameUtf8 = FSettings.ComputerNameUtf8;
    const board::DeviceInfo device = FBoard.Describe();
    // The model falls back to a general name when the device does not answer, so discovery goes
    // out all the same.
    discovered.Model = device.Answered ? board::AnsiToUtf8(device.Name) : "USB I/O board";
    discovered.SoftwareVersion = FSettings.SoftwareVersion;
    discovered.NamesUtf8 = FNamesUtf8;
    for (const OutgoingMessage& message : DiscoveryMessages(discovered))
        Publish(message);
}

void MqttFace::PublishStates(const board::SignalStates& states, const std::set<int>& alsoOutputs) {
    // True for the first states of a connection and after a reported read failure. FPublished is
    // dereferenced below only when this is false, and then it has a value.
    const bool everyState = !FPublished || FPublishedReadFailed;
    if (everyState)
        Publish({StatusTopic(FSettings.Base), StatusOnline, true});
    FPublishedReadFailed = false;
    std::vector<OutgoingMessage> messages = everyState ? SignalStateMessages(FSettings.Base, states)
                                                       : ChangedSignalMessages(FSettings.Base, *FPublished, states);
    // Noted before the commanded outputs are added, so the state document is sent only when a
    // signal differs or everything is sent.
    const bool changed = !messages.empty();
    // A commanded output is published even when its state stayed the same, so that ON for an
    // output already on still gets an answer. One already in the list is not sent twice.
    for (int output : alsoOutputs) {
        const std::string topic = OutputTopic(FSettings.Base, output);
        bool listed = false;
        for (const OutgoingMessage& message : messages)
            listed = listed || message.Topic == topic;
        if (!listed)
            messages.push_back({topic, states.IsOn(output) ? PayloadOn : PayloadOff, true});
    }
    for (const OutgoingMessage& message : messages)
        Publish(message);
    if (changed)
        Publish(StateDocumentMessage(FSettings.Base, FBoard.Device(), states, FNames));
    FPublished = states;
}

void MqttFace::PublishReadFailed() {
    // What an earlier read of this pass showed is older than the failure: everything goes out when it reads again.
    FPendingStates.reset();
    FPendingOutputs.clear();
    // A failure that lasts is reported once; PublishStates clears the flag at the next good read.
    if (FPublishedReadFailed)
        return;
    FPublishedReadFailed = true;
    // No state is made up meanwhile: the last ones published stay, and every one goes out when it reads again.
    Publish({StatusTopic(FSettings.Base), StatusReadFailed, true});
}

void MqttFace::Publish(const OutgoingMessage& message) {
    std::string problem;
    if (FClient.Publish(message, problem) < 0)
        FLog.Error(Client + " could not publish " + message.Topic + ": " + problem);
}

void MqttFace::Stop() {
    // A pulse under way ends now rather than never: the output is not left on.
    for (const PulseEnd& pulse : FPulses.TakeAll())
        SwitchOutput(pulse.Output, false);
    // Set before Disconnect, which may report the end at once: OnDisconnected then schedules no
    // reconnect, and Tick starts none.
    FStopping = true;
    if (!FLinkUp)
        return;
    // After a clean disconnect the broker does not publish the last will, so "offline" has to be
    // queued before it.
    if (FConnected)
        Publish({StatusTopic(FSettings.Base), StatusOffline, true});
    FClient.Disconnect();
}

} // namespace kio::serve::mqtt
