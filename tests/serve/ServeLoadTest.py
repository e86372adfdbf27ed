#!/usr/bin/python3
"""Usage: ServeLoadTest.py <kio.exe> <TRELUSB.dll> <ServeLoadClient.exe>

16 clients at once, each sending 2,000 mixed requests about an output of its own (ServeLoadClient's "mixed" run, a
client linked with libmodbus): every reply as expected, every switch made exactly once on the board (the simulated
board's log of calls) and each output's final state exact.
"""
import collections
import os
import subprocess
import sys
import tempfile

from pymodbus.client import ModbusTcpClient

from kioserver import Failure, KioServer, expect, free_port

CLIENTS = 16
REQUESTS = 2000
# A mixed run writes its coil every fifth request but the last, alternating on and off from on, each a change; its
# last request writes again and leaves odd outputs on, a change only for them.
ALTERNATING_WRITES = (REQUESTS - 1 + 4) // 5


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    kio, trelusb, load_client = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        try:
            port = free_port()
            with KioServer(folder, "load", kio, trelusb, "--quiet", listen=f"127.0.0.1:{port}") as server:
                server.listening(port)
                try:
                    run = subprocess.run([os.environ["WINE"], load_client, str(server.port), str(CLIENTS),
                                          str(REQUESTS), "mixed"], stdin=subprocess.DEVNULL, capture_output=True,
                                         timeout=300)
                except subprocess.TimeoutExpired:
                    raise Failure("the load did not end within 300 s") from None
                output = run.stdout.decode("latin-1").strip()
                expect(f"{CLIENTS} clients of {REQUESTS} mixed requests all answered as expected",
                       (run.returncode, output.splitlines()[:-1]), (0, []))
                print(f"  {output}")
                switches = collections.Counter(int(call.split()[2]) for call in server.writes())
                expect("every switch made once on the board", [switches[n] for n in range(CLIENTS)],
                       [ALTERNATING_WRITES + n % 2 for n in range(CLIENTS)])
                client = ModbusTcpClient("127.0.0.1", port=server.port, timeout=5)
                if not client.connect():
                    raise Failure("pymodbus could not connect after the load")
                try:
                    expect("the odd outputs are on at the end", client.read_coils(0, 16).bits[:16],
                           [n % 2 == 1 for n in range(16)])
                finally:
                    client.close()
                expect("nothing logged with --quiet", server.output(), "")
        except Failure as failure:
            print(f"FAIL: {failure}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
