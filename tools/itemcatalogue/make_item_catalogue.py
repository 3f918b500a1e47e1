#!/usr/bin/env python3
"""Writes the bundled item catalogues: items.xml, pocketitems.xml, costumes2.xml and
itempools.xml. Run it from the project root after changing the tables below, then read the
diff of resources/ like code:  python3 tools/itemcatalogue/make_item_catalogue.py resources
"""
import sys
from pathlib import Path
from xml.sax.saxutils import quoteattr

COLLECTIBLES = 552
TRINKETS = 128
CARDS = 54
PILL_EFFECTS = 46

# Kinds that item behaviour asks for by number.
ACTIVE = {33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 44, 45, 47, 49, 56, 58, 65, 66, 78, 83, 84, 85, 86, 93, 97,
          102, 105, 107, 111, 123, 124, 126, 127, 130, 133, 135, 136, 145, 146, 147, 158, 160, 164, 166, 171,
          175, 177, 181, 186, 192, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293, 294, 295, 296,
          297, 323, 324, 325, 326, 338, 347, 348, 349, 351, 352, 357, 382, 383, 386, 396, 406, 419, 421, 422,
          427, 434, 437, 439, 441, 475, 476, 477, 478, 479, 480, 481, 482, 483, 484, 485, 486, 487, 488, 489,
          490, 504, 507, 510, 512, 515, 521, 522, 523, 527, 536, 545, 550, 552}
FAMILIAR = {8, 10, 11, 57, 67, 81, 88, 94, 95, 96, 98, 99, 100, 112, 113, 128, 131, 155, 163, 167, 170, 172,
            174, 178, 187, 188, 206, 264, 265, 266, 267, 268, 269, 270, 271, 272, 273, 275, 276, 277, 279, 280,
            281, 318, 319, 320, 321, 322, 360, 361, 362, 363, 364, 365, 372, 384, 385, 387, 389, 390, 403, 404,
            405, 417, 426, 430, 431, 435, 436, 467, 468, 469, 470, 471, 472, 473, 474, 491, 492, 500, 508, 509,
            511, 518, 526, 528, 537, 539, 542, 543, 544, 548}
# Timed actives recharge one unit per frame: their charge is a frame count.
TIMED_CHARGE = {164: 300, 289: 300, 294: 240, 338: 360, 352: 450, 484: 180, 504: 600, 507: 900}
# Passives that hand out health or consumables when first picked up.
GRANTS = {12: 'maxhearts="2" hearts="2"', 15: 'maxhearts="2" hearts="2"', 16: 'maxhearts="4" hearts="4"',
          22: 'hearts="12"', 23: 'hearts="12"', 24: 'hearts="12"', 25: 'maxhearts="2" hearts="2"',
          26: 'maxhearts="2" hearts="2"', 72: 'soulhearts="4"', 73: 'soulhearts="6"', 101: 'soulhearts="6"',
          19: 'bombs="10"', 17: 'keys="99"', 18: 'coins="99"', 74: 'coins="25"', 250: 'bombs="5"',
          343: 'keys="5"', 51: 'blackhearts="4"', 79: 'blackhearts="4"', 80: 'blackhearts="4"'}
SPECIAL = {4, 12, 51, 69, 79, 80, 82, 114, 118, 149, 153, 168, 169, 182, 222, 237, 329, 331, 395}

ADJECTIVES = ["Amber", "Brass", "Cinder", "Dusk", "Ember", "Frost", "Gloom", "Hollow", "Iron", "Jade",
              "Knotted", "Lunar", "Moss", "Nettle", "Onyx", "Pale", "Quill", "Rust", "Salt", "Thorn",
              "Umber", "Velvet", "Willow", "Ashen", "Bramble", "Copper", "Drowsy", "Echo", "Flint"]
NOUNS = ["Lantern", "Spoon", "Locket", "Feather", "Thimble", "Bell", "Compass", "Marble", "Kettle",
         "Button", "Candle", "Ribbon", "Pebble", "Whistle", "Acorn", "Mitten", "Goblet", "Spindle", "Trowel",
         "Satchel"]
TRINKET_NOUNS = ["Charm", "Token", "Shard", "Knot", "Pin", "Bead", "Tooth", "Coin", "Ring"]
CACHE_SETS = ["damage", "firedelay", "speed", "range", "shotspeed", "luck", "damage range",
              "firedelay shotspeed", "tearflag", "tearcolor tearflag", "speed luck", "flying"]
