#!/usr/bin/env python3
"""Prints figures of the game's structure for a checkout (this one, or --root DIR).

The figures are read from the text of game/ with simple patterns, not by a compiler; each
heuristic below says what it counts, so two checkouts compare fairly.

- Run functions: declarations (a statement with parentheses, ending in ';') inside
  `namespace Run { ... }` of the headers in game/core, per header and in all.
- Installed interfaces: classes of game/ whose body declares `static void Install(Class*`, with
  the free accessor their header declares (`Class& Name();`); their operations are the virtual
  member functions the class body declares, the destructor aside.
- Room services: the other classes of game/ headers named *Services.h (the narrow interfaces that
  ActiveRoom() gathers and the room implements), with their operations counted alike.
- Folder calls: folder A calls into folder B (top folders of game/, ai/ taken whole) when a file
  of A includes a file of B with quotes, when a file of A calls `Run::Name(` and a .cpp of B
  defines Name inside `namespace Run {` (a line at the namespace's level naming `Name(` and not
  ending in ';'), or when a file of A calls an installed interface's accessor (`Name()`) and a
  file of B declares a class deriving from the interface (`public Class`). Folders that reach
  each other are the members of the groups of the call graph that hold a cycle (strongly
  connected components of two or more folders).
- Bare-number kind tests: a comparison (==, !=, <, >, <=, >=) whose one side is a name ending in
  "type", "variant" or "subtype" in any case (a field, a local, `x->Type`, `GetVariant()`) and
  whose other side is an integer literal other than 0 and -1; and `case N:` (N not 0 or -1) in
  the body of a `switch` whose expression names such a value.
- File-local id constants: the local id constants that scripts/check-ids.py (the copy beside
  this script, so two checkouts are read alike) finds outside game/core/ids/, less the lines that
  the checkout's scripts/ids-allow.txt lets pass with a reason (a path cost, a layer): a `const`
  or `constexpr` integer set to a bare number whose name holds an id word (Id, Type, Variant,
  SubType, Item, Collectible, Trinket, Card, Pill, Challenge, Achievement, Boss, as a word: "Idx"
  is not "Id") or begins with an id prefix (kEffect..., kSound...), unless a quantity word
  (Count, Max, Min, Frames, Slots ...) or a count for the id (kCoinsForTrinket) says it is no id,
  or the number is -1 (a wildcard).
- dynamic_cast: occurrences of `dynamic_cast<` in game/ outside game/entity/.
- Room and Entity_Player: the member functions and the data members that the class body in
  game/room/Room.h and game/player/Entity_Player.h declares at its own level (nested types and
  inline bodies skipped; static constants not counted as data members).
- Files over 700 lines: the .h and .cpp files of game/ and Source/ with more than 700 lines,
  counted as newline characters (a last line without one counts too).
"""
import argparse
import importlib.util
import os
import re
import sys

