// A Modbus TCP client for load tests and benchmarks, linked with libmodbus: several clients at once, each on a
// connection and a thread of its own, each sending a bounded number of requests.
//
// Usage: ServeLoadClient PORT CLIENTS REQUESTS read16|mixed
//   read16  each request reads coils 0 to 15 (the outputs) and checks nothing but that it was answered.
//   mixed   client n owns output n and cycles through switching coil n, reading the coils, the holding register,
//           the input registers and the discrete inputs, checking in each that its output reads as it last set it
//           (the simulated board loops each output back to the input of its number: an output on reads as input
//           low). Its coil writes alternate on and off, beginning with on; its last request writes once more and
//           leaves output n on when n is odd.
// Prints "requests R seconds S per-second P p99-ms L" and ends with 0 when every request was answered as expected,
// else prints the first mismatch of each client and ends with 1.
#include <modbus.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct ClientRun {
    int Number = 0;
    int Requests = 0;
    bool Mixed = false;
    std::vector<double> Latencies;
    std::string Mismatch;
};

// One request of a mixed run: an error text, or empty when answered as expected.
std::string MixedRequest(modbus_t* context, int output, int step, bool last, bool& on) {
    uint8_t bits[16];
    uint16_t words[2];
    switch (last ? 0 : step % 5) {
    case 0:
        on = last ? output % 2 == 1 : (step / 5) % 2 == 0;
        if (modbus_write_bit(context, output, on ? 1 : 0) != 1)
            return std::string("write coil: ") + modbus_strerror(errno);
        return "";
    case 1:
        if (modbus_read_bits(context, 0, 16, bits) != 16)
            return std::string("read coils: ") + modbus_strerror(errno);
        return bits[output] == (on ? 1 : 0) ? "" : "coil reads otherwise";
    case 2:
        if (modbus_read_registers(context, 0, 1, words) != 1)
            return std::string("read holding register: ") + modbus_strerror(errno);
        return (words[0] >> output & 1) == (on ? 1u : 0u) ? "" : "holding register reads otherwise";
    case 3:
        if (modbus_read_input_registers(context, 0, 2, words) != 2)
            return std::string("read input registers: ") + modbus_strerror(errno);
        return (words[0] >> output & 1) == (on ? 0u : 1u) ? "" : "input register 0 reads otherwise";
    default:
        if (modbus_read_input_bits(context, 0, 16, bits) != 16)
            return std::string("read discrete inputs: ") + modbus_strerror(errno);
        return bits[output] == (on ? 0 : 1) ? "" : "discrete input reads otherwise";
    }
}

// Connects before any client starts sending, one connection after another: a server's listen backlog may be short
// (libmodbus' test servers keep 5), and the time to connect is not what is measured.
modbus_t* Connected(int port, std::string& failure) {
    modbus_t* context = modbus_new_tcp("127.0.0.1", port);
    if (!context) {
        failure = "out of memory";
        return nullptr;
    }
    // libmodbus waits for the connection as long as for a response: a busy server may take its time to accept.
    modbus_set_response_timeout(context, 10, 0);
    if (modbus_connect(context) != 0) {
        failure = std::string("cannot connect: ") + modbus_strerror(errno);
        modbus_free(context);
        return nullptr;
    }
    return context;
}

void Run(ClientRun& run, modbus_t* context) {
    bool on = false;
    uint8_t bits[16];
    for (int step = 0; step < run.Requests && run.Mismatch.empty(); ++step) {
        const Clock::time_point start = Clock::now();
        std::string mismatch;
        if (run.Mixed)
            mismatch = MixedRequest(context, run.Number, step, step == run.Requests - 1, on);
        else if (modbus_read_bits(context, 0, 16, bits) != 16)
            mismatch = std::string("read coils: ") + modbus_strerror(errno);
        run.Latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!mismatch.empty())
            run.Mismatch = "request " + std::to_string(step) + ": " + mismatch;
    }
    modbus_close(context);
    modbus_free(context);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: ServeLoadClient PORT CLIENTS REQUESTS read16|mixed\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int clients = std::clamp(std::atoi(argv[2]), 1, 16);
    const int requests = std::clamp(std::atoi(argv[3]), 1, 1000000);
    const bool mixed = std::string(argv[4]) == "mixed";

    std::vector<ClientRun> runs(static_cast<size_t>(clients));
    std::vector<modbus_t*> contexts;
    for (int n = 0; n < clients; ++n) {
        std::string failure;
        contexts.push_back(Connected(port, failure));
        if (!contexts.back()) {
            std::printf("client %d: %s\n", n, failure.c_str());
            return 1;
        }
    }
    std::vector<std::thread> threads;
    const Clock::time_point start = Clock::now();
    for (int n = 0; n < clients; ++n) {
        runs[n].Number = n;
        runs[n].Requests = requests;
        runs[n].Mixed = mixed;
        threads.emplace_back(Run, std::ref(runs[n]), contexts[n]);
    }
    for (std::thread& thread : threads)
        thread.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> latencies;
    int failures = 0;
    for (const ClientRun& run : runs) {
        latencies.insert(latencies.end(), run.Latencies.begin(), run.Latencies.end());
        if (!run.Mismatch.empty()) {
            std::printf("client %d: %s\n", run.Number, run.Mismatch.c_str());
            ++failures;
        }
    }
    std::sort(latencies.begin(), latencies.end());
    const double p99 = latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100];
    std::printf("requests %zu seconds %.3f per-second %.1f p99-ms %.3f\n", latencies.size(), seconds,
                static_cast<double>(latencies.size()) / seconds, p99);
    return failures == 0 ? 0 : 1;
}
