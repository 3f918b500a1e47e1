#!/usr/bin/env python3
"""Writes the bundled room layouts as rooms XML under resources/rooms/<stage>/, one file per
room type. The output is content: it is committed and reviewed like any other file, and the
build compiles it with roomc. Run again only on purpose; the same seed gives the same rooms.

    tools/roomc/make_rooms.py [resources folder]
"""
import os
import random
import sys
from xml.sax.saxutils import quoteattr

SEED = 20261212

# Interior size and walkable test by shape.
SIZES = {1: (13, 7), 2: (13, 7), 3: (13, 7), 4: (13, 14), 5: (13, 14), 6: (26, 7), 7: (26, 7),
         8: (26, 14), 9: (26, 14), 10: (26, 14), 11: (26, 14), 12: (26, 14)}
SLOTS = {1: 0x0F, 2: 0x05, 3: 0x0A, 4: 0x5F, 5: 0x0A, 6: 0xAF, 7: 0x05,
         8: 0xFF, 9: 0xFF, 10: 0xFF, 11: 0xFF, 12: 0xFF}
SHAPE_NAMES = {1: "small", 2: "narrow corridor", 3: "narrow shaft", 4: "tall", 5: "tall shaft",
               6: "wide", 7: "wide corridor", 8: "great hall", 9: "L hall", 10: "L hall",
               11: "L hall", 12: "L hall"}

# Entities the content may name: monsters, the boss, pickups, slots and keepers that exist in
# entities2.xml, plus the collectible pedestal the item pools fill.
GNAT, CRAWLER, ARMORED = (10, 0), (11, 0), (11, 1)
BOSS = (20, 0)
HEART, COIN, ITEM = (5, 10), (5, 20), (5, 100)
MACHINE, KEEPER = (6, 0), (17, 0)
# Layout grid ids.
ROCK, BOMB_ROCK, ALT_ROCK, TNT, FIRE, POOP, BLOCK, SPIKES, SPIKES_CYCLE, WEB, PIT = (
    1000, 1001, 1002, 1300, 1400, 1500, 1900, 1930, 1931, 1940, 3000)
LOCK, STATUE_DEVIL, STATUE_ANGEL = 4000, 5000, 5001


def walkable(shape, x, y):
    w, h = SIZES[shape]
    if not (0 <= x < w and 0 <= y < h):
        return False
    if shape in (2, 7):
        return 2 <= y <= 4
    if shape in (3, 5):
        return 4 <= x <= 8
    missing = {9: (x < 13 and y < 7), 10: (x >= 13 and y < 7), 11: (x < 13 and y >= 7),
               12: (x >= 13 and y >= 7)}
    return not missing.get(shape, False)


def door_position(shape, slot):
    """Where a door of the slot stands, as the stage file reads it (L rooms on their inner
    walls)."""
    w, h = SIZES[shape]
    inner = {(9, 0): (12, 3), (9, 1): (6, 6), (10, 2): (13, 3), (10, 5): (19, 6),
             (11, 3): (6, 7), (11, 4): (12, 10), (12, 6): (13, 10), (12, 7): (19, 7)}
    if (shape, slot) in inner:
        return inner[(shape, slot)]
    return {0: (-1, 3), 1: (6, -1), 2: (w, 3), 3: (6, h), 4: (-1, 10), 5: (19, -1),
            6: (w, 10), 7: (19, h)}[slot]


def inside_of(x, y):
    if x in (-1, 12):
        return (x + 1, y)
    if x in (13, 26):
        return (x - 1, y)
    if y in (-1, 6):
        return (x, y + 1)
    return (x, y - 1)


