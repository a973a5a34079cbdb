#!/usr/bin/env python3
"""Writes the in-world sprites of the game into content/art/entities/.

Every sprite is a small SVG of plain shapes (circles, ellipses, rects, paths,
polygons, lines, groups with transforms and a few simple gradients), so that
SDL2_image's SVG reader draws it the same way a browser does. The game draws
each one at its own width and height, so the sizes here are the in-game sizes.
Run it again and it overwrites the files it writes (and nothing else):

    python3 tools/make_art.py                     # from the repository root
    python3 tools/make_art.py --sheet /tmp/s.svg  # also a contact sheet of all

It also writes content/art/entities/README.md, the table of every file with
its size, its anchor and what it is for. The output is the same on every run.

Every outline is dark (OUTLINE, 2 to 4 px) so that sprites read on any floor.
Players wear warm and friendly colours, enemies their own hue and silhouette
each, the players' projectiles are yellow, cyan and orange, the enemies'
magenta and crimson, and materials gold and amber.
"""

import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "art", "entities")

OUTLINE = "#1e1e24"
WRITTEN = []  # (folder, file, width, height, anchor, purpose, body)


# ---------------------------------------------------------------- drawing

def num(value):
    text = ("%.2f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def rgb(color):
    return int(color[1:3], 16), int(color[3:5], 16), int(color[5:7], 16)


def mix(color, other, amount):
    """The colour `amount` (0 to 1) of the way from `color` to `other`."""
    a, b = rgb(color), rgb(other)
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * amount) for x, y in zip(a, b))


def dark(color, amount=0.3):
    return mix(color, "#000000", amount)


def light(color, amount=0.3):
    return mix(color, "#ffffff", amount)


def paint(fill, sw, stroke, opacity):
    attrs = ' fill="%s"' % fill
    if sw:
        attrs += ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, num(sw))
    if opacity is not None:
        attrs += ' opacity="%s"' % num(opacity)
    return attrs


def circle(cx, cy, r, fill, sw=3, stroke=OUTLINE, opacity=None):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (num(cx), num(cy), num(r), paint(fill, sw, stroke, opacity))


def ellipse(cx, cy, rx, ry, fill, sw=3, stroke=OUTLINE, opacity=None):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
        num(cx), num(cy), num(rx), num(ry), paint(fill, sw, stroke, opacity))


def rect(x, y, w, h, fill, rx=0, sw=3, stroke=OUTLINE, opacity=None):
    corner = ' rx="%s"' % num(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
        num(x), num(y), num(w), num(h), corner, paint(fill, sw, stroke, opacity))


def path(d, fill, sw=3, stroke=OUTLINE, opacity=None, cap=False):
    extra = ' stroke-linecap="round"' if cap else ""
    return '<path d="%s"%s%s/>' % (d, paint(fill, sw, stroke, opacity), extra)


def poly(points, fill, sw=3, stroke=OUTLINE, opacity=None):
    text = " ".join("%s,%s" % (num(x), num(y)) for x, y in points)
    return '<polygon points="%s"%s/>' % (text, paint(fill, sw, stroke, opacity))


def line(x1, y1, x2, y2, color=OUTLINE, sw=3, opacity=None):
    extra = ' opacity="%s"' % num(opacity) if opacity is not None else ""
    return '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>' % (
        num(x1), num(y1), num(x2), num(y2), color, num(sw), extra)


def stroke_path(d, color=OUTLINE, sw=3, opacity=None):
    """An open line along `d`, no fill."""
    extra = ' opacity="%s"' % num(opacity) if opacity is not None else ""
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"%s/>' % (d, color, num(sw), extra))


def group(body, transform):
    return '<g transform="%s">%s</g>' % (transform, "".join(body) if isinstance(body, list) else body)


def star_points(cx, cy, outer, inner, count, turn=0.0):
    points = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi * i / count + turn
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def ring_points(cx, cy, radius, count, turn=0.0):
    return [(cx + radius * math.cos(2 * math.pi * i / count + turn),
             cy + radius * math.sin(2 * math.pi * i / count + turn)) for i in range(count)]


def ball(cx, cy, r, color, sw=3):
    """A round body with a darker rim at the lower right and a shine at the upper left."""
    shift = r * 0.16
    return (circle(cx, cy, r, dark(color, 0.28), sw) +
            circle(cx - shift, cy - shift, r - shift - sw / 2, color, 0) +
            ellipse(cx - r * 0.4, cy - r * 0.45, r * 0.28, r * 0.18, light(color, 0.55), 0, opacity=0.8))


def eye(cx, cy, r, look=(0.25, 0.1), pupil=OUTLINE, white="#ffffff", sw=1.5):
    return (circle(cx, cy, r, white, sw) +
            circle(cx + r * look[0], cy + r * look[1], r * 0.55, pupil, 0) +
            circle(cx + r * look[0] - r * 0.2, cy + r * look[1] - r * 0.25, r * 0.18, "#ffffff", 0))


def dot_eye(cx, cy, r):
    return circle(cx, cy, r, OUTLINE, 0) + circle(cx - r * 0.3, cy - r * 0.35, r * 0.35, "#ffffff", 0)


def glow_eye(cx, cy, r, color):
    return circle(cx, cy, r + 1.5, OUTLINE, 0) + circle(cx, cy, r, color, 0) + circle(cx, cy, r * 0.4, "#ffffff", 0)


def radial(ident, stops):
    text = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (num(o), c, num(a))
                   for o, c, a in stops)
    return ('<defs><radialGradient id="%s" cx="50%%" cy="50%%" r="50%%" fx="50%%" fy="50%%">%s'
            '</radialGradient></defs>' % (ident, text))


def sprite(folder, name, width, height, body, purpose, anchor="centre"):
    """Writes one sprite and notes it for the README table."""
    if isinstance(body, list):
        body = "".join(body)
    full = os.path.join(ROOT, folder, name + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                % (width, height, width, height))
        f.write("  " + body + "\n</svg>\n")
    WRITTEN.append((folder, name + ".svg", width, height, anchor, purpose, body))


# ---------------------------------------------------------------- players

# The colours start from the catalogue icons' warm set and spread to one hue
# per character, each with its own mark so that four players read apart.
CHARACTERS = [
    ("character_builder", "#f4a261", "hardhat", "a yellow hard hat"),
    ("character_bull", "#e76f51", "horns", "two pale horns"),
    ("character_chef", "#2a9d8f", "toque", "a tall white chef's hat"),
    ("character_creature", "#8ab17d", "antennae", "three eyes and two antennae"),
    ("character_curious", "#e9c46a", "goggles", "big round goggles"),
    ("character_druid", "#a68a64", "wreath", "a wreath of leaves"),
    ("character_gangster", "#8d99ae", "fedora", "a dark hat with a band"),
    ("character_glutton", "#f28482", "cheeks", "a wide body, round cheeks and an open mouth"),
    ("character_hiker", "#bc6c25", "cap", "a blue cap and backpack straps"),
    ("character_jack", "#4361ee", "beard", "a bushy brown beard"),
    ("character_king", "#7b2cbf", "crown", "a gold crown"),
    ("character_lich", "#a8dadc", "lich", "hollow glowing eyes under a dark hood"),
    ("character_lucky", "#f1faee", "clover", "a green four-leaf mark"),
    ("character_ogre", "#7d8f3a", "tusks", "a big body, a heavy brow and tusks"),
    ("character_renegade", "#5c6489", "bandana", "a red mask over the eyes"),
]


def face(cx, cy, mouth="smile"):
    parts = [eye(cx - 7, cy, 4.2), eye(cx + 7, cy, 4.2)]
    if mouth == "smile":
        parts.append(stroke_path("M%s %sq7 6 14 0" % (num(cx - 7), num(cy + 9)), sw=2.5))
    elif mouth == "flat":
        parts.append(line(cx - 5, cy + 10, cx + 5, cy + 10, sw=2.5))
    elif mouth == "open":
        parts.append(ellipse(cx, cy + 11, 5, 4, "#7a1f2b", 2))
    return "".join(parts)


