"""kio serve under Wine for tests from Linux: a fresh folder with kio.exe and the simulated TRELUSB.dll, a simulated
board whose configuration a test may change while the server runs, and the server's log, exit code and the board's
log of library calls.

Wine programs run in the background with their output in files (Wine's helper processes would hold a pipe open);
every wait has a time limit and a server is ended by its PID.
"""
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

from pymodbus.client import ModbusTcpClient

# The simulated board that kio settles on by itself: one supported board that the library designates (index -3).
BOARD = "calls calls.log\ndevice 0\nproduct 0x8011\nname USB-QUVO-16 (simulated)\n"
DEVICE = -3


class Failure(Exception):
    pass


def expect(what, actual, expected):
    if actual != expected:
        raise Failure(f"{what}: got {actual!r}, expected {expected!r}")
    print(f"ok: {what}")


def wait_until(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"{what} did not happen within {seconds} s")
        time.sleep(0.05)


class KioServer:
    """`kio serve --listen 127.0.0.1:0 <arguments>` in a folder of its own below `parent`."""

    def __init__(self, parent, name, kio_exe, trelusb_dll, *arguments, board=BOARD, listen="127.0.0.1:0", files=None):
        """`files`: more files beside kio.exe before it starts, by name (such as IoBench.INI with the names)."""
        self.name = name
        self.folder = os.path.join(parent, name)
        os.makedirs(self.folder)
        shutil.copy(kio_exe, os.path.join(self.folder, "kio.exe"))
        shutil.copy(trelusb_dll, os.path.join(self.folder, "TRELUSB.dll"))
        self.configure(board)
        for file_name, text in (files or {}).items():
            with open(os.path.join(self.folder, file_name), "w", newline="\r\n") as file:
                file.write(text)
        self.output_path = os.path.join(self.folder, "serve.out")
        self.error_path = os.path.join(self.folder, "serve.err")
        words = ["serve", *arguments] + (["--listen", listen] if listen else [])
        with open(self.output_path, "wb") as output, open(self.error_path, "wb") as error:
            self.process = subprocess.Popen([os.environ["WINE"], "kio.exe", *words], cwd=self.folder,
                                            stdin=subprocess.DEVNULL, stdout=output, stderr=error)
        self.port = None

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.kill()

    def started(self, seconds=60):
        """Waits for the start line of the log; the port the system chose."""
        self.port = int(self.wait_for_line(r"listening on 127\.0\.0\.\d+:(\d+),", seconds).group(1))
        return self

    def configure(self, text):
        """A new board configuration, put in place at once (the library reads it again at its next call)."""
        path = os.path.join(self.folder, "TRELUSB.sim")
        with open(path + ".new", "w") as file:
            file.write(text)
        os.replace(path + ".new", path)

    def calls(self, kind=None):
        """The library calls the board saw, e.g. "DIO_Write1 -3 3 0 -> 0"; only those of one function with `kind`."""
        try:
            with open(os.path.join(self.folder, "calls.log")) as file:
                lines = file.read().splitlines()
        except FileNotFoundError:
            return []
        return [line for line in lines if kind is None or line.startswith(kind + " ")]

    def writes(self):
        return self.calls("DIO_Write1")

    def output(self):
        return self._read(self.output_path)

    def error_output(self):
        return self._read(self.error_path)

    def report(self):
        return f"log of {self.name}:\n{self.output()}\nits error output:\n{self.error_output()}"

    @staticmethod
    def _read(path):
        with open(path, "rb") as file:
            return file.read().decode("utf-8", "replace").replace("\r\n", "\n")

    def wait_for_line(self, pattern, seconds=20):
        deadline = time.monotonic() + seconds
        while True:
            match = re.search(pattern, self.output(), re.MULTILINE)
            if match:
                return match
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise Failure(f"{self.name} never logged /{pattern}/; {self.report()}")
            time.sleep(0.05)

    def wait(self, seconds):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            raise Failure(f"{self.name} did not end within {seconds} s; {self.report()}") from None

    def interrupt(self):
        """Ctrl+C as this Wine delivers it to a console program: SIGINT calls its console handler."""
        self.process.send_signal(signal.SIGINT)

    def alive(self):
        return self.process.poll() is None

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def modbus_client(server, source="127.0.0.1"):
    """A connected pymodbus client of the server, bound to the source address."""
    client = ModbusTcpClient("127.0.0.1", port=server.port, timeout=5, source_address=(source, 0))
    if not client.connect():
        raise Failure(f"pymodbus could not connect from {source} to port {server.port}; {server.report()}")
    return client


def run_load_client(load_client, port, clients, requests, mode, seconds=600):
    """ServeLoadClient under Wine: (exit code, its lines)."""
    try:
        run = subprocess.run([os.environ["WINE"], load_client, str(port), str(clients), str(requests), mode],
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=seconds)
    except subprocess.TimeoutExpired:
        raise Failure(f"the load client did not end within {seconds} s") from None
    return run.returncode, run.stdout.decode("latin-1").replace("\r\n", "\n").strip().splitlines()


def run_checks(usage, checks):
    """Calls checks(folder, kio.exe, TRELUSB.dll, ServeLoadClient.exe) with the command line's paths and a fresh
    folder; the exit code: 0 when every check held, 1 after the first that failed."""
    if len(sys.argv) != 4:
        sys.exit(usage)
    with tempfile.TemporaryDirectory() as folder:
        try:
            checks(folder, *sys.argv[1:])
        except Failure as failure:
            print(f"FAIL: {failure}")
            return 1
    return 0


def board_with(extra):
    """The default board with more lines for device 0 (e.g. "inputs 0x1234", "fail readall")."""
    return BOARD + extra + "\n"


def output_word(writes_on):
    """The outputs' data bits when exactly the outputs in `writes_on` are on (energized: bit 0)."""
    word = 0xFFFF
    for output in writes_on:
        word &= ~(1 << output)
    return word


# Raw Modbus TCP for frames that pymodbus never sends.

def mbap(transaction, pdu, unit=1, protocol=0, length=None):
    return struct.pack(">HHHB", transaction, protocol, len(pdu) + 1 if length is None else length, unit) + pdu


def raw_connection(port, source="127.0.0.1", seconds=5):
    connection = socket.create_connection(("127.0.0.1", port), timeout=seconds, source_address=(source, 0))
    connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return connection


def receive_exactly(connection, count):
    data = b""
    while len(data) < count:
        piece = connection.recv(count - len(data))
        if not piece:
            break
        data += piece
    return data


def receive_reply(connection):
    """One reply: (transaction, pdu); None when the server closed the connection instead."""
    try:
        header = receive_exactly(connection, 7)
    except ConnectionResetError:
        return None
    if len(header) < 7:
        return None
    transaction, _protocol, length, _unit = struct.unpack(">HHHB", header)
    return transaction, receive_exactly(connection, length - 1)


def closed_by_server(connection, seconds=5):
    """Whether the server closes the connection (rather than leaving it open) within the time."""
    connection.settimeout(seconds)
    try:
        return connection.recv(1) == b""
    except ConnectionResetError:
        return True
    except socket.timeout:
        return False