BLURBS = {"damage": "Hits harder", "firedelay": "Shoots faster", "speed": "Quick feet", "range": "Reaches further",
          "shotspeed": "Swift shots", "luck": "Fortune smiles", "damage range": "Strong and far",
          "firedelay shotspeed": "A flurry of shots", "tearflag": "Strange shots", "tearcolor tearflag": "Tinted shots",
          "speed luck": "Light and lucky", "flying": "Off the ground"}
TAROT = ["The Drifter", "The Tinker", "The Seer", "The Matron", "The Warden", "The Sage", "The Twins",
         "The Wagon", "The Scales", "The Lamp", "The Wheel", "The Ox", "The Rope", "The Fall", "The Calm",
         "The Horned", "The Spire", "The Lone Star", "The Pale Moon", "The Dawn", "The Verdict", "The Globe"]
SUITS = ["Twos of Cups", "Twos of Coins", "Twos of Blades", "Twos of Staves", "Ace of Cups", "Ace of Coins",
         "Ace of Blades", "Ace of Staves", "Joker's Mask"]
RUNES = ["Rune of Ash", "Rune of Brine", "Rune of Crows", "Rune of Dew", "Rune of Embers", "Rune of Fern",
         "Rune of Gales", "Rune of Hearth", "Rune of Nothing", "Rune of Night"]
SPECIAL_CARDS = ["Mirror Card", "Credit Slip", "Ward Card", "Bargain Card", "Stone Card", "Flat Bead",
                 "Wish Note", "Pocket Die", "Lost Page", "Riddle Card", "Spirit Card", "Stranger's Card",
                 "Sealed Card"]
PILLS = ["Gas Pill", "Bruising Pill", "Soul Pill", "Swap Pill", "Bomb Shower", "Full Health", "Health Down",
         "Health Up", "Odd Look", "Spore Cap", "Fly Friend", "Range Down", "Range Up", "Speed Down", "Speed Up",
         "Tears Down", "Tears Up", "Luck Down", "Luck Up", "Wander Pill", "Charged Pill", "Heart Spill", "Daze Pill",
         "Clear Sight", "Friendly Pill", "Lost Map", "Strange Cloud", "Slant Pill", "Warding Pill", "Dizzy Pill",
         "Dung Trail", "Dark Pill", "Grow Pill", "Shrink Pill", "Spider Pill", "Web Pill", "Rampage Pill",
         "Blur Pill", "Fly Swarm", "Mist Ring", "Glow Ring", "Slow Time", "Fast Time", "Echo Pill", "Heavy Shot",
         "Star Pill", "Repeat Pill"]
POOLS = ["treasure", "shop", "boss", "devil", "angel", "secret", "library", "challenge", "goldenChest",
         "redChest", "beggar", "demonBeggar", "curse", "keyMaster", "bossrush", "dungeon", "waveTreasure",
         "waveBoss", "waveShop", "waveDevil", "waveAngel", "waveCurse", "waveSecret", "waveLibrary",
         "waveGoldenChest", "bombBum"]
# Which collectibles each pool offers: a stride through the ids from an offset, so every pool
# holds its own mix and every collectible appears somewhere.
POOL_STRIDES = {"treasure": (1, 1), "shop": (3, 2), "boss": (5, 3), "devil": (7, 5), "angel": (11, 2),
                "secret": (9, 4), "library": (13, 1), "challenge": (4, 6), "goldenChest": (6, 2),
                "redChest": (8, 5), "beggar": (7, 3), "demonBeggar": (5, 6), "curse": (11, 4), "keyMaster": (13, 3),
                "bossrush": (6, 1), "dungeon": (9, 2), "waveTreasure": (2, 1), "waveBoss": (5, 4),
                "waveShop": (3, 1), "waveDevil": (7, 2), "waveAngel": (11, 5), "waveCurse": (11, 7),
                "waveSecret": (9, 1), "waveLibrary": (13, 5), "waveGoldenChest": (6, 4), "bombBum": (17, 2)}


def collectible_name(i):
    return f"{ADJECTIVES[i % len(ADJECTIVES)]} {NOUNS[(i // len(ADJECTIVES)) % len(NOUNS)]}"


def collectible_kind(i):
    if i in ACTIVE:
        return "active"
    if i in FAMILIAR:
        return "familiar"
    return "passive"


def charges(i):
    return TIMED_CHARGE.get(i, (1, 2, 3, 4, 6)[i % 5])


