#!/usr/bin/env python3
"""Checks that the game names its ids through the ids headers (game/core/ids/) instead of local
numbers. Exits 1 on either of:

- a local id constant: a const or constexpr integer set to a decimal number whose name says it
  is an id: it begins with one of the prefixes below (kCollectible..., kEffect..., kSound...) or
  holds an id word anywhere (kLaserItem, kNoDoorChallenge, kPoofSubType, kLastPlayerType,
  kHairCharacter, greenPill), unless the name ends in a quantity word (kEffectCount, kSoundDelayFrames) or counts
  something for the id (kCoinsForTrinket), or the number is -1 (a wildcard: any subtype);
- a bare-number kind test: a name ending in Type, Variant or SubType (a field, a local, a getter
  call) compared with a number other than 0 and -1, or a `case N:` in a switch whose expression
  names a type or variant (`switch (subtypeClass)`), in the ids headers' helpers as anywhere;
- a bare-number run id: a name ending in Challenge, Achievement or BossId compared with a number
  other than 0 and -1 (`challenge == 32`, `GetChallenge() == 32`, `BossID == 55`), a `case N:` in
  a switch on such a name, or a call whose name holds Achievement or Challenge given a number
  (`IsAchievementUnlocked(320)`);
- a numbered tear-flag bit: `TearFlagBit(28)`, `HasTearFlag(28)`, or a shifted or helper-made
  bit (`1ull << 28`, `Bit(28)`) on a line that names tear flags;
- an item id passed by number: a number other than 0 and -1 as the first argument of a call
  that asks about or changes an item (ITEM_CALLS below: `in.Has(120)`, `in.Trinket(80)`,
  `player.GetTrinketRNG(54)`), or a name ending in ActiveItem, Collectible or Trinket tested
  equal or unequal to such a number (`inputs.ActiveItem == 439`).

Lines listed in scripts/ids-allow.txt ("path: text the line contains  # reason") pass. The
numbers not yet named are counted per folder in scripts/ids-backlog.txt: a folder may hold no
more than its figure there, so the backlog only shrinks.
--figures prints the counts without the allow-list: kind tests, local id constants, and values
named twice (the same value under two names of one prefix, across the local constants and the
ids headers)."""
import argparse
import os
import re
import sys

IDS_DIR = "game/core/ids/"
PREFIXES = ("Collectible|Trinket|Item|Effect|Challenge|Achievement|EntityType|Type|Variant|Card|Pill|"
            "Rune|Sound|Music|Seed|Npc|Pickup|Familiar|Boss|Backdrop|RoomType|Stage|Costume|Curse")
# Id words a constant's name may hold anywhere, as a word of its own.
ID_WORDS = ("Item|Trinket|Collectible|Card|Pill|Achievement|Challenge|Boss|Id|ID|Type|Variant|SubType|Subtype|"
            "Character")
# Names that hold one of these words are sizes and bounds, wherever the word stands (kMaxRoomType).
QUANTITY_WORD = re.compile(r"(?:Count|Max|Min|Size|Shift|Tries)(?![a-z])")
QUANTITY = ("Count|Counts|Capacity|Slots|Rows|Cap|Frames|Tries|Shift|ShiftIdx|Mask|Interval|Time|"
            "Cooldown|Hits|Spread|Redraws|Partition|Priority|Flags|Countdown|Timer|Seed|Delay|Size|"
            "Limit|Max|Min|Chance|Weight|Offset|Radius|Speed|Duration|Bits|Row|Stages|Types|Colours|Range|Icons")
CONSTANT = re.compile(
    r"^\s*(?:static\s+)?(?:inline\s+)?(?:constexpr|const)\s+(?:std::)?(?:u?int(?:8|16|32|64)?_t|int|unsigned|long)\s+"
    r"(k(?:" + PREFIXES + r")\w*)\s*(?:=|\{)\s*(-?\d+)\s*[;}]")
ID_CONSTANT = re.compile(r"^\s*(?:constexpr\s+(?:std::)?u?int\d*_t\s+)?(k?[A-Z]\w*)\s*=\s*(-?\d+)\s*[,;]")
ANY_ID_CONSTANT = re.compile(
    r"^\s*(?:static\s+)?(?:inline\s+)?(?:constexpr|const)\s+(?:std::)?(?:u?int(?:8|16|32|64)?_t|int|unsigned|long|size_t)\s+"
    r"([A-Za-z_]\w*?(?:" + ID_WORDS + r")(?![a-z])\w*)\s*(?:=|\{)\s*(-?\d+)\s*[;}]")
