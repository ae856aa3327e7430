#!/usr/bin/env python3
"""Lists every character the game can draw, for the web build's cut-down font.

    scripts/font-chars.py OUT_FILE FOLDER...

Reads the texts where they are, so a new text cannot be missed (the build passes app/, game/,
engine/ and content/):
  - every string in every JSON file (the levels, the roles, the build and end tables), keys
    as well as values;
  - every string and character literal in the C++ sources (comments are skipped; escapes, raw
    strings and encoding prefixes are decoded);
  - printable ASCII, which holds everything number formatting produces (digits, sign, point,
    exponent, "inf", "nan").
Writes them sorted to OUT_FILE as UTF-8 on one line (pyftsubset's --text-file). The build
(cmake/GameFont.cmake) runs it again whenever a file in those folders changes or appears.
"""
import json
import os
import sys

CPP_SUFFIXES = (".cpp", ".h", ".hpp", ".inl")
# What any number the game prints is made of, and the rest of the keyboard's characters.
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))

SIMPLE_ESCAPES = {"n": 0x0A, "t": 0x09, "r": 0x0D, "a": 0x07, "b": 0x08, "f": 0x0C, "v": 0x0B,
                  "\\": 0x5C, "'": 0x27, '"': 0x22, "?": 0x3F}
ENCODING_PREFIXES = ("", "u8", "u", "U", "L")


def _decode_escaped(body):
    """The text of a literal's body with its escapes applied. Byte escapes (\\x, octal) add
    bytes, so a UTF-8 sequence spelled out in them becomes its character."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\" or i + 1 == len(body):
            out += c.encode("utf-8", "surrogatepass")
            i += 1
            continue
        e = body[i + 1]
        if e in SIMPLE_ESCAPES:
            out.append(SIMPLE_ESCAPES[e])
            i += 2
        elif e in "uU":
            width = 4 if e == "u" else 8
            digits = body[i + 2:i + 2 + width]
            try:
                out += chr(int(digits, 16)).encode("utf-8")
            except ValueError:
                pass  # not a valid universal character name: the compiler refuses it anyway
            i += 2 + width
        elif e == "x":
            j = i + 2
            while j < len(body) and body[j] in "0123456789abcdefABCDEF":
                j += 1
            if j > i + 2:
                out.append(int(body[i + 2:j], 16) & 0xFF)
            i = j
        elif e in "01234567":
            j = i + 1
            while j < len(body) and j < i + 4 and body[j] in "01234567":
                j += 1
            out.append(int(body[i + 1:j], 8) & 0xFF)
            i = j
        else:  # a line continuation or an unknown escape: the character stands as it is
            if e != "\n":
                out += e.encode("utf-8")
            i += 2
    return out.decode("utf-8", "replace")


def cpp_literals(text):
    """The decoded texts of the string and character literals in C++ source `text`."""
    found = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
        elif c in "\"'":
            # The identifier just before the quote: an encoding or raw prefix, a digit separator's
            # number (1'000), or a user-defined literal's neighbour.
            j = i
            while j > 0 and (text[j - 1].isalnum() or text[j - 1] == "_"):
                j -= 1
            word = text[j:i]
            if c == '"' and word.endswith("R") and word[:-1] in ENCODING_PREFIXES:
                open_paren = text.find("(", i + 1)
                if open_paren < 0:
                    break
                closing = ")" + text[i + 1:open_paren] + '"'
                end = text.find(closing, open_paren + 1)
                end = n if end < 0 else end
                found.append(text[open_paren + 1:end])
                i = end + len(closing)
                continue
            if c == "'" and word and word not in ENCODING_PREFIXES:
                i += 1  # a digit separator
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            found.append(_decode_escaped(text[i + 1:min(j, n)]))
            i = j + 1
        else:
            i += 1
    return found


def json_strings(value):
    """Every string in a parsed JSON value, object keys included."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from json_strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from json_strings(item)


def texts_of(path):
    """The texts in one source or content file that can reach the screen."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    if path.endswith(".json"):
        try:
            return list(json_strings(json.loads(text)))
        except ValueError as e:
            # The game reports the broken file itself; here every character of it is kept, so
            # whatever it says still has its glyphs.
            print(f"font-chars: {path} is not JSON ({e}); keeping all its characters", file=sys.stderr)
            return [text]
    return cpp_literals(text)


def files_under(folders):
    for folder in folders:
        if not os.path.isdir(folder):
            raise FileNotFoundError(f"no folder {folder}")
        for base, dirs, names in os.walk(folder):
            dirs.sort()
            for name in sorted(names):
                if name.endswith((".json",) + CPP_SUFFIXES):
                    yield os.path.join(base, name)


def collect(folders):
    """(the characters, the files read)."""
    chars = set(ASCII)
    files = list(files_under(folders))
    for path in files:
        for text in texts_of(path):
            chars.update(ch for ch in text if ch >= " " and ch != "\x7f" and ch != "\ufffd")
    return "".join(sorted(chars)), files


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    out, folders = argv[1], argv[2:]
    try:
        chars, files = collect(folders)
    except OSError as e:
        print(f"font-chars: {e}", file=sys.stderr)
        return 1
    # Rewritten only when it changes, so a change elsewhere in a source cuts no new font.
    text = chars + "\n"
    try:
        with open(out, encoding="utf-8") as f:
            unchanged = f.read() == text
    except OSError:
        unchanged = False
    if not unchanged:
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
    print(f"font-chars: {len(chars)} characters ({sum(c > chr(0x7F) for c in chars)} beyond ASCII)"
          f" from {len(files)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
