#!/usr/bin/env python3
"""Writes the campaign's level files from the table below, so every level is built the same way.

    scripts/make_levels.py            # rewrites content/levels and content/scenes/levels

For each level it writes the template (content/levels/templates/levelNN.json) and the scene
(content/scenes/levels/levelNN.json) with the same content, and it rewrites both level lists
(content/levels/templates.json, content/levels/scenes.json) and the scene build list
(content/scenes/build.json). Edit the table or the wave rules here and run it again; do not edit
the generated files by hand.

Every level carries both seasons' dressings and all five road layouts; the one its world
configurator names is active and the others are inactive, as the editor leaves a level. The road
layout decides where the waves enter. Waves grow level by level: more waves, more enemies in each,
shorter spawn intervals, and the enemy kinds as the enemy unlock schedule introduces them.
"""
import json
import math
import os
import random
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

SEASONS = ["Summer", "Winter"]
LAYOUTS = ["DirectRoad", "CrossRoad", "LeftRoad", "RightRoad", "YRoad"]
ROAD_NODES = {"DirectRoad": "Direct", "CrossRoad": "Cross", "LeftRoad": "Left", "RightRoad": "Right",
              "YRoad": "Y"}

# (season, road layout, ground width, ground depth) per level, in campaign order.
LEVELS = [
    ("Summer", "DirectRoad", 24, 40),
    ("Winter", "DirectRoad", 30, 44),
    ("Summer", "LeftRoad", 26, 40),
    ("Winter", "RightRoad", 26, 40),
    ("Summer", "YRoad", 28, 42),
    ("Winter", "CrossRoad", 30, 42),
    ("Summer", "RightRoad", 26, 42),
    ("Winter", "LeftRoad", 26, 42),
    ("Summer", "CrossRoad", 30, 44),
    ("Winter", "YRoad", 30, 44),
]

# Where enemies enter for each layout: (x, z as a fraction of the half depth, yaw in degrees).
# They face the Shelter's side of the field (yaw 180 looks down -z).
SPAWNS = {
    "DirectRoad": [(0.0, 0.9, 180)],
    "CrossRoad": [(0.0, 0.9, 180), (-0.85, 0.3, 120), (0.85, 0.3, 240)],
    "LeftRoad": [(-0.8, 0.75, 150)],
    "RightRoad": [(0.8, 0.75, 210)],
    "YRoad": [(-0.55, 0.9, 165), (0.55, 0.9, 195)],
}

# The placement ray hits this layer: the ground's collider is the drawing surface.
GROUND_LAYER = 6
ROAD_WIDTH = 3.2

# Each season's look: the field, the land around it, the roads, the Shelter and the scenery.
DRESS = {
    "Summer": {"field": "#6f9a4a", "land": "#5c8a3c", "road": "#b09468", "edge": "#8f7650",
               "wall": "#a08462", "roof": "#8a3b2a", "crown": "#3f7a34", "cap": None, "rock": "#8a8a84"},
    "Winter": {"field": "#dfe6ee", "land": "#cfd8e2", "road": "#b3a38e", "edge": "#9a8c78",
               "wall": "#8c7a64", "roof": "#8a3b2a", "crown": "#2f5a40", "cap": "#f4f8fc", "rock": "#76808a"},
}


def colored(shape, color):
    return {"type": "Renderer", "_shape": shape, "_material": {"colors": {"_Color": color, "_EmissionColor": "#000000"}}}


def shape_node(name, shape, color, position, scale, yaw=0):
    node = {"name": name, "position": [round(v, 3) for v in position], "scale": [round(v, 3) for v in scale],
            "components": [colored(shape, color)]}
    if yaw:
        node["rotation"] = [0, round(yaw, 2), 0]
    return node


def road_paths(layout, spawn_points, destination):
    """The polyline of each road, from its spawn point to the Shelter's front. Roads of a layout with
    several entries meet at a junction on the middle line, so the field reads as one road system."""
    dx, dz = destination
    paths = []
    for (x, z) in spawn_points:
        if layout == "DirectRoad":
            paths.append([(x, z), (dx, dz)])
        elif layout in ("LeftRoad", "RightRoad"):
            # A bend: along the side first, then across to the Shelter.
            paths.append([(x, z), (x * 0.7, z * 0.2), (x * 0.15, dz + 6), (dx, dz)])
        elif layout == "YRoad":
            paths.append([(x, z), (0, z * 0.25), (dx, dz)])
        else:
            paths.append([(x, z), (0, z) if x else (0, spawn_points[1][1]), (dx, dz)] if x
                         else [(x, z), (dx, dz)])
    return paths


