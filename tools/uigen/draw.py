"""Anti-aliased drawing into an RGBA float buffer by signed distance (negative inside), and PNG output
with zlib + struct. Every shape is given in pixel coordinates, y down, and is only evaluated inside its
bounding box, so a 96-pixel icon of a dozen shapes draws in a few milliseconds."""
import math
import struct
import zlib

from uigen.style import rgb


def _cov(d):
    # One pixel of soft edge centred on the boundary.
    if d <= -0.5:
        return 1.0
    if d >= 0.5:
        return 0.0
    return 0.5 - d


class Img:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [0.0] * (w * h * 4)  # straight alpha

    def _blend(self, i, r, g, b, a):
        p = self.px
        da = p[i + 3]
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        k = da * (1 - a)
        p[i] = (r * a + p[i] * k) / oa
        p[i + 1] = (g * a + p[i + 1] * k) / oa
        p[i + 2] = (b * a + p[i + 2] * k) / oa
        p[i + 3] = oa

    def shape(self, sdf, bbox, color, soft=0.0):
        """Fills where sdf < 0. `color` is '#hex', an (r, g, b, a) tuple or a function (x, y) -> tuple.
        `soft` > 0 widens the edge to that many pixels (glows, shadows)."""
        x0, y0, x1, y1 = bbox
        pad = int(math.ceil(soft)) + 2
        x0 = max(0, int(math.floor(x0)) - pad)
        y0 = max(0, int(math.floor(y0)) - pad)
        x1 = min(self.w, int(math.ceil(x1)) + pad)
        y1 = min(self.h, int(math.ceil(y1)) + pad)
        fn = color if callable(color) else None
        c = None if fn else (rgb(color) if isinstance(color, str) else color)
        for y in range(y0, y1):
            cy = y + 0.5
            row = (y * self.w) * 4
            for x in range(x0, x1):
                cx = x + 0.5
                d = sdf(cx, cy)
                if soft > 0:
                    cov = 1.0 - smooth(-soft * 0.5, soft * 0.5, d)
                else:
                    cov = _cov(d)
                if cov <= 0:
                    continue
                r, g, b, a = fn(cx, cy) if fn else c
                self._blend(row + x * 4, r, g, b, a * cov)

    def png(self):
        rows = bytearray()
        p = self.px
        for y in range(self.h):
            rows.append(0)
            base = y * self.w * 4
            for i in range(base, base + self.w * 4):
                v = int(round(p[i] * 255))
                rows.append(0 if v < 0 else 255 if v > 255 else v)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        out += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
        return out


def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def mix(c0, c1, t):
    a, b = rgb(c0) if isinstance(c0, str) else c0, rgb(c1) if isinstance(c1, str) else c1
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def shade(color, k, alpha=None):
    """Lighter (k > 0, towards white) or darker (k < 0, towards black) variant."""
    r, g, b, a = rgb(color) if isinstance(color, str) else color
    if k >= 0:
        r, g, b = r + (1 - r) * k, g + (1 - g) * k, b + (1 - b) * k
    else:
        r, g, b = r * (1 + k), g * (1 + k), b * (1 + k)
    return (r, g, b, a if alpha is None else alpha)


def vgrad(top, bottom, y0, y1):
    ct, cb = rgb(top) if isinstance(top, str) else top, rgb(bottom) if isinstance(bottom, str) else bottom
    return lambda x, y: mix(ct, cb, max(0.0, min(1.0, (y - y0) / max(1e-6, y1 - y0))))


# --- distance functions --------------------------------------------------------------------------

def rrect(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    r = min(r, hx, hy)

    def f(x, y):
        qx, qy = abs(x - cx) - hx + r, abs(y - cy) - hy + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r

    return f, (x0, y0, x1, y1)


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r, t):
    return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - t / 2), (cx - r - t, cy - r - t, cx + r + t, cy + r + t)


def seg(ax, ay, bx, by, t):
    """A capsule of thickness t from a to b."""
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def f(x, y):
        h = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - dx * h, y - ay - dy * h) - t / 2

    return f, (min(ax, bx) - t, min(ay, by) - t, max(ax, bx) + t, max(ay, by) + t)


def poly(points):
    """Any simple polygon."""
    n = len(points)

    def f(x, y):
        d = float("inf")
        s = 1.0
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            ll = ex * ex + ey * ey or 1e-9
            h = max(0.0, min(1.0, (wx * ex + wy * ey) / ll))
            d = min(d, math.hypot(wx - ex * h, wy - ey * h))
            c1, c2, c3 = y >= ay, y < by, ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
        return s * d

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return f, (min(xs), min(ys), max(xs), max(ys))


def grow(shape, by):
    """The shape widened by `by` pixels (an outline drawn under it)."""
    f, (x0, y0, x1, y1) = shape
    return (lambda x, y: f(x, y) - by), (x0 - by, y0 - by, x1 + by, y1 + by)


def inset(shape, by):
    return grow(shape, -by)


def stroke(shape, t):
    """Only the boundary band of width t."""
    f, (x0, y0, x1, y1) = shape
    return (lambda x, y: abs(f(x, y)) - t / 2), (x0 - t, y0 - t, x1 + t, y1 + t)


def union(*shapes):
    fs = [s[0] for s in shapes]
    bx = (min(s[1][0] for s in shapes), min(s[1][1] for s in shapes), max(s[1][2] for s in shapes),
          max(s[1][3] for s in shapes))
    return (lambda x, y: min(f(x, y) for f in fs)), bx


def cut(a, b):
    """a without b."""
    fa, ba = a
    fb = b[0]
    return (lambda x, y: max(fa(x, y), -fb(x, y))), ba


def fill(img, shape, color, soft=0.0):
    img.shape(shape[0], shape[1], color, soft)


def outlined(img, shape, color, outline="#0A1226", width=2.5, alpha=0.85):
    """The icon style: a soft dark outline, then the body."""
    oc = rgb(outline) if isinstance(outline, str) else outline
    fill(img, grow(shape, width), (oc[0], oc[1], oc[2], alpha))
    fill(img, shape, color)


class Sprite:
    """A sprite to write: size and a drawing function on an Img."""

    def __init__(self, w, h, paint):
        self.w, self.h, self.paint = w, h, paint

    def render(self):
        img = Img(self.w, self.h)
        self.paint(img)
        return img.png()