def player_body(color, mark):
    cx, cy, r = 28, 33, 20
    if mark == "cheeks":
        body = [ellipse(cx, cy + 1, 25, 20, dark(color, 0.28)), ellipse(cx - 2.5, cy - 2, 21, 16.5, color, 0),
                ellipse(cx - 11, cy - 11, 6, 3.5, light(color, 0.55), 0, opacity=0.8)]
    elif mark == "tusks":
        body = [ellipse(cx, cy, 24, 21, dark(color, 0.28)), ellipse(cx - 3, cy - 3, 20, 17.5, color, 0),
                ellipse(cx - 12, cy - 12, 6, 3.5, light(color, 0.55), 0, opacity=0.8)]
    else:
        body = [ball(cx, cy, r, color)]
    top = cy - r
    if mark == "hardhat":
        body += [path("M11 %sq17 -22 34 0z" % num(top + 9), "#ffd23c"), rect(7, top + 7, 42, 5, "#ffd23c", 2, 2.5),
                 rect(25, top - 3, 6, 10, "#f2b705", 1.5, 2), face(cx, cy + 3)]
    elif mark == "horns":
        body += [path("M13 22q-10 -4 -9 -16q4 8 13 9z", "#f1e3c6", 2.5),
                 path("M43 22q10 -4 9 -16q-4 8 -13 9z", "#f1e3c6", 2.5),
                 face(cx, cy, "flat"), ellipse(cx, cy + 12, 6, 3.5, dark(color, 0.15), 2),
                 circle(cx - 2, cy + 12, 1, OUTLINE, 0), circle(cx + 2, cy + 12, 1, OUTLINE, 0)]
    elif mark == "toque":
        body += [rect(17, 8, 22, 10, "#ffffff", 1, 2.5), circle(19, 8, 6, "#ffffff", 2.5),
                 circle(28, 5, 6.5, "#ffffff", 2.5), circle(37, 8, 6, "#ffffff", 2.5),
                 rect(18, 9, 20, 8, "#ffffff", 0, 0), rect(16, 16, 24, 5, "#e5e5e5", 1.5, 2.5), face(cx, cy + 2)]
    elif mark == "antennae":
        body += [stroke_path("M21 16q-4 -9 -9 -11", sw=2.5), stroke_path("M35 16q4 -9 9 -11", sw=2.5),
                 circle(12, 5, 3, "#c6f68d", 2), circle(44, 5, 3, "#c6f68d", 2),
                 eye(20, 31, 3.8), eye(28, 26, 4.2), eye(36, 31, 3.8),
                 stroke_path("M22 41q6 5 12 0", sw=2.5)]
    elif mark == "goggles":
        body += [rect(8, 25, 40, 4, "#6b4f2a", 1, 2), circle(20, 28, 7.5, "#b9e6ff", 2.5),
                 circle(36, 28, 7.5, "#b9e6ff", 2.5), circle(20, 28, 3.2, OUTLINE, 0), circle(36, 28, 3.2, OUTLINE, 0),
                 circle(18.5, 26.5, 1.3, "#ffffff", 0), circle(34.5, 26.5, 1.3, "#ffffff", 0),
                 ellipse(28, 43, 3.5, 3, "#7a1f2b", 2)]
    elif mark == "wreath":
        leaves = []
        for i, x in enumerate((12, 18, 24, 32, 38, 44)):
            y = 16 if i in (0, 5) else 13
            turn = -40 + 16 * i
            leaves.append(group(ellipse(0, 0, 5.5, 3, "#6a994e" if i % 2 else "#90be6d", 2),
                                "translate(%d %d) rotate(%d)" % (x, y, turn)))
        body += leaves + [face(cx, cy + 2)]
    elif mark == "fedora":
        body += [ellipse(28, 19, 21, 4.5, "#2b2d42", 2.5), path("M17 19q0 -13 11 -13q11 0 11 13z", "#2b2d42", 2.5),
                 rect(17, 14, 22, 4, "#d90429", 0, 0), face(cx, cy + 3, "flat")]
    elif mark == "cheeks":
        body += [eye(20, 27, 4), eye(36, 27, 4), ellipse(13, 36, 4, 2.5, "#ff5d73", 0, opacity=0.7),
                 ellipse(43, 36, 4, 2.5, "#ff5d73", 0, opacity=0.7), ellipse(28, 40, 7, 5, "#7a1f2b", 2.5),
                 ellipse(28, 42, 4, 2, "#ff8fa3", 0)]
    elif mark == "cap":
        body += [stroke_path("M12 40q2 -12 3 -22", "#3a5a40", 4), stroke_path("M44 40q-2 -12 -3 -22", "#3a5a40", 4),
                 path("M11 22q0 -12 17 -12q17 0 17 12z", "#3d7bd9", 2.5),
                 path("M40 20h14q0 5 -8 5h-6z", "#2f5fa8", 2.5),
                 face(cx, cy + 1)]
    elif mark == "beard":
        body += [path("M10 32q2 22 18 22q16 0 18 -22q-8 6 -18 6q-10 0 -18 -6z", "#7f5539", 2.5),
                 path("M20 37q8 -4 16 0q-8 3 -16 0z", "#5e3c25", 0), eye(21, 27, 4), eye(35, 27, 4),
                 stroke_path("M17 20l7 2", sw=2.5), stroke_path("M39 20l-7 2", sw=2.5)]
    elif mark == "crown":
        body += [poly([(13, 18), (13, 6), (19, 12), (24, 3), (28, 11), (32, 3), (37, 12), (43, 6), (43, 18)],
                      "#ffd23c", 2.5),
                 circle(28, 14, 2.2, "#e63946", 1.5), circle(19, 15, 1.6, "#4cc9f0", 1.2),
                 circle(37, 15, 1.6, "#4cc9f0", 1.2), face(cx, cy + 2)]
    elif mark == "lich":
        body += [path("M6 40q-2 -30 22 -30q24 0 22 30q-4 -18 -22 -18q-18 0 -22 18z", "#2b2140", 2.5),
                 ellipse(21, 31, 4.5, 5, OUTLINE, 0), ellipse(35, 31, 4.5, 5, OUTLINE, 0),
                 circle(21, 31, 2.2, "#7df9ff", 0), circle(35, 31, 2.2, "#7df9ff", 0),
                 path("M22 42h12l-2 4h-8z", OUTLINE, 0), line(26, 42, 26, 46, "#f1faee", 1),
                 line(30, 42, 30, 46, "#f1faee", 1)]
    elif mark == "clover":
        leaves = [circle(28 + dx, 19 + dy, 3, "#2d9e4a", 1.5) for dx, dy in ((-3, -3), (3, -3), (-3, 3), (3, 3))]
        body += leaves + [line(30, 21, 33, 26, "#2d9e4a", 1.5), face(cx, cy + 4)]
    elif mark == "tusks":
        body += [path("M9 25q19 -10 38 0l-2 4q-17 -7 -34 0z", dark(color, 0.35), 2),
                 dot_eye(21, 30, 3), dot_eye(35, 30, 3),
                 path("M17 42q11 5 22 0", "none", 2.5),
                 poly([(19, 42), (21, 34), (24, 42)], "#f1e3c6", 2), poly([(32, 42), (35, 34), (37, 42)], "#f1e3c6", 2)]
    elif mark == "bandana":
        body += [rect(8, 22, 40, 11, "#d62828", 3, 2.5), path("M8 26l-6 -4l2 8z", "#d62828", 2),
                 ellipse(20, 27.5, 4, 3, "#ffffff", 1.5), ellipse(36, 27.5, 4, 3, "#ffffff", 1.5),
                 circle(21, 27.5, 1.8, OUTLINE, 0), circle(37, 27.5, 1.8, OUTLINE, 0),
                 line(22, 43, 34, 42, sw=2.5)]
    return body


def feet(left, right):
    color = "#3a3a44"
    parts = []
    for x, y in (left, right):
        parts.append(ellipse(x, y, 7.5, 5, color, 2.5))
        parts.append(ellipse(x - 2, y - 1.5, 3, 1.5, "#5c5c6a", 0))
    return parts


def make_players():
    for my_id, color, mark, what in CHARACTERS:
        sprite("players", my_id + "_body", 56, 56, player_body(color, mark),
               "Body of %s: %s body with %s. Drawn over the legs." % (my_id, color, what))
    sprite("players", "legs", 40, 16, feet((11, 8), (29, 8)), "The two feet under a standing player.")
    sprite("players", "legs_walk_1", 40, 16, feet((9, 6), (30, 10)), "Walking frame 1: left foot forward and up.")
    sprite("players", "legs_walk_2", 40, 16, feet((10, 10), (31, 6)), "Walking frame 2: right foot forward and up.")
    sprite("players", "shadow", 52, 18, [ellipse(26, 9, 25, 8, "#000000", 0, opacity=0.35)],
           "Ground shadow under a player (also fits the plain enemies).")
    sprite("players", "highlight", 64, 64, [
        circle(32, 32, 29, "none", 5, "#ffffff", 0.35), circle(32, 32, 29, "none", 2.5, "#ffffff"),
        circle(32, 32, 25.5, "none", 1.5, "#fff3b0", 0.8)],
        "Light ring around a highlighted player (tint it with the player's colour if wanted).")


# ---------------------------------------------------------------- enemies

def angry_brows(x1, x2, y, span=6, sw=2.5):
    return line(x1 - span / 2, y - 2, x1 + span / 2, y + 1, sw=sw) + line(x2 + span / 2, y - 2, x2 - span / 2,
                                                                          y + 1, sw=sw)


