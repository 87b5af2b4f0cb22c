#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
"""A filter for msgfilter: one text on standard input, the pseudo-language's on standard output.

Every line of the text comes out 40 % longer (in characters, rounded up), as localisation testing
lengthens texts to see whether a longer language still fits: its letters marked as the
catalogues' languages mark them (so that the fonts are asked for those), and the added length in
short words of such letters at the end, where a line may break. The directives ("%d", "%1$s",
"%%") and line breaks stay as they are, so that msgfmt --check holds the result to its msgid.
"""
import math
import re
import sys

MARKED = str.maketrans({
    "a": "á", "c": "ć", "e": "é", "i": "í", "l": "ł", "n": "ń", "o": "ó", "s": "ś", "u": "ü",
    "z": "ż", "A": "Á", "C": "Ç", "E": "É", "I": "Í", "L": "Ł", "N": "Ñ", "O": "Ó", "S": "Ś",
    "U": "Ü", "Z": "Ż",
})
# "%d", "%s", "%%", and the numbered ones ("%1$s") with which a language orders its texts.
DIRECTIVE = re.compile(r"(%(?:[1-9]\$)?[a-z%])")
FILLER = "ąęóñàèìòù"
LONGER = 1.4
WORD = 4


def lengthen(line):
    if not line.strip():
        return line
    # The directives are kept whole; only the text around them is marked.
    marked = "".join(part if DIRECTIVE.fullmatch(part) else part.translate(MARKED)
                     for part in DIRECTIVE.split(line))
    extra = math.ceil(len(line) * LONGER) - len(line)
    filler = ""
    while extra - len(filler) >= 2:
        size = min(WORD, extra - len(filler) - 1)
        filler += " " + "".join(FILLER[(len(filler) + i) % len(FILLER)] for i in range(size))
    if len(filler) < extra:
        filler += FILLER[len(filler) % len(FILLER)]
    return marked + filler

def main():
    text = sys.stdin.read()
    sys.stdout.write("\n".join(lengthen(line) for line in text.split("\n")))


if __name__ == "__main__":
    main()
