#!/usr/bin/python3
"""Usage: ServeProtocolTest.py <kio.exe> <TRELUSB.dll> <ServeLoadClient.exe>

kio serve's register map from Debian's pymodbus: every function of the map read and written against the simulated
board, the library calls each request makes (one DIO_ReadAll per read, DIO_Write1 only for outputs that change, one
read-back after them), the exceptions 01 to 04, the device identification (function 43), a board that fails to read or
to switch, --read-only, and an exchange with our libmodbus client.
"""
import os
import re
import struct
import sys

from pymodbus.mei_message import ReadDeviceInformationRequest

from kioserver import (DEVICE, Failure, KioServer, board_with, expect, mbap, modbus_client, output_word,
                       raw_connection, receive_reply, run_checks, run_load_client)

ILLEGAL_FUNCTION, ILLEGAL_DATA_ADDRESS, ILLEGAL_DATA_VALUE, SERVER_DEVICE_FAILURE = 1, 2, 3, 4
# Inputs held at a word of their own, so that they cannot be mistaken for the outputs.
INPUTS = 0x5A3C


def answered(response, what):
    if response.isError():
        raise Failure(f"{what}: {response}")
    return response


def exception_of(response):
    return getattr(response, "exception_code", f"no exception but {response}")


def coils_on(client):
    bits = answered(client.read_coils(0, 16), "read coils").bits[:16]
    return [n for n in range(16) if bits[n]]


def write_call(output, on, result=0):
    return f"DIO_Write1 {DEVICE} {output} {0 if on else -1} -> {result}"


def new_calls(server, before):
    return server.calls()[before:]


def check_reads(server, client):
    expect("discrete inputs are the inputs, 1 = high",
           answered(client.read_discrete_inputs(0, 16), "read").bits[:16], [bool(INPUTS >> n & 1) for n in range(16)])
    expect("discrete inputs 4 to 6", answered(client.read_discrete_inputs(4, 3), "read").bits[:3],
           [bool(INPUTS >> n & 1) for n in (4, 5, 6)])
    expect("all outputs start off", coils_on(client), [])
    expect("input registers are the raw read-back", answered(client.read_input_registers(0, 2), "read").registers,
           [0xFFFF, INPUTS])
    expect("input register 1 alone", answered(client.read_input_registers(1, 1), "read").registers, [INPUTS])
    expect("holding register 0 is the on-mask", answered(client.read_holding_registers(0, 1), "read").registers,
           [0])
    before = len(server.calls())
    for read in (lambda: client.read_coils(0, 16), lambda: client.read_discrete_inputs(0, 16),
                 lambda: client.read_input_registers(0, 2), lambda: client.read_holding_registers(0, 1)):
        answered(read(), "read")
    expect("each read request reads the board once", new_calls(server, before),
           [f"DIO_ReadAll {DEVICE} -> 0"] * 4)


def check_writes(server, client):
    before = len(server.calls())
    expect("write coil 3 on", answered(client.write_coil(3, True), "write").value, True)
    expect("the coil write reads, switches, reads back", new_calls(server, before),
           [f"DIO_ReadAll {DEVICE} -> 0", write_call(3, True), f"DIO_ReadAll {DEVICE} -> 0"])
    expect("coil 3 reads on", coils_on(client), [3])
    expect("input register 0 shows output 3 energized", answered(client.read_input_registers(0, 1), "read").registers,
           [output_word([3])])

    writes = len(server.writes())
    answered(client.write_coil(3, True), "write")
    expect("a coil already in the state asked is not written", server.writes()[writes:], [])

    wanted = [n in (0, 1, 2, 9, 15) for n in range(16)]
    answered(client.write_coils(0, wanted), "write coils")
    expect("writing 16 coils switches only those that differ, in order", server.writes()[writes:],
           [write_call(0, True), write_call(1, True), write_call(2, True), write_call(3, False), write_call(9, True),
            write_call(15, True)])
    expect("the coils after the multiple write", coils_on(client), [0, 1, 2, 9, 15])
    answered(client.write_coils(14, [True, False]), "write coils 14 and 15")
    expect("coils 14 and 15 written, the others kept", coils_on(client), [0, 1, 2, 9, 14])

    expect("holding register written", answered(client.write_register(0, 0x8421), "write").value, 0x8421)
    expect("the on-mask switched every output", coils_on(client), [0, 5, 10, 15])
    expect("holding register reads back", answered(client.read_holding_registers(0, 1), "read").registers, [0x8421])
    answered(client.write_registers(0, [0x00F0]), "write registers")
    expect("write multiple registers switched every output", coils_on(client), [4, 5, 6, 7])
    expect("input register 0 after the on-mask", answered(client.read_input_registers(0, 1), "read").registers,
           [output_word([4, 5, 6, 7])])
    server.wait_for_line(r"127\.0\.0\.1:\d+ switched output 15 off$")
    answered(client.write_registers(0, [0]), "all off")


