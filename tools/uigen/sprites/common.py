"""The shared "UI/Common" pack: panels, rows, buttons, bars, badges and the HUD glyphs."""
import math

from uigen import style as S
from uigen.draw import (Sprite, circle, cut, fill, grow, mix, poly, ring, rrect, seg, shade, stroke, union,
                        vgrad)

P = "Atlas/UI/Common/"


def _panel(img):
    w, h = img.w, img.h
    body = rrect(1, 1, w - 1, h - 1, 24)
    fill(img, body, vgrad("#16244AF5", "#0E1830F5", 0, h))
    fill(img, stroke(rrect(2, 2, w - 2, h - 2, 23), 2.0), S.with_alpha(S.BORDER, 0.9))


def _panel_title(img):
    w, h = img.w, img.h
    f, bb = rrect(1, 1, w - 1, h + 30, 24)
    fill(img, (f, (1, 1, w - 1, h)), vgrad("#2A3F78", "#1B2B57", 0, h))
    fill(img, (lambda x, y: abs(y - (h - 1.5)) - 1.0, (0, h - 4, w, h)), S.with_alpha(S.CYAN, 0.55))


def _row(img):
    w, h = img.w, img.h
    fill(img, rrect(1, 1, w - 1, h - 1, 20), vgrad("#1E2F5C", "#15234A", 0, h))
    fill(img, stroke(rrect(1.5, 1.5, w - 1.5, h - 1.5, 19.5), 1.5), S.with_alpha(S.BORDER, 0.6))


def _button(img):
    w, h = img.w, img.h
    fill(img, rrect(2, 2, w - 2, h - 2, 30), vgrad("#FFFFFF", "#D2D8E4", 0, h))
    fill(img, (lambda x, y: rrect(2, 2, w - 2, h - 2, 30)[0](x, y), (0, 0, w, h * 0.5)),
         lambda x, y: (1, 1, 1, 0.25 * max(0.0, 1 - y / (h * 0.5))))


def _button_shadow(img):
    w, h = img.w, img.h
    fill(img, rrect(6, 6, w - 6, h - 6, 28), "#FFFFFF", soft=6)


def _round(img):
    fill(img, circle(img.w / 2, img.h / 2, img.w / 2 - 2), "#FFFFFF")


def _round_frame(img):
    c = img.w / 2
    fill(img, circle(c, c, c - 2), vgrad("#FFFFFF", "#C8D2E6", 0, img.h))
    fill(img, ring(c, c, c - 5, 3), "#8FB4FF")


def _icon_frame(img):
    w, h = img.w, img.h
    fill(img, rrect(2, 2, w - 2, h - 2, 26), vgrad("#24396C", "#182750", 0, h))
    fill(img, stroke(rrect(3, 3, w - 3, h - 3, 25), 2), S.with_alpha(S.BORDER, 0.7))


def _bar_track(img):
    w, h = img.w, img.h
    fill(img, rrect(1, 1, w - 1, h - 1, h / 2 - 1), "#0A1226E8")
    fill(img, stroke(rrect(1.5, 1.5, w - 1.5, h - 1.5, h / 2 - 1.5), 2), S.with_alpha(S.BORDER, 0.85))


def _bar_fill(img):
    w, h = img.w, img.h
    fill(img, rrect(1, 1, w - 1, h - 1, h / 2 - 1),
         lambda x, y: mix("#FFFFFF", "#DCE6F5", y / h))
    fill(img, (rrect(1, 1, w - 1, h - 1, h / 2 - 1)[0], (0, 0, w, h * 0.45)), (1, 1, 1, 0.35))


def _slot(img):
    w, h = img.w, img.h
    fill(img, rrect(2, 2, w - 2, h - 2, 18), "#0A1226C0")
    fill(img, stroke(rrect(3, 3, w - 3, h - 3, 17), 2), S.with_alpha(S.CYAN, 0.55))


def _badge(img):
    c = img.w / 2
    fill(img, circle(c, c, c - 2), "#FFFFFF")
    fill(img, circle(c, c, c - 7), vgrad("#FF7A62", "#E83A30", 0, img.h))
    fill(img, circle(c - 6, c - 7, 6), (1, 1, 1, 0.35), soft=4)


def _close(img):
    w = img.w
    fill(img, union(seg(16, 16, w - 16, w - 16, 8), seg(w - 16, 16, 16, w - 16, 8)), "#FFFFFF")


def _lock(img):
    w = img.w
    fill(img, stroke(rrect(20, 8, 44, 40, 12), 6), "#FFFFFF")
    body = rrect(12, 28, 52, 58, 6)
    fill(img, cut(body, circle(32, 41, 4)), "#FFFFFF")
    fill(img, cut(body, union(circle(32, 41, 4), rrect(30, 41, 34, 50, 1))), "#FFFFFF")


def _arrow(img):
    w = img.w
    fill(img, union(seg(12, 42, 32, 20, 9), seg(32, 20, 52, 42, 9)), "#FFFFFF")


def _plus(img):
    w = img.w
    fill(img, union(seg(32, 12, 32, 52, 9), seg(12, 32, 52, 32, 9)), "#FFFFFF")


def _video(img):
    fill(img, stroke(rrect(6, 12, 58, 52, 10), 5), "#FFFFFF")
    fill(img, poly([(26, 22), (26, 42), (43, 32)]), "#FFFFFF")


def _gear(img):
    c = 32
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        teeth.append(seg(c + math.cos(a) * 16, c + math.sin(a) * 16, c + math.cos(a) * 25,
                         c + math.sin(a) * 25, 9))
    body = union(circle(c, c, 19), *teeth)
    fill(img, cut(body, circle(c, c, 8)), "#FFFFFF")


