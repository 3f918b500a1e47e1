#!/usr/bin/env python3
"""Pictures every screen the new-player run reaches, once from an earlier commit ("before") and
once from a later one or from this checkout ("after"), and pairs them by screen name.

    python3 scripts/screens-before-after.py BEFORE [--after COMMIT] [--out FOLDER] [-j N] [--limit S]

A commit is exported (git archive) into build/screens/<commit>/src, once, and built in
build/screens/<commit>/build; without --after the checkout's own build/release is built and run.
A commit that has no new-player run gets this checkout's copy of it and its helpers, and only
that run of the end-to-end program is built there. Each side runs each test of the run in its own
process under xvfb-run (an earlier commit's test may hang: --limit cuts it), which keeps the
window's pictures in <build>/new-player/; then each screen's pictures are copied to
the output folder (default build/release/new-player-pairs/) as <screen>.before.png and
<screen>.after.png, and index.html shows the pairs side by side. Everything stays under build/,
out of git. A side whose run fails still gives the pictures it took before it stopped: the
earlier commit's run is expected to fail where the later one mends what it pictures."""
import argparse
import html
import os
import shutil
import subprocess
import sys

CHECKOUT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUN_FILE = "tests/game/e2e/NewPlayerRunTest.cpp"
# The run and what it includes from the end-to-end folder, copied into a commit that lacks them.
RUN_HELPERS = [RUN_FILE, "tests/game/e2e/GameWindow.h", "tests/game/e2e/InProcessGameTest.h",
               "tests/game/e2e/MenuDrivenGameTest.h"]
FLAGS = ["-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG",
         "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"]
TARGET = "game_e2e_tests"
# The run reads the content the tools make, which only the game's full target gathers.
TARGETS = ["playable", TARGET]


def run(command, **kwargs):
    print("+", " ".join(command), flush=True)
    return subprocess.run(command, check=False, **kwargs).returncode


def resolve(commit):
    """The full id of a commit, or None when git does not know it."""
    out = subprocess.run(["git", "-C", CHECKOUT, "rev-parse", "--verify", "--quiet", commit + "^{commit}"],
                         capture_output=True, text=True, check=False)
    return out.stdout.strip() or None


def export(commit, source):
    """The commit's files in a fresh folder; the new-player run alone when the commit lacks it."""
    shutil.rmtree(source, ignore_errors=True)
    os.makedirs(source)
    archive = subprocess.Popen(["git", "-C", CHECKOUT, "archive", commit], stdout=subprocess.PIPE)
    if run(["tar", "-x", "-C", source], stdin=archive.stdout) != 0 or archive.wait() != 0:
        return False
    if not os.path.exists(os.path.join(source, RUN_FILE)):
        e2e = os.path.join(source, "tests/game/e2e")
        for name in os.listdir(e2e):
            if name.endswith(".cpp"):
                os.remove(os.path.join(e2e, name))
        for helper in RUN_HELPERS:
            shutil.copyfile(os.path.join(CHECKOUT, helper), os.path.join(source, helper))
    return True


def build(source, folder, jobs):
    if not os.path.exists(os.path.join(folder, "build.ninja")):
        if run(["cmake", "-S", source, "-B", folder, "-G", "Ninja"] + FLAGS) != 0:
            return False
    return run(["cmake", "--build", folder, "--target", *TARGETS, "-j", str(jobs)]) == 0


def picture(folder, limit):
    """Runs each test of the new-player run in a process of its own, as the suite runner does, each
    for at most limit seconds; their pictures are left in new-player/."""
    shots = os.path.join(folder, "new-player")
    shutil.rmtree(shots, ignore_errors=True)
    program = os.path.join(folder, "tests", TARGET)
    listing = subprocess.run([program, "--gtest_list_tests", "--gtest_filter=NewPlayerRunTest.*"],
                             capture_output=True, text=True, check=False).stdout
    tests = [line.strip() for line in listing.splitlines() if line.startswith("  ")]
    env = dict(os.environ, ALSOFT_DRIVERS="null")
    for test in tests:
        run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24 -noreset", "timeout", str(limit), program,
             f"--gtest_filter=NewPlayerRunTest.{test}"], cwd=folder, env=env)
    return shots


def side(commit, jobs, limit):
    """The folder of a side's pictures: from a commit's own build, or from this checkout's."""
    if commit is None:
        folder = os.path.join(CHECKOUT, "build", "release")
        source = CHECKOUT
    else:
        root = os.path.join(CHECKOUT, "build", "screens", commit[:12])
        source = os.path.join(root, "src")
        folder = os.path.join(root, "build")
        # A folder exported before is kept: its files keep the commit's times, so the build is reused.
        stamp = os.path.join(root, "exported")
        if not (os.path.exists(stamp) and open(stamp).read() == commit):
            if not export(commit, source):
                sys.exit(f"could not export {commit}")
            with open(stamp, "w") as out:
                out.write(commit)
    if not build(source, folder, jobs):
        sys.exit(f"could not build {' and '.join(TARGETS)} in {folder}")
    return picture(folder, limit)


def pair(before, after, out, names):
    """Copies each screen's two pictures beside each other and writes the page that shows them."""
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    shots = {}
    for label, folder in (("before", before), ("after", after)):
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if name.endswith(".png"):
                screen = name[:-4]
                shutil.copyfile(os.path.join(folder, name), os.path.join(out, f"{screen}.{label}.png"))
                shots.setdefault(screen, set()).add(label)
    rows = []
    for screen in sorted(shots):
        cells = "".join(f'<td><img src="{html.escape(screen)}.{label}.png" width="480"></td>'
                        if label in shots[screen] else "<td>not reached</td>" for label in ("before", "after"))
        rows.append(f"<tr><th>{html.escape(screen)}</th>{cells}</tr>")
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as page:
        page.write(f"<html><body><table><tr><th>screen</th><th>before {html.escape(names[0])}</th>"
                   f"<th>after {html.escape(names[1])}</th></tr>\n" + "\n".join(rows) + "\n</table></body></html>\n")
    return shots


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("before", help="the earlier commit")
    parser.add_argument("--after", help="the later commit (default: this checkout as it stands)")
    parser.add_argument("--out", default=os.path.join(CHECKOUT, "build", "release", "new-player-pairs"))
    parser.add_argument("-j", "--jobs", type=int, default=3)
    parser.add_argument("--limit", type=int, default=600, help="seconds a test of the run may take")
    args = parser.parse_args()
    before = resolve(args.before)
    if before is None:
        sys.exit(f"unknown commit {args.before}")
    after = None
    if args.after is not None:
        after = resolve(args.after)
        if after is None:
            sys.exit(f"unknown commit {args.after}")
    shots = pair(side(before, args.jobs, args.limit), side(after, args.jobs, args.limit), args.out,
                 (before[:12], after[:12] if after else "this checkout"))
    both = sum(1 for labels in shots.values() if len(labels) == 2)
    print(f"{both} screens paired, {len(shots) - both} on one side only: {os.path.join(args.out, 'index.html')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
