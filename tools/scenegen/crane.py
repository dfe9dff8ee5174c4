"""The crane superstructure on the carrier: scene objects, its settings and its panel.

Objects (paths below the carrier's root, "./"):
  SlewRing                       fixed ring on the deck
  Crane                          turntable, turns about its up axis (rotCrane)
    Crane/BoomPivot              boom pivot, turns about its left axis (arrowUp)
      .../BoomBase               fixed outer boom section, with the length marker LengthMark
      .../BoomBase/Section1 .. Section1/Section2/Section3/Section4   the telescopic sections (arrow1..4)
      .../Section4/BoomHead      boom head with its sheaves
      .../Section4/BoomHead/HookPoint   where the hook's rope hangs from; LengthMarkHead beside it
    Crane/CabinRail/CabinCarriage               sliding carriage (arrowCabinFor)
    Crane/CabinRail/CabinCarriage/CabinArm      tilting arm (arrowCabin)
    Crane/CabinRail/CabinCarriage/CabinArm/Cabin   operator cabin (cabin)
    Crane/LiftBarrelL, LiftBarrelR, CabinCarriage/TiltBarrel   cylinder barrels; their rods on the boom and arm
    Crane/Drum1, Crane/Drum2     hoist drums (rotCable1, rotCable2); Crane/Beacon1, Beacon2 crane lights
  BoomStand                      boom rest stand on the deck, folds back while powered
  CanvasCompact/CranePanel, LoadPanel, InfoStrip   operator panel, load-moment readout, message strip
  CanvasCompact/PanelPatas, PanelBotonHook, PanelPluma   control groups (the outriggers and hook add theirs);
                                 PanelBotonHook holds the hook's "ButtonHook", the cabin buttons and "RotIzq"

Speeds (near a real compact truck crane): slew 14.4 deg/s (25 s a turn, 2.4 rpm); boom 0 to 78 degrees
at 2 deg/s (39 s); four sections of 4.75 m each at 0.35 m/s (54 s fully out, 9.6 m to 28.6 m).
"""
YELLOW = [242, 178, 22, 255]
SECTION_COLORS = [[236, 170, 20, 255], [222, 158, 18, 255], [206, 146, 16, 255], [190, 134, 14, 255],
                  [174, 122, 12, 255]]
DARK = [38, 40, 44, 255]
STEEL = [150, 154, 160, 255]
CHROME = [200, 204, 210, 255]
RED = [200, 30, 30, 255]
GLASS = [60, 90, 120, 255]
AMBER = [255, 150, 0, 255]
WHITE_LAMP = [255, 250, 230, 255]
PANEL = [16, 24, 36, 200]
TEXT = [235, 235, 235, 255]

# Turntable on the carrier's rear deck; the slewing axis at z -2.4.
RING_AT = (0, 1.8, -2.4)
CRANE_AT = (0, 1.9, -2.4)
PIVOT_AT = (-0.25, 1.45, -0.9)      # on the turntable
BASE_LENGTH = 9.0
SECTION_STEP = 0.1                  # each section 0.1 m shorter than the one around it
SECTION_IN = 0.25                   # rear of a retracted section ahead of its parent's rear
SECTION_TRAVEL = 4.75
SECTION_SIZES = [(0.78, 0.82), (0.68, 0.71), (0.58, 0.60), (0.49, 0.50), (0.40, 0.41)]
BASE_REAR = -0.4                    # base section's rear behind the pivot
HEAD_HOOK = (0, -0.45, 0.5)         # hook point on the boom head, from the front of section 4
LIFT_BARREL_AT = (0.35, 0.0)        # turntable (y, z) of the boom lift cylinders' barrel mounts
LIFT_ROD_ON_BASE = (-0.41, 3.4)     # base-section (y, z) of their rod mounts
LIFT_X = (-0.25 - 0.26, -0.25 + 0.26)
RAIL_AT = (0.95, 0.5, -2.6)         # cabin rail on the turntable; carriage z from 2.2 to 3.0 on it
CARRIAGE_FRONT, CARRIAGE_BACK = 3.0, 2.2
STAND_AT = (-0.25, 1.5, 2.1)        # boom rest stand on the chassis, behind the cab


def section_length(i):
    return BASE_LENGTH - SECTION_STEP * i


