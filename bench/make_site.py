#!/usr/bin/python3
"""Generates a deterministic synthetic FTP site of sparse files (it costs no disk).

Usage: make_site.py ROOT --folders N --files M [--seed S] [--depth D] [--odd-names]
       make_site.py ROOT --shape NAME [--seed S]
Prints the true totals as JSON: {"bytes": ..., "files": ..., "folders": ..., "depth": ...},
counted as find counts them: every entry below ROOT, those whose names begin with a dot too.
--odd-names adds a few names that trip listing parsers and command builders (a folder named
like an option, runs of blanks, non-ASCII letters, an empty folder) on top of the rest.
--shape makes one of the trees of site_shapes.py instead of the random one.
"""
import argparse
import json
import os
import random

import site_shapes

# Created after the rest, so that a site made without them is unchanged.
ODD_FOLDERS = ["-R", "-R/-la", "two  blanks", "caf\u00e9 \u00fcber", "empty folder"]
ODD_FILES = [("-R/-rf", 1234), ("-R/-la/total 0", 77), ("two  blanks/ leading blank.txt", 4096),
             ("caf\u00e9 \u00fcber/na\u00efve r\u00e9sum\u00e9.txt", 65537)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--folders", type=int)
    parser.add_argument("--files", type=int)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--depth", type=int, default=6)
    parser.add_argument("--odd-names", action="store_true")
    parser.add_argument("--shape", choices=sorted(site_shapes.SHAPES))
    args = parser.parse_args()
    if args.shape:
        print(json.dumps(site_shapes.make(args.shape, args.root, random.Random(args.seed))))
        return
    if args.folders is None or args.files is None:
        parser.error("the random site needs --folders and --files")

    rng = random.Random(args.seed)
    os.makedirs(args.root, exist_ok=True)
    folders = [("", 0)]  # relative path, depth
    parents = list(folders)  # the folders that may still take a subfolder, in creation order
    words = ["site", "img", "css", "js", "backup", "old files", "data", "logs", "media", "docs"]
    for i in range(args.folders):
        parent, depth = rng.choice(parents[-200:] if rng.random() < 0.7 else parents)
        path = os.path.join(parent, "%s %d" % (rng.choice(words), i) if i % 7 == 0 else
                            "%s%d" % (rng.choice(words).replace(" ", "_"), i))
        os.makedirs(os.path.join(args.root, path))
        folders.append((path, depth + 1))
        if depth + 1 < args.depth:
            parents.append((path, depth + 1))

    total = 0
    for i in range(args.files):
        folder = rng.choice(folders)[0]
        size = int(rng.lognormvariate(9, 2.5)) % (1 << 34)
        name = ("file %d.dat" % i if i % 11 == 0 else
                "f%d.%s" % (i, rng.choice(["html", "jpg", "php", "zip"])))
        with open(os.path.join(args.root, folder, name), "wb") as f:
            f.truncate(size)
        total += size
    files, folder_count = args.files, args.folders
    if args.odd_names:
        for folder in ODD_FOLDERS:
            os.makedirs(os.path.join(args.root, folder))
        for name, size in ODD_FILES:
            with open(os.path.join(args.root, name), "wb") as f:
                f.truncate(size)
            total += size
        files += len(ODD_FILES)
        folder_count += len(ODD_FOLDERS)
    deepest = max([depth for _, depth in folders] +
                  [folder.count("/") + 1 for folder in (ODD_FOLDERS if args.odd_names else [])])
    print(json.dumps({"bytes": total, "files": files, "folders": folder_count,
                      "depth": deepest}))


if __name__ == "__main__":
    main()
