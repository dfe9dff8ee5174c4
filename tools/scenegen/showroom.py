#!/usr/bin/env python3
"""Writes the two showroom scenes, SetUpSample and SetUpSphereOrbit.

The crane carrier and the truck with its trailer stand on a round dais in a sunken,
well-lit yard, as static display pieces made from the machine prefabs (their looks
and colliders, without drive, sound or panels). The camera rigs differ: pan and tilt
with tuning sliders in one, the sphere orbit in the other; both zoom with a pinch,
the wheel and the scope, and turn slowly when left alone. Run from the project root
after the machine prefabs change.
"""
import json

DISPLAY_DROP = {"PhysicsBody", "WheelCollider", "AudioSource", "ZKTCompactCar", "ZKTCompactCrane",
                "ZKTCompactSupport", "ZKTCompactHook", "ZKTTruckController", "ZKTTrailer",
                "LoadMomentReadout", "CraneSound", "HookStandIn"}
FLOOR = -1.5  # the yard floor; the dais top is at 0


def display_piece(prefab, name, position, yaw):
    """A machine prefab as a static piece: no body, drive, sound or panel."""
    with open(f"scenes/prefabs/{prefab}.json") as f:
        text = f.read().replace('"./', f'"{name}/')  # inside-prefab paths become scene paths
    root = json.loads(text)

    def strip(o):
        o["components"] = [c for c in o.get("components", []) if c["type"] not in DISPLAY_DROP]
        o["children"] = [strip(c) for c in o.get("children", []) if not c["name"].startswith("Canvas")]
        return o

    root = strip(root)
    root.update({"name": name, "position": position, "rotation": [0, yaw, 0]})
    return root


def mesh(name, pos, primitive, size, color, **extra):
    m = {"type": "MeshRenderer", "primitive": primitive, "size": size, "color": color}
    m.update(extra)
    return {"name": name, "position": pos, "components": [m]}


def lamp_post(i, x, z):
    return {"name": f"LampPost{i}", "position": [x, FLOOR, z], "children": [
        mesh("Post", [0, 4, 0], "cylinder", [0.22, 8, 0.22], [60, 60, 66, 255], metalness=0.7),
        {"name": "Lamp", "position": [0, 8.1, 0], "components": [
            {"type": "Light", "kind": "point", "color": [255, 236, 200, 255], "intensity": 2.2, "range": 26},
            {"type": "MeshRenderer", "primitive": "sphere", "size": [0.6, 0.6, 0.6], "color": [255, 244, 214, 255],
             "emission": True, "emissionColor": [255, 236, 200, 255]}]}]}


