#!/usr/bin/python3
"""The board's page in Debian's headless Chromium, served from a loopback port by a small static server that stands
in for kio serve: a fixed board document, a canned event stream the test feeds, and PUTs it records. Checks what a
person sees and does: 32 signals with their names in the bench's places and colours, a click that sends the PUT and
looks pending until the read-back, keyboard-only switching, changes and read failures arriving live, the banner when
the connection is lost and its return, the timeline's edges, no request beyond loopback, no violation of the page's
security policy, an axe-core scan without serious or critical findings, and screenshots (light, dark, phone).

Usage: PageTest.py <page folder> <folder for screenshots> [tools folder]

The browser's start and the condition wait are shared with KioPageTest.py, which imports them.
"""
import http.server
import json
import os
import queue
import re
import subprocess
import sys
import threading
import unittest
from pathlib import Path

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import headless_chromium  # noqa: E402

HERE = Path(__file__).resolve().parent
WAIT = 10
# Set from the command line by main().
PAGE = SHOTS = TOOLS = None
POLICY = ""


def policy_of(page_folder):
    """The page's policy as kio sends it, taken from the one place that states it."""
    return " ".join(re.findall(r'"([^"]*)"', re.search(
        r"ContentSecurityPolicy =\s*((?:\"[^\"]*\"\s*)+);",
        (page_folder.parent / "SecurityHeaders.cpp").read_text()).group(1)))


def wait_for(driver, condition, what, timeout=WAIT):
    try:
        return WebDriverWait(driver, timeout).until(condition)
    except TimeoutException:
        # A script error on the page is the likeliest reason; say it.
        errors = [e["message"] for e in driver.get_log("browser") if e["level"] == "SEVERE"]
        raise AssertionError(f"timed out waiting for {what}; the browser's errors: {errors}") from None


