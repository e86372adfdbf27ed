"""kio serve's HTTP face with a password, end to end: the real kio.exe under Wine beside the simulated TRELUSB.dll on
loopback, python3-requests and curl on Linux as the clients. The password file made by kio serve --hash-password
and --new-token; without credentials 401 (the page sends to /login); a login's cookie and its flags; cookie and
bearer token both let in, a token not in the file does not; five failed logins lock an address out (429), logged;
the log holds no password, cookie or token; a listener beyond loopback with a password; HTTPS (a test CA made here
with the openssl command) with HTTP/2 and HTTP beside it. Every wait has a limit; each server is ended by its
process.

Usage: ServeHttpAuthTest.py kio.exe TRELUSB.dll
"""
import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

import requests

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "serve"))

import kioserver  # noqa: E402
from kioserver import KioServer, expect  # noqa: E402
from ServeHttpTest import NAMES, problem, serve_http, url, write_call  # noqa: E402

PASSWORD = "correct horse battery"
LOCKED_OUT_ADDRESS = "127.0.0.2"


def windows_path(path):
    """The Linux path as Wine's Z: drive shows it."""
    return "Z:" + path.replace("/", "\\")


def run_kio(folder, kio, *words, stdin=""):
    """kio.exe WORDS in `folder` with `stdin` piped in (through a file, as Wine keeps pipes open): (exit code,
    standard output, standard error)."""
    os.makedirs(folder, exist_ok=True)
    shutil.copy(kio, os.path.join(folder, "kio.exe"))
    paths = {name: os.path.join(folder, name) for name in ("in", "out", "err")}
    with open(paths["in"], "w") as file:
        file.write(stdin)
    with open(paths["in"], "rb") as given, open(paths["out"], "wb") as out, open(paths["err"], "wb") as err:
        try:
            code = subprocess.run([os.environ["WINE"], "kio.exe", *words], cwd=folder, stdin=given, stdout=out,
                                  stderr=err, timeout=120).returncode
        except subprocess.TimeoutExpired:
            raise kioserver.Failure(f"kio {' '.join(words)} did not end within 120 s") from None
    read = lambda name: open(paths[name], "rb").read().decode("utf-8", "replace")
    return code, read("out"), read("err")


def make_password_file(folder, kio):
    """--hash-password, then two tokens; the file's path and the token "ci"."""
    tools = os.path.join(folder, "tools")
    path = os.path.join(folder, "http-password.txt")
    code, out, err = run_kio(tools, kio, "serve", "--hash-password", windows_path(path), stdin=PASSWORD + "\r\n")
    expect(f"kio serve --hash-password's exit code ({err.strip()})", code, 0)
    text = open(path).read()
    expect("the file holds no clear password", PASSWORD in text, False)
    match = re.search(r"^password pbkdf2-sha256\$(\d+)\$([^$\s]+)\$(\S+)$", text, re.MULTILINE)
    expect("the file holds a PBKDF2-SHA256 hash", bool(match), True)
    iterations, salt, digest = int(match.group(1)), base64.b64decode(match.group(2)), base64.b64decode(match.group(3))
    expect("at least 600,000 iterations", iterations >= 600000, True)
    expect("a salt of 16 bytes", len(salt), 16)
    expect("the hash is the password's", hashlib.pbkdf2_hmac("sha256", PASSWORD.encode(), salt, iterations), digest)

    tokens = {}
    for name in ("ci", "desk"):
        code, out, err = run_kio(tools, kio, "serve", "--new-token", name, "--http-password-file", windows_path(path))
        expect(f"kio serve --new-token {name}'s exit code ({err.strip()})", code, 0)
        tokens[name] = out.strip()
        expect(f"the token {name} is 256 random bits", bool(re.fullmatch(r"kio_[0-9a-f]{64}", tokens[name])), True)
    text = open(path).read()
    expect("the file holds no token in the clear", any(token in text for token in tokens.values()), False)
    expect("the file keeps the token's SHA-256",
           f"token ci sha256${base64.b64encode(hashlib.sha256(tokens['ci'].encode()).digest()).decode()}" in text,
           True)
    expect("the password stays when tokens are added", match.group(0) in text, True)
    # A token of another file is no token of this one.
    other = os.path.join(folder, "other-password.txt")
    code, out, _ = run_kio(tools, kio, "serve", "--new-token", "ci", "--http-password-file", windows_path(other))
    expect("a token in a file of its own", code, 0)
    return path, tokens["ci"], out.strip()


