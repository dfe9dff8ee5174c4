#!/usr/bin/env python3
"""Puts the machines and the yard into the first level and the driving test scene.

Reads scenes/Level1.json (its menus, panels and goal checks stay as they are), puts the
machine prefabs in place of the machine roots, and adds what the player sees: gravel
yard, asphalt road with lane marks, the goal volume, barriers, trees, the camera and
the sun. Writes scenes/Level1.json, scenes/DriveTest.json, the later levels and the
crane's test yard scenes/CraneTest.json. Run from the project root.
"""
import json

import crane
import hoist
import levelframe
import levels

# Layers of the level's own: 19, a machine's crash sensor, which meets only obstacles
# (layer 0); 20, the goal volume.
LAYER_SENSOR, LAYER_GOAL = 19, 20
PHYSICS = {"ignoreLayerPairs": [[10, n] for n in (0, 10, 11, 12, 13, 14, 15, 16)] + [[16, 11], [16, 13]] +
           [[LAYER_SENSOR, n] for n in (8, 10, 11, 12, 13, 14, 15, 16, hoist.LAYER_HOOK, LAYER_SENSOR, LAYER_GOAL)] +
           hoist.IGNORE_PAIRS}
PANEL_WIN, PANEL_LOST = "Panels/WinPanel", "Panels/LostPanel"

# Each machine's crash sensor: a trigger box around its body, above the ground. It
# carries the loss check, so a crash takes the sensor away and nothing else. The
# carrier's reaches forward over the stowed hook block, which hangs before the cab.
SENSORS = {"Carrier": ([0, 1.6, 1.1], [2.7, 2.2, 11.4]), "Truck": ([0, 1.7, 0], [2.7, 2.6, 7.4])}
RENDER = {"sky": {"zenith": [86, 150, 222, 255], "horizon": [200, 224, 240, 255]},
          "sun": {"direction": [-0.45, -0.8, 0.35], "intensity": 3.0},
          "ground": {"texture": "gravel", "tileMetres": 6}}


def box(name, pos, size, color, texture=None, collide=True, tag=None, trigger=False, rotation=None):
    mesh = {"type": "MeshRenderer", "primitive": "box", "size": size, "color": color}
    if texture:
        mesh["texture"] = texture
    o = {"name": name, "position": pos, "components": [mesh]}
    if collide:
        o["components"].append({"type": "BoxCollider", "size": size, "isTrigger": trigger})
    if tag:
        o["tag"] = tag
    if rotation:
        o["rotation"] = rotation
    return o


def tree(name, x, z, h=5.0):
    return {"name": name, "position": [x, 0, z], "children": [
        {"name": "Trunk", "position": [0, h * 0.3, 0],
         "components": [{"type": "MeshRenderer", "primitive": "cylinder", "size": [0.35, h * 0.6, 0.35],
                         "color": [110, 78, 46, 255]},
                        {"type": "CylinderCollider", "radius": 0.2, "height": h * 0.6}]},
        {"name": "Crown", "position": [0, h * 0.75, 0],
         "components": [{"type": "MeshRenderer", "primitive": "sphere", "size": [h * 0.55, h * 0.55, h * 0.55],
                         "color": [58, 128, 52, 255], "roughness": 0.9}]}]}


def pole(name, x, z):
    return {"name": name, "position": [x, 3, z],
            "components": [{"type": "MeshRenderer", "primitive": "cylinder", "size": [0.18, 6, 0.18],
                            "color": [170, 170, 170, 255], "metalness": 0.6},
                           {"type": "CylinderCollider", "radius": 0.12, "height": 6}]}


# The edge of the world: a ring of concrete site barriers (not obstacles that end the
# level, just a wall) around everything the levels use. (west, east, south, north) in metres.
EDGE = (-48, 58, -72, 172)