def make_enemies():
    # slime: a purple dome, the commonest enemy.
    c = "#9b5de5"
    sprite("enemies", "slime", 48, 48, [
        path("M5 40Q5 9 24 8Q43 9 43 40Q43 44 39 44H9Q5 44 5 40Z", dark(c, 0.3)),
        path("M8 38Q8 12 23 11Q38 12 39 36Q39 40 35 40H11Q8 40 8 38Z", c, 0),
        ellipse(16, 17, 5, 3, light(c, 0.55), 0, opacity=0.8),
        path("M13 44q0 4 3 4q3 0 3 -4z", dark(c, 0.3), 2), eye(18, 28, 4.5), eye(30, 28, 4.5),
        stroke_path("M20 36q4 3 8 0", sw=2.5)],
        "Slime: slow purple dome, the plain wave enemy.")

    # charger: red, a horn forward and angry brows.
    c = "#e63946"
    sprite("enemies", "charger", 52, 52, [
        poly([(35, 20), (51, 26), (35, 33)], "#f1e3c6", 2.5), ball(23, 28, 18, c),
        poly([(9, 14), (14, 4), (18, 13)], dark(c, 0.35), 2.5), poly([(25, 11), (31, 2), (33, 12)], dark(c, 0.35), 2.5),
        eye(20, 27, 4), eye(31, 27, 4), angry_brows(20, 31, 21), stroke_path("M19 37l4 -2l4 2l4 -2", sw=2.5)],
        "Charger: red horned enemy that rushes at a player; faces +x.")

    # spitter: green with a tube mouth forward.
    c = "#80b918"
    sprite("enemies", "spitter", 52, 52, [
        rect(30, 20, 16, 12, dark(c, 0.1), 3), ellipse(46, 26, 4, 7.5, dark(c, 0.25), 2.5),
        ellipse(46.5, 26, 2, 4, OUTLINE, 0), ball(21, 27, 17, c),
        circle(13, 36, 2.5, dark(c, 0.25), 0), circle(21, 40, 2, dark(c, 0.25), 0), circle(11, 22, 2, light(c, 0.3), 0),
        eye(17, 23, 4.5, (0.35, 0)), eye(28, 23, 4, (0.35, 0))],
        "Spitter: green enemy that shoots from its tube mouth; faces +x.")

    # loot alien: teal with antennae, carrying a gold sack on its back.
    c = "#2ec4b6"
    sprite("enemies", "loot_alien", 56, 56, [
        path("M4 40q-2 -18 12 -20q10 2 10 18q0 12 -11 12q-11 0 -11 -10z", "#d9a441", 2.5),
        path("M10 22l5 -6l5 6z", "#b5852e", 2), circle(12, 38, 3.5, "#ffd23c", 1.5),
        circle(18, 42, 2.5, "#ffd23c", 1.5),
        stroke_path("M28 14q-2 -8 -6 -10", sw=2.5), stroke_path("M40 14q2 -8 7 -9", sw=2.5),
        circle(22, 4, 2.8, "#ffd23c", 2), circle(47, 5, 2.8, "#ffd23c", 2),
        ellipse(34, 34, 16, 19, dark(c, 0.28)), ellipse(32, 31.5, 13, 16, c, 0),
        ellipse(28, 22, 4, 2.5, light(c, 0.55), 0, opacity=0.8),
        ellipse(28, 30, 5, 6.5, OUTLINE, 0), ellipse(40, 30, 5, 6.5, OUTLINE, 0),
        circle(27, 28, 1.8, "#ffffff", 0), circle(39, 28, 1.8, "#ffffff", 0), stroke_path("M31 42q3 2 6 0", sw=2)],
        "Loot alien: teal alien with a gold sack; runs away and drops crates when killed.")

    # buffer: pink, spiky halo.
    c = "#f15bb5"
    sprite("enemies", "buffer", 52, 52, [
        poly(star_points(26, 26, 25, 17, 8, 0.2), light(c, 0.45), 2.5), ball(26, 26, 16, c),
        poly([(26, 13), (31, 19), (28, 19), (28, 23), (24, 23), (24, 19), (21, 19)], "#ffffff", 1.5),
        eye(20, 29, 3.6), eye(32, 29, 3.6), stroke_path("M23 36q3 2 6 0", sw=2)],
        "Buffer: pink enemy with a spiky halo that strengthens the enemies near it.")

    # corrupted tree: dark purple bark with glowing eyes.
    c = "#5a3d5c"
    sprite("enemies", "corrupted_tree", 64, 64, [
        path("M20 62q4 -14 3 -30l-12 -12l4 -3l10 9l2 -18h6l1 14l9 -9l4 4l-11 13q-1 18 4 32z", c, 3),
        path("M27 60q3 -12 2 -26", dark(c, 0.35), 2), path("M36 58q-1 -10 0 -18", dark(c, 0.35), 2),
        poly(star_points(11, 18, 10, 6, 6), "#7b2cbf", 2.5), poly(star_points(31, 11, 10, 6, 6, 0.5), "#9d4edd", 2.5),
        poly(star_points(52, 17, 10, 6, 6, 0.2), "#7b2cbf", 2.5), circle(11, 18, 2.5, "#f72585", 0),
        circle(31, 11, 2.5, "#f72585", 0), circle(52, 17, 2.5, "#f72585", 0),
        glow_eye(27, 40, 3, "#f72585"), glow_eye(37, 40, 3, "#f72585"),
        path("M26 49q6 -4 12 0l-2 3l-2 -2l-2 2l-2 -2l-2 2z", OUTLINE, 0)],
        "Corrupted tree: a hostile tree that stands still and shoots; purple with pink eyes.")

    # fly: small dark body, pale wings, red eyes.
    sprite("enemies", "fly", 40, 40, [
        group(ellipse(0, 0, 10, 6, "#d7f0fa", 2, opacity=0.85), "translate(12 12) rotate(35)"),
        group(ellipse(0, 0, 10, 6, "#d7f0fa", 2, opacity=0.85), "translate(28 12) rotate(-35)"),
        ellipse(20, 24, 9, 11, "#3c3c50"), line(13, 26, 27, 26, "#5c5c78", 2), line(13, 30, 27, 30, "#5c5c78", 2),
        circle(16, 18, 4, "#e63946", 1.5), circle(24, 18, 4, "#e63946", 1.5),
        circle(15, 17, 1.2, "#ffffff", 0), circle(23, 17, 1.2, "#ffffff", 0)],
        "Fly: small fast flier with pale wings.")

    # healer: mint with a green cross and a small halo.
    c = "#b7e4c7"
    sprite("enemies", "healer", 52, 52, [
        ellipse(26, 8, 12, 4, "none", 3, "#2d6a4f"), ellipse(26, 8, 12, 4, "none", 1.5, "#e9ff70"),
        ball(26, 30, 18, c),
        path("M23 15h6v5h5v6h-5v5h-6v-5h-5v-6h5z", "#2d6a4f", 1.5),
        dot_eye(19, 33, 2.8), dot_eye(33, 33, 2.8), stroke_path("M22 41q4 3 8 0", sw=2.5)],
        "Healer: mint enemy with a cross that heals the enemies near it.")

    # lamprey: long mauve eel with a round toothed mouth forward.
    c = "#6d597a"
    sprite("enemies", "lamprey", 64, 40, [
        path("M2 26q6 -6 12 -4q6 -12 26 -10q20 0 22 10q0 10 -22 12q-20 2 -26 -6q-6 6 -12 -2z", c, 3),
        path("M18 20q10 -5 24 -4", light(c, 0.3), 0, opacity=0.7),
        path("M2 26l-1 -8l7 5z", dark(c, 0.2), 2),
        circle(52, 21, 8, dark(c, 0.45), 2.5), circle(52, 21, 5, "#e56b6f", 0),
        poly(star_points(52, 21, 5, 2.5, 7), "#f1faee", 0), circle(52, 21, 2.5, OUTLINE, 0),
        dot_eye(40, 16, 2.5), line(30, 19, 30, 25, dark(c, 0.4), 1.5), line(34, 19, 34, 25, dark(c, 0.4), 1.5)],
        "Lamprey: long eel that lunges; faces +x.")

    # patrolling enemy: armoured steel-blue beetle with a visor.
    c = "#577590"
    sprite("enemies", "patrolling_enemy", 52, 52, [
        line(10, 16, 4, 10, sw=3), line(10, 36, 4, 42, sw=3), line(42, 16, 48, 10, sw=3), line(42, 36, 48, 42, sw=3),
        ellipse(26, 26, 20, 17, dark(c, 0.3)), ellipse(24, 24, 17, 14, c, 0),
        line(26, 10, 26, 42, dark(c, 0.45), 2.5), ellipse(18, 18, 5, 2.5, light(c, 0.5), 0, opacity=0.8),
        rect(32, 20, 12, 8, "#ffb703", 3, 2.5), rect(35, 22, 5, 4, "#fff3b0", 1, 0)],
        "Patrolling enemy: armoured beetle that walks a fixed round.")

    # pursuer: dark crimson teardrop pointing forward.
    c = "#c1121f"
    sprite("enemies", "pursuer", 48, 48, [
        path("M46 24Q32 5 15 7Q3 11 3 24Q3 37 15 41Q32 43 46 24Z", dark(c, 0.3)),
        path("M41 23Q29 9 15 10Q6 13 6 23Q7 33 16 36Q30 35 41 23Z", c, 0),
        ellipse(14, 15, 4.5, 2.5, light(c, 0.5), 0, opacity=0.8),
        path("M18 19l9 3l-9 3z", "#ffe066", 1.5), path("M18 27l9 -1l-7 5z", "#ffe066", 1.5),
        line(15, 17, 27, 21, sw=2.5)],
        "Pursuer: crimson dart that chases the nearest player; faces +x.")

    # slasher egg: cream egg with purple spots and a crack.
    sprite("enemies", "slasher_egg", 48, 48, [
        ellipse(24, 26, 16, 20, "#f1e3c6"), ellipse(20, 19, 8, 10, "#fffaf0", 0, opacity=0.7),
        circle(17, 30, 3.5, "#9d4edd", 0), circle(30, 20, 2.8, "#9d4edd", 0), circle(29, 36, 2.2, "#9d4edd", 0),
        circle(18, 15, 2, "#9d4edd", 0), stroke_path("M14 24l5 3l4 -4l5 4l4 -3l4 2", sw=2)],
        "Slasher egg: an egg that hatches into a hatchling if not broken in time.")

    # spawner: dusty rose mound with holes.
    c = "#b5838d"
    sprite("enemies", "spawner", 60, 60, [
        path("M3 52Q3 26 14 18Q22 6 32 8Q44 8 50 20Q58 30 57 52Z", dark(c, 0.3)),
        path("M6 50Q7 28 16 21Q24 10 32 11Q42 11 47 22Q54 31 53 50Z", c, 0),
        ellipse(20, 20, 5, 3, light(c, 0.5), 0, opacity=0.8),
        ellipse(20, 38, 5, 6, "#3a1f2b", 2), ellipse(38, 32, 5, 6, "#3a1f2b", 2), ellipse(30, 20, 3.5, 4, "#3a1f2b", 2),
        ellipse(44, 44, 3.5, 4, "#3a1f2b", 2), glow_eye(38, 33, 1.5, "#ffb703"), glow_eye(20, 39, 1.5, "#ffb703")],
        "Spawner: a still mound that keeps releasing spawner offspring.")

    c = "#e5989b"
    sprite("enemies", "spawner_offspring", 32, 32, [
        ball(16, 18, 12, c), eye(16, 16, 4.5, (0, 0.2)), stroke_path("M12 25q4 2 8 0", sw=2),
        path("M10 7l2 4l-4 0z", dark(c, 0.3), 1.5), path("M22 7l2 4l-4 0z", dark(c, 0.3), 1.5)],
        "Spawner offspring: small one-eyed blob a spawner releases.")

    # tentacle: magenta tentacle rising from a dark hole.
    c = "#d64d8a"
    sprite("enemies", "tentacle", 56, 56, [
        ellipse(28, 48, 22, 7, "#1a1420", 2.5),
        path("M16 49Q14 30 22 20Q30 10 38 8Q47 7 46 15Q45 21 38 20Q32 19 30 26Q27 34 34 49Z", c, 3),
        path("M20 44Q20 30 26 22", light(c, 0.3), 3, light(c, 0.3)),
        circle(26, 40, 2.6, "#ffc2d9", 1.5), circle(25, 31, 2.3, "#ffc2d9", 1.5), circle(29, 23, 2, "#ffc2d9", 1.5),
        circle(36, 16, 1.8, "#ffc2d9", 1.5), dot_eye(42, 13, 2.3)],
        "Tentacle: rises from the floor and strikes around itself.")

    # hatchling: peach chick with the egg's shell on its head.
    c = "#ffb4a2"
    sprite("enemies", "hatchling", 36, 36, [
        ball(18, 22, 12, c), path("M6 16Q7 5 18 5Q29 5 30 16l-4 -3l-4 4l-4 -4l-4 4l-4 -4z", "#f1e3c6", 2),
        circle(13, 10, 1.8, "#9d4edd", 0), circle(23, 9, 1.5, "#9d4edd", 0),
        eye(14, 22, 3.2), eye(23, 22, 3.2), poly([(16, 27), (20, 27), (18, 31)], "#ffb703", 1.5)],
        "Hatchling: small fast creature that comes out of a slasher egg.")

    # bruiser: big slow brown brute with fists.
    c = "#8d6e63"
    sprite("enemies", "bruiser", 64, 64, [
        rect(9, 10, 46, 46, dark(c, 0.3), 16), rect(12, 12, 40, 40, c, 14, 0),
        ellipse(21, 19, 6, 3, light(c, 0.45), 0, opacity=0.8),
        circle(9, 44, 8, light(c, 0.1)), circle(55, 44, 8, light(c, 0.1)),
        line(5, 42, 11, 42, dark(c, 0.4), 1.5), line(51, 42, 57, 42, dark(c, 0.4), 1.5),
        path("M17 24h30v5h-30z", dark(c, 0.45), 2), dot_eye(25, 32, 3), dot_eye(39, 32, 3),
        path("M24 44h16", "none", 2.5), poly([(26, 44), (28, 40), (30, 44)], "#f1e3c6", 1.5),
        poly([(34, 44), (36, 40), (38, 44)], "#f1e3c6", 1.5)],
        "Bruiser: big slow melee brute that takes many hits.")

    # sniper: slim charcoal body, long barrel forward, one red lens.
    c = "#6c757d"
    sprite("enemies", "sniper", 56, 52, [
        rect(24, 20, 30, 6, "#343a40", 2, 2.5), rect(48, 18, 6, 10, "#343a40", 1, 2.5),
        ellipse(20, 28, 13, 20, dark(c, 0.3)), ellipse(18.5, 26.5, 10.5, 17.5, c, 0),
        ellipse(15, 15, 4, 2.5, light(c, 0.5), 0, opacity=0.8),
        circle(22, 22, 7, "#343a40", 2.5), circle(22, 22, 4.5, "#ff006e", 0), circle(21, 21, 1.5, "#ffffff", 0),
        line(12, 38, 26, 38, dark(c, 0.45), 2), line(12, 42, 26, 42, dark(c, 0.45), 2)],
        "Sniper: keeps its distance and shoots from a long barrel; faces +x.")

    # swarmer: small orange arrowhead, comes in hordes.
    c = "#ff7b00"
    sprite("enemies", "swarmer", 28, 28, [
        path("M26 14L5 3Q9 14 5 25Z", c, 2.5), path("M20 14L9 8Q11 14 9 20Z", light(c, 0.35), 0),
        dot_eye(14, 11, 2), dot_eye(14, 17, 2)],
        "Swarmer: small fast enemy that comes in hordes; faces +x.")

    # drifter: pale blue jellyfish with trailing tendrils.
    c = "#a2d2ff"
    sprite("enemies", "drifter", 52, 56, [
        stroke_path("M14 34q-4 8 0 14q3 4 -1 8", "#5e8fc9", 3), stroke_path("M22 36q3 8 -1 12q-3 4 1 6", "#5e8fc9", 3),
        stroke_path("M30 36q-3 8 1 12q3 4 -1 6", "#5e8fc9", 3), stroke_path("M38 34q4 8 0 14q-3 4 1 8", "#5e8fc9", 3),
        path("M4 34Q4 6 26 6Q48 6 48 34Q42 38 36 34Q31 39 26 34Q21 39 16 34Q10 38 4 34Z", c, 3),
        path("M9 28Q10 11 26 10Q38 10 42 22", light(c, 0.5), 0, opacity=0.8),
        eye(19, 24, 4, (0, 0.3)), eye(33, 24, 4, (0, 0.3))],
        "Drifter: a jellyfish that wanders toward the middle of the map.")

    # neutral tree: round green canopy over a trunk; anchor at the base.
    sprite("enemies", "tree", 72, 96, [
        ellipse(36, 90, 22, 5, "#000000", 0, opacity=0.35),
        path("M28 90q4 -12 3 -34h10q-1 22 3 34z", "#7f5539", 3), path("M33 88q2 -12 1 -30", "#9c6644", 0),
        circle(20, 46, 15, "#3a5a40"), circle(52, 46, 15, "#3a5a40"), circle(36, 28, 22, "#4f772d"),
        circle(24, 40, 12, "#4f772d", 0), circle(48, 40, 12, "#4f772d", 0), circle(36, 44, 14, "#4f772d", 0),
        circle(30, 20, 8, "#90a955", 0, opacity=0.8), circle(48, 34, 5, "#90a955", 0, opacity=0.8),
        circle(22, 46, 3, "#e63946", 1.5), circle(44, 52, 3, "#e63946", 1.5), circle(38, 26, 3, "#e63946", 1.5)],
        "Neutral tree: drops fruit when felled; stands still.", "base centre (36, 90)")

    sprite("enemies", "elite_ring", 144, 144, [
        circle(72, 72, 66, "none", 9, OUTLINE, 0.6), circle(72, 72, 66, "none", 5, "#ff5050"),
        circle(72, 72, 58, "none", 2, "#ffb703", 0.9)]
        + [poly([(x - 5, y), (x, y - 6), (x + 5, y), (x, y + 6)], "#ffd23c", 2) for x, y in ring_points(72, 72, 66, 8)],
        "Elite marker: red ring drawn under an elite (scale to its size).")


