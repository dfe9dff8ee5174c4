"""The hook block with its hoist and wire ropes on the crane carrier, the loads of the
levels, and the hoist test scene.

Hook block (in the hook object's frame, metres): the sling point PointLineHook sits just
under the hook's saddle at the origin; the hook, its shank and the sheave block rise
above it to 1.05. The joint's anchor on the hook starts 2.39 above the origin (so a hook
released with no cable out hangs 2.39 below the boom head's rope point, and its stowage
pose is there) and drifts down to 1.33 once the boom is raised: the block's top then
sits 0.28 under the head's sheaves. Four falls run from the block's top to the head's
sheaves; rope A from the hoist drum along the boom to the head; rope B is the thin chain
of the anti-two-block weight that hangs from the head.

Loads stand with their object at the top centre, where the slings meet (the hinge's
anchor lands on the hook's sling point), on layer 12, with four sling points on top.
"""
import copy

LAYER_HOOK, LAYER_LOAD, LAYER_SURFACE, LAYER_CARRIER = 17, 12, 11, 15
HOOK_YELLOW = [242, 178, 22, 255]
HOOK_RED = [196, 32, 28, 255]
STEEL = [150, 154, 160, 255]
DARK = [38, 40, 44, 255]
ROPE = [34, 34, 36, 255]
RELEASE_ANCHOR = 2.39
HEAD_ANCHOR = (0, -0.5, 0.06)   # the joint's connected anchor in the boom head body's frame
FALLS_X = (-0.16, -0.06, 0.06, 0.16)
BLOCK_TOP = 1.05
# Physics layer pairs that never touch: the hook and the carrier it is stowed on.
IGNORE_PAIRS = [[LAYER_HOOK, LAYER_CARRIER]]


def find(node, name, path="."):
    """The path ("./A/B") and object of the first descendant called `name`, depth first."""
    for child in node.get("children", []):
        p = path + "/" + child["name"]
        if child["name"] == name:
            return p, child
        hit = find(child, name, p)
        if hit:
            return hit
    return None


def offset_of(root, path):
    """Position of the object at `path` in the root's frame (the objects on the way unrotated)."""
    node, at = root, [0.0, 0.0, 0.0]
    for name in path.split("/")[1:]:
        node = next(c for c in node["children"] if c["name"] == name)
        assert not any(node.get("rotation", [0, 0, 0])), f"{name} is turned: offsets need unturned parents"
        at = [a + b for a, b in zip(at, node.get("position", [0, 0, 0]))]
    return at


def hook_block(h, at):
    obj, mesh = h["obj"], h["mesh"]

    def solid(name, pos, kind, size, color, collide=True, rotation=None, **extra):
        comps = [mesh(kind, size, color, **extra)]
        if collide:
            comps.append({"type": "BoxCollider", "size": size})
        return obj(name, pos, comps, rotation=rotation, layer=LAYER_HOOK)

    sheaves = [obj(f"Sheave{i}", (x, BLOCK_TOP - 0.2, 0), [mesh("cylinder", [0.36, 0.06, 0.36], STEEL)],
                   rotation=(0, 0, 90)) for i, x in enumerate((-0.11, 0.11), 1)]
    parts = [
        solid("Block", (0, 0.75, 0), "roundedBox", [0.5, 0.6, 0.34], HOOK_YELLOW, cornerRadius=0.05),
        solid("Cheek", (0, 0.62, 0.176), "box", [0.44, 0.22, 0.01], DARK, collide=False, texture="hazard"),
        solid("CheekBack", (0, 0.62, -0.176), "box", [0.44, 0.22, 0.01], DARK, collide=False, texture="hazard"),
        solid("Shank", (0, 0.33, 0), "cylinder", [0.09, 0.24, 0.09], STEEL),
        solid("Swivel", (0, 0.45, 0), "cylinder", [0.16, 0.06, 0.16], DARK, collide=False),
        # The hook itself: a bowl of round steel and its tip, open towards +x.
        solid("Bowl", (0, 0.13, 0), "tube", [0.3, 0.07, 0.3], HOOK_RED, rotation=(90, 0, 0), wall=0.07,
              collide=False),
        obj("BowlCollider", (0, 0.13, 0), [{"type": "BoxCollider", "size": [0.3, 0.22, 0.07]}], layer=LAYER_HOOK),
        solid("Tip", (0.13, 0.24, 0), "cone", [0.07, 0.12, 0.07], HOOK_RED, collide=False),
        solid("Latch", (0.07, 0.24, 0), "box", [0.13, 0.015, 0.03], STEEL, collide=False, rotation=(0, 0, -40)),
    ] + sheaves
    points = [obj(f"LineHook{i}", (x, BLOCK_TOP, 0)) for i, x in enumerate(FALLS_X, 1)]
    points += [obj("PointLineHook", (0, -0.05, 0)), obj("LookAtLineHook", (0, BLOCK_TOP, 0))]
    return obj("Hook", at, children=parts + points, layer=LAYER_HOOK)