def retracted_head_z():
    """The hook point's z in the base section's frame with every section in."""
    return SECTION_IN * 4 + section_length(4) + HEAD_HOOK[2]


def crane_objects(h):
    """The turntable with the boom and cabin, the slewing ring and the boom stand. `h` holds
    the generator's helpers (obj, mesh, lamp) and the carrier's layer."""
    obj, mesh = h["obj"], h["mesh"]
    L = h["layer"]

    def box(name, pos, size, color, collide=False, **extra):
        comps = [mesh("box", size, color, **extra)]
        if collide:
            comps.append({"type": "BoxCollider", "size": size})
        return obj(name, pos, comps, layer=L)

    def cylinder_x(name, pos, dia, width, color):
        return obj(name, pos, [mesh("cylinder", [dia, width, dia], color)], rotation=(0, 0, 90))

    # Each cylinder: barrel and rod face each other; the visuals run along their +z.
    def barrel(name, pos, length, dia):
        return obj(name, pos, children=[obj("Tube", (0, 0, length / 2), [mesh("cylinder", [dia, length, dia], DARK)],
                                            rotation=(90, 0, 0))])

    def rod(name, pos, length, dia):
        return obj(name, pos, children=[obj("Shaft", (0, 0, length / 2), [mesh("cylinder", [dia, length, dia], CHROME)],
                                            rotation=(90, 0, 0))])

    # --- Boom: base section on the pivot, four sections each inside the one before ---
    head = obj("BoomHead", (0, 0, section_length(4)), children=[
        box("HeadBlock", (0, -0.05, 0.25), [0.5, 0.7, 0.6], RED),
        cylinder_x("SheaveL", (-0.12, -0.15, 0.45), 0.5, 0.08, STEEL),
        cylinder_x("SheaveR", (0.12, -0.15, 0.45), 0.5, 0.08, STEEL),
        obj("HookPoint", HEAD_HOOK),
        obj("LengthMarkHead", HEAD_HOOK),
        h["lamp"]("WorkLight", (0, 0.35, 0.5), "spot", WHITE_LAMP, range=30, spotAngle=60, intensity=2),
    ])
    inner = [head]
    for i in range(4, 0, -1):
        w, hgt = SECTION_SIZES[i]
        length = section_length(i)
        inner = [obj(f"Section{i}", (0, 0, SECTION_IN), children=[
            box("Box", (0, 0, length / 2), [w, hgt, length], SECTION_COLORS[i], collide=True),
            box("Band", (0, hgt / 2 + 0.005, length - 0.3), [w * 0.9, 0.02, 0.3], DARK),
        ] + inner)]
    bw, bh = SECTION_SIZES[0]
    base = obj("BoomBase", (0, 0, BASE_REAR), children=[
        box("Box", (0, 0, BASE_LENGTH / 2), [bw, bh, BASE_LENGTH], SECTION_COLORS[0], collide=True),
        box("Stripe", (bw / 2 + 0.005, 0, BASE_LENGTH / 2), [0.02, 0.22, BASE_LENGTH * 0.8], DARK, texture="hazard"),
        obj("LengthMark", (0, HEAD_HOOK[1], retracted_head_z())),
    ] + [rod(f"LiftRod{s}", (x - PIVOT_AT[0], LIFT_ROD_ON_BASE[0], LIFT_ROD_ON_BASE[1]), 2.1, 0.13)
         for s, x in zip("LR", LIFT_X)] + inner)
    pivot = obj("BoomPivot", PIVOT_AT, children=[base])

    # --- Cabin on its rail: carriage, tilting arm, cabin; the tilt cylinder ---
    cab = obj("Cabin", (0, 0.1, 1.2), children=[
        obj("Shell", (0, 0.65, -0.55), [mesh("roundedBox", [0.85, 1.2, 1.45], YELLOW, cornerRadius=0.1),
                                        {"type": "BoxCollider", "size": [0.85, 1.2, 1.45]}], layer=L),
        box("Window", (0, 0.8, 0.18), [0.75, 0.6, 0.04], GLASS),
        box("SideWindow", (0.43, 0.85, -0.5), [0.03, 0.5, 1.0], GLASS),
    ])
    arm = obj("CabinArm", (0, 0.15, -0.5), children=[
        box("ArmBeam", (0, 0, 0.6), [0.5, 0.12, 1.3], DARK),
        rod("TiltRod", (0, -0.1, 0.9), 0.45, 0.07),
        cab])
    carriage = obj("CabinCarriage", (0, 0, CARRIAGE_FRONT), children=[
        box("Plate", (0, 0, 0), [0.8, 0.1, 1.2], DARK),
        barrel("TiltBarrel", (0, -0.15, -0.2), 0.5, 0.12),
        arm])
    rail = obj("CabinRail", RAIL_AT, children=[box("Rails", (0, -0.08, 2.6), [0.7, 0.06, 2.0], STEEL), carriage])

    turntable = obj("Crane", CRANE_AT, children=[
        box("Frame", (0, 0.25, -0.3), [2.2, 0.5, 3.0], YELLOW, collide=True),
        box("Counterweight", (0, 0.65, -1.7), [2.2, 0.8, 0.7], DARK, collide=True),
        box("PivotPlateL", (PIVOT_AT[0] - 0.45, 1.0, PIVOT_AT[2]), [0.08, 1.0, 0.8], YELLOW),
        box("PivotPlateR", (PIVOT_AT[0] + 0.45, 1.0, PIVOT_AT[2]), [0.08, 1.0, 0.8], YELLOW),
        obj("Drum1", (-0.3, 1.3, -1.75), children=[cylinder_x("Roll", (0, 0, 0), 0.5, 0.6, STEEL),
                                                   box("Flange", (0, 0.26, 0), [0.62, 0.04, 0.1], DARK)]),
        obj("Drum2", (0.5, 1.3, -1.75), children=[cylinder_x("Roll", (0, 0, 0), 0.45, 0.5, STEEL),
                                                  box("Flange", (0, 0.24, 0), [0.52, 0.04, 0.1], DARK)]),
        h["lamp"]("Beacon1", (-0.9, 1.12, -1.9), "point", AMBER, range=6, intensity=2),
        h["lamp"]("Beacon2", (0.9, 1.12, -1.9), "point", AMBER, range=6, intensity=2),
        pivot, rail,
        obj("PumpSound", (0, 0.4, -1.2), [{"type": "AudioSource", "clip": "hydraulic_pump", "loop": True,
                                            "volume": 0.45}]),
        obj("SlewSound", (0, 0.1, 0), [{"type": "AudioSource", "clip": "slew_hum", "loop": True, "volume": 0.5}]),
    ] + [barrel(f"LiftBarrel{s}", (x, LIFT_BARREL_AT[0], LIFT_BARREL_AT[1]), 2.1, 0.22) for s, x in zip("LR", LIFT_X)])
    ring = obj("SlewRing", RING_AT, [mesh("cylinder", [2.1, 0.2, 2.1], DARK)], layer=L)
    stand = obj("BoomStand", STAND_AT, children=[
        box("Post", (0, 0.7, 0), [0.25, 1.4, 0.25], DARK),
        box("Cradle", (0, 1.42, 0), [0.8, 0.06, 0.35], DARK)])
    return [ring, turntable, stand]


