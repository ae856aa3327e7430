#!/usr/bin/env python3
"""Loads the web build in headless Chromium as a portrait phone and checks that it plays.

    scripts/web-smoke.py build/web/game/site OUT_DIR

Serves the folder on a free localhost port, drives Debian's chromium through chromium-driver
(plain WebDriver over HTTP, so nothing beyond the standard library), emulates a 1080x2340
touch phone, and checks: the page reaches the level screen with no console error, a tap
starts the run and the sound, the browser's back gesture is the game's back key, and the saves folder
survives a reload. Screenshots go to OUT_DIR for a look; the time from navigation to the first
rendered frame is printed. It also holds the page to its budgets (the download at most 8 MB
gzip, the first frame within 2 s of the page load) and, over a throttled server, checks that the
loading bar moves. Exits non-zero, saying why, on the first failure.
"""
import base64
import functools
import http.server
import json
import os
import socket
import subprocess
import sys
import threading
import time
import urllib.request

PHONE = {"width": 360, "height": 780, "pixelRatio": 3.0}  # 1080x2340 device pixels
LEVEL_SCREEN_LOG = "--OnHome"          # the game logs this as the level screen opens
RUN_START_LOG = "--OnLevelStart 1"     # ... and this when a tap starts the first level's run
EXIT_DIALOG_LOG = "exit_game"          # ... and this when the back key asks to leave the game
FIRST_FRAME_LOG = "rendering with"     # logged once the WebGL context is up
SETTLE_SECONDS = 3.0                   # the level screen's panels finish sliding in by then
FIRST_FRAME_BUDGET_MS = 2000           # the first frame drawn this soon after the page load began
DOWNLOAD_BUDGET_MB = 8                 # the page's files, gzip-compressed as a host sends them
THROTTLED_BYTES_PER_SECOND = 4_000_000  # slow enough for the loading bar to be seen moving


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def fail(message):
    print(f"web-smoke: FAIL: {message}", file=sys.stderr)
    sys.exit(1)


class Driver:
    """The few WebDriver calls this test needs."""

    def __init__(self, port):
        self.base = f"http://127.0.0.1:{port}"
        self.session = None

    def call(self, method, path, body=None, timeout=60):
        url = self.base + (f"/session/{self.session}" if self.session else "") + path
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(url, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.load(response)["value"]
        except urllib.error.HTTPError as e:
            fail(f"WebDriver {method} {path}: {e.read().decode(errors='replace')[:400]}")

    def start(self, chromium):
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:loggingPrefs": {"browser": "ALL"},
            # A page whose game blocks its main thread fails here rather than hanging the test.
            "timeouts": {"pageLoad": 30000, "script": 10000},
            "goog:chromeOptions": {
                "binary": chromium,
                "args": ["--headless=new", "--no-sandbox", "--use-angle=swiftshader",
                         "--enable-unsafe-swiftshader"],
                "mobileEmulation": {"deviceMetrics": {**PHONE, "touch": True}},
            }}}}
        self.session = self.call("POST", "/session", caps)["sessionId"]

    def logs(self):
        return self.call("POST", "/se/log", {"type": "browser"})

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.call("GET", "/screenshot")))

    def run_script(self, script):
        return self.call("POST", "/execute/sync", {"script": script, "args": []})

    def tap(self, x, y):
        self.call("POST", "/actions", {"actions": [{
            "type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
            "actions": [{"type": "pointerMove", "x": x, "y": y, "duration": 0},
                        {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 80},
                        {"type": "pointerUp", "button": 0}]}]})


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class ThrottledHandler(QuietHandler):
    """Sends the page's two big downloads at THROTTLED_BYTES_PER_SECOND, as a slow network would."""

    def copyfile(self, source, outputfile):
        if not self.path.split("?")[0].endswith((".wasm", ".data")):
            return super().copyfile(source, outputfile)
        chunk = 64 * 1024
        while True:
            data = source.read(chunk)
            if not data:
                return
            outputfile.write(data)
            outputfile.flush()
            time.sleep(len(data) / THROTTLED_BYTES_PER_SECOND)