def head_parts(h):
    """Under the boom head's rope point: its kinematic body (the hook's joint hangs from it),
    the fall ends on the sheaves, the fairlead that faces the hook, rope A's end, rope B and
    the anti-two-block weight it carries."""
    obj, mesh = h["obj"], h["mesh"]
    return [
        obj("HoistBody", tuple(-a for a in HEAD_ANCHOR), [{"type": "PhysicsBody", "mass": 50, "isKinematic": True}]),
        *[obj(f"LineArrow{i}", (x, 0.05, 0)) for i, x in enumerate(FALLS_X, 1)],
        obj("Fairlead", (0, 0.1, 0), [mesh("sphere", [0.12, 0.12, 0.12], DARK)]),
        obj("RopeAEnd", (0, 0.7, -0.2)),
        obj("TwoBlockSwitch", (0.22, 0.15, 0.12), [mesh("box", [0.08, 0.1, 0.08], HOOK_RED)]),
        obj("TwoBlockWeight", (0.22, -0.85, 0.12), [mesh("cylinder", [0.1, 0.16, 0.1], DARK)]),
    ]


def hook_component(h, head, drum, canvas):
    return {
        "type": "ZKTCompactHook", "rigArrow": head + "/HoistBody", "speedHook": 0.5,
        "startPointHook": "./HookStow", "pointLineHook": "./Hook/PointLineHook",
        "rotCable2": drum, "speedRotCable": 120, "decalPoint": "./HookMarker",
        "connectedIm": canvas + "/PanelPluma/ConnectCaption/InReach", "g1": "Menu",
        "PanelPluma": canvas + "/PanelPluma", "PanelPatas": canvas + "/PanelPatas",
        "rotLeft": "Comma", "rotRight": "Period", "abKey": "LeftAlt", "speedRot": 4000,
        "winchSound": "./Hook/WinchSound", "winchStopClip": "winch_stop", "blockRay_Bool": False,
        "nameSupportPaltform": None,
    }


def cable_component(head, drum):
    return {
        "type": "ZKTCompactCable", "lineA1": drum + "/RopeAStart", "lineA2": head + "/RopeAEnd",
        "lineB1": head + "/TwoBlockSwitch", "lineB2": head + "/TwoBlockWeight",
        **{f"lineHook{i}": f"./Hook/LineHook{i}" for i in range(1, 5)},
        **{f"lineArrow{i}": f"{head}/LineArrow{i}" for i in range(1, 5)},
        "lineMat": "./RopeMaterial", "lookAtLineArrow": head + "/Fairlead", "lookAtLineHook": "./Hook/LookAtLineHook",
    }


