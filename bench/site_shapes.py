"""Site shapes that the random site of make_site.py does not have, each a tree as real hosting
accounts hold them: hidden entries (dot-files), long thin chains, one very wide folder, and a
web site with uploads, plugins, a large cache and a node_modules tree. Every file is sparse.

`make(name, root, rng)` builds one and returns its totals as find counts them.
"""
import os


class Tree:
    """Makes folders and sparse files under `root` and counts them."""

    def __init__(self, root, rng):
        self.root, self.rng = root, rng
        self.files = self.bytes = self.folders = self.depth = 0
        os.makedirs(root, exist_ok=True)

    def folder(self, path):
        os.mkdir(os.path.join(self.root, path))
        self.folders += 1
        self.depth = max(self.depth, path.count("/") + 1)
        return path

    def file(self, path, size=None):
        if size is None:
            size = int(self.rng.lognormvariate(8, 2)) % (1 << 32)
        with open(os.path.join(self.root, path), "wb") as out:
            out.truncate(size)
        self.files += 1
        self.bytes += size

    def files_in(self, folder, names, median_size=None):
        for name in names:
            size = None if median_size is None else int(
                self.rng.lognormvariate(0, 1) * median_size)
            self.file(os.path.join(folder, name), size)

    def totals(self):
        return {"bytes": self.bytes, "files": self.files, "folders": self.folders,
                "depth": self.depth}


def git_folder(tree, parent, objects):
    """A repository's .git: a few files, hooks, refs, and `objects` two-hex-digit folders."""
    git = tree.folder(os.path.join(parent, ".git"))
    tree.files_in(git, ["HEAD", "config", "description", "index", "packed-refs"], 200)
    for sub in ("hooks", "info", "logs", "refs", "refs/heads", "refs/tags", "objects",
                "objects/pack", "objects/info"):
        tree.folder(os.path.join(git, sub))
    tree.files_in(os.path.join(git, "hooks"), ["%s.sample" % h for h in (
        "pre-commit", "pre-push", "commit-msg", "post-update", "pre-rebase")], 1500)
    tree.files_in(os.path.join(git, "info"), ["exclude"], 240)
    tree.files_in(os.path.join(git, "logs"), ["HEAD"], 4000)
    tree.files_in(os.path.join(git, "refs/heads"), ["main", ".keep"], 41)
    tree.files_in(os.path.join(git, "objects/pack"), ["pack-1.idx", "pack-1.pack"], 2 << 20)
    for i in range(objects):
        hexes = tree.folder(os.path.join(git, "objects", "%02x" % (i * 7 % 256)))
        tree.files_in(hexes, ["%038x" % tree.rng.getrandbits(152) for _ in range(6)], 900)


def dotfiles(tree):
    """A small web site (about 150 folders) whose hidden entries hold much of its size: .git,
    .well-known, caches whose names begin with a dot (one inside another), a folder of nothing
    but dot-files, an empty hidden folder, and names that only begin like "." and ".."."""
    tree.files_in("", [".htaccess", ".user.ini", ".env", "..hidden", "...", "index.php"], 600)
    known = tree.folder(".well-known")
    tree.files_in(known, ["security.txt"], 300)
    acme = tree.folder(os.path.join(known, "acme-challenge"))
    tree.files_in(acme, ["token%d" % i for i in range(5)], 90)
    git_folder(tree, "", 40)
    cache = tree.folder(".cache")
    tree.files_in(cache, ["c%04d.tmp" % i for i in range(200)], 20000)
    inner = tree.folder(os.path.join(cache, ".tmp"))
    tree.files_in(inner, [".lock"] + ["t%d" % i for i in range(20)], 5000)
    sass = tree.folder(".sass-cache")
    for i in range(10):
        tree.files_in(tree.folder(os.path.join(sass, "%08x" % (i * 2654435761 % 2**32))),
                      ["style.scssc", "_vars.scssc", "_mixins.scssc", ".keep", "all.scssc"], 8000)
    tree.folder(".empty")
    only_dots = tree.folder("config")
    tree.files_in(only_dots, [".secret", ".htpasswd", ".settings.json"], 400)
    public = tree.folder("public")
    tree.files_in(public, [".htaccess", "index.html"], 2000)
    for i in range(30):
        page = tree.folder(os.path.join(public, "page%02d" % i))
        tree.files_in(page, [".htaccess", ".DS_Store"] + ["img%d.jpg" % k for k in range(8)],
                      60000)
        if i % 5 == 0:
            hidden = tree.folder(os.path.join(page, ".thumbs"))
            tree.files_in(hidden, ["t%d.jpg" % k for k in range(10)], 4000)