def serve(folder, handler_class=QuietHandler):
    handler = functools.partial(handler_class, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", free_port()), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Console:
    """Everything the page logged so far; a console error or a game error line fails the test."""

    def __init__(self, driver):
        self.driver = driver
        self.entries = []

    def poll(self):
        for entry in self.driver.logs():
            self.entries.append(entry)
            text = entry.get("message", "")
            if entry.get("level") == "SEVERE" or "[error]" in text:
                fail(f"console error: {text}")

    def first(self, needle):
        return next((e for e in self.entries if needle in e.get("message", "")), None)

    def wait_for(self, needle, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.poll()
            entry = self.first(needle)
            if entry:
                return entry
            time.sleep(0.1)
        fail(f"no '{needle}' in the console after {seconds} s; last lines: "
             + " | ".join(e.get("message", "")[-120:] for e in self.entries[-5:]))


def check_download_size(site):
    """The page fits its download budget; prints the sizes."""
    size_script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web-size.py")
    result = subprocess.run([sys.executable, size_script, site, "--limit-mb", str(DOWNLOAD_BUDGET_MB)],
                            capture_output=True, text=True)
    print("web-smoke: " + result.stdout.strip().splitlines()[-1].removeprefix("web: "))
    if result.returncode != 0:
        fail(result.stderr.strip() or result.stdout.strip())


def wait_value(driver, script, seconds):
    """What `script` returns once it is not null, polled for up to `seconds`; None after that."""
    deadline = time.time() + seconds
    while True:
        value = driver.run_script(script)
        if value is not None or time.time() > deadline:
            return value
        time.sleep(0.1)


def check_first_frame(driver):
    """The game's first frame came within the budget of the page load's start (the page records it)."""
    first_ms = wait_value(driver, "return download.firstFrameMs;", 10)
    if first_ms is None:
        fail("the page recorded no first frame")
    ready_ms = driver.run_script("return download.readyMs;")
    print(f"web-smoke: first frame drawn {first_ms} ms after the page load began"
          f" (budget {FIRST_FRAME_BUDGET_MS} ms; the code and data were in at {ready_ms} ms)")
    if first_ms > FIRST_FRAME_BUDGET_MS:
        fail(f"the first frame came {first_ms} ms after the page load began, over {FIRST_FRAME_BUDGET_MS} ms")


def check_loading_bar(driver, console, site, out):
    """Over a slow connection the loading bar is on screen and moves with the download, then the
    game starts. A server of its own (another origin, so the saves of the main run stay apart)."""
    server = serve(site, ThrottledHandler)
    try:
        driver.call("POST", "/url", {"url": f"http://127.0.0.1:{server.server_port}/"})
        bar = ("var l = document.getElementById('loading');"
               "return [getComputedStyle(l).display !== 'none', download.fraction];")
        seen = []  # the bar's fractions the test saw on screen, short of full
        deadline = time.time() + 30
        while time.time() < deadline:
            visible, fraction = driver.run_script(bar)
            if not visible or fraction >= 1:
                break
            if fraction > 0 and fraction not in seen:
                seen.append(fraction)
                if len(seen) == 2:
                    driver.screenshot(os.path.join(out, "web-loading.png"))
            time.sleep(0.05)
        steps = driver.run_script("return download.steps;")
        if len(seen) < 2:
            fail(f"the loading bar was seen at {seen} only during a slow download (its steps: {steps})")
        if not steps or steps[-1][1] != 1:
            fail(f"the loading bar did not fill up (its steps: {steps})")
        started_ms = wait_value(driver, "return download.firstFrameMs;", 30)
        if started_ms is None:
            fail("the game did not start after a slow download")
        console.poll()
        print(f"web-smoke: over {THROTTLED_BYTES_PER_SECOND / 1e6:g} MB/s the loading bar moved in"
              f" {len(steps)} steps, seen at {', '.join(f'{100 * f:.0f}%' for f in seen[:8])};"
              f" the game's first frame {started_ms} ms after the page load began")
    finally:
        server.shutdown()


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    site, out = sys.argv[1], sys.argv[2]
    if not os.path.exists(os.path.join(site, "index.html")):
        fail(f"no index.html in {site}: build the page first (./web --build-only)")
    os.makedirs(out, exist_ok=True)
    check_download_size(site)
    server = serve(site)
    port = free_port()
    driver_process = subprocess.Popen(["chromedriver", f"--port={port}"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    driver = Driver(port)
    try:
        for _ in range(100):
            try:
                if driver.call("GET", "/status", timeout=2).get("ready"):
                    break
            except (urllib.error.URLError, ConnectionError):
                time.sleep(0.1)
        driver.start("/usr/bin/chromium")
        console = Console(driver)
        start_ms = time.time() * 1000
        driver.call("POST", "/url", {"url": f"http://127.0.0.1:{server.server_port}/"})
        first_frame = console.wait_for(FIRST_FRAME_LOG, 30)
        level_screen = console.wait_for(LEVEL_SCREEN_LOG, 30)
        print(f"web-smoke: WebGL up {first_frame['timestamp'] - start_ms:.0f} ms and the level screen"
              f" {level_screen['timestamp'] - start_ms:.0f} ms after navigation")
        check_first_frame(driver)
        time.sleep(SETTLE_SECONDS)
        console.poll()
        driver.screenshot(os.path.join(out, "web-level-screen.png"))
        # A tap in the middle of the screen starts the run, and the sound with it: a browser
        # holds a page's audio until the player first touches it.
        audio_state = "return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none';"
        before = driver.run_script(audio_state)
        driver.tap(PHONE["width"] // 2, PHONE["height"] // 2)
        console.wait_for(RUN_START_LOG, 10)
        for _ in range(30):  # resuming is asynchronous
            after = driver.run_script(audio_state)
            if after == "running":
                break
            time.sleep(0.1)
        if after != "running":
            fail(f"the sound is '{after}' after the first touch (was '{before}')")
        print(f"web-smoke: sound {before} before the first touch, {after} after it")
        time.sleep(2.0)
        console.poll()
        driver.screenshot(os.path.join(out, "web-running.png"))
        # The browser's back gesture is the game's back key.
        driver.run_script("history.back();")
        console.wait_for(EXIT_DIALOG_LOG, 10)
        time.sleep(1.0)
        driver.screenshot(os.path.join(out, "web-back-key.png"))
        # The saves folder survives a reload: a file put there now is there again after it,
        # beside the game's own preferences.
        driver.run_script("FS.writeFile('/data/web-smoke-marker', 'kept');")
        written = time.time()
        while not driver.run_script("return !saves.pending && !saves.busy && !saves.again;"):
            if time.time() - written > 10:
                fail("the page did not write its saves to IndexedDB within 10 s")
            time.sleep(0.05)
        print(f"web-smoke: saves written to IndexedDB {1000 * (time.time() - written):.0f} ms after the file")
        driver.call("POST", "/refresh", {})
        console.entries.clear()
        console.wait_for(LEVEL_SCREEN_LOG, 30)
        kept = driver.run_script(
            "return [FS.analyzePath('/data/web-smoke-marker').exists,"
            " FS.analyzePath('/data/prefs.json').exists];")
        if kept != [True, True]:
            fail(f"the saves folder did not survive a reload (marker, prefs.json present: {kept})")
        driver.run_script("FS.unlink('/data/web-smoke-marker');")
        check_loading_bar(driver, console, site, out)
        with open(os.path.join(out, "web-console.txt"), "w") as f:
            f.writelines(f"{e.get('level')} {e.get('message')}\n" for e in console.entries)
        print(f"web-smoke: ok; screenshots and the last page's console in {out}")
        return 0
    finally:
        if driver.session:
            driver.call("DELETE", "")
        driver_process.terminate()
        driver_process.wait()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
