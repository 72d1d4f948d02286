#!/usr/bin/env python3
"""Runs clang-tidy over the project's own sources, a target's files at a time.

Parsing Qt's and GoogleTest's headers is most of clang-tidy's work, and every source of a target
includes the same ones. So the sources of one target are checked together, as one unit that
includes each of them, and the headers are parsed once per unit rather than once per file. A unit
that does not compile as one (two files of a target may each define a helper of the same name) is
checked again in halves, down to single files where need be, so a finding is never lost to the
grouping.

    run_tidy.py BUILD_DIR [JOBS]

Prints every finding; exits 1 when clang-tidy reports an error (a naming fault, or code that does
not compile), 0 otherwise.
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# The grouped sources are included files as clang-tidy sees them, so the filter that names the
# project's headers must name its sources too.
OWN_FILES = r"/(core|picture|stamp|list|batch|ui|app|tests|bench|fuzz)/([^/]+/)*[^/]+\.(h|cpp|c)$"
# A unit is a file of its own outside the tree, where clang-tidy would not find the project's
# configuration by itself.
CONFIG = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), ".clang-tidy")
# What a unity build compiles in place of the sources it groups.
UNITY_FILE = re.compile(r"/Unity/unity_\d+_cx*\.cx*$")
# A unit of at most this many sources keeps both cores busy to the end.
UNIT_SIZE = 16


def arguments_of(command):
    """The compiler's arguments of a compile command, without the output, the input and the
    precompiled header, which clang-tidy neither needs nor reads from GCC."""
    words = command["arguments"] if "arguments" in command else shlex.split(command["command"])
    kept = []
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
            continue
        if word in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = word != "-c"
            continue
        if word.startswith("-include") and "cmake_pch" in word:
            continue
        if "cmake_pch" in word and kept and kept[-1] == "-include":
            kept.pop()
            continue
        if word in ("-MD", "-MMD", "-Winvalid-pch") or word == command["file"] or UNITY_FILE.search(word):
            continue
        if os.path.normpath(os.path.join(command["directory"], word)) == os.path.normpath(
            os.path.join(command["directory"], command["file"])
        ):
            continue
        kept.append(word)
    return kept


def target_of(command):
    """The CMake target a compile command belongs to, from its object's folder."""
    words = command["arguments"] if "arguments" in command else shlex.split(command["command"])
    output = words[words.index("-o") + 1] if "-o" in words else command["file"]
    match = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
    return match.group(1) if match else output


def tidy(directory, arguments, source, grouped=False):
    """clang-tidy on one source; returns (failed, output)."""
    # A unit includes sources by design, which is what that check is there to question.
    checks = ["--checks=-bugprone-suspicious-include"] if grouped else []
    run = subprocess.run(
        ["clang-tidy", "--quiet", f"--config-file={CONFIG}", f"--header-filter={OWN_FILES}", *checks, source, "--",
         *arguments, "-Wno-sign-conversion"],
        cwd=directory,
        capture_output=True,
        text=True,
    )
    output = run.stdout + run.stderr
    # clang-tidy's count of suppressed warnings is noise here.
    output = "\n".join(line for line in output.splitlines()
                       if not re.match(r"^\d+ warnings? (and \d+ errors? )?generated\.$", line)
                       and not line.startswith("Suppressed ") and "-header-filter" not in line
                       and "-system-headers" not in line)
    return run.returncode != 0, output


def check_unit(unit, scratch):
    """Checks a unit of sources of one target. A unit that does not compile as one, or that has
    an error to report, is checked again in halves, down to the file that holds the error."""
    directory, arguments = unit[0]["directory"], arguments_of(unit[0])
    if len(unit) == 1:
        return [tidy(directory, arguments, unit[0]["file"])]
    handle, path = tempfile.mkstemp(suffix=".cpp", dir=scratch)
    with os.fdopen(handle, "w") as out:
        for command in unit:
            out.write(f'#include "{os.path.join(command["directory"], command["file"])}"\n')
    failed, output = tidy(directory, arguments, path, grouped=True)
    if not failed:
        return [(failed, output)]
    half = len(unit) // 2
    return check_unit(unit[:half], scratch) + check_unit(unit[half:], scratch)


def sources_of(command):
    """The compile commands of a build's sources; a unity build's grouped file stands for the
    sources it includes, each with the group's flags."""
    path = os.path.join(command["directory"], command["file"])
    if not UNITY_FILE.search(path):
        return [command]
    with open(path) as unit:
        included = re.findall(r'^#include "([^"]+)"$', unit.read(), re.M)
    return [dict(command, file=source) for source in included]


def main():
    build = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 1
    commands = [source for command in json.load(open(os.path.join(build, "compile_commands.json")))
                for source in sources_of(command)]
    # The build's own generated sources (moc, resources) are not ours to judge.
    own = [c for c in commands
           if not os.path.join(c["directory"], c["file"]).startswith(build + os.sep)]
    if not own:
        print(f"run_tidy: {build} holds no compile commands of the project's sources", file=sys.stderr)
        return 1
    groups = {}
    for command in own:
        # Only C++ sources of the same flags go into one unit; a C source stands alone.
        key = (target_of(command), command["file"].endswith(".c"))
        groups.setdefault(key, []).append(command)
    units = []
    for (_, is_c), members in sorted(groups.items()):
        members.sort(key=lambda c: c["file"])
        size = 1 if is_c else UNIT_SIZE
        units += [members[i:i + size] for i in range(0, len(members), size)]
    # The largest units first, so that no long one starts last.
    units.sort(key=len, reverse=True)
    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(jobs) as pool:
        results = [r for unit in pool.map(lambda u: check_unit(u, scratch), units) for r in unit]
    # A header's finding comes once from every unit that includes it; each is told once.
    failed = False
    told = set()
    for unit_failed, output in results:
        failed |= unit_failed
        for finding in re.split(r"\n(?=\S+:\d+:\d+: (?:warning|error):)", output.strip()):
            if finding and finding.splitlines()[0] not in told:
                told.add(finding.splitlines()[0])
                print(finding)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
