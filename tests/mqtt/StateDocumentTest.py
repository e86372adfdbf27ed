"""kio serve's <base>/state document is the JSON that kio get --json prints: both run under Wine against the same
simulated board (fixed inputs, outputs 3 and 12 switched on by kio set) and the same names in IoBench.INI, and their texts must be equal.

Usage: StateDocumentTest.py kio.exe TRELUSB.dll StateDocumentPrinter.exe
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

BOARD = "calls calls.log\ndevice 0\nproduct 0x8011\nname USB-QUVO-16 (simulated)\ninputs 0x8421\n"
NAMES = {0: "Pump", 7: "Fan 2", 16: "Door \"A\"", 31: "C:\\path"}


def run(arguments, folder):
    result = subprocess.run([os.environ["WINE"], *arguments], cwd=folder, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=120)
    if result.returncode != 0:
        sys.exit(f"FAIL: {arguments[0]} ended with {result.returncode}: {result.stderr.decode(errors='replace')}")
    return result.stdout.decode("utf-8").replace("\r\n", "\n").rstrip("\n")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    kio_exe, trelusb_dll, printer_exe = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(kio_exe, os.path.join(folder, "kio.exe"))
        shutil.copy(trelusb_dll, os.path.join(folder, "TRELUSB.dll"))
        with open(os.path.join(folder, "TRELUSB.sim"), "w") as file:
            file.write(BOARD)
        with open(os.path.join(folder, "IoBench.INI"), "w", newline="\r\n") as file:
            file.write("[names]\n" + "".join(f"Signal{index}={name}\n" for index, name in NAMES.items()))
        run(["kio.exe", "set", "3=on", "12=on"], folder)
        printed = run(["kio.exe", "get", "--json"], folder)
        read_back = json.loads(printed)
        published = run([printer_exe, str(read_back["device"]), read_back["raw"],
                         *(f"{index}={name}" for index, name in NAMES.items())], folder)
    if published != printed:
        print(f"FAIL: the state document differs from kio get --json:\n{published}\n{printed}")
        return 1
    on = [entry["n"] for entry in read_back["outputs"] if entry["on"]]
    high = [entry["n"] for entry in read_back["inputs"] if entry["high"]]
    if on != [3, 12] or high != [0, 5, 10, 15] or read_back["inputs"][0]["name"] != "Door \"A\"":
        print(f"FAIL: the board or the names were not what the test set: {printed}")
        return 1
    print(f"ok: the state document is kio get --json's: {published}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
