"""Writing generated files: deterministic bytes, every path recorded for the driver."""

import hashlib
import os
import sys

_root = None
_written = []


def init(root):
    global _root
    _root = root


def seed(path):
    """A stable 32-bit seed drawn from an output path, so each file has its own randomness."""
    return int.from_bytes(hashlib.sha256(path.encode("utf-8")).digest()[:4], "little")


def write(relpath, data):
    if isinstance(data, str):
        raise TypeError("encode text before writing: " + relpath)
    full = os.path.join(_root, relpath)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)
    _written.append(relpath)
    return full


def path(relpath):
    full = os.path.join(_root, relpath)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


def record(relpath):
    _written.append(relpath)


def finish(list_path):
    """Writes the generator's list of outputs, one path a line, for the driver's stamp."""
    with open(list_path, "w", encoding="utf-8") as f:
        for p in sorted(set(_written)):
            f.write(p + "\n")


def fail(message):
    sys.stderr.write(message + "\n")
    sys.exit(1)
