#!/usr/bin/env python3
"""Fails when a source file includes a header of a target that its own target does not link.

The link graph comes from CMake: configuring writes layer_graph.tsv into the build folder (see
sw_write_layer_graph in cmake/Starwright.cmake), one line per target of the project:

    name <TAB> type <TAB> source dir <TAB> sources <TAB> link libraries <TAB> interface link libraries
        <TAB> targets it must never reach by include (SW_FORBIDDEN)
        <TAB> targets it must never link, not even privately or through others (SW_FORBIDDEN_LINKS)

A file belongs to the target that lists it among its sources; a file no target lists (a header) belongs
to the target defined in the nearest folder above it (a library rather than an executable when a folder
holds both, and one that lists no header of its own rather than one that does). A file may include files of its own target and of every target its target links, directly
or through the interface links of those; nothing else. Header-only (INTERFACE) targets own their folder
like any other.

A target with SW_FORBIDDEN (the model: no scene, render or UI header) is checked further: no file of it
may reach a file of those targets through any chain of includes, even where every single step is legal.
A target with SW_FORBIDDEN_LINKS (the logic layers: no SDL, GL, fonts or audio) must not have those in
its link closure at all.

Usage: check_layers.py --graph BUILD/layer_graph.tsv --root SOURCE_DIR [--inject FILE:HEADER ...]
--inject adds a pretend include line to FILE (for the check's own test: it must then fail).
"""

import argparse
import os
import re
import sys

SCANNED_DIRS = ("src", "tests", "bench")
SOURCE_EXTS = (".h", ".hpp", ".cpp", ".cc", ".inl")
HEADER_EXTS = (".h", ".hpp", ".inl")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
EXECUTABLE = "EXECUTABLE"


class Target:
    def __init__(self, name, kind, source_dir, sources, links, iface_links, forbidden, forbidden_links,
                 all_links):
        self.name = name
        self.kind = kind
        self.source_dir = os.path.normpath(source_dir)
        self.sources = sources
        self.links = links
        self.iface_links = iface_links
        self.forbidden = forbidden
        self.forbidden_links = forbidden_links
        self.all_links = all_links  # private and link-only ones too


def split_list(text):
    return [item for item in text.split(";") if item] if text else []


def link_target(item):
    """The target a link item links, usage requirements or not."""
    m = re.match(r"^\$<LINK_ONLY:([^>]+)>$", item)
    if m:
        return m.group(1)
    return None if item.startswith("$<") else item


def strip_genex(item):
    """The target named by a link item, or None when it gives no usage requirements."""
    if item.startswith("$<LINK_ONLY:"):
        return None  # a private link of a static library: linked, but its headers are not ours
    if item.startswith("$<"):
        return None
    return item


def read_graph(path):
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            fields = line.split("\t")
            while len(fields) < 8:
                fields.append("")
            name, kind, source_dir, sources, links, iface, forbidden, forbidden_links = fields[:8]
            srcs = []
            for s in split_list(sources):
                if s.startswith("$<"):
                    continue
                srcs.append(os.path.normpath(s if os.path.isabs(s) else os.path.join(source_dir, s)))
            targets[name] = Target(name, kind, source_dir, srcs,
                                   [t for t in map(strip_genex, split_list(links)) if t],
                                   [t for t in map(strip_genex, split_list(iface)) if t],
                                   set(split_list(forbidden)), set(split_list(forbidden_links)),
                                   [t for t in map(link_target, split_list(links) + split_list(iface)) if t])
    return targets


def closure(targets):
    """Every project target whose headers each target may include (its own excluded)."""
    iface_memo = {}

    def iface_closure(name, stack=()):
        if name in iface_memo:
            return iface_memo[name]
        result = set()
        t = targets.get(name)
        if t and name not in stack:
            for dep in t.iface_links:
                if dep in targets:
                    result.add(dep)
                    result |= iface_closure(dep, stack + (name,))
        iface_memo[name] = result
        return result

    allowed = {}
    for name, t in targets.items():
        direct = t.iface_links if t.kind == "INTERFACE_LIBRARY" else t.links
        result = set()
        for dep in direct:
            if dep in targets:
                result.add(dep)
                result |= iface_closure(dep)
        allowed[name] = result
    return allowed


class Owners:
    def __init__(self, targets):
        self.by_source = {}
        self.by_dir = {}
        for t in targets.values():
            for s in t.sources:
                self.by_source.setdefault(s, []).append(t.name)
            self.by_dir.setdefault(t.source_dir, []).append(t)

    def of(self, path):
        """The targets a file belongs to (several only for a header shared by executables of one folder)."""
        if path in self.by_source:
            return self.by_source[path]
        d = os.path.dirname(path)
        while True:
            if d in self.by_dir:
                here = self.by_dir[d]
                libraries = [t for t in here if t.kind != EXECUTABLE]
                # A target that lists headers claims those; the folder's other files go to the others.
                implicit = [t for t in libraries if not any(s.endswith(HEADER_EXTS) for s in t.sources)]
                return [t.name for t in (implicit or libraries or here)]
            parent = os.path.dirname(d)
            if parent == d:
                return []
            d = parent


