"""kio serve --http under hostile input: seeded random requests over raw sockets to the real kio.exe under Wine
(Modbus listening beside it) with the simulated board. None of them may switch anything (the simulated board's calls
log gets no DIO_Write1 from them), the server keeps serving HTTP after every burst, and Modbus keeps answering
meanwhile. A known-good PUT at the end does write, so "nothing was written" means something.

Every request is made from the seed, printed first: the same seed sends the same requests. On a failure the burst's
requests are printed, each as the bytes sent.

Usage: RobustnessTest.py kio.exe TRELUSB.dll [seed]
"""
import os
import random
import socket
import sys
import tempfile
import time

import requests
from pymodbus.client import ModbusTcpClient

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "serve"))

from kioserver import Failure, expect  # noqa: E402
from ServeHttpTest import serve_http, url, write_call  # noqa: E402

DEFAULT_SEED = 20270103
REQUESTS = 200
BURST = 20
# Bounds: the whole run, one answer, and how long a slow client trickles its headers.
RUN_SECONDS = 300
ANSWER_SECONDS = 3
SLOW_SECONDS = 1.5

class Random:
    """The request makers, each drawing from one seeded generator."""

    def __init__(self, seed):
        self.r = random.Random(seed)

    def choice(self, items):
        return self.r.choice(items)

    def text(self, low, high, alphabet=None):
        alphabet = alphabet or [bytes([c]) for c in range(256)]
        return b"".join(self.r.choice(alphabet) for _ in range(self.r.randint(low, high)))

    def output(self):
        """An output's place in a path: some valid, most not."""
        return self.choice([b"3", b"0", b"15", b"16", b"-1", b"03", b"999", b"x", b"", b"3.0", b"%33", b"1e1"])

    def path(self):
        return self.choice([
            b"/", b"/api/v1/board", b"/api/v1/outputs/" + self.output(), b"/api/v1/outputs/" + self.output() + b"/x",
            b"/../../../../windows/win.ini", b"/..%2f..%2f..%2fwindows%2fwin.ini", b"/%2e%2e/%2e%2e/kio.exe",
            b"/api/v1/../../TRELUSB.sim", b"/api/v1/board%00.json", b"/page/app.js", b"/kio.exe", b"/calls.log",
            b"//api//v1//board", b"/api/v1/board?" + self.text(0, 40, [b"a", b"=", b"&", b"%", b"'"]),
            b"/" + b"a" * self.r.randint(1000, 12000), b"/%" + self.text(1, 3, [b"z", b"0", b"%", b"g"]),
            b"/api/v1/outputs/3%2f..%2f..%2fboard", b"/\xff\xfe/", b"*", b"http://evil.example/api/v1/board",
            b"/api/v1/outputs/3#fragment", b"\\api\\v1\\board", b"/api/v1/events", b"/login"])

    def method(self):
        return self.choice([b"GET", b"HEAD", b"PUT", b"POST", b"DELETE", b"PATCH", b"OPTIONS", b"TRACE", b"CONNECT",
                            b"BREW", b"get", b"G\x00ET", b"PUT ", b"", b"X" * 300])

    def invalid_body(self):
        """Bodies that are never {"on": bool} nor a pulse's duration from 1 ms to 24 h."""
        return self.choice([
            b"", b"{", b"{\"on\": tru}", b"{\"on\": \"true\"}", b"{\"on\": 1}", b"[true]", b"true", b"null",
            b"{\"on\": true, \"on\": \"x\"", b"{\"off\": true}", b"{\"on\": true}" * 2, b"\xef\xbb\xbf{\"on\": 1}",
            b"{\"on\": [true]}", b"{\"on\": {\"on\": true}}", b"{'on': true}", b"on=true", b"\x00\x01\x02",
            b"{\"on\": true" + b" " * 5000 + b"}", b"{\"on\": true, \"x\": \"" + b"y" * 4100 + b"\"}",
            b"[" * 3000 + b"]" * 3000, b"{\"on\": \"\xff\xfe\"}", b"{\"duration\": \"0ms\"}",
            b"{\"duration\": \"1.5.5s\"}", b"{\"duration\": \"-1s\"}", b"{\"duration\": \"25h\"}", b"{\"duration\": 500}"])

    def request(self, method, target, headers, body=b"", version=b"HTTP/1.1"):
        head = method + b" " + target + b" " + version + b"\r\n"
        head += b"".join(name + b": " + value + b"\r\n" for name, value in headers)
        return head + b"\r\n" + body


