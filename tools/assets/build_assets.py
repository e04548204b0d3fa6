#!/usr/bin/python3
"""Builds the game's content: runs each generator whose inputs changed, writes the manifest,
packs the archive with zca-pack and runs content-check on the folder and on the archive.

Each generator has a stamp: a hash of its script, the shared library, its tables and the
versions of the Debian packages it uses. A generator whose stamp matches and whose files are
all present is skipped.
"""

import argparse
import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"

# name: (tables, Debian packages whose versions change the output)
GENERATORS = {
    "fonts": (["tables/fonts.py"], ["python3-pil", "python3-numpy", "fonts-dejavu-core",
                                     "fonts-liberation2", "fonts-comic-neue"]),
    "atlases": (["tables/palette.py", "tables/art.py", "tables/club.py", "tables/places_staff.py", "generators/staffart.py", "tables/machines.py", "tables/sandwich.py", "generators/machine_art.py", "generators/sandwich_art.py"],
                ["python3-cairo", "python3-pil", "python3-numpy"]),
    "sounds": (["tables/sounds.py", "tables/audio.py"], ["python3-numpy", "vorbis-tools"]),
    "dictionary": (["tables/dictionary.py", "tables/briefings.py", "tables/map.py", "tables/results.py", "tables/playflow.py",
                    "tables/shop.py", "tables/upgrades.py", "tables/places_staff.py", "tables/machines.py", "tables/sandwich.py"], []),
    "configs": (["tables/objects.py", "tables/levels.py", "tables/economy.py", "tables/upgrades.py",
                 "tables/minigames.py", "tables/club.py", "tables/places_staff.py", "tables/machines.py", "tables/sandwich.py"], []),
    "scenes": (["tables/palette.py", "tables/club.py", "tables/templates.py", "tables/upgrades.py", "tables/places_staff.py", "generators/staffscenes.py", "tables/machines.py", "tables/sandwich.py", "generators/machine_scenes.py", "generators/sandwich_scenes.py"], []),
    "walkgrid": (["tables/club.py", "tables/walkgrid.py", "tables/upgrades.py", "tables/places_staff.py", "tables/machines.py", "tables/sandwich.py"], []),
    "startup": (["tables/startup.py", "tables/palette.py", "tables/club.py", "tables/templates.py",
                 "generators/scenes.py", "tables/places_staff.py", "generators/staffscenes.py", "tables/machines.py", "tables/sandwich.py", "generators/machine_scenes.py", "generators/sandwich_scenes.py"], ["python3-cairo", "python3-pil", "python3-numpy"]),
    "kit": (["tables/kit.py", "tables/art.py", "tables/palette.py", "generators/atlases.py", "tables/places_staff.py", "generators/staffart.py", "tables/machines.py", "tables/sandwich.py", "generators/machine_art.py", "generators/sandwich_art.py"],
            ["python3-cairo", "python3-pil", "python3-numpy", "fonts-liberation2"]),
    "menus": (["tables/menus.py", "tables/kit.py", "tables/startup.py", "generators/scenes.py",
               "tables/playflow.py", "tables/map.py", "tables/shop.py", "tables/places_staff.py", "generators/staffscenes.py", "tables/machines.py", "tables/sandwich.py", "generators/machine_scenes.py", "generators/sandwich_scenes.py"], []),
    "audio": (["tables/audio.py", "tables/music.py", "generators/tracker.py", "generators/sounds.py",
               "tables/sounds.py"], ["python3-numpy", "sox", "vorbis-tools"]),
    "map": (["tables/map.py", "generators/scenes.py", "tables/places_staff.py", "generators/staffscenes.py", "tables/machines.py", "tables/sandwich.py", "generators/machine_scenes.py", "generators/sandwich_scenes.py"], ["python3-cairo", "python3-pil", "python3-numpy"]),
    "playflow": (["tables/playflow.py", "tables/upgrades.py", "tables/club.py", "tables/kit.py", "tables/menus.py", "tables/startup.py", "tables/art.py",
                  "tables/palette.py", "generators/kit.py", "generators/menus.py", "generators/scenes.py",
                  "generators/atlases.py", "tables/places_staff.py", "generators/staffart.py", "generators/staffscenes.py", "tables/machines.py", "tables/sandwich.py", "generators/machine_art.py", "generators/sandwich_art.py", "generators/machine_scenes.py", "generators/sandwich_scenes.py",
                  "tables/shop.py"], ["python3-cairo", "python3-pil", "python3-numpy"]),
    "results": (["tables/results.py", "tables/map.py", "tables/kit.py", "tables/art.py", "tables/palette.py",
                 "tables/menus.py", "tables/startup.py", "tables/playflow.py", "generators/menus.py",
                 "generators/scenes.py", "generators/kit.py", "generators/atlases.py", "tables/places_staff.py", "generators/staffart.py", "generators/staffscenes.py", "tables/machines.py", "tables/sandwich.py", "generators/machine_art.py", "generators/sandwich_art.py", "generators/machine_scenes.py", "generators/sandwich_scenes.py"],
                ["python3-cairo", "python3-pil", "python3-numpy"]),
    "shop": (["tables/shop.py", "tables/upgrades.py", "tables/club.py", "tables/kit.py", "tables/menus.py",
              "tables/startup.py",
              "tables/playflow.py", "tables/map.py", "tables/art.py", "tables/palette.py", "generators/kit.py",
              "generators/menus.py", "generators/playflow.py", "generators/scenes.py", "generators/atlases.py", "tables/places_staff.py", "generators/staffart.py", "generators/staffscenes.py", "tables/machines.py", "tables/sandwich.py", "generators/machine_art.py", "generators/sandwich_art.py", "generators/machine_scenes.py", "generators/sandwich_scenes.py"],
             ["python3-cairo", "python3-pil", "python3-numpy"]),
}

