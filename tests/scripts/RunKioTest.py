#!/usr/bin/python3
"""Usage: RunKioTest.py <scripts/run>

`scripts/run kio ...` as kio itself: its standard output is kio's alone (`get --json` piped into a JSON parser), the
pipe ends when kio does, kio's exit code comes through, also after Ctrl+C in a watch (0, not the script's 130), and
the Wine prefix is made once and kept for the next call. The build is up to date when the test runs, so the script's
build step only checks it. A simulated board of the test's own (TRELUSB_SIM) records kio's calls.
"""
import os
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "serve"))
from kioserver import Failure, expect  # noqa: E402 (found beside the serve tests)

SECONDS = 300


def run_kio(run, *arguments, stdin=subprocess.DEVNULL):
    try:
        return subprocess.run([run, "kio", *arguments], stdin=stdin, capture_output=True, timeout=SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure(f"scripts/run kio {' '.join(arguments)} did not end within {SECONDS} s") from None


def check_json_pipe(run, calls_log):
    # A shell pipe, as a user writes it: the parser reads until the end of kio's output.
    command = f"'{run}' kio get --json | /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)[\"device\"])'"
    try:
        piped = subprocess.run(["bash", "-o", "pipefail", "-c", command], stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure("the pipe from scripts/run kio get --json did not end") from None
    if piped.returncode != 0:
        raise Failure(f"scripts/run kio get --json | json.load failed ({piped.returncode}): "
                      f"{piped.stdout.decode(errors='replace')}{piped.stderr.decode(errors='replace')}")
    expect("scripts/run kio get --json | json.load reads kio's line, the device", piped.stdout, b"-3\n")
    with open(calls_log) as file:
        expect("kio read the test's board", "DIO_ReadAll -3 -> 0" in file.read().splitlines(), True)


def check_exit_code(run):
    result = run_kio(run, "set", "16=on")
    expect("scripts/run kio set 16=on ends with kio's exit code for a usage error", result.returncode, 1)
    expect("and kio's sentence on standard error", result.stderr.decode(errors="replace").splitlines()[-1][:5],
           "kio: ")
    expect("and nothing on standard output", result.stdout, b"")


def check_interrupt(run):
    """Ctrl+C in a terminal goes to the whole foreground process group: the script, Wine and kio."""
    process = subprocess.Popen([run, "kio", "watch", "--csv"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        # The header and a row for every signal: kio watches.
        for _ in range(33):
            if not process.stdout.readline():
                raise Failure(f"kio watch ended before it printed its first rows ({process.wait(SECONDS)})")
        os.killpg(process.pid, signal.SIGINT)
        expect("Ctrl+C ends scripts/run kio watch with kio's exit code 0", process.wait(SECONDS), 0)
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        process.stdout.close()


def checks(run, folder):
    prefix = os.path.join(folder, "prefix")
    board = os.path.join(folder, "board.sim")
    calls_log = os.path.join(folder, "calls.log")
    with open(board, "w") as file:
        file.write("calls calls.log\ndevice 0\nproduct 0x8011\nname USB-QUVO-16 (simulated)\n")
    os.environ.update(KORVEL_CONSOLE_PREFIX=prefix, TRELUSB_SIM="Z:" + board.replace("/", "\\"),
                      KORVEL_CONSOLE_LINGER="2")
    try:
        check_json_pipe(run, calls_log)
        expect("the prefix is made from the template", os.path.isfile(os.path.join(prefix, "system.reg")), True)
        kept = os.path.join(prefix, "kept-between-calls")
        open(kept, "w").close()
        check_exit_code(run)
        expect("the next call keeps the prefix", os.path.exists(kept), True)
        check_interrupt(run)
    finally:
        wineserver = "/usr/lib/wine/wineserver" if os.path.exists("/usr/lib/wine/wineserver") else "wineserver"
        subprocess.run([wineserver, "-k"], env={**os.environ, "WINEPREFIX": prefix}, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as folder:
        try:
            checks(sys.argv[1], folder)
        except Failure as failure:
            print(f"FAIL: {failure}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
