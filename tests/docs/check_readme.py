#!/usr/bin/env python3
"""Holds the README to what the programs do.

Every fenced block of README.md (and of docs/*.md) follows a marker line saying how it is checked:

  <!-- check help COMMAND -->   the block is COMMAND's output, exactly (a tool's own --help text)
  <!-- check run -->            shell commands, run as written in a scratch copy of the tree
  <!-- check pictures -->       like run; every PNG the commands write must equal the committed one
  <!-- check file PATH -->      the block is the file PATH of the scratch copy (later blocks use it)
  <!-- check entry -->          a catalogue entry: added to the scratch copy's levels/catalogue.json
  <!-- check json -->           the block parses as JSON (a fragment shown for reference)
  <!-- check ctest NAME -->     CTest's NAME runs this (a build, the browser tests, the benchmarks)
  <!-- check by-hand REASON --> opens a window or sets up the machine: not run here

and one table of docs/state.md follows <!-- check state-members -->: its first column names every
top-level member of the state the headless runner writes, no more and no fewer.

The scratch copy holds the tree's levels/ and docs/ and a build/release that is the build under
test, so the README's build/release/... commands run the programs just built and nothing they write
reaches the source tree or the player's data (HOME and XDG_DATA_HOME point into the copy).

usage: check_readme.py SOURCE_DIR BUILD_DIR help|run|markers|state|example NAME|update-help|regenerate
(update-help pastes every tool's current --help output into its block; regenerate runs every
block that writes pictures and copies them into the tree's docs/)
"""
import filecmp
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

REGENERATE = False  # regenerate: the pictures written are copied into the tree instead of compared
MARKER = re.compile(r"^<!-- check (\S+)\s*(.*?)\s*-->$")
KINDS = {"help", "run", "pictures", "file", "entry", "json", "ctest", "by-hand"}


class Block:
    def __init__(self, page, section, line, kind, arg, text):
        self.page, self.section, self.line, self.kind, self.arg, self.text = page, section, line, kind, arg, text

    def where(self):
        return f"{self.page}:{self.line}"


def read_blocks(source, page):
    """Every fenced block of `page` with the marker before it (kind None when there is none)."""
    lines = open(os.path.join(source, page), encoding="utf-8").read().split("\n")
    blocks, i, section = [], 0, ""
    while i < len(lines):
        if lines[i].startswith("#"):
            section = lines[i]
        if lines[i].startswith("```"):
            start = i
            j = i + 1
            while j < len(lines) and not lines[j].startswith("```"):
                j += 1
            k = start - 1
            while k >= 0 and not lines[k].strip():
                k -= 1
            m = MARKER.match(lines[k].strip()) if k >= 0 else None
            text = "\n".join(lines[start + 1:j]) + "\n"
            blocks.append(Block(page, section, start + 1, m.group(1) if m else None, m.group(2) if m else "", text))
            blocks[-1].size = j - start - 1  # its lines between the fences
            i = j + 1
        else:
            i += 1
    return blocks


def pages(source):
    found = ["README.md"]
    docs = os.path.join(source, "docs")
    found += sorted("docs/" + n for n in os.listdir(docs) if n.endswith(".md"))
    return found


def all_blocks(source):
    return [b for p in pages(source) for b in read_blocks(source, p)]


def fail(problems):
    for p in problems:
        print("README check: " + p, file=sys.stderr)
    sys.exit(1 if problems else 0)


def scratch_tree(source, build):
    root = tempfile.mkdtemp(prefix="oneline-readme-")
    for sub in ("levels", "docs"):
        shutil.copytree(os.path.join(source, sub), os.path.join(root, sub))
    for sub in ("scripts", "bench", "tools", "settings.json"):
        os.symlink(os.path.join(os.path.abspath(source), sub), os.path.join(root, sub))
    os.makedirs(os.path.join(root, "build"))
    os.symlink(os.path.abspath(build), os.path.join(root, "build", "release"))
    os.makedirs(os.path.join(root, "home"))
    return root


def run_env(root):
    env = dict(os.environ)
    env["HOME"] = os.path.join(root, "home")
    env["XDG_DATA_HOME"] = os.path.join(root, "home", "data")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env.setdefault("SDL_VIDEODRIVER", "dummy")
    return env