# ---------------------------------------------------------------- bosses

def make_bosses():
    # colossus: grey stone giant with glowing cracks and a small head.
    c = "#8d99ae"
    sprite("bosses", "colossus", 160, 160, [
        circle(26, 104, 22, dark(c, 0.15), 4), circle(134, 104, 22, dark(c, 0.15), 4),
        rect(28, 44, 104, 104, dark(c, 0.3), 28, 4), rect(32, 46, 96, 96, c, 24, 0),
        ellipse(52, 62, 14, 6, light(c, 0.45), 0, opacity=0.7),
        stroke_path("M50 130l14 -22l-6 -14l14 -12", "#ff9f1c", 4), stroke_path("M112 132l-10 -18l8 -16", "#ff9f1c", 4),
        rect(56, 14, 48, 40, light(c, 0.1), 12, 4), rect(62, 28, 36, 8, OUTLINE, 3, 0),
        glow_eye(70, 32, 3, "#ffb703"), glow_eye(90, 32, 3, "#ffb703"),
        stroke_path("M14 96l8 8m8 -14l-4 10", dark(c, 0.45), 3),
        stroke_path("M146 96l-8 8m-8 -14l4 10", dark(c, 0.45), 3)],
        "Colossus: huge stone giant boss with glowing cracks.")

    # croc: long green head with teeth, facing +x.
    c = "#52796f"
    teeth = [poly([(x, 71), (x + 4, 78), (x + 8, 71)], "#f8f9fa", 2) for x in range(84, 140, 10)]
    lower = [poly([(x, 87), (x + 4, 81), (x + 8, 87)], "#f8f9fa", 2) for x in range(88, 136, 10)]
    sprite("bosses", "croc", 156, 144, [
        path("M12 100Q2 70 26 50Q50 34 84 40L140 54Q152 60 148 70L80 72Z", c, 4),
        path("M20 104Q40 120 80 110L144 96Q150 90 144 86L80 88Z", dark(c, 0.15), 4),
        poly([(78, 72), (146, 70), (142, 86), (78, 89)], "#8c2f39", 0), *teeth, *lower,
        path("M12 100Q16 124 44 128Q70 130 80 110Z", dark(c, 0.25), 4),
        circle(30, 90, 20, c, 0),
        circle(56, 42, 13, c, 4), glow_eye(57, 41, 6, "#ffd60a"), path("M55 34v14", OUTLINE, 3),
        circle(136, 58, 3, OUTLINE, 0),
        *[circle(x, y, 5, dark(c, 0.3), 0) for x, y in ((28, 68), (42, 58), (24, 84), (84, 48), (100, 52))],
        ellipse(90, 46, 16, 3, light(c, 0.35), 0, opacity=0.7)],
        "Croc: boss, long-jawed green crocodile head that bites forward; faces +x.")

    # gargoyle: grey-violet stone with wings and horns.
    c = "#7d7a9a"
    sprite("bosses", "gargoyle", 152, 144, [
        path("M60 60Q30 20 4 36Q14 46 10 60Q22 60 24 76Q36 70 44 86Z", dark(c, 0.2), 4),
        path("M92 60Q122 20 148 36Q138 46 142 60Q130 60 128 76Q116 70 108 86Z", dark(c, 0.2), 4),
        stroke_path("M56 62L20 40M50 72L22 62", dark(c, 0.5), 3),
        stroke_path("M96 62L132 40M102 72L130 62", dark(c, 0.5), 3),
        ball(76, 88, 40, c, 4),
        poly([(48, 58), (38, 22), (60, 48)], "#d8d4e8", 4), poly([(104, 58), (114, 22), (92, 48)], "#d8d4e8", 4),
        path("M52 76l18 6l-2 6l-18 -6z", OUTLINE, 0), path("M100 76l-18 6l2 6l18 -6z", OUTLINE, 0),
        glow_eye(64, 90, 5, "#4cc9f0"), glow_eye(88, 90, 5, "#4cc9f0"),
        path("M60 108h32l-4 8h-24z", OUTLINE, 3), poly([(64, 108), (67, 114), (70, 108)], "#f8f9fa", 0),
        poly([(82, 108), (85, 114), (88, 108)], "#f8f9fa", 0),
        stroke_path("M50 120l10 -8M102 120l-10 -8", dark(c, 0.4), 3)],
        "Gargoyle: boss, winged stone demon with blue eyes.")

    # invoker: hooded purple caster with orbiting orbs.
    c = "#5a189a"
    orbs = [circle(x, y, 9, "#ff4d6d", 3) + circle(x - 2, y - 2, 3, "#ffc2d1", 0)
            for x, y in ring_points(68, 76, 60, 4, 0.78)]
    sprite("bosses", "invoker", 136, 136, [
        path("M28 128Q30 60 68 22Q106 60 108 128Q88 120 68 128Q48 120 28 128Z", c, 4),
        path("M40 120Q44 68 68 36Q80 52 88 80", light(c, 0.2), 0, opacity=0.6),
        path("M46 66Q68 40 90 66Q90 88 68 92Q46 88 46 66Z", "#10002b", 3),
        glow_eye(60, 70, 4, "#f72585"), glow_eye(76, 70, 4, "#f72585"),
        poly([(68, 98), (76, 108), (68, 118), (60, 108)], "#ffd60a", 3),
        stroke_path("M36 100Q24 94 20 82M100 100Q112 94 116 82", light(c, 0.1), 8),
        stroke_path("M36 100Q24 94 20 82M100 100Q112 94 116 82", c, 4)] + orbs,
        "Invoker: boss, hooded caster who summons and fires magic orbs.")

    # mantis: green, long scythe arms forward.
    c = "#55a630"
    sprite("bosses", "mantis", 152, 144, [
        ellipse(46, 96, 34, 22, dark(c, 0.15), 4), path("M20 92h52M24 104h44", "none", 3, dark(c, 0.45)),
        stroke_path("M30 112l-12 24M58 114l6 24M40 114l-8 24", OUTLINE, 4),
        ellipse(78, 70, 16, 26, c, 4),
        path("M84 60Q118 40 140 52Q126 54 120 66Q108 58 90 72Z", light(c, 0.15), 4),
        path("M84 84Q120 82 146 100Q130 100 122 110Q110 96 88 96Z", light(c, 0.15), 4),
        stroke_path("M122 62l8 -4M118 100l8 2", OUTLINE, 2.5),
        path("M72 40Q80 14 104 20Q112 32 98 44Q86 50 72 40Z", c, 4),
        ellipse(90, 26, 9, 11, "#e9ff70", 3), ellipse(92, 25, 3, 4.5, OUTLINE, 0),
        stroke_path("M82 18Q76 4 62 2M96 16Q104 4 116 4", OUTLINE, 3),
        ellipse(70, 62, 5, 10, light(c, 0.5), 0, opacity=0.7)],
        "Mantis: boss, green insect with two scythe arms; faces +x.")

    # mom: huge pink-purple blob mother with small blobs on her back.
    c = "#c05299"
    sprite("bosses", "mom", 160, 160, [
        path("M10 140Q8 40 80 30Q152 40 150 140Q150 150 140 150H20Q10 150 10 140Z", dark(c, 0.3), 4),
        path("M16 136Q16 46 78 36Q140 46 144 132Q144 142 134 142H26Q16 142 16 136Z", c, 0),
        ellipse(50, 58, 18, 8, light(c, 0.5), 0, opacity=0.7),
        ball(30, 30, 14, "#9b5de5"), dot_eye(26, 28, 2.5), dot_eye(34, 28, 2.5),
        ball(128, 26, 12, "#9b5de5"), dot_eye(125, 25, 2.2), dot_eye(132, 25, 2.2),
        ball(80, 18, 12, "#9b5de5"), dot_eye(76, 16, 2.2), dot_eye(84, 16, 2.2),
        eye(58, 84, 12, (0, 0.25)), eye(102, 84, 12, (0, 0.25)),
        path("M52 66l16 8M108 66l-16 8", "none", 4),
        path("M52 112Q80 132 108 112Q80 120 52 112Z", "#5a1030", 4),
        path("M40 150q0 8 8 8q8 0 8 -8z", dark(c, 0.3), 3), path("M104 150q0 8 8 8q8 0 8 -8z", dark(c, 0.3), 3)],
        "Mom: boss, huge slime mother that spawns slimes.")

    # monk: orange robe, bald head, bead necklace.
    c = "#e85d04"
    beads = [circle(x, y, 5, "#6f1d1b", 2) for x, y in ring_points(64, 62, 26, 12, 0.26)
             if y > 62]
    sprite("bosses", "monk", 128, 128, [
        path("M14 122Q12 70 40 54H88Q116 70 114 122Z", c, 4),
        path("M24 116Q26 78 44 62L62 120Z", light(c, 0.25), 0, opacity=0.7),
        path("M64 60L96 120", "none", 6, dark(c, 0.35)),
        ball(64, 40, 28, "#f2c9a0", 4), *beads,
        stroke_path("M48 40q6 -5 12 0M68 40q6 -5 12 0", OUTLINE, 3.5),
        stroke_path("M56 54q8 4 16 0", OUTLINE, 3), circle(64, 22, 3, "#e85d04", 0),
        circle(64, 22, 3, "none", 2)],
        "Monk: boss, calm orange-robed figure who charges and shields.")

    # predator: dark blue-black beast with yellow stripes and claws.
    c = "#2c3e63"
    sprite("bosses", "predator", 152, 136, [
        stroke_path("M12 74Q0 44 14 22", OUTLINE, 10), stroke_path("M12 74Q0 44 14 22", c, 5),
        path("M8 68Q10 30 52 26Q100 20 128 44Q150 60 146 78Q140 100 110 104Q70 116 36 108Q6 98 8 68Z", c, 4),
        stroke_path("M40 32l6 20M62 26l2 22M84 26l-2 22M104 32l-6 18M30 104l8 -16M56 112l2 -18M82 112l-2 -16",
                    "#ffd60a", 5),
        path("M108 50Q134 44 146 66Q134 70 116 66Z", light(c, 0.1), 4),
        glow_eye(112, 54, 5, "#ffd60a"), glow_eye(130, 56, 4, "#ffd60a"),
        path("M118 78l28 -4l-4 8l-4 -4l-4 6l-4 -4l-4 6l-4 -4z", "#f8f9fa", 3),
        *[poly([(x, 112), (x + 6, 130), (x + 10, 112)], "#f8f9fa", 3) for x in (30, 46, 92, 108)],
        ],
        "Predator: boss, striped night beast that hunts the players; faces +x.")

    # rhino: grey-blue, big horn forward.
    c = "#8e9aaf"
    sprite("bosses", "rhino", 160, 136, [
        *[rect(x, 106, 20, 24, dark(c, 0.2), 6, 4) for x in (26, 82)],
        path("M84 36l4 -18l10 16z", dark(c, 0.1), 3),
        ellipse(66, 76, 56, 44, dark(c, 0.3), 4), ellipse(62, 72, 51, 39, c, 0),
        ellipse(44, 50, 16, 6, light(c, 0.45), 0, opacity=0.7),
        path("M96 52Q128 44 140 64Q146 86 124 96Q104 100 96 90Z", light(c, 0.05), 4),
        poly([(126, 58), (156, 34), (138, 70)], "#f1e3c6", 4), poly([(112, 52), (124, 30), (122, 56)], "#f1e3c6", 3),
        glow_eye(110, 66, 4, "#e63946"), ellipse(132, 84, 3, 2, OUTLINE, 0),
        stroke_path("M34 70q10 -6 20 0M46 90q10 -6 20 0", dark(c, 0.45), 3)],
        "Rhino: boss, armoured rhino that charges in long straight runs; faces +x.")


