#!/usr/bin/python3
"""Usage: ServeRobustnessTest.py <kio.exe> <TRELUSB.dll> <ServeLoadClient.exe>

kio serve against what a network brings: malformed frames from raw sockets (each answered with an exception or its
connection closed, the other clients served all along, no output ever written), --allow, --max-clients, clients that
send nothing or half a request, clients that reset before they are accepted, the watchdog, Ctrl+C, --quiet and a port
in use.
"""
import random
import re
import socket
import struct
import sys

from kioserver import (DEVICE, Failure, KioServer, closed_by_server, expect, mbap, modbus_client, raw_connection,
                       receive_reply, run_checks, wait_until)

READ_COILS = struct.pack(">BHH", 1, 0, 16)
RANDOM_SEED = 20261216
RANDOM_ROUNDS = 150


def served(client, what):
    response = client.read_coils(0, 16)
    if response.isError():
        raise Failure(f"{what}: {response}")


def exception_reply(connection, function, code, what):
    reply = receive_reply(connection)
    expect(what, reply and reply[1], bytes([function | 0x80, code]))


# Each case: what it is, the bytes sent at once, and what must follow: ("exception", function, code) for one
# exception reply, "closed" for the connection closed by the server, "held" for neither (the server waits for the
# rest of a request, which never comes). After an exception a further request on the connection is answered, unless
# the case says "closed".
MALFORMED = [
    ("three bytes of a header", b"\x00\x01\x00", "held"),
    ("a whole header and no function", mbap(1, READ_COILS)[:7], "held"),
    # The four bytes the length leaves out begin the next request, whose protocol identifier is then not 0.
    ("length 2 around a read of coils", mbap(1, READ_COILS, length=2), ("exception", 1, 3, "closed")),
    ("length 100 around a read of coils", mbap(1, READ_COILS, length=100) + bytes(94), ("exception", 1, 3)),
    ("length 100 with only the read sent", mbap(1, READ_COILS, length=100), "held"),
    ("length 0", mbap(1, READ_COILS, length=0), "closed"),
    ("length 1", mbap(1, READ_COILS, length=1), "closed"),
    ("length 65535", mbap(1, READ_COILS, length=65535), "closed"),
    ("length 255", mbap(1, READ_COILS, length=255), "closed"),
    ("protocol identifier 1", mbap(1, READ_COILS, protocol=1), "closed"),
    ("protocol identifier 0xFFFF", mbap(1, READ_COILS, protocol=0xFFFF), "closed"),
    ("function 0x63", mbap(1, b"\x63\x00\x00\x00\x10"), ("exception", 0x63, 1)),
    ("function 0 alone", mbap(1, b"\x00"), ("exception", 0, 1)),
    ("function 0x81, an exception's code", mbap(1, b"\x81\x02"), "closed"),
    ("read 0 coils", mbap(1, struct.pack(">BHH", 1, 0, 0)), ("exception", 1, 3)),
    ("read 2001 coils", mbap(1, struct.pack(">BHH", 1, 0, 2001)), ("exception", 1, 3)),
    ("write 0 coils", mbap(1, struct.pack(">BHHB", 15, 0, 0, 0)), ("exception", 15, 3)),
    ("write 2001 coils", mbap(1, struct.pack(">BHHB", 15, 0, 2001, 0)), ("exception", 15, 3)),
    ("write 16 coils with a byte count of 3", mbap(1, struct.pack(">BHHB", 15, 0, 16, 3) + b"\xff\xff\xff"),
     ("exception", 15, 3)),
    ("write 16 coils with 2 bytes announced and 1 sent", mbap(1, struct.pack(">BHHB", 15, 0, 16, 2) + b"\xff"),
     ("exception", 15, 3)),
    ("write 1 register with a byte count of 4", mbap(1, struct.pack(">BHHBHH", 16, 0, 1, 4, 0xFFFF, 0xFFFF)),
     ("exception", 16, 3)),
    ("write 1 register with a byte count of 255", mbap(1, struct.pack(">BHHB", 16, 0, 1, 255) + bytes(200)),
     ("exception", 16, 3)),
    ("write coil with one byte of value", mbap(1, struct.pack(">BHB", 5, 0, 0xFF)), ("exception", 5, 3)),
]