class Room:
    def __init__(self, rtype, variant, shape, name, difficulty=1, weight=1.0, subtype=0, doors=None):
        self.type, self.variant, self.shape, self.name = rtype, variant, shape, name
        self.difficulty, self.weight, self.subtype = difficulty, weight, subtype
        self.doors = SLOTS[shape] if doors is None else doors & SLOTS[shape]
        self.width, self.height = SIZES[shape]
        self.spawns = {}
        self.reserved = set()
        for slot in range(8):
            if SLOTS[shape] & (1 << slot):
                x, y = inside_of(*door_position(shape, slot))
                # The door's own lane stays open: from the door into the room and across.
                self.reserved.update(self.lane(x, y))

    def lane(self, x, y):
        cells = set()
        if x in (0, 13) or x in (12, 25):
            for cx in range(self.width):
                cells.add((cx, y))
        else:
            for cy in range(self.height):
                cells.add((x, cy))
        return cells

    def free(self, x, y, open_lanes=True):
        return (walkable(self.shape, x, y) and (x, y) not in self.spawns and
                not (open_lanes and (x, y) in self.reserved))

    def put(self, x, y, *entries, open_lanes=True):
        if not self.free(x, y, open_lanes):
            return False
        self.spawns[(x, y)] = [(e[0], e[1], e[2] if len(e) > 2 else 0, e[3] if len(e) > 3 else 1.0)
                               for e in entries]
        return True

    def cells(self, open_lanes=True):
        return [(x, y) for y in range(self.height) for x in range(self.width)
                if self.free(x, y, open_lanes)]

    def xml(self):
        out = ['  <room type="%d" variant="%d" subtype="%d" name=%s difficulty="%d" weight="%g" '
               'width="%d" height="%d" shape="%d">' % (self.type, self.variant, self.subtype,
                                                      quoteattr(self.name), self.difficulty,
                                                      self.weight, self.width, self.height,
                                                      self.shape)]
        for slot in range(8):
            if SLOTS[self.shape] & (1 << slot):
                x, y = door_position(self.shape, slot)
                out.append('    <door x="%d" y="%d" exists="%s"/>' %
                           (x, y, "true" if self.doors & (1 << slot) else "false"))
        for (x, y) in sorted(self.spawns, key=lambda c: (c[1], c[0])):
            out.append('    <spawn x="%d" y="%d">' % (x, y))
            for t, v, s, w in self.spawns[(x, y)]:
                out.append('      <entity type="%d" variant="%d" subtype="%d" weight="%g"/>' %
                           (t, v, s, w))
            out.append('    </spawn>')
        out.append('  </room>')
        return "\n".join(out)


# Obstacle patterns: each fills a room with grid entities, mirrored for a built look.
def area(room):
    return room.width * room.height // 91


def mirrored(room, rng, count, entry_choices):
    w, h = room.width, room.height
    count *= area(room)
    placed = 0
    for _ in range(count * 6):
        if placed >= count:
            break
        x, y = rng.randrange(w), rng.randrange(h)
        entry = rng.choice(entry_choices)
        for cx, cy in {(x, y), (w - 1 - x, y), (x, h - 1 - y), (w - 1 - x, h - 1 - y)}:
            if room.put(cx, cy, entry):
                placed += 1


def rock_garden(room, rng):
    mirrored(room, rng, rng.randint(10, 18), [(ROCK, 0), (ROCK, 0), (ROCK, 0), (ALT_ROCK, 0),
                                             (BOMB_ROCK, 0)])


def pit_pools(room, rng):
    for _ in range(rng.randint(2, 4) * area(room)):
        x0, y0 = rng.randrange(room.width), rng.randrange(room.height)
        for dx in range(rng.randint(2, 4)):
            for dy in range(rng.randint(1, 3)):
                room.put(x0 + dx, y0 + dy, (PIT, 0))


def pillars(room, rng):
    step = rng.choice((3, 4))
    for y in range(1, room.height - 1, step):
        for x in range(1, room.width - 1, step):
            room.put(x, y, (BLOCK, 0))


def dung_heap(room, rng):
    mirrored(room, rng, rng.randint(4, 9), [(POOP, 0), (POOP, 0), (ROCK, 0), (FIRE, 0)])


def spike_rows(room, rng):
    y = rng.randrange(room.height)
    for x in range(room.width):
        if rng.random() < 0.6:
            room.put(x, y, (SPIKES_CYCLE if rng.random() < 0.5 else SPIKES, 0))
    rock_garden(room, rng)


def powder_store(room, rng):
    mirrored(room, rng, rng.randint(3, 6), [(TNT, 0), (ROCK, 0), (WEB, 0)])


def open_floor(room, rng):
    mirrored(room, rng, rng.randint(0, 3), [(ROCK, 0), (POOP, 0)])


