"""Reads the binary PPM pictures that POV-Ray writes with +FP, for the
render checks in tests/ and bench/.

read_ppm(path) gives (width, height, pixels): the pixels as bytes, three
to a pixel (red, green, blue), row by row from the top.
"""


def read_ppm(path):
    data = open(path, "rb").read()
    # P6, width, height, 255, one blank each (and "#" comment lines between
    # them), then the pixels.
    parts, at = [], 0
    while len(parts) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        parts.append(data[at:end])
        at = end
    at += 1
    assert parts[0] == b"P6" and parts[3] == b"255", parts
    w, h = int(parts[1]), int(parts[2])
    return w, h, data[at:at + 3 * w * h]