def road_nodes(season, paths):
    """Flat strips just above the ground, no colliders: roads change neither navigation nor placement."""
    dress = DRESS[season]
    nodes = []
    for r, path in enumerate(paths):
        for i in range(len(path) - 1):
            (x0, z0), (x1, z1) = path[i], path[i + 1]
            length = math.hypot(x1 - x0, z1 - z0)
            if length < 0.01:
                continue
            yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
            mid = ((x0 + x1) / 2, (z0 + z1) / 2)
            nodes.append(shape_node("Edge%d_%d" % (r, i), "Box", dress["edge"], (mid[0], 0.01, mid[1]),
                                    (ROAD_WIDTH + 0.6, 0.02, length), yaw))
            nodes.append(shape_node("Strip%d_%d" % (r, i), "Box", dress["road"], (mid[0], 0.02, mid[1]),
                                    (ROAD_WIDTH, 0.02, length), yaw))
        for i, (x, z) in enumerate(path):
            # Round joints hide the corners where strips meet.
            nodes.append(shape_node("Joint%d_%d" % (r, i), "Cylinder", dress["road"], (x, 0.02, z),
                                    (ROAD_WIDTH, 0.01, ROAD_WIDTH)))
    return nodes


def distance_to_segment(p, a, b):
    ax, az = a
    bx, bz = b
    px, pz = p
    vx, vz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((px - ax) * vx + (pz - az) * vz) / max(1e-9, vx * vx + vz * vz)))
    return math.hypot(px - ax - t * vx, pz - az - t * vz)


def scenery_nodes(index, season, width, depth, all_paths, shelter_z):
    """The season's field and the land around it, and trees and rocks off every road (no colliders)."""
    dress = DRESS[season]
    nodes = [
        shape_node("Land", "Plane", dress["land"], (0, -0.03, 0), (width * 4, 1, depth * 3)),
        shape_node("Field", "Plane", dress["field"], (0, 0, 0), (width, 1, depth)),
    ]
    rng = random.Random(1000 + index)
    segments = [(path[i], path[i + 1]) for path in all_paths for i in range(len(path) - 1)]
    placed = []
    tries = 0
    while len(placed) < 14 and tries < 400:
        tries += 1
        # Mostly along the field's sides and just beyond them, where nobody draws.
        side = rng.choice((-1, 1))
        # The camera frames about 20 m across, whatever the field's width.
        band = min(width / 2, 11.0)
        x = side * rng.uniform(band - 3.0, band + 2.0)
        z = rng.uniform(-depth / 2 + 1, depth / 2 + 3)
        if abs(z - shelter_z) < 4 and abs(x) < 7:
            continue
        if any(distance_to_segment((x, z), a, b) < ROAD_WIDTH / 2 + 1.5 for a, b in segments):
            continue
        if any(math.hypot(x - px, z - pz) < 2.2 for px, pz in placed):
            continue
        placed.append((x, z))
        k = len(placed)
        if rng.random() < 0.7:
            size = rng.uniform(0.8, 1.3)
            nodes.append(shape_node("Trunk%d" % k, "Cylinder", "#6a4a30", (x, 0.6 * size, z),
                                    (0.35 * size, 0.6 * size, 0.35 * size)))
            nodes.append(shape_node("Crown%d" % k, "Sphere", dress["crown"], (x, 1.9 * size, z),
                                    (1.9 * size, 2.2 * size, 1.9 * size)))
            if dress["cap"]:
                nodes.append(shape_node("Snow%d" % k, "Sphere", dress["cap"], (x, 2.5 * size, z),
                                        (1.4 * size, 0.9 * size, 1.4 * size)))
        else:
            size = rng.uniform(0.6, 1.2)
            nodes.append(shape_node("Rock%d" % k, "Sphere", dress["rock"], (x, 0.25 * size, z),
                                    (1.4 * size, 0.8 * size, 1.1 * size), rng.uniform(0, 180)))
    return nodes


# Enemy kinds by the level that introduces them (the balance's enemy unlock schedule).
ENEMY_UNLOCKS = [(1, "MeleeA"), (4, "ArcherA"), (6, "MeleeB"), (11, "ArcherB")]


