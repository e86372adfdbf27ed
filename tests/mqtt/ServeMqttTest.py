"""kio serve --mqtt end to end: the real kio.exe under Wine beside the simulated TRELUSB.dll, Debian's mosquitto
started here on free loopback ports (plain, TLS with certificates made here, and a login), and paho on Linux as the
independent client that reads what kio published and sends the commands. Every wait has a time limit; "nothing was
written" is read in the simulated board's calls log.

Usage: ServeMqttTest.py kio.exe TRELUSB.dll /usr/sbin/mosquitto /usr/bin/openssl
"""
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "serve"))

import kioserver  # noqa: E402
import mqttbroker  # noqa: E402
from kioserver import DEVICE, KioServer, board_with, modbus_client  # noqa: E402
from mqttbroker import Broker, Certificates, Watcher, expect, wait_until  # noqa: E402

BASE = "korvel/test-board"
PASSWORD = "s3cret-Pa55!"
# The bench's names beside kio: output 3 is named, the others are not.
NAMES = {"IoBench.INI": "[names]\nSignal3=Pump\n"}


def write_call(output, on, result=0):
    return f"DIO_Write1 {DEVICE} {output} {0 if on else -1} -> {result}"


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def serve_mqtt(folder, name, kio, trelusb, broker, *arguments, board=kioserver.BOARD, listen=None, port=None):
    """kio serve --mqtt to the broker's plain listener (or `port`), base BASE, without Modbus unless `listen`."""
    url = f"mqtt://127.0.0.1:{port or broker.plain_port}"
    return KioServer(folder, name, kio, trelusb, "--mqtt", url, "--mqtt-base", BASE, "--mqtt-client-id", name,
                     *arguments, board=board, listen=listen, files=NAMES)


def connected(server):
    server.wait_for_line(r"mqtt connected to ", 60)
    return server


class Commander(Watcher):
    """A watcher that also sends commands, with QoS 1, waiting for the broker to take each."""

    def send(self, topic, payload):
        info = self.client.publish(topic, payload, qos=1)
        info.wait_for_publish(20)


def settled(watcher, topic, payload):
    """Waits until the last message on `topic` is `payload`."""
    wait_until(f"{payload!r} as the last message on {topic}",
               lambda: (watcher.payloads(topic) or [None])[-1] == payload, 30)


