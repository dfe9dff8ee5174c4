#!/usr/bin/env python3
"""The first level played to its win in a real window, with the mouse only, as a player
does it: PLAY, the level's tile, Start, the carrier, drive back to the site with the
on-screen stick, crane on, the four outriggers set, the cabin up, the hook down onto the
crate, connected, lifted, slewed and telescoped over the trailer, set down and let go,
the crane stowed; then the truck backs under the trailer, couples with the on-screen
button and tows it into the goal; Next on the win panel opens the level menu.

It plays as a player watching the screen does: it reads the game's state as the run
goes (--watch) and holds each control until what it moves has got where it must, so it
does not depend on the window's frame rate. Every press is a real X mouse event at the
position the game reports for that button (--print-buttons).

Usage: window_win.py GAME [--size WxH] [--shots DIR]   (needs a display and xdotool;
tests/levels/window_win.sh runs it under a virtual display)
"""
import argparse
import math
import os
import subprocess
import sys
import tempfile
import threading
import time

# What the game prints as it goes (the state the plan below looks at).
WATCHED = [
    "Carrier:position", "Carrier/Crane:position", "Carrier/Crane:localRotation",
    "Crate:position", "Crate:Cargo.onColTrailer_Bool", "Trailer/Crate:Cargo.OnTrailer",
    "ZKTCompactCrane.onCraneCom_Bool", "ZKTCompactCrane.displayArrow", "ZKTCompactCrane.disArrowInt",
    "ZKTCompactCrane.displayRot.text", "ZKTCompactCrane.arrow_FloatCabin",
    "ZKTCompactHook.connectedIm.enabled", "ZKTCompactHook.onHook_Bool",
    "Carrier:ZKTCompactSupport.detalsSupport",
    "Truck:position", "Truck:ZKTTruckController.connectedImGreen.enabled", "Trailer:ZKTTrailer.connected_Bool",
    "Panels/WinPanel:active", "LevelCanvas/Levels/Level2:Button.interactable",
]

# Where the scripted run of this level had the crane when the hook was over the crate and
# when the crate was over the trailer's bed: slew angles (degrees), and the points aimed at.
PICK_SLEW, PICK_PIVOT = 293.76, (0.0, -8.30)
PLACE_SLEW, PLACE_PIVOT, PLACE_POINT = 110.16, (0.0, -8.30), (9.8, -12.65)
TELESCOPE_OUT = 18  # the telescope readout when the crate hung over the bed


class Game:
    """The game in its window, its state as last printed, and the mouse on it."""

    def __init__(self, game, size, shots):
        self.size = size
        w, h = (int(v) for v in size.split("x"))
        self.scale = min(w / 800, h / 400)  # the HUD's scale (canvases fit 800x400)
        self.shots = shots
        self.shot_count = 0
        self.data = tempfile.mkdtemp()
        args = [game, "--data-dir", self.data, "--size", size, "--watch", "0.05", "--print-buttons"]
        for expr in WATCHED:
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


def bearing(frm, to):  # degrees about the vertical, from +z towards +x
    return math.degrees(math.atan2(to[0] - frm[0], to[1] - frm[1]))


def signed(a):  # -180..180
    return (a + 180) % 360 - 180


# Arrow pads and sticks, by what they move; offsets in HUD pixels at 800x400 (y down).
ARROW = 22
STICK = 75  # the drive sticks' radius


def slew_to(g, target, within=1.0):
    """Slews the shortest way to `target` degrees: held while far, then tapped (a tap
    moves the crane for one frame)."""
    slew = "Carrier/CanvasCompact/PanelPluma/Slew"
    error = lambda: signed(target - g.number("Carrier/Crane:localRotation", 1))
    for _ in range(80):
        err = error()
        if abs(err) <= within:
            return
        dx = ARROW if err > 0 else -ARROW
        if abs(err) > 6:
            g.hold(slew, dx, 0, f"slew to {target:.1f}", lambda: abs(error()) <= 4)
        else:
            g.tap(slew, dx, 0)
    fail(f"could not slew to {target:.2f}: at {g.number('Carrier/Crane:localRotation', 1)}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--shots", default="")
    a = ap.parse_args()
    g = Game(a.game, a.size, a.shots)
    started = time.time()
    try:
        play(g)
    finally:
        g.proc.terminate()
        try:
            g.proc.wait(5)
        except subprocess.TimeoutExpired:
            g.proc.kill()
    print(f"window play: won Level1 with the mouse and opened the level menu ({time.time() - started:.0f} s)")