# ---------------------------------------------------------------- weapons

def make_weapons():
    wood, steel = "#8a5a2b", "#dfe6ec"
    sprite("weapons", "knife", 48, 20, [
        rect(2, 7, 15, 6, wood, 2, 2.5), line(6, 8, 6, 12, dark(wood, 0.35), 1.5),
        line(11, 8, 11, 12, dark(wood, 0.35), 1.5),
        rect(16, 3, 4, 14, "#9aa5b1", 1, 2.5), path("M20 6H38L46 10L38 14H20Z", steel, 2.5),
        line(22, 9, 38, 9, "#ffffff", 1.5)],
        "Knife held by a player: grip at the left, blade to +x.", "grip (6, 10)")
    sprite("weapons", "mace", 48, 20, [
        rect(2, 7.5, 30, 5, wood, 2, 2.5), rect(2, 7, 6, 6, dark(wood, 0.3), 1, 2),
        poly(star_points(38, 10, 9.5, 5.5, 8), "#6c757d", 2.5), circle(38, 10, 6, "#9aa5b1", 2),
        circle(36.5, 8.5, 1.8, "#ffffff", 0)],
        "Mace held by a player: grip at the left, spiked head to +x.", "grip (5, 10)")
    sprite("weapons", "wrench", 48, 20, [
        rect(2, 7, 30, 6, "#9aa5b1", 3, 2.5), rect(4, 7.5, 14, 5, "#d62828", 2, 0),
        path("M30 5Q34 1 40 2L36 7L40 12L46 9Q47 16 40 18Q34 19 30 15Z", "#9aa5b1", 2.5),
        line(22, 9, 30, 9, "#dfe6ec", 1.5)],
        "Wrench held by a player: grip at the left, open jaw to +x.", "grip (8, 10)")
    sprite("weapons", "crossbow", 48, 20, [
        rect(2, 7, 34, 6, wood, 2, 2.5), path("M32 2Q40 10 32 18", "none", 4, "#5e3c25"),
        line(31, 3, 22, 10, "#dfe6ec", 1.2), line(31, 17, 22, 10, "#dfe6ec", 1.2),
        line(20, 10, 44, 10, OUTLINE, 2.5), poly([(42, 7.5), (47, 10), (42, 12.5)], "#9aa5b1", 1.5),
        rect(8, 12, 5, 6, dark(wood, 0.3), 1, 2)],
        "Crossbow held by a player: stock at the left, bolt to +x.", "grip (10, 10)")
    sprite("weapons", "pistol", 48, 20, [
        path("M6 9L14 9L16 18L8 18Z", "#3a3a44", 2.5), rect(6, 3, 36, 8, "#5b6670", 2, 2.5),
        rect(38, 4.5, 8, 5, "#3a3a44", 1, 2), rect(12, 11, 8, 3, "#3a3a44", 1, 1.5),
        line(10, 5.5, 36, 5.5, "#9aa5b1", 1.5), circle(43, 7, 1.2, OUTLINE, 0)],
        "Pistol held by a player: grip at the left, muzzle at (46, 7).", "grip (11, 13)")
    sprite("weapons", "wand", 48, 20, [
        rect(2, 8, 34, 4, wood, 2, 2.5), rect(4, 7, 8, 6, "#5e3c25", 2, 2),
        circle(40, 10, 8, "#ffb400", 0, opacity=0.35), circle(40, 10, 5.5, "#ffd23c", 2.5),
        circle(38.5, 8.5, 1.8, "#ffffff", 0)],
        "Wand held by a player: grip at the left, glowing tip at (40, 10).", "grip (8, 10)")


