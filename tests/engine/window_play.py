#!/usr/bin/env python3
"""The game in a real window, played with real mouse clicks at the buttons' screen
positions: PLAY on the main menu, the first level's tile, the objective card's Start,
"Truck", then Escape, which pauses the level. Each step waits until the game shows it
took effect.
Usage: window_play.py GAME [--shots DIR]   (needs a display and xdotool)
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from window_game import Game  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--shots", default="")
    a = ap.parse_args()
    g = Game(a.game, "1280x720", a.shots, ["MenuSceneSym.canvasTruck.enabled", "Panels/PausePanel:active"])
    try:
        on_scene = lambda name: (lambda: g.now()["scene"] == name)
        g.wait("the main menu", on_scene("MainMenu"), 60)
        g.snap("main-menu")
        g.click("MenuCanvas/Play")
        g.wait("the level menu after PLAY", on_scene("MenuNiveles"), 60)
        g.snap("level-menu")
        g.click("LevelCanvas/Levels/Level1")
        g.wait("the level after its tile", on_scene("Level1"), 60)
        g.snap("objective-card")
        g.click("ObjectiveCard/Box/Start")
        g.click("Hud/SelectTruck")
        g.wait("the truck's panel after Truck", lambda: g.value("MenuSceneSym.canvasTruck.enabled") == "true", 60)
        g.snap("truck")
        g.key("Escape")
        g.wait("the pause panel after Escape", lambda: g.value("Panels/PausePanel:active") == "true", 60)
        time.sleep(0.5)
        g.snap("paused")
    finally:
        g.stop()
    print("window play: paused the level after real clicks on PLAY, its tile, Start and Truck")


if __name__ == "__main__":
    main()