def edge_walls():
    w, e, s, n = EDGE
    walls = [("EdgeWest", [w, (s + n) / 2], [0.8, 1.4, n - s]), ("EdgeEast", [e, (s + n) / 2], [0.8, 1.4, n - s]),
             ("EdgeSouth", [(w + e) / 2, s], [e - w, 1.4, 0.8]), ("EdgeNorth", [(w + e) / 2, n], [e - w, 1.4, 0.8])]
    return [box(name, [x, 0.7, z], size, [196, 194, 186, 255], "concrete") for name, (x, z), size in walls]


def yard(meta_center, meta_size):
    objs = [
        box("Road", [8, 0.02, 30], [12, 0.04, 170], [120, 120, 124, 255], "asphalt", collide=False),
        box("SitePad", [-6, 0.03, 4], [14, 0.04, 22], [180, 178, 170, 255], "concrete", collide=False),
    ]
    for i in range(17):
        objs.append(box(f"LaneMark{i}", [8, 0.05, -50 + i * 10], [0.2, 0.02, 4], [245, 245, 240, 255], collide=False))
    objs += edge_walls()
    for i, z in enumerate(range(-40, 120, 16)):
        objs.append(tree(f"TreeW{i}", -22 - (i % 3) * 3, z, 5 + (i % 2)))
        objs.append(tree(f"TreeE{i}", 24 + (i % 2) * 4, z + 8, 6 - (i % 2)))
        objs.append(pole(f"Pole{i}", 15, z + 4))
    return objs


HINT_SECONDS = 15  # readable seconds (the objective card down): the outrigger and crane panels reach under them


def hint_strip(text, touch):
    """A one-line hint at the bottom edge on a dark rounded strip, readable over sand and sky."""
    return [{"type": "RectTransform", "anchor": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 6],
             "size": [440, 26]},
            {"type": "Image", "color": [16, 24, 36, 190], "cornerRadius": 8},
            {"type": "Text", "text": text, "fontSize": 15, "color": [255, 255, 255, 240]},
            {"type": "ShowOnDevice", "touchScreen": touch, "shownFor": HINT_SECONDS}]


def goal_visual(meta):
    size = meta["components"][0]["size"]
    meta["components"].append({"type": "MeshRenderer", "primitive": "box", "size": size,
                               "color": [60, 220, 90, 80], "castShadows": False, "emission": True,
                               "emissionColor": [20, 120, 40, 255]})
    meta.setdefault("children", []).append(
        {"name": "Flag", "position": [size[0] / 2 - 0.3, 0, size[2] / 2 - 0.3], "children": [
            {"name": "Mast", "position": [0, 2.5, 0],
             "components": [{"type": "MeshRenderer", "primitive": "cylinder", "size": [0.12, 5, 0.12],
                             "color": [230, 230, 230, 255]}]},
            {"name": "Cloth", "position": [0.6, 4.5, 0],
             "components": [{"type": "MeshRenderer", "primitive": "box", "size": [1.2, 0.8, 0.04],
                             "color": [40, 200, 70, 255], "texture": "checker"}]}]})


def machines(carrier_at, truck_at, trailer_at):
    """The three machines. No machine wins by arriving: the loads decide (see
    hoist.furnish); each driven machine's crash sensor loses on an obstacle."""
    out = []
    for name, at in (("Carrier", carrier_at), ("Truck", truck_at), ("Trailer", trailer_at)):
        inst = {"prefab": name, "name": name, "position": at}
        if name in SENSORS:
            center, size = SENSORS[name]
            inst["children"] = [{"name": "CrashSensor", "layer": LAYER_SENSOR, "components": [
                {"type": "BoxCollider", "isTrigger": True, "center": center, "size": size},
                {"type": "ControlVehiculoMeta", "PanelWin": PANEL_WIN, "PanelLost": PANEL_LOST, "Vehiculo": name}]}]
        out.append(inst)
    return out


VIEW_OBJECTS = ("ChaseCam", "OrbitRig", "OperatorCam", "Views")


