#!/usr/bin/python3
"""Usage: ServeLoadTest.py <kio.exe> <TRELUSB.dll> <ServeLoadClient.exe>

16 clients at once, each sending 2,000 mixed requests about an output of its own (ServeLoadClient's "mixed" run, a
client linked with libmodbus): every reply as expected, every switch made exactly once on the board (the simulated
board's log of calls) and each output's final state exact.
"""
import collections
import sys

from kioserver import KioServer, expect, modbus_client, run_checks, run_load_client

CLIENTS = 16
REQUESTS = 2000
# A mixed run writes its coil every fifth request but the last, alternating on and off from on, each a change; its
# last request writes again and leaves odd outputs on, a change only for them.
ALTERNATING_WRITES = (REQUESTS - 1 + 4) // 5


def checks(folder, kio, trelusb, load_client):
    with KioServer(folder, "load", kio, trelusb, "--quiet") as server:
        server.started()
        status, lines = run_load_client(load_client, server.port, CLIENTS, REQUESTS, "mixed")
        expect(f"{CLIENTS} clients of {REQUESTS} mixed requests all answered as expected", (status, lines[:-1]),
               (0, []))
        print(f"  {lines[-1]}")
        switches = collections.Counter(int(call.split()[2]) for call in server.writes())
        expect("every switch made once on the board", [switches[n] for n in range(CLIENTS)],
               [ALTERNATING_WRITES + n % 2 for n in range(CLIENTS)])
        client = modbus_client(server)
        try:
            expect("the odd outputs are on at the end", client.read_coils(0, 16).bits[:16],
                   [n % 2 == 1 for n in range(16)])
        finally:
            client.close()
        expect("nothing logged with --quiet but the start line", len(server.output().splitlines()), 1)


if __name__ == "__main__":
    sys.exit(run_checks(__doc__, checks))
