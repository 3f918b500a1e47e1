#!/usr/bin/env python3
"""Fails naming every picture, sound and effect record the game's code asks for that the
built resources do not have.

  check-content.py RESOURCES [--source ROOT]

Looked at: every quoted "gfx/....png|anm2" and "sfx/..." path in game/ (paths built with
format strings are not), every effect variant named in game/core/ids/EffectIds.h that
the code spawns, and every sound the code plays: the sounds named in game/core/ids/SoundIds.h
that the code uses, the numbers it plays directly and the announcer's lines of its tables, and
every music track named there that the code uses. The game lowercases resource paths, so every lookup is lower-case; animation
files count when they lie in the folder or in the preloaded bundle (animations.b)."""

import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET

QUOTED_PATH = re.compile(r'"((?:gfx|sfx)/[^"%{}\\]*)"')
CHECKED_EXTENSIONS = (".png", ".anm2", ".wav", ".ogg")
ENUM_ENTRY = re.compile(r"^\s*(\w+)\s*=\s*(\d+)\s*,", re.M)
# The spawn calls and the effect helpers that take the variant as an argument.
EFFECT_SPAWNS = (
    re.compile(r"\bSpawn(?:At)?\(\s*EntEffect\s*,\s*(\w+)"),
    re.compile(r"\{\s*EntEffect\s*,\s*(\w+)\s*\}"),
    re.compile(r"\bSpawn(?:Splash)?Effect\(\s*(\w+)"),
    re.compile(r"\bSpawn(?:Following|Small)Effect\(\s*\w+\s*,\s*(\w+)"),
)
EFFECT_TYPE = "1000"
# Sounds played by number, and the rows of the announcer's tables: {sound, delay} for the
# cards, {effect, sound, delay} for the pills.
PLAYED_NUMBER = re.compile(r"\bPlaySound\(\s*(\d+)\b")
SOUND_TABLE = re.compile(r"\bk\w*Sounds\[\]\s*=\s*\{([^}]*)\}")
CARD_VOICES = re.compile(r"\bkCardVoices\b[^=]*=\s*\{(.*?)\};", re.S)
CARD_VOICE_ROW = re.compile(r"\{\s*(\d+)\s*,\s*\d+\s*\}")
PILL_VOICE_ROW = re.compile(r"\{\s*[A-Za-z]\w*\s*,\s*(\d+)\s*,\s*\d+\s*\}")
PILL_TABLE_FILE = "PillEffects.cpp"


def source_files(game_dir):
    for folder, _, names in os.walk(game_dir):
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(folder, name)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as handle:
        return handle.read()


def quoted_paths(game_dir):
    """Maps each checked path the code names to the first file naming it."""
    found = {}
    for path in source_files(game_dir):
        for match in QUOTED_PATH.finditer(read(path)):
            name = match.group(1)
            if name.lower().endswith(CHECKED_EXTENSIONS) or name.startswith("sfx/"):
                found.setdefault(name, path)
    return found


def bundle_keys(resources):
    """The bundle stores each key as plain text; pick out the anm2 names."""
    bundle = os.path.join(resources, "animations.b")
    if not os.path.isfile(bundle):
        return set()
    with open(bundle, "rb") as handle:
        data = handle.read()
    return {key.decode("latin-1").lower() for key in re.findall(rb"[\x20-\x7e]+?\.anm2", data)}


def resource_files(resources):
    files = set()
    for folder, _, names in os.walk(resources):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), resources)
            files.add(rel.replace(os.sep, "/").lower())
    return files | bundle_keys(resources)


def effect_names(ids_header):
    return {name: int(value) for name, value in ENUM_ENTRY.findall(read(ids_header))}


def spawned_effects(game_dir, names):
    """Maps each spawned variant to the id name and file that spawn it first."""
    spawned = {}
    for path in source_files(game_dir):
        text = read(path)
        for pattern in EFFECT_SPAWNS:
            for match in pattern.finditer(text):
                name = match.group(1)
                if name in names:
                    spawned.setdefault(names[name], (name, path))
    return spawned


