#!/usr/bin/env python3
"""Writes the machine prefabs (scenes/prefabs/*.json) from their measurements.

The machines are built from the renderer's primitives at real proportions (metres,
tonnes): the crane carrier, the truck tractor and the trailer. Each prefab holds its
body, colliders, wheels and visuals, lamps, sounds and its HUD panel, and refers to its
own parts with "./" paths. Run from the project root: python3 tools/scenegen/machines.py
"""
import json
import os

import crane
import hoist
import outriggers

# Physics layers: trailers' coupling colliders, surfaces that accept loads, machines.
LAYER_COUPLING, LAYER_BED, LAYER_TRAILER, LAYER_TRUCK, LAYER_CARRIER, LAYER_FIFTH_WHEEL = 10, 11, 13, 14, 15, 16

YELLOW = [242, 178, 22, 255]
DARK_YELLOW = [196, 140, 18, 255]
GREY = [92, 96, 102, 255]
DARK = [38, 40, 44, 255]
CHROME = [190, 196, 204, 255]
GLASS = [60, 90, 120, 255]
RED = [200, 30, 30, 255]
AMBER = [255, 150, 0, 255]
WHITE_LAMP = [255, 250, 230, 255]
TRUCK_RED = [180, 28, 36, 255]
STEEL = [120, 124, 130, 255]
WOOD = [150, 106, 62, 255]


def mesh(kind, size, color, **extra):
    c = {"type": "MeshRenderer", "primitive": kind, "size": size, "color": color}
    c.update(extra)
    return c


def obj(name, position=(0, 0, 0), components=(), children=(), rotation=None, layer=None, tag=None, active=None):
    o = {"name": name, "position": list(position)}
    if rotation is not None:
        o["rotation"] = list(rotation)
    if layer is not None:
        o["layer"] = layer
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def part(name, position, kind, size, color, layer, collide=True, **extra):
    comps = [mesh(kind, size, color, **extra)]
    if collide:
        comps.append({"type": "BoxCollider", "size": size})
    return obj(name, position, comps, layer=layer)


def lamp(name, position, kind, color, on=False, **extra):
    light = {"type": "Light", "kind": kind, "color": color, "enabled": on}
    light.update(extra)
    return obj(name, position, [light, mesh("box", [0.18, 0.12, 0.05], color, emission=True, emissionColor=color)])


def road_lamps(front_z, rear_z, head_x, brake_x, turn_x, rear_y):
    """Headlights, brake, reversing and turn-signal lamps of a road vehicle, left and right."""
    lamps = []
    for side, sign in (("L", -1), ("R", 1)):
        lamps += [
            lamp("Headlight" + side, (sign * head_x, 1.0, front_z), "spot", WHITE_LAMP, range=40, spotAngle=50,
                 intensity=3),
            lamp("Brake" + side, (sign * brake_x, rear_y, rear_z), "point", RED, range=4, intensity=1.5),
            lamp("Reverse" + side, (sign * 0.8, rear_y, rear_z), "point", WHITE_LAMP, range=5, intensity=1.5),
            lamp("TurnF" + side, (sign * turn_x, 1.05, front_z - 0.05), "point", AMBER, range=3, intensity=1.5),
            lamp("TurnB" + side, (sign * turn_x, rear_y, rear_z), "point", AMBER, range=3, intensity=1.5),
        ]
    return lamps


TYRE_GRIP = {
    "forwardFriction": {"extremumSlip": 0.4, "extremumValue": 1.0, "asymptoteSlip": 0.8,
                        "asymptoteValue": 0.75, "stiffness": 1.0},
    "sidewaysFriction": {"extremumSlip": 0.25, "extremumValue": 1.0, "asymptoteSlip": 0.5,
                         "asymptoteValue": 0.75, "stiffness": 1.0}}


