#!/usr/bin/env python3
"""Builds the SVG path data of the maker's logo (ui/BrandMarks.cpp) from simple geometry.

The mark fills the 256 x 256 square at the left of the logo; the lettering "HALVIK DSP" stands to
its right, x 359.6 .. 1058.1 and y 86 .. 170.8. Every outline is a closed polygon or Bezier loop;
solid parts wind clockwise (in SVG's y-down coordinates) and holes anticlockwise, so the shapes
fill correctly under the non-zero rule that JUCE and SVG use by default.

Usage: make-brand-paths.py [--svg FILE]   prints the two path strings; --svg writes a preview.
"""
import math
import sys

KAPPA = 0.5522847498  # control-point distance of a quarter circle as a cubic Bezier


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def signed_area(points):
    a = 0.0
    for i, (x0, y0) in enumerate(points):
        x1, y1 = points[(i + 1) % len(points)]
        a += x0 * y1 - x1 * y0
    return a / 2


def polygon(points, hole=False):
    """A closed polygon; positive area is clockwise on a y-down screen."""
    if (signed_area(points) > 0) == hole:
        points = list(reversed(points))
    return "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points) + " Z"


def rect(x, y, w, h):
    return polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])


def circle(cx, cy, r, hole=False):
    """Four cubic quarter arcs; clockwise unless hole."""
    k = r * KAPPA
    if not hole:
        return (f"M{fmt(cx)},{fmt(cy - r)} "
                f"C{fmt(cx + k)},{fmt(cy - r)} {fmt(cx + r)},{fmt(cy - k)} {fmt(cx + r)},{fmt(cy)} "
                f"C{fmt(cx + r)},{fmt(cy + k)} {fmt(cx + k)},{fmt(cy + r)} {fmt(cx)},{fmt(cy + r)} "
                f"C{fmt(cx - k)},{fmt(cy + r)} {fmt(cx - r)},{fmt(cy + k)} {fmt(cx - r)},{fmt(cy)} "
                f"C{fmt(cx - r)},{fmt(cy - k)} {fmt(cx - k)},{fmt(cy - r)} {fmt(cx)},{fmt(cy - r)} Z")
    return (f"M{fmt(cx)},{fmt(cy - r)} "
            f"C{fmt(cx - k)},{fmt(cy - r)} {fmt(cx - r)},{fmt(cy - k)} {fmt(cx - r)},{fmt(cy)} "
            f"C{fmt(cx - r)},{fmt(cy + k)} {fmt(cx - k)},{fmt(cy + r)} {fmt(cx)},{fmt(cy + r)} "
            f"C{fmt(cx + k)},{fmt(cy + r)} {fmt(cx + r)},{fmt(cy + k)} {fmt(cx + r)},{fmt(cy)} "
            f"C{fmt(cx + r)},{fmt(cy - k)} {fmt(cx + k)},{fmt(cy - r)} {fmt(cx)},{fmt(cy - r)} Z")


def arc_points(cx, cy, r, a0, a1, steps):
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / steps), cy + r * math.sin(a0 + (a1 - a0) * i / steps))
            for i in range(steps + 1)]


def dedupe(points):
    out = []
    for p in points:
        if not out or math.dist(out[-1], p) > 1e-6:
            out.append(p)
    return out


def stroke(centre, width):
    """Outline of a butt-capped stroke of the given width along a smooth centre line."""
    centre = dedupe(centre)
    half = width / 2
    left, right = [], []
    for i, (x, y) in enumerate(centre):
        xa, ya = centre[max(i - 1, 0)]
        xb, yb = centre[min(i + 1, len(centre) - 1)]
        dx, dy = xb - xa, yb - ya
        n = math.hypot(dx, dy)
        nx, ny = -dy / n, dx / n
        left.append((x + nx * half, y + ny * half))
        right.append((x - nx * half, y - ny * half))
    return polygon(left + list(reversed(right)))


def bowl(x0, top, bottom, right, t):
    """A D-shaped bowl from a stem at x0 to the right edge, between top and bottom (outer edges)."""
    r = (bottom - top - t) / 2
    cx = right - t / 2 - r
    cy = (top + bottom) / 2
    line = [(x0, top + t / 2), (cx, top + t / 2)]
    line += arc_points(cx, cy, r, -math.pi / 2, math.pi / 2, 24)
    line += [(x0, bottom - t / 2)]
    return stroke(line, t)


# ---------------------------------------------------------------- letters (cap height H, stroke T)
H = 84.8
T = 13.0


def letter_H(x, w=58):
    return [rect(x, 0, T, H), rect(x + w - T, 0, T, H), rect(x, H / 2 - T / 2, w, T)], w


