#!/usr/bin/env python3
"""Runs scripts/check-ids.py on a small fixture tree and checks what it flags."""
import os
import re
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-ids.py")
FIXTURE = os.path.join(HERE, "ids-fixture")
WORDS_FIXTURE = os.path.join(HERE, "ids-words-fixture")


def run(*args, root=FIXTURE):
    done = subprocess.run([sys.executable, SCRIPT, "--root", root, *args], capture_output=True, text=True)
    return done.returncode, done.stdout


def flagged_lines(out):
    return {m.group(0) for m in re.finditer(r"^game/\S+?:\d+", out, re.M)}


class CheckIdsTest(unittest.TestCase):
    def test_flags_local_ids_and_bare_kind_tests_but_not_quantities_or_allowed_lines(self):
        code, out = run()
        self.assertEqual(code, 1)
        flagged = {m.group(0) for m in re.finditer(r"^game/\S+?:\d+", out, re.M)}
        self.assertEqual(flagged, {"game/entity/Thing.cpp:2", "game/entity/Thing.cpp:9", "game/entity/Thing.cpp:17"})
        self.assertIn("local id constant kEffectPoof = 15", out)
        self.assertIn("'entity.GetType() == 33'", out)
        self.assertIn("'case 7:'", out)

    def test_a_backlog_lets_a_folder_hold_its_figure_and_no_more(self):
        backlog = os.path.join(FIXTURE, "backlog.txt")
        try:
            with open(backlog, "w", encoding="utf-8") as handle:
                handle.write("game/entity 3\n")
            self.assertEqual(run("--backlog", backlog)[0], 0)
            with open(backlog, "w", encoding="utf-8") as handle:
                handle.write("game/entity 2\n")
            self.assertEqual(run("--backlog", backlog)[0], 1)
        finally:
            os.remove(backlog)

    def test_figures_count_everything_and_the_value_named_twice(self):
        code, out = run("--figures")
        self.assertEqual(code, 0)
        self.assertIn("bare-number kind tests: 3", out)
        self.assertIn("local id constants: 1", out)
        self.assertIn("values named twice: 1", out)


    def test_flags_id_words_run_ids_and_tear_flag_bits_but_not_their_names_or_counts(self):
        code, out = run(root=WORDS_FIXTURE)
        self.assertEqual(code, 1)
        shots = "game/player/Shots.cpp:"
        kinds = "game/weapons/Kinds.cpp:"
        self.assertEqual(flagged_lines(out), {shots + str(line) for line in (2, 3, 4, 15, 17, 19, 22, 24, 30)} |
                         {kinds + str(line) for line in (2, 3, 7, 15)} | {"game/core/ids/PickupIds.h:8"})
        for text in ("local id constant kLaserItem = 68", "local id constant kHeavyItemB = 306",
                     "local id constant kNoDoorChallenge = 31", "'facts.Challenge == 32'", "'55 == bossId'",
                     "'IsAchievementUnlocked(320)'", "'case 31:'", "'1ull << 28'", "'HasTearFlag(5)'",
                     "local id constant kPoofSubType = 2", "local id constant kTwinEyedPlayerType = 14",
                     "local id constant kHairCharacter = 9",
                     "'case 3:'", "'variant == 360'"):
            self.assertIn(text, out)
        self.assertNotIn("IsAchievementUnlocked(AchievementVoid)", out)
        self.assertIn("game/player: 9 unnamed ids", out)
        self.assertIn("game/weapons: 4 unnamed ids", out)

    def test_figures_count_run_ids_and_tear_flag_bits(self):
        code, out = run("--figures", root=WORDS_FIXTURE)
        self.assertEqual(code, 0)
        self.assertIn("bare-number kind tests: 2", out)
        self.assertIn("local id constants: 6", out)
        self.assertIn("bare-number run ids: 4", out)
        self.assertIn("numbered tear-flag bits: 2", out)


if __name__ == "__main__":
    unittest.main()