def play(g):
    on_scene = lambda name: (lambda: g.now()["scene"] == name)
    g.wait("the main menu", on_scene("MainMenu"))
    time.sleep(1)
    g.snap("main-menu")
    g.click("MenuCanvas/Play")
    g.wait("the level menu", on_scene("MenuNiveles"))
    time.sleep(0.5)
    g.snap("level-menu")
    g.click("LevelCanvas/Levels/Level1")
    g.wait("the level", on_scene("Level1"))
    time.sleep(0.5)
    g.snap("objective")
    g.click("ObjectiveCard/Box/Start")
    g.click("Hud/SelectCarrier")
    time.sleep(1)
    g.snap("carrier")

    # Back to the site, and stop.
    car_z = lambda: g.number("Carrier:position", 2)
    g.hold("Carrier/CanvasCompact/PanelManejo/Drive", 0, 0.6 * STICK, "the carrier at the site",
           lambda: car_z() <= -5.35)
    g.hold("Carrier/CanvasCompact/PanelManejo/Brake", 0, 0, "the carrier stopped", still(g, car_z), timeout=10)
    g.click("Carrier/CanvasCompact/CranePower")
    g.wait("the crane powered", lambda: g.true("ZKTCompactCrane.onCraneCom_Bool"))
    g.snap("crane-on")

    # Outriggers: the four corners, beams out, pads, jacks down.
    for corner in ("FL", "FR", "BL", "BR"):
        g.click(f"Carrier/CanvasCompact/PanelPatas/Corners/{corner}")
    g.hold_for("Carrier/CanvasCompact/PanelPatas/Beams", ARROW, 0, "the beams out", 9)
    g.click("Carrier/CanvasCompact/PanelPatas/Pads")
    g.wait("the pads set", lambda: g.value("Carrier:ZKTCompactSupport.detalsSupport") == "false")
    g.hold("Carrier/CanvasCompact/PanelPatas/Jacks", 0, ARROW, "the carrier up on its jacks",
           lambda: g.number("Carrier:position", 1) >= 0.185)
    g.snap("outriggers-set")
    g.hold_for("Carrier/CanvasCompact/PanelBotonHook/CabinUp", 0, 0, "the cabin up", 4)
    g.click("Carrier/CanvasCompact/PanelBotonHook/HookButton")
    g.wait("the hook released", lambda: g.value("ZKTCompactHook.onHook_Bool") == "false")

    # Over the crate: slew, boom up, hoist down until the hook is in reach.
    pivot = lambda: (g.number("Carrier/Crane:position", 0), g.number("Carrier/Crane:position", 2))
    crate = (g.number("Crate:position", 0), g.number("Crate:position", 2))
    slew_to(g, PICK_SLEW + bearing(pivot(), crate) - bearing(PICK_PIVOT, crate))
    g.hold("Carrier/CanvasCompact/PanelPluma/Lift", 0, -ARROW, "the boom at 40 degrees",
           lambda: g.number("ZKTCompactCrane.displayArrow") >= 39.9)
    g.hold("Carrier/CanvasCompact/PanelPluma/Hoist", 0, ARROW, "the hook on the crate",
           lambda: g.true("ZKTCompactHook.connectedIm.enabled"))
    g.snap("hook-on-crate")
    g.click("Carrier/CanvasCompact/PanelPluma/Connect")
    g.wait("the crate connected", lambda: g.value("ZKTCompactHook.connectedIm.enabled") == "false")

    # Up, round to the trailer, out over its bed, down, and let go.
    g.hold("Carrier/CanvasCompact/PanelPluma/Hoist", 0, -ARROW, "the crate lifted",
           lambda: g.number("Crate:position", 1) >= 4.0)
    slew_to(g, PLACE_SLEW + bearing(pivot(), PLACE_POINT) - bearing(PLACE_PIVOT, PLACE_POINT))
    g.hold("Carrier/CanvasCompact/PanelPluma/Telescope", ARROW, 0, "the boom telescoped out",
           lambda: g.number("ZKTCompactCrane.disArrowInt") >= TELESCOPE_OUT)
    time.sleep(1.5)  # let the load settle
    g.snap("over-the-trailer")
    g.hold("Carrier/CanvasCompact/PanelPluma/Hoist", 0, ARROW, "the crate on the bed",
           lambda: g.true("Crate:Cargo.onColTrailer_Bool"))
    g.click("Carrier/CanvasCompact/PanelPluma/Connect")
    g.wait("the crate on the trailer", lambda: g.true("Trailer/Crate:Cargo.OnTrailer"))
    g.snap("crate-on-trailer")

    # The crane home: hook up, slew to the centre, telescope in, boom down, hook stowed,
    # cabin down, jacks up, pads in, beams in, power off.
    g.hold_for("Carrier/CanvasCompact/PanelPluma/Hoist", 0, -ARROW, "the hook up", 5)
    slew_to(g, 0, within=0.8)
    g.wait("the slew centred", lambda: g.value("ZKTCompactCrane.displayRot.text") == "CENTER", 5)
    g.hold("Carrier/CanvasCompact/PanelPluma/Telescope", -ARROW, 0, "the boom telescoped in",
           lambda: g.number("ZKTCompactCrane.disArrowInt") <= 0)
    g.hold("Carrier/CanvasCompact/PanelPluma/Lift", 0, ARROW, "the boom down",
           lambda: g.number("ZKTCompactCrane.displayArrow") <= 0)
    g.click("Carrier/CanvasCompact/PanelBotonHook/HookButton")
    g.wait("the hook stowed", lambda: g.true("ZKTCompactHook.onHook_Bool"))
    g.hold("Carrier/CanvasCompact/PanelBotonHook/CabinDown", 0, 0, "the cabin down",
           lambda: g.number("ZKTCompactCrane.arrow_FloatCabin") <= 0)
    g.hold_for("Carrier/CanvasCompact/PanelPatas/Jacks", 0, -ARROW, "the jacks up", 4.5)
    g.click("Carrier/CanvasCompact/PanelPatas/Pads")
    g.wait("the pads stowed", lambda: g.true("Carrier:ZKTCompactSupport.detalsSupport"))
    g.hold_for("Carrier/CanvasCompact/PanelPatas/Beams", -ARROW, 0, "the beams in", 9.5)
    g.click("Carrier/CanvasCompact/CranePower")
    g.wait("the crane off", lambda: g.value("ZKTCompactCrane.onCraneCom_Bool") == "false")
    g.snap("crane-stowed")

    # The truck: back under the trailer, couple, tow into the goal.
    g.click("Hud/SelectTruck")
    time.sleep(1)
    g.snap("truck")
    truck_z = lambda: g.number("Truck:position", 2)
    in_reach = lambda: g.true("Truck:ZKTTruckController.connectedImGreen.enabled")
    drive = "Truck/CanvasTruck/Drive"
    g.hold(drive, 0, 0.55 * STICK, "the coupling in reach", in_reach)
    reach_z = truck_z()
    # On under the trailer, half a metre past where the coupling first came in reach.
    g.hold(drive, 0, 0.55 * STICK, "the truck under the trailer", lambda: truck_z() <= reach_z - 0.45)
    g.hold("Truck/CanvasTruck/Brake", 0, 0, "the truck stopped", still(g, truck_z), timeout=10)
    for _ in range(10):  # short nudges back while the coupling is still out of reach
        if in_reach():
            break
        start = g.now()["time"]
        g.hold(drive, 0, 0.4 * STICK, "a nudge back", lambda: g.now()["time"] > start + 0.3, timeout=5)
        g.hold("Truck/CanvasTruck/Brake", 0, 0, "the truck stopped", still(g, truck_z), timeout=10)
    g.wait("the coupling in reach", in_reach, 5)
    g.snap("under-the-trailer")
    g.click("Truck/CanvasTruck/Couple")
    g.wait("the trailer coupled", lambda: g.value("Trailer:ZKTTrailer.connected_Bool") == "false")
    g.snap("coupled")
    g.hold("Truck/CanvasTruck/Drive", 0, -0.65 * STICK, "the trailer in the goal",
           lambda: g.number("Truck:position", 2) >= 56, timeout=60)
    g.hold("Truck/CanvasTruck/Brake", 0, 0, "the win panel", lambda: g.true("Panels/WinPanel:active"), timeout=20)
    time.sleep(1)
    g.snap("won")
    g.click("Panels/WinPanel/Box/Next")
    g.wait("the level menu", on_scene("MenuNiveles"))
    g.wait("the second level open", lambda: g.true("LevelCanvas/Levels/Level2:Button.interactable"), 5)
    time.sleep(0.5)
    g.snap("level-menu-after")


if __name__ == "__main__":
    main()