def hud(h, canvas_node):
    """The hoist pad and the connect button with its in-reach lamp on the boom panel (the
    hook's own button, "ButtonHook", is the crane's)."""
    obj = h["obj"]

    def rect(anchor, pos, size):
        return {"type": "RectTransform", "anchor": anchor, "pivot": anchor, "anchoredPosition": pos, "size": size}

    def group(name):
        hit = next((c for c in canvas_node["children"] if c["name"] == name), None)
        assert hit, f"the carrier's panel has no {name}"
        hit.setdefault("children", [])
        return hit

    group("PanelPluma")["children"] += [
        obj("Hoist", components=[rect([0, 0], [252, 20], [64, 140]),
                                 {"type": "TouchAxis", "axisName": "VertSuvBaja", "orientation": "vertical",
                                  "label": "Hoist"}]),
        obj("Connect", components=[rect([1, 0], [-20, 196], [92, 56]),
                                   {"type": "TouchButton", "buttonName": "Conexion", "label": "Connect"}]),
        obj("ConnectCaption", components=[rect([1, 0], [-124, 196], [92, 56]),
                                          {"type": "Image", "color": [16, 24, 36, 200], "cornerRadius": 6}],
            children=[
                obj("Caption", components=[rect([0, 0.5], [6, 0], [64, 40]),
                                           {"type": "Text", "text": "LOAD\nIN REACH", "fontSize": 14,
                                            "color": [230, 230, 230, 255], "alignment": "left", "bold": True}]),
                obj("InReach", components=[rect([1, 0.5], [-6, 0], [18, 18]),
                                           {"type": "Image", "color": [72, 255, 76, 245], "sprite": "disc",
                                            "enabled": False}])]),
    ]


def add_to_carrier(carrier, h):
    """Puts the hook block, its marker, stowage pose, ropes and controls onto the carrier
    prefab (after the crane is on it). `h` holds the generator's obj and mesh helpers."""
    obj, mesh = h["obj"], h["mesh"]
    head, head_node = find(carrier, "HookPoint")
    drum, drum_node = find(carrier, "Drum2")
    canvas, canvas_node = find(carrier, "CanvasCompact")
    head_node.setdefault("children", []).extend(head_parts(h))
    drum_node["children"].append(obj("RopeAStart", (0, 0.22, 0)))
    rope_point = offset_of(carrier, head)
    stow = (rope_point[0], rope_point[1] - RELEASE_ANCHOR, rope_point[2])
    carrier["children"] = [c for c in carrier["children"] if c["name"] != "Hook"]
    hook = hook_block(h, stow)
    hook["components"] = [hook_component(h, head, drum, canvas)]
    hook["children"].append(h["sound"]("WinchSound", "winch_loop", loop=True, volume=0.7))
    carrier["children"] += [
        hook, obj("HookStow", stow),
        obj("HookMarker", active=False, children=[
            obj("Mark", rotation=(-90, 0, 0), components=[
                {"type": "Decal", "shape": "ring", "size": [1.2, 1.2], "color": [255, 190, 20, 230]}])]),
        obj("RopeMaterial", components=[{"type": "Material", "color": ROPE, "roughness": 0.5, "metalness": 0.6}]),
    ]
    carrier["components"].append(cable_component(head, drum))
    hud(h, canvas_node)
    return carrier


# --- Loads -------------------------------------------------------------------------------
WOOD = [158, 112, 64, 255]
BEAM = [104, 110, 120, 255]
PIPE = [70, 96, 128, 255]
CONCRETE = [176, 174, 168, 255]
DUNNAGE = [120, 84, 48, 255]


def box(name, pos, size, color, **extra):
    c = {"type": "MeshRenderer", "primitive": "box", "size": list(size), "color": color}
    c.update(extra)
    return {"name": name, "position": list(pos), "components": [c]}


def load(name, at, size, mass, parts, yaw=0):
    """A load of size (width, height, length) standing on the ground at `at`: its object at
    the top centre, one box collider down from there, its visuals and four sling points
    on top (inset from the corners), a clank for attaching and setting down."""
    w, h, d = size
    ix, iz = min(0.15, w / 4), min(0.6, d / 5)
    slings = [{"name": f"Sling{i}", "position": [sx * (w / 2 - ix), 0, sz * (d / 2 - iz)]}
              for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (1, 1), (-1, 1)), 1)]
    eyes = [box(f"Eye{i}", [s["position"][0], -0.03, s["position"][2]], [0.12, 0.06, 0.12], DARK)
            for i, s in enumerate(slings, 1)]
    return {
        "name": name, "layer": LAYER_LOAD, "position": [at[0], h + 0.02, at[2]], "rotation": [0, yaw, 0],
        "components": [
            {"type": "PhysicsBody", "mass": mass, "drag": 0.05, "angularDrag": 0.5},
            {"type": "BoxCollider", "center": [0, -h / 2, 0], "size": [w, h, d], "friction": 0.8},
            {"type": "Cargo", "scriptM2": "Carrier/Hook", "scriptM3": "Menu", "matLine": "Carrier/RopeMaterial",
             "m_StartWidth": 0.03, "m_EndWidth": 0.03, **{f"pointLine{i}": f"{name}/Sling{i}" for i in range(1, 5)},
             "clankSound": f"{name}/Clank"}],
        "children": parts + eyes + slings + [
            {"name": "Clank", "components": [{"type": "AudioSource", "clip": "load_clank", "volume": 0.9}]}]}


