#!/usr/bin/env python3
"""Lists which folders include which and fails when folders include each other in a
cycle. The folders are the engine's (engine/<folder>/..., subfolders counted with their
folder) and the game's (scene, vehicles, crane, ...), all in one graph, so a cycle
between two engine folders, two game folders or the engine and the game fails alike.
Usage: include-graph.py [REPO_ROOT]"""
import os
import re
import sys

GAME = ["ads", "app", "cameras", "common", "crane", "hoist", "missions", "outriggers", "scene", "vehicles"]

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
engine = os.path.join(root, "engine")
engine_folders = sorted("engine/" + d for d in os.listdir(engine) if os.path.isdir(os.path.join(engine, d)))
game_folders = [g for g in GAME if os.path.isdir(os.path.join(root, g))]
folders = engine_folders + game_folders
include = re.compile(r'^\s*#\s*include\s+"((?:engine/)?[^/"]+)/')
edges = {f: {} for f in folders}  # folder -> {included folder: first file that includes it}
for folder in folders:
    for dirpath, _, files in os.walk(os.path.join(root, folder)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8") as f:
                for line in f:
                    m = include.match(line)
                    if m and m.group(1) != folder and m.group(1) in edges:
                        edges[folder].setdefault(m.group(1), os.path.relpath(path, root))

for folder in folders:
    print(f"{folder} -> {', '.join(sorted(edges[folder])) or '(nothing)'}")

# Depth-first search; a grey folder reached again closes a cycle.
state = {f: "white" for f in folders}
stack = []
cycles = []
def visit(f):
    state[f] = "grey"
    stack.append(f)
    for g in sorted(edges[f]):
        if state[g] == "grey":
            cycles.append(stack[stack.index(g):] + [g])
        elif state[g] == "white":
            visit(g)
    stack.pop()
    state[f] = "black"
for f in folders:
    if state[f] == "white":
        visit(f)

for c in cycles:
    steps = [f"{a} -> {b} ({edges[a][b]})" for a, b in zip(c, c[1:])]
    print("cycle: " + "; ".join(steps), file=sys.stderr)
sys.exit(1 if cycles else 0)
