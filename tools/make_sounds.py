#!/usr/bin/env python3
"""Synthesises the game's music and sound effects into content/.

Everything is made here from plain oscillators (square, triangle, noise)
with the standard library only, so the game ships no recorded audio. The
random choices use fixed seeds: running the script again writes the same
bytes. It overwrites the files it writes (and nothing else):

    python3 tools/make_sounds.py            # from the repository root

It writes
  content/music/*.wav    three looping chiptune tracks (melody, bass, drums),
                         31 to 35 seconds each;
  content/sounds/*.wav   short effects (hits, pick-ups, interface...), each
                         under half a second.
All files are mono, 22050 Hz, 16-bit PCM WAV. The music manager names the
tracks in game/singletons/music_manager.h; keep the two in step.
"""

import array
import math
import os
import random
import sys
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
MAX_FILE_BYTES = 2 * 1024 * 1024
MAX_SOUND_SECONDS = 0.5


def seed_of(name):
    """A fixed 32-bit seed from a name (FNV-1a), the same on every run."""
    h = 2166136261
    for byte in name.encode("utf-8"):
        h = ((h ^ byte) * 16777619) & 0xFFFFFFFF
    return h


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# ---------------------------------------------------------------- oscillators

def square(phase, duty=0.5):
    """A pulse wave without offset: its mean is zero whatever the duty."""
    return 2.0 * ((1.0 if (phase % 1.0) < duty else 0.0) - duty)


def triangle(phase):
    p = phase % 1.0
    return 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p


def envelope(t, length, attack, release, sustain=1.0, decay=0.0):
    """Attack-decay-sustain-release level at time t of a note `length` long."""
    if t < attack:
        level = t / attack if attack > 0 else 1.0
    elif decay > 0 and t < attack + decay:
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay
    else:
        level = sustain
    if t > length - release:
        level *= max(0.0, (length - t) / release) if release > 0 else 0.0
    return level


class Buffer:
    """A float mix buffer. With `loop`, sound past the end wraps to the start,
    so a track that is a whole number of bars loops without a seam."""

    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.data = [0.0] * self.n
        self.loop = loop

    def add(self, index, value):
        if self.loop:
            self.data[index % self.n] += value
        elif 0 <= index < self.n:
            self.data[index] += value

    def tone(self, start, length, freq, volume, wave_fn, attack=0.004, release=0.03,
             sustain=1.0, decay=0.0, slide=0.0, vibrato=0.0):
        """A note from `start` seconds, `length` long; `slide` in semitones over the note."""
        first = int(round(start * RATE))
        count = int(length * RATE)
        phase = 0.0
        for i in range(count):
            t = i / RATE
            f = freq
            if slide:
                f *= 2.0 ** (slide * t / length / 12.0)
            if vibrato and t > 0.12:
                f *= 1.0 + vibrato * math.sin(2.0 * math.pi * 5.5 * t)
            phase += f / RATE
            self.add(first + i, volume * envelope(t, length, attack, release, sustain, decay) * wave_fn(phase))

    def noise(self, start, length, volume, rng, decay_rate=30.0, smooth=0.0, hold=1):
        """A noise burst with an exponential decay; `smooth` (0..1) darkens it,
        `hold` repeats each random value (a cruder, lower noise)."""
        first = int(round(start * RATE))
        count = int(length * RATE)
        low = 0.0
        value = 0.0
        for i in range(count):
            t = i / RATE
            if i % hold == 0:
                value = rng.uniform(-1.0, 1.0)
            low = low * smooth + value * (1.0 - smooth)
            fade = min(1.0, t / 0.001, (length - t) / 0.01)
            self.add(first + i, volume * math.exp(-decay_rate * t) * fade * low)

    def samples(self, peak=0.89):
        """16-bit samples, scaled so the loudest point sits at `peak`."""
        top = max(1e-9, max(abs(v) for v in self.data))
        gain = peak / top
        out = array.array("h", (int(round(max(-1.0, min(1.0, v * gain)) * 32767)) for v in self.data))
        if sys.byteorder == "big":
            out.byteswap()
        return out