PATTERNS = [rock_garden, pit_pools, pillars, dung_heap, spike_rows, powder_store, open_floor]
STYLE_NAMES = {rock_garden: "rock garden", pit_pools: "sinkholes", pillars: "pillared",
               dung_heap: "dung heap", spike_rows: "spike rows", powder_store: "powder store",
               open_floor: "open floor"}


def monsters(room, rng, count):
    cells = room.cells(open_lanes=False)
    rng.shuffle(cells)
    w, h = room.width, room.height
    # Not on the door's doorstep.
    cells = [c for c in cells if 1 <= c[0] < w - 1 and 1 <= c[1] < h - 1]
    for x, y in cells[:count]:
        roll = rng.random()
        if roll < 0.45:
            room.put(x, y, GNAT, open_lanes=False)
        elif roll < 0.85:
            room.put(x, y, CRAWLER, (CRAWLER[0], CRAWLER[1], 0, 2.0), (GNAT[0], GNAT[1], 0, 1.0),
                     open_lanes=False)
        else:
            room.put(x, y, ARMORED, open_lanes=False)


def pickups(room, rng, chance):
    if rng.random() < chance:
        cells = room.cells()
        if cells:
            x, y = rng.choice(cells)
            room.put(x, y, (COIN[0], COIN[1], 0, 3.0), (HEART[0], HEART[1], 0, 1.0))


def fight_room(rtype, variant, shape, difficulty, rng, weight=1.0, subtype=0, doors=None, name=None):
    pattern = rng.choice(PATTERNS)
    room = Room(rtype, variant, shape, name or "%s %s" % (STYLE_NAMES[pattern], SHAPE_NAMES[shape]),
                difficulty, weight, subtype, doors)
    pattern(room, rng)
    monsters(room, rng, max(1, difficulty // 3 + rng.randint(1, 3)) * area(room))
    pickups(room, rng, 0.25)
    return room


def centre(room):
    cells = room.cells(open_lanes=False)
    cx, cy = room.width / 2 - 0.5, room.height / 2 - 0.5
    return min(cells, key=lambda c: (abs(c[0] - cx) + abs(c[1] - cy), c[1], c[0]))


def item_room(rtype, variant, shape, name, rng, subtype=0, items=1, extra=None, weight=1.0):
    room = Room(rtype, variant, shape, name, 1, weight, subtype)
    x, y = centre(room)
    spots = [(x, y), (x - 2, y), (x + 2, y), (x - 4, y), (x + 4, y)]
    for sx, sy in spots[:items]:
        room.put(sx, sy, ITEM, open_lanes=False)
    if extra:
        extra(room, rng)
    return room


def corner_rocks(room, rng):
    for x, y in ((0, 0), (room.width - 1, 0), (0, room.height - 1),
                 (room.width - 1, room.height - 1)):
        room.put(x, y, (ROCK, 0))


def corner_fires(room, rng):
    for x, y in ((1, 1), (room.width - 2, 1), (1, room.height - 2),
                 (room.width - 2, room.height - 2)):
        room.put(x, y, (FIRE, 0), open_lanes=False)


def write(folder, rtype_name, rooms):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, rtype_name + ".xml"), "w") as out:
        out.write("<rooms>\n" + "\n".join(r.xml() for r in rooms) + "\n</rooms>\n")


ORDINARY_SHAPES = range(1, 13)
# Difficulties of the ordinary layouts of a shape; the starred ones have every door.
ORDINARY_DIFFICULTIES = [(1, False), (5, True), (5, False), (10, True), (15, False)]


def ordinary_set(rng, first_variant, extra_small):
    rooms = []
    variant = first_variant
    for shape in ORDINARY_SHAPES:
        plan = list(ORDINARY_DIFFICULTIES)
        if shape == 1:
            plan += [(2, True), (5, True), (10, True), (1, True), (15, True)][:extra_small]
        for difficulty, all_doors in plan:
            doors = None if all_doors else SLOTS[shape] & ~(1 << rng.choice(
                [s for s in range(8) if SLOTS[shape] & (1 << s)]))
            rooms.append(fight_room(1, variant, shape, difficulty, rng, rng.choice((0.5, 1.0, 1.0, 2.0)),
                                    doors=doors))
            variant += 1
    return rooms


