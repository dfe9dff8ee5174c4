"""What a player needs around a level: the objective card at its start, the level clock
on the HUD, the time and stars on the win panel, and the records on the level menu.

`frame(scene, number)` adds them to a level scene (in place of any it had). The level
menu's record lines are written by hand in scenes/MenuNiveles.json.
"""
import json

CARD = "ObjectiveCard"
DARK = [16, 24, 36, 230]
INK = [20, 20, 20, 255]
GOLD = [236, 170, 20, 255]

# Seconds at or under which a run earns three and two stars, by level.
PAR = {1: (240, 420), 2: (300, 480), 3: (360, 600), 4: (480, 780), 5: (600, 960)}

# What each level's load is called on its card.
LOADS = {1: "the crate", 2: "the brick pallet", 3: "the crate behind the wall", 4: "the bricks, then the crate",
         5: "the three loads"}


def rect(anchor, pos, size, pivot=None):
    return {"type": "RectTransform", "anchor": anchor, "pivot": pivot or anchor, "anchoredPosition": pos,
            "size": size}


def text(name, anchor, pos, size, value, font=16, color=INK, align="center", bold=True):
    return {"name": name, "components": [rect(anchor, pos, size), {
        "type": "Text", "text": value, "fontSize": font, "color": color, "alignment": align, "bold": bold}]}


def image(name, anchor, pos, size, color, radius=0, sprite=None, children=(), press=False):
    im = {"type": "Image", "color": color, "cornerRadius": radius}
    if sprite:
        im["sprite"] = sprite
    if press:
        im["pressTarget"] = True
    return {"name": name, "components": [rect(anchor, pos, size), im], "children": list(children)}


# The pictures of the controls a step needs: the machine choice buttons as their
# coloured plates, the machines' round touch buttons as white pills with their label.
def plate(label, color, radius=6):
    return lambda name, x: image(name, [0, 0.5], [x, 0], [62, 28], color, radius, children=[
        text("Label", [0.5, 0.5], [0, 0], [62, 28], label, 14)])


def ring(label):
    return plate(label, [245, 245, 240, 235], 14)


CRANE = plate("Crane", [255, 185, 0, 255])
TRUCK = plate("Truck", [80, 150, 235, 255])
POWER, HOOK, CONNECT, COUPLE = ring("Crane"), ring("Hook"), ring("Connect"), ring("Couple")
DRIVE, LEGS = ring("Drive"), ring("Legs")


def steps(number):
    load = LOADS[number]
    return [
        ([CRANE, DRIVE], "Pick the crane and drive it beside " + load.split(",")[0]),
        ([POWER, LEGS], "Power the crane and set all four outriggers"),
        ([HOOK, CONNECT], "Release the hook, lower it and connect " + load),
        ([CONNECT], "Lift it onto the trailer bed and let go there"),
        ([HOOK, POWER], "Bring the boom home, stow the hook, crane off"),
        ([TRUCK, COUPLE], "Take the truck, couple the trailer, tow it to the goal"),
    ]


def objective_card(number):
    rows = []
    for i, (pictures, line) in enumerate(steps(number)):
        pics = [p(f"Pic{j}", 4 + j * 68) for j, p in enumerate(pictures)]
        rows.append({"name": f"Step{i}", "components": [rect([0, 1], [20, -62 - i * 38], [540, 34], [0, 1])],
                     "children": pics + [text("Line", [0, 0.5], [140, 0], [400, 34], f"{i + 1}. {line}", 15,
                                              [240, 240, 236, 255], "left", False)]})
    start = image("Start", [0.5, 0], [0, 14], [180, 44], [255, 185, 0, 255], 10, children=[
        text("Label", [0.5, 0.5], [0, 0], [180, 44], "Start", 20)])
    start["components"].append({"type": "Button", "onClick": [
        {"target": CARD, "component": "PanelSwitch", "operation": "Hide"}]})
    box = image("Box", [0.5, 0.5], [0, 0], [580, 360], DARK, 16, children=[
        text("Title", [0.5, 1], [0, -14], [540, 34], f"Level {number}: deliver {LOADS[number]}", 24,
             [255, 255, 255, 255]),
        *rows, start])
    return {"name": CARD, "components": [{"type": "Canvas", "referenceSize": [800, 400], "sortOrder": 20},
                                         {"type": "PanelSwitch", "panel": CARD}],
            "children": [image("Backdrop", [0.5, 0.5], [0, 0], [2400, 1200], [0, 0, 0, 110], press=True), box]}