def item_line(i):
    kind = collectible_kind(i)
    attrs = [f'id="{i}"', f'name={quoteattr(collectible_name(i))}', f'gfx="collectible_{i:03d}.png"']
    if kind == "active":
        attrs.append(f'description="Use it: {("a charge", "two charges", "three charges", "four charges", "six charges")[i % 5] if i not in TIMED_CHARGE else "recharges over time"}"')
        attrs.append(f'maxcharges="{charges(i)}"')
    elif kind == "familiar":
        attrs.append('description="A small friend follows"')
    else:
        cache = CACHE_SETS[i % len(CACHE_SETS)]
        attrs.append(f'description="{BLURBS[cache]}"')
        attrs.append(f'cache="{cache}"')
    if i in GRANTS:
        attrs.append(GRANTS[i])
    if i in SPECIAL:
        attrs.append('special="true"')
    if i % 7 == 0:
        attrs.append('devilprice="2"')
    return f'\t<{kind} {" ".join(attrs)} />'


def trinket_line(i):
    name = f"{ADJECTIVES[(i * 7) % len(ADJECTIVES)]} {TRINKET_NOUNS[i % len(TRINKET_NOUNS)]}"
    cache = CACHE_SETS[(i * 5) % len(CACHE_SETS)]
    return (f'\t<trinket id="{i}" name={quoteattr(name)} description="{BLURBS[cache]}" '
            f'gfx="trinket_{i:03d}.png" cache="{cache}" />')


def items_xml():
    lines = ['<items version="1" gfxroot="gfx/items/">']
    lines += [item_line(i) for i in range(1, COLLECTIBLES + 1)]
    lines += [trinket_line(i) for i in range(1, TRINKETS + 1)]
    lines.append('</items>')
    return "\n".join(lines) + "\n"


def card_name(i):
    if i <= 22:
        return TAROT[i - 1], "card"
    if i <= 31:
        return SUITS[i - 23], "card"
    if i <= 41:
        return RUNES[i - 32], "rune"
    return SPECIAL_CARDS[i - 42], "card"


def pocketitems_xml():
    lines = ['<pocketitems>']
    for i in range(1, CARDS + 1):
        name, tag = card_name(i)
        wave = ' wavemode="false"' if i in (42, 51) else ''
        lines.append(f'\t<{tag} id="{i}" name={quoteattr(name)} description="Hold it, then use it" '
                     f'hud="Card{i}"{wave} />')
    for i in range(0, PILL_EFFECTS + 1):
        lines.append(f'\t<pilleffect id="{i}" name={quoteattr(PILLS[i])} />')
    lines.append('</pocketitems>')
    return "\n".join(lines) + "\n"


# Costumes: the collectibles that show on the player, and the null items that rules add.
COSTUME_COLLECTIBLES = [i for i in range(1, COLLECTIBLES + 1) if i % 4 == 1 or i in (40, 86, 130, 181)]
FLYING = {82, 159, 179, 185, 313}
NULL_COSTUMES = [0, 1, 2, 3, 4, 5, 6, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                 30, 31, 35, 37, 38, 39, 40, 41, 42, 43]


def costumes_xml():
    lines = ['<costumes anm2root="gfx/characters/">']
    for i in COSTUME_COLLECTIBLES:
        flying = ' isFlying="true"' if i in FLYING else ''
        lines.append(f'\t<costume id="{i}" anm2path="costume_{i:03d}.anm2" type="{collectible_kind(i)}" '
                     f'priority="{i % 3}"{flying} />')
    for i in NULL_COSTUMES:
        lines.append(f'\t<costume id="{i}" anm2path="costume_null_{i:02d}.anm2" type="none" priority="1" />')
    lines.append('</costumes>')
    return "\n".join(lines) + "\n"


def pool_entries(name):
    offset, stride = POOL_STRIDES[name]
    ids = list(range(offset, COLLECTIBLES + 1, stride))
    if name.endswith("Devil") or name == "devil":
        ids = [i for i in ids if i not in FAMILIAR]
    return ids


def itempools_xml():
    lines = ['<ItemPools>']
    for name in POOLS:
        lines.append(f'\t<Pool Name="{name}">')
        for i in pool_entries(name):
            weight = "0.5" if i % 9 == 0 else "1"
            lines.append(f'\t\t<Item Id="{i}" Weight="{weight}" DecreaseBy="0.5" RemoveOn="0.1" />')
        lines.append('\t</Pool>')
    lines.append('</ItemPools>')
    return "\n".join(lines) + "\n"


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else "resources")
    (root / "items.xml").write_text(items_xml())
    (root / "pocketitems.xml").write_text(pocketitems_xml())
    (root / "costumes2.xml").write_text(costumes_xml())
    (root / "itempools.xml").write_text(itempools_xml())


if __name__ == "__main__":
    main()
