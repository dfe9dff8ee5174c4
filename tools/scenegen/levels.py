"""The later levels' layouts: where the carrier starts and sets up, the loads, the trailer,
the goal, the obstacles and the yard around them (fencing, a building or foundation,
stacked material, lamps, trees).

Every level's crane work is laid out round the slew centre of the carrier standing at
its set-up place: loads and bed places are given as (slew angle in degrees, radius in
metres) from there. Angle 0 is straight ahead of the carrier (+z), and the angle grows
to the left, the way the slew stick's left push turns the crane; 270 is to the right.
The carrier always backs into its set-up place facing +z; the trailer stands to its
right along the road (+z), the truck before it, so the tow runs straight up the road.
"""
import math

import hoist

SETUP = (0.0, -5.9)       # the carrier's object at its set-up place (x, z), as in the first level
SLEW_BACK = 2.4           # the slew centre stands this far behind the carrier's object (metres)
CENTRE = (SETUP[0], SETUP[1] - SLEW_BACK)
TRAILER_X = 10.0          # the trailer's axis and the truck's lane (x)
COUPLE_GAP = 14.0         # the truck starts this far ahead of the trailer's object (metres)


BOOM_OFFSET = -0.25       # the boom's pivot sits this far to the right of the slew axis (metres)


def polar(angle, radius):
    """World (x, z) under the hook with the crane slewed `angle` degrees and the hook at
    `radius` metres out along the boom."""
    a = math.radians(angle)
    s, c = math.sin(a), math.cos(a)
    return CENTRE[0] - radius * s + BOOM_OFFSET * c, CENTRE[1] + radius * c + BOOM_OFFSET * s


# --- Yard props -----------------------------------------------------------------------
GREY = [150, 152, 156, 255]
FENCE = [200, 206, 210, 255]
MESH = [185, 195, 200, 120]
WALL = [176, 106, 80, 255]
CABIN = [236, 236, 228, 255]
WINDOW = [70, 110, 150, 255]
LAMP = [255, 244, 200, 255]
PALLET = [150, 110, 66, 255]


def box(name, pos, size, color, texture=None, collide=True, rotation=None, tag=None, layer=None):
    o = {"name": name, "position": list(pos), "components": [
        {"type": "MeshRenderer", "primitive": "box", "size": list(size), "color": color}]}
    if texture:
        o["components"][0]["texture"] = texture
    if collide:
        o["components"].append({"type": "BoxCollider", "size": list(size)})
    if rotation:
        o["rotation"] = rotation
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    return o


def fence(name, a, b, height=2.0):
    """A site fence from (x, z) `a` to `b`: mesh panels on posts every 7 m on a concrete
    foot, one collider (few objects: the level loads fast)."""
    (x0, z0), (x1, z1) = a, b
    length = math.hypot(x1 - x0, z1 - z0)
    yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
    posts = max(2, int(length / 7) + 1)
    children = [box(f"Post{i}", (0, height / 2, -length / 2 + i * length / (posts - 1)), (0.08, height, 0.08),
                    GREY, collide=False) for i in range(posts)]
    children.append(box("Mesh", (0, height / 2 + 0.1, 0), (0.03, height - 0.2, length), MESH, collide=False))
    children.append(box("Foot", (0, 0.08, 0), (0.35, 0.16, length), [120, 120, 118, 255], "concrete", collide=False))
    return {"name": name, "position": [(x0 + x1) / 2, 0, (z0 + z1) / 2], "rotation": [0, yaw, 0],
            "components": [{"type": "BoxCollider", "center": [0, height / 2, 0], "size": [0.3, height, length]}],
            "children": children}


def cabin(name, x, z, yaw=0):
    """A site office cabin: 6 x 2.6 x 2.5 m, windows along one side, a door."""
    return {"name": name, "position": [x, 0, z], "rotation": [0, yaw, 0], "components": [
        {"type": "BoxCollider", "center": [0, 1.3, 0], "size": [2.5, 2.6, 6]}], "children": [
        box("Body", (0, 1.3, 0), (2.5, 2.6, 6), CABIN, collide=False),
        box("Roof", (0, 2.65, 0), (2.6, 0.1, 6.1), GREY, collide=False),
        box("Window1", (1.26, 1.6, -1.5), (0.02, 0.9, 1.4), WINDOW, collide=False),
        box("Window2", (1.26, 1.6, 1.5), (0.02, 0.9, 1.4), WINDOW, collide=False),
        box("Door", (1.26, 1.05, 0), (0.02, 2.0, 0.9), [60, 80, 110, 255], collide=False)]}


