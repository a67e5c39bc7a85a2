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
import os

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

# Enemy kinds by the level that introduces them (the balance's enemy unlock schedule).
ENEMY_UNLOCKS = [(1, "MeleeA"), (4, "ArcherA"), (6, "MeleeB")]


def kinds_at(level):
    return [kind for at, kind in ENEMY_UNLOCKS if at <= level]


def waves_for(level, spawn_paths):
    """Level n (from 1): 2 + (n - 1) // 2 waves; wave w brings 3 + n // 2 + w enemies."""
    kinds = kinds_at(level)
    waves = []
    count = 2 + (level - 1) // 2
    for w in range(count):
        enemies = 3 + level // 2 + w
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


def season_node(season, active_season, active_layout, shelter_z, p):
    roads = [{"name": ROAD_NODES[layout], **({} if season == active_season and layout == active_layout
                                             else {"active": False})} for layout in LAYOUTS]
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
                ],
                "children": [{
                    "name": "Destination",
                    "position": [0, 0, 3],
                    "components": [
                        {"type": "BoxCollider", "center": [0, 1, 0], "size": [6, 2, 1.5], "isTrigger": True},
                        {"type": "EnemyDestination", "_width": 6},
                    ],
                }],
            },
            {"name": "Scenery"},
            {"name": "Roads", "children": roads},
        ],
    }
    if season != active_season:
        node["active"] = False
    return node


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
    } for i, (fx, fz, yaw) in enumerate(spawns)]
    spawn_paths = [p("Waves/" + n) for n in spawn_names]
    shelter_z = -(half - 4)
    return {
        "name": name,
        "components": [
            {"type": "Level", "_unitsNavMeshSurface": p("Navigation/Units"),
             "_enemiesNavMeshSurface": p("Navigation/Enemies")},
            {"type": "LevelContext"},
            {"type": "LevelInstaller", "_worldConfigurator": prefix.rstrip("/"), "_enemyWaveSystem": p("Waves")},
            {"type": "WorldConfigurator", "_globalType": season, "_variantType": layout,
             "_providers": [p(s) for s in SEASONS]},
        ],
        "children": [
            {"name": "Ground", "components": [{"type": "NavMeshSource", "_shape": "Plane",
                                               "_size": [width, 1, depth]}]},
            {"name": "Navigation", "children": [
                {"name": "Units", "components": [surface(0)]},
                {"name": "Enemies", "components": [surface(1)]},
            ]},
            *[season_node(s, season, layout, shelter_z, p) for s in SEASONS],
            {"name": "Waves", "components": [{"type": "EnemyWaveSystem",
                                              "_waves": waves_for(index + 1, spawn_paths)}],
             "children": spawn_nodes},
        ],
    }


def level_name(index):
    return "Level%02d" % (index + 1)


def file_name(index):
    return "level%02d.json" % (index + 1)


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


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