# --- Operator panel ------------------------------------------------------------------

def rect(anchor, pos, size, pivot=None):
    return {"type": "RectTransform", "anchor": anchor, "pivot": pivot or anchor, "anchoredPosition": pos,
            "size": size}


def image(name, anchor, pos, size, color, sprite=None, pivot=None, children=(), enabled=True, radius=0):
    im = {"type": "Image", "color": color, "cornerRadius": radius}
    if sprite:
        im["sprite"] = sprite
    if not enabled:
        im["enabled"] = False
    return {"name": name, "position": [0, 0, 0], "components": [rect(anchor, pos, size, pivot), im],
            "children": list(children)}


def text(name, anchor, pos, size, value, font=16, color=TEXT, align="center", enabled=True):
    t = {"type": "Text", "text": value, "fontSize": font, "color": color, "alignment": align, "bold": True}
    if not enabled:
        t["enabled"] = False
    return {"name": name, "position": [0, 0, 0], "components": [rect(anchor, pos, size), t]}


def lamp_cell(name, x, caption):
    return image(name + "Cell", [0, 1], [x, -74], [36, 38], [0, 0, 0, 0], children=[
        image(name, [0.5, 1], [0, 0], [16, 16], [255, 255, 255, 255], "disc", enabled=False),
        text("Caption", [0.5, 0], [0, 0], [36, 18], caption, 14, enabled=False)])


