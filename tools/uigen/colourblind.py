"""How the material hues look to players with the three kinds of dichromacy, and which pairs of materials
they could no longer tell apart by colour alone. The simulation is the linear-RGB matrix model of full
protanopia, deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009, severity 1); distances are
CIE76 differences in CIELAB."""
import itertools

SIMULATIONS = {
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}

# Two materials closer than this under a simulation are "the same colour" to that player.
MIN_DISTANCE = 10.0


def _linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(_linear(float(int(h[i:i + 2], 16))) for i in (0, 2, 4))


def _lab(rgb):
    r, g, b = (min(1.0, max(0.0, v)) for v in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def simulate(hex_colour, kind):
    """The colour as linear RGB that a player with `kind` of dichromacy sees; kind None: as it is."""
    rgb = _rgb(hex_colour)
    if kind is None:
        return rgb
    return tuple(sum(m * v for m, v in zip(row, rgb)) for row in SIMULATIONS[kind])


def distance(a, b, kind=None):
    la, lb = _lab(simulate(a, kind)), _lab(simulate(b, kind))
    return sum((p - q) ** 2 for p, q in zip(la, lb)) ** 0.5


def confusions(hues):
    """[(kind, name, name, distance)] for every pair of `hues` ({name: "#RRGGBB"}) that a simulated player
    sees closer than MIN_DISTANCE."""
    out = []
    for kind in SIMULATIONS:
        for (n1, c1), (n2, c2) in itertools.combinations(sorted(hues.items()), 2):
            d = distance(c1, c2, kind)
            if d < MIN_DISTANCE:
                out.append((kind, n1, n2, d))
    return out
