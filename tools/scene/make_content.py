#!/usr/bin/python3
"""Writes the authored content generated from the floor plan and the workbook's sheet sources:

    assets/scenes/游戏场景.json      the main scene
    assets/预制体/...                the object templates (customers per kind, garbage, coin, floating text)
    assets/动画/...                  the animation controllers
    assets/贴图/..., assets/游戏图标/  the SVG sprites

Run it after changing the workbook's sheets or anything here:  /usr/bin/python3 tools/scene/make_content.py
The output is committed; the scene contract test checks it against the workbook."""

import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import animations  # noqa: E402
import characters  # noqa: E402
import icons  # noqa: E402
import machines  # noqa: E402
import nodes  # noqa: E402
import rooms  # noqa: E402
import scene  # noqa: E402
import templates  # noqa: E402
from workbook import Workbook  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
GENERATED = ("scenes", "预制体", "动画", "贴图", "游戏图标")


def sprites(book):
    out = {}
    out.update(machines.all_machine_sprites())
    out.update(rooms.all_room_sprites())
    out.update(icons.all_icon_sprites(book))
    for i, c in enumerate(book.customers):
        look = characters.customer_look(i)
        for suffix, svg in characters.poses(look, ("待机", "走路", "背面")).items():
            out[f"贴图/顾客/{c['顾客id']}/{suffix}"] = svg
    for name, look in characters.STAFF.items():
        for suffix, svg in characters.poses(look, animations.STAFF_STATES[name]).items():
            out[f"贴图/员工/{name}/{suffix}"] = svg
    return out


def named_sprites(tree, found):
    for c in tree.get("components", []):
        if c["type"] == "Image" and "sprite" in c:
            found.add(c["sprite"])
    for child in tree.get("children", []):
        named_sprites(child, found)
    return found


def write_text(relative, content):
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


def main():
    book = Workbook(os.path.join(ASSETS, "workbook"))
    for folder in GENERATED:
        shutil.rmtree(os.path.join(ASSETS, folder), ignore_errors=True)

    main_scene = scene.build(book)
    prefabs = templates.all_templates(book)
    controllers = animations.all_controllers(book)
    art = sprites(book)

    wanted = named_sprites(main_scene, set())
    for tree in prefabs.values():
        named_sprites(tree, wanted)
    wanted.update(animations.sprite_paths(controllers))
    missing = sorted(wanted - art.keys())
    if missing:
        sys.exit("no art drawn for: " + ", ".join(missing))

    os.makedirs(os.path.join(ASSETS, "scenes"), exist_ok=True)
    nodes.write(os.path.join(ASSETS, "scenes", "游戏场景.json"), main_scene)
    for path, tree in prefabs.items():
        os.makedirs(os.path.dirname(os.path.join(ASSETS, "预制体", path)), exist_ok=True)
        nodes.write(os.path.join(ASSETS, "预制体", path + ".json"), tree)
    for path, controller in controllers.items():
        write_text(path + ".json", json.dumps(controller, ensure_ascii=False, indent=1) + "\n")
    for path in sorted(wanted):
        write_text(path + ".svg", art[path])
    print(f"scene, {len(prefabs)} templates, {len(controllers)} controllers, {len(wanted)} sprites")


if __name__ == "__main__":
    main()
