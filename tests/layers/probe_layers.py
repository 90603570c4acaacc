#!/usr/bin/env python3
"""Compiles small probe files with the game and publisher libraries' own compile flags (from the build's
compile_commands.json) and checks that the layer rules hold in the compiler: an include that crosses a layer
must fail with the expected diagnostic, and the control probes (what each layer may include) must compile, so
that a harness that cannot compile anything cannot pass.

Usage: probe-layers BUILD_DIR [SOURCE_DIR]
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

# (layer, include line, expected: None = must compile, else a regex the compiler's output must match)
NOT_FOUND = r"No such file or directory|file not found"
CASES = [
    # What each layer may see: these must compile.
    ("game", '#include "platform/core/Engine.h"\n#include "publisher/PublisherTypes.h"\n#include "game/GameTypes.h"',
     None),
    ("publisher", '#include "platform/core/Engine.h"\n#include "publisher/PublisherTypes.h"', None),
    # Third-party headers, which the platform wraps. Debian puts them where every compile looks, so the layer's
    # guard folder answers first with an error naming the way through.
    ("game", "#include <box2d/box2d.h>", r"#error.*box2d.*platform/"),
    ("game", "#include <box2d/b2_distance.h>", r"#error.*box2d.*platform/"),
    ("game", "#include <CLI/CLI.hpp>", r"#error.*CLI.*app/"),
    ("game", "#include <tweeny/tweeny.h>", r"#error.*tweeny.*platform/"),
    ("game", "#include <fontconfig/fontconfig.h>", r"#error.*fontconfig.*platform/"),
    ("game", "#include <nlohmann/json.hpp>", r"#error.*nlohmann.*platform/"),
    ("game", "#include <sqlite3.h>", r"#error.*sqlite3.*platform/"),
    ("game", "#include <SDL2/SDL.h>", r"#error.*SDL.*platform/"),
    ("game", "#include <linebreak.h>", r"#error.*linebreak.*platform/"),
    ("game", "#include <jni.h>", r"#error.*jni.*platform/"),
    ("publisher", "#include <SDL.h>", r"#error.*SDL\.h.*platform/"),
    ("publisher", "#include <SDL_mixer.h>", r"#error.*SDL_mixer.*platform/"),
    ("publisher", "#include <sqlite3.h>", r"#error.*sqlite3.*platform/"),
    ("publisher", "#include <jni.h>", r"#error.*jni.*platform/"),
    # A platform header that brings a library in is for platform/ and app/ only.
    ("game", '#include "platform/core/JsonValue.h"', r"#error.*nlohmann.*platform/"),
    # The platform's private headers are not exported.
    ("game", '#include "platform/core/EngineDetail.h"', NOT_FOUND),
    ("game", '#include "platform/core/EngineAccess.h"', NOT_FOUND),
    ("game", '#include "platform/physics/PhysicsWorldImpl.h"', NOT_FOUND),
    ("game", '#include "platform/render/SdlRenderer.h"', NOT_FOUND),
    ("publisher", '#include "platform/core/EngineDetail.h"', NOT_FOUND),
    # Layers above are out of sight.
    ("game", '#include "app/Arguments.h"', NOT_FOUND),
    ("publisher", '#include "app/Arguments.h"', NOT_FOUND),
    ("publisher", '#include "game/GameTypes.h"', NOT_FOUND),
]


def target_command(entries, layer, source_dir):
    """The compile command of one of the layer's own sources, as a list of arguments."""
    prefix = os.path.join(source_dir, layer) + os.sep
    for entry in entries:
        if entry["file"].startswith(prefix) and f"/{layer}.dir/" in entry.get("output", entry["command"]):
            args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
            return args, entry["directory"], entry["file"]
    sys.exit(f"probe-layers: no source of the {layer} library in compile_commands.json")


def probe_command(args, source, probe):
    """The layer's command for `probe`: same flags, syntax only, no object, no compiler launcher."""
    out, skip = [], False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD") or arg == source:
            continue
        out.append(arg)
    if os.path.basename(out[0]) in ("ccache", "sccache"):
        out = out[1:]
    return out + ["-fsyntax-only", probe]


def main():
    build_dir = sys.argv[1]
    source_dir = os.path.realpath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", ".."))
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    commands = {layer: target_command(entries, layer, source_dir) for layer in ("game", "publisher")}
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for n, (layer, include, expected) in enumerate(CASES):
            args, directory, source = commands[layer]
            # The probe stands in the layer's folder of a scratch tree, so nothing lies beside it to include.
            probe = os.path.join(tmp, layer, f"Probe{n}.cpp")
            os.makedirs(os.path.dirname(probe), exist_ok=True)
            with open(probe, "w") as f:
                f.write(include + "\nint probe() { return 0; }\n")
            run = subprocess.run(probe_command(args, source, probe), cwd=directory, capture_output=True, text=True)
            output = run.stdout + run.stderr
            what = f"{layer}: {include.splitlines()[-1] if expected else ' + '.join(include.splitlines())}"
            if expected is None:
                ok = run.returncode == 0
                verdict = "compiles" if ok else "does NOT compile"
            else:
                ok = run.returncode != 0 and re.search(expected, output) is not None
                verdict = "refused" if ok else ("COMPILES" if run.returncode == 0 else "fails for another reason")
            print(f"{'ok  ' if ok else 'FAIL'} {what}: {verdict}")
            if not ok:
                failures += 1
                print("     " + output.strip().replace("\n", "\n     "))
    print(f"probe-layers: {len(CASES) - failures} of {len(CASES)} probes as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
