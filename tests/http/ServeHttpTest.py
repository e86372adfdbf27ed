"""kio serve --http end to end: the real kio.exe under Wine beside the simulated TRELUSB.dll, on a free loopback
port, and python3-requests on Linux as the client. Every wait has a limit; "nothing was written" is read in the
simulated board's calls log; each server is ended by its process.

Usage: ServeHttpTest.py kio.exe TRELUSB.dll
"""
import json
import os
import socket
import sys
import tempfile
import threading
import time

import requests

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "serve"))

import kioserver  # noqa: E402
from kioserver import DEVICE, KioServer, expect, wait_until  # noqa: E402

NAMES = {"IoBench.INI": "[names]\nSignal3=Pump\nSignal20=Door\n"}


def serve_http(folder, name, kio, trelusb, *arguments, listen=None, board=kioserver.BOARD, files=None):
    server = KioServer(folder, name, kio, trelusb, "--http", "127.0.0.1:0", *arguments, board=board, listen=listen,
                       files=files or NAMES)
    server.port = int(server.wait_for_line(r" http 127\.0\.0\.1:(\d+)(,|$)", 60).group(1))
    return server


def url(server, path):
    return f"http://127.0.0.1:{server.port}{path}"


def problem(response, status):
    expect(f"{response.request.method} {response.request.path_url}: the status", response.status_code, status)
    expect("a problem document", response.headers.get("Content-Type", "").startswith("application/problem+json"),
           True)
    document = response.json()
    expect("the problem's status", document["status"], status)
    return document


def write_call(output, on):
    return f"DIO_Write1 {DEVICE} {output} {0 if on else -1} -> 0"


class EventStream:
    """GET /api/v1/events on a socket of its own: the answer's head, then one event at a time, each with a limit."""

    def __init__(self, server, seconds=20):
        self.server = server
        self.connection = socket.create_connection(("127.0.0.1", server.port), timeout=seconds)
        self.connection.sendall(f"GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1:{server.port}\r\n"
                                "Accept: text/event-stream\r\n\r\n".encode())
        self.buffer = b""
        self.drained = 0
        head = self._until(b"\r\n\r\n", seconds).decode("latin-1").split("\r\n")
        self.status = int(head[0].split()[1])
        self.headers = {line.split(":", 1)[0].strip().lower(): line.split(":", 1)[1].strip()
                        for line in head[1:] if ":" in line}

    def _until(self, separator, seconds):
        deadline = time.monotonic() + seconds
        while separator not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise kioserver.Failure(f"the event stream sent nothing more within {seconds} s; "
                                        f"{self.server.report()}")
            self.connection.settimeout(left)
            try:
                piece = self.connection.recv(4096)
            except socket.timeout:
                continue
            if not piece:
                raise kioserver.Failure(f"the event stream ended; {self.server.report()}")
            self.buffer += piece
        block, self.buffer = self.buffer.split(separator, 1)
        return block

    def next(self, seconds=20):
        """The next block of the stream: ("change", {...}), ("retry", "2000"), (":", " keep-alive")."""
        text = self._until(b"\n\n", seconds).decode("utf-8")
        fields = {}
        for line in text.split("\n"):
            name, _, value = line.partition(":")
            fields[name or ":"] = value[1:] if value.startswith(" ") and name else value
        if "event" in fields:
            return fields["event"], json.loads(fields["data"])
        name = next(iter(fields))
        return name, fields[name]

    def next_event(self, seconds=20):
        """The next named event, past keep-alive comments."""
        while True:
            block = self.next(seconds)
            if block[0] not in (":", "retry"):
                return block

    def drain(self, stop):
        """Reads and counts what comes until `stop` is set: a client that keeps up (on a thread of its own)."""
        self.drained = len(self.buffer)
        self.connection.settimeout(0.2)
        while not stop.is_set():
            try:
                piece = self.connection.recv(65536)
            except socket.timeout:
                continue
            except OSError:
                return
            if not piece:
                return
            self.drained += len(piece)

    def close(self):
        self.connection.close()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


