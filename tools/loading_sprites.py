#!/usr/bin/env python3
"""Draws the loading screen's sprites (assets/Atlas/UI/Loading/*.png): the nebula haze, the planet on the
horizon, the title glow and the progress bar. Plain Python, no imaging library. Run from the repository root."""
import math
import os
import struct
import zlib

OUT = os.path.join("assets", "Atlas", "UI", "Loading")


def write_png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = pixel(x, y)
            rows += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def nebula(x, y, w=192, h=336):
    u, v = x / w, y / h
    blobs = [  # centre u, v, radius, colour
        (0.20, 0.22, 0.42, (0.35, 0.20, 0.70)),
        (0.85, 0.38, 0.38, (0.10, 0.35, 0.75)),
        (0.35, 0.62, 0.45, (0.12, 0.25, 0.55)),
        (0.75, 0.12, 0.25, (0.60, 0.25, 0.65)),
    ]
    r = g = b = a = 0.0
    for cu, cv, rad, col in blobs:
        d = math.hypot((u - cu) * w / h * 1.0, v - cv) / rad
        k = math.exp(-d * d * 2.2) * 0.55
        r += col[0] * k
        g += col[1] * k
        b += col[2] * k
        a += k
    a = min(a, 0.8)
    s = max(a, 1e-6)
    return (min(r / s, 1), min(g / s, 1), min(b / s, 1), a * 0.75)


def planet(x, y, w=750, h=520):
    # The top of a large planet seen from orbit: drawn one texel per layout unit, the circle's top 60 units
    # below the sprite's top edge, lit from above, with a soft atmosphere outside the limb.
    radius, cx, cy = 750.0, w / 2, 60.0 + 750.0
    px, py = x + 0.5 - cx, y + 0.5 - cy
    d = math.hypot(px, py)
    body = 1 - smooth(radius - 1.0, radius + 1.0, d)
    haze = math.exp(-max(0.0, d - radius) / 14.0) * 0.65 if d > radius - 2 else 0.65
    light = max(0.0, -py / radius) ** 1.2
    limb = smooth(radius - 28, radius, d) * light
    bands = 0.035 * math.sin(py * 0.09 + math.sin(px * 0.012) * 2.0)
    r = 0.04 + 0.08 * light + bands * 0.5 + 0.35 * limb
    g = 0.08 + 0.16 * light + bands + 0.55 * limb
    b = 0.18 + 0.30 * light + bands + 0.70 * limb
    ha = haze * (1 - body)
    a = body + ha
    if a <= 0:
        return (0, 0, 0, 0)
    hr, hg, hb = 0.35, 0.75, 1.0
    return ((r * body + hr * ha) / a, (g * body + hg * ha) / a, (b * body + hb * ha) / a, min(a, 1.0))


def glow(x, y, w=256, h=144):
    dx, dy = (x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2)
    d = math.hypot(dx, dy)
    k = math.exp(-d * d * 3.0) * (1 - smooth(0.85, 1.0, d))
    return (0.30, 0.62, 1.0, k * 0.45)


def bar_track(x, y, w=560, h=26):
    r = h / 2
    cx = min(max(x + 0.5, r), w - r)
    d = math.hypot(x + 0.5 - cx, y + 0.5 - r)
    inside = 1 - smooth(r - 1.2, r, d)
    border = smooth(r - 2.6, r - 1.4, d)
    base = (0.07, 0.10, 0.19)
    line = (0.30, 0.45, 0.75)
    c = [base[i] * (1 - border) + line[i] * border for i in range(3)]
    return (c[0], c[1], c[2], inside * 0.95)


def bar_fill(x, y, w=552, h=18):
    # Drawn at the size it is shown, so the round caps are not stretched.
    r = h / 2
    cx = min(max(x + 0.5, r), w - r)
    d = math.hypot(x + 0.5 - cx, y + 0.5 - r)
    inside = 1 - smooth(r - 1.2, r, d)
    t = (y + 0.5) / h  # 0 top
    hi = math.exp(-((t - 0.3) ** 2) * 30) * 0.35
    u = x / w
    return (0.20 + 0.25 * u + hi, 0.55 + 0.2 * u + hi * 0.8, 1.0, inside)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "Nebula.png"), 192, 336, nebula)
    write_png(os.path.join(OUT, "Planet.png"), 750, 520, planet)
    write_png(os.path.join(OUT, "Glow.png"), 256, 144, glow)
    write_png(os.path.join(OUT, "BarTrack.png"), 560, 26, bar_track)
    write_png(os.path.join(OUT, "BarFill.png"), 552, 18, bar_fill)


if __name__ == "__main__":
    main()
