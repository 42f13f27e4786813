#!/usr/bin/python3
"""Generates a deterministic synthetic FTP site of sparse files (it costs no disk).

Usage: make_site.py ROOT --folders N --files M [--seed S] [--depth D]
Prints the true totals as JSON: {"bytes": ..., "files": ..., "folders": ...}.
"""
import argparse
import json
import os
import random


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--folders", type=int, required=True)
    parser.add_argument("--files", type=int, required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--depth", type=int, default=6)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    os.makedirs(args.root, exist_ok=True)
    folders = [("", 0)]  # relative path, depth
    words = ["site", "img", "css", "js", "backup", "old files", "data", "logs", "media", "docs"]
    for i in range(args.folders):
        parents = [f for f in folders if f[1] < args.depth]
        parent, depth = rng.choice(parents[-200:] if rng.random() < 0.7 else parents)
        path = os.path.join(parent, "%s %d" % (rng.choice(words), i) if i % 7 == 0 else
                            "%s%d" % (rng.choice(words).replace(" ", "_"), i))
        os.makedirs(os.path.join(args.root, path))
        folders.append((path, depth + 1))

    total = 0
    for i in range(args.files):
        folder = rng.choice(folders)[0]
        size = int(rng.lognormvariate(9, 2.5)) % (1 << 34)
        name = "file %d.dat" % i if i % 11 == 0 else "f%d.%s" % (i, rng.choice(["html", "jpg", "php", "zip"]))
        with open(os.path.join(args.root, folder, name), "wb") as f:
            f.truncate(size)
        total += size
    print(json.dumps({"bytes": total, "files": args.files, "folders": args.folders}))


if __name__ == "__main__":
    main()