def clock():
    return image("Clock", [1, 1], [-130, -12], [92, 34], DARK, 8, children=[
        text("Time", [0.5, 0.5], [0, 0], [92, 34], "0:00.0", 18, [255, 255, 255, 255])])


def score_texts():
    return [text("Time", [0.5, 1], [-90, -98], [180, 30], "", 20, INK),
            text("Stars", [0.5, 1], [80, -94], [150, 36], "", 30, GOLD),
            text("Best", [0.5, 1], [0, -130], [400, 22], "", 16, [70, 70, 70, 255], bold=False)]


def step_guide():
    """The first level's guide: the next step and its control, beside the message strip."""
    # In the top row between the machine buttons and the clock, where the strip slides in.
    guide = image("StepGuide", [0.5, 1], [21, -12], [290, 52], DARK, 8, children=[
        text("Line", [0.5, 0.5], [0, 0], [284, 50], "", 14, [255, 240, 200, 255])])
    component = {"type": "StepGuide", "menu": "Menu", "crane": "Carrier", "support": "Carrier",
                 "hook": "Carrier/Hook", "load": "Crate", "trailer": "Trailer", "PanelWin": "Panels/WinPanel",
                 "guideText": "Hud/StepGuide/Line"}
    return guide, component


def child(o, name):
    return next(c for c in o.get("children", []) if c["name"] == name)


def without(o, names):
    o["children"] = [c for c in o.get("children", []) if c["name"] not in names]


def without_frame(scene):
    """The scene without anything `frame` adds (for scenes made from a framed level)."""
    objs = [o for o in scene["objects"] if o["name"] != CARD]
    for o in objs:
        if o["name"] == "Hud":
            without(o, {"Clock", "StepGuide"})
        if o["name"] == "Panels":
            without(child(child(o, "WinPanel"), "Box"), {"Time", "Stars", "Best"})
        if o["name"] == "Menu":
            o["components"] = [c for c in o["components"] if c["type"] not in ("LevelTimer", "LevelScore", "StepGuide")]
    scene["objects"] = objs
    return scene


def frame(scene, number):
    objs = without_frame(scene)["objects"]
    by_name = {o["name"]: o for o in objs}
    hud, win = by_name["Hud"], child(by_name["Panels"], "WinPanel")
    hud["children"].append(clock())
    for hint in hud["children"]:  # the hints' reading time waits for the card to go
        for c in hint.get("components", []):
            if c["type"] == "ShowOnDevice":
                c["waitWhile"] = CARD
    box = child(win, "Box")
    box["components"][0]["size"] = [500, 300]  # room for the three buttons of its bottom row
    for c in box["children"]:
        r = c["components"][0]
        if c["name"] == "Title":
            r["anchoredPosition"] = [0, -16]
        if c["name"] == "Subtitle":
            r["anchoredPosition"] = [0, -58]
        if c["name"] == "Next":
            r["anchoredPosition"] = [0, -38]
    box["children"] += score_texts()
    panels = "Panels/WinPanel"
    by_name["Menu"]["components"] += [
        {"type": "LevelTimer", "objectiveCard": CARD, "PanelWin": panels, "PanelLost": "Panels/LostPanel",
         "timerText": "Hud/Clock/Time"},
        {"type": "LevelScore", "level": number, "timer": "Menu", "PanelWin": panels,
         "parThree": PAR[number][0], "parTwo": PAR[number][1], "timeText": panels + "/Box/Time",
         "starsText": panels + "/Box/Stars", "bestText": panels + "/Box/Best"}]
    if number == 1:
        guide, component = step_guide()
        hud["children"].append(guide)
        by_name["Menu"]["components"].append(component)
    objs.append(objective_card(number))
    scene["objects"] = objs
    return scene
