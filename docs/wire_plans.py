#!/usr/bin/env python3
"""Renders two plans of the corpus with +r +w, for the README's pictures
(docs/wires_acadsharp_sample.png, docs/wires_netdxf_sample.png).

Usage: wire_plans.py TRIVEX CORPUS OUT_DIR
"""
import os
import subprocess
import sys

PLANS = [("acadsharp__sample_AC1009_ascii.dxf", "wires_acadsharp_sample"), ("netdxf__sample.dxf", "wires_netdxf_sample")]


def main():
    trivex, corpus, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    for drawing, name in PLANS:
        inc = os.path.join(out, name + ".INC")
        subprocess.run([trivex, os.path.join(corpus, drawing), inc, "+r", "+w"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["povray", "+I" + name + ".pov", "+O" + name + ".png", "+W640", "+H480", "+A0.1", "+AM2",
                        "+R2", "-D", "-GA"], cwd=out, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        print(f"{out}/{name}.png")


if __name__ == "__main__":
    main()