def pictures_in(root):
    """The pictures under docs/, the only ones the README's commands are held to."""
    out, folder = {}, os.path.join(root, "docs")
    for base, _, names in os.walk(folder):
        for n in names:
            if n.endswith(".png"):
                p = os.path.join(base, n)
                out[os.path.relpath(p, root)] = os.stat(p).st_mtime_ns
    return out


def run_block(block, root, source, problems):
    before = pictures_in(root)
    result = subprocess.run(["bash", "-euo", "pipefail", "-c", block.text], cwd=root, env=run_env(root),
                            capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        problems.append(f"{block.where()}: exited {result.returncode}:\n{block.text}{result.stdout}{result.stderr}")
        return
    if block.kind != "pictures":
        return
    written = [p for p, t in pictures_in(root).items() if before.get(p) != t]
    if not written:
        problems.append(f"{block.where()}: wrote no picture")
    for p in sorted(written):
        committed = os.path.join(source, p)
        if REGENERATE:
            shutil.copyfile(os.path.join(root, p), committed)
        elif not os.path.exists(committed):
            problems.append(f"{block.where()}: wrote {p}, which is not committed")
        elif not filecmp.cmp(committed, os.path.join(root, p), shallow=False):
            # Byte for byte: the drawing is our own software fill, the same on every compiler.
            problems.append(f"{block.where()}: {p} differs from the committed picture; run the block to regenerate it")
    print(f"{block.where()}: {len(written)} pictures {'copied into the tree' if REGENERATE else 'compared'}")


def apply_block(block, root, problems):
    if block.kind == "file":
        path = os.path.join(root, block.arg)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(block.text)
    elif block.kind == "entry":
        path = os.path.join(root, "levels", "catalogue.json")
        with open(path, encoding="utf-8") as f:
            catalogue = json.load(f)
        catalogue["levels"].append(json.loads(block.text))
        with open(path, "w", encoding="utf-8") as f:
            json.dump(catalogue, f, indent=2)


def help_output(source, build, block):
    command = re.sub(r"^build/release/", os.path.abspath(build) + "/", block.arg)
    env = dict(os.environ, COLUMNS="80")  # argparse wraps its help to the terminal's width
    return subprocess.run(command, shell=True, cwd=source, env=env, capture_output=True, text=True, timeout=60)


def update_help(source, build, blocks):
    for page in sorted({b.page for b in blocks if b.kind == "help"}):
        path = os.path.join(source, page)
        lines = open(path, encoding="utf-8").read().split("\n")
        # From the end, so earlier line numbers stay right.
        for b in sorted((b for b in blocks if b.page == page and b.kind == "help"), key=lambda b: -b.line):
            result = help_output(source, build, b)
            if result.returncode != 0:
                return [f"{b.where()}: `{b.arg}` exited {result.returncode}: {result.stderr}"]
            lines[b.line:b.line + b.size] = result.stdout.rstrip("\n").split("\n")
        open(path, "w", encoding="utf-8").write("\n".join(lines))
    return []


def check_help(source, build, blocks):
    problems = []
    for b in blocks:
        if b.kind != "help":
            continue
        result = help_output(source, build, b)
        if result.returncode != 0:
            problems.append(f"{b.where()}: `{b.arg}` exited {result.returncode}: {result.stderr}")
        elif result.stdout != b.text:
            problems.append(f"{b.where()}: the block is not `{b.arg}`'s output; it prints:\n{result.stdout}")
    return problems


def sections(blocks):
    """The blocks by page and section, in order: a section's blocks build on each other."""
    out = {}
    for b in blocks:
        out.setdefault((b.page, b.section), []).append(b)
    return out


def check_run(source, build, units):
    """The run, file and entry blocks of each section in order, in one scratch copy per section."""
    problems = []
    for unit in units:
        root = scratch_tree(source, build)
        try:
            for b in unit:
                if b.kind in ("run", "pictures"):
                    run_block(b, root, source, problems)
                elif b.kind in ("file", "entry"):
                    apply_block(b, root, problems)
        finally:
            shutil.rmtree(root, ignore_errors=True)
    return problems


def cmake_texts(source):
    for base, dirs, names in os.walk(source):
        dirs[:] = [d for d in dirs if d not in ("build", ".git", "node_modules")]
        if "CMakeLists.txt" in names:
            yield open(os.path.join(base, "CMakeLists.txt"), encoding="utf-8").read()


def check_markers(source, blocks):
    problems = []
    for b in blocks:
        if b.kind is None:
            problems.append(f"{b.where()}: a block without a <!-- check ... --> line before it")
        elif b.kind not in KINDS:
            problems.append(f"{b.where()}: unknown check \"{b.kind}\"")
        elif b.kind in ("json", "entry") or (b.kind == "file" and b.arg.endswith(".json")):
            try:
                json.loads(b.text)
            except ValueError as e:
                problems.append(f"{b.where()}: not JSON: {e}")
        if b.kind in ("ctest", "by-hand", "file") and not b.arg:
            problems.append(f"{b.where()}: \"{b.kind}\" needs what it names")
        if b.kind == "ctest" and not any(f"NAME {b.arg}" in text for text in cmake_texts(source)):
            problems.append(f"{b.where()}: no CTest entry is named {b.arg}")
    # Every docs example and every picture the pages show comes from a checked block.
    shown = set()
    for page in pages(source):
        shown |= set(re.findall(r'src="(docs/[^"]+\.png)"', open(os.path.join(source, page)).read()))
    commands = "".join(b.text for b in blocks if b.kind in ("run", "pictures", "ctest"))
    for name in sorted(os.listdir(os.path.join(source, "docs", "examples"))):
        if name.endswith(".json") and f"docs/examples/{name}" not in commands:
            problems.append(f"docs/examples/{name}: no checked block runs it")
    for picture in sorted(shown):
        if not os.path.exists(os.path.join(source, picture)):
            problems.append(f"{picture}: shown but not committed")
    return problems


def check_state_members(source, build):
    lines = open(os.path.join(source, "docs", "state.md"), encoding="utf-8").read().split("\n")
    if "<!-- check state-members -->" not in lines:
        return ["docs/state.md: no <!-- check state-members --> table"]
    documented = set()
    for line in lines[lines.index("<!-- check state-members -->") + 3:]:
        if not line.startswith("|"):
            break
        documented |= set(re.findall(r"`([A-Za-z]+)`", line.split("|")[1]))
    with tempfile.TemporaryDirectory(prefix="oneline-state-") as root:
        script = os.path.join(root, "script.json")
        with open(script, "w") as f:
            f.write('[{"wait": 0.5}]')
        state = os.path.join(root, "state.json")
        result = subprocess.run([os.path.join(build, "oneline"), "--headless", "--scene", "1", "--quiet", "--script",
                                 script, "--state", state, "--data-dir", os.path.join(root, "data")],
                                env=run_env(root), capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            return [f"the headless run exited {result.returncode}: {result.stderr}"]
        written = set(json.load(open(state)))
    problems = [f"docs/state.md: the state has `{m}`, which the table does not name" for m in sorted(written - documented)]
    problems += [f"docs/state.md: the table names `{m}`, which the state does not have" for m in sorted(documented - written)]
    return problems


def runs_example(block, name):
    """The block runs docs/examples/NAME.json (any example when NAME is empty)."""
    return block.kind in ("run", "pictures") and f"docs/examples/{name}" in block.text


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    source, build, what = argv[1], argv[2], argv[3]
    blocks = all_blocks(source)
    if what == "help":
        fail(check_help(source, build, blocks))
    elif what == "run":
        units = [u for u in sections(blocks).values() if not any(runs_example(b, "") for b in u)]
        fail(check_run(source, build, units))
    elif what == "example":
        units = [u for u in sections(blocks).values() if any(runs_example(b, argv[4]) for b in u)]
        if not units:
            fail([f"docs/examples/{argv[4]}.json: no checked block of the README runs it"])
        fail(check_run(source, build, units))
    elif what == "regenerate":
        global REGENERATE
        REGENERATE = True
        fail(check_run(source, build, [u for u in sections(blocks).values() if any(b.kind == "pictures" for b in u)]))
    elif what == "state":
        fail(check_state_members(source, build))
    elif what == "update-help":
        fail(update_help(source, build, blocks))
    elif what == "markers":
        fail(check_markers(source, blocks))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
