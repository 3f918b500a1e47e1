#!/usr/bin/env python3
"""Runs scripts/run-suites.py over a made-up test list and a stand-in test program."""
import importlib.util
import json
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "run-suites.py")

# Stands in for a GoogleTest program, running the names of --gtest_filter in their order. A
# test's name after the dot says what it does:
#   good   passes;
#   flaky  fails the first time it runs (a file beside the program remembers);
#   bad    always fails;
#   crash  ends the process at once, with nothing written, whenever other tests share it;
#   leaky  passes, but the process then ends badly, naming no test, whenever others share it.
PROGRAM = textwrap.dedent("""\
    import os, sys
    names = sys.argv[1][len("--gtest_filter="):].split(":")
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "runs.txt"), "a") as runs:
        runs.write(" ".join(names) + "\\n")
    status = 0
    shared = len(names) > 1
    for name in names:
        kind = name.split(".", 1)[1].rstrip("0123456789")
        seen = os.path.join(here, "seen-" + name)
        first = not os.path.exists(seen)
        open(seen, "w").close()
        if kind == "crash" and shared:
            sys.exit(134)
        if kind == "bad" or (kind == "flaky" and first):
            print("[  FAILED  ] " + name + " (1 ms)")
            status = 1
        else:
            print("[       OK ] " + name + " (1 ms)")
    if shared and any(name.endswith(".leaky") for name in names):
        print("==1==ERROR: LeakSanitizer: detected memory leaks")
        status = 23
    sys.exit(status)
""")


def load_runner():
    spec = importlib.util.spec_from_file_location("run_suites", SCRIPT)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def case(program, name, label="game_x_tests", timeout=120.0):
    # Discovered parameterised cases show their parameter after the name; the filter has none.
    shown = name + "  # GetParam() = 1" if "/" in name else name
    return {
        "name": shown,
        "command": [program, "--gtest_filter=" + name, "--gtest_also_run_disabled_tests"],
        "properties": [{"name": "LABELS", "value": [label]}, {"name": "TIMEOUT", "value": timeout},
                       {"name": "WORKING_DIRECTORY", "value": os.path.dirname(program)}],
    }


class RunSuitesTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="Run Suites ")
        self.program = os.path.join(self.dir.name, "fake_tests")
        with open(self.program + ".py", "w", encoding="utf-8") as handle:
            handle.write(PROGRAM)
        with open(self.program, "w", encoding="utf-8") as handle:
            handle.write(f'#!/bin/sh\nexec "{sys.executable}" "{self.program}.py" "$@"\n')
        os.chmod(self.program, 0o755)

    def tearDown(self):
        self.dir.cleanup()

    def run_suites(self, tests):
        listing = os.path.join(self.dir.name, "tests.json")
        with open(listing, "w", encoding="utf-8") as handle:
            json.dump({"tests": tests}, handle)
        ctest = os.path.join(self.dir.name, "fake_ctest")
        with open(ctest, "w", encoding="utf-8") as handle:
            handle.write(f'#!/bin/sh\ncat "{listing}"\n')
        os.chmod(ctest, 0o755)
        done = subprocess.run([sys.executable, SCRIPT, self.dir.name, "-j", "2", "--ctest", ctest],
                              capture_output=True, text=True)
        with open(os.path.join(self.dir.name, "runs.txt"), encoding="utf-8") as handle:
            runs = [line.split() for line in handle.read().splitlines()]
        return done.returncode, done.stdout, runs

    def test_a_suite_shares_a_process_and_whole_program_runs_and_lone_suites_do_not(self):
        runner = load_runner()
        tests = [case("/p/a", "Sum.One"), case("/p/a", "Sum.Two"), case("/p/b", "Sum.One"),
                 case("/p/a", "Set/Param.Each/0"), case("/p/a", "Set/Param.Each/1"),
                 case("/p/e2e", "Run.Whole", label="game_e2e_tests"), case("/p/e2e", "Run.Other", label="game_e2e_tests"),
                 case("/p/a", "EngineStartupTest.One"), case("/p/a", "EngineStartupTest.Two"),
                 {"name": "layer_check", "command": ["bash", "check.sh"], "properties": []}]
        jobs = runner.plan_jobs(tests)
        processes = sorted(tuple(name for name, _ in job.tests) for job in jobs)
        self.assertEqual(processes, sorted([
            ("Sum.One", "Sum.Two"), ("Sum.One",), ("Set/Param.Each/0  # GetParam() = 1", "Set/Param.Each/1  # GetParam() = 1"), ("Run.Whole",),
            ("Run.Other",), ("EngineStartupTest.One",), ("EngineStartupTest.Two",), ("layer_check",)]))
        pair = next(job for job in jobs if [name for name, _ in job.tests] == ["Sum.One", "Sum.Two"])
        self.assertEqual(pair.command, ["/p/a", "--gtest_filter=Sum.One:Sum.Two", "--gtest_also_run_disabled_tests"])
        params = next(job for job in jobs if job.tests[0][1] == "Set/Param.Each/0")
        self.assertEqual(params.command[1], "--gtest_filter=Set/Param.Each/0:Set/Param.Each/1")
        self.assertEqual(pair.timeout, 240.0)

    def test_a_failure_runs_again_alone_and_only_a_fault_that_stays_fails_the_run(self):
        tests = [case(self.program, name) for name in ("S.good1", "S.good2", "T.flaky1", "T.flaky2")]
        status, out, runs = self.run_suites(tests)
        self.assertEqual(status, 0, out)
        self.assertIn("100% tests passed, 0 tests failed out of 4", out)
        self.assertCountEqual(runs, [["S.good1", "S.good2"], ["T.flaky1", "T.flaky2"], ["T.flaky1"], ["T.flaky2"]])

        status, out, runs = self.run_suites([case(self.program, "U.bad1"), case(self.program, "U.bad2")])
        self.assertEqual(status, 1)
        self.assertIn("2 tests failed out of 2", out)
        self.assertIn("failed twice: U.bad1", out)
        self.assertIn("failed twice: U.bad2", out)

    def test_tests_a_crash_kept_from_finishing_run_again_alone(self):
        # The failed test and every test the crash cut off run again; the one that passed does not.
        tests = [case(self.program, name) for name in ("S.good", "S.flaky", "S.crash", "S.good2")]
        status, out, runs = self.run_suites(tests)
        self.assertEqual(status, 0, out)
        self.assertCountEqual(runs, [["S.good", "S.flaky", "S.crash", "S.good2"], ["S.flaky"], ["S.crash"],
                                     ["S.good2"]])

    def test_a_sanitizer_report_that_names_no_test_runs_every_test_alone(self):
        tests = [case(self.program, name) for name in ("S.good", "S.flaky", "S.leaky")]
        status, out, runs = self.run_suites(tests)
        self.assertEqual(status, 0, out)
        self.assertCountEqual(runs, [["S.good", "S.flaky", "S.leaky"], ["S.good"], ["S.flaky"], ["S.leaky"]])
        self.assertIn("3 tests run again", out)


if __name__ == "__main__":
    unittest.main()