def views():
    """The player's views beside the machine camera: chase, free orbit, the operator's seat."""
    return [
        {"name": "ChaseCam", "active": False, "components": [
            {"type": "Camera", "fieldOfView": 55, "farClipPlane": 600},
            {"type": "ChaseView", "trailer": "Trailer", "truck": "Truck"}]},
        {"name": "OrbitRig", "active": False, "components": [
            {"type": "HoriPivot", "rotationSpeed": 1, "lerpSpeed": 3},
            {"type": "OrbitView", "cameraObj": "OrbitRig/OrbitCam"}], "children": [
            {"name": "OrbitCam", "components": [
                {"type": "Camera", "fieldOfView": 40, "farClipPlane": 600},
                {"type": "PinchZoom", "showGUI": False, "speed": 2, "maxOut": 55, "maxIn": 15},
                {"type": "ScopeZoom"}]}]},
        {"name": "OperatorCam", "active": False, "components": [
            {"type": "Camera", "fieldOfView": 62, "nearClipPlane": 0.1, "farClipPlane": 600},
            {"type": "OperatorView", "seat": "Carrier/Crane/CabinRail/CabinCarriage/CabinArm/Cabin"}]},
        {"name": "Views", "components": [
            {"type": "ViewSwitch", "machineCamera": "CameraRig", "machineView": "CameraRig/MainCamera",
             "chase": "ChaseCam", "orbit": "OrbitRig", "operatorView": "OperatorCam", "crane": "Carrier"}]},
    ]


def view_button():
    """At the right edge, above the brake and hook buttons and clear of the crane's load
    readout and Connect button: the next view (V, the gamepad's Back)."""
    return {"name": "ViewButton", "components": [
        {"type": "RectTransform", "anchor": [1, 0], "pivot": [1, 0], "anchoredPosition": [-30, 130], "size": [52, 52]},
        {"type": "TouchButton", "buttonName": "CambioVista", "label": "View"}]}


def level1():
    with open("scenes/Level1.json") as f:
        scene = json.load(f)
    objs = scene["objects"]
    keep = [o for o in objs if o["name"] not in ("Carrier", "Truck", "Trailer", "CanvasCompact", "CanvasTruck",
                                                 "TestCrate", "GoalMarker") + VIEW_OBJECTS
            and not o["name"].startswith(("Road", "SitePad", "LaneMark", "Tree", "Pole", "Sun", "Edge"))]
    menu = next(o for o in keep if o["name"] == "Menu")
    sym = next(c for c in menu["components"] if c["type"] == "MenuSceneSym")
    sym["canvasCompact"] = "Carrier/CanvasCompact"
    sym["canvasTruck"] = "Truck/CanvasTruck"
    for o in keep:
        if o["name"] == "Ground":  # a kilometre of yard: nobody drives off its edge
            o["components"] = [{"type": "BoxCollider", "size": [1000, 1, 1000]}]
        if o["name"] == "Meta":
            o["position"] = [8, 0, 60]  # across the road, where the tow ends
            o["layer"] = LAYER_GOAL
            if not any(c["type"] == "MeshRenderer" for c in o["components"]):
                goal_visual(o)
            # The marker the loads must reach: the middle of the goal, at the height of a
            # load's top on the trailer bed; its ring on the ground.
            o["children"] = [c for c in o["children"] if c["name"] != "GoalMarker"]
            o["children"].append({"name": "GoalMarker", "position": [0, hoist.GOAL_HEIGHT, 0], "children": [
                {"name": "Ring", "position": [0, 0.05 - hoist.GOAL_HEIGHT, 0], "components": [
                    {"type": "Decal", "shape": "ring", "size": [8, 8], "color": [60, 230, 90, 255]}]}]})
        if o["name"] == "Choque":
            o["position"][0] = 0  # on the carrier's way out of the yard: steer round it
        if o["name"] == "Choque" and not any(c["type"] == "MeshRenderer" for c in o["components"]):
            o["components"].append({"type": "MeshRenderer", "primitive": "box", "size": [6, 1.2, 0.6],
                                    "color": [250, 200, 20, 255], "texture": "hazard"})
            o["components"][-1]["size"] = o["components"][0]["size"]
            o["position"][1] = 0
        if o["name"] == "Hud":  # keep the top row clear for the machine panels
            o["children"] = [c for c in o.get("children", []) if c["name"] not in ("CrateStick", "ViewButton")]
            o["children"].append(view_button())
            if not any(c["name"] == "TouchHint" for c in o["children"]):
                o["children"].append({"name": "TouchHint"})
            for child in o.get("children", []):
                rect = next((c for c in child.get("components", []) if c["type"] == "RectTransform"), None)
                if child["name"] == "Hint":  # on a dark strip, for keyboards only
                    child["components"] = hint_strip(
                        "Hold Tab for the controls, I for the machines; Escape pauses", touch=False)
                if child["name"] == "TouchHint":
                    child["components"] = hint_strip("Tap CRANE or TRUCK to start a machine, then drive with the stick",
                                                     touch=True)
        if o["name"] == "CameraRig":
            cam = o["children"][0]
            if not cam.get("components"):
                cam["components"] = [{"type": "Camera", "fieldOfView": 55, "farClipPlane": 600},
                                     {"type": "AudioListener"}]
    rig_at = next(i for i, o in enumerate(keep) if o["name"] == "CameraRig") + 1
    keep[rig_at:rig_at] = views()
    if not any(o["name"] == "BackKey" for o in keep):  # Escape / Start: the pause button
        keep.append({"name": "BackKey", "components": [{"type": "BackButton", "button": "Hud/PauseButton"}]})
    ground_at = next(i for i, o in enumerate(keep) if o["name"] == "Ground") + 1
    keep[ground_at:ground_at] = machines([0, 0, 0], [10, 0, 0], [10, 0, -14]) + yard(None, None)
    scene = {"physics": PHYSICS, "render": RENDER, "objects": keep}
    return scene


