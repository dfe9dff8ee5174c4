"""The game in a real window, driven as a player drives it: the mouse (and keys) by real
X events at the positions the game reports for its buttons (--print-buttons), and the
state it prints as the run goes (--watch) read to know when a press has done its work,
so that a test does not depend on the window's frame rate (a sanitizer build's window
runs a few frames a second). Needs a display and xdotool.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time


class Game:
    """The game in its window, its state as last printed, and the mouse on it."""

    def __init__(self, game, size, shots, watched, args=()):
        self.size = size
        w, h = (int(v) for v in size.split("x"))
        self.scale = min(w / 800, h / 400)  # the HUD's scale (canvases fit 800x400)
        self.shots = shots
        self.shot_count = 0
        self.data = tempfile.mkdtemp()
        args = [game, "--data-dir", self.data, "--size", size, "--watch", "0.05", "--print-buttons", *args]
        for expr in watched:
            args += ["--print", expr]
        self.err = open(os.path.join(self.data, "stderr.log"), "w")
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=self.err, text=True)
        self.state = {"scene": "", "time": 0.0, "values": {}, "buttons": {}}
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        self.win = subprocess.run(["xdotool", "search", "--sync", "--name", "^Halvaro$"], capture_output=True,
                                  text=True, timeout=30).stdout.split()[0]

    def _read(self):
        block = None
        for line in self.proc.stdout:
            line = line.rstrip("\n")
            if line.startswith("watch "):
                _, scene, t = line.split(" ", 2)
                block = {"scene": scene, "time": float(t), "values": {}, "buttons": {}}
            elif block is None:
                continue
            elif line == "end":
                with self.lock:
                    self.state = block
                block = None
            elif " = " in line:
                k, v = line.split(" = ", 1)
                block["values"][k] = v
            elif line.startswith(("button ", "control ")):
                parts = line.split(" ")
                if len(parts) == 5 and parts[2] == "at":
                    block["buttons"][parts[1]] = (int(parts[3]), int(parts[4]))

    # --- reading ---
    def now(self):
        with self.lock:
            return self.state

    def value(self, expr):
        return self.now()["values"].get(expr)

    def number(self, expr, index=None):
        v = self.value(expr)
        if v is None:
            return None
        if index is None:
            return float(v)
        return float(v.strip("()").split(",")[index])

    def true(self, expr):
        return self.value(expr) == "true"

    def wait(self, what, cond, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            if self.proc.poll() is not None:
                fail(f"the game stopped while waiting for {what} (status {self.proc.returncode})")
            if cond():
                return
            time.sleep(0.02)
        fail(f"timed out waiting for {what}; state: {self.now()}")

    def where(self, path, timeout=15):
        self.wait(f'"{path}" on screen', lambda: path in self.now()["buttons"], timeout)
        return self.now()["buttons"][path]

    # --- the mouse ---
    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True)

    def click(self, path):
        x, y = self.where(path)
        self.xdo("mousemove", "--window", self.win, x, y)
        time.sleep(0.1)
        self.xdo("mousedown", 1)
        time.sleep(0.15)
        self.xdo("mouseup", 1)
        time.sleep(0.2)

    def hold(self, path, dx, dy, what, until, timeout=90):
        """Presses at the control's centre, slides (dx, dy) HUD pixels off it (y down), and
        holds until `until()` is true."""
        x, y = self.where(path)
        self.xdo("mousemove", "--window", self.win, x, y)
        self.xdo("mousedown", 1)
        steps = 4
        for k in range(1, steps + 1):
            time.sleep(0.03)
            self.xdo("mousemove", "--window", self.win, x + round(dx * self.scale * k / steps),
                     y + round(dy * self.scale * k / steps))
        try:
            self.wait(what, until, timeout)
        finally:
            self.xdo("mouseup", 1)
        time.sleep(0.15)

    def steer(self, path, aim, what, until, timeout=90):
        """Like hold, but the finger follows `aim()`, the (dx, dy) HUD pixels off the
        control's centre wanted now, until `until()` is true."""
        x, y = self.where(path)
        self.xdo("mousemove", "--window", self.win, x, y)
        self.xdo("mousedown", 1)
        end = time.time() + timeout
        said = 0
        try:
            while not until():
                if self.proc.poll() is not None:
                    fail(f"the game stopped while waiting for {what} (status {self.proc.returncode})")
                if time.time() > end:
                    fail(f"timed out waiting for {what}; state: {self.now()}")
                dx, dy = aim()
                if time.time() > said + 2:
                    said = time.time()
                    print(f"window play: {what}: at {self.now()['time']:.1f} s the finger at ({dx:.0f}, {dy:.0f})",
                          file=sys.stderr)
                self.xdo("mousemove", "--window", self.win, x + round(dx * self.scale), y + round(dy * self.scale))
                time.sleep(0.05)
        finally:
            self.xdo("mouseup", 1)
        time.sleep(0.15)

    def tap(self, path, dx, dy):
        """A short press (dx, dy) HUD pixels off the control's centre, and a wait until the
        game has drawn a few frames since."""
        x, y = self.where(path)
        self.xdo("mousemove", "--window", self.win, x + round(dx * self.scale), y + round(dy * self.scale))
        self.xdo("mousedown", 1)
        self.xdo("mouseup", 1)
        start = self.now()["time"]
        self.wait("a frame after a tap", lambda: self.now()["time"] > start + 0.15, 10)

    def hold_for(self, path, dx, dy, what, seconds):
        """Holds for `seconds` of game time (a movement that ends at its stop anyway)."""
        start = self.now()["time"]
        self.hold(path, dx, dy, what, lambda: self.now()["time"] >= start + seconds, timeout=seconds * 4 + 10)

    def key(self, name):
        self.xdo("keydown", "--window", self.win, name)
        time.sleep(0.1)
        self.xdo("keyup", "--window", self.win, name)
        time.sleep(0.1)

    def stop(self):
        """Ends the game; its status, or None when it had to be killed."""
        self.proc.terminate()
        try:
            status = self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            status = None
        self.err.close()
        shutil.rmtree(self.data, ignore_errors=True)
        return status

    def snap(self, name):
        if not self.shots:
            return
        self.shot_count += 1
        subprocess.run(["import", "-window", "root", os.path.join(self.shots, f"{self.shot_count:02d}-{name}.png")])


def fail(why):
    print("window play: " + why, file=sys.stderr)
    sys.exit(1)


def still(g, read, span=0.3):
    """A condition: what `read` returns has moved less than 2 mm over `span` s of game time."""
    seen = []

    def cond():
        t, v = g.now()["time"], read()
        seen.append((t, v))
        before = [x for x in seen if x[0] <= t - span]
        return bool(before) and abs(before[-1][1] - v) < 0.002
    return cond