def axle_wheels(axles, track, radius, width, center_y, spring, damper, mass, layer, collider_name, visual_name,
                grip=None):
    """Wheel colliders and their visuals, left and right on each axle (key -> z). The names
    come from collider_name(key, side) and visual_name(key, side)."""
    wheels, visuals = [], []
    for key, z in axles.items():
        for side, x in (("L", -track), ("R", track)):
            wheel = {"type": "WheelCollider", "radius": radius, "mass": mass, "suspensionDistance": 0.3,
                     "center": [0, center_y, 0],
                     "suspensionSpring": {"spring": spring, "damper": damper, "targetPosition": 0.5}}
            wheel.update(grip or {})
            wheels.append(obj(collider_name(key, side), (x, 0, z), [wheel], layer=layer))
            visuals.append(wheel_visual(visual_name(key, side), x, z, radius, width, radius))
    return wheels, visuals


def wheel_visual(name, x, z, radius, width, y):
    return obj(name, (x, y, z), [mesh("wheel", [width, radius * 2, radius * 2], DARK)])


def hud_image(name, anchor, pos, size, color, children=(), enabled=True):
    comps = [{"type": "RectTransform", "anchor": anchor, "pivot": anchor, "anchoredPosition": pos, "size": size},
             {"type": "Image", "color": color, "cornerRadius": 6}]
    if not enabled:
        comps[1]["enabled"] = False
    return obj(name, components=comps, children=children)


def hud_text(name, anchor, pos, size, text, font=18, color=(255, 255, 255, 255), align="center"):
    return obj(name, components=[
        {"type": "RectTransform", "anchor": anchor, "pivot": anchor, "anchoredPosition": pos, "size": size},
        {"type": "Text", "text": text, "fontSize": font, "color": list(color), "alignment": align, "bold": True}])


def label(text, size, font=14):
    return obj("Label", components=[{"type": "RectTransform", "size": size},
                                    {"type": "Text", "text": text, "fontSize": font, "color": [20, 20, 20, 255],
                                     "bold": True}])


def indicator(name, pos, text):
    return hud_image(name, [0.5, 1], pos, [80, 30], [255, 255, 255, 245], [label(text, [80, 30], 14)])


