"""The game's application icon: a ring station with its hub and spokes and an amber cargo crate, floating
in blue-violet space on a rounded tile. One description serves both the scalable SVG and the PNGs of
every hicolor size, so the two never drift apart. Coordinates are on a 100-unit square, y down."""
import math

from uigen import draw
from uigen.style import AMBER, CYAN, rgb

APP_ID = "org.starwright.Starwright"
SIZES = (48, 64, 128, 256, 512)

SKY_TOP = "#2A2470"
SKY_BOTTOM = "#070A1E"
STEEL = "#C9D6EE"
STEEL_DARK = "#5C7CB8"
HUB = "#EEF4FF"
OUTLINE = "#0A1226"

CX, CY, R = 50.0, 53.0, 27.0
STARS = ((20, 22, 1.4), (78, 17, 1.1), (84, 74, 1.3), (16, 70, 1.0), (31, 12, 0.9), (62, 86, 0.8))
SPOKES = (30.0, 150.0, 270.0)
CRATE_ANGLE = -40.0


def _crate():
    a = math.radians(CRATE_ANGLE)
    return CX + R * math.cos(a), CY + R * math.sin(a)


def _hex(color, alpha=1.0):
    r, g, b, _ = rgb(color)
    return "#%02X%02X%02X" % (round(r * 255), round(g * 255), round(b * 255)), alpha


def svg():
    """The scalable icon."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 100 100">',
           '<defs>',
           '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
           % (SKY_TOP, SKY_BOTTOM),
           '<radialGradient id="glow"><stop offset="0" stop-color="%s" stop-opacity="0.45"/>'
           '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (CYAN, CYAN),
           '</defs>',
           '<rect x="4" y="4" width="92" height="92" rx="20" fill="url(#sky)"/>',
           '<rect x="4.5" y="4.5" width="91" height="91" rx="19.5" fill="none" stroke="%s" '
           'stroke-opacity="0.7" stroke-width="1"/>' % STEEL_DARK,
           '<circle cx="%g" cy="%g" r="%g" fill="url(#glow)"/>' % (CX, CY, R + 14)]
    for x, y, r in STARS:
        out.append('<circle cx="%g" cy="%g" r="%g" fill="#FFFFFF" fill-opacity="0.85"/>' % (x, y, r))
    for deg in SPOKES:
        a = math.radians(deg)
        out.append('<line x1="%g" y1="%g" x2="%.3f" y2="%.3f" stroke="%s" stroke-width="4" '
                   'stroke-linecap="round"/>' % (CX, CY, CX + R * math.cos(a), CY + R * math.sin(a), STEEL_DARK))
    out.append('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="11"/>' % (CX, CY, R, OUTLINE))
    out.append('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="7.5"/>' % (CX, CY, R, STEEL))
    out.append('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="2.5"/>' % (CX, CY, R, CYAN))
    out.append('<circle cx="%g" cy="%g" r="11" fill="%s"/>' % (CX, CY, OUTLINE))
    out.append('<circle cx="%g" cy="%g" r="9" fill="%s"/>' % (CX, CY, HUB))
    out.append('<circle cx="%g" cy="%g" r="4" fill="%s"/>' % (CX, CY, CYAN))
    x, y = _crate()
    out.append('<rect x="%.3f" y="%.3f" width="16" height="16" rx="3.5" fill="%s"/>' % (x - 8, y - 8, OUTLINE))
    out.append('<rect x="%.3f" y="%.3f" width="12" height="12" rx="2.5" fill="%s"/>' % (x - 6, y - 6, AMBER))
    out.append('<rect x="%.3f" y="%.3f" width="12" height="2.2" fill="%s" fill-opacity="0.6"/>' % (x - 6, y - 1.1, OUTLINE))
    out.append('</svg>')
    return ("\n".join(out) + "\n").encode("utf-8")


def paint(img):
    """The same icon drawn into an Img of any square size."""
    k = img.w / 100.0

    def s(v):
        return v * k

    tile = draw.rrect(s(4), s(4), s(96), s(96), s(20))
    draw.fill(img, tile, draw.vgrad(SKY_TOP, SKY_BOTTOM, s(4), s(96)))
    draw.fill(img, draw.stroke(draw.inset(tile, s(0.5)), max(1.0, s(1))), draw.shade(STEEL_DARK, 0, 0.7))
    c = rgb(CYAN)
    glow_r = s(R + 14)

    def glow(x, y):
        t = min(1.0, math.hypot(x - s(CX), y - s(CY)) / glow_r)
        return (c[0], c[1], c[2], 0.45 * (1 - t))

    draw.fill(img, draw.circle(s(CX), s(CY), glow_r), glow)
    for x, y, r in STARS:
        draw.fill(img, draw.circle(s(x), s(y), max(0.6, s(r))), (1.0, 1.0, 1.0, 0.85))
    for deg in SPOKES:
        a = math.radians(deg)
        draw.fill(img, draw.seg(s(CX), s(CY), s(CX + R * math.cos(a)), s(CY + R * math.sin(a)), s(4)), STEEL_DARK)
    draw.fill(img, draw.ring(s(CX), s(CY), s(R), s(11)), OUTLINE)
    draw.fill(img, draw.ring(s(CX), s(CY), s(R), s(7.5)), STEEL)
    draw.fill(img, draw.ring(s(CX), s(CY), s(R), max(1.0, s(2.5))), CYAN)
    draw.fill(img, draw.circle(s(CX), s(CY), s(11)), OUTLINE)
    draw.fill(img, draw.circle(s(CX), s(CY), s(9)), HUB)
    draw.fill(img, draw.circle(s(CX), s(CY), s(4)), CYAN)
    x, y = _crate()
    draw.fill(img, draw.rrect(s(x - 8), s(y - 8), s(x + 8), s(y + 8), s(3.5)), OUTLINE)
    draw.fill(img, draw.rrect(s(x - 6), s(y - 6), s(x + 6), s(y + 6), s(2.5)), AMBER)
    draw.fill(img, draw.rrect(s(x - 6), s(y - 1.1), s(x + 6), s(y + 1.1), 0), draw.shade(OUTLINE, 0, 0.6))


def files():
    """{path under dist/linux: bytes}: the hicolor theme's icons of the game."""
    out = {"icons/hicolor/scalable/apps/%s.svg" % APP_ID: svg()}
    for size in SIZES:
        out["icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID)] = draw.Sprite(size, size, paint).render()
    return out
