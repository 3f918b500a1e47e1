#!/usr/bin/env python3
"""Runs scripts/check-content.py on a small made-up game and resource tree and checks what it
names as missing."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-content.py")

CODE = """
#include "core/ids/EffectIds.h"
void Burn() { Spawn(EntEffect, EffectFlame, at); SpawnEffect(EffectPuff, at); }
void Look() { sprite.Load("gfx/Effects/Flame.anm2"); sprite.ReplaceSpritesheet(0, "gfx/effects/flame_blue.png"); }
void Hear() { Run::PlaySound(SoundFlameCatch, 1.0f); Run::PlaySound(142, 1.0f); Crossfade(MusicBoss); }
constexpr int32_t kPopSounds[] = {150, 151};
constexpr VoiceLine kCardVoices[3] = {{}, {375, 60}, {381, 0}};
"""
PILLS = "const std::array<Row, 2> kRows = {{ {Gas, 328, 0}, {Hurt, 329, 60} }};\n"
EFFECT_IDS = "enum eEffect\n{\n    EffectFlame = 10,\n    EffectPuff = 15,\n    EffectUnused = 99,\n};\n"
SOUND_IDS = ("enum eSound\n{\n    SoundFlameCatch = 13,\n    SoundUnused = 500,\n    MusicBoss = 9,\n"
             "    MusicUnused = 70,\n};\n")
EVERY_SOUND = (13, 142, 150, 151, 375, 381, 328, 329)


def write(path, text=""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)


class CheckContentTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.source = os.path.join(self.folder.name, "source")
        self.resources = os.path.join(self.folder.name, "resources")
        write(os.path.join(self.source, "game", "fx", "Flame.cpp"), CODE)
        write(os.path.join(self.source, "game", "player", "PillEffects.cpp"), PILLS)
        write(os.path.join(self.source, "game", "core", "ids", "EffectIds.h"), EFFECT_IDS)
        write(os.path.join(self.source, "game", "core", "ids", "SoundIds.h"), SOUND_IDS)
        self.give_everything()

    def tearDown(self):
        self.folder.cleanup()

    def give_everything(self, leave_out=()):
        write(os.path.join(self.resources, "gfx", "effects", "flame.anm2"))
        write(os.path.join(self.resources, "gfx", "effects", "flame_blue.png"))
        records = "".join(f'<entity id="1000" variant="{v}" name="n" />' for v in (10, 15) if v not in leave_out)
        write(os.path.join(self.resources, "entities2.xml"), f"<entities>{records}</entities>")
        sounds = ""
        for number in EVERY_SOUND:
            if number not in leave_out:
                sounds += f'<sound id="{number}" name="n"><sample path="s{number}.wav" /></sound>'
                write(os.path.join(self.resources, "sfx", f"s{number}.wav"))
        write(os.path.join(self.resources, "sounds.xml"), f'<sounds root="sfx/">{sounds}</sounds>')
        tracks = ""
        if 9 not in leave_out:
            tracks = '<track id="9" name="n" intro="fight_intro.ogg" path="fight.ogg" />'
            write(os.path.join(self.resources, "music", "fight_intro.ogg"))
            write(os.path.join(self.resources, "music", "fight.ogg"))
        write(os.path.join(self.resources, "music.xml"), f'<music root="music/">{tracks}</music>')

    def run_check(self):
        done = subprocess.run([sys.executable, SCRIPT, self.resources, "--source", self.source],
                              capture_output=True, text=True)
        return done.returncode, done.stdout

    def test_a_complete_tree_passes(self):
        self.assertEqual(self.run_check(), (0, ""))

    def test_names_each_missing_picture_whatever_the_case_of_its_path(self):
        os.remove(os.path.join(self.resources, "gfx", "effects", "flame.anm2"))
        os.remove(os.path.join(self.resources, "gfx", "effects", "flame_blue.png"))
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines(), ["game/fx/Flame.cpp: no file gfx/Effects/Flame.anm2",
                                            "game/fx/Flame.cpp: no file gfx/effects/flame_blue.png"])

    def test_names_each_spawned_effect_without_a_record_and_not_the_unspawned_one(self):
        self.give_everything(leave_out=(10, 15))
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines(), ["game/fx/Flame.cpp: no record for effect 1000.10 (EffectFlame)",
                                            "game/fx/Flame.cpp: no record for effect 1000.15 (EffectPuff)"])

    def test_names_each_played_sound_without_a_sample_by_name_number_table_and_voice_line(self):
        for number in EVERY_SOUND:
            with self.subTest(sound=number):
                self.give_everything(leave_out=(number,))
                code, out = self.run_check()
                self.assertEqual(code, 1)
                self.assertRegex(out, rf"^game/\S+: no sample for sound {number}\n$")

    def test_names_a_used_music_track_that_is_missing_or_lacks_its_intro_and_not_the_unused_one(self):
        self.give_everything(leave_out=(9,))
        self.assertEqual(self.run_check(), (1, "game/fx/Flame.cpp: no music track 9\n"))
        self.give_everything()
        os.remove(os.path.join(self.resources, "music", "fight_intro.ogg"))
        self.assertEqual(self.run_check(), (1, "game/fx/Flame.cpp: no music track 9\n"))

    def test_a_sound_whose_sample_file_is_missing_counts_as_without_sample(self):
        os.remove(os.path.join(self.resources, "sfx", "s142.wav"))
        self.assertEqual(self.run_check(), (1, "game/fx/Flame.cpp: no sample for sound 142\n"))


if __name__ == "__main__":
    unittest.main()