def requested_urls(driver):
    """Every address the page asked for since the log was last read."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls

NAMES_OUT = ["Pump", "Fan", "Heater", "Valve A", "Valve B", "Horn", "Lamp", "Door lock",
             "Mixer", "Drain", "Spare 10", "Spare 11", "Beacon", "Motor", "Cooler", "Alarm"]
NAMES_IN = ["Door", "Float", "Pressure", "Smoke", "Key switch", "Start", "Stop", "Guard",
            "Level hi", "Level lo", "Temp", "Flow", "E-stop", "Reset", "Spare 14", "Spare 15"]


class FakeKio:
    """What the page sees of kio serve: the board's state, the PUTs it got, the events to send."""

    def __init__(self):
        self.lock = threading.Lock()
        self.outputs = [False] * 16
        self.inputs = [i % 3 == 0 for i in range(16)]
        self.writes = []
        self.hold_writes = threading.Event()
        self.hold_writes.set()
        # One queue per open stream: an event reaches every page that listens.
        self.streams_open = []
        self.events_down = False
        self.streams = 0
        self.refused_streams = 0
        self.requests = []

    def board(self):
        with self.lock:
            return {"time": "2026-12-16T09:30:05.123", "device": -3, "raw": "FF FF 00 00",
                    "outputs": [{"n": n, "name": NAMES_OUT[n], "on": self.outputs[n]} for n in range(16)],
                    "inputs": [{"n": n, "name": NAMES_IN[n], "high": self.inputs[n]} for n in range(16)]}

    def push(self, name, data):
        self.send(f"event: {name}\ndata: {json.dumps(data)}\n\n")

    def send(self, text):
        with self.lock:
            for stream in self.streams_open:
                stream.put(text)

    def end_streams(self):
        self.send(None)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    kio: FakeKio = None

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type, headers=()):
        data = body if isinstance(body, bytes) else body.encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        path = self.path.split("?")[0]
        self.kio.requests.append(("GET", path))
        files = {"/": "index.html", "/style.css": "style.css", "/app.js": "app.js", "/login": "login.html",
                 "/login.js": "login.js"}
        types = {"html": "text/html; charset=utf-8", "css": "text/css; charset=utf-8",
                 "js": "text/javascript; charset=utf-8"}
        if path in files:
            name = files[path]
            self.answer(200, (PAGE / name).read_bytes(), types[name.rsplit(".", 1)[1]],
                        [("Content-Security-Policy", POLICY), ("X-Content-Type-Options", "nosniff")])
        elif path == "/api/v1/board":
            self.answer(200, json.dumps(self.kio.board()), "application/json")
        elif path == "/api/v1/about":
            self.answer(200, json.dumps({"board": "USB-ZEPR", "device": -3, "version": "1.0.0"}), "application/json")
        elif path == "/api/v1/events":
            self.stream()
        else:
            self.answer(404, json.dumps({"type": "about:blank", "title": "Not Found", "status": 404,
                                         "detail": "Nothing is here."}), "application/problem+json")

    def stream(self):
        if self.kio.events_down:
            self.kio.refused_streams += 1
            self.answer(503, "{}", "application/problem+json")
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/event-stream")
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(b"retry: 500\n\n")
        self.wfile.flush()
        events = queue.Queue()
        with self.kio.lock:
            self.kio.streams += 1
            self.kio.streams_open.append(events)
        try:
            while True:
                try:
                    text = events.get(timeout=0.5)
                except queue.Empty:
                    text = ": keep-alive\n\n"
                if text is None:
                    self.close_connection = True
                    return
                self.wfile.write(text.encode())
                self.wfile.flush()
        except OSError:
            return
        finally:
            with self.kio.lock:
                self.kio.streams_open.remove(events)

    def do_PUT(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode()
        match = re.fullmatch(r"/api/v1/outputs/(\d+)", self.path)
        self.kio.requests.append(("PUT", self.path))
        if not match or self.headers.get("Content-Type") != "application/json":
            self.answer(400, "{}", "application/problem+json")
            return
        n = int(match.group(1))
        self.kio.writes.append((n, json.loads(body), self.headers.get("Origin")))
        self.kio.hold_writes.wait(WAIT)
        with self.kio.lock:
            self.kio.outputs[n] = json.loads(body)["on"]
        self.answer(200, json.dumps(self.kio.board()), "application/json")


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.kio = FakeKio()
        Handler.kio = cls.kio
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        cls.server.daemon_threads = True
        cls.origin = f"http://127.0.0.1:{cls.server.server_address[1]}"
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        # Class cleanups run even when setUpClass fails half-way: no browser or server is left behind.
        cls.addClassCleanup(cls.server.shutdown)
        cls.driver = headless_chromium()
        cls.addClassCleanup(cls.driver.quit)
        cls.driver.get(cls.origin + "/")
        cls.wait_for(lambda d: d.find_element(By.ID, "link").text == "live", "the event stream to open")
        cls.wait_for(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#outputs .lamp.bit1")) == 16,
                     "the board's read-back")
        SHOTS.mkdir(parents=True, exist_ok=True)

    @classmethod
    def wait_for(cls, condition, what, timeout=WAIT):
        return wait_for(cls.driver, condition, what, timeout)

    def output(self, n):
        return self.driver.find_element(By.CSS_SELECTOR, f'#outputs button[data-output="{n}"]')

    def inputs(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "#inputs li")

    def test_1_shows_32_signals_with_their_names_in_the_benchs_places_and_colours(self):
        buttons = self.driver.find_elements(By.CSS_SELECTOR, "#outputs button[aria-pressed]")
        self.assertEqual(len(buttons), 16)
        self.assertEqual(len(self.inputs()), 16)
        for n, button in enumerate(buttons):
            self.assertIn(NAMES_OUT[n], button.text)
            self.assertEqual(button.get_attribute("aria-pressed"), "false")
        for n, lamp in enumerate(self.inputs()):
            self.assertIn(NAMES_IN[n], lamp.text)
            self.assertIn("high" if n % 3 == 0 else "low", lamp.text)
        self.assertEqual(self.driver.find_element(By.ID, "board-name").text, "USB-ZEPR")
        about = self.driver.find_element(By.CSS_SELECTOR, ".about").text
        self.assertIn("device -3", about)
        self.assertIn("kio 1.0.0", about)
        # 0 at the bottom of the left column, 7 at its top, 8 at the bottom of the right one; outputs left of inputs.
        place = {n: self.output(n).rect for n in (0, 7, 8)}
        self.assertGreater(place[0]["y"], place[7]["y"])
        self.assertEqual(place[0]["y"], place[8]["y"])
        self.assertLess(place[0]["x"], place[8]["x"])
        self.assertLess(self.output(15).rect["x"], self.inputs()[0].rect["x"])
        colour = lambda element: element.find_element(By.CSS_SELECTOR, ".lamp").value_of_css_property(
            "background-color")
        self.assertEqual(colour(self.output(0)), "rgba(0, 255, 0, 1)")  # off: bit 1, lime
        self.assertEqual(colour(self.inputs()[0]), "rgba(0, 255, 0, 1)")  # high: bit 1, lime
        self.assertEqual(colour(self.inputs()[1]), "rgba(255, 0, 0, 1)")  # low: bit 0, red

    def test_2_a_click_sends_the_put_and_looks_pending_until_the_read_back(self):
        self.kio.hold_writes.clear()
        writes = len(self.kio.writes)
        self.output(3).click()
        self.wait_for(lambda d: len(self.kio.writes) > writes, "the PUT")
        self.assertEqual(self.kio.writes[-1][:2], (3, {"on": True}))
        self.assertIn(self.kio.writes[-1][2], (None, self.origin))
        self.assertIn("pending", self.output(3).get_attribute("class"))
        self.assertEqual(self.output(3).get_attribute("aria-pressed"), "false")
        self.kio.hold_writes.set()
        self.wait_for(lambda d: self.output(3).get_attribute("aria-pressed") == "true", "the read-back")
        self.assertNotIn("pending", self.output(3).get_attribute("class"))
        lamp = self.output(3).find_element(By.CSS_SELECTOR, ".lamp")
        self.assertEqual(lamp.value_of_css_property("background-color"), "rgba(255, 0, 0, 1)")  # on: bit 0, red

    def test_3_the_keyboard_alone_reaches_and_switches_the_outputs(self):
        # A fresh page: the first Tab goes to the first output.
        self.driver.get(self.origin + "/")
        self.wait_for(lambda d: len(d.find_elements(By.CSS_SELECTOR, '#outputs button[aria-pressed="true"]')) == 1,
                      "the read-back")
        webdriver.ActionChains(self.driver).send_keys(Keys.TAB).perform()
        focused = self.driver.switch_to.active_element
        self.assertEqual(focused.get_attribute("data-output"), "0", "the first Tab reaches output 0")
        for key, n in ((Keys.SPACE, 0), (Keys.ENTER, 1)):
            writes = len(self.kio.writes)
            self.driver.execute_script("arguments[0].focus()", self.output(n))
            webdriver.ActionChains(self.driver).send_keys(key).perform()
            self.wait_for(lambda d: len(self.kio.writes) > writes, f"the PUT for output {n}")
            self.assertEqual(self.kio.writes[-1][:2], (n, {"on": True}))
            self.wait_for(lambda d: self.output(n).get_attribute("aria-pressed") == "true", f"output {n} on")

    def test_4_changes_arrive_live_and_are_announced(self):
        self.kio.push("change", {"time": "2026-12-16T09:30:06.000", "signal": "in4", "name": "Key switch",
                                 "state": "high", "source": "read"})
        self.wait_for(lambda d: "high" in self.inputs()[4].text, "input 4 high")
        self.wait_for(lambda d: "Input 4" in d.find_element(By.ID, "announce").get_attribute("textContent"),
                      "the live region")
        trace = self.driver.find_element(By.CSS_SELECTOR, '#timeline path[data-signal="in4"]')
        self.assertIn(" V", trace.get_attribute("d"), "the trace has an edge")
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#timeline path.trace")), 32)
        self.driver.find_element(By.ID, "timeline").screenshot(str(SHOTS / "timeline.png"))

    def test_5_a_banner_tells_of_read_failures_and_a_lost_connection(self):
        banner = lambda d: d.find_element(By.ID, "banner")
        self.kio.push("read-failed", {"time": "t", "detail": "DIO_ReadAll failed with code 5."})
        self.wait_for(lambda d: banner(d).is_displayed() and "code 5" in banner(d).text, "the read-failure banner")
        self.driver.save_screenshot(str(SHOTS / "page-read-failed.png"))
        self.kio.push("read-ok", {"time": "t"})
        self.wait_for(lambda d: not banner(d).is_displayed(), "the banner to go")
        streams = self.kio.streams
        self.kio.events_down = True
        self.kio.end_streams()
        # The browser's own retry is refused too (not an event stream): the page must connect again itself.
        self.wait_for(lambda d: self.kio.refused_streams > 0, "a refused reconnection")
        self.wait_for(lambda d: banner(d).is_displayed() and "lost" in banner(d).text, "the lost-connection banner")
        self.kio.events_down = False
        self.wait_for(lambda d: self.kio.streams > streams and not banner(d).is_displayed(), "the page to reconnect")

    def test_6_nothing_leaves_loopback_and_the_policy_is_kept(self):
        for url in requested_urls(self.driver):
            self.assertTrue(url.startswith(self.origin + "/"), url)
        problems = [entry["message"] for entry in self.driver.get_log("browser")
                    if entry["level"] == "SEVERE" and "favicon.ico" not in entry["message"]
                    and "/api/v1/events" not in entry["message"]]
        self.assertEqual(problems, [])

    def test_7_axe_finds_nothing_serious_in_either_colour_scheme(self):
        modules = subprocess.run(["bash", str(HERE / "tools" / "install-tools"), str(TOOLS)], check=True,
                                 capture_output=True, text=True).stdout.strip()
        source = (Path(modules) / "axe-core" / "axe.min.js").read_text()
        for scheme in ("light", "dark"):
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                        {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
            self.driver.execute_script(source)
            result = self.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "axe.run(document, {resultTypes: ['violations']}).then(r => done(r.violations), e => done(String(e)));")
            self.assertIsInstance(result, list, result)
            serious = [(v["id"], v["impact"], [n["target"] for n in v["nodes"]][:3]) for v in result
                       if v["impact"] in ("serious", "critical")]
            self.assertEqual(serious, [], scheme)
            self.driver.save_screenshot(str(SHOTS / f"page-{scheme}.png"))
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_8_on_a_phone_every_switch_is_a_44_pixel_target(self):
        self.driver.set_window_size(390, 844)
        try:
            self.wait_for(lambda d: self.output(0).rect["width"] < 200, "the phone layout")
            for n in range(16):
                rect = self.output(n).rect
                self.assertGreaterEqual(rect["height"], 44, n)
                self.assertGreaterEqual(rect["width"], 44, n)
            width = self.driver.execute_script("return document.documentElement.scrollWidth")
            self.assertLessEqual(width, 390, "nothing sticks out sideways")
            self.driver.save_screenshot(str(SHOTS / "page-phone.png"))
        finally:
            self.driver.set_window_size(1280, 1100)

    def test_9_the_login_page_is_a_password_form_posting_to_login(self):
        self.driver.get(self.origin + "/login?failed")
        form = self.driver.find_element(By.TAG_NAME, "form")
        self.assertEqual(form.get_attribute("method"), "post")
        self.assertEqual(form.get_attribute("action"), self.origin + "/login")
        self.assertEqual(self.driver.find_element(By.ID, "password").get_attribute("type"), "password")
        self.assertTrue(self.driver.find_element(By.ID, "failed").is_displayed())
        self.driver.save_screenshot(str(SHOTS / "login.png"))


def main():
    global PAGE, SHOTS, TOOLS, POLICY
    PAGE = Path(sys.argv[1])
    SHOTS = Path(sys.argv[2])
    TOOLS = Path(sys.argv[3]) if len(sys.argv) > 3 else Path(os.environ.get("TMPDIR", "/tmp")) / "korvel-http-tools"
    POLICY = policy_of(PAGE)
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