def yard():
    objs = [
        {"name": "Sun", "rotation": [48, -30, 0],
         "components": [{"type": "Light", "kind": "directional", "intensity": 1.1, "shadows": True}]},
        {"name": "Dais", "position": [0, -0.75, 0], "components": [
            {"type": "MeshRenderer", "primitive": "cylinder", "size": [30, 1.5, 30], "color": [205, 204, 198, 255],
             "texture": "concrete", "uvScale": [0.2, 0.2], "segments": 64},
            {"type": "BoxCollider", "size": [21, 1.5, 21]}]},
        mesh("Turntable", [0, 0.03, 0], "cylinder", [24, 0.06, 24], [120, 124, 130, 255], metalness=0.6,
             roughness=0.4, segments=64),
        mesh("TurntableRim", [0, 0.02, 0], "cylinder", [25, 0.04, 25], [250, 190, 20, 255], segments=64),
        {"name": "Floor", "position": [0, FLOOR - 0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    ]
    for i, (x, z) in enumerate([(-22, -22), (22, -22), (-22, 22), (22, 22)]):
        objs.append(lamp_post(i, x, z))
    for i, (x, z) in enumerate([(-9, 8), (-7.6, 9.2), (9.5, -8.5)]):
        objs.append(mesh(f"Crate{i}", [x, 0.5, z], "box", [1.2, 1, 1.2], [190, 140, 80, 255], texture="wood"))
    for i in range(6):
        objs.append(mesh(f"Cone{i}", [-3 + i * 1.6, 0.35, 11.5], "cone", [0.45, 0.7, 0.45], [250, 110, 20, 255]))
    objs += [
        display_piece("Carrier", "Carrier", [-5, 0, 0.5], 15),
        display_piece("Truck", "Truck", [5.2, 0, 4.5], -8),
        display_piece("Trailer", "Trailer", [6.2, 0, -2.7], -8),
    ]
    return objs


def back_button():
    """Top left: back to the main menu."""
    return {"name": "Hud", "components": [{"type": "Canvas", "referenceSize": [800, 400]}], "children": [
        {"name": "Menu", "components": [{"type": "MenuManagerF"}]},
        {"name": "Back", "components": [
            {"type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "anchoredPosition": [16, 16], "size": [110, 48]},
            {"type": "Image", "color": [255, 185, 0, 255], "cornerRadius": 10},
            {"type": "Button", "onClick": [{"target": "Hud/Menu", "component": "MenuManagerF",
                                            "operation": "BtnSimpleLoadScene", "argument": "MainMenu"}]}],
         "children": [{"name": "Label", "components": [
             {"type": "RectTransform", "size": [110, 48]},
             {"type": "Text", "text": "Menu", "fontSize": 20, "color": [20, 20, 20, 255], "bold": True}]}]}]}


def zooms():
    return [{"type": "PinchZoom", "speed": 3, "maxOut": 40, "maxIn": 15},
            {"type": "ScopeZoom", "MaxIn": 15, "scopeZoomSpeed": 0.75}]


def pan_rig():
    """Pan and tilt: the pivot turns sideways, the camera moves up and down and tilts near its limits."""
    return {"name": "CameraRig", "rotation": [0, 150, 0], "components": [
        {"type": "HoriPivot", "rotationSpeed": 1.2, "lerpSpeed": 3},
        {"type": "AutoRotate", "rotationSpeed": 0.12}], "children": [
        {"name": "MainCamera", "tag": "MainCamera", "position": [0, 7, -26], "rotation": [13, 0, 0], "components": [
            {"type": "Camera", "fieldOfView": 40, "farClipPlane": 600},
            {"type": "VertPivot", "cameraTopLimit": 50, "cameraBottomLimit": 0, "thresholdTop": 25,
             "thresholdBottom": 2, "moveSpeed": 0.15, "rotationSpeed": 0.6, "lerpSpeed": 3}] + zooms() +
            [{"type": "AudioListener"}]}]}


def sphere_rig():
    """Sphere orbit: the pivot tilts and turns, the camera stands off it; a turntable above turns when idle."""
    return {"name": "CameraRig", "position": [0, 2.5, 0], "rotation": [0, 150, 0], "components": [
        {"type": "AutoRotate", "rotationSpeed": 0.12}], "children": [
        {"name": "SpherePivot", "rotation": [24, 0, 0], "components": [
            {"type": "VertPivot_Sphere", "rotationSpeed": 1.2, "lerpSpeed": 3, "minimumTilt": -20,
             "maximumTilt": 30}], "children": [
            {"name": "MainCamera", "tag": "MainCamera", "position": [0, 0, -26], "components": [
                {"type": "Camera", "fieldOfView": 40, "farClipPlane": 600}] + zooms() +
                [{"type": "AudioListener"}]}]}]}


RENDER = {"sky": {"zenith": [80, 146, 222, 255], "horizon": [214, 230, 242, 255], "ambient": 1.15},
          "ground": {"height": FLOOR, "texture": "concrete", "tileMetres": 8, "color": [176, 176, 172, 255]}}

if __name__ == "__main__":
    for name, rig in (("SetUpSample", pan_rig()), ("SetUpSphereOrbit", sphere_rig())):
        scene = {"render": RENDER, "objects": yard() + [rig, back_button()]}
        with open(f"scenes/{name}.json", "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        print("wrote", f"scenes/{name}.json")