# ---------------------------------------------------------------- projectiles

def make_projectiles():
    sprite("projectiles", "bullet", 14, 6, [
        path("M1 1H9Q13 1 13 3Q13 5 9 5H1Z", "#ffe066", 2), line(3, 2.5, 9, 2.5, "#fff8d6", 1)],
        "Players' bullet (pistol, turrets); points +x.")
    sprite("projectiles", "enemy_projectile", 18, 18, [
        circle(9, 9, 7.5, "#ff2e63", 2.5), circle(9, 9, 3.5, "#ffd1dc", 0), circle(7.5, 7.5, 1.2, "#ffffff", 0)],
        "Enemies' shot: magenta-red ball with a pale core, unlike every player projectile.")
    sprite("projectiles", "bolt", 24, 8, [
        line(3, 4, 18, 4, "#8a5a2b", 2.5), path("M1 1L6 4L1 7", "none", 2, "#dfe6ec"),
        poly([(17, 1), (23, 4), (17, 7)], "#9aa5b1", 1.5)],
        "Crossbow bolt; points +x.")
    sprite("projectiles", "wand_orb", 16, 16, [
        circle(8, 8, 7.5, "#4cc9f0", 0, opacity=0.35), circle(8, 8, 5, "#8ee8ff", 2), circle(7, 7, 2, "#ffffff", 0)],
        "Wand's orb: cyan glowing ball.")
    sprite("projectiles", "fireball", 24, 24, [
        path("M23 12Q23 19 16 20Q8 20 1 12Q8 4 16 4Q23 5 23 12Z", "#ff6d00", 2),
        path("M21 12Q21 17 16 17Q10 17 6 12Q10 7 16 7Q21 7 21 12Z", "#ffb703", 0),
        circle(17, 12, 3, "#fff3b0", 0)],
        "Fireball: elemental burning shot with a tail; points +x.")
    sprite("projectiles", "taser", 20, 20, [
        stroke_path("M1 10L5 5L8 14L12 5L15 14L19 10", "#1e1e24", 4.5),
        stroke_path("M1 10L5 5L8 14L12 5L15 14L19 10", "#7df9ff", 2), circle(19, 10, 1.5, "#ffffff", 0)],
        "Taser: electric spark; points +x.")
    sprite("projectiles", "accelerator", 20, 20, [
        line(1, 6, 8, 6, "#b8f35a", 2, 0.7), line(1, 14, 8, 14, "#b8f35a", 2, 0.7),
        circle(13, 10, 6.5, "#b8f35a", 2), circle(13, 10, 3, "#f4ffd6", 0)],
        "Accelerator shot: lime energy ball that speeds up; points +x.")
    sprite("projectiles", "rotating_orb", 20, 20, [
        poly(star_points(10, 10, 9.5, 6, 6), "#e01e37", 2), circle(10, 10, 5, "#f72585", 1.5),
        circle(9, 9, 1.5, "#ffd1dc", 0)],
        "Enemies' rotating orb for ring and pivot attacks: crimson spiked ball.")


# ---------------------------------------------------------------- effects

def make_effects():
    sprite("effects", "explosion", 128, 128, [
        radial("explosion_glow", [(0, "#ffb703", 0.6), (1, "#ff6d00", 0)]),
        circle(64, 64, 63, "url(#explosion_glow)", 0),
        poly(star_points(64, 64, 60, 38, 11, 0.1), "#ff6d00", 3),
        poly(star_points(64, 64, 44, 28, 9, 0.4), "#ffb703", 0),
        poly(star_points(64, 64, 28, 18, 7, 0.2), "#fff3b0", 0),
        circle(64, 64, 10, "#ffffff", 0),
        circle(24, 30, 7, "#6c6c78", 2.5, opacity=0.9), circle(104, 96, 6, "#6c6c78", 2.5, opacity=0.9),
        circle(100, 26, 4, "#6c6c78", 2, opacity=0.9)],
        "Explosion burst (scale it to the blast's radius).")
    sprite("effects", "smoke_puff", 32, 32, [
        circle(12, 18, 8, "#8d8d99", 2, "#4a4a55", 0.85), circle(21, 19, 8, "#8d8d99", 2, "#4a4a55", 0.85),
        circle(16, 11, 8, "#a8a8b3", 2, "#4a4a55", 0.85), circle(14, 10, 3, "#d0d0d8", 0, opacity=0.8)],
        "Grey smoke puff.")
    sprite("effects", "hit_spark", 24, 24, [
        poly(star_points(12, 12, 11.5, 3.5, 4, 0.0), "#ffffff", 1.5),
        poly(star_points(12, 12, 7, 2.5, 4, 0.785), "#fff3b0", 0)],
        "Hit spark where a hit lands.")
    sprite("effects", "burn_flame", 16, 16, [
        path("M8 15Q2 14 3 9Q4 6 6 2Q7 6 9 6Q10 3 11 2Q14 6 13 10Q13 14 8 15Z", "#ff6d00", 1.5),
        path("M8 14Q5 13 6 10Q7 8 8 6Q10 9 10 11Q10 14 8 14Z", "#ffd23c", 0)],
        "Small flame on a burning enemy.")
    sprite("effects", "running_smoke", 12, 12, [
        circle(6, 6, 5, "#b0b0ba", 1.5, "#5c5c6a", 0.8), circle(5, 5, 1.8, "#e0e0e6", 0, opacity=0.8)],
        "Small dust puff at a running player's feet.")
    sprite("effects", "birth_marker", 48, 48, [
        circle(24, 24, 20, "none", 6, OUTLINE, 0.7), circle(24, 24, 20, "none", 3, "#ffffff"),
        path("M17 13L24 20L31 13L35 17L28 24L35 31L31 35L24 28L17 35L13 31L20 24L13 17Z", "#ffffff", 2)],
        "Marker where an enemy is about to appear; white so it can be tinted per kind.")
    sprite("effects", "gold_burst_particle", 6, 6, [
        poly([(3, 0.5), (5.5, 3), (3, 5.5), (0.5, 3)], "#ffd23c", 1, "#7a5200")],
        "Gold speck flying out of a picked-up material or a gold burst.")


# ---------------------------------------------------------------- pickups

GOLD = ["#ffd23c", "#f4a300", "#ffb627", "#e09f3e", "#fcbf49", "#ffc300", "#f77f00", "#ffdd57", "#e9a23b",
        "#ffcb47", "#d98e04"]


