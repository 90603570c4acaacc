#!/usr/bin/env python3
"""The game in a real browser: Debian's chromium, headless, on the page scripts/web built (build/web/).

    tests/web/test_web.py [--web build/web] [--ricochet build/default/ricochet] [--out DIR]

1. The page loads and draws the launch scene like `ricochet shot --scene Launch` (compared loosely).
2. A press on 开始游戏, the menu's panel closed, the play button (whose ad call reaches the page's host object
   and its console) and Level1's button enter Level1 (Level2 is locked on the grid), and a press and release at Level1's committed win aim wins it.
3. After a reload of the page (the settings on IndexedDB), Level2 is unlocked on the grid.
Every wait is for a state of the game, which the page's probes report (app/WebMain.cpp). Exit status 0 when all
passed; the first failure ends the run with its reason. --out keeps the screenshots (launch, main menu, level
grid, won Level1).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import BrowserError, Chromium  # noqa: E402
import pictures  # noqa: E402
from serve import Server  # noqa: E402

# Level1's committed win (tests/scenarios/level1-win.json): pressed at this world point, released two frames on.
LEVEL1_WIN_AIM = (-0.736, -4.731)


class Failure(Exception):
    pass


class Game:
    """The page's game, through its probes."""

    def __init__(self, page):
        self.page = page

    def probe(self, call):
        text = self.page.evaluate("(() => { try { return Module.ccall(%s); } catch (e) { return null; } })()" % call)
        return json.loads(text) if text else None

    def state(self):
        return self.probe("'ricochet_web_state', 'string', [], []")

    def watch(self, key):
        answer = self.probe("'ricochet_web_watch', 'string', ['string'], [%s]" % json.dumps(key))
        if answer and "errors" in answer:
            raise Failure("watch %s: %s" % (key, answer["errors"]))
        return answer["value"] if answer else None

    def wait(self, what, check, timeout=300):
        """Waits for check() to be true (polled at the page's pace); the timeout only ends a run that is stuck."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = check()
            except BrowserError:
                value = None  # the page is between documents (a reload)
            if value:
                return value
            time.sleep(0.05)
        raise Failure("never reached: %s (the page's console ends:\n%s)" % (what, "\n".join(self.page.console()[-30:])))

    def frames_pass(self, n):
        start = self.state()["frame"]
        self.wait("%d frames" % n, lambda: self.state()["frame"] >= start + n)

    def page_point(self, screen_point):
        """The page point of an engine screen point (origin bottom-left, pixels of the game area = the canvas)."""
        x, y, w, h = self.page.rect_of("#canvas")
        sw, sh = self.state()["screen"]
        return x + screen_point[0] * w / sw, y + (sh - screen_point[1]) * h / sh

    def object_point(self, name):
        return self.probe("'ricochet_web_object_point', 'string', ['string'], [%s]" % json.dumps(name))

    def press(self, screen_point, frames):
        x, y = self.page_point(screen_point)
        send = self.page.send
        send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        send("Input.dispatchMouseEvent", {"type": "mousePressed", "x": x, "y": y, "button": "left", "buttons": 1,
                                          "clickCount": 1})
        self.frames_pass(frames)
        send("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": x, "y": y, "button": "left", "buttons": 0,
                                          "clickCount": 1})
        self.frames_pass(1)

    def click(self, name):
        """A press on the named object, released a frame later (the scenario runner's click)."""
        point = self.wait("an active object named %s" % name, lambda: self.object_point(name))
        self.press(point, 1)

    def started(self):
        self.wait("the first frame", lambda: self.page.evaluate(
            "typeof Module !== 'undefined' && Module.ricochetFirstFrame !== undefined"))

    def to_level_grid(self, out=None):
        """From the launch scene to the level grid; with out, keeps the main menu's picture there as menu.png."""
        self.click("StartButton")
        self.click("closeallPanel")
        if out:
            self.wait("the main menu", lambda: self.state()["scene"] == "MainMenu" and self.object_point("PlayButton"))
            self.frames_pass(30)  # the menu's buttons have come in
            save(out, "menu.png", self.page.screenshot_of("#canvas"))
        self.click("PlayButton")
        self.wait("the level grid", lambda: self.watch("#LevelSelectionUI.active"))


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok:", message, flush=True)


def launch_matches(game, ricochet, out):
    state = game.wait("the launch scene", lambda: (game.state() or {}).get("scene") == "Launch" and game.state())
    game.frames_pass(2)
    browser_png = game.page.screenshot_of("#canvas")
    width, height = (int(v) for v in state["screen"])
    with tempfile.TemporaryDirectory() as scratch:
        desktop = os.path.join(scratch, "launch.png")
        subprocess.run([ricochet, "shot", "--scene", "Launch", "--width", str(width), "--height", str(height),
                        "--out", desktop], check=True, stdout=subprocess.DEVNULL)
        with open(desktop, "rb") as f:
            desktop_png = f.read()
    save(out, "launch.png", browser_png)
    figures = pictures.compare(browser_png, desktop_png)
    check(pictures.alike(figures), "the launch scene looks like `ricochet shot --scene Launch` "
          "(mean cell difference %.2f of 255, %.1f%% of %d cells far off)"
          % (figures["mean"], 100 * figures["far"], figures["cells"]))


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def report_frame_times(browser_frames, ricochet):
    """Prints Level1's frame times, from the shot to its win, in the browser (the whole frame, drawing included)
    and in the desktop's headless scenario runner (no drawing). Figures, not a check: speed goals live in bench/."""
    here = os.path.dirname(os.path.abspath(__file__))
    scenario = os.path.join(os.path.dirname(here), "scenarios", "level1-win.json")
    run = subprocess.run([ricochet, "run", "--timing", "--scenario", scenario], check=True, capture_output=True)
    desktop = json.loads(run.stdout)["timing"]
    print("Level1 frame time, browser (headless chromium, SwiftShader WebGL, whole frame): p50 %.2f ms, p95 %.2f ms "
          "over %d frames" % (percentile(browser_frames, 0.5), percentile(browser_frames, 0.95), len(browser_frames)))
    print("Level1 frame time, desktop headless (ricochet run --timing): p50 %.3f ms, p95 %.3f ms over %d frames"
          % (desktop["p50Ms"], desktop["p95Ms"], len(desktop["frameMs"])))


def save(out, name, png):
    if out:
        with open(os.path.join(out, name), "wb") as f:
            f.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    parser = argparse.ArgumentParser(description="The game in headless chromium")
    parser.add_argument("--web", default=os.path.join(root, "build", "web"))
    parser.add_argument("--ricochet", default=os.path.join(root, "build", "default", "ricochet"))
    parser.add_argument("--out", help="folder to keep the screenshots in")
    args = parser.parse_args()
    for path in (os.path.join(args.web, "ricochet.html"), args.ricochet):
        if not os.path.exists(path):
            print("test_web: %s is missing (scripts/web builds the page; the default preset the program)" % path)
            return 1
    if args.out:
        os.makedirs(args.out, exist_ok=True)
    started = time.monotonic()
    try:
        with Server(args.web) as server, Chromium() as browser:
            page = browser.open(server.url + "ricochet.html")
            game = Game(page)
            game.started()
            load_ms = page.evaluate("Module.ricochetFirstFrame")
            print("first frame drawn %.0f ms after the page started loading" % load_ms, flush=True)
            launch_matches(game, args.ricochet, args.out)

            game.to_level_grid(args.out)
            save(args.out, "level-grid.png", page.screenshot_of("#canvas"))
            check(game.watch("#Lock02.active") is True, "a new player's grid has Level2 locked")
            calls = page.evaluate("Module.ricochetHostCalls.map(c => c.method)")
            check("ShowADOnStart" in calls, "the play button's ad call reached the page's host object by name "
                  "(calls so far: %s)" % ", ".join(sorted(set(calls))))
            check("ShowADOnStart" in page.evaluate("document.getElementById('host').textContent"),
                  "the page's console shows the host calls")
            game.click("Level1")
            game.wait("Level1", lambda: game.state()["scene"] == "Level1")
            game.frames_pass(20)
            game.probe("'ricochet_web_frame_times', 'string', [], []")  # Level1's frames from here on
            aim = game.probe("'ricochet_web_world_point', 'string', ['number', 'number'], [%f, %f]" % LEVEL1_WIN_AIM)
            game.press(aim, 2)
            game.wait("Level1's complete panel", lambda: game.watch("#LevelCompletePanel.active"))
            check(True, "a press and release at Level1's winning aim wins it")
            game.frames_pass(10)
            browser_frames = game.probe("'ricochet_web_frame_times', 'string', [], []")
            save(args.out, "level1-won.png", page.screenshot_of("#canvas"))
            # The win is committed within those frames, and the page writes it back to IndexedDB.
            game.wait("the settings written back", lambda: not page.evaluate("Module.ricochetPersistBusy()"))

            page.evaluate("window.ricochetOldPage = true")  # gone with the document the reload replaces
            page.reload()
            game.wait("the reloaded page's first frame", lambda: page.evaluate(
                "!window.ricochetOldPage && typeof Module !== 'undefined' && Module.ricochetFirstFrame !== undefined"))
            check(game.state()["scene"] == "Launch", "the reloaded page starts over at the launch scene")
            game.to_level_grid()
            check(game.watch("#Lock02.active") is False, "after a reload, the grid has Level2 unlocked")
    except (Failure, BrowserError) as e:
        print("FAIL:", e)
        return 1
    print("test_web: passed in %.1f s" % (time.monotonic() - started))
    report_frame_times(browser_frames, args.ricochet)
    return 0


if __name__ == "__main__":
    sys.exit(main())