def crate(name, at, yaw=0):
    """A wooden crate of machine parts: 1.6 x 1.2 x 1.6 m, 1.5 t."""
    w, h, d = 1.6, 1.2, 1.6
    parts = [box("Box", (0, -h / 2, 0), (w, h, d), WOOD, texture="wood", uvScale=[0.6, 0.6])]
    parts += [box(f"Batten{i}", (0, -h / 2 + y, 0), (w + 0.04, 0.1, d + 0.04), DUNNAGE)
              for i, y in enumerate((-0.45, 0, 0.45), 1)]
    return load(name, at, (w, h, d), 1500, parts, yaw)


def beam_bundle(name, at, yaw=0):
    """Three steel I-beams of 6 m on two timbers, strapped: 0.9 x 0.45 x 6 m, 2.4 t."""
    w, h, d = 0.9, 0.45, 6.0
    parts = []
    for i, x in enumerate((-0.3, 0, 0.3), 1):
        parts += [box(f"Flange{i}T", (x, -0.04, 0), (0.28, 0.03, d), BEAM, metalness=0.7),
                  box(f"Flange{i}B", (x, -0.36, 0), (0.28, 0.03, d), BEAM, metalness=0.7),
                  box(f"Web{i}", (x, -0.2, 0), (0.03, 0.3, d), BEAM, metalness=0.7)]
    parts += [box(f"Timber{i}", (0, -0.415, z), (w + 0.1, 0.07, 0.14), DUNNAGE) for i, z in enumerate((-2.2, 2.2), 1)]
    parts += [box(f"Strap{i}", (0, -0.2, z), (w + 0.02, 0.42, 0.05), [230, 120, 20, 255]) for i, z in
              enumerate((-1.5, 1.5), 1)]
    return load(name, at, (w, h, d), 2400, parts, yaw)


def pipe_stack(name, at, yaw=0):
    """Five steel pipes of 4 m, 0.3 m across, three under two, banded: 1.0 x 0.6 x 4 m, 1.8 t."""
    w, h, d = 1.0, 0.6, 4.0
    parts = [{"name": f"Pipe{i}", "position": [x, y, 0], "rotation": [90, 0, 0], "components": [
        {"type": "MeshRenderer", "primitive": "tube", "size": [0.3, d, 0.3], "wall": 0.03, "color": PIPE,
         "metalness": 0.6}]}
        for i, (x, y) in enumerate(((-0.33, -0.45), (0, -0.45), (0.33, -0.45), (-0.17, -0.16), (0.17, -0.16)), 1)]
    parts += [box(f"Band{i}", (0, -0.3, z), (w, 0.6, 0.04), DARK) for i, z in enumerate((-1.2, 1.2), 1)]
    return load(name, at, (w, h, d), 1800, parts, yaw)


def concrete_block(name, at, yaw=0):
    """A precast concrete block: 1.6 x 1.0 x 1.2 m, 4.6 t (2.4 t a cubic metre)."""
    w, h, d = 1.6, 1.0, 1.2
    parts = [box("Block", (0, -h / 2, 0), (w, h, d), CONCRETE, texture="concrete")]
    return load(name, at, (w, h, d), 4600, parts, yaw)


def brick_pallet(name, at, yaw=0):
    """A pallet of bricks, strapped: 1.2 x 1.1 x 1.2 m, 1.4 t."""
    w, h, d = 1.2, 1.1, 1.2
    parts = [box("Pallet", (0, -h + 0.07, 0), (w, 0.14, d), DUNNAGE),
             box("Bricks", (0, -h / 2 + 0.07, 0), (w - 0.04, h - 0.14, d - 0.04), [172, 92, 64, 255], texture="concrete",
                 uvScale=[2, 2])]
    parts += [box(f"Strap{i}", (x, -h / 2 + 0.07, 0), (0.05, h - 0.12, d + 0.02), [40, 90, 200, 255])
              for i, x in enumerate((-0.3, 0.3), 1)]
    return load(name, at, (w, h, d), 1400, parts, yaw)