def crane_panel():
    """Top left, under the machine buttons: power lamp, slew dial with CENTER/NO, boom
    angle dial, boom length reading and the three motion lamps. Shown while powered."""
    boom_needle = image("Needle", [0.5, 0.5], [0, 0], [40, 40], [255, 196, 40, 255], "arrow", enabled=False)
    return image("CranePanel", [0, 1], [8, -72], [252, 116], PANEL, radius=8, enabled=False, children=[
        image("Power", [0, 1], [8, -6], [16, 16], [255, 255, 255, 255], "disc", enabled=False),
        text("PowerCaption", [0, 1], [28, -4], [60, 20], "CRANE", 14, align="left", enabled=False),
        image("SlewDial", [0, 1], [12, -26], [52, 52], [235, 235, 235, 255], "ring", enabled=False, children=[
            image("Needle", [0.5, 0.5], [0, 0], [34, 34], [255, 196, 40, 255], "arrow", enabled=False)]),
        text("SlewText", [0, 1], [2, -82], [72, 22], "CENTER", 14, enabled=False),
        image("BoomDial", [0, 1], [78, -26], [52, 52], [235, 235, 235, 255], "ring", enabled=False, children=[
            obj_rotated("Zero", -90, [boom_needle])]),
        text("BoomCaption", [0, 1], [68, -82], [72, 22], "BOOM", 14, enabled=False),
        text("Length", [0, 1], [150, -2], [96, 34], "0", 28, enabled=False),
        text("LengthCaption", [0, 1], [150, -36], [96, 20], "LENGTH", 14, enabled=False),
        lamp_cell("Slew", 140, "SLW"), lamp_cell("Tele", 176, "TEL"), lamp_cell("Lift", 212, "LIFT"),
    ])


def obj_rotated(name, degrees, children):
    """A full-size holder turned in the screen plane, so a child's own turn starts there."""
    return {"name": name, "position": [0, 0, 0], "rotation": [0, 0, degrees],
            "components": [{"type": "RectTransform", "anchor": [0.5, 0.5], "pivot": [0.5, 0.5],
                            "anchoredPosition": [0, 0], "size": [52, 52]}], "children": children}


def load_panel():
    """Top right, under the pause button: radius, boom, load against its rating."""
    return image("LoadPanel", [1, 1], [-8, -72], [212, 66], PANEL, radius=8, enabled=False, children=[
        text("Radius", [0, 1], [8, -2], [96, 20], "R 0.0 m", 14, align="left", enabled=False),
        text("Angle", [1, 1], [-8, -2], [96, 20], "0 deg", 14, align="right", enabled=False),
        text("Boom", [0, 1], [8, -22], [96, 20], "L 0.0 m", 14, align="left", enabled=False),
        text("Load", [1, 1], [-8, -22], [104, 20], "0.0 / 0.0 t", 14, align="right", enabled=False),
        image("Bar", [0, 0], [8, 4], [196, 20], [40, 160, 60, 255], radius=4, enabled=False, children=[
            text("Percent", [0.5, 0.5], [0, 0], [196, 20], "0 %", 16, enabled=False)]),
    ])


def info_strip():
    # Slides down from above the top edge; x is fixed at 135.786 by the crane.
    return image("InfoStrip", [0, 1], [135.786, 60], [528, 44], [200, 40, 30, 235], pivot=[0, 1], radius=8,
                 children=[text("Message", [0.5, 0.5], [0, 0], [516, 40], "", 18, enabled=False)])


def readout_component(canvas):
    P, Q = canvas + "/CranePanel", canvas + "/LoadPanel"
    head = "./Crane/BoomPivot/BoomBase/Section1/Section2/Section3/Section4/BoomHead/HookPoint"
    return {"type": "LoadMomentReadout", "crane": ".", "slewAxis": "./Crane", "boomPivot": "./Crane/BoomPivot",
            "ropePoint": head, "ratedCapacity": RATED_CAPACITY,
            "radiusText": Q + "/Radius", "boomText": Q + "/Boom", "angleText": Q + "/Angle", "loadText": Q + "/Load",
            "percentText": Q + "/Bar/Percent", "percentBar": Q + "/Bar",
            "captions": [P + "/PowerCaption", P + "/BoomCaption", P + "/LengthCaption", P + "/SlewCell/Caption",
                         P + "/TeleCell/Caption", P + "/LiftCell/Caption", Q + "/Radius", Q + "/Angle", Q + "/Boom", Q + "/Load",
                         Q + "/Bar/Percent"],
            "frames": [Q + "/Bar"]}


