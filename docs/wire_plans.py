#!/usr/bin/env python3
"""Renders two plans of the corpus with +r +w, for the README's pictures
(docs/wires_acadsharp_sample.png, docs/wires_netdxf_sample.png).

Usage: wire_plans.py TRIVEX CORPUS OUT_DIR

Their dimensions' blocks are declared after blocks that place them, which
POV-Ray refuses; until the converter holds blocks back until what they
use is declared, this moves each declaration after those it uses, in the
include only, and says so.
"""
import os
import re
import subprocess
import sys

PLANS = [("acadsharp__sample_AC1009_ascii.dxf", "wires_acadsharp_sample"), ("netdxf__sample.dxf", "wires_netdxf_sample")]


def declared_in_order(path):
    text = open(path, "rb").read().decode("latin-1")
    parts = re.split(r"(?m)^(?=#declare \S+ = union \{\r?$)", text)
    head, blocks = [], []
    for part in parts:
        m = re.match(r"#declare (\S+) = union \{", part)
        if not m:
            head.append(part)
            continue
        # The block's text ends at its closing brace at the start of a line.
        end = part.index("\n}\r\n") + 4 if "\n}\r\n" in part else len(part)
        blocks.append((m.group(1), part[:end]))
        head.append(part[end:])
    names = {n for n, _ in blocks}
    uses = {n: {u for u in re.findall(r"(?m)^\s+(\S+)\r?$", body) if u in names and u != n} for n, body in blocks}
    done, order = set(), []

    def visit(n, depth=0):
        if n in done or depth > 50:
            return
        done.add(n)
        for u in sorted(uses[n]):
            visit(u, depth + 1)
        order.append(n)

    for n, _ in blocks:
        visit(n)
    body = dict(blocks)
    moved = [n for n, (m, _) in zip(order, blocks) if n != m]
    open(path, "wb").write(("".join(body[n] for n in order) + "".join(head)).encode("latin-1"))
    return len(moved)


def main():
    trivex, corpus, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    for drawing, name in PLANS:
        inc = os.path.join(out, name + ".INC")
        subprocess.run([trivex, os.path.join(corpus, drawing), inc, "+r", "+w"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        print(f"{drawing}: {declared_in_order(inc)} block declarations moved after the blocks they use")
        subprocess.run(["povray", "+I" + name + ".pov", "+O" + name + ".png", "+W640", "+H480", "+A0.1", "+AM2",
                        "+R2", "-D", "-GA"], cwd=out, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        print(f"{out}/{name}.png")


if __name__ == "__main__":
    main()