# The club-wide items: their tables and drawings, and the scene parts the generators that use
# the level's scene code may build.
for _name, _files in {
        "atlases": ["tables/clubitems.py", "generators/clubitems_art.py"],
        "kit": ["tables/clubitems.py", "generators/clubitems_art.py"],
        "sounds": ["tables/clubitems.py"], "audio": ["tables/clubitems.py"],
        "dictionary": ["tables/clubitems.py"], "configs": ["tables/clubitems.py"],
        "walkgrid": ["tables/clubitems.py"],
        "scenes": ["tables/clubitems.py", "generators/clubitems_scenes.py"],
        "startup": ["tables/clubitems.py", "generators/clubitems_scenes.py"],
        "menus": ["tables/clubitems.py", "generators/clubitems_scenes.py"],
        "map": ["tables/clubitems.py", "generators/clubitems_scenes.py"],
        "playflow": ["tables/clubitems.py", "generators/clubitems_scenes.py", "generators/clubitems_art.py"],
        "results": ["tables/clubitems.py", "generators/clubitems_scenes.py", "generators/clubitems_art.py"],
        "shop": ["tables/clubitems.py", "generators/clubitems_scenes.py", "generators/clubitems_art.py"]}.items():
    GENERATORS[_name][0].extend(_files)
# The help's pictures are drawn by a module of their own.
GENERATORS["results"][0].append("generators/help_pages.py")

# The comics: their tables feed the dictionary too, their page drawings the results.
GENERATORS["results"][0].extend(["tables/comics.py", "generators/comic_art.py"])
GENERATORS["dictionary"][0].append("tables/comics.py")


def environment():
    env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "PYTHON"))}
    env.update({"LC_ALL": "C", "TZ": "UTC", "PYTHONHASHSEED": "0", "PYTHONPATH": HERE,
                "PYTHONDONTWRITEBYTECODE": "1", "SOURCE_DATE_EPOCH": "0"})
    return env


def package_versions(packages):
    if not packages:
        return ""
    result = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Version}\\n"] + sorted(packages),
                            capture_output=True, text=True, env=environment())
    return result.stdout


def file_hash(h, path):
    h.update(path.encode("utf-8") + b"\0")
    with open(os.path.join(HERE, path), "rb") as f:
        h.update(f.read())


def stamp_of(name):
    tables, packages = GENERATORS[name]
    h = hashlib.sha256()
    h.update(sys.version.encode("utf-8"))
    file_hash(h, "generators/%s.py" % name)
    for lib in sorted(os.listdir(os.path.join(HERE, "lib"))):
        if lib.endswith(".py"):
            file_hash(h, "lib/" + lib)
    for table in sorted(tables):
        file_hash(h, table)
    h.update(package_versions(packages).encode("utf-8"))
    return h.hexdigest()


def read_stamp(path):
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError:
        return None, []
    return (lines[0] if lines else None), lines[1:]


def run_generator(name, out, work):
    stamp_path = os.path.join(work, name + ".stamp")
    wanted = stamp_of(name)
    old, outputs = read_stamp(stamp_path)
    if old == wanted and outputs and all(os.path.isfile(os.path.join(out, p)) for p in outputs):
        return name, 0.0, outputs, True, ""
    # A file this generator wrote last time may belong to another generator now, which may
    # already have written it in this run: left-overs are removed once every generator is done.
    if os.path.exists(stamp_path):
        os.remove(stamp_path)
    list_path = os.path.join(work, name + ".list")
    start = time.monotonic()
    result = subprocess.run([PYTHON, "-B", os.path.join(HERE, "generators", name + ".py"), out, list_path],
                            capture_output=True, text=True, env=environment(), cwd=HERE)
    took = time.monotonic() - start
    if result.returncode != 0:
        return name, took, None, False, result.stdout + result.stderr
    with open(list_path, encoding="utf-8") as f:
        outputs = f.read().splitlines()
    with open(stamp_path, "w", encoding="utf-8") as f:
        f.write("\n".join([wanted] + outputs) + "\n")
    return name, took, outputs, False, result.stdout + result.stderr


