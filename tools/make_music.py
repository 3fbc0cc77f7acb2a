#!/usr/bin/env python3
"""Synthesizes the game's looping ambient music track (a slow pad over a drone with a few soft bells).

Every partial is snapped to a whole number of cycles per loop and every envelope is periodic, so the
file loops without a click. Pure Python: no packages needed.

    python3 tools/make_music.py [assets/Sound/bgm_station.wav]
    python3 tools/make_music.py --check    # exit 1 when the committed track differs from what it would write
"""

import io
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
LOOP_SECONDS = 20.0
CHORD_SECONDS = 5.0
N = int(RATE * LOOP_SECONDS)


def snap(freq):
    """The nearest frequency with a whole number of cycles in the loop."""
    return round(freq * LOOP_SECONDS) / LOOP_SECONDS


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# A minor-ish, open voicings: Am9, Fmaj7, Cmaj9, Em7 (each as MIDI notes).
CHORDS = [
    [57, 64, 67, 71, 72],
    [53, 60, 64, 69, 72],
    [48, 55, 64, 67, 74],
    [52, 59, 62, 67, 71],
]
DRONE = [snap(midi(33)), snap(midi(45)) * 1.0]


def chord_weight(t, index):
    """Periodic raised-cosine window centred on the chord's slot, overlapping its neighbours."""
    centre = (index + 0.5) * CHORD_SECONDS
    d = (t - centre + LOOP_SECONDS / 2) % LOOP_SECONDS - LOOP_SECONDS / 2
    width = CHORD_SECONDS * 0.9
    if abs(d) >= width:
        return 0.0
    return 0.5 + 0.5 * math.cos(math.pi * d / width)


DEFAULT_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sound", "bgm_station.wav")


def main():
    check = "--check" in sys.argv[1:]
    args = [a for a in sys.argv[1:] if a != "--check"]
    out = args[0] if args else DEFAULT_OUT
    rng = random.Random(7)
    voices = []  # (chord index, freq, amp, phase)
    for ci, chord in enumerate(CHORDS):
        for note in chord:
            base = midi(note)
            for detune, amp in ((0.0, 1.0), (0.15, 0.6), (-0.15, 0.6)):
                voices.append((ci, snap(base + detune), amp * 0.045, rng.random() * 6.283))
            voices.append((ci, snap(base * 2), 0.012, rng.random() * 6.283))
    bells = []
    for k in range(7):
        start = rng.uniform(0, LOOP_SECONDS)
        note = rng.choice([76, 79, 81, 83, 84, 88])
        bells.append((start, snap(midi(note)), 0.05))

    samples = []
    two_pi = 2 * math.pi
    for i in range(N):
        t = i / RATE
        weights = [chord_weight(t, c) for c in range(len(CHORDS))]
        s = 0.0
        for ci, f, a, ph in voices:
            w = weights[ci]
            if w > 0.0:
                s += a * w * math.sin(two_pi * f * t + ph)
        # Drone with a slow swell (period = the loop).
        swell = 0.75 + 0.25 * math.sin(two_pi * t / LOOP_SECONDS)
        s += 0.09 * swell * math.sin(two_pi * DRONE[0] * t)
        s += 0.05 * swell * math.sin(two_pi * DRONE[1] * t + 1.3)
        for start, f, a in bells:
            dt = (t - start) % LOOP_SECONDS
            if dt < 3.0:
                env = math.exp(-dt * 1.8) * min(1.0, dt * 200)
                s += a * env * (math.sin(two_pi * f * t) + 0.3 * math.sin(two_pi * f * 2.01 * t))
        samples.append(s)

    peak = max(abs(v) for v in samples) or 1.0
    gain = 0.6 / peak
    data = io.BytesIO()
    with wave.open(data, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * gain)) * 32767)) for v in samples))
    if check:
        try:
            with open(out, "rb") as f:
                same = f.read() == data.getvalue()
        except OSError:
            same = False
        if not same:
            print(f"out of date: {out} (run tools/make_music.py)")
            sys.exit(1)
        print(f"make_music: {out} up to date")
        return
    with open(out, "wb") as f:
        f.write(data.getvalue())
    print(f"wrote {out}: {LOOP_SECONDS:.0f} s, {RATE} Hz mono")


if __name__ == "__main__":
    main()