# "kCoinsForTrinket", "kHitsPerChallenge": a count that the id needs, not the id; "kShiftTrinket": the
# shift index of the id's random numbers; "kHeldItemLayer", "kLargeItemTablesVersion": a part of
# what the id shows or a file format, not the id.
FOR_ID = re.compile(r"(?:For|Per)(?:" + ID_WORDS + r")|^kShift")
NOT_ID = re.compile(r"(?:Layer|Version|Look|Uses|Block|Below|Colour|Name|Portrait|Spot|Start|Action|Pickups)$")
KIND = r"(?:\b(?:\w+(?:\(\))?(?:\.|->))*\w*(?:Type|Variant|SubType|type|variant|subType|subtype)\b(?:\(\))?)"
NUMBER = r"(-?\d+)(?![\w.])"
KIND_LEFT = re.compile(KIND + r"\s*(?:==|!=|<=|>=|<|>)\s*" + NUMBER)
KIND_RIGHT = re.compile(r"(?<![\w.])" + NUMBER + r"\s*(?:==|!=|<=|>=|<|>)\s*" + KIND)
SWITCH = re.compile(r"\bswitch\s*\([^)]*(?i:type|variant)")
CASE = re.compile(r"\bcase\s+(-?\d+)\s*:")
RUN_ID = r"(?:\b(?:\w+(?:\(\))?(?:\.|->))*\w*(?:Challenge|challenge|Achievement|achievement|BossI[dD]|bossI[dD])\b(?:\(\))?)"
RUN_ID_LEFT = re.compile(RUN_ID + r"\s*(?:==|!=|<=|>=|<|>)\s*" + NUMBER)
RUN_ID_RIGHT = re.compile(r"(?<![\w.])" + NUMBER + r"\s*(?:==|!=|<=|>=|<|>)\s*" + RUN_ID)
RUN_ID_SWITCH = re.compile(r"\bswitch\s*\(\s*[\w.>\-]*?" + RUN_ID + r"\s*\)")
RUN_ID_CALL = re.compile(r"\b\w*(?:Achievement|Challenge)\w*\(\s*" + NUMBER + r"\s*[,)]")
TEAR_FLAG_CALL = re.compile(r"\b(?:TearFlagBit|HasTearFlag)\(\s*(?:[\w.>\-]+,\s*)?(\d+)\s*\)")
TEAR_FLAG_LINE = re.compile(r"(?i)tear_?flag")
SHIFTED_BIT = re.compile(r"\b(?:(?:1ull|1ULL|1llu|1LLU|uint64_t\{1\}|uint64_t\(1\))\s*<<\s*(\d+)\b|\w*Bit\(\s*(\d+)\s*\))")
# The calls whose first argument is an item id: a collectible, a trinket or a null item.
ITEM_CALLS = ("HasCollectible", "HasTrinket", "Has", "HasEffect", "AddCollectible", "RemoveCollectible", "Trinket",
              "Count", "EffectCount", "TrinketEffectCount", "HasNullEffect", "Held", "GetTrinketMultiplier",
              "TrinketMultiplier", "GetCollectibleRNG", "GetTrinketRNG", "AddTrinket", "RemoveTrinket", "AddNullEffect",
              "AddCollectibleEffect", "AddTrinketEffect")
ITEM_CALL = re.compile(r"\b(?:" + "|".join(ITEM_CALLS) + r")\(\s*" + NUMBER + r"\s*[,)]")
ITEM = r"(?:\b(?:\w+(?:\(\))?(?:\.|->))*\w*(?:ActiveItem|Collectible|Trinket)\b(?:\(\))?)"
# Only equality: an id ordered against a number is a bound (`id <= CollectibleMerged`), and
# `array<int32_t, 3> ActiveItem` is no comparison.
ITEM_LEFT = re.compile(ITEM + r"\s*(?:==|!=)\s*" + NUMBER)
ITEM_RIGHT = re.compile(r"(?<![\w.])" + NUMBER + r"\s*(?:==|!=)\s*" + ITEM)
LINE_COMMENT = re.compile(r"//.*$")
STRING = re.compile(r'"(?:\\.|[^"\\])*"')