def check_malformed(server, witness):
    for what, data, outcome in MALFORMED:
        with raw_connection(server.port) as connection:
            connection.sendall(data)
            if outcome == "closed":
                expect(f"{what}: the connection is closed", closed_by_server(connection), True)
            elif outcome == "held":
                expect(f"{what}: no reply, the connection kept", closed_by_server(connection, 0.5), False)
                served(witness, f"another client while {what} is held")
            else:
                exception_reply(connection, outcome[1], outcome[2], f"{what}: exception {outcome[2]}")
                connection.sendall(mbap(2, READ_COILS))
                if outcome[3:] == ("closed",):
                    expect(f"{what}: then the connection is closed", closed_by_server(connection), True)
                else:
                    expect(f"{what}: the next request on the connection is answered",
                           (receive_reply(connection) or (None, b""))[1][:2], b"\x01\x02")
        served(witness, f"another client after {what}")

    rng = random.Random(RANDOM_SEED)
    for _ in range(RANDOM_ROUNDS):
        data = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 300)))
        with raw_connection(server.port) as connection:
            connection.sendall(data)
            closed_by_server(connection, 0.05)
    served(witness, "another client after random bytes")
    print(f"ok: {RANDOM_ROUNDS} connections of random bytes (seed {RANDOM_SEED}) left the server serving")
    expect("no malformed frame switched an output", server.writes(), [])


def check_allow(folder, kio, trelusb):
    with KioServer(folder, "allow", kio, trelusb, "--allow", "127.0.0.2,127.0.0.3") as server:
        server.started()
        with raw_connection(server.port, source="127.0.0.1") as refused:
            expect("--allow: a client from 127.0.0.1 is closed at once", closed_by_server(refused), True)
            port = refused.getsockname()[1]
        server.wait_for_line(rf"connection from 127\.0\.0\.1:{port} refused: its address is not allowed")
        client = modbus_client(server, "127.0.0.2")
        try:
            served(client, "--allow: a client from 127.0.0.2")
            print("ok: --allow: a client from 127.0.0.2 is served")
        finally:
            client.close()


def check_max_clients(folder, kio, trelusb):
    with KioServer(folder, "max-clients", kio, trelusb, "--max-clients", "2") as server:
        server.started()
        first, second = modbus_client(server), modbus_client(server)
        try:
            with raw_connection(server.port) as third:
                expect("--max-clients 2: a third client is closed", closed_by_server(third), True)
            server.wait_for_line(r"refused: 2 clients are connected already \(--max-clients\)")
            served(first, "the first client")
            served(second, "the second client")
            second.close()
            server.wait_for_line(r"closed: the client closed it$")
            third = modbus_client(server)
            try:
                served(third, "--max-clients 2: a client once another left")
                print("ok: --max-clients 2: a client once another left is served")
            finally:
                third.close()
        finally:
            first.close()
            second.close()


def check_stalled_clients(server):
    """Clients that send nothing, or part of a request and then nothing, hold up no one."""
    silent = raw_connection(server.port)
    partial = raw_connection(server.port)
    trickling = raw_connection(server.port)
    try:
        partial.sendall(mbap(1, READ_COILS)[:9])
        request = mbap(5, READ_COILS)
        client = modbus_client(server)
        try:
            for n in range(len(request)):
                trickling.sendall(request[n:n + 1])
                served(client, f"a client while another trickled {n + 1} bytes of a request")
            expect("the trickled request is answered once whole", (receive_reply(trickling) or (0, b""))[0], 5)
            for _ in range(20):
                served(client, "a client beside a silent one and a half-sent request")
            print("ok: a silent client and a half-sent request delayed no one")
        finally:
            client.close()
    finally:
        for connection in (silent, partial, trickling):
            connection.close()


def watchdog_lines(server):
    return server.output().count("watchdog: no request for 1s, switching every output off")


def check_watchdog(folder, kio, trelusb):
    """The watchdog through the real program, by the board's log of calls: it fires once the time has passed without
    a request, switching every output off, and a request arms it again. Its timing (requests within the time keep it
    quiet, it fires once only) is WatchdogTest's, with a clock of the test's own."""
    with KioServer(folder, "watchdog", kio, trelusb, "--watchdog", "1s") as server:
        server.started()
        client = modbus_client(server)
        try:
            # The request arms the watchdog (which may have fired once since the start); the next firing switches
            # the outputs it set.
            client.write_coils(0, [n in (2, 5) for n in range(16)])
            fired, writes = watchdog_lines(server), len(server.writes())
            all_off = [f"DIO_Write1 {DEVICE} {n} -1 -> 0" for n in range(16)]
            wait_until("the watchdog", lambda: watchdog_lines(server) == fired + 1, 30)
            wait_until("the watchdog's writes", lambda: len(server.writes()) >= writes + 16, 30)
            expect("the watchdog switched every output off", server.writes()[writes:], all_off)
            expect("the outputs read off", client.read_coils(0, 16).bits[:16], [False] * 16)
            writes = len(server.writes())
            wait_until("the watchdog armed again by the read", lambda: watchdog_lines(server) == fired + 2, 30)
            wait_until("its writes", lambda: len(server.writes()) >= writes + 16, 30)
            expect("it switched every output off again", server.writes()[writes:], all_off)
        finally:
            client.close()