def letter_A(x, w=64):
    legs = T * 1.15
    top = T * 0.575
    left = polygon([(x, H), (x + legs, H), (x + w / 2 + top, 0), (x + w / 2 - top, 0)])
    right = polygon([(x + w, H), (x + w - legs, H), (x + w / 2 - top, 0), (x + w / 2 + top, 0)])
    bar = rect(x + w * 0.22, H * 0.6, w * 0.56, T * 0.9)
    return [left, right, bar], w


def letter_L(x, w=46):
    return [rect(x, 0, T, H), rect(x, H - T, w, T)], w


def letter_V(x, w=64):
    legs = T * 1.15
    foot = T * 0.575
    left = polygon([(x, 0), (x + legs, 0), (x + w / 2 + foot, H), (x + w / 2 - foot, H)])
    right = polygon([(x + w, 0), (x + w - legs, 0), (x + w / 2 - foot, H), (x + w / 2 + foot, H)])
    return [left, right], w


def letter_I(x, w=T):
    return [rect(x, 0, T, H)], w


def letter_K(x, w=56):
    joint = H * 0.56
    arm = T * 1.1
    upper = polygon([(x + T * 0.6, joint), (x + w - arm, 0), (x + w, 0), (x + T * 0.6 + arm, joint)])
    lower = polygon([(x + T * 1.6, joint - T * 1.1), (x + T * 1.6 + arm, joint - T * 1.1),
                     (x + w, H), (x + w - arm, H)])
    return [rect(x, 0, T, H), upper, lower], w


def letter_D(x, w=60):
    return [rect(x, 0, T, H), bowl(x + T / 2, 0, H, x + w, T)], w


def letter_P(x, w=54):
    return [rect(x, 0, T, H), bowl(x + T / 2, 0, H * 0.6, x + w, T)], w


def letter_S(x, w=56):
    r = (H - T) / 4  # two loops of the centre line, stacked from the top bar to the bottom bar
    top, bottom, mid = T / 2, H - T / 2, H / 2
    ltop = (x + T / 2 + r, top + r)
    rbot = (x + w - T / 2 - r, mid + r)
    line = [(x + w - 2, top), (ltop[0], top)]
    line += arc_points(ltop[0], ltop[1], r, -math.pi / 2, -3 * math.pi / 2, 24)
    line += [(rbot[0], mid)]
    line += arc_points(rbot[0], rbot[1], r, -math.pi / 2, math.pi / 2, 24)
    line += [(x + 2, bottom)]
    return [stroke(line, T)], w


def lettering():
    words = [[letter_H, letter_A, letter_L, letter_V, letter_I, letter_K], [letter_D, letter_S, letter_P]]
    widths = [[f(0)[1] for f in word] for word in words]
    ink = sum(sum(ws) for ws in widths)
    gaps = sum(len(ws) - 1 for ws in widths)
    left, right = 359.6, 1058.1
    space_gaps = 2.4  # the word space in letter gaps
    gap = (right - left - ink) / (gaps + space_gaps)
    pieces, x = [], left
    for wi, word in enumerate(words):
        for f in word:
            shapes, w = f(x)
            pieces += shapes
            x += w + gap
        x += gap * (space_gaps - 1)
    data = " ".join(pieces)
    return translate_y(data, 86.0)


def translate_y(data, dy):
    out, tokens = [], data.split(" ")
    for tok in tokens:
        cmd = tok[0] if tok[0].isalpha() else ""
        body = tok[1:] if cmd else tok
        if "," in body:
            xs, ys = body.split(",")
            body = f"{xs},{fmt(float(ys) + dy)}"
        out.append(cmd + body)
    return " ".join(out)


# ---------------------------------------------------------------- the mark (256 x 256)
def mark():
    parts = [circle(128, 128, 128), circle(128, 128, 106, hole=True)]
    parts += [rect(66, 64, 26, 128), rect(164, 64, 26, 128)]
    # The crossbar is a limiter's transfer curve: a straight rise that bends over at the knee.
    bend, radius = (118, 117), 30
    centre = (bend[0] + radius * math.sqrt(0.5), bend[1] + radius * math.sqrt(0.5))
    knee = [(79, 156), bend]
    knee += arc_points(centre[0], centre[1], radius, -3 * math.pi / 4, -math.pi / 2, 12)[1:]
    knee += [(177, centre[1] - radius)]
    parts.append(stroke(knee, 22))
    return " ".join(parts)


def main():
    m, l = mark(), lettering()
    print("MARK:", m)
    print("LETTERING:", l)
    if len(sys.argv) == 3 and sys.argv[1] == "--svg":
        with open(sys.argv[2], "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="270" '
                    'viewBox="-8 -8 1076 272"><rect x="-8" y="-8" width="1076" height="272" fill="#222"/>'
                    f'<path fill="#f4f1ea" d="{m} {l}"/></svg>\n')


if __name__ == "__main__":
    main()