def check_events(folder, kio, trelusb):
    with serve_http(folder, "events", kio, trelusb, "--poll", "50ms", listen="127.0.0.1:0",
                    board=kioserver.board_with("inputs 0x00F0")) as server:
        # Modbus' port: the second of the two the start line names.
        server.port_modbus = int(server.wait_for_line(r"listening on 127\.0\.0\.1:(\d+),").group(1))
        reads = len(server.calls("DIO_ReadAll"))
        # Nothing to wait for but time: without a stream (or a broker) the poller does not read the board.
        time.sleep(1)
        expect("no polls while no stream is open", len(server.calls("DIO_ReadAll")), reads)

        with EventStream(server) as stream:
            expect("the stream's status", stream.status, 200)
            expect("its type", stream.headers.get("content-type"), "text/event-stream")
            expect("never cached", stream.headers.get("cache-control"), "no-store")
            expect("it starts with the reconnection delay", stream.next(), ("retry", "2000"))

            # Inputs 4 to 7 were high before the stream opened: only what changes from now on is told.
            server.configure(kioserver.board_with("inputs 0x00E0"))
            kind, change = stream.next_event()
            expect("the first event is the one change", (kind, change["signal"], change["state"]),
                   ("change", "in4", "low"))
            expect("the change names the signal as the bench does", change["name"], "Door")
            expect("it was seen by the poller", change["source"], "read")
            expect("it has a time", len(change["time"]) >= 23, True)

            # Switches over HTTP and Modbus show once read back.
            requests.put(url(server, "/api/v1/outputs/3"), json={"on": True}, timeout=10)
            kind, change = stream.next_event()
            expect("a PUT shows as a change", (kind, change["signal"], change["state"]), ("change", "out3", "on"))
            modbus = socket.create_connection(("127.0.0.1", server.port_modbus), timeout=10)
            # Write Single Coil 5 on: transaction 1, unit 1, function 5, address 5, 0xFF00.
            modbus.sendall(kioserver.mbap(1, bytes([5, 0, 5, 0xFF, 0])))
            expect("Modbus switched output 5", kioserver.receive_reply(modbus) is not None, True)
            modbus.close()
            kind, change = stream.next_event()
            expect("a Modbus write shows as a change", (kind, change["signal"], change["state"]),
                   ("change", "out5", "on"))

            server.configure(kioserver.board_with("inputs 0x00E0\nfail readall"))
            kind, failure = stream.next_event()
            expect("reads failing are told", kind, "read-failed")
            expect("with the library's words", "DIO_ReadAll" in failure["detail"], True)
            with EventStream(server) as late:
                late.next()
                expect("a stream opened meanwhile is told at once", late.next_event()[0], "read-failed")
            server.configure(kioserver.board_with("inputs 0x00E1"))
            expect("reads working again are told", stream.next_event()[0], "read-ok")
            kind, change = stream.next_event()
            expect("then what changed meanwhile", (kind, change["signal"], change["state"]), ("change", "in0", "high"))

            # A quiet stream gets a comment every 15 s, so that proxies keep it open.
            block = stream.next(30)
            expect("the keep-alive comment", block, (":", " keep-alive"))


def check_pulse(folder, kio, trelusb):
    with serve_http(folder, "pulse", kio, trelusb) as server:
        pulsed = requests.post(url(server, "/api/v1/outputs/3/pulse"), json={"duration": "300ms"}, timeout=10)
        expect("a pulse is accepted at once", pulsed.status_code, 202)
        expect("the answer says what runs", pulsed.json(), {"output": 3, "duration_ms": 300})
        wait_until("the pulse's end switching output 3 off", lambda: write_call(3, False) in server.writes(), 20)
        expect("on, then off", server.writes(), [write_call(3, True), write_call(3, False)])
        server.wait_for_line(r" http 127\.0\.0\.1 pulses output 3 for 300ms$")
        server.wait_for_line(r" http 127\.0\.0\.1 switched output 3 on$")
        server.wait_for_line(r" http 127\.0\.0\.1's pulse on output 3 ends$")
        server.wait_for_line(r" http 127\.0\.0\.1 switched output 3 off$")

        # A PUT meanwhile cancels the pending off; output 4's pulse, which ends later, tells when 3's would have.
        expect("a long pulse", requests.post(url(server, "/api/v1/outputs/3/pulse"), json={"duration": "1s"},
                                             timeout=10).status_code, 202)
        expect("its PUT", requests.put(url(server, "/api/v1/outputs/3"), json={"on": True}, timeout=10).status_code,
               200)
        server.wait_for_line(r" http 127\.0\.0\.1 cancels the pulse on output 3")
        requests.post(url(server, "/api/v1/outputs/4/pulse"), json={"duration": "1500ms"}, timeout=10)
        wait_until("output 4's pulse to end", lambda: write_call(4, False) in server.writes(), 20)
        expect("output 3 stayed on", server.writes()[2:], [write_call(3, True), write_call(4, True),
                                                           write_call(4, False)])

        # Ctrl+C during a pulse: its output is switched off before kio ends.
        with serve_http(folder, "pulse-stopped", kio, trelusb) as stopped:
            requests.post(url(stopped, "/api/v1/outputs/6/pulse"), json={"duration": "1h"}, timeout=10)
            stopped.interrupt()
            expect("kio serve ends cleanly", stopped.wait(60), 0)
            expect("the pulsed output is off", stopped.writes(), [write_call(6, True), write_call(6, False)])

        writes = server.writes()
        for what, path, body, status in (
                ("an output beyond 15", "/api/v1/outputs/16/pulse", {"duration": "1s"}, 404),
                ("a duration that is no duration", "/api/v1/outputs/3/pulse", {"duration": "soon"}, 422),
                ("a duration of nothing", "/api/v1/outputs/3/pulse", {"duration": "0ms"}, 422),
                ("a duration beyond 24 h", "/api/v1/outputs/3/pulse", {"duration": "25h"}, 422),
                ("a duration as a number", "/api/v1/outputs/3/pulse", {"duration": 500}, 422),
                ("a body with more", "/api/v1/outputs/3/pulse", {"duration": "1s", "on": True}, 422)):
            document = problem(requests.post(url(server, path), json=body, timeout=10), status)
            expect(f"{what}: a sentence for a person", len(document.get("detail", "")) > 10, True)
        expect("no refused pulse wrote", server.writes(), writes)


