"""kio serve as a Windows service, end to end: the real kio.exe installed under Wine's service manager in the shared
prefix of scripts/test (demand start, a name of this run's own), the simulated TRELUSB.dll beside the installed copy,
Debian's mosquitto started here on free loopback ports with a login, and clients on Linux: pymodbus, requests and
paho. Also kio serve --config in a console, for --on-stop off on Ctrl+C, and the automatic start in a prefix with a
Wine server of its own, whose first command shows the service's Event Log reports (+eventlog). Every wait has a time
limit; processes this test starts are ended by their PID (a prefix's by its Wine server); the service is removed with
--purge at the end.

Usage: ServiceServeTest.py kio.exe TRELUSB.dll /usr/sbin/mosquitto
"""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile

import requests

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "serve"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mqtt"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kioserver import Failure, KioServer, expect, wait_until  # noqa: E402
from kioservice import (BOARD, LOG_FOLDER, Kio, board_calls, faces_of_status, prefix_path, put_board_beside_service,  # noqa: E402
                        read, remove_board_beside_service, service_log, windows_path, write_call, write_config)
from mqttbroker import Broker, Watcher, free_port, listening  # noqa: E402

BASE = "korvel/service-test"
USER, PASSWORD = "plant", "Serv1ce-s3cret!"
HTTP_PASSWORD = "Web-pa55word for the plant"


def receive_until_closed(connection, seconds=10):
    """True when the peer closed the connection (an orderly end or a reset) within the time."""
    connection.settimeout(seconds)
    try:
        while connection.recv(4096):
            pass
        return True
    except ConnectionResetError:
        return True
    except socket.timeout:
        return False


def check_service_serves_its_configuration(folder, kio, trelusb, broker):
    config = write_config(f"""; the gateway of the test
[board]
poll = 50ms
on-stop = off
[modbus]
listen = 127.0.0.1:0
[mqtt]
mqtt = mqtt://127.0.0.1:{broker.login_port}
mqtt-base = {BASE}
mqtt-user = {USER}
[http]
http = 127.0.0.1:0
""", folder)
    code, out, err = kio.run("service", "secret", "mqtt-password", "--config", windows_path(config),
                             stdin=(PASSWORD + "\r\n").encode())
    expect("kio service secret's exit code", (code, err), (0, ""))
    stored = read(config)
    expect("the stored mqtt-password is sealed", "mqtt-password = dpapi:" in stored, True)
    expect("the stored value is not the secret", PASSWORD in stored, False)
    code, out, err = kio.run("service", "secret", "http-password", "--config", windows_path(config),
                             stdin=(HTTP_PASSWORD + "\r\n").encode())
    expect("kio service secret http-password's exit code", (code, err), (0, ""))
    expect("the stored HTTP password is not the secret", HTTP_PASSWORD in read(config), False)

    code, out, err = kio.service("install", "--manual", "--config", windows_path(config))
    expect("kio service install's exit code", (code, err), (0, ""))
    put_board_beside_service(trelusb)
    with Watcher(broker, BASE + "/#") as watcher:
        code, out, err = kio.service("start")
        expect("kio service start's exit code", (code, err), (0, ""))
        faces = faces_of_status(kio)
        match = re.fullmatch(r"modbus 127\.0\.0\.1:(\d+), http 127\.0\.0\.1:(\d+), mqtt mqtt://127\.0\.0\.1:(\d+)",
                             faces)
        if not match:
            raise Failure(f"the status's faces: {faces!r}")
        modbus_port, http_port = int(match.group(1)), int(match.group(2))
        expect("the status names the broker's port", int(match.group(3)), broker.login_port)

        # Modbus, as the configuration says: a write reaches the board.
        modbus = socket.create_connection(("127.0.0.1", modbus_port), timeout=10)
        modbus.sendall(bytes.fromhex("000100000006" "01" "05" "0002" "FF00"))
        expect("Modbus's answer to write coil 2", modbus.recv(64), bytes.fromhex("000100000006" "01" "05" "0002" "FF00"))
        expect("the Modbus write reached the board", write_call(2, True) in board_calls("DIO_Write1"), True)

        # HTTP asks the sealed password, and takes it; with the names of the copy that install took of IoBench.INI.
        base_url = f"http://127.0.0.1:{http_port}"
        expect("HTTP GET board without a login", requests.get(base_url + "/api/v1/board", timeout=10).status_code, 401)
        session = requests.Session()
        login = session.post(base_url + "/login", json={"password": HTTP_PASSWORD}, timeout=60,
                             headers={"Origin": base_url})
        expect("the login with the sealed password", login.status_code, 204)
        board = session.get(base_url + "/api/v1/board", timeout=10)
        expect("HTTP GET board", board.status_code, 200)
        expect("output 2 on as Modbus switched it", board.json()["outputs"][2]["on"], True)
        expect("output 3's name from the names copy", board.json()["outputs"][3]["name"], "Pump")
        http = socket.create_connection(("127.0.0.1", http_port), timeout=10)
        http.sendall(f"GET /api/v1/openapi.json HTTP/1.1\r\nHost: 127.0.0.1:{http_port}\r\n\r\n".encode())
        answer = http.recv(4096)
        expect("a kept-alive HTTP connection is answered", answer[:12], b"HTTP/1.1 200")

        # MQTT on the broker that requires the login: the sealed password was unsealed and used.
        watcher.wait_for(BASE + "/status", "online", 60)
        watcher.client.publish(BASE + "/out/5/set", "ON", qos=1).wait_for_publish(20)
        wait_until("the MQTT command reaching the board", lambda: write_call(5, True) in board_calls("DIO_Write1"),
                   30)

        before_stop = len(board_calls("DIO_Write1"))
        code, out, err = kio.service("stop")
        expect("kio service stop's exit code", (code, err), (0, ""))
        watcher.wait_for(BASE + "/status", "offline", 30)
        expect("the Modbus connection was closed", receive_until_closed(modbus), True)
        expect("the HTTP connection was closed", receive_until_closed(http), True)
        modbus.close()
        http.close()
    after = board_calls("DIO_Write1")[before_stop:]
    expect("on-stop off switched every output off", sorted(set(after)), sorted(write_call(n, False) for n in range(16)))

    log = service_log()
    expect("the log has the console's start line", f"listening on 127.0.0.1:{modbus_port}, device " in log, True)
    expect("the log has the MQTT connection", f"mqtt connected to mqtt://127.0.0.1:{broker.login_port}" in log, True)
    expect("the log says the outputs were switched off",
           "stopping (on-stop off), switching every output off" in log, True)
    expect("the log's last serve line", "stopped by the service manager; every output was switched off" in log, True)
    for name, text in [("the service's log", log), ("the status file",
                                                    read(os.path.join(LOG_FOLDER, "kio-service.status"))),
                       ("the installed configuration", read(prefix_path("ProgramData", "Korvel USB IO",
                                                                         "kio-service.ini"))),
                       ("kio service status", kio.service("status")[1])]:
        expect(f"the MQTT password is not in {name}", PASSWORD in text, False)
        expect(f"the HTTP password is not in {name}", HTTP_PASSWORD in text, False)
    expect("the status after the stop", "faces\t-" in kio.service("status")[1], True)
    print("todo_wine: Wine 8 sends no shutdown control (its processes are just ended), so the stop at shutdown is "
          "the stop control's path, tested here")