def kerb_block(name, at, yaw=0):
    """A bundle of precast kerb stones on battens: 1.2 x 0.8 x 1.2 m, 1.3 t."""
    w, h, d = 1.2, 0.8, 1.2
    parts = [box("Stones", (0, -h / 2 + 0.05, 0), (w, h - 0.1, d), CONCRETE, texture="concrete"),
             box("Batten1", (0, -h + 0.05, -0.4), (w, 0.1, 0.12), DUNNAGE),
             box("Batten2", (0, -h + 0.05, 0.4), (w, 0.1, 0.12), DUNNAGE)]
    return load(name, at, (w, h, d), 1300, parts, yaw)


def platform(name, at, size=(4, 1.5, 4)):
    """A raised concrete platform that accepts loads (tag "Platform", layer 11)."""
    w, h, d = size
    return {"name": name, "tag": "Platform", "layer": LAYER_SURFACE, "position": [at[0], h / 2, at[2]],
            "components": [{"type": "BoxCollider", "size": [w, h, d]},
                           {"type": "MeshRenderer", "primitive": "box", "size": [w, h, d], "color": CONCRETE,
                            "texture": "concrete"}],
            "children": [box("Edge", (0, h / 2 + 0.01, 0), (w - 0.2, 0.02, d - 0.2), [250, 200, 20, 255],
                             texture="hazard")]}


# The first level's load; the later levels' come with their layouts (levels.py).
def first_level_loads():
    return [crate("Crate", (-6.3, 0, -5.8))]


LOAD_NAMES = {"Crate", "BeamBundle", "PipeStack", "ConcreteBlock", "Platform", "Bricks", "Block"}


def without_loads(scene):
    scene["objects"] = [o for o in scene["objects"] if o["name"] not in LOAD_NAMES]
    return scene


# The goal marker's height over the ground (metres): about where a load's top stands on
# the trailer bed. The goal radius around it, by level: wide enough for every load on the
# bed while the trailer stands in the goal.
GOAL_HEIGHT = 2.6
GOAL_RADIUS = {1: 4.0, 2: 4.0, 3: 4.0, 4: 4.5, 5: 5.0}
PANEL_WIN = "Panels/WinPanel"


def goal_checks(loads, radius):
    """The win needs every load within the goal radius. Each load's check shows the next
    load's check (an inactive child at that load's origin) once it is in; the last one
    shows the win panel. A shown check stays shown, so the order of arrival is free."""
    for i, lo in enumerate(loads):
        last = i == len(loads) - 1
        target = PANEL_WIN if last else loads[i + 1]["name"] + "/GoalCheck"
        check = {"type": "ControlCargaMeta", "PanelWin": target, "meta": "Meta/GoalMarker",
                 "DistanceObjective": radius}
        if i == 0:
            lo["components"].append(check)
        else:
            lo["children"].append({"name": "GoalCheck", "active": False, "components": [check]})
    return loads


def furnish(scene, number, things):
    """Puts level `number`'s loads (`things`) and their goal checks into the scene, in
    place of any it had."""
    goal_checks([t for t in things if t.get("tag") != "Platform"], GOAL_RADIUS[number])
    scene["objects"] = without_loads(scene)["objects"] + things
    return scene


def hoist_test_scene(drive_test):
    """The driving test yard with a crate (where the first level has it), a beam bundle and
    a platform around the carrier."""
    scene = copy.deepcopy(drive_test)
    for o in scene["objects"]:
        if o["name"] == "CameraRig":  # from behind on the left: the site and the trailer
            o["children"][0].update({"position": [-14, 6, -8], "rotation": [4, 35, 0]})
    scene["objects"] += [crate("Crate", (-6.3, 0, -5.8)), beam_bundle("BeamBundle", (6.0, 0, 9.0), 90),
                         platform("Platform", (-7.0, 0, 12.0))]
    return scene
