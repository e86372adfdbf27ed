"""Debian's Chromium, headless, driven by chromium-driver through python3-selenium, for the page's tests: nothing
it loads may leave the machine (every name but loopback resolves to nothing), and its console and network logs are
kept for the test to read."""
import os

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def headless_chromium(window_size="1280,1100"):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new", "--disable-gpu", "--disable-dev-shm-usage", f"--window-size={window_size}",
                     "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
                     "--no-first-run", "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-default-apps"]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
