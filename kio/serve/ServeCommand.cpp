// kio serve: the board as a Modbus TCP device. One thread waits in select on the listener and every connection, so
// that no client waits on another; each whole request reads the board afresh (and switches it) through the register
// map, or asks it for its name (device identification), and the reply goes out as libmodbus sends it.
#include "BoardOnDevice.h"
#include "Connections.h"
#include "DeviceIdentification.h"
#include "Listener.h"
#include "ModbusReplies.h"
#include "ServeLog.h"
#include "ServeOptions.h"
#include "Sockets.h"
#include "Watchdog.h"

#include "kio/BoardSession.h"
#include "kio/Commands.h"
#include "kio/Console.h"
#include "kio/Interrupt.h"

#include "board/ReadFailureWatcher.h"

#include <algorithm>
#include <stdexcept>

namespace kio {

namespace {

using namespace serve;

// The longest select waits before looking at Ctrl+C and the watchdog again.
constexpr uint64_t LongestWait = 100;

std::string Milliseconds(int64_t milliseconds) {
    return milliseconds % 1000 == 0 ? std::to_string(milliseconds / 1000) + "s" : std::to_string(milliseconds) + "ms";
}

class Server {
public:
    Server(const ServeOptions& options, int32_t device, const ServeLog& log)
        : FOptions(options), FDevice(device), FBoard(device), FLog(log),
          FConnections(options.Allowed, options.MaxClients, log), FWatchdog(options.WatchdogMilliseconds, Now()) {}

    // Serves until Ctrl+C, Ctrl+Break or the console closing.
    void Run(const Listener& listener, InterruptWatch& interrupts) {
        const RequestHandler answer = [this](Connection& connection, const std::vector<uint8_t>& request,
                                             std::string& closeReason) {
            return Answer(connection, request, closeReason);
        };
        while (!interrupts.Interrupted()) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(listener.Socket(), &readable);
            FConnections.Watch(readable);
            const uint64_t wait = std::min(LongestWait, FWatchdog.MillisecondsLeft(Now()).value_or(LongestWait));
            timeval timeout{static_cast<long>(wait / 1000), static_cast<long>(wait % 1000 * 1000)};
            const int ready = select(0, &readable, nullptr, nullptr, &timeout);
            if (ready == SOCKET_ERROR)
                throw std::runtime_error("select failed (" + SocketErrorText(WSAGetLastError()) + ")");
            if (ready > 0) {
                if (FD_ISSET(listener.Socket(), &readable))
                    FConnections.AcceptFrom(listener.Socket());
                FConnections.Serve(readable, answer);
            }
            if (FWatchdog.Fire(Now()))
                SwitchAllOff();
        }
        FConnections.CloseAll("kio serve is stopping");
        FLog.Event("stopped by Ctrl+C, Ctrl+Break or the console closing; the outputs are left as they are");
    }

private:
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
        // A request refused before the board was read tells nothing of it.
        if (!outcome.ReadFailure && !outcome.Read)
            return;
        switch (FReads.Note(!outcome.ReadFailure)) {
        case board::ReadFailureWatcher::Change::StartedFailing:
            FLog.Error(ReadFailure(FDevice, *outcome.ReadFailure) +
                       "; requests get exception 04 (server device failure) until it reads again");
            break;
        case board::ReadFailureWatcher::Change::ReadsAgain:
            FLog.Event("the board reads again");
            break;
        case board::ReadFailureWatcher::Change::None:
            break;
        }
    }

    // The fail-safe state: every output off, whatever the last read-back said, since the board may not read.
    void SwitchAllOff() {
        FLog.Event("watchdog: no request for " + Milliseconds(*FOptions.WatchdogMilliseconds) +
                   ", switching every output off");
        for (int output = 0; output < board::SignalsPerDirection; ++output) {
            const int32_t result = FBoard.Write(output, false);
            if (result != 0)
                FLog.Error("watchdog: output " + std::to_string(output) +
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
    board::ReadFailureWatcher FReads;
};

std::string StartLine(const ServeOptions& options, const Ipv4Endpoint& bound, int32_t device) {
    std::string line = "listening on " + Ipv4EndpointText(bound) + ", device " + std::to_string(device) +
                       ", map version " + std::to_string(MapVersion) + ", up to " + std::to_string(options.MaxClients) +
                       " clients";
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

} // namespace

int RunServe(Invocation& invocation) {
    const auto& options = std::any_cast<const ServeOptions&>(invocation.Prepared);
    const int32_t device = invocation.Device;
    const WinsockSession winsock;
    const Listener listener(options.Listen);
    if (!IsLoopback(options.Listen.Address))
        StandardError().WriteLine("kio: warning: " + Ipv4EndpointText(listener.Bound()) +
                                  " can be reached from other machines, and Modbus has no authentication: anyone "
                                  "who reaches it can switch the outputs (--allow and --read-only limit that).");
    const ServeLog log(options.Quiet);
    InterruptWatch interrupts;
    Server server(options, device, log);
    log.Start(StartLine(options, listener.Bound(), device));
    server.Run(listener, interrupts);
    return ExitDone;
}

} // namespace kio
