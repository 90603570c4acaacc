"""Debian's chromium, headless, driven over its DevTools protocol through --remote-debugging-pipe (the protocol's
JSON messages on file descriptors 3 and 4, each ended by a NUL byte), from Python's standard library alone.

    with Chromium() as browser:
        page = browser.open("http://127.0.0.1:8080/ricochet.html")
        page.wait_for("typeof Module !== 'undefined' && Module.ricochetFirstFrame !== undefined")
        png = page.screenshot_of("#canvas")
"""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time


class BrowserError(RuntimeError):
    pass


def chromium_path():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise BrowserError("no chromium on PATH (Debian's package: apt-get install chromium)")


class Chromium:
    """A headless chromium with a new, empty profile, ended with the `with` block."""

    def __init__(self, width=1280, height=900):
        self.width, self.height = width, height
        self.next_id = 0
        self.buffer = b""
        self.events = []

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="ricochet-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = [chromium_path(), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
                "--window-size=%d,%d" % (self.width, self.height),
                # The game's page starts its own sound on the first click; a test has no one to click for it.
                "--autoplay-policy=no-user-gesture-required",
                # No GPU here: WebGL on SwiftShader, as on a machine without a GPU driver.
                "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # chromium refuses to run as root with its sandbox
        # The child's descriptors 3 and 4 are the pipe's ends, as --remote-debugging-pipe expects.
        def wire():
            reading, writing = os.dup(to_browser_r), os.dup(from_browser_w)  # above 4, whatever they were
            os.dup2(reading, 3)
            os.dup2(writing, 4)
        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                        preexec_fn=wire, pass_fds=(3, 4))
        os.close(to_browser_r)
        os.close(from_browser_w)
        return self

    def __exit__(self, *exc):
        try:
            self.send("Browser.close")
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise BrowserError("chromium closed its end of the pipe (its log: %s)" % self._log_tail())
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def _log_tail(self):
        try:
            with open(os.path.join(self.profile, "chromium.log"), "rb") as f:
                return f.read()[-2000:].decode("utf-8", "replace")
        except OSError:
            return "(none)"

    def send(self, method, params=None, session=None):
        """Sends a command and returns its result (events that arrive meanwhile are kept in self.events)."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise BrowserError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def open(self, url):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session)
        page.send("Page.enable")
        page.send("Runtime.enable")
        page.send("Emulation.setDeviceMetricsOverride",
                  {"width": self.width, "height": self.height, "deviceScaleFactor": 1, "mobile": False})
        page.navigate(url)
        return page


class Page:
    def __init__(self, browser, session):
        self.browser, self.session = browser, session

    def send(self, method, params=None):
        return self.browser.send(method, params, self.session)

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def reload(self):
        self.send("Page.reload", {"ignoreCache": True})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise BrowserError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=300, what=None):
        """Polls until `expression` is true in the page. The timeout only catches a page that never gets there;
        it is far beyond any working run's time (a loaded 2-core machine included)."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except BrowserError:
                value = None  # the page is between documents (a reload)
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError("the page never reached: %s\nits console:\n%s" %
                                   (what or expression, "\n".join(self.console()[-40:])))
            time.sleep(0.1)

    def console(self):
        lines = []
        for event in self.browser.events:
            if event.get("method") == "Runtime.consoleAPICalled" and event.get("sessionId") == self.session:
                lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in event["params"]["args"]))
            elif event.get("method") == "Runtime.exceptionThrown" and event.get("sessionId") == self.session:
                details = event["params"]["exceptionDetails"]
                lines.append("exception: %s" % details.get("exception", {}).get("description", details.get("text")))
        return lines

    def rect_of(self, selector):
        return self.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                             " return [r.x, r.y, r.width, r.height]; })()" % json.dumps(selector))

    def screenshot_of(self, selector):
        x, y, w, h = self.rect_of(selector)
        shot = self.send("Page.captureScreenshot",
                         {"format": "png", "clip": {"x": x, "y": y, "width": w, "height": h, "scale": 1}})
        return base64.b64decode(shot["data"])

    def click(self, x, y):
        """A press and release of the left button at page point (x, y)."""
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent",
                      {"type": kind, "x": x, "y": y, "button": "left", "buttons": 1 if kind == "mousePressed" else 0,
                       "clickCount": 1})