def game_files(root):
    for folder, _, names in os.walk(os.path.join(root, "game")):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def code_lines(text):
    """(number, line) with strings and line comments blanked; block comments are rare here and
    hold prose, so a line starting with '*' or '/*' is skipped."""
    for number, line in enumerate(text.splitlines(), 1):
        stripped = line.strip()
        if stripped.startswith(("*", "/*")):
            continue
        yield number, LINE_COMMENT.sub("", STRING.sub('""', line))


def is_quantity(name):
    return re.search(r"(?:" + QUANTITY + r")$", name) is not None or QUANTITY_WORD.search(name) is not None


def local_constants(rel, lines):
    found = []
    for number, line in lines:
        match = CONSTANT.match(line)
        if match is None:
            match = ANY_ID_CONSTANT.match(line)
            if match and (FOR_ID.search(match.group(1)) or NOT_ID.search(match.group(1))):
                continue
        if match and not is_quantity(match.group(1)) and int(match.group(2)) != -1:
            found.append((rel, number, match.group(1), int(match.group(2))))
    return found


def numbered_tests(lines, left, right, switch):
    """(number, text) of the names that left/right match compared with a number other than 0
    and -1, and of `case N:` in a switch that the switch pattern matches."""
    found = []
    switch_depth = None
    depth = 0
    for number, line in lines:
        for pattern in (left, right):
            for match in pattern.finditer(line):
                if int(match.group(1)) not in (0, -1):
                    found.append((number, match.group(0).strip()))
        if switch.search(line):
            switch_depth = depth
        if switch_depth is not None:
            for match in CASE.finditer(line):
                if int(match.group(1)) not in (0, -1):
                    found.append((number, match.group(0).strip()))
        depth += line.count("{") - line.count("}")
        if switch_depth is not None and depth <= switch_depth and "}" in line:
            switch_depth = None
    return found


def run_id_tests(rel, lines):
    found = [(rel, number, text) for number, text in numbered_tests(lines, RUN_ID_LEFT, RUN_ID_RIGHT, RUN_ID_SWITCH)]
    for number, line in lines:
        for match in RUN_ID_CALL.finditer(line):
            if int(match.group(1)) not in (0, -1):
                found.append((rel, number, match.group(0).strip()))
    return found


def item_ids(rel, lines):
    found = []
    for number, line in lines:
        for pattern in (ITEM_CALL, ITEM_LEFT, ITEM_RIGHT):
            for match in pattern.finditer(line):
                if int(match.group(1)) not in (0, -1):
                    found.append((rel, number, match.group(0).strip()))
    return found


def tear_flag_bits(rel, lines):
    found = []
    for number, line in lines:
        matches = list(TEAR_FLAG_CALL.finditer(line))
        if TEAR_FLAG_LINE.search(line):
            matches += [m for m in SHIFTED_BIT.finditer(line) if not TEAR_FLAG_CALL.match(m.group(0))]
        found += [(rel, number, m.group(0).strip()) for m in matches]
    return found


def kind_tests(rel, lines):
    return [(rel, number, text) for number, text in numbered_tests(lines, KIND_LEFT, KIND_RIGHT, SWITCH)]


def header_ids(rel, lines):
    """Named values of an ids header, as (file, line, name, value)."""
    return [(rel, number, m.group(1), int(m.group(2))) for number, line in lines
            for m in [ID_CONSTANT.match(line)] if m]


def topic_of(name):
    match = re.match(r"k?([A-Z][a-z]+)", name)
    return match.group(1) if match else name


def duplicates(named):
    """Groups of (topic, value) named by more than one name."""
    names = {}
    for rel, number, name, value in named:
        bare = name[1:] if name.startswith("k") and name[1:2].isupper() else name
        names.setdefault((topic_of(bare), value), {}).setdefault(bare, []).append(f"{rel}:{number}")
    return {key: found for key, found in names.items() if len(found) > 1}


