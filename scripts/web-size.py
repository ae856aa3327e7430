#!/usr/bin/env python3
"""The download size of the web page: every file of the folder raw and gzip-compressed (as a
static host that compresses sends it), and the totals.

    scripts/web-size.py SITE_FOLDER [--limit-mb N]

With --limit-mb, exits 1 when the compressed total is over N megabytes (10^6 bytes).
"""
import argparse
import gzip
import os
import sys


def sizes(site):
    """[(name, raw bytes, gzip bytes)] for every file under `site`, by name."""
    rows = []
    for base, dirs, names in os.walk(site):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                data = f.read()
            rows.append((os.path.relpath(path, site), len(data), len(gzip.compress(data, 9))))
    return rows


def kb(n):
    return f"{n / 1e3:,.0f} kB"


def main(argv):
    parser = argparse.ArgumentParser(description="The web page's download size, raw and gzip.")
    parser.add_argument("site", help="the page's folder")
    parser.add_argument("--limit-mb", type=float, help="fail when the gzip total is over this many MB")
    args = parser.parse_args(argv[1:])
    if not os.path.isdir(args.site):
        parser.error(f"no folder {args.site}")
    rows = sizes(args.site)
    for name, raw, packed in rows:
        print(f"web:   {name:<12} {kb(raw):>10} raw {kb(packed):>10} gzip")
    raw = sum(r[1] for r in rows)
    packed = sum(r[2] for r in rows)
    print(f"web: download {packed / 1e6:.2f} MB gzip ({raw / 1e6:.2f} MB raw)"
          + (f", budget {args.limit_mb:g} MB" if args.limit_mb else ""))
    if args.limit_mb is not None and packed > args.limit_mb * 1e6:
        print(f"web: the page is over its {args.limit_mb:g} MB download budget", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