def check_connect_discovery_and_retained_states(folder, kio, trelusb, broker):
    with Watcher(broker, "homeassistant/#") as discovery, Watcher(broker, BASE + "/#") as early:
        with connected(serve_mqtt(folder, "connect", kio, trelusb, broker)) as server:
            wait_until("32 discovery documents", lambda: len(discovery.messages) >= 32, 30)
            # The broker hands a message to a subscriber that was there when it came as not retained, so the late
            # subscriber comes only once kio has published every state, the status and the document.
            wait_until("every state published", lambda: len({t for t, _, _ in list(early.messages)}) >= 34, 30)
            # A new subscriber gets every state, the status and the document from the broker.
            with Watcher(broker, BASE + "/#") as late:
                wait_until("every retained state", lambda: len({t for t, _, r in late.messages if r}) >= 34, 30)
                retained = {topic: payload for topic, payload, is_retained in list(late.messages) if is_retained}
            expect("the status", retained[BASE + "/status"], "online")
            expect("the outputs' states", [retained[f"{BASE}/out/{n}"] for n in range(16)], ["OFF"] * 16)
            # The default board loops the outputs' data bits back to the inputs: an output off is an input high.
            expect("the inputs' states", [retained[f"{BASE}/in/{n}"] for n in range(16)], ["ON"] * 16)
            document = json.loads(retained[BASE + "/state"])
            expect("the state document's device", document["device"], DEVICE)
            expect("the state document's outputs", [o["on"] for o in document["outputs"]], [False] * 16)
            server.wait_for_line(r"mqtt subscribed to korvel/test-board/out/\+/set$")
            server.wait_for_line(r"mqtt subscribed to homeassistant/status$")
    configs = {topic: payload for topic, payload, _ in discovery.messages if topic.endswith("/config")}
    expect("discovery documents: 16 switches and 16 binary sensors",
           (len([t for t in configs if "/switch/" in t]), len([t for t in configs if "/binary_sensor/" in t])),
           (16, 16))
    device = {"identifiers": ["korvel_korvel_test_board"], "manufacturer": "Korvel",
              "model": "USB-QUVO-16 (simulated)"}
    switch = json.loads(configs["homeassistant/switch/korvel_test_board/out3/config"])
    expect("output 3's discovery document, but for the computer's name and versions",
           {key: value for key, value in switch.items() if key not in ("device", "origin")},
           {"name": "Pump", "unique_id": "korvel_test_board_out3", "default_entity_id":
            "switch.korvel_test_board_out3", "state_topic": BASE + "/out/3", "command_topic": BASE + "/out/3/set",
            "payload_on": "ON", "payload_off": "OFF", "availability_topic": BASE + "/status",
            "payload_available": "online", "payload_not_available": "offline"})
    expect("the switch's device", {k: v for k, v in switch["device"].items() if k in device}, device)
    expect("the device's name", switch["device"]["name"].startswith("Korvel USB I/O "), True)
    expect("the origin", switch["origin"]["name"], "kio")
    sensor = json.loads(configs["homeassistant/binary_sensor/korvel_test_board/in5/config"])
    expect("input 5's discovery document, but for the device and origin",
           {key: value for key, value in sensor.items() if key not in ("device", "origin")},
           {"name": "Input 5", "unique_id": "korvel_test_board_in5", "default_entity_id":
            "binary_sensor.korvel_test_board_in5", "state_topic": BASE + "/in/5", "payload_on": "ON",
            "payload_off": "OFF", "availability_topic": BASE + "/status", "payload_available": "online",
            "payload_not_available": "offline"})
    expect("the sensor's device is the switch's", sensor["device"], switch["device"])
    expect("no object_id (Home Assistant 2026.4 dropped it)", "object_id" in switch or "object_id" in sensor, False)


def check_commands(folder, kio, trelusb, broker):
    with connected(serve_mqtt(folder, "commands", kio, trelusb, broker)) as server, \
            Commander(broker, BASE + "/#") as paho:
        settled(paho, BASE + "/out/3", "OFF")
        paho.send(BASE + "/out/3/set", "ON")
        settled(paho, BASE + "/out/3", "ON")
        expect("the set reached the board", write_call(3, True) in server.writes(), True)
        # Looped back: input 3 follows output 3's data bit and is published by the poller.
        settled(paho, BASE + "/in/3", "OFF")
        settled(paho, BASE + "/state", next(p for p in reversed(paho.payloads(BASE + "/state"))
                                            if json.loads(p)["outputs"][3]["on"]))
        server.wait_for_line(r" mqtt switched output 3 on$")
        for word, on in (("off", False), ("1", True), ("false", False), ("true", True), ("OFF", False)):
            paho.send(BASE + "/out/7/set", word)
            settled(paho, BASE + "/out/7", "ON" if on else "OFF")

        # Refused inputs: each a row; none switches anything.
        writes = len(server.writes())
        refused = [
            (BASE + "/out/4/set", "yes", "not ON, OFF"),
            (BASE + "/out/4/set", "ON ", "not ON, OFF"),
            (BASE + "/out/4/set", "", "not ON, OFF"),
            (BASE + "/out/4/set", "\x00ON", "not ON, OFF"),
            (BASE + "/out/16/set", "ON", "not a command topic"),
            (BASE + "/out/04/set", "ON", "not a command topic"),
            (BASE + "/out/4/pulse", "0ms", "not a duration"),
            (BASE + "/out/4/pulse", "25h", "not a duration"),
            (BASE + "/out/4/pulse", "ON", "not a duration"),
            (BASE + "/out/4/set", "ON" + " " * 300, "more than 256"),
        ]
        for topic, payload, why in refused:
            paho.send(topic, payload)
            server.wait_for_line(r"mqtt (ignored|dropped) \"" + topic.replace("+", r"\+") + r"\".*" + why)
        # A set after them is taken in order: every refused one was handled before it.
        paho.send(BASE + "/out/5/set", "ON")
        settled(paho, BASE + "/out/5", "ON")
        expect("only the last set was written", server.writes()[writes:], [write_call(5, True)])
        long_line = server.wait_for_line(r"mqtt dropped .*").group(0)
        expect("a dropped payload is not shown", "ON  " in long_line, False)

        # A pulse switches on, then off; a set meanwhile cancels it.
        paho.send(BASE + "/out/9/pulse", "300ms")
        settled(paho, BASE + "/out/9", "ON")
        server.wait_for_line(r"mqtt's pulse on output 9 ends$")
        settled(paho, BASE + "/out/9", "OFF")
        paho.send(BASE + "/out/10/pulse", "400ms")
        settled(paho, BASE + "/out/10", "ON")
        paho.send(BASE + "/out/10/set", "ON")
        # A longer pulse begun after the set ends after output 10's would have: by then it would have ended.
        paho.send(BASE + "/out/11/pulse", "600ms")
        server.wait_for_line(r"mqtt's pulse on output 11 ends$")
        expect("the cancelled pulse did not end", "pulse on output 10 ends" in server.output(), False)
        expect("output 10 stays on", write_call(10, False) in server.writes(), False)

        # Home Assistant restarted: the discovery goes out again.
        with Watcher(broker, "homeassistant/+/korvel_test_board/+/config") as discovery:
            wait_until("the retained discovery", lambda: len(discovery.messages) >= 32, 30)
            before = len(discovery.messages)
            paho.send("homeassistant/status", "online")
            wait_until("the discovery published again", lambda: len(discovery.messages) >= before + 32, 30)
            expect("published anew, not retained copies",
                   all(not retained for _, _, retained in discovery.messages[before:]), True)