def raw_exception(port, pdu):
    """The exception code that the server answers a raw PDU with."""
    with raw_connection(port) as connection:
        connection.sendall(mbap(7, pdu))
        reply = receive_reply(connection)
    if reply is None:
        raise Failure(f"no reply to {pdu.hex()}")
    transaction, answer = reply
    expect(f"the reply to {pdu.hex()} has the request's transaction", transaction, 7)
    if answer[0] != pdu[0] | 0x80:
        raise Failure(f"{pdu.hex()} was answered without an exception: {answer.hex()}")
    return answer[1]


def check_exceptions(server, client):
    writes = len(server.writes())
    cases = [
        ("coil 16", client.read_coils(16, 1), ILLEGAL_DATA_ADDRESS),
        ("coils 8 to 23", client.read_coils(8, 16), ILLEGAL_DATA_ADDRESS),
        ("discrete inputs 15 and 16", client.read_discrete_inputs(15, 2), ILLEGAL_DATA_ADDRESS),
        ("input register 2", client.read_input_registers(2, 1), ILLEGAL_DATA_ADDRESS),
        ("holding registers 0 and 1", client.read_holding_registers(0, 2), ILLEGAL_DATA_ADDRESS),
        ("write coil 16", client.write_coil(16, True), ILLEGAL_DATA_ADDRESS),
        ("write coils 15 and 16", client.write_coils(15, [True, True]), ILLEGAL_DATA_ADDRESS),
        ("write holding register 1", client.write_register(1, 1), ILLEGAL_DATA_ADDRESS),
        ("write holding registers 0 and 1", client.write_registers(0, [1, 2]), ILLEGAL_DATA_ADDRESS),
    ]
    for what, response, code in cases:
        expect(f"exception for {what}", exception_of(response), code)
    raw_cases = [
        ("write coil with value 0x1234", struct.pack(">BHH", 5, 3, 0x1234), ILLEGAL_DATA_VALUE),
        ("write coil with value 0x00FF", struct.pack(">BHH", 5, 3, 0x00FF), ILLEGAL_DATA_VALUE),
        ("read 0 coils", struct.pack(">BHH", 1, 0, 0), ILLEGAL_DATA_VALUE),
        ("read 2001 coils", struct.pack(">BHH", 1, 0, 2001), ILLEGAL_DATA_VALUE),
        ("read exception status (function 7)", bytes([7]), ILLEGAL_FUNCTION),
        ("function 0x2B with MEI type 13 (CANopen)", bytes([0x2B, 0x0D, 1, 0]), ILLEGAL_FUNCTION),
        ("read/write registers (function 23)", struct.pack(">BHHHHBH", 23, 0, 1, 0, 1, 2, 0xFFFF), ILLEGAL_FUNCTION),
        ("mask write register (function 22)", struct.pack(">BHHH", 22, 0, 0, 0xFFFF), ILLEGAL_FUNCTION),
    ]
    for what, pdu, code in raw_cases:
        expect(f"exception for {what}", raw_exception(server.port, pdu), code)
    expect("no request with an exception switched anything", server.writes()[writes:], [])


def device_information(client, code, object_id=0):
    return client.execute(ReadDeviceInformationRequest(code, object_id, slave=1))


# The objects kio serve identifies itself with: the basic ones, then the regular ones (there is no VendorUrl, 0x03).
def project_version():
    """kio's version, as the top-level CMakeLists.txt declares it."""
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "CMakeLists.txt")) as file:
        return re.search(r"^project\(\S+ VERSION (\S+)", file.read(), re.MULTILINE).group(1).encode()


BASIC = {0: b"Korvel", 1: b"USB-QUVO-16 (simulated)", 2: project_version()}
REGULAR = {**BASIC, 4: b"kio", 5: b"product 0x8011", 6: b"kio serve"}


def check_device_identification(server, client):
    # Read device id code, object id, the objects answered.
    streams = [(1, 0, BASIC), (1, 2, {2: BASIC[2]}), (2, 0, REGULAR), (2, 5, {5: REGULAR[5], 6: REGULAR[6]}),
               (2, 3, REGULAR), (3, 0, REGULAR), (4, 1, {1: BASIC[1]}), (4, 6, {6: REGULAR[6]})]
    for code, object_id, objects in streams:
        response = answered(device_information(client, code, object_id), f"device identification {code}/{object_id}")
        expect(f"device identification code {code} from object {object_id}", response.information, objects)
        expect(f"code {code} from object {object_id}: conformity level, more follows, next object",
               (response.read_code, response.conformity, response.more_follows, response.next_object_id),
               (code, 0x82, 0, 0))
    expect("individual access to VendorUrl, which there is not, is an illegal data address",
           exception_of(device_information(client, 4, 3)), ILLEGAL_DATA_ADDRESS)
    expect("read device id code 5 is an illegal data value", raw_exception(server.port, bytes([0x2B, 0x0E, 5, 0])),
           ILLEGAL_DATA_VALUE)
    before = len(server.calls())
    answered(device_information(client, 1), "device identification")
    expect("device identification asks the library for the board's name, and reads and writes nothing",
           new_calls(server, before), [f"QueryDeviceInfo {DEVICE} -> 0"])


