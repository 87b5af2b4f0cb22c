#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
"""Turns functions named as the source names them (toolkit::TForm::LoadDefinition, every
overload of it) into the names the linker has for them, found in the object files: a list for
Emscripten's -s NAME=@file. A name that no object defines is an error, so that a function
renamed or moved out of these objects is never dropped from the list in silence; `main` is its
own name in every program.
  resolve-names.py OUTPUT NAMES NM CXXFILT OBJECT...
"""
import subprocess
import sys


def main():
    output, names_file, nm, cxxfilt, *objects = sys.argv[1:]
    with open(names_file, encoding="utf-8") as f:
        wanted = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    defined = subprocess.run([nm, "--defined-only", "-j", *objects], check=True,
                             capture_output=True, text=True).stdout.split()
    mangled = sorted({name for name in defined if name.startswith("_Z")})
    readable = subprocess.run([cxxfilt], input="\n".join(mangled), check=True,
                              capture_output=True, text=True).stdout.splitlines()
    resolved, missing = [], []
    for name in wanted:
        if name == "main":
            resolved.append(name)
            continue
        found = [m for m, r in zip(mangled, readable) if r.startswith(name + "(")]
        if not found:
            missing.append(name)
        resolved.extend(found)
    if missing:
        sys.exit(f"{names_file}: no object defines {', '.join(missing)}")
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(resolved) + "\n")


if __name__ == "__main__":
    main()