def read_allow(path):
    allowed = []
    if not os.path.isfile(path):
        return allowed
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            entry, _, reason = line.partition("  # ")
            rel, _, text = entry.partition(": ")
            if not text or not reason.strip():
                print(f"{path}:{number}: needs 'path: text  # reason'")
                sys.exit(2)
            allowed.append((rel.strip(), text.strip()))
    return allowed


def read_backlog(path):
    backlog = {}
    if os.path.isfile(path):
        with open(path, encoding="utf-8") as handle:
            for line in handle:
                line = line.split("#", 1)[0].strip()
                if line:
                    folder, count = line.rsplit(None, 1)
                    backlog[folder] = int(count)
    return backlog


def folder_of(rel):
    return "/".join(rel.split("/")[:2])


def scan(root):
    constants, tests, run_ids, bits, items, named = [], [], [], [], [], []
    for rel in game_files(root):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as handle:
            lines = list(code_lines(handle.read()))
        tests += kind_tests(rel, lines)
        if rel.startswith(IDS_DIR):
            named += header_ids(rel, lines)
            continue
        constants += local_constants(rel, lines)
        run_ids += run_id_tests(rel, lines)
        bits += tear_flag_bits(rel, lines)
        items += item_ids(rel, lines)
    return constants, tests, run_ids, bits, items, named


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--allow", help="allow-list file (default: scripts/ids-allow.txt under the root)")
    parser.add_argument("--backlog", help="backlog file (default: scripts/ids-backlog.txt under the root)")
    parser.add_argument("--figures", action="store_true", help="print the counts, ignoring the allow-list")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    constants, tests, run_ids, bits, items, named = scan(root)
    if args.figures:
        twice = duplicates(named + [(rel, number, name, value) for rel, number, name, value in constants])
        print(f"bare-number kind tests: {len(tests)}")
        print(f"local id constants: {len(constants)}")
        print(f"bare-number run ids: {len(run_ids)}")
        print(f"numbered tear-flag bits: {len(bits)}")
        print(f"item ids passed by number: {len(items)}")
        print(f"values named twice: {len(twice)}")
        return 0
    allowed = read_allow(args.allow or os.path.join(root, "scripts", "ids-allow.txt"))
    used = set()

    def allowed_line(rel, number):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as handle:
            line = handle.read().splitlines()[number - 1]
        for index, (path, text) in enumerate(allowed):
            if path == rel and text in line:
                used.add(index)
                return True
        return False

    findings = []
    for rel, number, name, value in constants:
        if not allowed_line(rel, number):
            findings.append((rel, f"{rel}:{number}: local id constant {name} = {value}: name it in {IDS_DIR}"))
    for rel, number, text in tests:
        if not allowed_line(rel, number):
            findings.append((rel, f"{rel}:{number}: bare-number kind test '{text}': compare with a named id"))
    for rel, number, text in run_ids:
        if not allowed_line(rel, number):
            findings.append((rel, f"{rel}:{number}: bare-number run id '{text}': use a named id"))
    for rel, number, text in bits:
        if not allowed_line(rel, number):
            findings.append((rel, f"{rel}:{number}: numbered tear-flag bit '{text}': use the bit's name"))
    for rel, number, text in items:
        if not allowed_line(rel, number):
            findings.append((rel, f"{rel}:{number}: item id passed by number '{text}': use the item's name"))
    backlog = read_backlog(args.backlog or os.path.join(root, "scripts", "ids-backlog.txt"))
    per_folder = {}
    for rel, text in findings:
        per_folder.setdefault(folder_of(rel), []).append(text)
    problems = []
    for folder in sorted(set(per_folder) | set(backlog)):
        found, allowed_count = per_folder.get(folder, []), backlog.get(folder, 0)
        if len(found) > allowed_count:
            problems += found
            problems.append(f"{folder}: {len(found)} unnamed ids, backlog allows {allowed_count}")
        elif len(found) < allowed_count:
            print(f"{folder}: {len(found)} unnamed ids left: lower its figure in ids-backlog.txt")
    for index, (path, text) in enumerate(allowed):
        if index not in used:
            problems.append(f"ids-allow.txt: '{path}: {text}' matches nothing: remove it")
    for line in problems:
        print(line)
    print("ids: " + ("ok" if not problems else f"{len(problems)} problem(s)"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
