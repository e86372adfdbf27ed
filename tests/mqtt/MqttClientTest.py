"""The MQTT adapter (kio/serve/mqtt/MqttClient) against Debian's mosquitto: MqttProbe.exe, our client over the
adapter, runs under Wine; paho on Linux checks what reached the broker. Plain MQTT, the last will, TLS with the right
CA, a wrong CA and a wrong host name, connecting again after the broker restarted, a login with the right and a
wrong password, and no broker at all.

Usage: MqttClientTest.py MqttProbe.exe /usr/sbin/mosquitto /usr/bin/openssl
"""
import os
import subprocess
import sys
import tempfile

from mqttbroker import Broker, Certificates, Failure, Watcher, expect, expect_retained, free_port, wait_until

PASSWORD = "pa55-Wort!"


class Probe:
    """MqttProbe.exe under Wine with its output in a file (Wine's helpers would hold a pipe open)."""

    def __init__(self, folder, probe_exe, name, *arguments, password=None):
        self.name = name
        self.output_path = os.path.join(folder, name + ".out")
        environment = dict(os.environ)
        environment.pop("MQTT_PROBE_PASSWORD", None)
        if password is not None:
            environment["MQTT_PROBE_PASSWORD"] = password
        with open(self.output_path, "wb") as output:
            self.process = subprocess.Popen([os.environ["WINE"], probe_exe, *arguments], stdin=subprocess.DEVNULL,
                                            stdout=output, stderr=subprocess.STDOUT, env=environment)

    def output(self):
        with open(self.output_path, "rb") as file:
            return file.read().decode("utf-8", "replace").replace("\r\n", "\n")

    def lines(self):
        return self.output().splitlines()

    def wait(self, seconds=60):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.kill()
            raise Failure(f"{self.name} did not end within {seconds} s; it said:\n{self.output()}") from None

    def wait_for_line(self, line, seconds=60):
        wait_until(f"{self.name} saying {line!r}", lambda: line in self.lines() or self.process.poll() is not None,
                   seconds)
        if line not in self.lines():
            raise Failure(f"{self.name} ended without saying {line!r}; it said:\n{self.output()}")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def check_plain_publish_subscribe_and_clean_disconnect(folder, probe_exe, broker):
    topic = "korvel/probe-plain/state"
    probe = Probe(folder, probe_exe, "plain", f"mqtt://127.0.0.1:{broker.plain_port}", "probe-plain",
                  "korvel/probe-plain/status", "--subscribe", topic, "--publish", topic, "hello")
    try:
        expect("the plain probe's exit code", probe.wait(), 0)
        lines = probe.lines()
        # The broker's acknowledgement and the message's way back may arrive in either order.
        expect("the plain probe's events", lines[:2] + sorted(lines[2:4]) + lines[4:],
               ["connected", "subscribed", "delivered", f"message {topic} hello",
                "disconnected clean: disconnected on request"])
    finally:
        probe.kill()
    expect_retained(broker, topic, "hello")


def check_last_will_on_kill(folder, probe_exe, broker):
    status = "korvel/probe-will/status"
    with Watcher(broker, status) as watcher:
        probe = Probe(folder, probe_exe, "will", f"mqtt://127.0.0.1:{broker.plain_port}", "probe-will", status,
                      "--publish", status, "online", "--hold")
        try:
            probe.wait_for_line("holding")
            watcher.wait_for(status, "online")
            # Ended as kill -9 ends it: no disconnect reaches the broker, which then publishes the will.
            probe.kill()
            watcher.wait_for(status, "offline")
        finally:
            probe.kill()
    print("ok: the broker published the last will when the probe was killed")
    expect_retained(broker, status, "offline")


def check_reconnect_after_broker_restart(folder, probe_exe, broker):
    status = "korvel/probe-again/status"
    probe = Probe(folder, probe_exe, "again", f"mqtt://127.0.0.1:{broker.plain_port}", "probe-again", status,
                  "--publish", status, "online", "--hold", "--reconnect")
    try:
        probe.wait_for_line("holding")
        expect_retained(broker, status, "online")
        broker.stop()
        wait_until("the probe noticing that the broker went", lambda: any(
            line.startswith("disconnected lost: ") for line in probe.lines()), 60)
        # The broker keeps nothing across a restart: the message is there again only if the probe sent it again.
        broker.start()
        wait_until("the probe publishing again", lambda: probe.lines().count("delivered") == 2, 60)
        expect_retained(broker, status, "online")
        expect("the probe's connections", probe.lines().count("connected"), 2)
    except Failure as failure:
        raise Failure(f"{failure}; the probe said:\n{probe.output()}") from None
    finally:
        probe.kill()
    print(f"ok: the probe connected again after the broker came back: {probe.lines()}")