def check_failing_board(server, client):
    server.configure(board_with(f"inputs {INPUTS:#x}\nfail readall"))
    calls = len(server.calls())
    writes = len(server.writes())
    expect("a read that fails is a server device failure", exception_of(client.read_coils(0, 16)),
           SERVER_DEVICE_FAILURE)
    expect("so is the holding register", exception_of(client.read_holding_registers(0, 1)), SERVER_DEVICE_FAILURE)
    expect("a write whose read fails is one too", exception_of(client.write_coil(2, True)), SERVER_DEVICE_FAILURE)
    expect("and nothing was switched", server.writes()[writes:], [])
    expect("the failing reads were tried, nothing written", [call.split(" ")[0] for call in new_calls(server, calls)],
           ["DIO_ReadAll"] * 3)
    server.wait_for_line(r"error: the board could not be read: DIO_ReadAll on device -3 failed with code 2")
    server.configure(board_with(f"inputs {INPUTS:#x}"))
    expect("reads again once the board does", coils_on(client), [])
    server.wait_for_line(r"the board reads again$")

    server.configure(board_with(f"inputs {INPUTS:#x}\nfail query"))
    expect("device identification whose query fails is a server device failure",
           exception_of(device_information(client, 1)), SERVER_DEVICE_FAILURE)
    server.wait_for_line(r"error: the board's identification could not be read: QueryDeviceInfo on device -3 failed")

    server.configure(board_with(f"inputs {INPUTS:#x}\nfail write"))
    writes = len(server.writes())
    expect("a switch that fails is a server device failure", exception_of(client.write_coil(6, True)),
           SERVER_DEVICE_FAILURE)
    expect("the switch was tried once", server.writes()[writes:], [write_call(6, True, 2)])
    server.wait_for_line(r"error: 127\.0\.0\.1:\d+ could not switch output 6 on: DIO_Write1 failed with code 2")
    server.configure(board_with(f"inputs {INPUTS:#x}"))


def check_read_only(folder, kio, trelusb):
    with KioServer(folder, "read-only", kio, trelusb, "--read-only", board=board_with("inputs 0x0F0F")) as server:
        server.started()
        client = modbus_client(server)
        try:
            for what, response in (("write coil", client.write_coil(1, True)),
                                   ("write coils", client.write_coils(0, [True] * 16)),
                                   ("write register", client.write_register(0, 0xFFFF)),
                                   ("write registers", client.write_registers(0, [0xFFFF])),
                                   ("write out of range", client.write_coil(99, True))):
                expect(f"--read-only: {what} is an illegal function", exception_of(response), ILLEGAL_FUNCTION)
            expect("--read-only still reads", answered(client.read_input_registers(0, 2), "read").registers,
                   [0xFFFF, 0x0F0F])
            expect("--read-only still identifies the device",
                   answered(device_information(client, 2), "device identification").information, REGULAR)
        finally:
            client.close()
        expect("--read-only wrote nothing", server.writes(), [])


def check_libmodbus_client(folder, kio, trelusb, load_client):
    with KioServer(folder, "libmodbus-client", kio, trelusb) as server:
        server.started()
        status, lines = run_load_client(load_client, server.port, 2, 200, "mixed", 120)
        if status != 0:
            raise Failure(f"our libmodbus client failed: {lines}\n{server.report()}")
        print(f"ok: our libmodbus client's mixed requests were all answered as expected ({lines[-1]})")
        client = modbus_client(server)
        try:
            expect("the libmodbus client left output 1 on and output 0 off", coils_on(client), [1])
        finally:
            client.close()


def checks(folder, kio, trelusb, load_client):
    with KioServer(folder, "map", kio, trelusb, board=board_with(f"inputs {INPUTS:#x}")) as server:
        server.started()
        client = modbus_client(server)
        try:
            check_reads(server, client)
            check_writes(server, client)
            check_exceptions(server, client)
            check_device_identification(server, client)
            check_failing_board(server, client)
        finally:
            client.close()
    check_read_only(folder, kio, trelusb)
    check_libmodbus_client(folder, kio, trelusb, load_client)


if __name__ == "__main__":
    sys.exit(run_checks(__doc__, checks))