def bearer(token):
    return {"Authorization": f"Bearer {token}"}


def curl(*arguments):
    """curl's standard output; fails on a transport error."""
    run = subprocess.run(["curl", "--silent", "--show-error", "--max-time", "20", *arguments], capture_output=True,
                         timeout=60)
    if run.returncode != 0:
        raise kioserver.Failure(f"curl {' '.join(arguments)} failed: {run.stderr.decode(errors='replace')}")
    return run.stdout.decode("utf-8", "replace")


def check_logins(folder, kio, trelusb, password_file, token, foreign_token):
    with serve_http(folder, "logins", kio, trelusb, "--http-password-file", windows_path(password_file)) as server:
        plain = requests.Session()
        # Without credentials: the API answers 401, the page sends to the login form, which is open.
        refused = plain.get(url(server, "/api/v1/board"), timeout=10)
        problem(refused, 401)
        expect("401 names the scheme", refused.headers.get("WWW-Authenticate"), "Bearer")
        problem(plain.put(url(server, "/api/v1/outputs/3"), json={"on": True}, timeout=10), 401)
        page = plain.get(url(server, "/"), allow_redirects=False, timeout=10)
        expect("the page sends to /login", (page.status_code, page.headers.get("Location")), (303, "/login"))
        for path in ("/login", "/login.js", "/style.css", "/api/v1/openapi.json"):
            expect(f"{path} is open to all", plain.get(url(server, path), timeout=10).status_code, 200)

        # A wrong password: back to the form, or 401 for a script.
        failed = plain.post(url(server, "/login"), data={"password": "wrong"}, allow_redirects=False, timeout=10)
        expect("a wrong password goes back to the form",
               (failed.status_code, failed.headers.get("Location")), (303, "/login?failed"))
        expect("no cookie for a wrong password", "Set-Cookie" in failed.headers, False)
        problem(plain.post(url(server, "/login"), json={"password": "wrong too"}, timeout=10), 401)
        server.wait_for_line(r" http 127\.0\.0\.1 failed to log in: wrong password$")

        # The right one: a session cookie with its flags, then the page.
        browser = requests.Session()
        login = browser.post(url(server, "/login"), data={"password": PASSWORD}, allow_redirects=False, timeout=10)
        expect("a login goes to the page", (login.status_code, login.headers.get("Location")), (303, "/"))
        cookie = login.headers.get("Set-Cookie", "")
        flags = [flag.strip() for flag in cookie.split(";")]
        value = flags[0].split("=", 1)[1]
        expect("the cookie is a 256-bit random value", bool(re.fullmatch(r"[0-9a-f]{64}", value)), True)
        expect("the cookie's flags", sorted(flags[1:]),
               sorted(["Path=/", "Max-Age=43200", "HttpOnly", "SameSite=Strict"]))
        server.wait_for_line(r" http 127\.0\.0\.1 logged in$")
        expect("the page with the cookie", browser.get(url(server, "/"), timeout=10).status_code, 200)
        switched = browser.put(url(server, "/api/v1/outputs/3"), json={"on": True}, timeout=10)
        expect("a switch with the cookie", switched.status_code, 200)
        expect("it reached the board", write_call(3, True) in server.writes(), True)

        # A token lets a script in; a token not in the file does not.
        with_token = requests.put(url(server, "/api/v1/outputs/4"), json={"on": True}, headers=bearer(token),
                                  timeout=10)
        expect("a switch with the token", with_token.status_code, 200)
        expect("it reached the board", write_call(4, True) in server.writes(), True)
        writes = server.writes()
        for what, headers in (("a token of another file", bearer(foreign_token)),
                              ("a token cut short", bearer(token[:-1])),
                              ("a cookie made up", {"Cookie": "kio_session=" + "0" * 64})):
            problem(requests.put(url(server, "/api/v1/outputs/5"), json={"on": True}, headers=headers, timeout=10),
                    401)
        expect("curl with the token",
               curl("-o", "/dev/null", "-w", "%{http_code}", "-H", f"Authorization: Bearer {token}",
                    url(server, "/api/v1/board")), "200")

        # With a password any Host reaches the server, but writes from another site's page are still refused.
        expect("another Host name with the token",
               requests.get(url(server, "/api/v1/board"), headers={**bearer(token), "Host": "kio.example"},
                            timeout=10).status_code, 200)
        problem(browser.put(url(server, "/api/v1/outputs/5"), json={"on": True},
                            headers={"Origin": "http://evil.example"}, timeout=10), 403)
        problem(browser.put(url(server, "/api/v1/outputs/5"), json={"on": True},
                            headers={"Sec-Fetch-Site": "cross-site"}, timeout=10), 403)
        problem(plain.post(url(server, "/login"), data={"password": PASSWORD},
                           headers={"Origin": "http://evil.example"}, timeout=10), 403)
        expect("no refused request wrote", server.writes(), writes)

        check_lock_out(server)
        expect("another address may still log in",
               requests.post(url(server, "/login"), json={"password": PASSWORD}, timeout=10).status_code, 204)

        # Logging out ends the session.
        logout = browser.post(url(server, "/logout"), allow_redirects=False, timeout=10)
        expect("logout goes to the form", (logout.status_code, logout.headers.get("Location")), (303, "/login"))
        problem(requests.get(url(server, "/api/v1/board"), headers={"Cookie": f"kio_session={value}"}, timeout=10),
                401)

        log = server.output() + server.error_output()
        for what, secret in (("password", PASSWORD), ("cookie", value), ("token", token),
                             ("other token", foreign_token)):
            expect(f"the log holds no {what}", secret in log, False)


