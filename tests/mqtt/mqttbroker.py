"""Debian's mosquitto broker for tests from Linux, and paho as an independent client of it.

The broker runs in the foreground as the test's own process, with a configuration file that the test writes:
listeners on 127.0.0.1 only, at ports found free at the start. It is ended by its PID. Certificates for TLS are made
with the openssl command. Every wait has a time limit.
"""
import getpass
import os
import socket
import subprocess
import sys
import time

import paho.mqtt.client as paho

# One way of failing and waiting for every test script: kio serve's (tests/serve/kioserver.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "serve"))
from kioserver import Failure, expect, wait_until  # noqa: E402,F401


def free_port():
    """A port that nothing uses now; the system hands out ports in turn, so it stays free long enough."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def listening(port):
    """Whether a socket listens at 127.0.0.1:port."""
    wanted = f"0100007F:{port:04X}"
    with open("/proc/net/tcp") as table:
        next(table)
        return any(fields[1] == wanted and fields[3] == "0A" for fields in (line.split() for line in table))


class Certificates:
    """A CA and a server certificate it signed for the name "localhost" only (no IP address), and a second CA that
    signed nothing the broker shows."""

    def __init__(self, openssl, folder):
        self.folder = folder
        self.openssl = openssl
        self.ca = self._ca("ca", "Korvel test CA")
        self.other_ca = self._ca("other-ca", "Another test CA")
        self.server_key = os.path.join(folder, "server.key")
        self.server_cert = os.path.join(folder, "server.pem")
        request = os.path.join(folder, "server.csr")
        extensions = os.path.join(folder, "server.ext")
        with open(extensions, "w") as file:
            file.write("subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
        self._run("req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", self.server_key, "-subj",
                  "/CN=localhost", "-out", request)
        self._run("x509", "-req", "-in", request, "-CA", self.ca, "-CAkey", self.ca[:-4] + ".key", "-CAcreateserial",
                  "-days", "2", "-sha256", "-extfile", extensions, "-out", self.server_cert)

    def _ca(self, name, subject):
        key = os.path.join(self.folder, name + ".key")
        cert = os.path.join(self.folder, name + ".pem")
        self._run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-subj", "/CN=" + subject,
                  "-days", "2", "-sha256", "-out", cert)
        return cert

    def _run(self, *arguments):
        run = subprocess.run([self.openssl, *arguments], stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        if run.returncode != 0:
            raise Failure(f"openssl {arguments[0]} failed: {run.stderr.decode(errors='replace')}")


class Broker:
    """mosquitto with a plain listener (anonymous), and optionally a TLS listener and a plain one with a login."""

    def __init__(self, mosquitto, folder, certificates=None, login=None, settings=()):
        """`settings`: more lines of the broker's configuration (such as "max_queued_messages 0")."""
        self.folder = folder
        self.plain_port = free_port()
        self.tls_port = free_port() if certificates else None
        self.login_port = free_port() if login else None
        # Started as root, mosquitto would change to its own user, which cannot read the test's files.
        lines = ["per_listener_settings true", f"user {getpass.getuser()}", "persistence false",
                 "log_dest stderr", "log_type all",
                 *settings, f"listener {self.plain_port} 127.0.0.1", "allow_anonymous true"]
        if certificates:
            lines += [f"listener {self.tls_port} 127.0.0.1", "allow_anonymous true",
                      f"cafile {certificates.ca}", f"certfile {certificates.server_cert}",
                      f"keyfile {certificates.server_key}"]
        if login:
            passwords = os.path.join(folder, "passwords")
            user, password = login
            subprocess.run(["mosquitto_passwd", "-b", "-c", passwords, user, password], check=True,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            lines += [f"listener {self.login_port} 127.0.0.1", "allow_anonymous false", f"password_file {passwords}"]
        self.config = os.path.join(folder, "mosquitto.conf")
        with open(self.config, "w") as file:
            file.write("\n".join(lines) + "\n")
        self.log_path = os.path.join(folder, "mosquitto.log")
        self.mosquitto = mosquitto
        self.process = None
        self.start()

    def start(self):
        with open(self.log_path, "ab") as log:
            self.process = subprocess.Popen([self.mosquitto, "-c", self.config], stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=log)
        for port in filter(None, [self.plain_port, self.tls_port, self.login_port]):
            wait_until(f"the broker listening on port {port}", lambda: listening(port) or self.process.poll() is not None,
                       30)
            if self.process.poll() is not None:
                raise Failure(f"the broker ended; its log:\n{self.log()}")

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def log(self):
        with open(self.log_path, "rb") as file:
            return file.read().decode("utf-8", "replace")

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()


class Watcher:
    """A paho client on the broker's plain listener that keeps every message it receives on its subscriptions."""

    def __init__(self, broker, *patterns):
        self.messages = []
        self.client = paho.Client(client_id=f"watcher-{os.getpid()}-{time.monotonic_ns()}", clean_session=True)
        self.client.on_message = lambda client, userdata, message: self.messages.append(
            (message.topic, message.payload.decode("utf-8", "replace"), bool(message.retain)))
        subscribed = []
        self.client.on_subscribe = lambda client, userdata, mid, granted: subscribed.append(mid)
        self.client.connect("127.0.0.1", broker.plain_port, keepalive=30)
        self.client.loop_start()
        for pattern in patterns:
            _, mid = self.client.subscribe(pattern, qos=1)
            wait_until(f"paho's subscription to {pattern}", lambda: mid in subscribed, 20)

    def payloads(self, topic):
        return [payload for message_topic, payload, _ in list(self.messages) if message_topic == topic]

    def wait_for(self, topic, payload, seconds=30):
        wait_until(f"{payload!r} on {topic}", lambda: payload in self.payloads(topic), seconds)

    def close(self):
        self.client.loop_stop()
        self.client.disconnect()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


def expect_retained(broker, topic, payload, seconds=20):
    """A new subscriber gets `payload` on `topic` as the broker's retained message."""
    with Watcher(broker, topic) as watcher:
        wait_until(f"the retained {payload!r} on {topic}",
                   lambda: (topic, payload, True) in list(watcher.messages), seconds)
    print(f"ok: the broker keeps {payload!r} on {topic}")
