#!/usr/bin/env python3
"""Loads the web build in headless Chromium as a portrait phone and checks that it plays.

    scripts/web-smoke.py build/web/game/site OUT_DIR

Serves the folder on a free localhost port, drives Debian's chromium through chromium-driver
(plain WebDriver over HTTP, so nothing beyond the standard library), emulates a 1080x2340
touch phone at a phone's pixel ratio, and checks, in this order:
  - the page reaches the level screen with no console error;
  - the game fills the tall phone screen (its canvas and its picture use the whole height, no
    bars) and keeps inside the safe areas of a notched screen;
  - a tap starts the run and the sound;
  - the level is played to its end with touches (the finger steers for the lane the game's
    player bot would aim for and presses the buttons it would), and its reward taken;
  - a reload keeps the level reached and the saves folder;
  - in the next level's run, a drag steers the runner, a lost WebGL context comes back with
    the run drawn again, and the browser's back gesture is the game's back key.
The game is read through the page's `_destiny_state()` (app/PageState.h). Screenshots and the
console of the last page go to OUT_DIR for a look; the time from navigation to the first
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
NOTCH = {"top": 44, "bottom": 34, "left": 0, "right": 0}  # safe-area insets of a notched phone, CSS px
LEVEL_SCREEN_LOG = "--OnHome"          # the game logs this as the level screen opens
RUN_START_LOG = "--OnLevelStart 1"     # ... and this when a tap starts the first level's run
EXIT_DIALOG_LOG = "exit_game"          # ... and this when the back key asks to leave the game
FIRST_FRAME_LOG = "rendering with"     # logged once the WebGL context is up
SETTLE_SECONDS = 3.0                   # the level screen's panels finish sliding in by then
FIRST_FRAME_BUDGET_MS = 2000           # the first frame drawn this soon after the page load began
DOWNLOAD_BUDGET_MB = 8                 # the page's files, gzip-compressed as a host sends them
THROTTLED_BYTES_PER_SECOND = 4_000_000  # slow enough for the loading bar to be seen moving
LEVEL_SECONDS = 120                    # the first level takes 40 s of play; a slow frame rate more
# Sideways road units one CSS pixel of finger movement steers the runner (0.0125 a game pixel).
UNITS_PER_CSS_PIXEL = 0.0125 * PHONE["pixelRatio"]
# The buttons a player presses on the level's end panels, in the order the player bot does
# (a free wing, next, no thanks, the plain reward), and an ad's close button.
END_BUTTONS = ["GetFillNoADButton", "NextButton", "NoShanksButton", "NextSceneButton", "CloseButton"]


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
        self.held = None  # where a finger pressed through DevTools is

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
        """Writes the screenshot to `path` and returns it as base64 PNG text."""
        text = self.call("GET", "/screenshot")
        with open(path, "wb") as f:
            f.write(base64.b64decode(text))
        return text

    def run_script(self, script, *args):
        return self.call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def run_async(self, script, *args):
        return self.call("POST", "/execute/async", {"script": script, "args": list(args)})

    def devtools(self, command, params):
        """A Chrome DevTools command, through chromium-driver."""
        return self.call("POST", "/goog/cdp/execute", {"cmd": command, "params": params})

    def finger(self, *steps):
        """One touch's steps, from the finger's press to its lift."""
        self.call("POST", "/actions", {"actions": [{
            "type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
            "actions": list(steps)}]})

    # A finger held down across several calls goes through DevTools' touch input (WebDriver's
    # actions lift it at the end of each call); the page gets the same trusted touch events.
    def press(self, x, y):
        self.devtools("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.held = (x, y)

    def slide(self, x, y, ms):
        """Slides the held finger to x, y in about `ms` milliseconds, a step every 0.1 s (a
        slow page takes its time over each)."""
        (x0, y0), steps = self.held, max(1, ms // 100)
        for i in range(1, steps + 1):
            point = {"x": x0 + (x - x0) * i / steps, "y": y0 + (y - y0) * i / steps}
            self.devtools("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [point]})
            if i < steps:
                time.sleep(ms / steps / 1000)
        self.held = (x, y)

    def lift(self):
        self.devtools("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        self.held = None

    def tap(self, x, y):
        self.finger({"type": "pointerMove", "x": round(x), "y": round(y), "duration": 0},
                    {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 80},
                    {"type": "pointerUp", "button": 0})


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


class Page:
    """The page under test: the browser, its console, the game's state and the screenshots."""

    def __init__(self, driver, console, out):
        self.driver = driver
        self.console = console
        self.out = out

    def state(self):
        text = self.driver.run_script(
            "return typeof _destiny_state === 'function' ? UTF8ToString(_destiny_state()) : '';")
        return json.loads(text) if text else {}

    def screenshot(self, name):
        self.console.poll()
        return self.driver.screenshot(os.path.join(self.out, name))

    def button(self, state, name):
        """The centre of the named button in CSS pixels, or None when it cannot be pressed now."""
        found = next((b for b in state.get("buttons", []) if b["name"] == name), None)
        if not found:
            return None
        w, h = state["screen"]
        box = self.canvas_box()
        return box["left"] + found["x"] / w * box["width"], box["top"] + found["y"] / h * box["height"]

    def canvas_box(self):
        return self.driver.run_script(
            "var r = Module.canvas.getBoundingClientRect();"
            "return {left: r.left, top: r.top, width: r.width, height: r.height};")

    def wait_state(self, seconds, what, test):
        """Polls the game's state until `test` holds; returns that state."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.console.poll()
            state = self.state()
            if state and test(state):
                return state
            time.sleep(0.1)
        fail(f"{what} did not happen within {seconds} s")


# Decodes a base64 PNG in the page and answers [width, height, top band black, bottom band black]
# (a band is a hundredth of the height; black is every channel of every pixel below 16).
BANDS_DARK = """
var done = arguments[arguments.length - 1], img = new Image();
img.onload = function () {
  var c = document.createElement('canvas'), w = img.width, h = img.height, band = Math.max(4, h / 100 | 0);
  c.width = w; c.height = h;
  var g = c.getContext('2d');
  g.drawImage(img, 0, 0);
  function dark(y) {
    var d = g.getImageData(0, y, w, band).data;
    for (var i = 0; i < d.length; i += 4) if (d[i] > 15 || d[i + 1] > 15 || d[i + 2] > 15) return false;
    return true;
  }
  done([w, h, dark(0), dark(h - band)]);
};
img.onerror = function () { done([0, 0, true, true]); };
img.src = 'data:image/png;base64,' + arguments[0];
"""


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


# ---- the checks, in the order main() runs them ----------------------------------------------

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


def check_fills_tall_phone(page):
    """A 9:19.5 phone is used whole: the canvas covers the page at the device's pixels, the game
    draws to all of it, and no black bar closes the top or the bottom of the picture."""
    view = page.driver.run_script(
        "var c = Module.canvas, r = c.getBoundingClientRect();"
        "return {inner: [innerWidth, innerHeight], box: [r.left, r.top, r.width, r.height],"
        " buffer: [c.width, c.height], dpr: devicePixelRatio,"
        " fit: document.querySelector('meta[name=viewport]').content};")
    if view["dpr"] != PHONE["pixelRatio"] or view["inner"] != [PHONE["width"], PHONE["height"]]:
        fail(f"the phone emulation is not in effect: {view}")
    if view["box"] != [0, 0, PHONE["width"], PHONE["height"]]:
        fail(f"the canvas does not cover the page: {view['box']} on a {view['inner']} page")
    device = [round(PHONE["width"] * PHONE["pixelRatio"]), round(PHONE["height"] * PHONE["pixelRatio"])]
    if view["buffer"] != device:
        fail(f"the canvas draws {view['buffer']} pixels on a {device} screen")
    screen = page.state()["screen"]
    if screen != device:
        fail(f"the game's picture is {screen} on a {device} canvas: bars where it should fill")
    # The screenshot's top and bottom rows, read back by the browser's own PNG decoder: a bar
    # would be black across the whole band.
    width, height, top_dark, bottom_dark = page.driver.run_async(BANDS_DARK, page.screenshot("web-level-screen.png"))
    for where, dark in (("top", top_dark), ("bottom", bottom_dark)):
        if dark:
            fail(f"a black bar across the {where} of the {width}x{height} screenshot")
    print(f"web-smoke: the game fills the {width}x{height} phone screen")


def check_safe_areas(page):
    """On a notched phone the canvas keeps inside the safe area: the page says viewport-fit=cover
    and insets the canvas by env(safe-area-inset-*), which DevTools can set for a phone."""
    fit = page.driver.run_script("return document.querySelector('meta[name=viewport]').content;")
    if "viewport-fit=cover" not in fit:
        fail(f"the page's viewport does not cover a notched screen: '{fit}'")
    page.driver.devtools("Emulation.setSafeAreaInsetsOverride", {"insets": NOTCH})
    try:
        expect = [NOTCH["left"], NOTCH["top"], PHONE["width"] - NOTCH["left"] - NOTCH["right"],
                  PHONE["height"] - NOTCH["top"] - NOTCH["bottom"]]
        deadline = time.time() + 5
        while True:
            box = page.canvas_box()
            got = [box["left"], box["top"], box["width"], box["height"]]
            if got == expect:
                break
            if time.time() > deadline:
                fail(f"with the insets {NOTCH} the canvas stands at {got}, not {expect}")
            time.sleep(0.1)
        # The game follows, as a phone turned into this shape tells it (a resize): its picture
        # is the safe area's, still a tall phone's shape.
        page.driver.run_script("window.dispatchEvent(new Event('resize'));")
        ratio = PHONE["pixelRatio"]
        page.wait_state(5, "the game taking the safe area's size",
                        lambda s: s["screen"] == [round(expect[2] * ratio), round(expect[3] * ratio)])
        time.sleep(0.5)
        page.screenshot("web-notch.png")
        print(f"web-smoke: inside the safe areas of a notched screen (insets {NOTCH})")
    finally:
        page.driver.devtools("Emulation.setSafeAreaInsetsOverride", {"insets": {}})
        page.driver.run_script("window.dispatchEvent(new Event('resize'));")
    page.wait_state(5, "the game taking the whole screen back",
                    lambda s: s["screen"] == [round(PHONE["width"] * PHONE["pixelRatio"]),
                                              round(PHONE["height"] * PHONE["pixelRatio"])])


def check_tap_starts_run_and_sound(page):
    """A tap in the middle of the screen starts the run, and the sound with it: a browser holds a
    page's audio until the player first touches it."""
    audio_state = "return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none';"
    before = page.driver.run_script(audio_state)
    page.driver.tap(PHONE["width"] // 2, PHONE["height"] // 2)
    page.console.wait_for(RUN_START_LOG, 10)
    for _ in range(30):  # resuming is asynchronous
        after = page.driver.run_script(audio_state)
        if after == "running":
            break
        time.sleep(0.1)
    if after != "running":
        fail(f"the sound is '{after}' after the first touch (was '{before}')")
    print(f"web-smoke: sound {before} before the first touch, {after} after it")


def settled_lateral(page, moved, seconds=3):
    """The runner's place across the road once `moved` holds of it, or as it stands after
    `seconds`; None when it left the road's normal stretch."""
    deadline = time.time() + seconds
    while True:
        steer = page.state().get("steer")
        if not steer or moved(steer["lateral"]) or time.time() > deadline:
            return steer["lateral"] if steer else None
        time.sleep(0.1)


def check_drag_steers(page):
    """A finger slid sideways moves the runner across the road that way, and back. A slow page
    may carry the runner off the road's normal stretch (a jump, a bridge) mid-drag: then again."""
    for attempt in range(4):
        start = page.wait_state(20, "the runner running on the road", lambda s: "steer" in s)["steer"]["lateral"]
        x, y = PHONE["width"] / 2, PHONE["height"] * 0.4
        page.driver.press(x, y)
        page.driver.slide(x - 40, y, 300)
        # The runner eases to where the finger took it (a slow page takes its time).
        left = settled_lateral(page, lambda v: v < start - 0.3)
        page.driver.slide(x + 40, y, 300)
        right = settled_lateral(page, lambda v: left is not None and v > left + 0.6)
        page.driver.lift()
        if left is not None and right is not None:
            break
    else:
        fail("the runner left the road's normal stretch in each of four drags; the run: "
             f"{page.state().get('run', {}).get('state')}")
    page.screenshot("web-running.png")
    # 40 CSS pixels steer up to 1.5 road units; a fifth of it is a clear move.
    if not (left < start - 0.3 and right > left + 0.6):
        fail(f"a drag does not steer: across the road {start:.2f}, after a drag left {left:.2f},"
             f" after one right {right:.2f}")
    print(f"web-smoke: a drag steers the runner: {start:.2f} -> {left:.2f} (left) -> {right:.2f} (right)")


def check_context_loss(page):
    """Loses the page's WebGL context mid-run (WEBGL_lose_context, as a browser under memory
    pressure or a GPU reset would), gives it back, and checks that the game draws the run again
    as it was, with no console error and no scene loaded anew."""
    driver, console, out = page.driver, page.console, page.out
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


def play_level_to_its_end(page, trace):
    """Plays the level on the road with touches: one finger held down steers for the lane the
    game's player bot aims for (it stays still where the bot would keep still). Ends when the
    level's end panel is up; returns that level's entry of the report. Each look at the game
    goes to `trace` (a slow page gives only a few a second)."""
    deadline = time.time() + LEVEL_SECONDS
    played = len(page.state().get("levels", []))
    home = (PHONE["width"] / 2, PHONE["height"] * 0.4)  # mid screen, clear of the panels' buttons
    finger = None  # where the finger is while it is down
    while time.time() < deadline:
        page.console.poll()
        state = page.state()
        run, steer = state.get("run") or {}, state.get("steer")
        trace.write(f"{state.get('game_seconds', 0):8.2f} {run.get('state', '-'):8} fraction {run.get('fraction', '-')}"
                    f" lateral {steer['lateral'] if steer else '-'} aim {steer['aim'] if steer else '-'}\n")
        if len(state.get("levels", [])) > played:
            if finger:
                page.driver.lift()
            return state["levels"][-1]
        if not steer:
            # Off the road's normal stretch (a jump, a cloud, the end) the finger lets go once the
            # runner waits; otherwise it keeps still.
            if finger and run.get("state") == "等待":
                page.driver.lift()
                finger = None
            time.sleep(0.05)
            continue
        if finger is None:
            page.driver.press(*home)
            finger = home
        error = steer["aim"] - steer["lateral"]
        if abs(error) < 0.3:
            time.sleep(0.05)
            continue
        # Most of the way, and no more than 1.7 road units in one move: a long jump of the finger
        # throws the runner past its lane, off the road where its edges do not hold it.
        step = max(-45, min(45, 0.8 * error / UNITS_PER_CSS_PIXEL))
        x = min(0.9 * PHONE["width"], max(0.1 * PHONE["width"], finger[0] + step))
        if x == finger[0]:  # at the screen's edge: take the finger back to the middle
            page.driver.lift()
            finger = None
            continue
        page.driver.slide(x, finger[1], 0)
        finger = (x, finger[1])
    fail(f"the level did not end within {LEVEL_SECONDS} s; the run: {page.state().get('run')}")


def check_level_played_through(page):
    """The first level is played to its end with touches and ends in a win; its end panels are
    answered with taps until the next scene loads. A runner that fell on a slow page's late
    steering gets one more go through the game-over panel's restart button."""
    with open(os.path.join(page.out, "web-level-trace.txt"), "w") as trace:
        level = play_level_to_its_end(page, trace)
        if level["result"] != "win" and level["destiny"] is None:
            page.screenshot("web-level-fell.png")
            print(f"web-smoke: the runner fell (fraction {level['fraction']}); the level once more")
            restart = page.wait_state(10, "the game-over panel's restart button",
                                      lambda s: page.button(s, "ResetSceneButton"))
            page.driver.tap(*page.button(restart, "ResetSceneButton"))
            page.wait_state(20, "the level's screen again", lambda s: page.button(s, "SetupButton"))
            time.sleep(SETTLE_SECONDS)
            page.driver.tap(PHONE["width"] // 2, PHONE["height"] // 2)
            level = play_level_to_its_end(page, trace)
    time.sleep(1.0)
    page.screenshot("web-level-end.png")
    if level["result"] != "win":
        fail(f"the first level played with touches ended '{level['result']}' (web-level-trace.txt): {level}")
    print(f"web-smoke: level 1 played through with touches: {level['result']}, {level['destiny']},"
          f" fraction {level['fraction']}, {level['seconds']:.1f} s of play")
    deadline = time.time() + 60
    shot = 0
    while time.time() < deadline:
        page.console.poll()
        state = page.state()
        if state["levels"][-1].get("next_scene"):
            break
        for name in END_BUTTONS:
            at = page.button(state, name)
            if at:
                time.sleep(0.7)  # a player reads a button before pressing it
                shot += 1
                page.screenshot(f"web-level-end-{shot}.png")
                page.driver.tap(*at)
                time.sleep(0.6)
                break
        else:
            time.sleep(0.2)
    else:
        fail("the level's end panels did not lead to the next scene within 60 s")
    print(f"web-smoke: the reward taken; next scene '{state['levels'][-1]['next_scene']}'")


def check_reload_keeps_progress(page):
    """A reload keeps the level reached and the saves folder: the next level's screen opens, and
    a file put in the folder now is there again, beside the game's own preferences."""
    page.wait_state(30, "the second level's screen", lambda s: s.get("level") == 2 and page.button(s, "SetupButton"))
    time.sleep(SETTLE_SECONDS)
    page.screenshot("web-level-2.png")
    driver = page.driver
    driver.run_script("FS.writeFile('/data/web-smoke-marker', 'kept');")
    written = time.time()
    while not driver.run_script("return !saves.pending && !saves.busy && !saves.again;"):
        if time.time() - written > 10:
            fail("the page did not write its saves to IndexedDB within 10 s")
        time.sleep(0.05)
    print(f"web-smoke: saves written to IndexedDB {1000 * (time.time() - written):.0f} ms after the file")
    driver.call("POST", "/refresh", {})
    page.console.entries.clear()
    page.console.wait_for(LEVEL_SCREEN_LOG, 30)
    kept = driver.run_script(
        "return [FS.analyzePath('/data/web-smoke-marker').exists,"
        " FS.analyzePath('/data/prefs.json').exists];")
    if kept != [True, True]:
        fail(f"the saves folder did not survive a reload (marker, prefs.json present: {kept})")
    driver.run_script("FS.unlink('/data/web-smoke-marker');")
    state = page.wait_state(10, "the game reading the saved progress", lambda s: s.get("player"))
    time.sleep(SETTLE_SECONDS)
    page.screenshot("web-after-reload.png")
    if state["player"]["level"] != 2 or state.get("level") != 2:
        fail(f"after a reload the game is at level {state['player']['level']}, not the level 2 reached")
    print("web-smoke: a reload keeps the level reached (level 2) and the saves folder")


def check_back_gesture(page):
    """The browser's back gesture is the game's back key: it opens the exit dialog."""
    page.driver.run_script("history.back();")
    page.console.wait_for(EXIT_DIALOG_LOG, 10)
    time.sleep(1.0)
    page.screenshot("web-back-key.png")
    print("web-smoke: the back gesture opens the exit dialog")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    site, out = sys.argv[1], sys.argv[2]
    sys.stdout.reconfigure(line_buffering=True)  # in order with the failure on stderr
    if not os.path.exists(os.path.join(site, "index.html")):
        fail(f"no index.html in {site}: build the page first (./web --build-only)")
    os.makedirs(out, exist_ok=True)
    check_download_size(site)
    for old in os.listdir(out):  # the pictures of an earlier run would mislead
        if old.startswith("web-") and old.endswith(".png"):
            os.remove(os.path.join(out, old))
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
        page = Page(driver, console, out)
        start_ms = time.time() * 1000
        driver.call("POST", "/url", {"url": f"http://127.0.0.1:{server.server_port}/"})
        first_frame = console.wait_for(FIRST_FRAME_LOG, 30)
        level_screen = console.wait_for(LEVEL_SCREEN_LOG, 30)
        print(f"web-smoke: WebGL up {first_frame['timestamp'] - start_ms:.0f} ms and the level screen"
              f" {level_screen['timestamp'] - start_ms:.0f} ms after navigation")
        check_first_frame(driver)
        time.sleep(SETTLE_SECONDS)
        check_fills_tall_phone(page)
        check_safe_areas(page)
        check_tap_starts_run_and_sound(page)
        check_level_played_through(page)
        check_reload_keeps_progress(page)
        # The second level's run (the first one is played whole, from its start, above).
        page.driver.tap(PHONE["width"] // 2, PHONE["height"] // 2)
        check_drag_steers(page)
        check_context_loss(page)
        check_back_gesture(page)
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
