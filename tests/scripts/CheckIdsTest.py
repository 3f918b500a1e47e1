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


def run(*args):
    done = subprocess.run([sys.executable, SCRIPT, "--root", FIXTURE, *args], capture_output=True, text=True)
    return done.returncode, done.stdout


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


if __name__ == "__main__":
    unittest.main()
