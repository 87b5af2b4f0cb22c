#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
"""Makes a built page's folder a site of its own: index.html (the page under the name a host
serves for the folder), the service worker with the version and the list of the files it keeps,
and the folder's copy of the wasm and the faces as a script, for a page opened from disk.

    make-site.py DIR NAME WORKER_TEMPLATE NOTICES FILE...

FILE... are the page's files in DIR that a visit loads; the version is a digest of them all."""
import base64
import hashlib
import json
import shutil
import sys
from pathlib import Path


def main():
    folder, name, template, notices = Path(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    files = sys.argv[5:]
    shutil.copyfile(folder / f"{name}.html", folder / "index.html")

    digest = hashlib.sha256()
    for file in ["index.html"] + files:
        digest.update(file.encode() + b"\0" + (folder / file).read_bytes())
    sentences = json.loads(Path(notices).read_text(encoding="utf-8"))
    # The worker as the browser loads it: its comments stay in the source.
    worker = "".join(line for line in Path(template).read_text(encoding="utf-8").splitlines(True)
                     if not line.lstrip().startswith("//") or "SPDX-" in line)
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["index.html"] + files))
    worker = worker.replace("@NOT_LOADED@", json.dumps(sentences["notLoaded"], ensure_ascii=False))
    (folder / "lampenring-worker.js").write_text(worker, encoding="utf-8")

    def text(path):
        return base64.b64encode((folder / path).read_bytes()).decode("ascii")

    copy = {"wasm": text(f"{name}.wasm"),
            "faces": {"400": text("LampenringSans-Regular.woff2"),
                      "700": text("LampenringSans-Bold.woff2")}}
    (folder / f"{name}-folder.js").write_text(
        "// The page's wasm and faces for a page opened from a folder (file://),\n"
        "// where not every browser lets a page fetch its own files.\n"
        f"window.lampenringFolder = {json.dumps(copy)};\n", encoding="utf-8")


if __name__ == "__main__":
    main()
