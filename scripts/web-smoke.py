#!/usr/bin/env python3
"""Loads the web build in headless Chromium as a portrait phone and checks that it plays.

    scripts/web-smoke.py build/web/game/site OUT_DIR

Serves the folder on a free localhost port, drives Debian's chromium through chromium-driver
(plain WebDriver over HTTP, so nothing beyond the standard library), emulates a 1080x2340
touch phone, and checks: the page reaches the level screen with no console error, a tap
starts the run and the sound, the browser's back gesture is the game's back key, a lost WebGL context
comes back mid-run with the run drawn again, and the saves folder survives a reload. Screenshots go to OUT_DIR for a look; the time from navigation to the first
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


# What the canvas shows, read straight from the drawing buffer right after one of the game's
# frames (a callback queued now runs after the game's own in the next frame, before the page is
# composited and the buffer cleared): the share of lit samples, how many colours, and the mean
# colour of each cell of an 8x8 grid.
CANVAS_PICTURE = """
var done = arguments[arguments.length - 1];
setTimeout(function () {
  requestAnimationFrame(function () {
    var canvas = document.getElementById('canvas');
    var gl = canvas.getContext('webgl2');
    var w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
    var px = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
    var lit = 0, samples = 0, colours = {}, grid = [];
    for (var i = 0; i < 64; i++) grid.push([0, 0, 0, 0]);
    for (var y = 0; y < h; y += 6) for (var x = 0; x < w; x += 6) {
      var k = (y * w + x) * 4, r = px[k], g = px[k + 1], b = px[k + 2];
      samples++;
      if (r + g + b > 30) lit++;
      colours[(r >> 3) + ',' + (g >> 3) + ',' + (b >> 3)] = 1;
      var cell = grid[Math.floor(8 * y / h) * 8 + Math.floor(8 * x / w)];
      cell[0] += r; cell[1] += g; cell[2] += b; cell[3]++;
    }
    done({lost: gl.isContextLost(), lit: lit / samples, colours: Object.keys(colours).length,
          grid: grid.map(function (c) { return c[3] ? [c[0] / c[3], c[1] / c[3], c[2] / c[3]] : [0, 0, 0]; })});
  });
}, 0);
"""


def canvas_picture(driver):
    return driver.call("POST", "/execute/async", {"script": CANVAS_PICTURE, "args": []})


def grid_distance(a, b):
    """The mean difference of the two pictures' grid cells, per channel, 0 to 255."""
    return sum(abs(x - y) for p, q in zip(a["grid"], b["grid"]) for x, y in zip(p, q)) / (3 * len(a["grid"]))


def check_context_loss(driver, console, out):
    """Loses the page's WebGL context mid-run (WEBGL_lose_context, as a browser under memory
    pressure or a GPU reset would), gives it back, and checks that the game draws the run again
    as it was, with no console error and no scene loaded anew."""
    before = canvas_picture(driver)
    if before["lit"] < 0.5 or before["colours"] < 50:
        fail(f"the running level does not look drawn before the context loss: {before['lit']:.2f} lit, "
             f"{before['colours']} colours")
    loads_before = sum(1 for e in console.entries if "--OnLoading" in e.get("message", "")
                       or LEVEL_SCREEN_LOG in e.get("message", ""))
    if not driver.run_script("var ext = document.getElementById('canvas').getContext('webgl2')"
                             ".getExtension('WEBGL_lose_context');"
                             " window.smokeLoseContext = ext; if (ext) ext.loseContext(); return !!ext;"):
        fail("the browser offers no WEBGL_lose_context")
    lost_at = time.time()
    console.wait_for("GL context is lost", 10)
    time.sleep(1.0)
    driver.run_script("window.smokeLoseContext.restoreContext();")
    restored = console.wait_for("GL context is restored", 10)
    built = restored.get("message", "").rsplit("built again in ", 1)[-1].strip('"')
    print(f"web-smoke: WebGL context lost and restored, the game back {1000 * (time.time() - lost_at):.0f} ms"
          f" after the loss (its 1 s without a context included; the renderer's GPU state rebuilt in {built})")
    time.sleep(0.5)
    after = canvas_picture(driver)
    time.sleep(0.5)
    later = canvas_picture(driver)
    console.poll()
    driver.screenshot(os.path.join(out, "web-context-restored.png"))
    if after["lost"] or after["lit"] < 0.5 or after["colours"] < 50:
        fail(f"the canvas is not drawn again after the context came back: {after['lit']:.2f} lit, "
             f"{after['colours']} colours, lost {after['lost']}")
    # The same run a second and a half on: the sky, the road and the panels where they were.
    if grid_distance(before, after) > 40:
        fail(f"the picture after the restore is not the run's ({grid_distance(before, after):.0f} apart)")
    if grid_distance(after, later) == 0:
        fail("the run stands still after the context came back")
    loads_after = sum(1 for e in console.entries if "--OnLoading" in e.get("message", "")
                      or LEVEL_SCREEN_LOG in e.get("message", ""))
    if loads_after != loads_before:
        fail("the game loaded a scene again after the context loss: the run was lost")
    print(f"web-smoke: the run drawn again after the restore ({grid_distance(before, after):.1f} apart from"
          f" before, {after['colours']} colours)")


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
        check_context_loss(driver, console, out)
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
