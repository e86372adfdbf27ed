"""kio serve --http end to end: the real kio.exe under Wine beside the simulated TRELUSB.dll, on a free loopback
port, and python3-requests on Linux as the client. Every wait has a limit; "nothing was written" is read in the
simulated board's calls log; each server is ended by its process.

Usage: ServeHttpTest.py kio.exe TRELUSB.dll
"""
import os
import socket
import sys
import tempfile

import requests

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "serve"))

import kioserver  # noqa: E402
from kioserver import DEVICE, KioServer, expect, wait_until  # noqa: E402

NAMES = {"IoBench.INI": "[names]\nSignal3=Pump\n"}


def serve_http(folder, name, kio, trelusb, *arguments, listen=None, board=kioserver.BOARD):
    server = KioServer(folder, name, kio, trelusb, "--http", "127.0.0.1:0", *arguments, board=board, listen=listen,
                       files=NAMES)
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


def check_read_failure(folder, kio, trelusb):
    with serve_http(folder, "failing", kio, trelusb, board=kioserver.board_with("fail readall")) as server:
        document = problem(requests.get(url(server, "/api/v1/board"), timeout=10), 503)
        expect("the detail says the board could not be read", "read" in document["detail"], True)


def check_refused_options(folder, kio, trelusb):
    """Forms that are not safe or not whole end kio serve at once with a usage error, before it listens."""
    key = "Z:\\no-such-file.pem"
    rows = [
        (["--http", "0.0.0.0:0"], "password"),
        (["--http", "127.0.0.1:0", "--allow", "127.0.0.1"], "--allow and --max-clients are for Modbus"),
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
    check_read_only(folder, kio, trelusb)
    check_faces(folder, kio, trelusb)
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