# Rated tonnes by working radius (metres), shaped like a compact 8 t truck crane's chart
# on outriggers, over the front and sides.
RATED_CAPACITY = [[2.5, 8.0], [3, 7.0], [4, 5.6], [5, 4.4], [6, 3.6], [8, 2.5], [10, 1.9], [12, 1.45],
                  [14, 1.15], [16, 0.9], [18, 0.72], [20, 0.58], [22, 0.47], [24, 0.38], [26, 0.3], [28, 0.24]]


def touch(name, anchor, pos, size, comp):
    return {"name": name, "position": [0, 0, 0], "components": [rect(anchor, pos, size), comp]}


def panel_groups():
    """The crane's controls. PanelGrua sits outside the groups, beside the brake; the cabin
    buttons go with the hook button (usable before the hook is released); the boom's
    axes show once the hook hangs free."""
    power = touch("CranePower", [1, 0], [-124, 20], [92, 92],
                  {"type": "TouchButton", "buttonName": "PanelGrua", "label": "Crane"})
    patas = {"name": "PanelPatas", "position": [0, 0, 0], "active": False}
    hook = {"name": "PanelBotonHook", "position": [0, 0, 0], "active": False, "children": [
        touch("CabinUp", [1, 0], [-228, 120], [72, 64], {"type": "TouchButton", "buttonName": "CabinaUp",
                                                           "label": "Cab up"}),
        touch("CabinDown", [1, 0], [-228, 20], [72, 64], {"type": "TouchButton", "buttonName": "CabinaDown",
                                                            "label": "Cab dn"}),
        hook_button(),
        touch("SlewLeft", [1, 0], [-124, 124], [92, 56], {"type": "TouchButton", "buttonName": "RotIzq",
                                                           "label": "Slew"}),
    ]}
    pluma = {"name": "PanelPluma", "position": [0, 0, 0], "active": False, "children": [
        touch("Slew", [0, 0], [16, 20], [150, 64], {"type": "TouchAxis", "axisName": "HorCrane",
                                                     "orientation": "horizontal", "label": "Slew"}),
        touch("Telescope", [0, 0], [16, 96], [150, 64], {"type": "TouchAxis", "axisName": "HorEnSal",
                                                          "orientation": "horizontal", "label": "Tele"}),
        touch("Lift", [0, 0], [180, 20], [64, 140], {"type": "TouchAxis", "axisName": "OutBrazo",
                                                      "orientation": "vertical", "label": "Boom"}),
    ]}
    return [power, patas, hook, pluma]


def hook_button():
    """The hook's button ("ButtonHook", read by the hook), where the brake sits while driving."""
    return touch("HookButton", [1, 0], [-20, 20], [92, 92],
                 {"type": "TouchButton", "buttonName": "ButtonHook", "label": "Hook"})


def panel_objects():
    return [crane_panel(), load_panel(), info_strip()] + panel_groups()