def check_board_faults(folder, kio, trelusb, broker):
    # With a watchdog that a connected broker keeps from firing.
    with connected(serve_mqtt(folder, "faults", kio, trelusb, broker, "--poll", "50ms", "--watchdog", "200ms",
                              board=board_with("inputs 0x0000"))) as server, \
            Commander(broker, BASE + "/#") as paho:
        settled(paho, BASE + "/in/2", "OFF")
        # An input that changes in the board is published by the next poll.
        server.configure(board_with("inputs 0x0004"))
        settled(paho, BASE + "/in/2", "ON")
        # A set that the board does not follow: the read-back state is published and the failure logged.
        server.configure(board_with("inputs 0x0004\nfail write"))
        paho.send(BASE + "/out/6/set", "ON")
        server.wait_for_line(r"error: mqtt could not switch output 6 on: DIO_Write1 failed with code")
        server.wait_for_line(r"error: output 6 did not follow what mqtt asked$")
        wait_until("output 6's read-back state published after the set",
                   lambda: paho.payloads(BASE + "/out/6").count("OFF") >= 2, 30)
        # Reads that fail: "read failed", and "online" when it reads again; no state is made up meanwhile.
        states_before = len([m for m in paho.messages if "/out/" in m[0] or "/in/" in m[0]])
        server.configure(board_with("fail readall"))
        settled(paho, BASE + "/status", "read failed")
        server.wait_for_line(r"error: .*DIO_ReadAll.*" + BASE + r"/status says read failed until it reads again")
        expect("no state published while reads fail",
               len([m for m in paho.messages if "/out/" in m[0] or "/in/" in m[0]]), states_before)
        server.configure(board_with("inputs 0x0001"))
        settled(paho, BASE + "/status", "online")
        settled(paho, BASE + "/in/0", "ON")
        server.wait_for_line(r"the board reads again$")
        expect("the watchdog did not fire while the broker was connected", "watchdog:" in server.output(), False)


def check_modbus_beside_mqtt(folder, kio, trelusb, broker):
    with serve_mqtt(folder, "both", kio, trelusb, broker, listen="127.0.0.1:0") as server:
        server.started()
        connected(server)
        with Commander(broker, BASE + "/out/#") as paho:
            settled(paho, BASE + "/out/12", "OFF")
            client = modbus_client(server)
            try:
                client.write_coil(12, True)
            finally:
                client.close()
            settled(paho, BASE + "/out/12", "ON")