def check_lock_out(server):
    """Five failed logins from one address within a minute: that address is locked out, even for the right
    password, and the log says so. curl binds another loopback address, so that the others go on."""
    statuses = []
    for _ in range(5):
        statuses.append(curl("--interface", LOCKED_OUT_ADDRESS, "-o", "/dev/null", "-w", "%{http_code}", "-H",
                             "Content-Type: application/json", "--data", '{"password": "guess"}',
                             url(server, "/login")))
    expect("four failures, then the lock-out", statuses, ["401"] * 4 + ["429"])
    headers = curl("--interface", LOCKED_OUT_ADDRESS, "-D", "-", "-o", "/dev/null", "-H",
                   "Content-Type: application/json", "--data", '{"password": "%s"}' % PASSWORD, url(server, "/login"))
    expect("the right password is refused while locked out", headers.split()[1], "429")
    expect("Retry-After tells when to try again", bool(re.search(r"(?im)^retry-after: \d+\r?$", headers)), True)
    expect("no cookie while locked out", "set-cookie" in headers.lower(), False)
    server.wait_for_line(rf" http {re.escape(LOCKED_OUT_ADDRESS)} failed to log in: wrong password; locked out for "
                         r"60s after 5 failed logins")


def check_beyond_loopback(folder, kio, trelusb, password_file, token):
    """0.0.0.0 with a password is served (reached here on 127.0.0.1), and it asks for credentials."""
    with KioServer(folder, "wide", kio, trelusb, "--http", "0.0.0.0:0", "--http-password-file",
                   windows_path(password_file), listen=None, files=NAMES) as server:
        server.port = int(server.wait_for_line(r" http 0\.0\.0\.0:(\d+)", 60).group(1))
        problem(requests.get(url(server, "/api/v1/board"), timeout=10), 401)
        expect("the token lets in", requests.get(url(server, "/api/v1/board"), headers=bearer(token),
                                                 timeout=10).status_code, 200)
        expect("the warning that HTTP carries the password in the clear", "--https" in server.error_output(), True)