def host(port):
    return (b"Host", b"127.0.0.1:%d" % port)


def json_type():
    return (b"Content-Type", b"application/json")


def length(body):
    return (b"Content-Length", b"%d" % len(body))


# Kinds of hostile requests: each returns (what, list of (bytes to send, pause in seconds after it), close early). A
# pause lets the server take part of a request before the rest comes; close early: the connection is closed without
# waiting for an answer (a half-sent request).


def bad_method(g, port):
    return "a bad method", [(g.request(g.method(), g.path(), [host(port)]), 0)], False


def bad_path(g, port):
    method = g.choice([b"GET", b"HEAD", b"PUT", b"POST"])
    body = g.invalid_body() if method in (b"PUT", b"POST") else b""
    headers = [host(port), json_type(), length(body)] if body else [host(port)]
    return "a bad or traversing path", [(g.request(method, g.path(), headers, body), 0)], False


def huge_or_invalid_headers(g, port):
    path = g.choice([b"/api/v1/board", b"/api/v1/outputs/3"])
    method = b"PUT" if path.endswith(b"3") else b"GET"
    body = g.invalid_body() if method == b"PUT" else b""
    headers = [host(port)]
    form = g.choice(["long", "many", "no colon", "control", "bare lf", "folded", "twice", "nul", "no host"])
    if form == "long":
        headers.append((b"X-Long", b"v" * g.r.randint(8 * 1024, 20 * 1024)))
    elif form == "many":
        headers += [(b"X-%d" % n, b"w" * 40) for n in range(g.r.randint(150, 400))]
    elif form == "no colon":
        headers.append((b"NoColonHere" + g.text(0, 20, [b"a", b" ", b"\t"]), b""))
    elif form == "control":
        headers.append((b"X-Control", g.text(1, 50, [b"\x01", b"\x7f", b"\x1b", b"\xff", b"\r"])))
    elif form == "bare lf":
        headers.append((b"X-Lf", b"a\nContent-Length: 99999\nX-B: b"))
    elif form == "folded":
        headers.append((b"X-Folded", b"a\r\n b\r\n\tc"))
    elif form == "twice":
        headers += [host(port), (b"Host", b"evil.example"), (b"Content-Length", b"1"), (b"Content-Length", b"40")]
    elif form == "nul":
        headers.append((b"X-N\x00ul", b"\x00\x00"))
    else:
        headers = []
    if body:
        headers += [json_type(), length(body)]
    return f"headers ({form})", [(g.request(method, path, headers, body), 0)], False


def oversized_body(g, port):
    body = b"{\"on\": true, \"pad\": \"" + b"z" * g.r.randint(4 * 1024, 80 * 1024) + b"\"}"
    declared = g.choice([len(body), len(body), 12, 0x7FFFFFFF])
    headers = [host(port), json_type(), (b"Content-Length", b"%d" % declared)]
    return "a body over 4 KiB", [(g.request(b"PUT", b"/api/v1/outputs/3", headers, body), 0)], False


def invalid_json(g, port):
    body = g.invalid_body()
    path = g.choice([b"/api/v1/outputs/%d" % g.r.randint(0, 15), b"/api/v1/outputs/7/pulse"])
    method = b"POST" if path.endswith(b"pulse") else b"PUT"
    headers = [host(port), json_type(), length(body)]
    return "invalid JSON", [(g.request(method, path, headers, body), 0)], False


def wrong_content_type(g, port):
    # Not "application/json" with a NUL at its end: a server may take a NUL for a space, which the trimming drops.
    body = b"{\"on\": true}"
    kind = g.choice([b"text/plain", b"application/x-www-form-urlencoded", b"multipart/form-data; boundary=x",
                     b"application/jsonx", b"json", b"", b"application/\x00json"])
    headers = [host(port), (b"Content-Type", kind), length(body)]
    return "a wrong content type", [(g.request(b"PUT", b"/api/v1/outputs/3", headers, body), 0)], False