def drive_test(level):
    """The first level without its goal and obstacle: a flat yard to drive in."""
    objs = [o for o in level["objects"] if o["name"] not in ("Meta", "Choque", "Interstitial")]
    for o in objs:
        if "prefab" in o:
            o.pop("components", None)  # no goal checks
            o.pop("children", None)
    return {"physics": level["physics"], "render": level["render"], "objects": objs}


def variant(level, number):
    """A later level: the first level's yard, panels and menus with its own layout
    (levels.py): machines, goal, obstacles and props."""
    lay = levels.LAYOUTS[number]
    scene = json.loads(json.dumps(level))
    name = f"Level{number}"
    objs = [o for o in scene["objects"] if o["name"] != "Choque"]
    for o in objs:
        if o.get("prefab") == "Carrier":
            o["position"] = [lay["carrier"][0], 0, lay["carrier"][1]]
        if o.get("prefab") == "Trailer":
            o["position"] = [levels.TRAILER_X, 0, lay["trailer"]]
        if o.get("prefab") == "Truck":
            o["position"] = [levels.TRAILER_X, 0, lay["trailer"] + levels.COUPLE_GAP]
        if o["name"] == "Meta":
            o["position"] = [levels.TRAILER_X, 0, lay["goal"]]
        for c in o.get("components", []):
            if c["type"] == "LevelsManagment":
                c["levelNumber"] = number
    text = json.dumps(objs).replace('"argument": "Level1"', f'"argument": "{name}"')
    objs = json.loads(text)
    objs += lay["props"]()
    scene["objects"] = objs
    return name, scene


if __name__ == "__main__":
    level = levelframe.without_frame(hoist.without_loads(level1()))
    scenes = [("Level1", level), ("DriveTest", drive_test(json.loads(json.dumps(level))))]
    scenes += [variant(level, n) for n in levels.LAYOUTS]
    scenes.append(("CraneTest", crane.crane_test_scene(scenes[1][1])))
    scenes = [(n, hoist.furnish(s, int(n[5:]), hoist.first_level_loads() if n == "Level1" else levels.loads(int(n[5:])))
               if n.startswith("Level") else s) for n, s in scenes]
    scenes = [(n, levelframe.frame(s, int(n[5:])) if n.startswith("Level") else s) for n, s in scenes]
    scenes.append(("HoistTest", hoist.hoist_test_scene(scenes[1][1])))
    for name, scene in scenes:
        with open(f"scenes/{name}.json", "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        print("wrote", f"scenes/{name}.json")