def walk_files(root):
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def sha256_file(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def write_manifest(out, manifest):
    lines = []
    for rel in walk_files(out):
        full = os.path.join(out, rel)
        lines.append("%s %d %s" % (rel, os.path.getsize(full), sha256_file(full)))
    text = "\n".join(lines) + "\n"
    temp = manifest + ".tmp"
    with open(temp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temp, manifest)
    return text


def print_sizes(out, zca):
    sizes = {}
    for rel in walk_files(out):
        size = os.path.getsize(os.path.join(out, rel))
        parts = rel.split("/")[:-1]
        sizes[""] = sizes.get("", 0) + size
        for i in range(1, len(parts) + 1):
            key = "/".join(parts[:i])
            sizes[key] = sizes.get(key, 0) + size
    for key in sorted(sizes):
        print("  %-40s %9d bytes" % ((key or ".") + "/", sizes[key]))
    if zca and os.path.isfile(zca):
        print("  %-40s %9d bytes" % (os.path.basename(zca), os.path.getsize(zca)))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="the assets folder to fill")
    parser.add_argument("--work", required=True, help="folder of the generators' stamps")
    parser.add_argument("--zca", help="archive to pack")
    parser.add_argument("--zca-pack", help="the zca-pack program")
    parser.add_argument("--password-file", help="file holding the archive password")
    parser.add_argument("--check", help="the content-check program, run on the folder and the archive")
    parser.add_argument("--only", action="append", help="run only these generators (tests)")
    args = parser.parse_args()

    out = os.path.abspath(args.out)
    work = os.path.abspath(args.work)
    os.makedirs(out, exist_ok=True)
    os.makedirs(work, exist_ok=True)
    names = sorted(args.only) if args.only else sorted(GENERATORS)
    jobs = max(1, len(os.sched_getaffinity(0)))

    started = time.monotonic()
    produced = {}
    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, took, outputs, skipped, log in pool.map(lambda n: run_generator(n, out, work), names):
            if outputs is None:
                failed = True
                print("assets: generator %s failed after %.2f s:\n%s" % (name, took, log))
                continue
            print("assets: %-10s %s (%d files)" % (name, "up to date" if skipped else "%.2f s" % took,
                                                   len(outputs)))
            for p in outputs:
                if p in produced:
                    print("assets: %s is written by both %s and %s" % (p, produced[p], name))
                    failed = True
                produced[p] = name
    if failed:
        return 1
    if not args.only:
        # Files no generator claims any more are left-overs of an older build.
        for rel in list(walk_files(out)):
            if rel not in produced:
                os.remove(os.path.join(out, rel))
        for folder, dirs, files in os.walk(out, topdown=False):
            if folder != out and not os.listdir(folder):
                os.rmdir(folder)
    manifest_path = out.rstrip("/") + ".manifest"
    manifest = write_manifest(out, manifest_path)
    print("assets: generated in %.2f s" % (time.monotonic() - started))

    if args.zca and args.zca_pack and args.password_file:
        with open(args.password_file, encoding="latin-1") as f:
            password = f.read().strip("\r\n")
        key = hashlib.sha256((manifest + "\0" + password).encode("latin-1", "replace")).hexdigest()
        pack_stamp = os.path.join(work, "pack.stamp")
        old, _ = read_stamp(pack_stamp)
        if old != key or not os.path.isfile(args.zca):
            result = subprocess.run([args.zca_pack, password, args.zca, out], capture_output=True, text=True)
            if result.returncode != 0:
                print("assets: zca-pack failed:\n" + result.stdout + result.stderr)
                return 1
            with open(pack_stamp, "w", encoding="utf-8") as f:
                f.write(key + "\n")
            print("assets: packed " + args.zca)
    print_sizes(out, args.zca)

    if args.check:
        # The folder and the archive are checked side by side: each check keeps one core busy.
        targets = [out] + ([args.zca] if args.zca else [])
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            results = list(pool.map(
                lambda t: subprocess.run([args.check, t], capture_output=True, text=True), targets))
        for target, result in zip(targets, results):
            sys.stdout.write(result.stdout + result.stderr)
            if result.returncode != 0:
                print("assets: content-check failed on " + target)
                return 1
    print("assets: done in %.2f s" % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