LINE_COMMENT = re.compile(r"//[^\n]*")
BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')
PREPROCESSOR = re.compile(r"^\s*#[^\n]*", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
RUN_CALL = re.compile(r"\bRun::(\w+)\s*\(")
RUN_DEFINITION = re.compile(r"^namespace Run\s*\{", re.M)
RUN_DEFINED_NAME = re.compile(r"^[A-Za-z_][^;{}\n]*?\b([A-Z]\w*)\s*\([^;{}]*\)\s*(?:const\s*)?$", re.M)
KIND_NAME = r"[\w.\->]*?(?:[Tt]ype|TYPE|[Vv]ariant|VARIANT)(?:\(\))?"
NUMBER = r"-?\d+"
KIND_TEST = re.compile(
    rf"(?<![\w.>])({KIND_NAME})\s*(?:==|!=|<=|>=|<|>)\s*({NUMBER})\b"
    rf"|(?<![\w.])({NUMBER})\s*(?:==|!=|<=|>=|<|>)\s*({KIND_NAME})(?![\w(])")
SWITCH = re.compile(r"\bswitch\s*\(([^)]*(?:\([^)]*\)[^)]*)*)\)\s*\{")
CASE = re.compile(r"\bcase\s+(" + NUMBER + r")\s*:")


def strip(text):
    """The code without comments, string contents and preprocessor lines."""
    text = BLOCK_COMMENT.sub(" ", text)
    text = LINE_COMMENT.sub("", text)
    text = STRING.sub('""', text)
    return text


LONG_FILE_LINES = 700


def source_files(root, top):
    for folder, _, names in os.walk(os.path.join(root, top)):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def game_files(root):
    return source_files(root, "game")


def read(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as handle:
        return handle.read()


def matching_brace(text, start):
    """Index just past the brace that closes the one at start."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i + 1
    return len(text)


def run_functions(root, files):
    per_header = {}
    for rel in files:
        if not (rel.startswith("game/core/") and rel.endswith(".h")):
            continue
        code = PREPROCESSOR.sub("", strip(read(root, rel)))
        count = 0
        for match in re.finditer(r"\bnamespace\s+Run\s*\{", code):
            body = code[match.end():matching_brace(code, match.end() - 1) - 1]
            for statement in body.split(";"):
                statement = statement.strip()
                if "(" in statement and not statement.startswith(("using", "struct", "class", "enum")):
                    count += 1
        if count:
            per_header[rel] = count
    return per_header


def folder_of(rel):
    parts = rel.split("/")
    return parts[1] if len(parts) > 2 else None


def resolve(root, rel, target):
    for base in (os.path.dirname(rel), "game", "Source"):
        candidate = os.path.normpath(os.path.join(base, target)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def run_owners(root, files):
    """For each run function, the folder whose source file defines it."""
    owners = {}
    for rel in files:
        if not rel.endswith(".cpp") or folder_of(rel) is None:
            continue
        code = strip(read(root, rel))
        for block in RUN_DEFINITION.finditer(code):
            for name in RUN_DEFINED_NAME.findall(code[block.end():]):
                owners.setdefault(name, folder_of(rel))
    return owners


INSTALL = re.compile(r"\bstatic\s+void\s+Install\s*\(\s*(\w+)\s*\*")


def installed_interfaces(root, files):
    """{class: (header, accessor, operations)} of the classes an upper floor installs."""
    found = {}
    for rel in files:
        if not rel.endswith(".h"):
            continue
        code = PREPROCESSOR.sub("", strip(read(root, rel)))
        for match in re.finditer(r"\bclass\s+(\w+)\b[^;{]*\{", code):
            name = match.group(1)
            body = code[match.end():matching_brace(code, match.end() - 1) - 1]
            install = INSTALL.search(body)
            if install is None or install.group(1) != name:
                continue
            operations = len(re.findall(r"\bvirtual\s+(?!~)[^;{(]*?\b\w+\s*\(", body))
            accessor = re.search(rf"^\s*{name}\s*&\s*(\w+)\s*\(\s*\)\s*;", code, re.M)
            found[name] = (rel, accessor.group(1) if accessor else None, operations)
    return found


def room_services(root, files, interfaces):
    """{class: (header, operations)} of the classes of the services headers nothing installs."""
    found = {}
    for rel in files:
        if not rel.endswith("Services.h"):
            continue
        code = PREPROCESSOR.sub("", strip(read(root, rel)))
        for match in re.finditer(r"\bclass\s+(\w+)\b[^;{]*\{", code):
            name = match.group(1)
            if name in interfaces:
                continue
            body = code[match.end():matching_brace(code, match.end() - 1) - 1]
            found[name] = (rel, len(re.findall(r"\bvirtual\s+(?!~)[^;{(]*?\b\w+\s*\(", body)))
    return found


def interface_owners(root, files, interfaces):
    """For each installed interface's accessor, the folders whose classes implement it."""
    owners = {}
    for rel in files:
        folder = folder_of(rel)
        if folder is None:
            continue
        code = strip(read(root, rel))
        for name, (_, accessor, _) in interfaces.items():
            if accessor and re.search(rf"\bpublic\s+{name}\b", code):
                owners.setdefault(accessor, set()).add(folder)
    return owners


def folder_calls(root, files):
    edges = {}
    owners = run_owners(root, files)
    accessors = interface_owners(root, files, installed_interfaces(root, files))
    calls = re.compile(r"(?<![\w.:>])(" + "|".join(map(re.escape, accessors)) + r")\s*\(\s*\)") if accessors else None
    for rel in files:
        source = folder_of(rel)
        if source is None:
            continue
        text = read(root, rel)
        targets = set()
        for target in INCLUDE.findall(text):
            path = resolve(root, rel, target)
            if path is not None and path.startswith("game/") and folder_of(path) not in (None, source):
                targets.add(folder_of(path))
        code = strip(text)
        for name in RUN_CALL.findall(code):
            if owners.get(name, source) != source:
                targets.add(owners[name])
        if calls is not None:
            for accessor in set(calls.findall(code)):
                targets.update(folder for folder in accessors[accessor] if folder != source)
        edges.setdefault(source, set()).update(targets)
    return edges


def cycle_groups(edges):
    """Strongly connected components of two or more nodes (Tarjan, recursive: few folders)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for child in sorted(edges.get(node, ())):
            if child not in index:
                visit(child)
                low[node] = min(low[node], low[child])
            elif child in on_stack:
                low[node] = min(low[node], index[child])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return groups


def is_kind_number(number):
    return number not in ("0", "-1")


def kind_tests(root, files):
    found = []
    for rel in files:
        code = strip(read(root, rel))
        for match in KIND_TEST.finditer(code):
            number = match.group(2) or match.group(3)
            if is_kind_number(number):
                found.append((rel, code.count("\n", 0, match.start()) + 1, match.group(0).strip()))
        for match in SWITCH.finditer(code):
            if not re.search(r"(?i)type|variant", match.group(1)):
                continue
            body = code[match.end() - 1:matching_brace(code, match.end() - 1)]
            for case in CASE.finditer(body):
                if is_kind_number(case.group(1)):
                    line = code.count("\n", 0, match.end() + case.start()) + 1
                    found.append((rel, line, f"switch ({match.group(1).strip()}) {case.group(0)}"))
    return found


def load_ids_check():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-ids.py")
    spec = importlib.util.spec_from_file_location("check_ids", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def id_constants(root, files):
    ids = load_ids_check()
    allowed = ids.read_allow(os.path.join(root, "scripts", "ids-allow.txt"))
    found = []
    for rel in files:
        if rel.startswith(ids.IDS_DIR):
            continue
        text = read(root, rel)
        raw = text.splitlines()
        for _, number, name, _ in ids.local_constants(rel, list(ids.code_lines(text))):
            if not any(path == rel and allowed_text in raw[number - 1] for path, allowed_text in allowed):
                found.append((rel, number, name))
    return found


def dynamic_casts(root, files):
    found = {}
    for rel in files:
        if rel.startswith("game/entity/"):
            continue
        count = strip(read(root, rel)).count("dynamic_cast<")
        if count:
            found[rel] = count
    return found


def long_files(root):
    """{file: lines} of the game's and the engine's files over LONG_FILE_LINES lines."""
    found = {}
    for top in ("game", "Source"):
        for rel in source_files(root, top):
            text = read(root, rel)
            lines = text.count("\n") + (0 if text.endswith("\n") or not text else 1)
            if lines > LONG_FILE_LINES:
                found[rel] = lines
    return found


def class_members(root, rel, name):
    """(member functions, data members) declared at the class body's own level."""
    path = os.path.join(root, rel)
    if not os.path.isfile(path):
        return None
    code = PREPROCESSOR.sub("", strip(read(root, rel)))
    match = re.search(rf"\bclass\s+{name}\b[^;{{]*\{{", code)
    if match is None:
        return None
    body = code[match.end():matching_brace(code, match.end() - 1) - 1]
    body = re.sub(r"\b(?:public|protected|private)\s*:", ";", body)
    methods = data = 0
    statement, i = "", 0
    while i < len(body):
        char = body[i]
        if char == "{":
            end = matching_brace(body, i)
            head = statement.strip()
            if re.match(r"(?:enum|struct|class|union)\b", head):
                statement = "type "
            elif "(" in head.split("=")[0]:
                methods += 1
                statement = ""
            else:
                statement += "{}"
            i = end
            continue
        if char == ";":
            head = " ".join(statement.split())
            if head and not re.match(r"(?:using|friend|typedef|type\b|enum|struct|class|static_assert)", head):
                if "(" in head.split("=")[0].split("{")[0]:
                    methods += 1
                elif not re.match(r"(?:static\s+)?(?:inline\s+)?constexpr\b|static\s+const\b", head):
                    data += 1
            statement = ""
        else:
            statement += char
        i += 1
    return methods, data


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--list", action="store_true",
                        help="also list each kind test, id constant and file over the line limit found")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    files = list(game_files(root))

    per_header = run_functions(root, files)
    print(f"Run functions declared in game/core: {sum(per_header.values())}")
    for rel, count in sorted(per_header.items()):
        print(f"  {rel}: {count}")

    interfaces = installed_interfaces(root, files)
    print(f"Installed interfaces: {len(interfaces)}")
    for name, (rel, accessor, operations) in sorted(interfaces.items()):
        print(f"  {name} ({rel}, {accessor or '-'}()): {operations} operations")

    services = room_services(root, files, interfaces)
    print(f"Room services: {len(services)}")
    for name, (rel, operations) in sorted(services.items()):
        print(f"  {name} ({rel}): {operations} operations")

    edges = folder_calls(root, files)
    print("Folder calls (A -> folders A includes or calls through Run:: and the installed interfaces):")
    for source in sorted(edges):
        print(f"  {source} -> {', '.join(sorted(edges[source])) or '-'}")
    groups = cycle_groups(edges)
    print(f"Folders that reach each other: {sum(len(g) for g in groups)}")
    for group in groups:
        print(f"  {', '.join(group)}")

    tests = kind_tests(root, files)
    print(f"Bare-number kind tests: {len(tests)}")
    constants = id_constants(root, files)
    print(f"File-local id constants: {len(constants)}")
    if args.list:
        for rel, line, text in tests + constants:
            print(f"  {rel}:{line}: {text}")

    casts = dynamic_casts(root, files)
    print(f"dynamic_cast outside game/entity: {sum(casts.values())} in {len(casts)} files")

    for rel, name in (("game/room/Room.h", "Room"), ("game/player/Entity_Player.h", "Entity_Player")):
        members = class_members(root, rel, name)
        if members is None:
            print(f"{name}: no class body found in {rel}")
        else:
            print(f"{name}: {members[0]} member functions, {members[1]} data members")

    long = long_files(root)
    print(f"Files over {LONG_FILE_LINES} lines: {len(long)}")
    if args.list:
        for rel, lines in sorted(long.items()):
            print(f"  {rel}: {lines}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
