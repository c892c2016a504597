#!/usr/bin/env python3
"""Fails when an include under src/ points up the layer order.

The folders of src/ are layers, lowest first. A file may include headers of
its own folder and of any folder below it; an include of a folder above it
(or of a folder this list does not know) is reported with file and line.
"""
import os
import re
import sys

LAYERS = ["base", "platform", "math", "sync", "render", "script", "scenes", "gui", "poemdisk", "core"]
INCLUDE = re.compile(r'\s*#\s*include\s*"([A-Za-z_]+)/')


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    rank = {name: index for index, name in enumerate(LAYERS)}
    problems = []
    for folder in sorted(os.listdir(root)):
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            continue
        if folder not in rank:
            problems.append(f"src/{folder}: folder is not in the layer order of tools/check_layers.py")
            continue
        # A folder inside a layer (src/platform/web/) belongs to that layer.
        for directory, subfolders, names in os.walk(path):
            subfolders.sort()
            for name in sorted(names):
                file = os.path.relpath(os.path.join(directory, name), root)
                with open(os.path.join(directory, name), encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1)
                        if target not in rank or rank[target] > rank[folder]:
                            problems.append(f"src/{file}:{number}: {line.strip()} points up from {folder}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"layer check: {len(problems)} include(s) break the order {' < '.join(LAYERS)}")
        return 1
    print("layer check: clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