def make_pickups():
    shapes = []
    # 1 round nugget
    c = GOLD[0]
    shapes.append((20, 20, [path("M3 12Q2 5 9 3Q16 2 18 8Q19 16 11 18Q4 18 3 12Z", c, 2),
                            ellipse(8, 7, 3, 2, light(c, 0.6), 0), circle(13, 13, 1.5, dark(c, 0.25), 0)]))
    # 2 hexagon gem
    c = GOLD[1]
    shapes.append((22, 22, [poly(ring_points(11, 11, 9.5, 6, 0.52), c, 2),
                            poly(ring_points(11, 11, 5, 6, 0.52), light(c, 0.45), 0), circle(9, 8, 1.3, "#ffffff", 0)]))
    # 3 coin
    c = GOLD[2]
    shapes.append((20, 20, [circle(10, 10, 8.5, c, 2), circle(10, 10, 5, "none", 1.5, dark(c, 0.3)),
                            rect(9, 7, 2, 6, dark(c, 0.3), 0, 0), ellipse(7, 6, 2, 1.2, "#ffffff", 0, opacity=0.8)]))
    # 4 diamond
    c = GOLD[3]
    shapes.append((22, 24, [poly([(11, 1.5), (20, 9), (11, 22.5), (2, 9)], c, 2),
                            poly([(11, 1.5), (20, 9), (2, 9)], light(c, 0.45), 0),
                            line(2.5, 9, 19.5, 9, OUTLINE, 1.2), circle(8, 6, 1.3, "#ffffff", 0)]))
    # 5 triangle shard
    c = GOLD[4]
    shapes.append((22, 20, [poly([(11, 2), (20.5, 18), (1.5, 18)], c, 2), poly([(11, 5), (15, 12), (7, 12)],
                            light(c, 0.5), 0)]))
    # 6 twin nuggets
    c = GOLD[5]
    shapes.append((24, 20, [circle(8, 12, 6.5, c, 2), circle(16, 8, 6, light(c, 0.1), 2),
                            circle(14.5, 6, 1.8, "#ffffff", 0, opacity=0.9), circle(6.5, 10.5, 1.5, light(c, 0.6), 0)]))
    # 7 ingot bar
    c = GOLD[6]
    shapes.append((26, 18,
                   [poly([(5, 4), (21, 4), (24.5, 15), (1.5, 15)], c, 2), rect(7, 6, 12, 3, light(c, 0.4), 0, 0)]))
    # 8 amber teardrop
    c = GOLD[7]
    shapes.append((20, 24, [path("M10 2Q18 12 17 16Q16 22 10 22Q4 22 3 16Q2 12 10 2Z", c, 2),
                            ellipse(8, 14, 2, 3, "#ffffff", 0, opacity=0.7), circle(12, 17, 1.5, dark(c, 0.3), 0)]))
    # 9 star gem
    c = GOLD[8]
    shapes.append((24, 24, [poly(star_points(12, 12, 11, 5, 5, -1.5708), c, 2),
                            circle(12, 12, 3, light(c, 0.5), 0)]))
    # 10 octagon cut
    c = GOLD[9]
    shapes.append((22, 22, [poly(ring_points(11, 11, 9.5, 8, 0.39), c, 2), rect(7, 7, 8, 8, light(c, 0.45), 1, 1.2),
                            circle(9, 9, 1.2, "#ffffff", 0)]))
    # 11 crystal pillar
    c = GOLD[10]
    shapes.append((18, 26, [poly([(9, 1.5), (15, 6), (15, 20), (9, 24.5), (3, 20), (3, 6)], c, 2),
                            poly([(9, 1.5), (15, 6), (9, 9), (3, 6)], light(c, 0.5), 0),
                            line(9, 9, 9, 24, dark(c, 0.3), 1.2)]))
    for index, (w, h, body) in enumerate(shapes):
        sprite("pickups", "material_%02d" % (index + 1), w, h, body,
               "Material (gold) dropped by enemies, look %d of 11; pick one per drop." % (index + 1))

    sprite("pickups", "gold_bag", 40, 40, [
        path("M8 34Q4 20 14 14L12 8Q20 10 28 8L26 14Q36 20 32 34Q30 38 20 38Q10 38 8 34Z", "#c68b3a", 2.5),
        rect(13, 12, 14, 4, "#7f5539", 2, 2), circle(13, 10, 3.5, "#ffd23c", 1.5), circle(26, 9, 3.2, "#ffd23c", 1.5),
        circle(20, 7, 3.5, "#ffc300", 1.5), path("M15 24h10l-2 8h-6z", "#ffd23c", 1.5),
        ellipse(14, 22, 2.5, 4, light("#c68b3a", 0.4), 0)],
        "Bag of materials (a big gold drop or the bank's collected gold).")
    sprite("pickups", "crate", 36, 36, [
        rect(3, 5, 30, 28, "#a0683b", 3, 3), line(4, 14, 32, 14, dark("#a0683b", 0.4), 2),
        line(4, 24, 32, 24, dark("#a0683b", 0.4), 2), line(6, 8, 30, 30, dark("#a0683b", 0.35), 3),
        rect(3, 5, 6, 6, "#9aa5b1", 1, 2), rect(27, 5, 6, 6, "#9aa5b1", 1, 2), rect(3, 27, 6, 6, "#9aa5b1", 1, 2),
        rect(27, 27, 6, 6, "#9aa5b1", 1, 2), rect(15, 15, 6, 8, "#ffd23c", 1, 2)],
        "Loot crate: opens into an item when picked up.")
    sprite("pickups", "fruit", 24, 24, [
        path("M12 7Q6 3 3 9Q1 16 7 21Q10 23 12 21Q14 23 17 21Q23 16 21 9Q18 3 12 7Z", "#e63946", 2),
        ellipse(7, 11, 2, 3, "#ffb3ba", 0, opacity=0.9), line(12, 7, 13, 2, "#5e3c25", 2),
        path("M13 4Q17 0 21 3Q17 6 13 4Z", "#52b788", 1.5)],
        "Fruit: heals when picked up; trees and some enemies drop it.")


# ---------------------------------------------------------------- structures

METAL = "#9aa5b1"


def turret_base(size, color=METAL):
    half = size / 2
    return [circle(half, half + 2, half - 4.5, dark(color, 0.35)),
            poly(ring_points(half, half + 2, half - 8.5, 8, 0.39), dark(color, 0.15), 2)]


def make_structures():
    s = 56
    sprite("structures", "turret", s, s, turret_base(s) + [
        rect(28, 21, 24, 8, "#5b6670", 2, 2.5), rect(48, 20, 5, 10, "#3a3a44", 1, 2),
        circle(28, 28, 11, METAL), circle(26, 26, 4, light(METAL, 0.5), 0), circle(28, 28, 3, "#3d7bd9", 1.5)],
        "Turret: shoots bullets at the nearest enemy; barrel points +x (rotate the top).")
    sprite("structures", "turret_rocket", 60, 60, turret_base(60) + [
        rect(18, 18, 28, 22, "#5b6670", 4, 3), rect(40, 19, 16, 8, "#d62828", 2, 2.5),
        rect(40, 31, 16, 8, "#d62828", 2, 2.5),
        poly([(56, 19), (59, 23), (56, 27)], "#f1faee", 1.5), poly([(56, 31), (59, 35), (56, 39)], "#f1faee", 1.5),
        rect(22, 22, 10, 4, "#ffd23c", 1, 1.5)],
        "Rocket turret: fires exploding rockets; launcher points +x.")
    sprite("structures", "turret_laser", 56, 56, turret_base(56) + [
        rect(28, 24, 22, 8, "#5b6670", 2, 2.5), circle(50, 28, 5, "#4cc9f0", 2.5), circle(50, 28, 2, "#ffffff", 0),
        poly(ring_points(28, 28, 12, 6), "#e0e1dd", 3), circle(28, 28, 5, "#4cc9f0", 2)],
        "Laser turret: fires a piercing beam from its lens at (50, 28); points +x.")
    sprite("structures", "turret_healing", 56, 56, turret_base(56, "#b7e4c7") + [
        circle(28, 28, 13, "#f1faee"), path("M25 19h6v6h6v6h-6v6h-6v-6h-6v-6h6z", "#2d9e4a", 1.5),
        circle(28, 28, 22, "none", 2, "#7bd389", 0.6)],
        "Healing turret: heals the players near it.")
    sprite("structures", "turret_flame", 56, 56, turret_base(56) + [
        rect(28, 23, 18, 10, "#5b6670", 2, 2.5), path("M46 22L54 19V37L46 34Z", "#3a3a44", 2.5),
        circle(24, 28, 11, "#f77f00"), rect(19, 22, 10, 4, "#ffd23c", 1, 1.5), circle(24, 31, 3, "#d62828", 1.5)],
        "Flame turret: sprays fire in a cone from its nozzle; points +x.")
    sprite("structures", "garden", 64, 64, [
        ellipse(32, 36, 28, 22, "#6f4e37"), ellipse(32, 36, 22, 16, "#5a3e2b", 0),
        *[stroke_path("M%d %dq-2 -8 0 -14" % (x, y), "#2d6a4f", 2.5) for x,
          y in ((20, 40), (32, 46), (44, 40), (32, 32))],
        *[group(ellipse(0, 0, 4, 2.5, "#74c69d", 1.5), "translate(%d %d) rotate(%d)" % (x, y, a))
          for x, y, a in ((17, 28, -40), (23, 30, 30), (29, 34, -40), (35, 36, 30), (41, 28, -40), (47, 30, 30),
                          (29, 20, -40), (35, 22, 30))],
        circle(32, 44, 3, "#e63946", 1.5)],
        "Garden: a planted plot that grows fruit over time.")
    sprite("structures", "wandering_bot", 56, 56, [
        ellipse(28, 48, 16, 5, "#000000", 0, opacity=0.3), rect(12, 40, 10, 8, "#3a3a44", 3, 2.5),
        rect(34, 40, 10, 8, "#3a3a44", 3, 2.5), rect(10, 16, 36, 28, METAL, 10, 3),
        rect(15, 21, 26, 13, "#1b263b", 5, 2), circle(23, 27, 3, "#7df9ff", 0), circle(33, 27, 3, "#7df9ff", 0),
        line(28, 16, 28, 7, OUTLINE, 2.5), circle(28, 6, 3.5, "#ffd23c", 2), rect(18, 37, 20, 3, "#3d7bd9", 1, 0)],
        "Wandering bot: a friendly robot that wanders and picks up or fights.")
    sprite("structures", "landmine", 28, 28, [
        ellipse(14, 15, 12, 10, "#5b6670", 2.5), ellipse(14, 13, 8, 6, "#7a8590", 0),
        circle(14, 13, 3.5, "#e63946", 1.5), circle(13, 12, 1.2, "#ffd1dc", 0),
        line(4, 17, 7, 17, OUTLINE, 1.5), line(21, 17, 24, 17, OUTLINE, 1.5)],
        "Landmine: explodes when an enemy steps on it.")
    sprite("structures", "landmine_pressed", 28, 28, [
        ellipse(14, 16, 12, 9, "#5b6670", 2.5), ellipse(14, 15.5, 8, 4.5, "#48525c", 0),
        circle(14, 15.5, 3.5, "#ffd23c", 1.5), circle(13, 14.5, 1.2, "#fff3b0", 0),
        line(4, 18, 7, 18, OUTLINE, 1.5), line(21, 18, 24, 18, OUTLINE, 1.5)],
        "Landmine pressed down by a body: its light turns yellow; it goes off when the body steps off.")
    sprite("structures", "curse_glow", 32, 32, [
        radial("curse_glow", [(0, "#c77dff", 0.9), (0.6, "#7b2cbf", 0.45), (1, "#3c096c", 0)]),
        circle(16, 16, 15, "url(#curse_glow)", 0), circle(11, 12, 1.6, "#e0aaff", 0),
        circle(21, 9, 1.2, "#e0aaff", 0), circle(19, 21, 1.4, "#e0aaff", 0)],
        "Purple glow shown under the muzzle of a cursed structure.")
    for level, size in enumerate((48, 56, 64, 72), start=1):
        half = size / 2
        head = 9 + level * 2
        body = turret_base(size, "#c9a227")
        for barrel in range(min(level, 3)):
            offset = (barrel - (min(level, 3) - 1) / 2) * 7
            body.append(rect(half, half - 3 + offset, half - 3, 6, "#5b6670", 2, 2.5))
        if level == 4:
            body.append(rect(half - head - 2, half - head - 2, (head + 2) * 2, (head + 2) * 2, "#8a6d1a", 6, 3))
        body += [circle(half, half, head, "#e9c46a"), circle(half - head * 0.35, half - head * 0.35, head * 0.3,
                                                              light("#e9c46a", 0.6), 0),
                 circle(half, half, 3 + level * 0.6, "#3d7bd9", 1.5)]
        for stud in range(level):
            x, y = ring_points(half, half, head - 3.5, max(level, 1), 2.4)[stud]
            body.append(circle(x, y, 1.6, dark("#e9c46a", 0.4), 0))
        sprite("structures", "builder_turret_%d" % level, size, size, body,
               "Builder's turret at level %d (%d barrel%s); points +x." % (
                   level, min(level, 3), "" if level == 1 else "s") + (" Armoured." if level == 4 else ""))
    sprite("structures", "muzzle_flash", 20, 20, [
        poly([(1, 6), (12, 7), (19, 10), (12, 13), (1, 14), (6, 10)], "#ffb703", 1.5, "#8a4b00"),
        poly([(5, 8.5), (13, 9), (16, 10), (13, 11), (5, 11.5)], "#fff3b0", 0)],
        "Muzzle flash at a barrel's end; points +x, anchor at its left end.", "left middle (1, 10)")


