#!/usr/bin/env python3
"""Checks who may include whom (the floors of CONVENTIONS.md) over the #include lines of
Source/ and game/, and reports the largest group of files that reach each other through
includes. Exits 1 on an include that climbs a floor (outside the exceptions below), on a
group larger than MAX_GROUP, on a project header included with angle brackets (its floor is
checked too), and on an `extern` declaration of a variable outside the files of the class
that defines it (X.h, X.cpp, X_Topic.cpp), which would reach past the floors without an
include."""
import argparse
import os
import re
import sys

# Engine folders, from the ground up. Folders on one floor may include each other unless the
# floor is marked apart, where each folder stands on the floors below only.
ENGINE_FLOORS = [
    (10, False, ["System", "Memory", "Math", "Platform"]),
    (11, False, ["Filesys"]),
    (12, True, ["Graphics", "Sound", "Input", "Video"]),
    (13, False, ["ZIRK.h", "ZIRK.cpp"]),
]
GAME_FLOORS = [
    (20, False, ["core", "animation", "audio", "items"]),
    (30, False, ["roomgrid"]),
    (40, False, ["entity"]),
    (50, False, ["player", "weapons", "pickups", "familiars", "ai", "grid", "kinds"]),
    (60, False, ["room", "level"]),
    (70, False, ["app", "ui", "save", "cutscene", "lua", "mods", "console"]),
]
# Includes allowed to climb, each with its reason: (including file, included file).
EXCEPTIONS = {
}
# `extern` declarations allowed outside the files that define the variable, each with its reason:
# (declaring file, variable).
EXTERN_EXCEPTIONS = {
    # The image manager owns the frame lists and the sound manager its voices and streams; the
    # parts' own headers name the one instance so that the parts can be used without the manager.
    ("Source/Graphics/FrameLists.h", "g_FrameLists"),
    ("Source/Sound/VoicePool.h", "g_SoundVoices"),
    ("Source/Sound/ActiveStreams.h", "g_SoundStreams"),
}
# A group of units that include each other in a circle stays this small. In the game, the
# top floor's Manager and the save services it owns call each other through their globals.
MAX_GROUP = {"Source": 4, "game": 6}
# The lower floors reach the running game through one header of free functions with neutral
# answers, kept small: what concerns one entity or the room goes to them instead.
RUN_HEADER = "game/core/Run.h"
MAX_RUN_FUNCTIONS = 40
# The lower floors reach the program's services through installed interfaces (a class whose
# body declares `static void Install(Class*`), and their room through the interfaces of the
# services headers (every class of a game/ header named *Services.h, which the room or the app
# implements); each is kept to one concern and this many operations.
MAX_INTERFACE_OPERATIONS = 40
SERVICES_HEADER = re.compile(r"Services\.h$")
INSTALLED_CLASS = re.compile(r"^class (\w+)\b[^;{]*\{", re.M)
VIRTUAL = re.compile(r"^\s*virtual\s+(?!~)[^;{(]*?\b\w+\s*\(", re.M)
# A free function's declaration inside the namespace: a return type, a name, a parameter list.
RUN_FUNCTION = re.compile(r"^[A-Za-z_][\w:<>,*& ]*?[\s*&]([A-Z]\w*)\s*\([^;{]*\)\s*;", re.M | re.S)

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ANGLE_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>', re.M)
# `extern Type name;` or `extern Type name[N];`: a variable, not a function or a linkage block.
EXTERN = re.compile(r'^[ \t]*extern\s+(?!"|template\b)[^;(){}]*?\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*;', re.M)


def floor_table():
    table = {}
    for tree, floors in (("Source", ENGINE_FLOORS), ("game", GAME_FLOORS)):
        for level, apart, folders in floors:
            for folder in folders:
                table[(tree, folder)] = (level, apart)
    return table


def place_of(rel):
    """(tree, top folder or file) of a path relative to the checkout."""
    parts = rel.split("/")
    return (parts[0], parts[1]) if len(parts) > 1 else (None, None)


def source_files(root, trees=("Source", "game")):
    for tree in trees:
        for folder, _, names in os.walk(os.path.join(root, tree)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, name), root)


def resolve(root, rel, target):
    """The checkout path an include names: beside the file, else under Source/ or game/."""
    for base in (os.path.dirname(rel), "Source", "game"):
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def unit_of(rel, headers):
    """Files of one class count as one unit: X.h, X.cpp and X_Topic.cpp."""
    stem = rel.rsplit(".", 1)[0]
    if stem + ".h" in headers:
        return stem
    folder, name = os.path.split(stem)
    while "_" in name:
        name = name.rsplit("_", 1)[0]
        if os.path.join(folder, name) + ".h" in headers:
            return os.path.join(folder, name)
    return stem


def largest_group(edges, units):
    """Tarjan's strongly connected components, iteratively; returns the largest."""
    index, low, on_stack, stack, best = {}, {}, set(), [], []
    counter = 0
    for start in sorted(units):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > len(best):
                    best = sorted(group)
    return best


def angle_includes(root, rel, text):
    """Project headers that the file includes with angle brackets: (problem, resolved path)."""
    found = []
    for target in ANGLE_INCLUDE.findall(text):
        path = resolve(root, rel, target)
        if path is not None:
            found.append((f"{rel} includes its own header {path} with angle brackets: use quotes", path))
    return found


