#!/usr/bin/python3
# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Fails naming every text of the window that has no finished English translation.
Usage: translations_check.py SOURCE_ROOT

The texts are those lupdate finds in ui/, texts/ and report/ (the form and the code), merged
into a temporary copy of translations/vexo-control_en.ts by scripts/translations, so the source
tree is left alone.
link/ reports its status as codes, which the window words in ui/StatusText.cpp: a Russian text
in link/ would be one the window cannot translate, so there must be none."""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CYRILLIC = re.compile("[\u0400-\u04ff]")


def refreshed_messages(root):
    """(context, source, finished) of every text the code and the form have now."""
    with tempfile.TemporaryDirectory() as work:
        ts = os.path.join(work, "vexo-control_en.ts")
        run = subprocess.run([os.path.join(root, "scripts", "translations"), "--into", ts],
                             capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            sys.exit(f"scripts/translations failed ({run.returncode}):\n{run.stdout}{run.stderr}")
        tree = ET.parse(ts)
    for context in tree.getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            finished = (translation is not None and translation.get("type") is None
                        and (translation.text or "").strip() != "")
            yield name, message.findtext("source"), finished


def string_literals(text):
    """The C++ string literals of `text` outside comments, adjacent ones joined."""
    literals = []
    i, n = 0, len(text)
    joining = False
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "'":
            # A digit separator (1'000) or a character literal.
            if i > 0 and text[i - 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            joining = False
        elif c == '"':
            j = i + 1
            value = []
            while j < n and text[j] != '"':
                if text[j] == "\\":
                    value.append(text[j:j + 2])
                    j += 2
                else:
                    value.append(text[j])
                    j += 1
            value = "".join(value).replace('\\"', '"').replace("\\\\", "\\")
            if joining and literals:
                literals[-1] += value
            else:
                literals.append(value)
            joining = True
            i = j + 1
        else:
            if not c.isspace():
                joining = False
            i += 1
    return literals


def link_texts(root):
    folder = os.path.join(root, "link")
    for name in sorted(os.listdir(folder)):
        if name.endswith((".cpp", ".h")):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                for literal in string_literals(f.read()):
                    if CYRILLIC.search(literal):
                        yield name, literal


def main():
    root = sys.argv[1]
    messages = list(refreshed_messages(root))
    problems = [f"{context}: «{source}» has no English translation"
                for context, source, finished in messages if not finished]
    for file, text in link_texts(root):
        problems.append(f"link/{file}: the text «{text}» is Russian; link/ reports a status "
                        "code, and ui/StatusText.cpp words it")
    for problem in problems:
        print(problem)
    if problems:
        print(f"\n{len(problems)} text(s) untranslated: run scripts/translations, translate the "
              "unfinished texts in translations/vexo-control_en.ts, and build again")
        return 1
    print(f"{len(messages)} texts, every one translated")
    return 0


if __name__ == "__main__":
    sys.exit(main())