def read_to_end(connection, seconds):
    """Whether the server ends the connection within the time, once what it sent before is read."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        connection.settimeout(max(0.1, deadline - time.monotonic()))
        try:
            if not connection.recv(65536):
                return True
        except ConnectionResetError:
            return True
        except socket.timeout:
            return False
    return False


def check_slow_stream(folder, kio, trelusb):
    """A client that never reads its stream is closed once it falls too far behind; one that keeps up stays."""
    # Long names make long events, so that fewer changes fill the sockets' buffers and the server's queue.
    names = "[names]\n" + "".join(f"Signal{16 + n}=Input {n} " + "x" * 200 + "\n" for n in range(16))
    with serve_http(folder, "slow", kio, trelusb, "--poll", "10ms", files={"IoBench.INI": names}) as server:
        slow = socket.socket()
        # A small window, so that the server's queue rather than the sockets' buffers takes the backlog.
        slow.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        slow.connect(("127.0.0.1", server.port))
        slow.sendall(f"GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1:{server.port}\r\n\r\n".encode())
        with EventStream(server) as reader:
            stop = threading.Event()
            keeping_up = threading.Thread(target=reader.drain, args=(stop,), daemon=True)
            keeping_up.start()
            closed = "event stream is closed: it takes the events too slowly"
            # Every input flips at each change of the board: 16 events a poll. Bounded in count and time.
            deadline = time.monotonic() + 120
            inputs = 0
            for _ in range(20000):
                if closed in server.output() or time.monotonic() > deadline:
                    break
                inputs ^= 0xFFFF
                server.configure(kioserver.board_with(f"inputs {inputs:#x}"))
                time.sleep(0.01)
            server.wait_for_line(closed)
            expect("only the slow stream was closed", server.output().count(closed), 1)
            expect("the slow stream's connection is closed", read_to_end(slow, 30), True)
            expect("the server still answers", answers(server, "/api/v1/board"), True)
            drained = reader.drained
            server.configure(kioserver.board_with(f"inputs {inputs ^ 1:#x}"))
            wait_until("the stream that keeps up to get the next change", lambda: reader.drained > drained, 20)
            stop.set()
        slow.close()
        keeping_up.join(20)


def answers(server, path):
    """Whether a GET is answered 200; a refused or closed connection is no answer. The connection is not kept, so
    that it holds no place of --max-clients afterwards."""
    try:
        return requests.get(url(server, path), headers={"Connection": "close"}, timeout=10).status_code == 200
    except requests.ConnectionError:
        return False


def check_client_limit(folder, kio, trelusb):
    with serve_http(folder, "limit", kio, trelusb, "--max-clients", "3") as server:
        # Three streams whose answers came: three connections held.
        held = [EventStream(server) for _ in range(3)]
        extra = socket.create_connection(("127.0.0.1", server.port), timeout=10)
        try:
            extra.sendall(f"GET /api/v1/board HTTP/1.1\r\nHost: 127.0.0.1:{server.port}\r\n\r\n".encode())
        except OSError:
            pass
        expect("a connection beyond --max-clients is closed", kioserver.closed_by_server(extra, 10), True)
        extra.close()
        server.wait_for_line(r"http connection from 127\.0\.0\.1 refused: 3 clients are connected already")
        expect("the streams held go on", held[0].next(), ("retry", "2000"))
        held.pop().close()
        wait_until("a place to come free", lambda: answers(server, "/api/v1/board"), 20)
        for stream in held:
            stream.close()
        wait_until("the places of the streams closed to come free",
                   lambda: all(answers(server, "/api/v1/board") for _ in range(3)), 20)
        # Clients that close and come again at once (a page reloaded) find their places free: the closes are
        # seen before the new connections are counted.
        for attempt in range(5):
            again = [EventStream(server) for _ in range(3)]
            expect(f"three streams opened again at once, round {attempt + 1}",
                   [stream.next() for stream in again], [("retry", "2000")] * 3)
            for stream in again:
                stream.close()


def check_board_and_switch(folder, kio, trelusb):
    with serve_http(folder, "switch", kio, trelusb) as server:
        board = requests.get(url(server, "/api/v1/board"), timeout=10)
        expect("GET board's status", board.status_code, 200)
        document = board.json()
        expect("the board's device", document["device"], DEVICE)
        expect("16 outputs, all off", [o["on"] for o in document["outputs"]], [False] * 16)
        expect("output 3's name", document["outputs"][3]["name"], "Pump")
        expect("the time of the read", "time" in document, True)
        reads = len(server.calls("DIO_ReadAll"))
        requests.get(url(server, "/api/v1/board"), timeout=10)
        expect("every GET reads the board afresh", len(server.calls("DIO_ReadAll")) > reads, True)

        switched = requests.put(url(server, "/api/v1/outputs/3"), json={"on": True}, timeout=10)
        expect("PUT output 3's status", switched.status_code, 200)
        expect("the document read back has output 3 on", switched.json()["outputs"][3]["on"], True)
        expect("the write reached the board", write_call(3, True) in server.writes(), True)
        server.wait_for_line(r" http 127\.0\.0\.1 switched output 3 on$")

        names = requests.get(url(server, "/api/v1/names"), timeout=10)
        expect("GET names", (names.status_code, names.json()["outputs"][3]["name"]), (200, "Pump"))
        openapi = requests.get(url(server, "/api/v1/openapi.json"), timeout=10)
        expect("GET openapi.json", (openapi.status_code, openapi.json()["openapi"].startswith("3.1")), (200, True))
        page = requests.get(url(server, "/"), timeout=10)
        expect("the page", (page.status_code, page.headers["Content-Type"].startswith("text/html")), (200, True))
        expect("the page's policy", "Content-Security-Policy" in page.headers, True)

        # Refusals: each a row; none writes.
        writes = server.writes()
        session = requests.Session()
        for what, method, path, kwargs, status in (
                ("an output beyond 15", "PUT", "/api/v1/outputs/16", {"json": {"on": True}}, 404),
                ("a path that names nothing", "GET", "/api/v1/nothing", {}, 404),
                ("a body that is not {\"on\": bool}", "PUT", "/api/v1/outputs/3", {"json": {"on": "yes"}}, 422),
                ("a body of more than 4 KiB", "PUT", "/api/v1/outputs/3",
                 {"data": b"{\"on\": false, \"x\": \"" + b"x" * 5000 + b"\"}",
                  "headers": {"Content-Type": "application/json"}}, 413),
                ("a Host that is not this machine (DNS rebinding)", "PUT", "/api/v1/outputs/3",
                 {"json": {"on": False}, "headers": {"Host": f"evil.example:{server.port}"}}, 403),
                ("a Host that reads but is not this machine", "GET", "/api/v1/board",
                 {"headers": {"Host": "evil.example"}}, 403),
                ("a write from another site's page", "PUT", "/api/v1/outputs/3",
                 {"json": {"on": False}, "headers": {"Origin": "http://evil.example"}}, 403)):
            response = session.request(method, url(server, path), timeout=10, **kwargs)
            document = problem(response, status)
            expect(f"{what}: a sentence for a person", len(document.get("detail", "")) > 10, True)
        expect("no refused request wrote", server.writes(), writes)

        # A client that sends half a request holds nobody else up: the loop serves the others meanwhile.
        with socket.create_connection(("127.0.0.1", server.port), timeout=10) as half:
            half.sendall(b"PUT /api/v1/outputs/3 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 40\r\n\r\n{\"on\"")
            expect("another client is answered meanwhile",
                   requests.get(url(server, "/api/v1/board"), timeout=10).status_code, 200)
        expect("the half-sent write wrote nothing", server.writes(), writes)
        expect("the server still answers", requests.get(url(server, "/api/v1/board"), timeout=10).status_code, 200)


def check_read_only(folder, kio, trelusb):
    with serve_http(folder, "read-only", kio, trelusb, "--read-only") as server:
        problem(requests.put(url(server, "/api/v1/outputs/3"), json={"on": True}, timeout=10), 403)
        problem(requests.post(url(server, "/api/v1/outputs/3/pulse"), json={"duration": "1s"}, timeout=10), 403)
        expect("reads still work", requests.get(url(server, "/api/v1/board"), timeout=10).status_code, 200)
        expect("nothing was written", server.writes(), [])


def check_faces(folder, kio, trelusb):
    """--http alone starts no Modbus; with --listen both serve."""
    with serve_http(folder, "http-only", kio, trelusb) as server:
        expect("no Modbus listener without --listen", "listening on" in server.output(), False)
    with serve_http(folder, "both", kio, trelusb, listen="127.0.0.1:0") as server:
        server.started()
        client = kioserver.modbus_client(server)
        expect("Modbus answers beside HTTP", client.read_coils(0, 16).isError(), False)
        client.close()


def check_watchdog(folder, kio, trelusb):
    """HTTP requests keep --watchdog from firing, as Modbus requests do; once they stop, it fires."""
    with serve_http(folder, "watchdog", kio, trelusb, "--watchdog", "2s") as server:
        # Three times the watchdog's time, a request every 200 ms: bounded in count and time.
        for _ in range(30):
            expect("GET board under the watchdog", requests.get(url(server, "/api/v1/board"), timeout=10).status_code,
                   200)
            time.sleep(0.2)
        expect("no watchdog while HTTP requests come", "watchdog:" in server.output(), False)
        server.wait_for_line(r"watchdog: no request for 2s")


def check_board_name_in_the_code_page(folder, kio, trelusb):
    """The board's name comes from the USB library in the system's code page, not UTF-8: shown converted, and a byte
    that is not UTF-8 never ends kio serve."""
    with serve_http(folder, "latin", kio, trelusb) as server:
        with open(os.path.join(server.folder, "TRELUSB.sim"), "wb") as file:
            file.write(kioserver.BOARD.replace("name USB-QUVO-16 (simulated)", "name Pumpe S\xfcd").encode("latin-1"))
        about = requests.get(url(server, "/api/v1/about"), timeout=10)
        expect("GET about with a name in the code page", about.status_code, 200)
        expect("the name converted from the code page", about.json()["board"], "Pumpe S\u00fcd")
        expect("kio serve answers on", requests.get(url(server, "/api/v1/board"), timeout=10).status_code, 200)


def check_read_failure(folder, kio, trelusb):
    with serve_http(folder, "failing", kio, trelusb, board=kioserver.board_with("fail readall")) as server:
        document = problem(requests.get(url(server, "/api/v1/board"), timeout=10), 503)
        expect("the detail says the board could not be read", "read" in document["detail"], True)


def check_refused_options(folder, kio, trelusb):
    """Forms that are not safe or not whole end kio serve at once with a usage error, before it listens."""
    key = "Z:\\no-such-file.pem"
    rows = [
        (["--http", "0.0.0.0:0"], "password"),
        (["--http", "127.0.0.1:0", "--allow", "127.0.0.1"], "--allow is for Modbus"),
        (["--http", "127.0.0.1:0", "--max-clients", "59"], "--max-clients is at most 58 with --http"),
        (["--https", "127.0.0.1:0"], "--https needs --cert FILE and --key FILE"),
        (["--https", "127.0.0.1:0", "--cert", key, "--key", key], "--cert: cannot read"),
        (["--http", "127.0.0.1:0", "--http-password-file", key], "there is no file"),
    ]
    for n, (arguments, message) in enumerate(rows):
        with KioServer(folder, f"refused-{n}", kio, trelusb, *arguments, listen=None) as server:
            expect(f"the exit code of kio serve {' '.join(arguments)}", server.wait(60), 1)
            expect(f"the message names the fault ({message})", message in server.error_output(), True)
            expect("nothing was switched", server.writes(), [])


def checks(folder, kio, trelusb):
    check_board_and_switch(folder, kio, trelusb)
    check_events(folder, kio, trelusb)
    check_pulse(folder, kio, trelusb)
    check_client_limit(folder, kio, trelusb)
    check_slow_stream(folder, kio, trelusb)
    check_read_only(folder, kio, trelusb)
    check_faces(folder, kio, trelusb)
    check_board_name_in_the_code_page(folder, kio, trelusb)
    check_watchdog(folder, kio, trelusb)
    check_read_failure(folder, kio, trelusb)
    check_refused_options(folder, kio, trelusb)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as folder:
        try:
            checks(folder, *sys.argv[1:])
        except (kioserver.Failure, requests.RequestException) as failure:
            print(f"FAIL: {failure}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