def write_wav(relative, buffer, peak=0.89):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(buffer.samples(peak).tobytes())
    size = os.path.getsize(path)
    if size > MAX_FILE_BYTES:
        raise SystemExit(relative + " is too large: " + str(size) + " bytes")
    return size


# ---------------------------------------------------------------------- drums

def kick(buf, at, volume=0.9):
    first = int(round(at * RATE))
    phase = 0.0
    length = 0.16
    for i in range(int(length * RATE)):
        t = i / RATE
        f = 50.0 + 110.0 * math.exp(-t * 35.0)
        phase += f / RATE
        buf.add(first + i, volume * math.exp(-t * 18.0) * math.sin(2.0 * math.pi * phase))


def snare(buf, at, rng, volume=0.45):
    buf.noise(at, 0.14, volume, rng, decay_rate=24.0, smooth=0.35)
    buf.tone(at, 0.08, 190.0, volume * 0.5, triangle, attack=0.001, release=0.05, slide=-5)


def hat(buf, at, rng, volume=0.12, open_hat=False):
    # Noise minus its own smoothed copy: only the hiss is left.
    first = int(round(at * RATE))
    length = 0.12 if open_hat else 0.035
    low = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        value = rng.uniform(-1.0, 1.0)
        low = low * 0.6 + value * 0.4
        buf.add(first + i, volume * math.exp(-t * (25.0 if open_hat else 90.0)) * (value - low))


# ---------------------------------------------------------------------- music

SCALES = {
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "major": [0, 2, 4, 5, 7, 9, 11],
}

# Rhythms of one bar in eighth-note steps: each number is a note's length,
# negative numbers are rests.
RHYTHMS = [
    [2, 1, 1, 2, 2],
    [1, 1, 1, 1, 2, 2],
    [3, 1, 2, 1, 1],
    [2, 2, 1, 1, -2],
    [1, 1, 2, -1, 1, 2],
    [4, 2, 2],
]


def chord_tones(root, quality):
    third = 3 if quality == "m" else 4
    return [root, root + third, root + 7]


def scale_notes(key, scale, low, high):
    notes = []
    for octave in range(-2, 4):
        for step in SCALES[scale]:
            n = key + 12 * octave + step
            if low <= n <= high:
                notes.append(n)
    return notes


def make_phrase(rng, bars, key, scale, progression, start_note):
    """Melody notes (step, length, midi or None) for `bars` bars; the pitches
    walk mostly by step through the scale and land on chord tones on strong beats."""
    pool = scale_notes(key, scale, key + 7, key + 26)
    notes = []
    current = min(pool, key=lambda n: abs(n - start_note))
    for bar in range(bars):
        root, quality = progression[bar % len(progression)]
        tones = {t % 12 for t in chord_tones(root, quality)}
        rhythm = rng.choice(RHYTHMS)
        step = bar * 8
        for length in rhythm:
            if length < 0:
                notes.append((step, -length, None))
                step += -length
                continue
            index = pool.index(current)
            move = rng.choice([-2, -1, -1, 0, 1, 1, 2, 3, -3])
            index = max(0, min(len(pool) - 1, index + move))
            candidate = pool[index]
            if step % 4 == 0:  # strong beat: the nearest chord tone
                fitting = [n for n in pool if n % 12 in tones]
                candidate = min(fitting, key=lambda n: (abs(n - candidate), n))
            current = candidate
            notes.append((step, length, current))
            step += length
    return notes


def vary(rng, phrase, key, scale):
    """The same phrase with its last bar's notes nudged: an answer to it."""
    pool = scale_notes(key, scale, key + 7, key + 26)
    last_bar = max(s for s, _, _ in phrase) // 8
    out = []
    for step, length, note in phrase:
        if note is not None and step // 8 == last_bar and rng.random() < 0.7:
            index = pool.index(note) if note in pool else 0
            note = pool[max(0, min(len(pool) - 1, index + rng.choice([-2, -1, 1, 2])))]
        out.append((step, length, note))
    return out


