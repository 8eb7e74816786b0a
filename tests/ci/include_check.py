#!/usr/bin/env python3
"""Checks the product's includes: no two units (a source with its header)
include each other, and each folder includes only from the folders below it
(as README.md's paragraph on layering has them). Prints what it finds and
"includes point down" when there is nothing."""
import os
import re
import sys

ROOT = sys.argv[1]
# What each folder may include from, besides itself.
BELOW = {
    "platform": set(),
    "unzip": {"platform"},
    "progress": {"platform"},
    "session": {"platform", "host"},
    "services": {"platform"},
    "installer": {"unzip", "progress", "session", "platform", "host"},
    "update": {"session", "services", "platform", "host"},
    "addin": {"installer", "update", "progress", "session", "services", "platform", "host"},
    "guide": {"services", "platform", "host"},
    "tools": {"installer", "unzip", "platform"},
    "host": {"platform"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

units = {}    # "folder/sub/stem" -> set of included header paths (relative to ROOT)
headers = {}  # header file name -> its paths
for folder in BELOW:
    for base, _, files in os.walk(os.path.join(ROOT, folder)):
        for f in files:
            path = os.path.relpath(os.path.join(base, f), ROOT)
            if f.endswith((".h", ".hpp")):
                headers.setdefault(f, []).append(path)
for folder in BELOW:
    for base, _, files in os.walk(os.path.join(ROOT, folder)):
        for f in files:
            if not f.endswith((".h", ".hpp", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(base, f), ROOT)
            with open(os.path.join(ROOT, path), encoding="utf-8") as text:
                found = INCLUDE.findall(text.read())
            unit = os.path.splitext(path)[0]
            for name in found:
                near = os.path.normpath(os.path.join(os.path.dirname(path), name))
                if os.path.exists(os.path.join(ROOT, near)):
                    target = near
                else:
                    candidates = headers.get(os.path.basename(name), [])
                    ending = [c for c in candidates if c.replace(os.sep, "/").endswith(name)]
                    if len(ending) != 1:
                        continue  # a system or library header
                    target = ending[0]
                units.setdefault(unit, set()).add(target)

faults = []
for unit, targets in sorted(units.items()):
    folder = unit.split(os.sep)[0]
    for target in sorted(targets):
        other = os.path.splitext(target)[0]
        if other == unit:
            continue
        to = target.split(os.sep)[0]
        if to != folder and to not in BELOW[folder]:
            faults.append(f"{unit} includes {target}: {folder}/ may not use {to}/")
        if unit < other and any(os.path.splitext(t)[0] == unit for t in units.get(other, ())):
            faults.append(f"{unit} and {other} include each other")
for fault in faults:
    print("FAILED:", fault)
if not faults:
    print("includes point down")
sys.exit(1 if faults else 0)
