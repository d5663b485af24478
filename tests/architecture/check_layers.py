#!/usr/bin/env python3
"""The layer check: holds every #include of the repository to the layer table of docs/architecture.md.

Each source folder must be named by exactly one layer of the table, and a file may include headers of
its own layer and of the layers its row lists, nothing else. A quoted include is looked up beside the
including file, then from src/, then from the repository root; "PellamorSettings.h" (the generated
build settings) counts as the layer "settings". Prints one line per fault and exits 1 on any.

    check_layers.py ROOT [--graph]    --graph prints the include counts between layers instead
"""
import collections
import os
import re
import sys

SKIPPED = {".git", "build", "out"}
SOURCE = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_table(doc):
    """The rows between the layer markers: {layer: (folders, allowed layers)}, in table order."""
    rows, inside = {}, False
    for line in open(doc, encoding="utf-8"):
        if "<!-- layers -->" in line:
            inside = True
            continue
        if "<!-- end of layers -->" in line:
            break
        if not inside or not line.startswith("|") or line.startswith("|---") or line.startswith("| layer "):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 3:
            continue
        name = cells[0].strip("`")
        folders = [f.strip().strip("`") for f in cells[1].split(",") if f.strip()]
        allowed = [a.strip().strip("`") for a in cells[2].split(",") if a.strip() not in ("", "—", "-")]
        rows[name] = (folders, allowed)
    return rows


def source_folders(root):
    found = set()
    for path, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIPPED and not d.startswith("build")]
        if any(f.endswith(SOURCE) for f in files):
            found.add(os.path.relpath(path, root).replace(os.sep, "/"))
    return found


def layer_of_folder(folder, rows):
    exact = [name for name, (folders, _) in rows.items() if folder in folders]
    if exact:
        return exact
    # "tests/*": every folder below tests/, however deep.
    return [name for name, (folders, _) in rows.items()
            if any(f.endswith("/*") and folder.startswith(f[:-1]) for f in folders)]


def resolve(root, including_dir, name):
    if name == "PellamorSettings.h":
        return "settings"
    for base in (including_dir, os.path.join(root, "src"), root):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return os.path.relpath(os.path.dirname(candidate), root).replace(os.sep, "/")
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    rows = read_table(os.path.join(root, "docs", "architecture.md"))
    faults = []
    if not rows:
        faults.append("docs/architecture.md: no layer table between <!-- layers --> and <!-- end of layers -->")
    for name, (_, allowed) in rows.items():
        for other in allowed:
            if other not in rows and other not in ("settings", "all"):
                faults.append(f"layer {name} may include {other}, which is no layer of the table")
    folder_layer = {}
    for folder in sorted(source_folders(root)):
        layers = layer_of_folder(folder, rows)
        if len(layers) != 1:
            faults.append(f"{folder}: " + ("no layer of the table names this folder" if not layers
                                           else "named by more than one layer: " + ", ".join(layers)))
            continue
        folder_layer[folder] = layers[0]
    edges = collections.Counter()
    for folder, layer in folder_layer.items():
        allowed = set(rows[layer][1]) | {layer}
        directory = os.path.join(root, folder)
        for file in sorted(os.listdir(directory)):
            if not file.endswith(SOURCE):
                continue
            for number, line in enumerate(open(os.path.join(directory, file), encoding="utf-8", errors="replace"), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, directory, match.group(1))
                if target is None:
                    continue  # a system or generated header
                target_layer = target if target == "settings" else folder_layer.get(target)
                if target_layer is None:
                    faults.append(f"{folder}/{file}:{number}: includes {match.group(1)} from {target}, "
                                  "a folder of no layer")
                    continue
                edges[(layer, target_layer)] += target_layer != layer
                if "all" not in allowed and target_layer not in allowed:
                    faults.append(f"{folder}/{file}:{number}: layer {layer} includes {match.group(1)} "
                                  f"of layer {target_layer}")
    if "--graph" in sys.argv:
        for (a, b), n in sorted(edges.items()):
            if n:
                print(f"{a} -> {b}: {n}")
        return 0
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check: {len(faults)} fault(s); the table is in docs/architecture.md")
        return 1
    print(f"layer check: {len(folder_layer)} folders in {len(rows)} layers, every include allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
