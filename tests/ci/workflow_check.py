#!/usr/bin/env python3
"""Checks the Windows CI workflow against the repository, since no Windows
runner is at hand here: every preset it names exists (configure, build or test
preset, as the command asks) and is meant for Windows, every build folder it
installs from is a preset's, every file of the repository it calls is there,
and vcpkg's baseline is the manifest's.

usage: workflow_check.py REPOSITORY_ROOT
Prints one line per finding; exits 1 when anything is wrong."""
import json
import os
import re
import shlex
import sys

import yaml


def commands(workflow):
    """Every (job, step name, run text) of the workflow."""
    for job_name, job in (workflow.get("jobs") or {}).items():
        for step in job.get("steps") or []:
            if "run" in step:
                yield job_name, step.get("name", "?"), step["run"]


def words(text):
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        try:
            yield line, shlex.split(line, posix=True)
        except ValueError:
            yield line, line.split()


def check(root):
    problems = []
    presets = json.load(open(os.path.join(root, "CMakePresets.json"), encoding="utf-8"))
    kinds = {kind: {p["name"]: p for p in presets.get(kind + "Presets", [])} for kind in ("configure", "build", "test")}
    manifest = json.load(open(os.path.join(root, "vcpkg.json"), encoding="utf-8"))
    folder = os.path.join(root, ".github", "workflows")
    files = sorted(f for f in os.listdir(folder) if f.endswith((".yml", ".yaml")))
    if not files:
        return ["no workflow in .github/workflows"]

    def resolved(name, get):
        """A configure preset's value (get(preset), or None), through its inherits."""
        preset = kinds["configure"].get(name) or {}
        value = get(preset)
        if value is not None:
            return value
        parents = preset.get("inherits", [])
        for parent in [parents] if isinstance(parents, str) else parents:
            value = resolved(parent, get)
            if value is not None:
                return value
        return None

    def cache_variable(name, var):
        return resolved(name, lambda p: (p.get("cacheVariables") or {}).get(var))

    def windows_only(kind, name):
        preset = kinds[kind][name]
        cond = preset.get("condition") if kind != "configure" else resolved(name, lambda p: p.get("condition"))
        return bool(cond) and cond.get("rhs") == "Windows" and cond.get("lhs") == "${hostSystemName}"

    binary_dirs = {}
    for name in kinds["configure"]:
        d = resolved(name, lambda p: p.get("binaryDir"))
        if d:
            binary_dirs[d.replace("${sourceDir}/", "")] = name

    features = set((manifest.get("features") or {}).keys())
    for name in kinds["configure"]:
        wanted = cache_variable(name, "VCPKG_MANIFEST_FEATURES")
        for feature in (wanted or "").split(";"):
            if feature and feature not in features:
                problems.append(f"configure preset {name} asks vcpkg for feature '{feature}', which vcpkg.json lacks")

    for file in files:
        workflow = yaml.safe_load(open(os.path.join(folder, file), encoding="utf-8"))
        baseline = (workflow.get("env") or {}).get("VCPKG_BASELINE")
        if baseline is not None and baseline != manifest.get("builtin-baseline"):
            problems.append(f"{file}: VCPKG_BASELINE {baseline} is not vcpkg.json's {manifest.get('builtin-baseline')}")
        for job in (workflow.get("jobs") or {}).values():
            for step in job.get("steps") or []:
                uses = step.get("uses", "")
                if uses.startswith("./") and not os.path.exists(os.path.join(root, uses)):
                    problems.append(f"{file}: step '{step.get('name', uses)}' uses {uses}, which is not in the repository")
        for job, step, text in commands(workflow):
            where = f"{file}: job {job}, step '{step}'"
            for line, argv in words(text):
                if not argv:
                    continue
                tool = os.path.basename(argv[0]).lower()
                for i, arg in enumerate(argv):
                    name = None
                    if arg == "--preset" and i + 1 < len(argv):
                        name = argv[i + 1]
                    elif arg.startswith("--preset="):
                        name = arg.split("=", 1)[1]
                    if name is None:
                        continue
                    if tool == "ctest":
                        kind = "test"
                    elif tool == "cmake" and "--build" in argv:
                        kind = "build"
                    elif tool == "cmake":
                        kind = "configure"
                    else:
                        continue
                    if name not in kinds[kind]:
                        problems.append(f"{where}: {kind} preset '{name}' does not exist")
                    elif not windows_only(kind, name):
                        problems.append(f"{where}: {kind} preset '{name}' has no Windows host condition")
                if tool == "cmake" and "--install" in argv:
                    target = argv[argv.index("--install") + 1] if argv.index("--install") + 1 < len(argv) else ""
                    if target.replace("\\", "/").rstrip("/") not in binary_dirs:
                        problems.append(f"{where}: installs from '{target}', which is no preset's build folder")
                for arg in argv:
                    path = arg.replace("\\", "/")
                    if re.match(r"^(\./)?[\w./-]+\.(sh|ps1|py|cmd|bat|cmake)$", path) and not re.search(r"\$|\{", path):
                        if not os.path.isfile(os.path.join(root, path)):
                            problems.append(f"{where}: calls {arg}, which is not in the repository")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    problems = check(root)
    for p in problems:
        print("FAILED:", p)
    if not problems:
        print("the Windows workflow names only presets, build folders and files that exist")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