RESET_BEFORE_ACCEPTED = "connection from an unknown address reset before it was accepted"
RESET_ROUNDS = 200


def check_reset_before_accepted(folder, kio, trelusb):
    """A client that resets its connection (SO_LINGER 0) at once after connecting is usually gone before the server,
    waking from select, accepts it: that is logged as what it is, not as a failing accept. Connecting is repeated,
    a bounded number of times, until one such reset has been logged."""
    with KioServer(folder, "reset", kio, trelusb) as server:
        server.started()
        for _ in range(RESET_ROUNDS):
            with socket.socket() as client:
                client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                client.connect(("127.0.0.1", server.port))
            if RESET_BEFORE_ACCEPTED in server.output():
                break
        witness = modbus_client(server)
        try:
            served(witness, "a client after connections reset before they were accepted")
        finally:
            witness.close()
        server.wait_for_line(r"closed: the client closed it$")
        expect(f"within {RESET_ROUNDS} connections reset at once, one was logged as reset before it was accepted",
               RESET_BEFORE_ACCEPTED in server.output(), True)
        expect("and none as an error", [line for line in server.output().splitlines() if " error: " in line], [])


def check_quiet(folder, kio, trelusb):
    with KioServer(folder, "quiet", kio, trelusb, "--quiet") as server:
        server.started()
        client = modbus_client(server)
        try:
            client.write_coil(2, True)
        finally:
            client.close()
        server.interrupt()
        expect("--quiet: kio serve ends with exit code 0", server.wait(20), 0)
        lines = server.output().splitlines()
        expect("--quiet: the start line, which tells the port, is the only line of the log",
               [re.sub(r"^\S+ ", "", line) for line in lines],
               [f"listening on 127.0.0.1:{server.port}, device -3, map version 1, up to 16 clients"])


def check_interrupt(folder, kio, trelusb):
    with KioServer(folder, "interrupt", kio, trelusb) as server:
        server.started()
        client = modbus_client(server)
        client.write_coil(4, True)
        writes = len(server.writes())
        with raw_connection(server.port) as idle:
            server.interrupt()
            expect("Ctrl+C ends kio serve with exit code 0", server.wait(20), 0)
            expect("its connections are closed", closed_by_server(idle), True)
        client.close()
        server.wait_for_line(r"stopped by Ctrl\+C, Ctrl\+Break or the console closing; the outputs are left as they "
                             r"are$")
        expect("the outputs were left as they were", server.writes()[writes:], [])
        expect("nothing on standard error", server.error_output(), "")


def check_port_in_use(folder, kio, trelusb):
    with socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port = taken.getsockname()[1]
        with KioServer(folder, "port-in-use", kio, trelusb, listen=f"127.0.0.1:{port}") as server:
            expect("a port in use ends kio serve with exit code 8", server.wait(60), 8)
            expect("with one sentence on standard error", server.error_output(),
                   f"kio: cannot listen on 127.0.0.1:{port}: the port is in use by another program; choose another "
                   "with --listen.\n")
            expect("and nothing on standard output", server.output(), "")


def checks(folder, kio, trelusb, _load_client):
    with KioServer(folder, "malformed", kio, trelusb) as server:
        server.started()
        witness = modbus_client(server)
        try:
            check_malformed(server, witness)
            check_stalled_clients(server)
        finally:
            witness.close()
    check_allow(folder, kio, trelusb)
    check_max_clients(folder, kio, trelusb)
    check_watchdog(folder, kio, trelusb)
    check_interrupt(folder, kio, trelusb)
    check_reset_before_accepted(folder, kio, trelusb)
    check_quiet(folder, kio, trelusb)
    check_port_in_use(folder, kio, trelusb)


if __name__ == "__main__":
    sys.exit(run_checks(__doc__, checks))
