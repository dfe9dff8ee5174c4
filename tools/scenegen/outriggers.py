"""The crane carrier's four outriggers: scene parts, the ZKTCompactSupport settings and
the outrigger panel PanelPatas. Used by machines.py; every path is relative to the
carrier's root ("./...").

Each corner has a box that slides sideways out of a housing across the chassis (the
beam), a jack cylinder at the beam's outer end whose ram and foot move down (the jack),
and a loose timber ground pad that rides in a stowage place on the carrier or sits under
the foot. The feet and the pads carry colliders of the carrier's own body, so four jacks
pressed onto the ground lift the carrier off its wheels.
"""

YELLOW = [242, 178, 22, 255]
DARK = [38, 40, 44, 255]
CHROME = [190, 196, 204, 255]
WOOD = [150, 106, 62, 255]
AMBER = [255, 185, 0, 255]  # a corner left out; green when picked (the component colours it)

CORNERS = ("FL", "FR", "BL", "BR")
BEAM_Y = 1.0              # beam centre above the carrier's origin, metres
BEAM_SIZE = [1.24, 0.26, 0.32]
BEAM_IN = 0.62            # |local x| of a retracted beam: flush inside its housing
BEAM_TRAVEL = 1.6         # metres each beam slides out (outrigger span ~5.5 m)
JACK_AT = 0.5             # the jack sits this far out from the beam's centre
JACK_TRAVEL = 0.6         # metres the ram goes down: the wheels come clear by ~0.2 m on pads
FOOT_Y = -0.45            # foot plate centre below the ram's origin
FOOT = [0.4, 0.08, 0.4]
PAD = [0.5, 0.1, 0.5]     # a square timber pad
FRONT_Z, BACK_Z = 2.2, -4.0   # the housings across the chassis: between axles 1 and 2, behind axle 3
REAR_FACE_Z = -4.3        # the chassis's rear face, where the back pads are racked
SPEED = 0.2               # local units per second: beams out in 8 s, jacks down in 3 s


def _obj(name, position=(0, 0, 0), components=(), children=(), rotation=None, layer=None, active=None):
    o = {"name": name, "position": list(position)}
    if rotation is not None:
        o["rotation"] = list(rotation)
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def _mesh(kind, size, color, **extra):
    c = {"type": "MeshRenderer", "primitive": kind, "size": size, "color": color}
    c.update(extra)
    return c


def _side(corner):
    return -1 if corner.endswith("L") else 1


def parts(layer):
    """The housings, beams, jacks, pads and reference points, as children of the carrier."""
    out = []
    for key, z in (("F", FRONT_Z), ("B", BACK_Z)):
        out.append(_obj("OutriggerBox" + key, (0, BEAM_Y, z),
                        [_mesh("box", [2.5, 0.32, 0.38], DARK)], layer=layer))
    for corner in CORNERS:
        s = _side(corner)
        z = FRONT_Z if corner.startswith("F") else BACK_Z
        foot = _obj("Foot" + corner, (0, FOOT_Y, 0), [_mesh("box", FOOT, DARK), {"type": "BoxCollider", "size": FOOT}],
                    layer=layer)
        ram = _obj("Ram" + corner, (0, 0.1, 0), [_mesh("cylinder", [0.18, 1.1, 0.18], CHROME, metalness=0.7)],
                   layer=layer)
        under = _obj("PadPoint" + corner, (0, FOOT_Y - FOOT[1] / 2 - PAD[1] / 2, 0))
        jack = _obj("Lift" + corner, (s * JACK_AT, 0, 0), children=[ram, foot, under], layer=layer)
        cylinder = _obj("JackCylinder" + corner, (s * JACK_AT, 0.2, 0),
                        [_mesh("cylinder", [0.3, 1.0, 0.3], YELLOW)], layer=layer)
        beam = _obj("Beam" + corner, (s * BEAM_IN, BEAM_Y, z),
                    [_mesh("box", BEAM_SIZE, YELLOW, texture="hazard")], [cylinder, jack], layer=layer)
        if corner.startswith("F"):  # lying flat on the chassis, over the front housing
            stow = _obj("PadStow" + corner, (s * 0.7, 1.5 + PAD[1] / 2, FRONT_Z))
        else:  # standing in a rack on the chassis's rear face
            stow = _obj("PadStow" + corner, (s * 0.4, 1.0, REAR_FACE_Z - PAD[1] / 2), rotation=(90, 0, 0))
        stow["children"] = [_obj("Pad" + corner, (0, 0, 0), [_mesh("box", PAD, WOOD, texture="wood"),
                                                             {"type": "BoxCollider", "size": PAD}], layer=layer)]
        out += [beam, stow, _obj("BeamRef" + corner, (s * BEAM_IN, BEAM_Y, z))]
    return out


def add_to_carrier(carrier, layer):
    """Puts the outriggers onto the carrier prefab (after the crane, whose control group
    PanelPatas they fill): parts, the component with its sounds, the panel."""
    carrier["children"] += parts(layer) + sounds()
    canvas = next(c for c in carrier["children"] if c["name"] == "CanvasCompact")
    patas = next(c for c in canvas["children"] if c["name"] == "PanelPatas")
    fill_panel(patas)
    comps = carrier["components"]
    at = next(i for i, c in enumerate(comps) if c["type"] == "ZKTCompactSupport")
    comps[at:at + 1] = [component("./CanvasCompact/PanelPatas"), sound_component()]
    return carrier


