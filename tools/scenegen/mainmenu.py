#!/usr/bin/env python3
"""Puts a live yard behind the main menu's buttons: the crane carrier at work (boom up
and slewed over a crate, the trailer beside it) in a fenced site, seen by a camera that
circles it slowly. Reads scenes/MainMenu.json (its buttons stay as they are), drops the
flat backdrop and any yard an earlier run added, and writes it back. Run from the
project root after the machine prefabs change.
"""
import json

import hoist
import levels
import showroom

YARD = "MenuYard"
FLAT_BACKDROP = ("Background", "Ground", "Hazard", "TitleBand")
RENDER = {"sky": {"zenith": [86, 150, 222, 255], "horizon": [200, 224, 240, 255]},
          "sun": {"direction": [-0.45, -0.8, 0.35], "intensity": 3.0},
          "ground": {"texture": "gravel", "tileMetres": 6}}


def find(node, name):
    for c in node.get("children", []):
        if c["name"] == name:
            return c
        hit = find(c, name)
        if hit:
            return hit
    return None


KEEP = {"MeshRenderer", "BoxCollider", "CylinderCollider", "Decal", "Material"}


def still(o):
    """Only the looks and colliders of a machine: nothing of it runs in the menu."""
    o["components"] = [c for c in o.get("components", []) if c["type"] in KEEP]
    for c in o.get("children", []):
        still(c)
    return o


def carrier_at_work():
    """The carrier as a display piece with its boom raised 35 degrees and slewed 60 degrees
    to the left, over a crate on the ground."""
    carrier = still(showroom.display_piece("Carrier", "Carrier", [0, 0, 0], 0))
    find(carrier, "Crane")["rotation"] = [0, -60, 0]
    find(carrier, "BoomPivot")["rotation"] = [-35, 0, 0]
    return carrier


def yard():
    crate = hoist.crate("Crate", (-7.5, 0, 1.5), 20)
    still(crate)
    objs = [carrier_at_work(), crate,
            still(showroom.display_piece("Trailer", "Trailer", [8, 0, -3], 0)),
            levels.fence("FenceW", (-14, -20), (-14, 24)), levels.fence("FenceS", (-14, -20), (12, -20)),
            levels.cabin("SiteOffice", -9, -12), levels.pallet_stack("Bricks", -10.5, 9, 2),
            levels.pipe_pile("Pipes", 4, 12, 5, 80), levels.lamp("Lamp", -13, 4)]
    rig = {"name": "CameraRig", "position": [0, 2, 0], "rotation": [0, 200, 0],
           "components": [{"type": "AutoRotate", "rotationSpeed": 0.06}], "children": [
               {"name": "MainCamera", "tag": "MainCamera", "position": [0, 7, -25], "rotation": [12, 0, 0],
                "components": [{"type": "Camera", "fieldOfView": 45, "farClipPlane": 400},
                               {"type": "AudioListener"}]}]}
    return [{"name": YARD, "children": objs}, rig]


def title_band():
    """A dark band behind the title, so the white caption reads over the sky."""
    return {"name": "TitleBand", "components": [
        {"type": "RectTransform", "anchor": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, 0],
         "size": [2400, 120]},
        {"type": "Image", "color": [16, 24, 36, 150]}]}


if __name__ == "__main__":
    with open("scenes/MainMenu.json") as f:
        scene = json.load(f)
    objs = [o for o in scene["objects"] if o["name"] not in (YARD, "CameraRig")]
    for o in objs:
        if o["name"] == "MenuCanvas":
            o["children"] = [title_band()] + [c for c in o["children"] if c["name"] not in FLAT_BACKDROP]
    scene = {"render": RENDER, "objects": yard() + objs}
    with open("scenes/MainMenu.json", "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote scenes/MainMenu.json")
