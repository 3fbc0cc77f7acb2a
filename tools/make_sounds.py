#!/usr/bin/env python3
"""Synthesizes the game's short sound effects: a tap, a unit landing, a piece built, a part complete, a
world complete and a boost starting. Soft sine and bell tones in the key of the music (A minor), short
attacks without clicks, quiet enough to sit under the music.

Deterministic (seeded noise, fixed parameters), so --check can compare the committed files byte for byte.
Pure Python: no packages needed.

    python3 tools/make_sounds.py [--check] [OUT_DIR]      (default assets/Sound)
"""

import io
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TWO_PI = 2 * math.pi


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def env(t, attack, decay):
    """A click-free attack, then an exponential fall."""
    if t < 0:
        return 0.0
    rise = min(1.0, t / attack) if attack > 0 else 1.0
    return rise * math.exp(-t / decay)


def bell(t, f, decay, attack=0.004):
    e = env(t, attack, decay)
    return e * (math.sin(TWO_PI * f * t) + 0.35 * math.sin(TWO_PI * f * 2.76 * t) * math.exp(-t * 6))


def render(seconds, voice):
    n = int(RATE * seconds)
    out = [voice(i / RATE) for i in range(n)]
    # A short fade at the end so that no sound stops on a step.
    fade = min(n, int(RATE * 0.01))
    for k in range(fade):
        out[n - 1 - k] *= k / fade
    return out


def tap():
    # A dry, high tick: a quick sine blip with a little pitch drop.
    def v(t):
        f = 1800 - 6000 * t
        return env(t, 0.001, 0.012) * math.sin(TWO_PI * f * t)
    return render(0.06, v), 0.35


def land():
    # A soft thud with a metallic touch: a falling low tone and a faint high ping.
    rng = random.Random(3)
    noise = [rng.uniform(-1, 1) for _ in range(int(RATE * 0.12))]

    def v(t):
        f = 260 * math.exp(-t * 10) + 120
        i = min(int(t * RATE), len(noise) - 1)
        return (env(t, 0.002, 0.04) * math.sin(TWO_PI * f * t) + 0.12 * env(t, 0.001, 0.01) * noise[i] +
                0.25 * bell(t, midi(88), 0.03))
    return render(0.12, v), 0.45


def piece():
    # Two quick rising notes: something clicked into place.
    def v(t):
        return 0.8 * bell(t, midi(76), 0.08) + 0.8 * bell(t - 0.07, midi(81), 0.1)
    return render(0.3, v), 0.45


def part_complete():
    # A bright arpeggio of the A minor chord, ending on the octave.
    notes = [69, 72, 76, 81]

    def v(t):
        return sum(bell(t - k * 0.08, midi(n), 0.25) for k, n in enumerate(notes))
    return render(0.8, v), 0.5


def world_complete():
    # A short fanfare: rising chord tones, then a held major chord with a gentle shimmer.
    run = [57, 60, 64, 69, 72, 76]
    chord = [69, 73, 76, 81]

    def v(t):
        s = sum(0.7 * bell(t - k * 0.09, midi(n), 0.2) for k, n in enumerate(run))
        held = t - 0.6
        if held > 0:
            shimmer = 1 + 0.004 * math.sin(TWO_PI * 5 * held)
            s += sum(env(held, 0.03, 0.7) * math.sin(TWO_PI * midi(n) * shimmer * held) for n in chord) * 0.6
        return s
    return render(2.2, v), 0.55


def boost():
    # A rising whoosh: a sweep under filtered noise, as an engine spinning up.
    rng = random.Random(11)
    state = [0.0]
    phase = [0.0]

    def v(t):
        f = 220 + 660 * (t / 0.6) ** 1.5
        phase[0] += TWO_PI * f / RATE
        state[0] += 0.08 * (rng.uniform(-1, 1) - state[0])  # a soft low-pass over white noise
        shape = math.sin(math.pi * min(t / 0.6, 1.0)) if t < 0.6 else 0.0
        return shape * (0.6 * math.sin(phase[0]) + 0.25 * math.sin(phase[0] * 2) + 1.2 * state[0])
    return render(0.65, v), 0.45


SOUNDS = {
    "sfx_tap": tap,
    "sfx_land": land,
    "sfx_piece": piece,
    "sfx_part_complete": part_complete,
    "sfx_world_complete": world_complete,
    "sfx_boost": boost,
}


def wav_bytes(samples, level):
    peak = max(abs(v) for v in samples) or 1.0
    gain = level / peak
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * gain)) * 32767)) for v in samples))
    return buf.getvalue()


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    check = "--check" in sys.argv[1:]
    out_dir = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets",
                                                "Sound")
    stale = []
    for name, make in SOUNDS.items():
        samples, level = make()
        data = wav_bytes(samples, level)
        path = os.path.join(out_dir, name + ".wav")
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        with open(path, "wb") as f:
            f.write(data)
        print(f"wrote {path}: {len(samples) / RATE:.2f} s")
    if stale:
        print("out of date (run tools/make_sounds.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