def component(panel_path):
    """The ZKTCompactSupport settings (switched on by the machine selector)."""
    c = {"type": "ZKTCompactSupport", "enabled": False, "speedSupport": SPEED,
         "forKey": "A", "supportForward": "A"}  # the crane's panel: its chord is the retract key
    for corner in CORNERS:
        s = _side(corner)
        c.update({
            "light" + corner: f"{panel_path}/Corners/{corner}/Lamp", corner: f"{panel_path}/Corners/{corner}",
            "support" + corner: "./Beam" + corner,
            "minSupport" + corner: s * BEAM_IN, "maxSupport" + corner: s * (BEAM_IN + BEAM_TRAVEL),
            "lift" + corner: f"./Beam{corner}/Lift{corner}", "minLift" + corner: 0.0,
            "maxLift" + corner: -JACK_TRAVEL,
            "supportDet" + corner: f"./PadStow{corner}/Pad{corner}", "pointCrane" + corner: "./PadStow" + corner,
            "pointLift" + corner: f"./Beam{corner}/Lift{corner}/PadPoint{corner}",
            "disSupport_" + corner: "./BeamRef" + corner})
    return c


def sounds():
    """The outriggers' hydraulic motor and pad thud, and what plays them."""
    return [_obj("OutriggerMotorSound", components=[{"type": "AudioSource", "clip": "outrigger_motor", "loop": True,
                                                     "volume": 0.7}]),
            _obj("OutriggerStopSound", components=[{"type": "AudioSource", "clip": "outrigger_stop", "volume": 0.7}]),
            _obj("PadSound", components=[{"type": "AudioSource", "clip": "pad_thud", "volume": 0.9}])]


def sound_component():
    return {"type": "OutriggerSounds", "motor": "./OutriggerMotorSound", "stop": "./OutriggerStopSound",
            "pad": "./PadSound"}


# --- The outrigger panel (800x400 layout units, bottom left) ----------------------------
def _rect(anchor, pos, size, pivot=None):
    return {"type": "RectTransform", "anchor": anchor, "pivot": pivot or anchor, "anchoredPosition": pos,
            "size": size}


def _text(name, anchor, pos, size, text, font=16, color=(240, 240, 240, 255)):
    return _obj(name, components=[_rect(anchor, pos, size),
                                  {"type": "Text", "text": text, "fontSize": font, "color": list(color),
                                   "bold": True}])


def _corner_button(corner, anchor, pos, carrier_path):
    """A corner button: its caption, and its lamp in the outer corner, clear of the centre
    where a finger presses."""
    lamp_anchor = [anchor[0], anchor[1]]
    lamp_pos = [6 if anchor[0] == 0 else -6, -6 if anchor[1] == 1 else 6]
    return _obj(corner, components=[
        _rect(anchor, pos, [56, 56]),
        {"type": "Image", "color": [46, 52, 62, 235], "cornerRadius": 10},
        {"type": "Button", "onClick": [{"target": carrier_path, "component": "ZKTCompactSupport",
                                        "operation": "Button" + corner}]}], children=[
        _text("Label", [0.5, 0.5], [0, 0], [56, 24], corner, 18),
        _obj("Lamp", components=[_rect(lamp_anchor, lamp_pos, [14, 14]),
                                 {"type": "Image", "color": AMBER, "sprite": "disc"}])])


def fill_panel(patas, carrier_path="."):
    """PanelPatas: the corner picker (a top view of the carrier with a button at each
    corner), the beam and jack pads and the pad button, bottom left. The crane shows it
    while powered; at 16:9 it leaves room for the cabin buttons at the right."""
    corners = _obj("Corners", components=[_rect([0, 0], [0, 0], [140, 186]),
                                         {"type": "Image", "color": [16, 24, 36, 200], "cornerRadius": 12}],
                   children=[
        _text("Front", [0.5, 1], [0, -3], [140, 20], "FRONT", 14, (200, 210, 220, 255)),
        _obj("Carrier", components=[_rect([0.5, 0.5], [0, -8], [36, 146]),
                                    {"type": "Image", "color": [92, 96, 102, 255], "cornerRadius": 6}], children=[
            _obj("Cab", components=[_rect([0.5, 1], [0, 0], [36, 26]),
                                    {"type": "Image", "color": YELLOW, "cornerRadius": 6}])]),
        _corner_button("FL", [0, 1], [6, -24], carrier_path),
        _corner_button("FR", [1, 1], [-6, -24], carrier_path),
        _corner_button("BL", [0, 0], [6, 6], carrier_path),
        _corner_button("BR", [1, 0], [-6, 6], carrier_path)])
    beams = _obj("Beams", components=[_rect([0, 0], [150, 0], [150, 64]),
                                      {"type": "TouchAxis", "axisName": "HorizPatas", "orientation": "horizontal",
                                       "label": "BEAMS"}])
    jacks = _obj("Jacks", components=[_rect([0, 0], [310, 0], [60, 164]),
                                      {"type": "TouchAxis", "axisName": "VertiPatas", "orientation": "vertical",
                                       "label": "JACKS"}])
    pads = _obj("Pads", components=[_rect([0, 0], [185, 86], [80, 80]),
                                    {"type": "TouchButton", "buttonName": "ButtonU", "label": "PADS"}])
    hints = [_text("In", [0, 0], [150, 66], [40, 18], "IN", 14), _text("Out", [0, 0], [262, 66], [40, 18], "OUT", 14)]
    patas["components"] = [_rect([0, 0], [12, 12], [370, 186])]
    patas["children"] = [corners, beams, jacks, pads] + hints
