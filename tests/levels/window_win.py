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
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_game import Game, fail, still  # noqa: E402

# What the game prints as it goes (the state the plan below looks at).
WATCHED = [
    "Carrier:position", "Carrier/Crane:position", "Carrier/Crane:localRotation",
    "Crate:position", "Crate:Cargo.onColTrailer_Bool", "Trailer/Crate:Cargo.OnTrailer",
    "ZKTCompactCrane.onCraneCom_Bool", "ZKTCompactCrane.displayArrow", "ZKTCompactCrane.disArrowInt",
    "ZKTCompactCrane.displayRot.text", "ZKTCompactCrane.arrow_FloatCabin",
    "ZKTCompactHook.connectedIm.enabled", "ZKTCompactHook.onHook_Bool",
    "Carrier:ZKTCompactSupport.detalsSupport",
    "Truck:position", "Truck:rotation", "Trailer/Crate:position", "Truck:ZKTTruckController.connectedImGreen.enabled", "Trailer:ZKTTrailer.connected_Bool",
    "Panels/WinPanel:active", "LevelCanvas/Levels/Level2:Button.interactable",
]

# Where the scripted run of this level had the crane when the hook was over the crate and
# when the crate was over the trailer's bed: slew angles (degrees), and the points aimed at.
PICK_SLEW, PICK_PIVOT = 293.76, (0.0, -8.30)
PLACE_SLEW, PLACE_PIVOT, PLACE_POINT = 110.16, (0.0, -8.30), (9.8, -12.65)
TELESCOPE_OUT = 18  # the telescope readout when the crate hung over the bed


def bearing(frm, to):  # degrees about the vertical, from +z towards +x
    return math.degrees(math.atan2(to[0] - frm[0], to[1] - frm[1]))


def signed(a):  # -180..180
    return (a + 180) % 360 - 180


# Arrow pads and sticks, by what they move; offsets in HUD pixels at 800x400 (y down).
ARROW = 22
STICK = 75  # the drive sticks' radius


GOAL = (8.0, 60.0)  # the goal marker (x, z); the crate must come within 4 m of it


def tow_aim(g):
    """The drive stick while towing: forward, steered gently onto the line x = GOAL.x some
    metres ahead (a trailer coupled at an angle pulls the truck off a straight push)."""
    x, _, z = (float(v) for v in g.value("Truck:position").strip("()").split(","))
    yaw = g.number("Truck:rotation", 1)
    err = signed(bearing((x, z), (GOAL[0], z + 20)) - yaw)
    dx = max(-0.25, min(0.25, err / 40)) * STICK
    if 0.5 < abs(err) and abs(dx) < 0.1 * STICK:  # past the stick's dead zone
        dx = math.copysign(0.1 * STICK, err)
    return dx, -0.5 * STICK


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
    g = Game(a.game, a.size, a.shots, WATCHED)
    started = time.time()
    try:
        play(g)
    finally:
        g.stop()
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
    for _ in range(10):  # short nudges while the coupling is still out of reach
        if in_reach():
            break
        start = g.now()["time"]
        # Back while short of the middle of the kingpin's plate (1.2 m long), else forward.
        back = truck_z() > reach_z - 0.6
        g.hold(drive, 0, (0.4 if back else -0.4) * STICK, "a nudge", lambda: g.now()["time"] > start + 0.3,
               timeout=5)
        g.hold("Truck/CanvasTruck/Brake", 0, 0, "the truck stopped", still(g, truck_z), timeout=10)
    g.wait("the coupling in reach", in_reach, 5)
    g.snap("under-the-trailer")
    g.click("Truck/CanvasTruck/Couple")
    g.wait("the trailer coupled", lambda: g.value("Trailer:ZKTTrailer.connected_Bool") == "false")
    g.snap("coupled")
    g.steer("Truck/CanvasTruck/Drive", lambda: tow_aim(g), "the crate in the goal",
            lambda: g.true("Panels/WinPanel:active") or g.number("Trailer/Crate:position", 2) > GOAL[1] + 4,
            timeout=60)
    if not g.true("Panels/WinPanel:active"):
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