def check_a_port_in_use_ends_the_start_with_its_exit_code(folder, kio, trelusb):
    with socket.socket() as taken:
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port = taken.getsockname()[1]
        config = write_config(f"[modbus]\nlisten = 127.0.0.1:{port}\n", folder)
        code, out, err = kio.service("install", "--manual", "--config", windows_path(config))
        expect("kio service install's exit code", (code, err), (0, ""))
        put_board_beside_service(trelusb)
        code, out, err = kio.service("start")
        expect("kio service start's exit code", code, 12)
        expect("start names kio's exit code", "did not start (stopped; kio exit code 8: kio serve cannot listen" in err,
               True)
        status = kio.service("status")[1]
        expect("status explains it", f"kio exit code 8: kio serve cannot listen" in status, True)
        expect("status names the port", f"cannot listen on 127.0.0.1:{port}" in status, True)


def forget_kio_services(registry_file):
    """The copied prefix without the services the other cases installed: the shared Wine server writes its registry
    to the file now and then, so a service already deleted there may still stand in the copy (its display name then
    refuses the new one as a duplicate)."""
    with open(registry_file, encoding="utf-8", errors="surrogateescape") as file:
        lines = file.read().split("\n")
    kept, dropping = [], False
    for line in lines:
        if line.startswith("["):
            dropping = line.startswith("[System\\\\CurrentControlSet\\\\Services\\\\KorvelKio")
        if not dropping:
            kept.append(line)
    with open(registry_file, "w", encoding="utf-8", errors="surrogateescape") as file:
        file.write("\n".join(kept))