def make_track(name, bpm, bars, key, scale, progression, lead_duty, bass_style, swing_hats):
    rng = random.Random(seed_of(name))
    eighth = 60.0 / bpm / 2.0
    bar_seconds = eighth * 8
    buf = Buffer(bars * bar_seconds, loop=True)

    # Melody: A A' B A'' over the whole track, each part a quarter of the bars
    # and a whole number of chord rounds, so every part meets the same chords.
    part = bars // 4
    assert bars % 4 == 0 and part % len(progression) == 0, name
    a = make_phrase(rng, part, key, scale, progression, key + 12)
    b = make_phrase(rng, part, key, scale, progression, key + 19)
    parts = [a, vary(rng, a, key, scale), b, vary(rng, a, key, scale)]
    offset_bars = 0
    for index, phrase in enumerate(parts):
        for step, length, note in phrase:
            if note is None:
                continue
            at = (offset_bars * 8 + step) * eighth
            buf.tone(at, length * eighth * 0.92, midi_hz(note), 0.22,
                     lambda p: square(p, lead_duty), attack=0.004, decay=0.08, sustain=0.7,
                     release=0.04, vibrato=0.004)
        offset_bars += part

    # Bass: one chord a bar, eighth notes.
    for bar in range(bars):
        root, _ = progression[bar % len(progression)]
        base = root - 24 if root - 24 >= key - 24 else root - 12
        for step in range(8):
            if bass_style == "octaves":
                note = base + (12 if step % 2 else 0)
            elif bass_style == "walk":
                note = base + [0, 0, 7, 0, 12, 7, 0, 3][step]
            else:  # "pulse"
                note = base + (7 if step in (3, 6) else 0)
            at = (bar * 8 + step) * eighth
            buf.tone(at, eighth * 0.8, midi_hz(note), 0.26, triangle, attack=0.003, release=0.03)

    # Arpeggio in the B part: soft sixteenths through the chord.
    for bar in range(2 * part, 3 * part):
        root, quality = progression[bar % len(progression)]
        tones = chord_tones(root, quality) + [root + 12]
        for sixteenth in range(16):
            note = tones[sixteenth % 4] + 12
            at = bar * bar_seconds + sixteenth * eighth / 2
            buf.tone(at, eighth / 2 * 0.7, midi_hz(note), 0.06, lambda p: square(p, 0.125),
                     attack=0.002, release=0.02)

    # Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths, a fill
    # closing every fourth bar.
    for bar in range(bars):
        start = bar * bar_seconds
        fill = bar % 4 == 3
        for beat in range(4):
            at = start + beat * 2 * eighth
            if beat in (0, 2):
                kick(buf, at)
            else:
                snare(buf, at, rng)
        if bar % 2 == 1:
            kick(buf, start + 5 * eighth, 0.6)
        for step in range(8):
            lag = eighth * 0.12 if swing_hats and step % 2 else 0.0
            hat(buf, start + step * eighth + lag, rng, open_hat=(step == 7 and not fill))
        if fill:
            for k in range(4):
                snare(buf, start + (6 + k * 0.5) * eighth, rng, 0.25 + 0.06 * k)
    return buf


TRACKS = [
    # name, bpm, bars, key (midi), scale, one chord per bar, lead duty, bass, swing
    ("music/arena_pulse.wav", 120, 16, 57, "minor",
     [(57, "m"), (53, ""), (48, ""), (55, "")], 0.25, "octaves", False),
    ("music/scrap_rush.wav", 124, 16, 52, "minor",
     [(52, "m"), (52, "m"), (48, ""), (50, "")], 0.5, "pulse", False),
    ("music/old_arcade.wav", 110, 16, 50, "dorian",
     [(50, "m"), (55, ""), (50, "m"), (48, "")], 0.125, "walk", True),
]


# ---------------------------------------------------------------------- sounds

def sfx_hit(buf, rng):
    buf.noise(0.0, 0.06, 0.6, rng, decay_rate=50.0, smooth=0.2)
    buf.tone(0.0, 0.09, 320.0, 0.5, lambda p: square(p, 0.5), attack=0.001, release=0.04, slide=-12)


def sfx_crit_hit(buf, rng):
    buf.noise(0.0, 0.08, 0.6, rng, decay_rate=40.0, smooth=0.1)
    buf.tone(0.0, 0.14, 900.0, 0.35, lambda p: square(p, 0.25), attack=0.001, release=0.06, slide=-7)
    buf.tone(0.0, 0.10, 280.0, 0.45, lambda p: square(p, 0.5), attack=0.001, release=0.04, slide=-12)