def check_read_only(folder, kio, trelusb, broker):
    with connected(serve_mqtt(folder, "read-only", kio, trelusb, broker, "--read-only")) as server, \
            Commander(broker, BASE + "/#") as paho:
        settled(paho, BASE + "/out/1", "OFF")
        for topic, payload in ((BASE + "/out/1/set", "ON"), (BASE + "/out/1/pulse", "1s")):
            paho.send(topic, payload)
            server.wait_for_line(r"mqtt refused \"" + topic + r"\" .*read-only, nothing is switched$")
        expect("a read-only server wrote nothing", server.writes(), [])


def check_losses_and_stops(folder, kio, trelusb, broker):
    # The broker goes away and comes back: kio connects again and publishes every state again.
    server = connected(serve_mqtt(folder, "reconnect", kio, trelusb, broker))
    try:
        broker.stop()
        server.wait_for_line(r"error: mqtt lost the connection to .*; connecting again in \d+\.\ds$")
        broker.start()
        with Watcher(broker, BASE + "/out/0", BASE + "/status") as paho:
            wait_until("connected again", lambda: server.output().count("mqtt connected to ") >= 2, 120)
            settled(paho, BASE + "/status", "online")
            # The restarted broker keeps nothing (no persistence): what it has, kio published again.
            settled(paho, BASE + "/out/0", "OFF")
        # Ctrl+C: "offline" published by kio itself, a clean disconnect, exit code 0.
        with Watcher(broker, BASE + "/status") as paho:
            settled(paho, BASE + "/status", "online")
            server.interrupt()
            expect("kio serve's exit code after Ctrl+C", server.wait(60), 0)
            settled(paho, BASE + "/status", "offline")
        expect("a clean disconnect (the will is not needed)", "mqtt disconnected from " in server.output(), True)
    finally:
        server.kill()
    # kill -9: the broker publishes the last will.
    server = connected(serve_mqtt(folder, "killed", kio, trelusb, broker))
    with Watcher(broker, BASE + "/status") as paho:
        settled(paho, BASE + "/status", "online")
        server.kill()
        settled(paho, BASE + "/status", "offline")


def check_login(folder, kio, trelusb, broker):
    password_file = os.path.join(folder, "wrong-password.txt")
    with open(password_file, "w") as file:
        file.write("not-" + PASSWORD + "\n")
    wrong = serve_mqtt(folder, "wrong-password", kio, trelusb, broker, "--mqtt-user", "kio",
                       "--mqtt-password-file", windows_path(password_file), port=broker.login_port)
    try:
        expect("the exit code of a refused login", wrong.wait(60), 10)
        expect("the message", "refused the connection" in wrong.error_output(), True)
        expect("the password appears nowhere", PASSWORD in wrong.output() + wrong.error_output(), False)
        expect("the wrong password appears nowhere", "not-" in wrong.output() + wrong.error_output(), False)
    finally:
        wrong.kill()
    os.environ["KIO_MQTT_PASSWORD"] = PASSWORD
    try:
        right = serve_mqtt(folder, "right-password", kio, trelusb, broker, "--mqtt-user", "kio",
                           port=broker.login_port)
    finally:
        del os.environ["KIO_MQTT_PASSWORD"]
    with connected(right):
        expect("the password appears nowhere", PASSWORD in right.output() + right.error_output(), False)


def check_tls(folder, kio, trelusb, broker, certificates):
    url = f"mqtts://localhost:{broker.tls_port}"
    wrong = KioServer(folder, "wrong-ca", kio, trelusb, "--mqtt", url, "--mqtt-base", BASE + "-tls",
                      "--mqtt-ca", windows_path(certificates.other_ca), listen=None)
    with Watcher(broker, BASE + "-tls/#") as paho, wrong:
        wrong.wait_for_line(r"error: mqtt could not connect to mqtts://localhost:\d+: .*certificate verify failed")
        expect("nothing published through a broker that the CA did not sign", paho.messages, [])
    with connected(KioServer(folder, "right-ca", kio, trelusb, "--mqtt", url, "--mqtt-base", BASE + "-tls",
                             "--mqtt-ca", windows_path(certificates.ca), listen=None)):
        pass