def resolve(include, quoted, includer, roots):
    candidates = []
    if quoted:
        candidates.append(os.path.join(os.path.dirname(includer), include))
    candidates += [os.path.join(r, include) for r in roots]
    for c in candidates:
        if os.path.isfile(c):
            return os.path.normpath(c)
    return None


def link_breaches(targets):
    """Targets that link, by any road, a target they must never link."""
    out = []
    for name in sorted(targets):
        t = targets[name]
        if not t.forbidden_links:
            continue
        parent = {name: None}
        queue = [name]
        while queue:
            current = queue.pop(0)
            for dep in targets[current].all_links:
                if dep not in targets or dep in parent:
                    continue
                parent[dep] = current
                if dep in t.forbidden_links:
                    road = [dep]
                    while parent[road[-1]] is not None:
                        road.append(parent[road[-1]])
                    out.append("target %s links %s, which it must never link: %s" %
                               (name, dep, " -> ".join(reversed(road))))
                    continue
                queue.append(dep)
    return out


def reach_breaches(files, edges, owners, targets, root, direct):
    """Files of a target with SW_FORBIDDEN that reach a forbidden target through a chain of includes."""
    out = []
    for path in files:
        mine = owners.of(path)
        forbidden = set()
        for m in mine:
            forbidden |= targets[m].forbidden
        if not forbidden:
            continue
        # Breadth first, so the chain reported is a shortest one.
        parent = {path: None}
        queue = [path]
        while queue:
            current = queue.pop(0)
            for number, include, nxt in edges.get(current, []):
                if nxt in parent:
                    continue
                parent[nxt] = (current, number, include)
                hit = [t for t in owners.of(nxt) if t in forbidden]
                if hit and current == path and (path, number) in direct:
                    continue  # that very line is reported already
                if hit:
                    chain = []
                    node = nxt
                    while parent[node] is not None:
                        prev, n, inc = parent[node]
                        chain.append('%s:%d "%s"' % (os.path.relpath(prev, root), n, inc))
                        node = prev
                    chain.reverse()
                    out.append('%s: reaches target %s, which %s must never include: %s' %
                               (chain[0].split(" ")[0], hit[0], " / ".join(mine), " -> ".join(chain)))
                    queue = []
                    break
                queue.append(nxt)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--graph", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--inject", action="append", default=[])
    args = parser.parse_args()

    root = os.path.normpath(os.path.abspath(args.root))
    targets = read_graph(args.graph)
    allowed = closure(targets)
    owners = Owners(targets)
    roots = [os.path.join(root, "src"), os.path.join(root, "tests")]

    injected = {}
    for item in args.inject:
        file, _, header = item.partition(":")
        injected.setdefault(os.path.normpath(os.path.join(root, file)), []).append(header)

    files = []
    for top in SCANNED_DIRS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for fn in sorted(filenames):
                if fn.endswith(SOURCE_EXTS):
                    files.append(os.path.join(dirpath, fn))

    breaches = []
    direct = set()  # (file, line) of the includes reported above
    edges = {}  # file -> [(line, include text, resolved file)]
    for path in files:
        rel = os.path.relpath(path, root)
        mine = owners.of(path)
        lines = []
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = [(n, line) for n, line in enumerate(f, 1)]
        lines += [(0, '#include "%s"' % h) for h in injected.get(path, [])]
        for number, line in lines:
            m = INCLUDE_RE.match(line)
            if not m:
                continue
            include = m.group(2)
            target_file = resolve(include, m.group(1) == '"', path, roots)
            if target_file is None:
                continue  # a system or third-party header
            edges.setdefault(path, []).append((number, include, target_file))
            theirs = owners.of(target_file)
            where = "%s:%d" % (rel, number)
            if not theirs and not mine:
                continue  # both built by no target (bench/ without SW_BENCH): nothing to hold them to
            if not theirs:
                breaches.append('%s: includes "%s", which belongs to no target' % (where, include))
                continue
            if not mine:
                continue  # built by no target (bench/ without SW_BENCH); an include of it is reported
            if any(t in mine or t in allowed[m_] for m_ in mine for t in theirs):
                continue
            direct.add((path, number))
            breaches.append('%s: includes "%s" of target %s, which %s does not link' %
                            (where, include, " / ".join(theirs), " / ".join(mine)))

    breaches += reach_breaches(files, edges, owners, targets, root, direct)
    breaches += link_breaches(targets)

    for b in breaches:
        print(b)
    if breaches:
        print("%d breach(es) of the layers (%d files checked)." % (len(breaches), len(files)))
        return 1
    print("%d files: every include and every link stays inside the layers." % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