def sfx_enemy_death(buf, rng):
    buf.tone(0.0, 0.28, 420.0, 0.45, lambda p: square(p, 0.5), attack=0.002, release=0.1, slide=-24)
    buf.noise(0.0, 0.3, 0.45, rng, decay_rate=14.0, smooth=0.5, hold=2)


def sfx_player_hurt(buf, rng):
    buf.tone(0.0, 0.22, 180.0, 0.55, lambda p: square(p, 0.5), attack=0.002, release=0.08, slide=-9,
             vibrato=0.0)
    buf.tone(0.0, 0.22, 187.0, 0.3, lambda p: square(p, 0.25), attack=0.002, release=0.08, slide=-9)
    buf.noise(0.0, 0.08, 0.3, rng, decay_rate=40.0, smooth=0.3)


def sfx_dodge(buf, rng):
    buf.noise(0.0, 0.16, 0.4, rng, decay_rate=10.0, smooth=0.85)
    buf.tone(0.0, 0.14, 500.0, 0.2, triangle, attack=0.03, release=0.08, slide=12)


def blip(buf, notes, step, duty, volume=0.45, length_scale=1.0):
    for i, note in enumerate(notes):
        buf.tone(i * step, step * length_scale, midi_hz(note), volume, lambda p: square(p, duty),
                 attack=0.002, release=0.02)


def sfx_pickup(note, duty):
    return lambda buf, rng: blip(buf, [note, note + 7], 0.045, duty, length_scale=1.3)


def sfx_pickup_alt(note):
    def make(buf, rng):
        buf.tone(0.0, 0.09, midi_hz(note), 0.5, triangle, attack=0.002, release=0.05, slide=5)
        buf.tone(0.05, 0.08, midi_hz(note + 12), 0.35, triangle, attack=0.002, release=0.05)
    return make


def sfx_pickup_consumable(buf, rng):
    buf.tone(0.0, 0.16, midi_hz(72), 0.45, triangle, attack=0.003, release=0.06, slide=7)
    buf.tone(0.07, 0.1, midi_hz(84), 0.25, lambda p: square(p, 0.25), attack=0.002, release=0.05)


def sfx_level_up(buf, rng):
    blip(buf, [72, 76, 79, 84, 88], 0.06, 0.25, volume=0.4, length_scale=1.5)
    buf.tone(0.3, 0.16, midi_hz(91), 0.3, lambda p: square(p, 0.125), attack=0.002, release=0.1,
             vibrato=0.01)


def sfx_shop_buy(buf, rng):
    buf.tone(0.0, 0.07, midi_hz(83), 0.45, lambda p: square(p, 0.5), attack=0.001, release=0.02)
    buf.tone(0.06, 0.22, midi_hz(88), 0.45, lambda p: square(p, 0.5), attack=0.001, release=0.15,
             decay=0.05, sustain=0.6)


def sfx_reroll(buf, rng):
    for i in range(7):
        at = i * 0.035
        buf.tone(at, 0.03, midi_hz(60 + i * 3), 0.3, lambda p: square(p, 0.25), attack=0.001,
                 release=0.01)
        buf.noise(at, 0.02, 0.15, rng, decay_rate=80.0)
    buf.tone(0.25, 0.1, midi_hz(84), 0.3, triangle, attack=0.002, release=0.06)


def sfx_ui_click(buf, rng):
    buf.tone(0.0, 0.035, 1200.0, 0.5, lambda p: square(p, 0.5), attack=0.0005, release=0.02, slide=-5)


def sfx_ui_focus(buf, rng):
    buf.tone(0.0, 0.04, 1800.0, 0.25, triangle, attack=0.001, release=0.025)


def sfx_tick(freq):
    """A clock tick of the wave's last seconds: a short woody click over a faint tone."""
    def make(buf, rng):
        buf.noise(0.0, 0.03, 0.35, rng, decay_rate=120.0, smooth=0.6)
        buf.tone(0.0, 0.06, freq, 0.3, triangle, attack=0.0005, release=0.04)
    return make