def check_refused_options(folder, kio, trelusb):
    """Options that cannot work together end kio serve at once with a usage error, before any connection."""
    missing = windows_path(os.path.join(folder, "no-such-file"))
    rows = [
        (["--mqtt-user", "kio"], "--mqtt-user needs --mqtt URL"),
        (["--mqtt", "http://127.0.0.1"], "takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT]"),
        (["--mqtt", "mqtt://kio:Pa55word@127.0.0.1"], "a user name or password does not go into the address"),
        (["--mqtt", "mqtt://127.0.0.1", "--mqtt-password", "pw"], "--mqtt-password"),
        (["--mqtt", "mqtt://127.0.0.1", "--mqtt-ca", missing], "are for mqtts://"),
        (["--mqtt", "mqtts://localhost"], "mqtts:// needs --mqtt-ca FILE"),
        (["--mqtt", "mqtt://127.0.0.1", "--mqtt-base", "korvel/+/x"], "wildcard"),
        (["--mqtt", "mqtt://127.0.0.1", "--mqtt-discovery", "ha", "--no-mqtt-discovery"], "cannot be used together"),
        (["--mqtt", "mqtt://127.0.0.1", "--poll", "5ms"], "10ms to 10s"),
        (["--mqtt", "mqtt://127.0.0.1", "--mqtt-password-file", missing], "--mqtt-password-file needs --mqtt-user"),
        (["--mqtt", "mqtt://127.0.0.1", "--mqtt-user", "kio", "--mqtt-password-file", missing], "cannot read"),
        (["--mqtt", "mqtt://127.0.0.1", "--allow", "127.0.0.1"], "--allow and --max-clients are for Modbus"),
    ]
    for n, (arguments, message) in enumerate(rows):
        server = KioServer(folder, f"refused-{n}", kio, trelusb, *arguments, listen=None)
        with server:
            expect(f"the exit code of kio serve {' '.join(arguments)}", server.wait(60), 1)
            expect(f"the message names the fault ({message})", message in server.error_output(), True)
            expect("nothing was switched", server.writes(), [])
            expect("a password given in the address is not shown", "Pa55word" in server.error_output(), False)


def check_watchdog_without_broker(folder, kio, trelusb):
    # Output 2 on before kio starts; no broker at the port: the watchdog switches every output off once.
    server = KioServer(folder, "watchdog", kio, trelusb, "--mqtt", f"mqtt://127.0.0.1:{mqttbroker.free_port()}",
                       "--watchdog", "500ms", listen=None)
    with server:
        server.wait_for_line(r"error: mqtt could not connect to ")
        server.wait_for_line(r"watchdog: no request for 500ms and no broker connection, switching every output off$")
        wait_until("every output switched off", lambda: len(server.writes()) >= 16, 30)
        expect("each output switched off once", sorted(server.writes()[:16]),
               sorted(write_call(n, False) for n in range(16)))


def checks(folder, kio, trelusb, mosquitto, openssl):
    certificates = Certificates(openssl, folder)
    broker = Broker(mosquitto, folder, certificates=certificates, login=("kio", PASSWORD))
    try:
        check_connect_discovery_and_retained_states(folder, kio, trelusb, broker)
        check_commands(folder, kio, trelusb, broker)
        check_board_faults(folder, kio, trelusb, broker)
        check_modbus_beside_mqtt(folder, kio, trelusb, broker)
        check_read_only(folder, kio, trelusb, broker)
        check_login(folder, kio, trelusb, broker)
        check_tls(folder, kio, trelusb, broker, certificates)
        check_losses_and_stops(folder, kio, trelusb, broker)
    except (kioserver.Failure, mqttbroker.Failure):
        broker.stop()
        print(f"the broker's log:\n{broker.log()[-20000:]}")
        raise
    finally:
        broker.stop()
    check_watchdog_without_broker(folder, kio, trelusb)
    check_refused_options(folder, kio, trelusb)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as folder:
        try:
            checks(folder, *sys.argv[1:])
        except (kioserver.Failure, mqttbroker.Failure) as failure:
            print(f"FAIL: {failure}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