def _station(img):
    # A station module: a ring with a hub and two solar wings.
    fill(img, rrect(6, 38, 30, 58, 3), "#FFFFFF")
    fill(img, rrect(66, 38, 90, 58, 3), "#FFFFFF")
    fill(img, seg(28, 48, 68, 48, 5), "#FFFFFF")
    fill(img, ring(48, 48, 20, 7), "#FFFFFF")
    fill(img, circle(48, 48, 8), "#FFFFFF")


def _factory(img):
    # A machine hall with a chimney and a gear.
    fill(img, poly([(10, 84), (10, 44), (32, 56), (32, 44), (54, 56), (54, 30), (66, 30), (66, 56), (86, 56),
                    (86, 84)]), "#FFFFFF")
    for x in (22, 42, 62):
        fill(img, rrect(x, 66, x + 10, 76, 2), (0, 0, 0, 0.0))
    fill(img, cut(rrect(10, 62, 86, 84, 2), union(rrect(20, 68, 32, 78, 2), rrect(42, 68, 54, 78, 2),
                                                  rrect(64, 68, 76, 78, 2))), "#FFFFFF")


def _planet(img):
    fill(img, circle(48, 48, 24), "#FFFFFF")
    f, bb = ring(48, 48, 34, 5)
    # A tilted ring: an ellipse band around the planet.
    def ell(x, y):
        dx, dy = x - 48, (y - 48) * 2.6
        rx, ry = dx * 0.92 + dy * 0.39, -dx * 0.39 + dy * 0.92
        return abs(math.hypot(rx, ry) - 40) - 3.5
    fill(img, (ell, (0, 20, 96, 76)), "#FFFFFF")


def _satellite(img):
    fill(img, rrect(38, 38, 58, 58, 4), "#FFFFFF")
    fill(img, poly([(8, 30), (30, 30), (30, 66), (8, 66)]), "#FFFFFF")
    fill(img, poly([(66, 30), (88, 30), (88, 66), (66, 66)]), "#FFFFFF")
    fill(img, seg(30, 48, 66, 48, 4), "#FFFFFF")
    fill(img, seg(48, 38, 48, 20, 4), "#FFFFFF")
    fill(img, circle(48, 16, 6), "#FFFFFF")


def _platform(img):
    # The flying platform: a cargo deck on two jets, flames below.
    fill(img, rrect(28, 22, 68, 40, 4), "#FFFFFF")
    fill(img, rrect(8, 42, 88, 56, 7), "#FFFFFF")
    for x in (26, 70):
        fill(img, poly([(x - 9, 58), (x + 9, 58), (x + 5, 66), (x - 5, 66)]), "#FFFFFF")
        fill(img, poly([(x - 5, 70), (x + 5, 70), (x, 88)]), "#FFFFFF")


def _bolt(img):
    # Complete Now: a lightning bolt, done in a flash.
    fill(img, poly([(38, 4), (14, 36), (29, 36), (22, 60), (50, 26), (35, 26), (44, 4)]), "#FFFFFF")


def _worker(img):
    # A new worker: an astronaut's helmet with its visor, over the suit's shoulders.
    fill(img, cut(circle(48, 32, 20), rrect(35, 24, 61, 40, 7)), "#FFFFFF")
    fill(img, rrect(38, 27, 58, 37, 4), "#FFFFFF")
    fill(img, cut(rrect(20, 56, 76, 90, 16), circle(48, 44, 12)), "#FFFFFF")
    fill(img, rrect(40, 62, 56, 72, 3), (0, 0, 0, 0.0))


def _glow(img):
    c = img.w / 2
    fill(img, circle(c, c, 1), lambda x, y: (0.35, 0.8, 1.0, 0.6 * math.exp(-((math.hypot(x - c, y - c) / c) ** 2) * 3)),
         soft=0)
    img.shape(lambda x, y: math.hypot(x - c, y - c) - c, (0, 0, img.w, img.h),
              lambda x, y: (0.35, 0.8, 1.0, 0.7 * math.exp(-((math.hypot(x - c, y - c) / c) ** 2) * 4)))


def _dim(img):
    fill(img, rrect(-2, -2, img.w + 2, img.h + 2, 0), "#FFFFFF")


def sprites():
    return {
        P + "Panel": Sprite(96, 96, _panel),
        P + "PanelTitle": Sprite(96, 64, _panel_title),
        P + "Row": Sprite(96, 96, _row),
        P + "Button": Sprite(96, 96, _button),
        P + "ButtonShadow": Sprite(96, 96, _button_shadow),
        P + "Round": Sprite(128, 128, _round),
        P + "RoundFrame": Sprite(128, 128, _round_frame),
        P + "IconFrame": Sprite(128, 128, _icon_frame),
        P + "BarTrack": Sprite(64, 32, _bar_track),
        P + "BarFill": Sprite(64, 32, _bar_fill),
        P + "Slot": Sprite(96, 96, _slot),
        P + "Badge": Sprite(64, 64, _badge),
        P + "Close": Sprite(64, 64, _close),
        P + "Lock": Sprite(64, 64, _lock),
        P + "Arrow": Sprite(64, 64, _arrow),
        P + "Plus": Sprite(64, 64, _plus),
        P + "Video": Sprite(64, 64, _video),
        P + "Gear": Sprite(64, 64, _gear),
        P + "Station": Sprite(96, 96, _station),
        P + "Factory": Sprite(96, 96, _factory),
        P + "Planet": Sprite(96, 96, _planet),
        P + "Satellite": Sprite(96, 96, _satellite),
        P + "Platform": Sprite(96, 96, _platform),
        P + "Bolt": Sprite(64, 64, _bolt),
        P + "Worker": Sprite(96, 96, _worker),
        P + "Glow": Sprite(128, 128, _glow),
        P + "Dim": Sprite(8, 8, _dim),
    }