def kinds_at(level):
    return [kind for at, kind in ENEMY_UNLOCKS if at <= level]


def waves_for(level, spawn_paths):
    """Level n (from 1): 2 + (n - 1) // 2 waves; wave w brings 3 + n // 2 + w enemies, and from the
    sixth level on 1.5 (n - 5) more, so the second half of the campaign presses harder."""
    kinds = kinds_at(level)
    waves = []
    count = 2 + (level - 1) // 2
    for w in range(count):
        enemies = 3 + level // 2 + w + 3 * max(0, level - 5) // 2
        interval = round(max(0.6, 1.3 - 0.06 * level), 2)
        wave = {
            "_waitingTimeBeforeSpawn": 3.0 if w == 0 else 2.0,
            # Every third wave waits for a clear field before the next one comes.
            "_intervalToNextWave": 0 if w % 3 == 2 else round(max(5.0, 10.0 - 0.4 * level), 1),
            "_spawnInterval": interval,
            "_spawnPoint": spawn_paths[w % len(spawn_paths)],
        }
        if len(kinds) == 1 or w == 0:
            wave["_unitPickingType"] = "OnlyOne"
            wave["_unitPicking"] = {"agentType": kinds[0], "_count": enemies}
        else:
            # The newest kinds come last in the wave, a third of it each beyond the first kind.
            extra = kinds[1:]
            share = max(1, enemies // (len(extra) + 2))
            pickings = [{"agentType": kinds[0], "_count": enemies - share * len(extra)}]
            pickings += [{"agentType": kind, "_count": share} for kind in extra]
            wave["_unitPickingType"] = "Multiple"
            wave["_unitPickings"] = pickings
        waves.append(wave)
    return waves


def surface(kind):
    return {"type": "NavMeshSurface", "_agentTypeId": kind, "_collectObjects": "Scene", "_cellSize": 0.5}


def season_node(index, season, active_season, active_layout, shelter_z, p):
    _, _, width, depth = LEVELS[index]
    roads = []
    every_path = []
    for layout in LAYOUTS:
        paths = road_paths(layout, spawn_points(layout, width, depth), (0, shelter_z + 3))
        if layout == active_layout:
            every_path = paths
        road = {"name": ROAD_NODES[layout], "children": road_nodes(season, paths)}
        if not (season == active_season and layout == active_layout):
            road["active"] = False
        roads.append(road)
    dress = DRESS[season]
    node = {
        "name": season,
        "components": [{
            "type": "EnvironmentProvider",
            "_globalType": season,
            "_shelter": p(season + "/Shelter"),
            "_container": p(season + "/Scenery"),
            "_variants": [{"_type": layout, "_objects": [p(season + "/Roads/" + ROAD_NODES[layout])]}
                          for layout in LAYOUTS],
        }],
        "children": [
            {
                "name": "Shelter",
                "position": [0, 0, shelter_z],
                "components": [
                    {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [8, 3, 2]},
                    {"type": "Health", "_maxAmount": 100},
                    {"type": "Shelter", "_health": p(season + "/Shelter"),
                     "_enemyDestination": p(season + "/Shelter/Destination")},
                    {"type": "HealthBar", "_health": p(season + "/Shelter"), "_bar": p(season + "/Shelter/HealthBar"),
                     "_fill": p(season + "/Shelter/HealthBar/Fill")},
                ],
                "children": [{
                    "name": "Destination",
                    "position": [0, 0, 3],
                    "components": [
                        {"type": "BoxCollider", "center": [0, 1, 0], "size": [6, 2, 1.5], "isTrigger": True},
                        {"type": "EnemyDestination", "_width": 6},
                    ],
                }, shape_node("Body", "Box", dress["wall"], (0, 1.5, 0), (8, 3, 2)),
                    shape_node("Roof", "Box", dress["roof"], (0, 3.25, 0), (8.6, 0.5, 2.6)),
                    {"name": "HealthBar", "position": [0, 4.4, 0], "children": [
                        shape_node("Back", "Box", "#1c1c1c", (0, 0, 0), (6.2, 0.3, 0.3)),
                        shape_node("Fill", "Box", "#f0c040", (0, 0, 0), (6.0, 0.36, 0.36))]}],
            },
            {"name": "Scenery", "children": scenery_nodes(index, season, width, depth, every_path, shelter_z)},
            {"name": "Roads", "children": roads},
        ],
    }
    if season != active_season:
        node["active"] = False
    return node


def spawn_points(layout, width, depth):
    half = depth / 2
    return [(round(fx * width / 2, 2), round(fz * (half - 2), 2)) for fx, fz, _ in SPAWNS[layout]]


def camera_pose(depth):
    """Looks down the field from behind the Shelter, far enough back that the Shelter stands above
    the hand panel (the lowest fifth of the screen) and the far entries stay below the top bar."""
    return {"name": "CameraPose", "position": [0, round(0.84 * depth, 1), round(-0.89 * depth, 1)],
            "rotation": [50.5, 0, 0], "components": [{"type": "CameraPose", "_fieldOfView": 45.0}]}


def level_node(index, prefix):
    season, layout, width, depth = LEVELS[index]
    name = level_name(index)
    p = (lambda path: prefix + path)
    half = depth / 2
    spawns = SPAWNS[layout]
    spawn_names = ["SpawnPoint" if len(spawns) == 1 else "SpawnPoint%d" % (i + 1) for i in range(len(spawns))]
    spawn_nodes = [{
        "name": spawn_names[i],
        "position": [round(fx * width / 2, 2), 0, round(fz * (half - 2), 2)],
        "rotation": [0, yaw, 0],
        "components": [{"type": "EnemySpawnPoint"}],
        "children": [shape_node("Marker", "Cylinder", "#5a2a2a", (0, 0.03, 0), (4, 0.04, 4))],
    } for i, (fx, fz, yaw) in enumerate(spawns)]
    spawn_paths = [p("Waves/" + n) for n in spawn_names]
    shelter_z = -(half - 4)
    return {
        "name": name,
        "components": [
            {"type": "Level", "_unitsNavMeshSurface": p("Navigation/Units"),
             "_enemiesNavMeshSurface": p("Navigation/Enemies")},
            {"type": "LevelContext"},
            {"type": "LevelInstaller", "_worldConfigurator": prefix.rstrip("/"), "_enemyWaveSystem": p("Waves"),
             "_unitPlacementLayerMask": 1 << GROUND_LAYER},
            {"type": "WorldConfigurator", "_globalType": season, "_variantType": layout,
             "_providers": [p(s) for s in SEASONS]},
        ],
        "children": [
            {"name": "Ground", "layer": GROUND_LAYER, "components": [
                {"type": "NavMeshSource", "_shape": "Plane", "_size": [width, 1, depth]},
                {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [width, 1, depth]}]},
            {"name": "Navigation", "children": [
                {"name": "Units", "components": [surface(0)]},
                {"name": "Enemies", "components": [surface(1)]},
            ]},
            *[season_node(index, s, season, layout, shelter_z, p) for s in SEASONS],
            {"name": "Waves", "components": [{"type": "EnemyWaveSystem",
                                              "_waves": waves_for(index + 1, spawn_paths)}],
             "children": spawn_nodes},
            camera_pose(depth),
        ],
    }


def level_name(index):
    return "Level%02d" % (index + 1)


def file_name(index):
    return "level%02d.json" % (index + 1)


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    text = json.dumps(data, indent=2)
    # Number triples on one line: the dressing has hundreds of positions and scales.
    text = re.sub(r"\[\s+(-?[\d.]+),\s+(-?[\d.]+),\s+(-?[\d.]+)\s+\]", r"[\1, \2, \3]", text)
    with open(full, "w") as f:
        f.write(text + "\n")


def main():
    templates, scenes = [], []
    build = [{"name": "Start", "file": "scenes/start.json"}, {"name": "Game", "file": "scenes/game.json"}]
    for i in range(len(LEVELS)):
        name = level_name(i)
        write("levels/templates/" + file_name(i), level_node(i, ""))
        write("scenes/levels/" + file_name(i), {"name": name, "nodes": [level_node(i, name + "/")]})
        templates.append({"name": name, "file": "levels/templates/" + file_name(i)})
        scenes.append({"path": "scenes/levels/" + file_name(i), "name": name})
        build.append({"name": name, "file": "scenes/levels/" + file_name(i)})
    write("levels/templates.json", {"isDebug": False, "debugLevel": None, "levels": templates})
    write("levels/scenes.json", {"isDebug": False, "debugSceneLevel": "", "scenes": scenes})
    write("scenes/build.json", {"scenes": build})


if __name__ == "__main__":
    main()