def special_set(rng):
    rooms = {}
    start = Room(1, 2, 1, "first steps", 1, 1.0)
    start.put(2, 1, (ROCK, 0))
    start.put(10, 5, (ROCK, 0))
    ordinary = [Room(1, 0, 1, "empty hall", 1), Room(1, 1, 1, "quiet hall", 1), start]
    ordinary += [fight_room(1, v, 1, 5, rng, name="waypoint %d" % v) for v in range(3, 10)]
    rooms["default"] = ordinary

    shops = []
    for i, subtype in enumerate([0, 0, 1, 2, 3, 4, 10, 11]):
        room = Room(2, 1 + i, 1, "stall %d" % subtype, 1, 1.0, subtype)
        room.put(6, 1, KEEPER, open_lanes=False)
        for k, x in enumerate((3, 5, 7, 9)):
            room.put(x, 3, HEART if k % 2 else COIN, open_lanes=False)
        shops.append(room)
    rooms["shop"] = shops

    treasure = []
    for subtype in range(4):
        for k in range(2):
            treasure.append(item_room(4, 1 + subtype * 10 + k, 1, "hoard %d" % subtype, rng, subtype,
                                      items=2 if subtype in (1, 3) else 1,
                                      extra=corner_rocks if k else None))
    rooms["treasure"] = treasure

    bosses = []
    for boss_id in range(0, 74):
        for k, shape in enumerate((1, 1) if boss_id % 3 else (1, 4)):
            room = Room(5, 1000 + boss_id * 10 + k, shape, "lair %d" % boss_id, 1, 1.0, boss_id)
            room.put(*centre(room), BOSS, open_lanes=False)
            if k:
                corner_rocks(room, rng)
            bosses.append(room)
    for base in (3700, 3750, 3800):
        for k in range(2):
            room = Room(5, base + k, 1, "twin lair", 1, 1.0, 1)
            room.put(3, 3, BOSS, open_lanes=False)
            room.put(9, 3, BOSS, open_lanes=False)
            bosses.append(room)
    rooms["boss"] = bosses

    minis = []
    for base in (2000, 2010, 2020, 2030, 2040, 2050, 2060, 2100, 2110, 2120, 2130, 2140, 2150,
                 2160, 2260, 2300):
        for k in range(2):
            room = Room(6, base + k, 1, "brute den", 1, 1.0)
            room.put(*centre(room), ARMORED, open_lanes=False)
            monsters(room, rng, 1 + k + (2 if base >= 2100 else 0))
            if k:
                rock_garden(room, rng)
            minis.append(room)
    rooms["miniboss"] = minis

    def simple(rtype, count, name, fill, subtypes=(0,), shape=1):
        made = []
        for subtype in subtypes:
            for k in range(count):
                room = Room(rtype, 1 + subtype * 10 + k, shape, name, 1, 1.0, subtype)
                fill(room, rng)
                made.append(room)
        return made

    def with_items(n):
        return lambda room, rng: [room.put(x, 3, ITEM, open_lanes=False) for x in (6, 4, 8)[:n]]

    def with_pickups(room, rng):
        for x in (3, 5, 7, 9):
            room.put(x, 3, COIN if x % 4 == 1 else HEART, open_lanes=False)
        corner_rocks(room, rng)

    def fight(room, rng):
        rng.choice(PATTERNS)(room, rng)
        monsters(room, rng, 4)

    def machines(room, rng):
        for x in (3, 6, 9):
            room.put(x, 2, MACHINE, open_lanes=False)
        room.put(6, 5, COIN, open_lanes=False)

    def sacrifice(room, rng):
        room.put(*centre(room), (SPIKES, 0), open_lanes=False)
        corner_fires(room, rng)

    def statue(kind):
        def fill(room, rng):
            room.put(6, 1, (kind, 0), open_lanes=False)
            for x in (4, 6, 8)[:2 if kind == STATUE_DEVIL else 1]:
                room.put(x, 4, ITEM, open_lanes=False)
        return fill

    rooms["secret"] = simple(7, 4, "hidden cache", with_pickups)
    rooms["supersecret"] = simple(8, 2, "buried vault", with_items(1), (0, 1, 2)) + [
        Room(8, 31, 1, "buried arcade", 1, 1.0, 3)]
    rooms["supersecret"][-1].put(6, 3, MACHINE, open_lanes=False)
    rooms["error"] = simple(3, 2, "odd place", with_items(1))
    rooms["arcade"] = simple(9, 3, "game parlour", machines)
    rooms["curse"] = simple(10, 3, "thorned shrine", lambda r, g: (corner_fires(r, g), with_items(1)(r, g)))
    rooms["challenge"] = simple(11, 3, "proving pit", fight)
    rooms["library"] = simple(12, 2, "reading room", with_items(2), (0, 1, 2, 3, 4))
    rooms["sacrifice"] = simple(13, 2, "altar", sacrifice)
    rooms["dungeon"] = simple(16, 2, "crawl space", with_items(1))
    rooms["bossrush"] = [Room(17, 0, 8, "gauntlet", 1)] + simple(17, 1, "gauntlet", with_items(3))
    for x in (10, 13, 16):
        rooms["bossrush"][0].put(x, 6, ITEM, open_lanes=False)
    rooms["vemors"] = simple(18, 2, "keeper's corner", with_pickups)
    rooms["barren"] = simple(19, 2, "bare cell", lambda r, g: r.put(6, 3, HEART, open_lanes=False))
    rooms["chest"] = simple(20, 2, "strongroom", with_pickups)
    rooms["dice"] = simple(21, 2, "gaming floor", lambda r, g: r.put(6, 3, (1940, 0), open_lanes=False))
    rooms["blackmarket"] = simple(22, 2, "back alley", with_items(3))
    for rtype, name, kind in ((14, "dark bargain", STATUE_DEVIL), (15, "bright grace", STATUE_ANGEL)):
        made = [Room(rtype, v, 1, name, 1) for v in (0, 1, 2, 3, 100)]
        for room in made:
            statue(kind)(room, rng)
        rooms["devil" if rtype == 14 else "angel"] = made
    return rooms