def sfx_wave_start(buf, rng):
    buf.tone(0.0, 0.35, midi_hz(57), 0.4, lambda p: square(p, 0.5), attack=0.01, release=0.1, slide=12)
    buf.tone(0.0, 0.35, midi_hz(64), 0.25, lambda p: square(p, 0.25), attack=0.01, release=0.1, slide=12)
    kick(buf, 0.0, 0.7)


def sfx_wave_end(buf, rng):
    blip(buf, [67, 72, 76], 0.08, 0.5, volume=0.35, length_scale=1.2)
    buf.tone(0.24, 0.22, midi_hz(79), 0.35, lambda p: square(p, 0.5), attack=0.002, release=0.12,
             vibrato=0.01)
    buf.tone(0.24, 0.22, midi_hz(72), 0.25, triangle, attack=0.002, release=0.12)


def sfx_run_won(buf, rng):
    blip(buf, [72, 76, 79, 84], 0.07, 0.5, volume=0.4, length_scale=1.3)
    buf.tone(0.28, 0.18, midi_hz(88), 0.35, lambda p: square(p, 0.25), attack=0.002, release=0.12,
             vibrato=0.015)


def sfx_run_lost(buf, rng):
    blip(buf, [67, 63, 60], 0.1, 0.5, volume=0.4, length_scale=1.2)
    buf.tone(0.3, 0.16, midi_hz(55), 0.35, triangle, attack=0.002, release=0.12, slide=-6)


def sfx_explosion(buf, rng):
    buf.noise(0.0, 0.45, 0.8, rng, decay_rate=7.0, smooth=0.8, hold=3)
    buf.noise(0.0, 0.1, 0.4, rng, decay_rate=30.0, smooth=0.2)
    kick(buf, 0.0, 1.0)


def sfx_shoot(buf, rng):
    buf.tone(0.0, 0.1, 900.0, 0.35, lambda p: square(p, 0.25), attack=0.001, release=0.05, slide=-18)
    buf.noise(0.0, 0.05, 0.25, rng, decay_rate=60.0)


def sfx_heal(buf, rng):
    buf.tone(0.0, 0.2, midi_hz(76), 0.35, triangle, attack=0.02, release=0.1, slide=5, vibrato=0.01)
    buf.tone(0.08, 0.18, midi_hz(83), 0.25, triangle, attack=0.02, release=0.1)


def sfx_weapon_break(buf, rng):
    for i in range(5):
        at = i * 0.03 + rng.uniform(0.0, 0.01)
        buf.tone(at, 0.08, rng.uniform(2500.0, 4200.0), 0.15, triangle, attack=0.001, release=0.06)
    buf.noise(0.0, 0.25, 0.45, rng, decay_rate=16.0, smooth=0.05)


def sfx_swoosh(low, high, weight):
    """A melee swing: filtered noise rising and falling, with a faint tone for the blade."""
    def make(buf, rng):
        buf.noise(0.0, 0.16, 0.5 * weight, rng, decay_rate=12.0, smooth=0.9)
        buf.tone(0.0, 0.14, low, 0.15, triangle, attack=0.04, release=0.08, slide=high)
    return make


def sfx_crossbow(buf, rng):
    buf.tone(0.0, 0.06, 220.0, 0.5, triangle, attack=0.001, release=0.04, slide=-10)
    buf.noise(0.0, 0.04, 0.35, rng, decay_rate=70.0, smooth=0.4)


def sfx_pistol(buf, rng):
    buf.noise(0.0, 0.09, 0.7, rng, decay_rate=35.0, smooth=0.1)
    buf.tone(0.0, 0.07, 160.0, 0.4, lambda p: square(p, 0.5), attack=0.001, release=0.04, slide=-20)


def sfx_wand(buf, rng):
    buf.tone(0.0, 0.16, midi_hz(81), 0.3, triangle, attack=0.01, release=0.08, slide=9, vibrato=0.02)
    buf.tone(0.03, 0.12, midi_hz(88), 0.18, lambda p: square(p, 0.125), attack=0.005, release=0.06)