def make_certificates(folder):
    """A test CA and a certificate for 127.0.0.1 and localhost signed by it, with the openssl command."""
    folder = os.path.join(folder, "tls")
    os.makedirs(folder)
    path = lambda name: os.path.join(folder, name)
    with open(path("server.ext"), "w") as file:
        file.write("subjectAltName = IP:127.0.0.1, DNS:localhost\nextendedKeyUsage = serverAuth\n")
    for command in (
            ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path("ca.key"), "-out", path("ca.pem"),
             "-days", "2", "-subj", "/CN=kio test CA"],
            ["req", "-newkey", "rsa:2048", "-nodes", "-keyout", path("server.key"), "-out", path("server.csr"),
             "-subj", "/CN=127.0.0.1"],
            ["x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
             "-CAcreateserial", "-out", path("server.pem"), "-days", "2", "-extfile", path("server.ext")],
            ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path("stranger.key"), "-out",
             path("stranger.pem"), "-days", "2", "-subj", "/CN=stranger"]):
        subprocess.run(["openssl", *command], check=True, capture_output=True, timeout=60)
    return path


def check_https(folder, kio, trelusb, password_file, token):
    tls = make_certificates(folder)
    with KioServer(folder, "https", kio, trelusb, "--http", "127.0.0.1:0", "--https", "127.0.0.1:0", "--cert",
                   windows_path(tls("server.pem")), "--key", windows_path(tls("server.key")), "--http-password-file",
                   windows_path(password_file), listen=None, files=NAMES) as server:
        line = server.wait_for_line(r" http 127\.0\.0\.1:(\d+), https 127\.0\.0\.1:(\d+)", 60)
        server.port, secure_port = int(line.group(1)), int(line.group(2))
        secure = f"https://127.0.0.1:{secure_port}"
        expect("plain HTTP beside HTTPS", requests.get(url(server, "/api/v1/board"), headers=bearer(token),
                                                       timeout=10).status_code, 200)
        answer = curl("--cacert", tls("ca.pem"), "--http2", "-o", "/dev/null", "-w", "%{http_code} %{http_version}",
                      "-H", f"Authorization: Bearer {token}", secure + "/api/v1/board")
        expect("HTTPS with HTTP/2 by ALPN, the certificate checked against the test CA", answer, "200 2")
        answer = curl("--cacert", tls("ca.pem"), "--http1.1", "-o", "/dev/null", "-w", "%{http_code} %{http_version}",
                      "-H", f"Authorization: Bearer {token}", secure + "/api/v1/board")
        expect("HTTPS with HTTP/1.1", answer, "200 1.1")
        switched = curl("--cacert", tls("ca.pem"), "--http2", "-o", "/dev/null", "-w", "%{http_code}", "-X", "PUT",
                        "-H", f"Authorization: Bearer {token}", "-H", "Content-Type: application/json", "--data",
                        '{"on": true}', secure + "/api/v1/outputs/6")
        expect("a switch over HTTP/2", switched, "200")
        expect("it reached the board", write_call(6, True) in server.writes(), True)

        login = requests.post(secure + "/login", data={"password": PASSWORD}, allow_redirects=False,
                              verify=tls("ca.pem"), timeout=10)
        expect("a login over HTTPS", login.status_code, 303)
        expect("the cookie is Secure over HTTPS",
               "Secure" in [flag.strip() for flag in login.headers.get("Set-Cookie", "").split(";")], True)
        page = requests.get(secure + "/login", verify=tls("ca.pem"), timeout=10)
        expect("the page gets HSTS", page.headers.get("Strict-Transport-Security", "").startswith("max-age="), True)
        expect("no HSTS over plain HTTP",
               "Strict-Transport-Security" in requests.get(url(server, "/login"), timeout=10).headers, False)


