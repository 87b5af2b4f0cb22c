#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
"""The page's own sentences in every language of the catalogues, for what the page says before
the game's code runs (resources/web/notices.json, which the game's script pre.js.in carries and
says through pageText): each translation whose German msgid the table holds, read from the
compiled catalogues with GNU gettext's format as Python's own gettext module reads it, written
as a script that comes before the game's.

    page-texts.py OUTPUT.js NOTICES.json CATALOGUE.mo...
"""
import gettext
import json
import os
import sys


def main(output, notices, catalogues):
    with open(notices, encoding="utf-8") as f:
        source = set(json.load(f).values())
    texts = {}
    for catalogue in catalogues:
        language = os.path.splitext(os.path.basename(catalogue))[0]
        with open(catalogue, "rb") as f:
            translations = gettext.GNUTranslations(f)
        # The module keeps its catalogue as a dictionary; a plural entry's key is a pair.
        texts[language] = {msgid: text for msgid, text in translations._catalog.items()
                           if isinstance(msgid, str) and msgid and msgid in source}
    with open(output, "w", encoding="utf-8") as f:
        f.write("// Made by resources/web/page-texts.py from the catalogues of po/.\n")
        f.write("var lampenringPageTexts = " + json.dumps(texts, ensure_ascii=False, sort_keys=True)
                + ";\n")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