def used_ids(game_dir, prefix):
    """Maps each id of SoundIds.h whose name starts with prefix, and that the code uses, to a
    file that uses it."""
    header = os.path.join(game_dir, "core", "ids", "SoundIds.h")
    named = {name: int(value) for name, value in ENUM_ENTRY.findall(read(header)) if name.startswith(prefix)}
    used = {}
    for path in source_files(game_dir):
        if os.path.samefile(path, header):
            continue
        for word in set(re.findall(r"\b" + prefix + r"\w+", read(path))):
            if word in named:
                used.setdefault(named[word], path)
    return used


def played_sounds(game_dir):
    """Maps each sound number the code plays to a file that plays it."""
    played = used_ids(game_dir, "Sound")
    for path in source_files(game_dir):
        text = read(path)
        numbers = PLAYED_NUMBER.findall(text)
        for table in SOUND_TABLE.findall(text):
            numbers += re.findall(r"\d+", table)
        for table in CARD_VOICES.findall(text):
            numbers += CARD_VOICE_ROW.findall(table)
        if os.path.basename(path) == PILL_TABLE_FILE:
            numbers += PILL_VOICE_ROW.findall(text)
        for number in numbers:
            played.setdefault(int(number), path)
    return played


def sounds_with_samples(resources):
    sounds = os.path.join(resources, "sounds.xml")
    try:
        root = ET.parse(sounds).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"cannot read {sounds}: {error}")
        return None
    folder = root.get("root", "sfx/")
    files = resource_files(resources)
    found = set()
    for sound in root.iter("sound"):
        samples = [sample.get("path", "") for sample in sound.iter("sample")]
        if samples and all((folder + sample).lower() in files for sample in samples):
            found.add(int(sound.get("id", "-1")))
    return found


def music_tracks(resources):
    music = os.path.join(resources, "music.xml")
    try:
        root = ET.parse(music).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"cannot read {music}: {error}")
        return None
    folder = root.get("root", "music/")
    files = resource_files(resources)
    found = set()
    for track in root.iter("track"):
        parts = [track.get(key) for key in ("path", "intro") if track.get(key)]
        if parts and all((folder + part).lower() in files for part in parts):
            found.add(int(track.get("id", "-1")))
    return found


def effect_records(resources):
    entities = os.path.join(resources, "entities2.xml")
    try:
        root = ET.parse(entities).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"cannot read {entities}: {error}")
        return None
    return {int(e.get("variant", "0")) for e in root.iter("entity") if e.get("id") == EFFECT_TYPE}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("resources", help="the built resources folder")
    parser.add_argument("--source", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = parser.parse_args()
    game_dir = os.path.join(args.source, "game")
    if not os.path.isdir(args.resources) or not os.path.isdir(game_dir):
        print(f"no resources at {args.resources} or no game code at {game_dir}")
        return 2

    problems = []
    files = resource_files(args.resources)
    for name, where in sorted(quoted_paths(game_dir).items()):
        if name.lower() not in files:
            problems.append(f"{os.path.relpath(where, args.source)}: no file {name}")

    records = effect_records(args.resources)
    if records is None:
        return 2
    ids = effect_names(os.path.join(game_dir, "core", "ids", "EffectIds.h"))
    for variant, (name, where) in sorted(spawned_effects(game_dir, ids).items()):
        if variant not in records:
            problems.append(f"{os.path.relpath(where, args.source)}: no record for effect "
                            f"{EFFECT_TYPE}.{variant} ({name})")

    sounds = sounds_with_samples(args.resources)
    if sounds is None:
        return 2
    for number, where in sorted(played_sounds(game_dir).items()):
        if number not in sounds:
            problems.append(f"{os.path.relpath(where, args.source)}: no sample for sound {number}")

    tracks = music_tracks(args.resources)
    if tracks is None:
        return 2
    for number, where in sorted(used_ids(game_dir, "Music").items()):
        if number not in tracks:
            problems.append(f"{os.path.relpath(where, args.source)}: no music track {number}")

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