def check_automatic_start_when_the_wine_server_starts(folder, kio_exe, trelusb):
    """A service installed to start at boot, in a prefix of its own with a Wine server of its own: once that server
    has ended with everything it ran, the next Wine command starts it and the service manager, which starts kio."""
    prefix = os.path.join(folder, "boot-prefix")
    shutil.copytree(os.environ["WINEPREFIX"], prefix, symlinks=True,
                    ignore=shutil.ignore_patterns("Korvel USB IO"))
    forget_kio_services(os.path.join(prefix, "system.reg"))
    environment = dict(os.environ, WINEPREFIX=prefix)
    wineserver = os.environ.get("WINESERVER", "wineserver")

    def server(*words):
        subprocess.run([wineserver, *words], env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)

    def boot(debug_output=subprocess.DEVNULL, debug="-all"):
        # Kept alive while the test runs. The service manager and the services inherit the first Wine command's
        # environment and standard error: WINEDEBUG=+eventlog there shows what the service reports.
        server("-p")
        subprocess.run([os.environ["WINE"], "wineboot"], env=dict(environment, WINEDEBUG=debug),
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=debug_output, timeout=300)

    port = free_port()
    kio = Kio(os.path.join(folder, "boot"), kio_exe, environment)
    try:
        boot()
        # A broker that does not answer at first is no start-up failure: kio connects again, and logs an error.
        config = write_config(f"[modbus]\nlisten = 127.0.0.1:{port}\n[mqtt]\nmqtt = mqtt://127.0.0.1:{free_port()}\n",
                              folder, "boot.ini")
        code, out, err = kio.service("install", "--config", windows_path(config))
        expect("kio service install (automatic start)'s exit code", (code, err), (0, ""))
        put_board_beside_service(trelusb, prefix_path("Program Files", "Korvel USB IO", "Service", prefix=prefix))
        # Every process of that prefix ends with its server: the service is not running now.
        server("-k")
        server("-w")
        expect("nothing listens once the server ended", listening(port), False)
        debug_path = os.path.join(folder, "boot-eventlog.err")
        with open(debug_path, "wb") as debug_output:
            boot(debug_output, "+eventlog")
        wait_until("the service started by the service manager listening", lambda: listening(port), 60)
        code, out, err = kio.service("status")
        expect("status says running", "state\trunning" in out, True)
        reports = [line for line in read(debug_path).splitlines() if "eventlog:ReportEventW" in line]
        print("\n".join(reports))
        expect("the service's start reported to the Event Log (+eventlog)",
               any("kio-service.ini" in line for line in reports), True)
        wait_until("the broker's absence reported as an error to the Event Log (+eventlog)", lambda: any(
            line.split(":")[1] == "err" and "mqtt" in line
            for line in read(debug_path).splitlines() if "eventlog:ReportEventW" in line), 30)
        print("todo_wine: Wine stores no Event Log records, so Event Viewer's sentence is not read back")
    finally:
        server("-k")
        server("-w")


def check_console_serve_with_the_file_switches_off_on_ctrl_c(folder, kio_exe, trelusb):
    config = os.path.join(folder, "console.ini")
    with open(config, "w", newline="\r\n") as file:
        file.write("[board]\non-stop = off\n[modbus]\nlisten = 127.0.0.1:0\n")
    with KioServer(folder, "console", kio_exe, trelusb, "--config", windows_path(config), listen=None,
                   board=BOARD) as server:
        server.started()
        modbus = socket.create_connection(("127.0.0.1", server.port), timeout=10)
        modbus.sendall(bytes.fromhex("000100000006" "01" "05" "0004" "FF00"))
        modbus.recv(64)
        modbus.close()
        before = len(server.writes())
        server.interrupt()
        expect("kio serve's exit code after Ctrl+C", server.wait(30), 0)
        expect("Ctrl+C switched every output off", sorted(set(server.writes()[before:])),
               sorted(write_call(n, False) for n in range(16)))
        expect("the console log says so",
               "stopped by Ctrl+C, Ctrl+Break or the console closing; every output was switched off" in server.output(),
               True)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    kio_exe, trelusb, mosquitto = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        kio = Kio(folder, kio_exe)
        try:
            check_console_serve_with_the_file_switches_off_on_ctrl_c(folder, kio_exe, trelusb)
            with Broker(mosquitto, folder, login=(USER, PASSWORD)) as broker:
                check_service_serves_its_configuration(folder, kio, trelusb, broker)
            check_a_port_in_use_ends_the_start_with_its_exit_code(folder, kio, trelusb)
            check_automatic_start_when_the_wine_server_starts(folder, kio_exe, trelusb)
        except (Failure, requests.RequestException, OSError) as failure:
            print(f"FAIL: {failure}")
            print("the service's log:\n" + service_log())
            return 1
        finally:
            kio.service("stop")
            remove_board_beside_service()
            kio.service("uninstall", "--purge")
    return 0


if __name__ == "__main__":
    sys.exit(main())