def sfx_break(pitch):
    def make(buf, rng):
        for i in range(4):
            at = i * 0.025 + rng.uniform(0.0, 0.012)
            buf.tone(at, 0.07, pitch * rng.uniform(0.8, 1.3), 0.15, triangle, attack=0.001, release=0.05)
        buf.noise(0.0, 0.22, 0.45, rng, decay_rate=18.0, smooth=0.1)
    return make


SOUNDS = [
    # name, length in seconds, maker, peak level (frequent sounds sit lower)
    ("hit", 0.12, sfx_hit, 0.7),
    ("crit_hit", 0.16, sfx_crit_hit, 0.8),
    ("enemy_death", 0.32, sfx_enemy_death, 0.6),
    ("player_hurt", 0.25, sfx_player_hurt, 0.85),
    ("dodge", 0.18, sfx_dodge, 0.7),
    ("pickup_material_1", 0.11, sfx_pickup(84, 0.5), 0.5),
    ("pickup_material_2", 0.11, sfx_pickup(86, 0.5), 0.5),
    ("pickup_material_3", 0.11, sfx_pickup(88, 0.5), 0.5),
    ("pickup_material_alt_1", 0.14, sfx_pickup_alt(79), 0.5),
    ("pickup_material_alt_2", 0.14, sfx_pickup_alt(81), 0.5),
    ("pickup_material_alt_3", 0.14, sfx_pickup_alt(83), 0.5),
    ("pickup_consumable", 0.2, sfx_pickup_consumable, 0.7),
    ("level_up", 0.48, sfx_level_up, 0.75),
    ("shop_buy", 0.3, sfx_shop_buy, 0.75),
    ("reroll", 0.36, sfx_reroll, 0.7),
    ("ui_click", 0.05, sfx_ui_click, 0.5),
    ("ui_focus", 0.05, sfx_ui_focus, 0.45),
    ("tick_1", 0.08, sfx_tick(1320.0), 0.6),
    ("tick_2", 0.08, sfx_tick(1180.0), 0.6),
    ("wave_start", 0.38, sfx_wave_start, 0.8),
    ("wave_end", 0.48, sfx_wave_end, 0.8),
    ("run_won", 0.48, sfx_run_won, 0.8),
    ("run_lost", 0.48, sfx_run_lost, 0.8),
    ("explosion", 0.46, sfx_explosion, 0.95),
    ("shoot", 0.12, sfx_shoot, 0.55),
    ("heal", 0.28, sfx_heal, 0.6),
    ("weapon_break", 0.28, sfx_weapon_break, 0.8),
    ("knife_shoot", 0.18, sfx_swoosh(700.0, 8, 0.8), 0.5),
    ("mace_shoot", 0.18, sfx_swoosh(260.0, 5, 1.0), 0.6),
    ("wrench_shoot", 0.18, sfx_swoosh(420.0, 6, 0.9), 0.55),
    ("crossbow_shoot", 0.1, sfx_crossbow, 0.55),
    ("pistol_shoot", 0.12, sfx_pistol, 0.55),
    ("wand_shoot", 0.18, sfx_wand, 0.5),
    ("weapon_break_1", 0.24, sfx_break(3000.0), 0.75),
    ("weapon_break_2", 0.24, sfx_break(3600.0), 0.75),
    ("weapon_break_3", 0.24, sfx_break(2600.0), 0.75),
]


def main():
    total = 0
    for name, bpm, bars, key, scale, progression, duty, bass, swing in TRACKS:
        buf = make_track(name, bpm, bars, key, scale, progression, duty, bass, swing)
        size = write_wav(name, buf, peak=0.8)
        total += size
        print("%-40s %5.1f s %8d bytes" % (name, buf.n / RATE, size))
    for name, seconds, maker, peak in SOUNDS:
        if seconds >= MAX_SOUND_SECONDS:
            raise SystemExit(name + " is too long")
        buf = Buffer(seconds)
        maker(buf, random.Random(seed_of(name)))
        relative = "sounds/" + name + ".wav"
        size = write_wav(relative, buf, peak)
        total += size
        print("%-40s %5.2f s %8d bytes" % (relative, seconds, size))
    print("total %d bytes" % total)


if __name__ == "__main__":
    main()