def check_tls(folder, probe_exe, broker, certificates):
    topic = "korvel/probe-tls/state"
    probe = Probe(folder, probe_exe, "tls", f"mqtts://localhost:{broker.tls_port}", "probe-tls",
                  "korvel/probe-tls/status", "--ca", windows_path(certificates.ca), "--publish", topic, "secure")
    try:
        expect("the TLS probe's exit code", probe.wait(), 0)
    finally:
        probe.kill()
    expect_retained(broker, topic, "secure")

    refusals = [
        ("wrong-ca", f"mqtts://localhost:{broker.tls_port}", certificates.other_ca, "certificate verify failed"),
        # The certificate names localhost only: reached by its address, the broker is not the one it names.
        ("wrong-host", f"mqtts://127.0.0.1:{broker.tls_port}", certificates.ca, "certificate verify failed"),
    ]
    for name, url, ca, says in refusals:
        topic = f"korvel/probe-{name}/state"
        probe = Probe(folder, probe_exe, name, url, "probe-" + name, f"korvel/probe-{name}/status", "--ca",
                      windows_path(ca), "--publish", topic, "leaked")
        try:
            expect(f"the {name} probe's exit code", probe.wait(), 3)
        finally:
            probe.kill()
        output = probe.output()
        if "connected" in probe.lines() or says not in output:
            raise Failure(f"the {name} probe was not refused with {says!r}; it said:\n{output}")
        print(f"ok: {name}: refused with {says!r}: {probe.lines()[-1]}")
    # What the refused probes would have published never reached the broker.
    with Watcher(broker, "korvel/+/state") as watcher:
        watcher.wait_for("korvel/probe-tls/state", "secure")
        leaked = [message for message in watcher.messages if message[1] == "leaked"]
    expect("messages from refused TLS connections", leaked, [])


def check_login(folder, probe_exe, broker):
    url = f"mqtt://127.0.0.1:{broker.login_port}"
    wrong = Probe(folder, probe_exe, "wrong-password", url, "probe-login", "korvel/probe-login/status", "--user",
                  "kio", password="not-" + PASSWORD)
    try:
        expect("the wrong password's exit code", wrong.wait(), 2)
    finally:
        wrong.kill()
    expect("the wrong password's first event", wrong.lines()[:1], ["refused: Connection Refused: not authorised"])
    print(f"ok: the wrong password's events: {wrong.lines()}")
    if PASSWORD in wrong.output():
        raise Failure("the password appears in the probe's output")

    right = Probe(folder, probe_exe, "right-password", url, "probe-login", "korvel/probe-login/status", "--user",
                  "kio", "--publish", "korvel/probe-login/state", "in", password=PASSWORD)
    try:
        expect("the right password's exit code", right.wait(), 0)
    finally:
        right.kill()
    if PASSWORD in right.output():
        raise Failure("the password appears in the probe's output")


def check_tls_files_refused_in_the_clear(folder, probe_exe, certificates):
    probe = Probe(folder, probe_exe, "ca-in-clear", f"mqtt://127.0.0.1:{free_port()}", "probe-clear",
                  "korvel/probe-clear/status", "--ca", windows_path(certificates.ca))
    try:
        expect("the exit code for a CA given with mqtt://", probe.wait(), 4)
    finally:
        probe.kill()
    expect("what the probe said", probe.lines(),
           ["error: --mqtt-ca, --mqtt-cert and --mqtt-key are for mqtts://; mqtt:// travels in the clear"])


def check_no_broker(folder, probe_exe):
    # Nothing listens there. The connect fails at once or later, in select()'s exception set on Windows.
    probe = Probe(folder, probe_exe, "no-broker", f"mqtt://127.0.0.1:{free_port()}", "probe-none",
                  "korvel/probe-none/status", "--publish", "korvel/probe-none/state", "x")
    try:
        expect("the probe's exit code without a broker", probe.wait(), 3)
    finally:
        probe.kill()
    lines = probe.lines()
    if not lines or not (lines[-1].startswith("disconnected lost: ") or lines[-1].startswith("connect failed: ")):
        raise Failure(f"the probe without a broker did not say why; it said:\n{probe.output()}")
    print(f"ok: without a broker: {lines[-1]}")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    probe_exe, mosquitto, openssl = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        try:
            certificates = Certificates(openssl, folder)
            broker = Broker(mosquitto, folder, certificates=certificates, login=("kio", PASSWORD))
            try:
                check_plain_publish_subscribe_and_clean_disconnect(folder, probe_exe, broker)
                check_last_will_on_kill(folder, probe_exe, broker)
                check_reconnect_after_broker_restart(folder, probe_exe, broker)
                check_tls(folder, probe_exe, broker, certificates)
                check_login(folder, probe_exe, broker)
            except Failure:
                # Stopped first, so that the broker has written all of its log.
                broker.stop()
                print(f"the broker's log:\n{broker.log()}")
                raise
            finally:
                broker.stop()
            check_tls_files_refused_in_the_clear(folder, probe_exe, certificates)
            check_no_broker(folder, probe_exe)
        except Failure as failure:
            print(f"FAIL: {failure}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
