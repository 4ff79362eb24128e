#!/usr/bin/env python3
"""Checks that includes and library dependencies go one way only: down scripts/layers.txt.

Usage: check-layers.py [ROOT]. Exits 1 and names every offending line when
  - a file in src/ or app/ includes from a folder listed above its own,
  - a folder's pawlor_module() links a pawlor_ library of its own layer or one above,
  - a folder includes from another folder that its library does not link (directly or
    through the libraries it links),
  - a folder under src/ is missing from the list, or the README's order differs from it.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
MODULE = re.compile(r'pawlor_module\(\s*(\S+)(.*?)\)', re.S)


def read_layers():
    lines = (ROOT / 'scripts/layers.txt').read_text().splitlines()
    return [l.strip() for l in lines if l.strip() and not l.startswith('#')]


def folder_of(relative, layers):
    """The layer a path below src/ (or the include text) belongs to, or None."""
    parts = relative.split('/')
    if len(parts) >= 2 and '/'.join(parts[:2]) in layers:
        return '/'.join(parts[:2])
    return parts[0] if parts[0] in layers else None


def main():
    layers = read_layers()
    rank = {name: i for i, name in enumerate(layers)}
    problems = []

    # Every source folder has its place.
    for d in sorted((ROOT / 'src').iterdir()):
        if not d.is_dir():
            continue
        if d.name == 'engine':
            for sub in sorted(d.iterdir()):
                if sub.is_dir() and f'engine/{sub.name}' not in rank:
                    problems.append(f'src/engine/{sub.name}: folder missing from scripts/layers.txt')
        elif d.name not in rank:
            problems.append(f'src/{d.name}: folder missing from scripts/layers.txt')

    # Includes.
    uses = {}
    sources = [(p, folder_of(str(p.relative_to(ROOT / 'src')), rank)) for p in (ROOT / 'src').rglob('*')]
    sources += [(p, 'app') for p in (ROOT / 'app').rglob('*')]
    for path, own in sources:
        if own is None or path.suffix not in ('.h', '.hpp', '.cpp', '.cc'):
            continue
        for number, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = folder_of(m.group(1), rank)
            if target is None or target == own:
                continue
            uses.setdefault(own, set()).add(target)
            if rank[target] > rank[own]:
                problems.append(f'{path.relative_to(ROOT)}:{number}: {own} includes "{m.group(1)}" '
                                f'from {target}, a layer above it')

    # Library dependencies.
    links = {}
    for cmake in (ROOT / 'src').rglob('CMakeLists.txt'):
        own = folder_of(str(cmake.parent.relative_to(ROOT / 'src')), rank)
        for m in MODULE.finditer(cmake.read_text()):
            deps = [d for d in m.group(2).split() if d.startswith('pawlor_')]
            links[own] = set()
            for dep in deps:
                target = dep[len('pawlor_'):].replace('engine_', 'engine/', 1)
                if target not in rank:
                    continue  # a generated or outside library
                links[own].add(target)
                if rank[target] >= rank[own]:
                    problems.append(f'{cmake.relative_to(ROOT)}: pawlor_{m.group(1)} links {dep}, '
                                    f'which is not below it')

    def reach(folder, seen):
        for dep in links.get(folder, ()):
            if dep not in seen:
                seen.add(dep)
                reach(dep, seen)
        return seen

    for own, targets in sorted(uses.items()):
        if own == 'app' or own not in links:
            continue
        missing = sorted(t for t in targets if rank[t] < rank[own] and t not in reach(own, set()))
        if missing:
            problems.append(f'src/{own}: includes from {", ".join(missing)} without linking it')

    # The README tells the same order.
    readme = (ROOT / 'README.md').read_text()
    m = re.search(r'Layers, lowest first:(.*?)\n\n', readme, re.S)
    if not m:
        problems.append('README.md: no "Layers, lowest first:" paragraph')
    else:
        named = re.findall(r'`([a-z/]+)`', m.group(1))
        if named != layers:
            problems.append('README.md: the layers paragraph names ' + ' '.join(named) +
                            '; scripts/layers.txt has ' + ' '.join(layers))

    block = re.search(r'Layers, lowest first:.*?```\n(.*?)```', readme, re.S)
    tree = re.findall(r'^(?:src/)?([a-z/]+?)/?\s{2,}\S', block.group(1) if block else '', re.M)
    if tree != layers:
        problems.append('README.md: the folder tree lists ' + ' '.join(tree) +
                        '; scripts/layers.txt has ' + ' '.join(layers))

    for p in problems:
        print(p)
    if problems:
        print(f'check-layers: {len(problems)} problem(s)', file=sys.stderr)
        return 1
    print(f'check-layers: {len(layers)} layers, includes and libraries go one way')
    return 0


if __name__ == '__main__':
    sys.exit(main())