def foundation(name, x, z, w, d):
    """A building's foundation: a concrete slab with rebar starts at its corners."""
    bars = [box(f"Rebar{i}", (sx * (w / 2 - 0.3), 1.1, sz * (d / 2 - 0.3)), (0.06, 1.6, 0.06), [120, 70, 50, 255],
                collide=False) for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (1, 1), (-1, 1)))]
    return {"name": name, "position": [x, 0, z], "components": [
        {"type": "BoxCollider", "center": [0, 0.15, 0], "size": [w, 0.3, d]},
        {"type": "MeshRenderer", "primitive": "box", "size": [w, 0.3, d], "color": [190, 188, 180, 255],
         "texture": "concrete"}], "children": bars}


def pallet_stack(name, x, z, rows=2, yaw=0):
    """Stacked pallets of blocks (1.2 x 1.2 each, 1 m a layer), one collider."""
    h = rows * 1.0
    layers = [box(f"Layer{i}", (0, 0.5 + i, 0), (1.2, 0.85, 1.2), WALL, "concrete", collide=False)
              for i in range(rows)]
    layers += [box(f"Pallet{i}", (0, 0.07 + i, 0), (1.2, 0.14, 1.2), PALLET, collide=False) for i in range(rows)]
    return {"name": name, "position": [x, 0, z], "rotation": [0, yaw, 0], "components": [
        {"type": "BoxCollider", "center": [0, h / 2, 0], "size": [1.2, h, 1.2]}], "children": layers}


def pipe_pile(name, x, z, length=6.0, yaw=0):
    """Steel pipes piled on timbers, three under two, 0.4 m across."""
    pipes = [{"name": f"Pipe{i}", "position": [px, py, 0], "rotation": [90, 0, 0], "components": [
        {"type": "MeshRenderer", "primitive": "tube", "size": [0.4, length, 0.4], "wall": 0.04,
         "color": [80, 100, 124, 255], "metalness": 0.6}]}
        for i, (px, py) in enumerate(((-0.42, 0.32), (0, 0.32), (0.42, 0.32), (-0.21, 0.68), (0.21, 0.68)))]
    return {"name": name, "position": [x, 0, z], "rotation": [0, yaw, 0], "components": [
        {"type": "BoxCollider", "center": [0, 0.45, 0], "size": [1.3, 0.9, length]}], "children": pipes + [
        box("Timber1", (0, 0.06, -length / 3), (1.5, 0.12, 0.15), PALLET, collide=False),
        box("Timber2", (0, 0.06, length / 3), (1.5, 0.12, 0.15), PALLET, collide=False)]}


def lamp(name, x, z, facing=1):
    """A yard floodlight mast: 7 m, its lamp head leaning over the yard (-x for facing 1)."""
    return {"name": name, "position": [x, 0, z], "components": [
        {"type": "CylinderCollider", "radius": 0.12, "height": 7, "center": [0, 3.5, 0]}], "children": [
        {"name": "Mast", "position": [0, 3.5, 0], "components": [
            {"type": "MeshRenderer", "primitive": "cylinder", "size": [0.18, 7, 0.18], "color": GREY,
             "metalness": 0.6}]},
        box("Arm", (-0.4 * facing, 6.9, 0), (0.9, 0.08, 0.08), GREY, collide=False),
        {"name": "Head", "position": [-0.85 * facing, 6.8, 0], "components": [
            {"type": "MeshRenderer", "primitive": "box", "size": [0.5, 0.15, 0.3], "color": LAMP,
             "emission": True, "emissionColor": [255, 236, 170, 255]}]}]}


def wall(name, angle, radius, length=3.6, height=2.2):
    """A brick wall standing across the slew path at (angle, radius), tangential to it."""
    x, z = polar(angle, radius)
    return box(name, (x, height / 2, z), (0.3, height, length), WALL, "concrete", rotation=[0, angle, 0])


def barrier(name, x, z, length, yaw=0):
    """A concrete road barrier in hazard stripes: a machine that touches it loses."""
    return {"name": name, "tag": "Choque", "position": [x, 0, z], "rotation": [0, yaw, 0], "components": [
        {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [length, 1.2, 0.6]},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.7, 0], "size": [length + 0.4, 1.4, 1.0]},
        {"type": "MeshRenderer", "primitive": "box", "size": [length, 1.2, 0.6], "color": [250, 200, 20, 255],
         "texture": "hazard"}]}