def crane_component(canvas):
    P = canvas + "/CranePanel"
    return {
        "type": "ZKTCompactCrane", "enabled": False,
        "startCrane": "O", "boomStand": "./BoomStand",
        "rotCrane": "./Crane", "speedRot": 14.4,
        "speedArrowFor": 0.35, "checkDis1": "./Crane/BoomPivot/BoomBase/LengthMark",
        "checkDis2": "./Crane/BoomPivot/BoomBase/Section1/Section2/Section3/Section4/BoomHead/LengthMarkHead",
        "rotCable1": "./Crane/Drum1", "rotCable2": "./Crane/Drum2", "speedRotCable": 90,
        **sections(),
        "upArrow": "UpArrow", "downArrow": "DownArrow", "AB_UpEndDown": "LeftControl",
        "arrowUp": "./Crane/BoomPivot", "minValuearrowUp": 0, "maxValuearrowUp": 78, "speedArrowUp": 2.0,
        "pisC1": "./Crane/LiftBarrelL", "pisC2": "./Crane/BoomPivot/BoomBase/LiftRodL",
        "speedArrowDislpay": 2.0,
        "arrowCabin": "./Crane/CabinRail/CabinCarriage/CabinArm", "maxValuearrowCabin": 20, "speedArrowCabin": 6,
        "arrowCabinForKey": "Home", "arrowCabinBackKey": "End", "AB_CabinFor": "LeftControl",
        "arrowCabinFor": "./Crane/CabinRail/CabinCarriage",
        "AF_min": [0, 0, CARRIAGE_FRONT], "AF_max": [0, 0, CARRIAGE_BACK], "speedArrowCabinFor": 0.25,
        "cabin": "./Crane/CabinRail/CabinCarriage/CabinArm/Cabin",
        "pisA1": "./Crane/CabinRail/CabinCarriage/TiltBarrel",
        "pisA2": "./Crane/CabinRail/CabinCarriage/CabinArm/TiltRod",
        "pisB1": "./Crane/LiftBarrelR", "pisB2": "./Crane/BoomPivot/BoomBase/LiftRodR",
        "lightCrane": ["./Crane/Beacon1", "./Crane/Beacon2",
                       "./Crane/BoomPivot/BoomBase/Section1/Section2/Section3/Section4/BoomHead/WorkLight"],
        "speedLight": 0.5,
        "panelCrane": [P, P + "/Power", P + "/SlewDial", P + "/SlewDial/Needle", P + "/BoomDial",
                       P + "/BoomDial/Zero/Needle", P + "/SlewCell/Slew", P + "/TeleCell/Tele", P + "/LiftCell/Lift",
                       canvas + "/LoadPanel"],
        "panelRot": P + "/SlewDial/Needle", "aR": P + "/SlewCell/Slew", "aF": P + "/TeleCell/Tele",
        "aU": P + "/LiftCell/Lift", "displayRot": P + "/SlewText", "distanceArrow": P + "/Length",
        "powerCrane": P + "/Power", "arrowUpIm": P + "/BoomDial/Zero/Needle",
        "panelInfo": canvas + "/InfoStrip", "panelInfoText": canvas + "/InfoStrip/Message",
        "minPanelInfo": 60, "maxPanelInfo": -8, "speedOpenPanel": 240,
        "scriptC": ".", "hookC1": "./Hook",
        "PanelManejo": canvas + "/PanelManejo", "PanelPatas": canvas + "/PanelPatas",
        "PanelBotonHook": canvas + "/PanelBotonHook", "PanelPluma": canvas + "/PanelPluma",
    }


def sections():
    out = {}
    path = "./Crane/BoomPivot/BoomBase"
    for i in range(1, 5):
        path += f"/Section{i}"
        out[f"arrow{i}"] = path
        out[f"minArrow{i}"] = [0, 0, SECTION_IN]
        out[f"maxArrow{i}"] = [0, 0, SECTION_IN + SECTION_TRAVEL]
    return out


def add_to_carrier(carrier, helpers):
    """Puts the crane onto the carrier prefab: objects, the crane component, its panel.
    `helpers` gives the generator's obj, mesh, lamp and the carrier's layer. The hook
    (./Hook, which hookC1 names) comes with the hoist, after the crane."""
    canvas = next(c for c in carrier["children"] if c["name"] == "CanvasCompact")
    canvas["children"] += panel_objects()
    carrier["children"] += crane_objects(helpers)
    comps = carrier["components"]
    at = next(i for i, c in enumerate(comps) if c["type"] == "ZKTCompactCrane")
    comps[at] = crane_component("./CanvasCompact")
    comps.insert(at + 1, readout_component("./CanvasCompact"))
    comps.insert(at + 2, {"type": "CraneSound", "crane": ".", "pumpSound": "./Crane/PumpSound",
                          "slewSound": "./Crane/SlewSound", "pumpStop": "pump_stop"})
    return carrier


def crane_test_scene(drive_test):
    """The driving test yard as the crane's test scene: the carrier at the origin and
    two marker posts at known radii."""
    scene = {"physics": drive_test["physics"], "render": drive_test["render"], "objects": list(drive_test["objects"])}
    for r in (10, 20):
        scene["objects"].append({"name": f"Radius{r}", "position": [0, 0, CRANE_AT[2] + r], "components": [
            {"type": "MeshRenderer", "primitive": "cylinder", "size": [0.3, 3, 0.3], "color": [230, 60, 40, 255]}]})
    return scene
