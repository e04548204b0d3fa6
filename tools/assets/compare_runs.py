"""Compares this content build with the one an earlier run kept, then keeps this one.

A file whose generator has the same stamp as last time (same script, library, tables and
package versions) must come out byte for byte the same; anything else means a generator is
not deterministic. Usage: compare_runs.py <keep folder> <stamps folder> <manifest>
"""
import os
import shutil
import sys


def read_manifest(path):
    entries = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3:
                entries[parts[0]] = (parts[1], parts[2])
    return entries


def read_stamps(folder):
    stamps = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".stamp") and name != "pack.stamp":
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                lines = f.read().splitlines()
            if lines:
                stamps[name[:-len(".stamp")]] = (lines[0], lines[1:])
    return stamps


def compare(keep, stamps, manifest):
    old_manifest = os.path.join(keep, "assets.manifest")
    old_stamps = os.path.join(keep, "stamps")
    if not (os.path.isfile(old_manifest) and os.path.isdir(old_stamps)):
        print("assets: no earlier run kept in %s; nothing to compare" % keep)
        return 0
    before, after = read_manifest(old_manifest), read_manifest(manifest)
    old, new = read_stamps(old_stamps), read_stamps(stamps)
    changed = 0
    for name in sorted(new):
        if name not in old or old[name][0] != new[name][0]:
            print("assets: %s changed since the kept run; its files may differ" % name)
            continue
        for path in new[name][1]:
            if before.get(path) != after.get(path):
                print("assets: %s changed although %s and its tables did not" % (path, name))
                changed += 1
    return 1 if changed else 0


def keep_run(keep, stamps, manifest):
    os.makedirs(keep, exist_ok=True)
    shutil.copyfile(manifest, os.path.join(keep, "assets.manifest"))
    target = os.path.join(keep, "stamps")
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(stamps, target)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    keep, stamps, manifest = sys.argv[1:]
    status = compare(keep, stamps, manifest)
    if status == 0:
        keep_run(keep, stamps, manifest)
    return status


if __name__ == "__main__":
    sys.exit(main())