def wave_set(rng):
    rooms = {"default": [], "shop": [], "treasure": [], "curse": [], "waveexit": [],
             "supersecret": [], "devil": [], "angel": []}
    for stage in range(1, 7):
        for k in range(3):
            room = Room(1, 1000 * stage + k, 4, "hoard hall %d" % stage, 1, 1.0)
            rock_garden(room, rng) if k else corner_rocks(room, rng)
            rooms["default"].append(room)
    for k in range(2):
        room = Room(2, 1 + k, 6, "hoard market", 1)
        room.put(13, 1, KEEPER, open_lanes=False)
        for x in (8, 11, 15, 18):
            room.put(x, 4, COIN, open_lanes=False)
        rooms["shop"].append(room)
    for subtype in range(4):
        room = Room(4, 1 + subtype, 1, "hoard cache", 1, 1.0, subtype)
        room.put(6, 3, ITEM, open_lanes=False)
        rooms["treasure"].append(room)
    for rtype, key, name in ((10, "curse", "hoard shrine"), (23, "waveexit", "way down"),
                             (8, "supersecret", "hoard vault")):
        for k in range(2):
            room = Room(rtype, 1 + k, 1, name, 1)
            room.put(6, 3, ITEM if rtype != 23 else (9000, 0), open_lanes=False)
            rooms[key].append(room)
    for rtype, key in ((14, "devil"), (15, "angel")):
        for v in (0, 1, 100):
            room = Room(rtype, v, 1, "hoard " + key, 1)
            room.put(6, 1, (STATUE_DEVIL if rtype == 14 else STATUE_ANGEL, 0), open_lanes=False)
            room.put(6, 4, ITEM, open_lanes=False)
            rooms[key].append(room)
    return rooms


