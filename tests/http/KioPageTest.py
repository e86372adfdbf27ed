#!/usr/bin/python3
"""The board's page as the real kio serves it: kio.exe serve --http under Wine on a free loopback port beside the
simulated TRELUSB.dll, and Debian's headless Chromium as the person in front of it. Checks what only the real server
shows: the page with the bench's 32 names, a click that reaches DIO_Write1 and a switch that follows the read-back,
an input changed in the simulated board arriving without a reload, the banner while reads fail, the timeline's edge,
switching with the keyboard alone, no request beyond loopback; and the screenshot for the README (page.png).

The browser's start and the condition wait are PageTest.py's.

Usage: KioPageTest.py kio.exe TRELUSB.dll <folder for the screenshot>
"""
import os
import sys
import tempfile
import unittest
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "serve"))

import kioserver  # noqa: E402
from chromium import headless_chromium  # noqa: E402
from PageTest import NAMES_IN, NAMES_OUT, requested_urls, wait_for  # noqa: E402

KIO = TRELUSB = SHOTS = None
# Inputs 0, 3, 6, ... high; input 4 is the one the tests change.
INPUTS = sum(1 << n for n in range(16) if n % 3 == 0)
NAMES = "[names]\n" + "".join(f"Signal{n}={name}\n" for n, name in enumerate(NAMES_OUT + NAMES_IN))


def board(inputs=INPUTS, extra=""):
    return kioserver.board_with(f"inputs {inputs:#x}" + (f"\n{extra}" if extra else ""))


def write_call(output, on):
    return f"DIO_Write1 {kioserver.DEVICE} {output} {0 if on else -1} -> 0"


class KioPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        folder = tempfile.TemporaryDirectory()
        cls.addClassCleanup(folder.cleanup)
        cls.kio = kioserver.KioServer(folder.name, "page", KIO, TRELUSB, "--http", "127.0.0.1:0", "--poll", "50ms",
                                      board=board(), listen=None, files={"IoBench.INI": NAMES})
        cls.addClassCleanup(cls.kio.kill)
        port = int(cls.kio.wait_for_line(r" http 127\.0\.0\.1:(\d+)(,|$)", 60).group(1))
        cls.origin = f"http://127.0.0.1:{port}"
        cls.driver = headless_chromium()
        cls.addClassCleanup(cls.driver.quit)
        cls.driver.get(cls.origin + "/")
        cls.wait_for(lambda d: d.find_element(By.ID, "link").text == "live", "the event stream to open")
        cls.wait_for(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#outputs .lamp.bit1")) == 16,
                     "the board's read-back")
        SHOTS.mkdir(parents=True, exist_ok=True)

    @classmethod
    def wait_for(cls, condition, what):
        try:
            return wait_for(cls.driver, condition, what)
        except AssertionError as failure:
            raise AssertionError(f"{failure}\n{cls.kio.report()}") from None

    def output(self, n):
        return self.driver.find_element(By.CSS_SELECTOR, f'#outputs button[data-output="{n}"]')

    def inputs(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "#inputs li")

    def banner(self):
        return self.driver.find_element(By.ID, "banner")

    def test_1_the_page_shows_32_signals_with_the_benchs_names(self):
        buttons = self.driver.find_elements(By.CSS_SELECTOR, "#outputs button[aria-pressed]")
        self.assertEqual(len(buttons), 16)
        self.assertEqual(len(self.inputs()), 16)
        for n, button in enumerate(buttons):
            self.assertIn(NAMES_OUT[n], button.text)
        for n, lamp in enumerate(self.inputs()):
            self.assertIn(NAMES_IN[n], lamp.text)
            self.assertIn("high" if n % 3 == 0 else "low", lamp.text)
        self.wait_for(lambda d: "USB-QUVO-16" in d.find_element(By.ID, "board-name").text, "the board's name")
        self.assertIn(f"device {kioserver.DEVICE}", self.driver.find_element(By.CSS_SELECTOR, ".about").text)

    def test_2_a_click_writes_and_the_switch_follows_the_read_back(self):
        self.output(3).click()
        self.wait_for(lambda d: write_call(3, True) in self.kio.writes(), "DIO_Write1 of output 3")
        self.wait_for(lambda d: self.output(3).get_attribute("aria-pressed") == "true", "the switch to follow")
        self.assertNotIn("pending", self.output(3).get_attribute("class"))
        self.kio.wait_for_line(r" http 127\.0\.0\.1 switched output 3 on$")

    def test_3_an_input_changed_in_the_board_arrives_without_a_reload(self):
        self.driver.execute_script("window.notReloaded = true")
        self.assertIn("low", self.inputs()[4].text)
        self.kio.configure(board(INPUTS | 1 << 4))
        # How fast is scripts/bench's business; here it only has to come.
        self.wait_for(lambda d: "high" in self.inputs()[4].text, "input 4 high")
        self.assertTrue(self.driver.execute_script("return window.notReloaded === true"), "the page was not reloaded")
        trace = self.driver.find_element(By.CSS_SELECTOR, '#timeline path[data-signal="in4"]')
        self.assertIn(" V", trace.get_attribute("d"), "the timeline has grown an edge")

    def test_4_reads_failing_show_the_banner_until_they_work_again(self):
        self.kio.configure(board(INPUTS | 1 << 4, "fail readall"))
        self.wait_for(lambda d: self.banner().is_displayed() and "cannot be read" in self.banner().text,
                      "the read-failure banner")
        self.assertIn("DIO_ReadAll", self.banner().text)
        self.driver.save_screenshot(str(SHOTS / "page-read-failed.png"))
        self.kio.configure(board(INPUTS | 1 << 4))
        self.wait_for(lambda d: not self.banner().is_displayed(), "the banner to go")

    def test_5_the_keyboard_alone_switches_an_output(self):
        self.driver.get(self.origin + "/")
        self.wait_for(lambda d: len(d.find_elements(By.CSS_SELECTOR, '#outputs button[aria-pressed="true"]')) >= 1,
                      "the read-back after the reload")
        webdriver.ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("data-output"), "0",
                         "the first Tab reaches output 0")
        webdriver.ActionChains(self.driver).send_keys(Keys.SPACE).perform()
        self.wait_for(lambda d: write_call(0, True) in self.kio.writes(), "DIO_Write1 of output 0")
        self.wait_for(lambda d: self.output(0).get_attribute("aria-pressed") == "true", "output 0 on")
        webdriver.ActionChains(self.driver).send_keys(Keys.ENTER).perform()
        self.wait_for(lambda d: write_call(0, False) in self.kio.writes(), "DIO_Write1 of output 0 off")
        self.wait_for(lambda d: self.output(0).get_attribute("aria-pressed") == "false", "output 0 off")

    def test_6_nothing_leaves_loopback(self):
        urls = requested_urls(self.driver)
        self.assertTrue(urls, "the log holds the page's requests")
        for url in urls:
            self.assertTrue(url.startswith(self.origin + "/"), url)

    def test_7_the_screenshot_for_the_readme(self):
        """A few switches and input changes, each waited for, so that the timeline shows edges; then page.png."""
        self.driver.set_window_size(1280, 1400)
        try:
            for n in (2, 6):
                self.output(n).click()
                self.wait_for(lambda d: self.output(n).get_attribute("aria-pressed") == "true", f"output {n} on")
            inputs = INPUTS
            for n in (1, 4, 1, 7, 4):
                inputs ^= 1 << n
                self.kio.configure(board(inputs))
                word = "high" if inputs >> n & 1 else "low"
                self.wait_for(lambda d: word in self.inputs()[n].text, f"input {n} {word}")
            self.driver.save_screenshot(str(SHOTS / "page.png"))
        finally:
            self.driver.set_window_size(1280, 1100)


def main():
    global KIO, TRELUSB, SHOTS
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    KIO, TRELUSB, SHOTS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), Path(sys.argv[3])
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