def foreign_writer(g, port):
    """A well-formed write from elsewhere: another site's page, a rebinding DNS name, no Host."""
    body = b"{\"on\": true}"
    headers = [json_type(), length(body)]
    form = g.choice(["origin", "host", "fetch site", "null origin"])
    if form == "origin":
        headers += [host(port), (b"Origin", g.choice([b"http://evil.example", b"http://127.0.0.1.evil.example"]))]
    elif form == "host":
        headers.append((b"Host", g.choice([b"evil.example:%d" % port, b"127.0.0.1.nip.io:%d" % port, b"localhost.:%d" % port,
                                            b"127.0.0.1:%d" % (port + 1)])))
    elif form == "fetch site":
        headers += [host(port), (b"Sec-Fetch-Site", b"cross-site")]
    else:
        headers += [host(port), (b"Origin", b"null")]
    return f"a write from elsewhere ({form})", [(g.request(b"PUT", b"/api/v1/outputs/3", headers, body), 0)], False


def half_sent(g, port):
    body = b"{\"on\": true}"
    whole = g.request(b"PUT", b"/api/v1/outputs/3", [host(port), json_type(), (b"Content-Length", b"40")], body)
    cut = g.r.randint(1, len(whole) - 1) if g.r.random() < 0.5 else len(whole)
    return "a half-sent request", [(whole[:cut], 0.05)], True


def closed_mid_request(g, port):
    body = b"{\"on\": false}"
    whole = g.request(b"PUT", b"/api/v1/outputs/%d" % g.r.randint(0, 15), [host(port), json_type(), length(body)],
                      body)
    cut = g.r.randint(1, len(whole) - 1)
    return "a connection closed mid-request", [(whole[:cut], 0)], True


def chunked(g, port):
    pieces = g.choice([b"zz\r\n{\"on\"\r\n0\r\n\r\n", b"4\r\n{\"on\r\n0\r\n\r\n", b"-1\r\n\r\n",
                       b"ffffffffffffffff\r\n{\r\n", b"1\r\n{\r\n"])
    headers = [host(port), json_type(), (b"Transfer-Encoding", g.choice([b"chunked", b"gzip, chunked", b"identity"]))]
    return "a broken chunked body", [(g.request(b"PUT", b"/api/v1/outputs/3", headers, pieces), 0)], False