def wave_floor(rng, stage):
    waves, bosses = [], []
    variant = 1
    for difficulty in (1, 5, 10):
        for k in range(2):
            waves.append(fight_room(1, variant, 4, difficulty, rng, name="wave %d" % difficulty))
            variant += 1
        room = Room(5, variant, 4, "boss wave %d" % difficulty, difficulty)
        room.put(6, 6, BOSS, open_lanes=False)
        monsters(room, rng, difficulty // 5)
        bosses.append(room)
        variant += 1
    return {"default": waves, "boss": bosses}


def wave_final(rng):
    first = Room(1, 0, 1, "last hoard", 1)
    corner_rocks(first, rng)
    bosses = []
    for k in range(2):
        room = Room(5, 1 + k, 1, "hoard guardian", 1)
        room.put(6, 3, BOSS, open_lanes=False)
        bosses.append(room)
    final = Room(5, 1000, 4, "hoard keeper", 1)
    final.put(6, 3, BOSS, open_lanes=False)
    final.put(6, 10, BOSS, open_lanes=False)
    return {"default": [first], "boss": bosses + [final]}


def pale_hollow(rng):
    first = Room(1, 0, 4, "pale landing", 1)
    corner_rocks(first, rng)
    exits = [Room(1, 1, 1, "pale passage", 1, 1.0, 1), Room(1, 2, 1, "pale passage", 1, 1.0, 1)]
    shop = Room(2, 1, 1, "pale stall", 1)
    shop.put(6, 1, KEEPER, open_lanes=False)
    shop.put(5, 3, COIN, open_lanes=False)
    shop.put(7, 3, HEART, open_lanes=False)
    treasure = [item_room(4, 1 + k, 1, "pale cache", rng) for k in range(2)]
    bosses = []
    for k in range(2):
        room = Room(5, 1 + k, 8, "pale throne", 1, 1.0, 63)
        room.put(12, 6, BOSS, open_lanes=False)
        rock_garden(room, rng)
        bosses.append(room)
    return {"default": [first] + exits, "shop": [shop], "treasure": treasure, "boss": bosses}


# Folder, StageID and display name of every slot; the folder names the stage file.
STAGES = [
    ("00.special", 0, "Special Rooms"),
    ("01.rootcellar", 1, "Root Cellar"), ("02.mossvault", 2, "Moss Vault"),
    ("03.emberhold", 3, "Ember Hold"),
    ("04.dripworks", 4, "Dripworks"), ("05.bonegallery", 5, "Bone Gallery"),
    ("06.sunkenhalls", 6, "Sunken Halls"),
    ("07.deepforge", 7, "Deep Forge"), ("08.gravewell", 8, "Gravewell"),
    ("09.murkhall", 9, "Murk Hall"),
    ("10.heartmire", 10, "Heart Mire"), ("11.veinwork", 11, "Veinwork"),
    ("12.marrowpit", 12, "Marrow Pit"),
    ("13.palehollow", 13, "Pale Hollow"),
    ("14.cindervaults", 14, "Cinder Vaults"), ("15.brightnave", 15, "Bright Nave"),
    ("16.ashthrone", 16, "Ash Throne"), ("17.gildedspire", 17, "Gilded Spire"),
    ("18.hoard", 18, "Hoard Rooms"),
] + [("%02d.hoard%d" % (18 + n, n), 18 + n, "Hoard Floor %d" % n) for n in range(1, 8)] + [
    ("26.hollowbelow", 26, "The Hollow Below"),
]

TYPE_FILES = {1: "default", 5: "boss"}


def main():
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    rng = random.Random(SEED)
    for folder, stage, _ in STAGES:
        target = os.path.join(resources, "rooms", folder)
        if stage == 0:
            groups = special_set(rng)
        elif stage == 13:
            groups = pale_hollow(rng)
        elif stage == 18:
            groups = wave_set(rng)
        elif 19 <= stage <= 24:
            groups = wave_floor(rng, stage - 18)
        elif stage == 25:
            groups = wave_final(rng)
        elif stage == 26:
            groups = {"default": ordinary_set(rng, 1, 0)}
        else:
            groups = {"default": ordinary_set(rng, 1, 5)}
        if stage in (16, 17):
            # Floor 11 starts in a fixed room of its own set; difficulty 0 keeps it out of
            # the ordinary draws.
            start = Room(1, 0, 1, "last landing", 0)
            corner_rocks(start, rng)
            groups["default"].insert(0, start)
        for name, rooms in groups.items():
            write(target, name, rooms)


if __name__ == "__main__":
    main()
