#!/usr/bin/env python3
"""Runs the tests CTest knows in a build folder, a test suite per process instead of a test per
process. Under the sanitizers most of a short test's cost is its process: loading and starting
the program and, at its exit, the leak check. A suite shares one process for its tests.

A test that fails in its suite's process, or that the process never finished (a crash, the
time limit), runs once more alone, as `ctest --repeat until-pass:2` would run it; a fault that
stays fails it both times. When the process ends badly with no test to blame (a sanitizer
report, a leak found at the exit), each of its tests runs once more alone. The whole-program runs (label game_e2e_tests), the suites that
need a fresh process per test (ALONE below), and the tests that are not GoogleTest cases keep a
process each. Exits 1 when any test fails both times."""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import time

# Labels and suites whose tests each need a process of their own.
ALONE_LABELS = {"game_e2e_tests"}
ALONE_SUITES = {"EngineStartupTest"}  # starts and stops the whole engine once per process
# A suite's time limit is its tests' limits summed, up to this.
MAX_GROUP_TIMEOUT = 1200.0
# Lines a test writes when it ends well.
ENDED_WELL = re.compile(r"^\[  (?:     OK|SKIPPED) \] (\S+?)(?: \(|$)", re.M)
# A sanitizer report names no test: it may come from any test of the process.
SANITIZER_REPORT = re.compile(r"ERROR: \w+Sanitizer|runtime error:")


class Job:
    """One process to run: a whole suite, or a single test."""

    def __init__(self, tests, command, workdir, timeout, cost):
        self.tests = tests  # CTest names of the tests this process runs, with their GoogleTest names
        self.command = command
        self.workdir = workdir
        self.timeout = timeout
        self.cost = cost


def property_of(test, name, default=None):
    for prop in test.get("properties", []):
        if prop["name"] == name:
            return prop["value"]
    return default


def gtest_name(test):
    """The GoogleTest name a discovered case runs by, or None for any other test."""
    command = test.get("command", [])
    if len(command) < 2 or not command[1].startswith("--gtest_filter="):
        return None
    name = command[1][len("--gtest_filter="):]
    if "." not in name or any(c in name for c in "*?:-"):
        return None
    return name


def single_job(test):
    timeout = float(property_of(test, "TIMEOUT", 1500.0))
    return Job([(test["name"], gtest_name(test))], test["command"], property_of(test, "WORKING_DIRECTORY"),
               timeout, float(property_of(test, "COST", 0.0)))


def plan_jobs(tests):
    """Groups the tests into processes, the costliest first."""
    jobs, groups = [], {}
    for test in tests:
        name = gtest_name(test)
        labels = set(property_of(test, "LABELS", []))
        suite = name.split(".", 1)[0] if name else None
        if name is None or labels & ALONE_LABELS or suite in ALONE_SUITES:
            jobs.append(single_job(test))
            continue
        key = (test["command"][0], suite, property_of(test, "WORKING_DIRECTORY"))
        groups.setdefault(key, []).append(test)
    for (program, _, workdir), members in groups.items():
        names = [gtest_name(t) for t in members]
        command = [program, "--gtest_filter=" + ":".join(names), *members[0]["command"][2:]]
        timeout = min(sum(float(property_of(t, "TIMEOUT", 120.0)) for t in members), MAX_GROUP_TIMEOUT)
        jobs.append(Job([(t["name"], n) for t, n in zip(members, names)], command, workdir, timeout,
                        float(len(members))))
    jobs.sort(key=lambda job: job.cost, reverse=True)
    return jobs


def run(job):
    """(exit status, output, seconds); status None when the time limit ended the process."""
    started = time.monotonic()
    try:
        done = subprocess.run(job.command, cwd=job.workdir, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=job.timeout, check=False)
        status, output = done.returncode, done.stdout
    except subprocess.TimeoutExpired as expired:
        status, output = None, expired.stdout or b""
    return status, output.decode("utf-8", "replace"), time.monotonic() - started


def failed_tests(job, status, output):
    """The tests of job to run again: those that did not end well (failed, or never reached when
    the process stopped), or all of them when the process ended badly and no test was to blame."""
    if status == 0:
        return []
    ended_well = set(ENDED_WELL.findall(output))
    unfinished = [name for name, case in job.tests if case not in ended_well]
    if not unfinished or SANITIZER_REPORT.search(output):
        return [name for name, _ in job.tests]
    return unfinished


def load_tests(build, ctest, labels):
    pick = ["-L", labels] if labels else []
    listing = subprocess.run([ctest, "--show-only=json-v1", *pick], cwd=build, stdout=subprocess.PIPE, check=True)
    return json.loads(listing.stdout)["tests"]


def describe(status):
    return "Timeout" if status is None else ("Passed" if status == 0 else "Failed")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder (where ctest runs)")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("-L", "--label-regex", help="only the tests whose labels match, as ctest -L")
    parser.add_argument("--ctest", default="ctest")
    args = parser.parse_args()

    tests = load_tests(args.build, args.ctest, args.label_regex)
    by_name = {test["name"]: test for test in tests}
    jobs = plan_jobs(tests)
    started = time.monotonic()
    again = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(run, job): job for job in jobs}
        for count, future in enumerate(concurrent.futures.as_completed(futures), 1):
            job = futures[future]
            status, output, seconds = future.result()
            label = job.tests[0][0].split(".", 1)[0] if len(job.tests) > 1 else job.tests[0][0]
            print(f"{count:5}/{len(jobs)} {label} ({len(job.tests)} tests) {describe(status)} {seconds:.2f} sec",
                  flush=True)
            retry = failed_tests(job, status, output)
            if retry:
                print(output, flush=True)
                again.extend(retry)
        failures = []
        retries = {pool.submit(run, single_job(by_name[name])): name for name in again}
        for future in concurrent.futures.as_completed(retries):
            name = retries[future]
            status, output, seconds = future.result()
            print(f"again: {name} {describe(status)} {seconds:.2f} sec", flush=True)
            if status != 0:
                print(output, flush=True)
                failures.append(name)
    passed = len(tests) - len(failures)
    print(f"\n{len(jobs)} processes, {len(again)} tests run again, {time.monotonic() - started:.0f} s")
    print(f"{100 * passed // max(len(tests), 1)}% tests passed, {len(failures)} tests failed out of {len(tests)}")
    for name in sorted(failures):
        print(f"  failed twice: {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
