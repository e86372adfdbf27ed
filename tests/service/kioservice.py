"""kio installed as a service in the Wine prefix of the run (scripts/test's, or a bench's own) for scripts on Linux:
kio.exe in a folder of the caller's own with the bench's names beside it (which install copies), the simulated board
beside the installed copy, the service's log, status and the board's calls. The service has a name of this process's
own; every run of kio has a time limit.
"""
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "serve"))
from kioserver import DEVICE, Failure, expect  # noqa: E402

NAME = f"KorvelKioTest{os.getpid()}py"
BOARD = "calls calls.log\ndevice 0\nproduct 0x8011\nname USB-QUVO-16 (simulated)\n"


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def prefix_path(*parts, prefix=None):
    return os.path.join(prefix or os.environ["WINEPREFIX"], "drive_c", *parts)


SERVICE_FOLDER = prefix_path("Program Files", "Korvel USB IO", "Service")
LOG_FOLDER = prefix_path("ProgramData", "Korvel USB IO", "logs")


class Kio:
    """kio.exe in a folder of the test's own (with the bench's names beside it, which install copies), run to its
    end with its output in files."""

    def __init__(self, folder, kio_exe, environment=None):
        """`environment`: the one its runs get (another prefix's), else this process's."""
        self.environment = environment
        self.folder = os.path.join(folder, "kio")
        os.makedirs(self.folder)
        self.exe = os.path.join(self.folder, "kio.exe")
        shutil.copy(kio_exe, self.exe)
        with open(os.path.join(self.folder, "IoBench.INI"), "w", newline="\r\n") as file:
            file.write("[names]\nSignal3=Pump\n")

    def run(self, *words, stdin=b"", seconds=120):
        out, err = (os.path.join(self.folder, name) for name in ("run.out", "run.err"))
        with open(out, "wb") as o, open(err, "wb") as e:
            run = subprocess.run([os.environ["WINE"], self.exe, *words], input=stdin, stdout=o, stderr=e,
                                 timeout=seconds, env=self.environment)
        with open(out, "rb") as o, open(err, "rb") as e:
            return run.returncode, o.read().decode("utf-8", "replace"), e.read().decode("utf-8", "replace")

    def service(self, action, *words, stdin=b""):
        return self.run("service", action, "--name", NAME, *words, stdin=stdin)


def read(path):
    try:
        with open(path, "rb") as file:
            return file.read().decode("utf-8", "replace")
    except FileNotFoundError:
        return ""


def service_log():
    return read(os.path.join(LOG_FOLDER, "kio-service.log"))


def board_calls(kind):
    return [line for line in read(os.path.join(SERVICE_FOLDER, "calls.log")).splitlines() if line.startswith(kind)]


def write_call(output, on):
    return f"DIO_Write1 {DEVICE} {output} {0 if on else -1} -> 0"


def write_config(config_text, folder, name="kio-service.ini"):
    """The configuration of that text (lines end in CR LF) in the folder; its path."""
    config = os.path.join(folder, name)
    with open(config, "w", newline="\r\n") as file:
        file.write(config_text)
    return config


def put_board_beside_service(trelusb, service_folder=SERVICE_FOLDER):
    """The simulated board where the installed kio.exe looks for TRELUSB.dll (its own folder), with a calls log."""
    shutil.copy(trelusb, os.path.join(service_folder, "TRELUSB.dll"))
    for stale in ("calls.log", "TRELUSB.sim.state"):
        if os.path.exists(os.path.join(service_folder, stale)):
            os.remove(os.path.join(service_folder, stale))
    with open(os.path.join(service_folder, "TRELUSB.sim"), "w") as file:
        file.write(BOARD)


def remove_board_beside_service():
    for name in ("TRELUSB.dll", "TRELUSB.sim", "TRELUSB.sim.state", "calls.log"):
        if os.path.exists(os.path.join(SERVICE_FOLDER, name)):
            os.remove(os.path.join(SERVICE_FOLDER, name))


def faces_of_status(kio):
    code, out, err = kio.service("status")
    expect("kio service status's exit code", code, 0)
    match = re.search(r"^faces\t(.*?)\r?$", out, re.MULTILINE)
    if not match:
        raise Failure(f"no faces in the status: {out}{err}")
    return match.group(1)