def slow_headers(g, port):
    whole = g.request(b"GET", b"/api/v1/board", [host(port), (b"X-Slow", b"s" * 30)])
    steps = g.r.randint(5, 15)
    size = max(1, len(whole) // steps)
    chunks = [whole[n:n + size] for n in range(0, len(whole), size)]
    keep = chunks if g.r.random() < 0.5 else chunks[:len(chunks) // 2]
    return "slow headers (slowloris)", [(chunk, SLOW_SECONDS / len(chunks)) for chunk in keep], len(keep) < len(chunks)


def pipelined_garbage(g, port):
    good = g.request(b"GET", b"/api/v1/names", [host(port)])
    garbage = g.choice([g.text(1, 600), b"\r\n" * 50, b"PUT /api/v1/outputs/3 HTTP/1.1\r\n\r\n{\"on\": true}",
                        b"GET / HTTP/1.1\r\nHost: " + b"h" * 9000 + b"\r\n\r\n", b"HTTP/1.1 200 OK\r\n\r\n"])
    return "pipelined garbage", [(good + garbage + good, 0)], False


def raw_garbage(g, port):
    return "raw bytes", [(g.text(1, 2000), 0)], False


def bad_request_line(g, port):
    line = g.choice([b"GET\r\n\r\n", b"GET / HTTP/9.9\r\n\r\n", b"GET / HTTP/1.1 extra\r\n\r\n", b"\r\n\r\n",
                     b"GET /api/v1/board\r\nHost: 127.0.0.1\r\n\r\n", b"GET  /  HTTP/1.1\r\n\r\n",
                     b"PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n" + g.text(0, 100), b"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03"])
    return "a bad request line", [(line, 0)], False


# Requests that once ended kio serve (a refusal quoting bytes that are not UTF-8 in its problem document), sent before
# the random ones whatever the seed.
KNOWN = [
    ("a path that is not UTF-8", lambda port: b"GET /\xff HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port),
    ("a Host that is not UTF-8", lambda port: b"GET /api/v1/board HTTP/1.1\r\nHost: \xfe\xff\r\n\r\n"),
    ("an Origin that is not UTF-8", lambda port: b"PUT /api/v1/outputs/3 HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n"
     b"Origin: http://\xc3\x28\r\nContent-Type: application/json\r\nContent-Length: 12\r\n\r\n{\"on\": true}" % port),
]

KINDS = [bad_method, bad_path, huge_or_invalid_headers, oversized_body, invalid_json, wrong_content_type,
         foreign_writer, half_sent, closed_mid_request, chunked, slow_headers, pipelined_garbage, raw_garbage,
         bad_request_line]


def send(port, pieces, close_early):
    """Sends the pieces on a new connection; then reads what comes until the server closes, the answers end or the
    limit. Refused, reset or closed early: all fine, as long as the server goes on."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=ANSWER_SECONDS) as connection:
            connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            for data, pause in pieces:
                connection.sendall(data)
                if pause:
                    time.sleep(pause)
            if close_early:
                return b""
            return read_answers(connection)
    except OSError:
        return b""


def read_answers(connection):
    received = b""
    deadline = time.monotonic() + ANSWER_SECONDS
    while time.monotonic() < deadline:
        connection.settimeout(max(0.01, min(0.3, deadline - time.monotonic())))
        try:
            piece = connection.recv(65536)
        except socket.timeout:
            # Quiet for a while after an answer: it is all there is (a kept-alive connection stays open).
            if received:
                break
            continue
        if not piece:
            break
        received += piece
    return received


def status_of(answer):
    return answer[9:12].decode("latin-1") if answer.startswith(b"HTTP/1.1 ") else "none"


def check_still_serving(server, modbus_port, burst, sent):
    """After a burst: HTTP answers, Modbus answers, nothing was written."""
    def shown():
        return "\n".join(f"  {what}: {data!r:.400}" for what, data in sent)
    if not server.alive():
        raise Failure(f"kio serve ended during burst {burst}; the burst:\n{shown()}\n{server.report()}")
    try:
        answer = requests.get(url(server, "/api/v1/board"), timeout=10)
    except requests.RequestException as error:
        raise Failure(f"GET /api/v1/board failed after burst {burst} ({error}); the burst:\n{shown()}") from None
    if answer.status_code != 200:
        raise Failure(f"GET /api/v1/board answered {answer.status_code} after burst {burst}; the burst:\n{shown()}")
    client = ModbusTcpClient("127.0.0.1", port=modbus_port, timeout=5)
    if not client.connect() or client.read_coils(0, 16).isError():
        raise Failure(f"Modbus did not answer after burst {burst}")
    client.close()
    if server.writes():
        raise Failure(f"burst {burst} wrote {server.writes()}; the burst:\n{shown()}")


def checks(folder, kio, trelusb, seed):
    print(f"seed {seed} (RobustnessTest.py kio.exe TRELUSB.dll {seed} sends the same requests)")
    generator = Random(seed)
    statuses = {}
    with serve_http(folder, "robust", kio, trelusb, listen="127.0.0.1:0") as server:
        modbus_port = int(server.wait_for_line(r"listening on 127\.0\.0\.1:(\d+),", 60).group(1))
        check_still_serving(server, modbus_port, 0, [])
        for what, make in KNOWN:
            answer = send(server.port, [(make(server.port), 0)], False)
            check_still_serving(server, modbus_port, 0, [(what, make(server.port))])
            expect(f"{what}: refused", status_of(answer)[:1], "4")
        deadline = time.monotonic() + RUN_SECONDS
        for burst in range(1, REQUESTS // BURST + 1):
            sent = []
            for _ in range(BURST):
                what, pieces, close_early = generator.choice(KINDS)(generator, server.port)
                sent.append((what, b"".join(data for data, _ in pieces)))
                status = status_of(send(server.port, pieces, close_early))
                statuses[status] = statuses.get(status, 0) + 1
            check_still_serving(server, modbus_port, burst, sent)
            if time.monotonic() > deadline:
                raise Failure(f"{burst * BURST} requests took more than {RUN_SECONDS} s")
        expect(f"{REQUESTS} hostile requests wrote nothing", server.writes(), [])
        print("answers by status: " + ", ".join(f"{key} {value}" for key, value in sorted(statuses.items())))
        expect("no answer was an internal error", statuses.get("500", 0), 0)

        switched = requests.put(url(server, "/api/v1/outputs/3"), json={"on": True}, timeout=10)
        expect("the known-good PUT afterwards", switched.status_code, 200)
        expect("and it wrote", server.writes(), [write_call(3, True)])


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    seed = int(sys.argv[3]) if len(sys.argv) == 4 else DEFAULT_SEED
    with tempfile.TemporaryDirectory() as folder:
        try:
            checks(folder, *sys.argv[1:3], seed)
        except (Failure, requests.RequestException) as failure:
            print(f"FAIL (seed {seed}): {failure}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