def gate(name, z, gap):
    """Two barriers across the road leaving a gap of `gap` metres on the truck's lane."""
    half = gap / 2 + 2.0
    return [barrier(name + "L", TRAILER_X - half, z, 4.0), barrier(name + "R", TRAILER_X + half, z, 4.0)]


def lane_barriers(name, zs, side_gap=4.6):
    """Barriers along both edges of the truck's lane, `side_gap` metres each side of its axis."""
    out = []
    for i, z in enumerate(zs):
        out += [barrier(f"{name}{i}L", TRAILER_X - side_gap, z, 5.0, 90),
                barrier(f"{name}{i}R", TRAILER_X + side_gap, z + 6, 5.0, 90)]
    return out


def yard_ring(prefix, north):
    """The site's fence round the set-up area, open towards the road and to the north."""
    return [fence(prefix + "FenceW", (-12, -22), (-12, north)), fence(prefix + "FenceS", (-12, -22), (3, -22))]


# --- The levels -------------------------------------------------------------------------
# Each level: the carrier's start (x, z), its loads as (maker, name, slew angle, radius),
# the trailer's object z, the goal's z and its props and obstacles (made on call).
def level2_props():
    return yard_ring("", 60) + [
        cabin("SiteOffice", -6.5, 22), foundation("Foundation", -8, 40, 8, 12), pallet_stack("Bricks1", -4, -16, 2),
        pallet_stack("Bricks2", -5.4, -16, 1), pipe_pile("Pipes", -9, 8), lamp("Lamp1", -11, -4), lamp("Lamp2", -11, 30),
        barrier("ExitBarrier", 0, 52, 6)]


def level3_props():
    return yard_ring("", 40) + [
        wall("Wall", 62, 4.4), wall("WallEnd", 62 + 40, 4.6, 2.4, 1.6), foundation("Foundation", -8, 24, 7, 10),
        pallet_stack("Stack1", 0.2, -17.5, 2), pallet_stack("Stack2", 1.6, -17.5, 2), cabin("SiteOffice", -6, 34, 0),
        lamp("Lamp1", -11, -10), lamp("Lamp2", -11, 18), barrier("ExitBarrier", 0, 34, 6)] + \
        lane_barriers("RoadBarrier", range(25, 85, 20))


def level4_props():
    # A tight place: a cabin at the right and a pipe pile behind leave a metre or so past the pads.
    return yard_ring("", 40) + [
        cabin("SiteOffice", 4.6, 1.5), pipe_pile("Pipes", -1, -17, 5, 90), fence("FenceInner", (-3.9, -1), (-3.9, 6)),
        foundation("Foundation", -8, 24, 7, 10), pallet_stack("Bricks", -9, 8, 2), lamp("Lamp1", -11, -10),
        lamp("Lamp2", -11, 18), barrier("ExitBarrier", 0, 34, 6)] + lane_barriers("RoadBarrier", range(30, 110, 26))


def level5_props():
    return yard_ring("", 40) + [
        cabin("SiteOffice", -7, 28), foundation("Foundation", -8, 14, 6, 8), pallet_stack("Bricks", -2, -18, 2),
        pipe_pile("Pipes", -9, -20, 5, 90), lamp("Lamp1", -11, -10), lamp("Lamp2", -11, 20),
        barrier("ExitBarrier", 0, 36, 6)] + gate("Gate", 70, 4.6) + lane_barriers("RoadBarrier", range(80, 100, 14))


LAYOUTS = {
    2: {"carrier": (0, 26), "loads": [(hoist.brick_pallet, "Bricks", 82, 8.6)], "trailer": -8.3, "goal": 110,
        "props": level2_props},
    3: {"carrier": (0, 12), "loads": [(hoist.crate, "Crate", 62, 7.3)], "trailer": -8.3, "goal": 100,
        "props": level3_props},
    4: {"carrier": (0, 14), "loads": [(hoist.brick_pallet, "Bricks", 50, 6.78), (hoist.crate, "Crate", 86, 6.78)],
        "trailer": -8.3, "goal": 120, "props": level4_props},
    5: {"carrier": (0, 14), "loads": [(hoist.crate, "Crate", 46, 6.78), (hoist.brick_pallet, "Bricks", 74, 6.78),
                                      (hoist.kerb_block, "Block", 102, 6.78)],
        "trailer": -8.3, "goal": 105, "props": level5_props},
}


def loads(number):
    layout = LAYOUTS[number]
    out = []
    for make, name, angle, radius in layout["loads"]:
        x, z = polar(angle, radius)
        out.append(make(name, (x, 0, z), angle))
    return out