def bushy(tree):
    """600 chains of 25 folders (15,000 folders, 25 levels), a file in each folder, named as
    nested node_modules are."""
    levels = ["node_modules", "lib", "dist", "src", "build"]
    for chain in range(600):
        path = tree.folder("pkg-%03d" % chain)
        tree.file(os.path.join(path, "package.json"))
        for level in range(1, 25):
            path = tree.folder(os.path.join(path, levels[level % len(levels)]))
            tree.file(os.path.join(path, "index.js"))


def wide(tree):
    """One folder of 5,000 subfolders, a file in each."""
    uploads = tree.folder("uploads")
    for i in range(5000):
        tree.file(os.path.join(tree.folder(os.path.join(uploads, "item-%04d" % i)), "image.jpg"))


def random_tree(tree, top, folders, depth, files_per_folder, median_size):
    """`folders` folders below `top`, each under an earlier one, at most `depth` levels below it."""
    made = [(top, 0)]
    for i in range(folders):
        parent, level = tree.rng.choice([f for f in made if f[1] < depth])
        made.append((tree.folder(os.path.join(parent, "d%d" % i)), level + 1))
    for path, _ in made:
        count = tree.rng.randint(*files_per_folder)
        tree.files_in(path, ["f%d.%s" % (k, tree.rng.choice(["php", "js", "css", "json"]))
                             for k in range(count)], median_size)


def hosting(tree):
    """A web site as a hosting account holds it: uploads by year and month with thumbnails,
    plugins of many small files, a cache folder of 50,000 files, a theme with a node_modules
    tree and a .git, and dot-files throughout."""
    tree.files_in("", [".htaccess", ".user.ini", "index.php", "wp-config.php", "robots.txt"],
                  3000)
    tree.files_in(tree.folder(".well-known"), ["security.txt"], 300)
    content = tree.folder("wp-content")
    uploads = tree.folder(os.path.join(content, "uploads"))
    tree.files_in(uploads, [".htaccess"], 200)
    for year in range(2014, 2027):
        year_folder = tree.folder(os.path.join(uploads, str(year)))
        for month in range(1, 13):
            month_folder = tree.folder(os.path.join(year_folder, "%02d" % month))
            for image in range(tree.rng.randint(5, 30)):
                tree.files_in(month_folder, ["img%d%s.jpg" % (image, size) for size in (
                    "", "-150x150", "-300x200", "-1024x683")], 120000)
    plugins = tree.folder(os.path.join(content, "plugins"))
    for plugin in range(40):
        random_tree(tree, tree.folder(os.path.join(plugins, "plugin-%02d" % plugin)),
                    tree.rng.randint(5, 50), 6, (2, 12), 6000)
    cache = tree.folder(os.path.join(content, "cache"))
    tree.files_in(cache, ["%032x.html" % tree.rng.getrandbits(128) for _ in range(50000)], 30000)
    theme = tree.folder(os.path.join(content, "themes"))
    shop = tree.folder(os.path.join(theme, "shop"))
    tree.files_in(shop, [".gitignore", ".eslintrc.json", "style.css", "functions.php"], 5000)
    git_folder(tree, shop, 60)
    modules = tree.folder(os.path.join(shop, "node_modules"))
    tree.folder(os.path.join(modules, ".bin"))
    for package in range(250):
        random_tree(tree, tree.folder(os.path.join(modules, "m%03d" % package)),
                    tree.rng.randint(0, 8), 4, (1, 6), 3000)


SHAPES = {"dotfiles": dotfiles, "bushy": bushy, "wide": wide, "hosting": hosting}


def make(name, root, rng):
    tree = Tree(root, rng)
    SHAPES[name](tree)
    return tree.totals()
