#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
"""The carried face for the page: Liberation Sans cut down to the characters the game paints
with it (every caption of the window definitions given, in German and in each language of the
compiled catalogues given, as GNU gettext's runtime reads them), as WOFF2, and renamed
"Lampenring Sans": the SIL Open Font License reserves the name "Liberation" for the unmodified
fonts. A character that is not in it is painted in the next face of the page's list.

    subset-font.py SOURCE.ttf OUTPUT.woff2 DEFINITION.json... [CATALOGUE.mo...]
"""
import gettext
import json
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Lampenring Sans"
NOTICE = ("Lampenring Sans is a subset of Liberation Sans 2.1.5, renamed as the SIL Open Font "
          "License 1.1 asks of a modified version.")


def captions(value):
    """Every caption anywhere in a definition."""
    if isinstance(value, dict):
        for key, item in value.items():
            if key == "Caption" and isinstance(item, str):
                yield item
            else:
                yield from captions(item)
    elif isinstance(value, list):
        for item in value:
            yield from captions(item)


def main(source, output, files):
    shown = []
    for definition in (f for f in files if f.endswith(".json")):
        with open(definition, encoding="utf-8") as f:
            shown += list(captions(json.load(f)))
    text = " " + "".join(shown)
    for catalogue in (f for f in files if f.endswith(".mo")):
        with open(catalogue, "rb") as f:
            translations = gettext.GNUTranslations(f)
        text += "".join(translations.gettext(caption) for caption in shown)
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "liga"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    # Browsers hint by themselves, if at all; the instructions would double its size.
    options.hinting = False
    options.drop_tables += ["FFTM"]
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(set(text))))
    subsetter.subset(font)

    name = font["name"]
    style = name.getDebugName(2) or "Regular"
    full = FAMILY if style == "Regular" else f"{FAMILY} {style}"
    postscript = FAMILY.replace(" ", "") + "-" + style.replace(" ", "")
    for record in list(name.names):
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID == 4:
            record.string = full
        elif record.nameID == 6:
            record.string = postscript
        elif record.nameID == 3:
            record.string = f"{postscript}; subset for Lampenring"
        elif record.nameID in (18, 21, 22):
            name.removeNames(nameID=record.nameID)
    name.setName(NOTICE, 10, 3, 1, 0x409)
    font.flavor = "woff2"
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