# ---------------------------------------------------------------- floor

# The floors' base colours are the backgrounds' colours (background_colors.json)
# and their details stay within a few shades of it so sprites read on top.
FLOORS = [
    ("ash", "#2b2b33", "#3e3e48", "#70707c"),
    ("moss", "#2b3330", "#3a4a3e", "#5f8a58"),
    ("sand", "#33302b", "#4a4438", "#8a7a52"),
]


def make_floor():
    for name, base, detail, tuft in FLOORS:
        tiles = []
        for index in range(4):
            x = index * 64
            cell = [rect(x, 0, 64, 64, base, 0, 0),
                    circle(x + 14, 20, 1.2, light(base, 0.06), 0), circle(x + 46, 12, 1, light(base, 0.06), 0),
                    circle(x + 38, 50, 1.3, dark(base, 0.15), 0), circle(x + 20, 44, 1, light(base, 0.05), 0)]
            if index == 1:
                cell.append(stroke_path("M%d 18l8 7l-2 9l9 6l5 12M%d 34l-7 3" % (x + 14, x + 28), dark(base, 0.35),
                                        1.6))
                cell.append(stroke_path("M%d 40l6 -5l7 2" % (x + 40), dark(base, 0.3), 1.2))
            elif index == 2:
                for px, py, rx, ry in ((18, 22, 3.5, 2.5), (25, 26, 2.2, 1.6), (42, 40, 4, 3), (36, 46, 2, 1.5),
                                       (47, 20, 2.5, 2)):
                    cell.append(ellipse(x + px, py + 1, rx, ry, dark(base, 0.35), 0))
                    cell.append(ellipse(x + px, py, rx, ry, detail, 0))
            elif index == 3:
                for dx, height, turn in ((-6, 10, -25), (-2, 13, -8), (2, 14, 6), (6, 10, 25), (9, 7, 40)):
                    cell.append(stroke_path("M%s 42q%s -%d %s -%d" % (num(x + 32 + dx / 2), num(dx / 3), height // 2,
                                                                       num(dx * 0.8), height), tuft, 2, opacity=0.7))
                cell.append(ellipse(x + 32, 43, 9, 2.5, dark(base, 0.25), 0))
            tiles += cell
        sprite("floor", name + "_tiles", 256, 64, tiles,
               "Floor tiles of the %s background: four 64 x 64 tiles in a row: plain, cracks, pebbles, "
               "a tuft; use the plain one mostly." % name.capitalize(), "top left")
    sprite("floor", "floor_edge", 64, 64, [
        rect(0, 0, 64, 64, "#5a5a66", 0, 0), rect(0, 0, 64, 14, "#c8c8d0", 0, 0), rect(0, 14, 64, 4, OUTLINE, 0, 0),
        *[rect(x, 2, 12, 10, "#e6e6ec", 2, 0) for x in (2, 18, 34, 50)],
        rect(0, 18, 64, 46, "#4a4a55", 0, 0)],
        "Border tile of the map: the wall runs along the top (rotate it for the other sides); "
        "light grey so it can be tinted with the background's outline colour.", "top left")


# ---------------------------------------------------------------- readme and sheet

def write_readme():
    lines = ["# In-world sprites", "",
             "Written by `tools/make_art.py` (run it again to rewrite them; edit the script, not the files).",
             "Every size is the in-game size in pixels: draw the sprite 1:1. The anchor is the sprite's centre",
             "unless the table says otherwise. Sprites that face a direction face +x (right); flip or rotate them.",
             "Outlines are dark (#1e1e24) so each sprite reads on every floor. A file's content path is",
             "`art/entities/<folder>/<file>`, for example `art/entities/enemies/slime.svg`.", "",
             "A player is drawn from the bottom up, offsets from the body sprite's centre: `players/shadow.svg`",
             "centred 26 px below it, one of the legs (`legs.svg` standing, `legs_walk_1.svg` and `legs_walk_2.svg`",
             "in turn while moving) centred 22 px below it, then `<character>_body.svg`; `highlight.svg` goes under",
             "all of them, centred 5 px below, when the player is highlighted. The round part of every body is",
             "centred 5 px below the body sprite's centre; hats and horns use the space above it. Weapons float",
             "around the player with their grip (see the anchors) toward the player.", ""]
    folder = None
    for entry in WRITTEN:
        if entry[0] != folder:
            folder = entry[0]
            lines += ["## %s/" % folder, "", "| file | size (px) | anchor | for |", "|---|---|---|---|"]
        _, name, width, height, anchor, purpose, _ = entry
        lines.append("| `%s/%s` | %d x %d | %s | %s |" % (folder, name, width, height, anchor, purpose))
        nxt = WRITTEN.index(entry) + 1
        if nxt == len(WRITTEN) or WRITTEN[nxt][0] != folder:
            lines.append("")
    with open(os.path.join(ROOT, "README.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def write_sheet(target):
    """A contact sheet of every sprite on the three floors' colours, for looking at them."""
    columns, cell = 8, 176
    rows = (len(WRITTEN) + columns - 1) // columns
    parts = []
    for index, (_, name, width, height, _, _, body) in enumerate(WRITTEN):
        col, row = index % columns, index // columns
        x, y = col * cell, row * cell
        floor = FLOORS[(col + row) % 3][1]
        parts.append(rect(x, y, cell, cell, floor, 0, 0))
        scale = min(1.0, (cell - 8) / max(width, height))
        ox = x + (cell - width * scale) / 2
        oy = y + (cell - height * scale) / 2
        parts.append('<svg x="%s" y="%s" width="%s" height="%s" viewBox="0 0 %d %d">%s</svg>' % (
            num(ox), num(oy), num(width * scale), num(height * scale), width, height, body))
    with open(target, "w", encoding="utf-8") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>\n' % (
            columns * cell, rows * cell, "".join(parts)))


def main():
    make_players()
    make_enemies()
    make_bosses()
    make_weapons()
    make_projectiles()
    make_effects()
    make_pickups()
    make_structures()
    make_floor()
    write_readme()
    if len(sys.argv) == 3 and sys.argv[1] == "--sheet":
        write_sheet(sys.argv[2])
    print("%d sprites written to %s" % (len(WRITTEN), os.path.normpath(ROOT)))


if __name__ == "__main__":
    main()