def lamp_indicator(name, pos, text, color):
    """A caption that always shows, and a round lamp beside it that the game switches."""
    return obj(name + "Caption", components=[
        {"type": "RectTransform", "anchor": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": pos, "size": [104, 30]},
        {"type": "Image", "color": [16, 24, 36, 200], "cornerRadius": 6}], children=[
        obj("Caption", components=[{"type": "RectTransform", "anchor": [0, 0.5], "pivot": [0, 0.5],
                                    "anchoredPosition": [6, 0], "size": [74, 30]},
                                   {"type": "Text", "text": text, "fontSize": 14, "color": [230, 230, 230, 255],
                                    "alignment": "left", "bold": True}]),
        obj(name, components=[{"type": "RectTransform", "anchor": [1, 0.5], "pivot": [1, 0.5],
                               "anchoredPosition": [-4, 0], "size": [18, 18]},
                              {"type": "Image", "color": color, "sprite": "disc", "enabled": False}])])


def touch(name, anchor, pos, size, comp):
    return obj(name, components=[
        {"type": "RectTransform", "anchor": anchor, "pivot": anchor, "anchoredPosition": pos, "size": size}, comp])


def sound(name, clip=None, loop=False, volume=1.0):
    c = {"type": "AudioSource", "loop": loop, "volume": volume}
    if clip:
        c["clip"] = clip
    return obj(name, components=[c])


# --- The truck tractor: ~7 m long, 2.5 m wide, 3.5 m high, 7 t ---------------------------
def truck():
    L = LAYER_TRUCK
    r, width, track = 0.5, 0.4, 1.02
    axles = {"F": 2.4, "B1": -1.0, "B2": -2.35}
    center_y = 0.78  # suspension centre above the wheel object's origin
    wheels, visuals = axle_wheels(axles, track, r, width, center_y, 160000, 14000, 60, L,
                                  lambda key, side: "WheelCol" + key + side, lambda key, side: "Wheel" + key + side,
                                  grip=TYRE_GRIP)
    body = [
        part("Chassis", (0, 0.85, -0.2), "box", [1.1, 0.35, 6.6], DARK, L),
        part("Cab", (0, 2.15, 2.45), "roundedBox", [2.45, 2.3, 2.0], TRUCK_RED, L, cornerRadius=0.18),
        part("Sleeper", (0, 2.55, 1.1), "roundedBox", [2.4, 1.5, 0.8], TRUCK_RED, L, cornerRadius=0.12),
        part("Bumper", (0, 0.75, 3.5), "box", [2.5, 0.35, 0.2], CHROME, L, collide=False),
        part("Grille", (0, 1.45, 3.47), "box", [1.5, 0.9, 0.06], CHROME, L, collide=False),
        part("Windscreen", (0, 2.75, 3.46), "box", [2.2, 0.9, 0.05], GLASS, L, collide=False),
        part("FenderRear", (0, 1.08, -1.7), "box", [2.45, 0.1, 2.1], DARK, L, collide=False),
        part("FifthWheel", (0, 1.12, -1.7), "cylinder", [1.0, 0.14, 1.0], STEEL, LAYER_FIFTH_WHEEL),
        obj("TankL", (-1.05, 0.8, 0.2), [mesh("cylinder", [0.6, 1.2, 0.6], CHROME)], rotation=(90, 0, 0)),
        obj("ExhaustL", (-1.05, 3.0, 0.75), [mesh("cylinder", [0.16, 2.2, 0.16], CHROME)]),
        obj("ExhaustR", (1.05, 3.0, 0.75), [mesh("cylinder", [0.16, 2.2, 0.16], CHROME)]),
    ]
    lamps = road_lamps(front_z=3.6, rear_z=-3.45, head_x=0.9, brake_x=1.05, turn_x=1.2, rear_y=0.95)
    sounds = [sound("SwitchSound", "switch_click"), sound("TurnSound", "turn_signal", loop=True, volume=0.6),
              sound("RideSound", volume=0.7)]
    panel = truck_panel()
    comps = [
        {"type": "PhysicsBody", "mass": 7000, "drag": 0.02, "angularDrag": 0.3, "frozen": True},
        {"type": "AudioSource", "loop": True, "volume": 0.8},  # the engine
        {"type": "ZKTTruckController", "enabled": False,
         "trucRig": ".", "centerOfMass": "./CenterOfMass",
         "wheelColFL": "./WheelColFL", "wheelColFR": "./WheelColFR",
         "wheelColBL1": "./WheelColB1L", "wheelColBL2": "./WheelColB2L",
         "wheelColBR1": "./WheelColB1R", "wheelColBR2": "./WheelColB2R",
         "wheelFL": "./WheelFL", "wheelFR": "./WheelFR", "wheelBL1": "./WheelB1L", "wheelBL2": "./WheelB2L",
         "wheelBR1": "./WheelB1R", "wheelBR2": "./WheelB2R",
         "motor": 2200, "maxMotor": 22, "spotrMotor": 3200, "steer": 32, "brace": 5000, "maxBrace": 7000,
         "wheelUpKey": "PageUp", "wheelDownKey": "PageDown", "speedWheelUp": 0.15,
         "maxminWheelUp": center_y, "minWheelUp": center_y - 0.15, "maxWheelUp": center_y + 0.12,
         "wheelUpSound": "./RideSound", "clip1": "ride_motor", "clip2": "ride_stop",
         "sportMotor": "LeftShift", "braceKeye": "None", "headlightsKey": "L", "trunSignalKey": "K",
         "T": 4000, "M": 250,
         "reversBL": "./ReverseL", "reversBR": "./ReverseR", "braceBL": "./BrakeL", "braceBR": "./BrakeR",
         "headlights": ["./HeadlightL", "./HeadlightR"],
         "trunSignal": ["./TurnFL", "./TurnFR", "./TurnBL", "./TurnBR"],
         "matLight": "./LampMaterial",
         "headlightsSound": "./SwitchSound", "trunSignalSound": "./TurnSound", "motorSound": ".",
         "turnSignalIm": "./CanvasTruck/Indicators/Turn", "lightIm": "./CanvasTruck/Indicators/Lights",
         "brakeIm": "./CanvasTruck/Indicators/Brake", "connectedImGreen": "./CanvasTruck/Indicators/CanCoupleCaption/CanCouple",
         "speedTruck": "./CanvasTruck/Speed/Value", "rayTruck": "./CouplingPoint", "trailerScript": ["Trailer"]},
    ]
    children = body + wheels + visuals + lamps + sounds + [
        obj("LampMaterial", components=[{"type": "Material", "color": WHITE_LAMP, "emissionColor": WHITE_LAMP}]),
        obj("CenterOfMass", (0, 1.0, 0.3)),
        obj("CouplingPoint", (0, 1.2, -1.7)),
        panel]
    return obj("Truck", components=comps, children=children, layer=L)


def drive_panel(name, stick_h, stick_v, brake, extra=()):
    return [
        touch("Drive", [0, 0], [20, 20], [150, 150],
              {"type": "TouchStick", "horizontalAxis": stick_h, "verticalAxis": stick_v, "label": "Drive"}),
        touch("Brake", [1, 0], [-20, 20], [92, 92], {"type": "TouchButton", "buttonName": brake, "label": "Brake"}),
    ] + list(extra)


def truck_panel():
    return obj("CanvasTruck", components=[{"type": "Canvas", "referenceSize": [800, 400], "sortOrder": 1,
                                           "enabled": False}], children=[
        hud_image("Speed", [0.5, 1], [0, -70], [120, 44], [16, 24, 36, 200], [
            hud_text("Value", [0.5, 0.5], [-14, 0], [70, 40], "0", 26),
            hud_text("Unit", [1, 0.5], [-6, -6], [40, 20], "km/h", 14)]),
        obj("Indicators", components=[{"type": "RectTransform", "anchor": [0.5, 1], "pivot": [0.5, 1],
                                       "anchoredPosition": [0, -120], "size": [440, 34]}], children=[
            indicator("Lights", [-200, 0], "LIGHT"), indicator("Turn", [-112, 0], "TURN"),
            indicator("Brake", [-24, 0], "BRAKE"),
            lamp_indicator("CanCouple", [76, 0], "HITCH", [72, 255, 76, 245]),
            lamp_indicator("Coupled", [188, 0], "COUPLED", [255, 255, 255, 245])]),
    ] + drive_panel("Drive", "HoriManejoTr", "VertiManejoTr", "frenoTr", [
        touch("Couple", [1, 0], [-124, 20], [92, 92], {"type": "TouchButton", "buttonName": "Acoplado",
                                                      "label": "Couple"})]))


# --- The trailer: ~12 m long, 2.5 m wide, 3 axles at the rear, 6 t -----------------------
def trailer(truck_path, menu_path):
    L = LAYER_TRAILER
    r, width, track = 0.5, 0.4, 1.02
    axles = {"1": -3.3, "2": -4.6, "3": -5.9}
    center_y = 0.72
    wheels, visuals = axle_wheels(axles, track, r, width, center_y, 140000, 12000, 60, L,
                                  lambda key, side: f"WheelCol{side}{key}", lambda key, side: f"Wheel{side}{key}")
    body = [
        obj("Bed", (0, 1.5, 0), [mesh("box", [2.5, 0.3, 12.0], STEEL), {"type": "BoxCollider", "size": [2.5, 0.3, 12.0]}],
            layer=LAYER_BED, tag="OnCargoTrailer"),
        obj("Deck", (0, 1.66, 0), [mesh("box", [2.4, 0.04, 11.9], WOOD, texture="wood")], layer=LAYER_BED),
        part("FrameL", (-0.5, 1.2, -0.5), "box", [0.2, 0.35, 11.0], DARK, L, collide=False),
        part("FrameR", (0.5, 1.2, -0.5), "box", [0.2, 0.35, 11.0], DARK, L, collide=False),
        part("Headboard", (0, 2.1, 5.95), "box", [2.5, 0.9, 0.1], STEEL, L),
        obj("Kingpin", (0, 1.3, 4.8), [mesh("cylinder", [0.3, 0.1, 0.3], CHROME),
                                       {"type": "BoxCollider", "size": [0.9, 0.08, 1.2]}], layer=LAYER_COUPLING),
        obj("LandingGear", (0, 0.62, 1.6), [mesh("box", [2.0, 1.24, 0.2], DARK),
                                            {"type": "BoxCollider", "size": [2.0, 1.24, 0.3], "friction": 1.0}],
            layer=L),
        obj("Det2", (-1.2, 1.2, -2.0), [mesh("box", [0.1, 0.5, 0.8], YELLOW)]),
        obj("Det4", (1.2, 1.2, -2.0), [mesh("box", [0.1, 0.5, 0.8], YELLOW)]),
        obj("Det2Stowed", (-1.2, 1.2, -2.0)), obj("Det4Stowed", (1.2, 1.2, -2.0)),
        obj("Det2Parked", (-1.2, 0.35, -2.0), rotation=(0, 0, 90)),
        obj("Det4Parked", (1.2, 0.35, -2.0), rotation=(0, 0, -90)),
    ]
    lamps = [
        lamp("BrakeL", (-1.1, 1.2, -6.05), "point", RED, range=4, intensity=1.5),
        lamp("BrakeR", (1.1, 1.2, -6.05), "point", RED, range=4, intensity=1.5),
        lamp("ReverseL", (-0.8, 1.2, -6.05), "point", WHITE_LAMP, range=5, intensity=1.5),
        lamp("ReverseR", (0.8, 1.2, -6.05), "point", WHITE_LAMP, range=5, intensity=1.5),
        lamp("TurnL", (-1.25, 1.2, -6.05), "point", AMBER, range=3, intensity=1.5),
        lamp("TurnR", (1.25, 1.2, -6.05), "point", AMBER, range=3, intensity=1.5),
    ]
    comps = [
        {"type": "PhysicsBody", "mass": 6000, "drag": 0.02, "angularDrag": 0.3},
        {"type": "ZKTTrailer", "enabled": False, "mScript": menu_path,
         "wColL1": "./WheelColL1", "wColL2": "./WheelColL2", "wColL3": "./WheelColL3",
         "wColR1": "./WheelColR1", "wColR2": "./WheelColR2", "wColR3": "./WheelColR3",
         "wTransformL1": "./WheelL1", "wTransformL2": "./WheelL2", "wTransformL3": "./WheelL3",
         "wTransformR1": "./WheelR1", "wTransformR2": "./WheelR2", "wTransformR3": "./WheelR3",
         "rigTrailer": ".", "centerOfMass": "./CenterOfMass", "motorTrailer": 0,
         "reversL": "./ReverseL", "reversR": "./ReverseR", "braceL": "./BrakeL", "braceR": "./BrakeR",
         "trunSignalL": "./TurnL", "trunSignalR": "./TurnR",
         "supoortTransform": "./LandingGear", "supoortFor": 0.62, "supoortBack": 1.0, "speedSupoort": 0.25,
         "connected": "U", "truck": truck_path, "soundTrailer": "./CouplingSound",
         "pointDet2Trailer": "./Det2Stowed", "pointDet4Trailer": "./Det4Stowed",
         "pointDet2Wheel": "./Det2Parked", "pointDet4Wheel": "./Det4Parked",
         "det2": "./Det2", "det4": "./Det4", "connectedImWhite": truck_path + "/CanvasTruck/Indicators/CoupledCaption/Coupled"},
    ]
    children = body + wheels + visuals + lamps + [sound("CouplingSound", "coupling_clunk"),
                                                  obj("CenterOfMass", (0, 1.2, -1.0))]
    return obj("Trailer", components=comps, children=children, layer=L)


# --- The crane carrier: ~9 m long, 2.5 m wide, 3.4 m high, 12 t --------------------------
def carrier():
    L = LAYER_CARRIER
    r, width, track = 0.55, 0.45, 1.05
    axles = {"1": 2.9, "2": 1.5, "3": -2.6}
    center_y = 0.85
    wheels, visuals = axle_wheels(axles, track, r, width, center_y, 260000, 22000, 80, L,
                                  lambda key, side: f"WheelCol{side}{key}", lambda key, side: f"Wheel{side}{key}")
    body = [
        part("Chassis", (0, 1.15, 0), "box", [2.3, 0.7, 8.6], GREY, L),
        part("Cab", (0, 2.05, 3.55), "roundedBox", [2.5, 1.5, 1.9], YELLOW, L, cornerRadius=0.15),
        part("CabGlass", (0, 2.3, 4.51), "box", [2.2, 0.7, 0.04], GLASS, L, collide=False),
        part("Deck", (0, 1.6, -1.4), "box", [2.5, 0.2, 5.6], DARK_YELLOW, L),
        part("Bumper", (0, 0.75, 4.45), "box", [2.5, 0.3, 0.15], DARK, L, collide=False),
    ]
    lamps = road_lamps(front_z=4.55, rear_z=-4.32, head_x=0.95, brake_x=1.1, turn_x=1.22, rear_y=1.0)
    sounds = [sound("SwitchSound", "switch_click"), sound("TurnSound", "turn_signal", loop=True, volume=0.6)]
    panel = obj("CanvasCompact", components=[{"type": "Canvas", "referenceSize": [800, 400], "sortOrder": 1,
                                              "enabled": False}], children=[
        hud_image("Speed", [0.5, 1], [0, -70], [120, 44], [16, 24, 36, 200], [
            hud_text("Value", [0.5, 0.5], [-14, 0], [70, 40], "0", 26),
            hud_text("Unit", [1, 0.5], [-6, -6], [40, 20], "km/h", 14)]),
        obj("Indicators", components=[{"type": "RectTransform", "anchor": [0.5, 1], "pivot": [0.5, 1],
                                       "anchoredPosition": [0, -120], "size": [264, 34]}], children=[
            indicator("Lights", [-88, 0], "LIGHT"), indicator("Turn", [0, 0], "TURN"),
            indicator("Brake", [88, 0], "BRAKE")]),
        obj("PanelManejo", children=drive_panel("Drive", "HoriManejo", "VertiManejo", "freno")),
    ])
    comps = [
        {"type": "PhysicsBody", "mass": 12000, "drag": 0.02, "angularDrag": 0.3},
        {"type": "AudioSource", "loop": True, "volume": 0.8},  # the engine
        {"type": "ZKTCompactCar", "enabled": False, "rigCrane": ".", "centerOfMassObj": "./CenterOfMass",
         "trunSignalKey": "K", "headlightsKey": "L", "matLight": "./LampMaterial",
         "wColL1": "./WheelColL1", "wColL2": "./WheelColL2", "wColL3": "./WheelColL3",
         "wColR1": "./WheelColR1", "wColR2": "./WheelColR2", "wColR3": "./WheelColR3",
         "wTransL1": "./WheelL1", "wTransL2": "./WheelL2", "wTransL3": "./WheelL3",
         "wTransR1": "./WheelR1", "wTransR2": "./WheelR2", "wTransR3": "./WheelR3",
         "sportKey": "LeftShift", "motor": 1300, "maxMotor": 12.5, "spotrMotor": 2000,
         "steerFor": 24, "steerBack": 12, "braceKeye": "None", "brace": 0, "maxBrace": 9000, "T": 0, "M": 0,
         "brakeIm": "./CanvasCompact/Indicators/Brake", "trunSignalIm": "./CanvasCompact/Indicators/Turn",
         "speedCraneText": "./CanvasCompact/Speed/Value", "lightIm": "./CanvasCompact/Indicators/Lights",
         "brakeLightL": "./BrakeL", "brakeLightR": "./BrakeR", "reversLightL": "./ReverseL",
         "reversLightR": "./ReverseR", "headlightsFL": "./HeadlightL", "headlightsFR": "./HeadlightR",
         "trunSignal": ["./TurnFL", "./TurnFR", "./TurnBL", "./TurnBR"],
         "headlightsSound": "./SwitchSound", "trunSignalSound": "./TurnSound", "motorSound": "."},
        {"type": "ZKTCompactCrane", "enabled": False},
        {"type": "ZKTCompactSupport", "enabled": False},
    ]
    children = body + wheels + visuals + lamps + sounds + [
        obj("LampMaterial", components=[{"type": "Material", "color": WHITE_LAMP, "emissionColor": WHITE_LAMP}]),
        obj("CenterOfMass", (0, 1.0, 0.4)),
        panel]
    carrier = obj("Carrier", components=comps, children=children, layer=L)
    carrier = crane.add_to_carrier(carrier, {"obj": obj, "mesh": mesh, "lamp": lamp, "layer": L})
    carrier = hoist.add_to_carrier(carrier, {"obj": obj, "mesh": mesh, "sound": sound})
    return outriggers.add_to_carrier(carrier, L)


def write(name, prefab):
    path = os.path.join("scenes", "prefabs", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(prefab, f, indent=1)
        f.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    write("Carrier", carrier())
    write("Truck", truck())
    write("Trailer", trailer("Truck", "Menu"))