def defines(text, name):
    """Whether the text defines the variable at namespace scope (a line that starts with its type)."""
    pattern = (r'^(?!(?:extern|return|using|typedef|static_assert)\b)[A-Za-z_][^;(){}=]*?\b'
               + re.escape(name) + r'\s*(?:\[[^\]]*\])?\s*(?:=|\{|;|\()')
    return re.search(pattern, text, re.M) is not None


def stray_externs(root, rel, text, files, headers):
    """`extern` declarations of variables that no file of the declaring file's class defines."""
    externs = EXTERN.findall(text)
    if not externs:
        return []
    unit = unit_of(rel, headers)
    owners = [f for f in files if unit_of(f, headers) == unit]
    texts = []
    for owner in owners:
        with open(os.path.join(root, owner), encoding="utf-8", errors="replace") as handle:
            texts.append(handle.read())
    return [f"{rel} declares extern {name}, which the files of {unit} do not define: include its owner's header"
            for name in externs
            if (rel, name) not in EXTERN_EXCEPTIONS and not any(defines(t, name) for t in texts)]


def run_access_problems(root):
    """Run.h declares at most MAX_RUN_FUNCTIONS free functions, and no other Run*.h header
    stands in game/core."""
    problems = []
    core = os.path.join(root, "game", "core")
    for name in sorted(os.listdir(core)):
        if name.startswith("Run") and name.endswith(".h") and name != "Run.h":
            problems.append(f"game/core/{name}: the run access is Run.h alone")
    path = os.path.join(root, RUN_HEADER)
    if not os.path.isfile(path):
        return problems + [f"{RUN_HEADER} is missing"]
    with open(path, encoding="utf-8", errors="replace") as handle:
        text = handle.read()
    blocks = re.findall(r"^namespace Run \{\n(.*?)^\} // namespace Run", text, re.M | re.S)
    body = re.sub(r"//[^\n]*", "", "\n".join(blocks))
    body = re.sub(r"^struct \w+\s*\{.*?^\};", "", body, flags=re.M | re.S)
    count = len(RUN_FUNCTION.findall(body))
    print(f"{RUN_HEADER}: {count} functions (at most {MAX_RUN_FUNCTIONS})")
    if count > MAX_RUN_FUNCTIONS:
        problems.append(f"{RUN_HEADER} declares {count} functions, more than {MAX_RUN_FUNCTIONS}")
    return problems


def class_body(text, start):
    """The text inside the braces of the class whose opening brace ends at start."""
    depth = 1
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[start:i]
    return text[start:]


def interface_problems(root):
    """Each installed interface of game/, and each class of a services header, declares at most
    MAX_INTERFACE_OPERATIONS operations."""
    problems = []
    for rel in sorted(source_files(root, ("game",))):
        if not rel.endswith(".h"):
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as handle:
            text = re.sub(r"//[^\n]*", "", handle.read())
        for match in INSTALLED_CLASS.finditer(text):
            name = match.group(1)
            body = class_body(text, match.end())
            installed = re.search(rf"static\s+void\s+Install\s*\(\s*{name}\s*\*", body)
            if not installed and not SERVICES_HEADER.search(rel):
                continue
            count = len(VIRTUAL.findall(body))
            print(f"{rel}: {name}: {count} operations (at most {MAX_INTERFACE_OPERATIONS})")
            if count > MAX_INTERFACE_OPERATIONS:
                problems.append(f"{rel}: {name} declares {count} operations, more than {MAX_INTERFACE_OPERATIONS}:"
                                " give the new concern an interface of its own")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    floors = floor_table()
    files = sorted(source_files(root))
    headers = set(f for f in files if f.endswith(".h"))
    problems, unplaced = [], set()
    edges = {}
    for rel in files:
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as handle:
            text = handle.read()
        source = place_of(rel)
        if source not in floors:
            unplaced.add("/".join(source))
            continue
        level, apart = floors[source]
        angled = angle_includes(root, rel, text)
        problems.extend(problem for problem, _ in angled)
        problems.extend(stray_externs(root, rel, text, files, headers))
        targets = [resolve(root, rel, target) for target in INCLUDE.findall(text)] + [path for _, path in angled]
        for path in targets:
            if path is None:
                continue
            edges.setdefault(unit_of(rel, headers), set()).add(unit_of(path, headers))
            place = place_of(path)
            if place not in floors:
                unplaced.add("/".join(place))
                continue
            other, _ = floors[place]
            climbs = other > level or (apart and other == level and place != source)
            if climbs and (rel, path) not in EXCEPTIONS:
                problems.append(f"{rel} includes {path}: floor {other} above {level}")
    # Tests, tools and benchmarks stand on no floor, but include the project's headers alike.
    for rel in sorted(source_files(root, ("tests", "tools", "bench"))):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as handle:
            problems.extend(problem for problem, _ in angle_includes(root, rel, handle.read()))
    for name in sorted(unplaced):
        problems.append(f"{name} has no floor: add it to scripts/check-layers.py")
    problems += run_access_problems(root)
    problems += interface_problems(root)
    for line in problems:
        print(line)
    for tree in ("Source", "game"):
        inside = {unit: {t for t in targets if t.startswith(tree + "/")}
                  for unit, targets in edges.items() if unit.startswith(tree + "/")}
        group = largest_group(inside, set(unit_of(f, headers) for f in files if f.startswith(tree + "/")))
        print(f"{tree}: largest group of units that include each other: {len(group)}"
              + (f" ({', '.join(group)})" if len(group) > 1 else ""))
        if len(group) > MAX_GROUP[tree]:
            problems.append(f"{tree}: group too large")
    print("layers: " + ("ok" if not problems else f"{len(problems)} problem(s)"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