def check_refused_tls_files(folder, kio, trelusb, password_file):
    tls = make_certificates(os.path.join(folder, "refused-tls"))
    rows = [
        ([tls("server.pem"), tls("nothing.key")], "--key: cannot read"),
        ([tls("server.key"), tls("server.key")], "holds no PEM certificate"),
        ([tls("server.pem"), tls("server.pem")], "holds no PEM private key"),
        ([tls("server.pem"), tls("stranger.key")], "is not the private key of the certificate"),
    ]
    for n, ((certificate, key), message) in enumerate(rows):
        with KioServer(folder, f"tls-{n}", kio, trelusb, "--https", "127.0.0.1:0", "--cert",
                       windows_path(certificate), "--key", windows_path(key), "--http-password-file",
                       windows_path(password_file), listen=None) as server:
            expect(f"the exit code for {message}", server.wait(60), 1)
            expect(f"the message says {message}", message in server.error_output(), True)


def check_refused_password_files(folder, kio, trelusb):
    weak = os.path.join(folder, "weak.txt")
    with open(weak, "w") as file:
        file.write("password pbkdf2-sha256$1000$c2FsdA==$aGFzaA==\n")
    for n, (path, message) in enumerate(((weak, "fewer than 600000"), (weak + ".none", "there is no file"))):
        with KioServer(folder, f"password-file-{n}", kio, trelusb, "--http", "127.0.0.1:0", "--http-password-file",
                       windows_path(path), listen=None) as server:
            expect(f"the exit code for {message}", server.wait(60), 1)
            expect(f"the message says {message}", message in server.error_output(), True)
    code, _, err = run_kio(os.path.join(folder, "empty"), kio, "serve", "--hash-password",
                           windows_path(os.path.join(folder, "empty.txt")), stdin="")
    expect(f"no password on standard input is a usage error ({err.strip()})", code, 1)


def check_page_login(folder, kio, trelusb, password_file):
    """In headless Chromium: with a password the page sends to the login form; a wrong password shows the form's
    sentence, the right one brings the page with its 32 signals, whose own requests the cookie lets in."""
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait

    from chromium import headless_chromium

    with serve_http(folder, "browser", kio, trelusb, "--http-password-file", windows_path(password_file)) as server:
        driver = headless_chromium()
        try:
            wait = WebDriverWait(driver, 20)
            driver.get(url(server, "/"))
            wait.until(lambda d: d.current_url == url(server, "/login"))
            expect("the page sends to the login form", driver.current_url, url(server, "/login"))

            def log_in(password):
                field = wait.until(lambda d: d.find_element(By.ID, "password"))
                field.send_keys(password)
                driver.find_element(By.CSS_SELECTOR, "form button[type=submit]").click()

            log_in("wrong")
            wait.until(lambda d: d.current_url.endswith("/login?failed"))
            expect("a wrong password shows why", driver.find_element(By.ID, "failed").is_displayed(), True)
            log_in(PASSWORD)
            wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#outputs button[aria-pressed]")) == 16 and
                       len(d.find_elements(By.CSS_SELECTOR, "#inputs li")) == 16)
            expect("the login brings the page", driver.current_url, url(server, "/"))
            # The page's own requests go with the cookie: the heading comes from /api/v1/about.
            board_name = lambda d: d.find_element(By.ID, "board-name").text
            try:
                wait.until(lambda d: "simulated" in board_name(d))
            except TimeoutException:
                raise kioserver.Failure(f"the page's heading shows no board: {board_name(driver)!r}") from None
            expect("the page's requests are let in", board_name(driver), "USB-QUVO-16 (simulated)")
            cookie = driver.get_cookie("kio_session")
            expect("the session cookie is out of the page's scripts' reach", cookie and cookie["httpOnly"], True)
            expect("and sent to this site only", cookie["sameSite"], "Strict")
        finally:
            driver.quit()


def checks(folder, kio, trelusb):
    password_file, token, foreign_token = make_password_file(folder, kio)
    check_logins(folder, kio, trelusb, password_file, token, foreign_token)
    check_beyond_loopback(folder, kio, trelusb, password_file, token)
    check_https(folder, kio, trelusb, password_file, token)
    check_refused_tls_files(folder, kio, trelusb, password_file)
    check_refused_password_files(folder, kio, trelusb)
    check_page_login(folder, kio, trelusb, password_file)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as folder:
        try:
            checks(folder, *sys.argv[1:])
        except (kioserver.Failure, requests.RequestException) as failure:
            print(f"FAIL: {failure}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
