"""Machine art: arcade cabinets by level, consoles by name, VR rigs by level, the damage and hack
overlays. Each animated state has two frames that differ in the screen's picture."""

from svg import circle, doc, ellipse, line, path, poly, rect, star

ARCADE_COLOURS = ["E63946", "F77F00", "2A9D8F", "3A86FF", "FFB703"]
CONSOLE_COLOURS = ["E63946", "3A86FF", "06D6A0", "9B5DE5", "F77F00", "FF006E"]
VR_COLOURS = ["8D99AE", "4CC9F0", "4361EE", "7209B7", "F72585", "FFB703"]
NEON_LIGHTS = ["FF4D9D", "FFD166", "4CC9F0", "06D6A0"]
SCREEN_A = ["4CC9F0", "80FFDB", "FFD166", "F72585", "B5179E", "06D6A0"]


def _screen_art(x, y, w, h, frame, seed):
    """A tiny game on the screen: a ship and stars, shifting between the two frames."""
    parts = [rect(x, y, w, h, "10002B", 6)]
    shift = 6 if frame == 2 else 0
    colour = SCREEN_A[seed % len(SCREEN_A)]
    parts.append(circle(x + w * 0.25 + shift, y + h * 0.3, 3, "FFFFFF"))
    parts.append(circle(x + w * 0.75 - shift, y + h * 0.45, 2.5, "FFFFFF"))
    parts.append(poly([(x + w / 2 - 10 + shift, y + h - 12), (x + w / 2 + shift, y + h - 30),
                       (x + w / 2 + 10 + shift, y + h - 12)], colour))
    parts.append(rect(x + w * 0.3 - shift, y + h * 0.15, 14, 8, "FF5D8F", 3))
    return parts


def _marquee_bulbs(y, left, right, frame, colours):
    return [circle(x, y, 4, colours[(i + frame) % len(colours)]) for i, x in enumerate(range(left, right + 1, 16))]


def arcade_cabinet(level, frame):
    """180 x 250, level 1-5; 0 for the locked cabinet. Each level adds to the one before: side art,
    marquee lights, a second player's controls, neon edges, and a golden finish with a crown."""
    locked = level == 0
    body = "9A9A9A" if locked else ARCADE_COLOURS[level - 1]
    edge = "FFFFFF" if level == 5 else "00000033"
    parts = [ellipse(90, 244, 80, 8, "000000", opacity=0.25)]
    if level >= 4:
        glow = "4CC9F0" if level == 4 else "FFE066"
        parts.append(path("M26 56 L154 56 L166 244 L14 244 Z", glow, opacity=0.45 if frame == 1 else 0.7))
    parts += [path("M30 60 L150 60 L160 240 L20 240 Z", body, edge, 3)]
    if level >= 2:
        parts += [poly([(24, 200), (40, 150), (48, 150), (32, 200)], "FFFFFF", opacity=0.5),
                  poly([(156, 200), (140, 150), (132, 150), (148, 200)], "FFFFFF", opacity=0.5)]
    if level >= 3:
        parts += [line([(30, 60), (20, 240)], "E0E0E0", 5), line([(150, 60), (160, 240)], "E0E0E0", 5)]
    parts += [rect(24, 16, 132, 46, "2B2D42", 10),
              rect(34, 24, 112, 30, "FFFFFF" if locked else ("FFE066" if level < 5 else "FFF3B0"), 8, opacity=0.9),
              rect(38, 70, 104, 84, "1B1B2F", 8)]
    if locked:
        parts += [rect(44, 76, 92, 72, "3A3A4A", 6), rect(74, 104, 32, 26, "C8C8C8", 4),
                  path("M80 104 L80 94 Q90 82 100 94 L100 104", None, "C8C8C8", 5)]
    else:
        parts += _screen_art(44, 76, 92, 72, frame, level)
        first = 90 - 9.5 * (level - 1)
        for i in range(level):
            parts.append(star(first + i * 19, 39, 8, "E63946" if frame == 1 else "FF7B00"))
        if level >= 2:
            parts += _marquee_bulbs(20, 32, 148, frame, ["FF4D9D", "FFD166", "4CC9F0"])
        if level >= 4:
            parts += [rect(26, 24, 8, 30, "1B1B2F", 3), rect(146, 24, 8, 30, "1B1B2F", 3)]
        if level == 5:
            parts.append(poly([(72, 16), (76, 2), (84, 10), (90, 0), (96, 10), (104, 2), (108, 16)], "FFD166", "B08900", 2))
    panel = "2B2D42" if level < 3 else "1B1B2F"
    parts += [path("M26 160 L154 160 L162 186 L18 186 Z", panel)]
    if level >= 3 and not locked:
        # Two players: a stick and two buttons each.
        for x0 in (36, 100):
            parts += [line([(x0 + 8, 176), (x0 + 8, 164)], "DDDDDD", 5), circle(x0 + 8, 162, 6, "E63946"),
                      circle(x0 + 26, 172, 5, "4CC9F0"), circle(x0 + 40, 170, 5, "FFD166")]
    else:
        parts += [circle(60, 172, 8, "FF4D6D"), circle(84, 170, 6, "4CC9F0"), circle(104, 170, 6, "FFD166"),
                  line([(130, 176), (130, 164)], "DDDDDD", 5), circle(130, 162, 6, "E63946")]
    parts += [rect(78, 204, 24, 18, "1B1B2F", 4), rect(84, 210, 12, 4, "FFD166")]
    if level == 5:
        parts += [rect(24, 228, 132, 8, "FF4D9D", 4), rect(24, 228, 44, 8, "FFD166", 4), rect(112, 228, 44, 8, "4CC9F0", 4),
                  star(22, 100, 8, "FFFFFF"), star(160, 130, 7, "FFFFFF")]
    return doc(180, 250, *parts)


def _crt(x, y, w, h, shell, frame, number, knobs=False):
    """A boxy tube television: a shell, a rounded screen and, on wide ones, a knob panel."""
    screen_w = w - (38 if knobs else 16)
    parts = [rect(x, y, w, h, shell, 14, "00000044", 3), rect(x + 8, y + 8, screen_w, h - 16, "10002B", 16)]
    parts += _screen_art(x + 14, y + 12, screen_w - 12, h - 24, frame, number)
    if knobs:
        parts += [circle(x + w - 15, y + 24, 7, "3A2E2A"), circle(x + w - 15, y + 46, 7, "3A2E2A"),
                  rect(x + w - 24, y + 60, 18, 20, "3A2E2A", 3, opacity=0.6)]
    return parts


def _flat(x, y, w, h, bezel, frame, number):
    return ([rect(x, y, w, h, bezel, 6), rect(x + 5, y + 5, w - 10, h - 12, "10002B", 3)] +
            _screen_art(x + 8, y + 8, w - 16, h - 18, frame, number))


def console(number, frame):
    """190 x 150: the television and console of one of the six sets, 0 for the locked one. The sets
    rise in class: a little tube set, a wooden tube set, a slim flat screen, a wide one with speakers,
    a big screen with a sound bar and glow, and a curved giant with a light strip."""
    if number == 0:
        return doc(190, 150, ellipse(95, 146, 88, 7, "000000", opacity=0.2), rect(14, 110, 162, 36, "8B8B8B", 8),
                   rect(20, 8, 150, 96, "2B2D42", 10), rect(28, 16, 134, 80, "3A3A4A", 6),
                   rect(80, 44, 30, 24, "C8C8C8", 4), path("M85 44 L85 36 Q95 24 105 36 L105 44", None, "C8C8C8", 5),
                   rect(86, 104, 18, 8, "1B1B1B"))
    colour = CONSOLE_COLOURS[(number - 1) % len(CONSOLE_COLOURS)]
    parts = [ellipse(95, 146, 88, 7, "000000", opacity=0.2)]
    if number == 1:
        parts += [rect(44, 112, 102, 30, "A47148", 6), rect(52, 138, 8, 10, "7A4E2D"), rect(130, 138, 8, 10, "7A4E2D"),
                  line([(80, 30), (66, 4)], "8D99AE", 3), line([(110, 30), (124, 4)], "8D99AE", 3)]
        parts += _crt(46, 28, 98, 84, "CFC6B8", frame, number)
        parts += [rect(56, 118, 34, 14, "BDBDBD", 4), rect(62, 122, 10, 4, colour, 2),
                  path("M90 126 Q104 136 112 126", None, "555555", 2), rect(110, 120, 22, 12, "BDBDBD", 5)]
    elif number == 2:
        parts += [rect(20, 112, 150, 32, "8B5E3C", 8), rect(26, 118, 138, 6, "A47148")]
        parts += _crt(26, 12, 138, 100, "9C6644", frame, number, knobs=True)
        parts += [rect(34, 122, 50, 18, "F1F1F1", 5), rect(40, 126, 16, 10, "E63946", 3),
                  rect(110, 124, 40, 14, "1B1B1B", 7), circle(122, 131, 3, "E63946"), circle(140, 131, 3, "FFD166")]
    elif number == 3:
        parts += [rect(14, 112, 162, 32, "F1F1F1", 8, "CFCFCF", 3), rect(90, 104, 10, 10, "9A9A9A")]
        parts += _flat(22, 14, 146, 90, "2B2D42", frame, number)
        parts += [rect(30, 122, 56, 14, "FFFFFF", 5, "CFCFCF", 2), circle(78, 129, 3, colour),
                  rect(112, 122, 44, 14, "3A86FF", 7), circle(124, 129, 3, "FFFFFF"), circle(144, 129, 3, "FFFFFF")]
    elif number == 4:
        parts += [rect(10, 112, 170, 34, "2B2D42", 8), rect(4, 40, 18, 70, "1B1B1B", 6), rect(168, 40, 18, 70, "1B1B1B", 6),
                  circle(13, 60, 6, "555555"), circle(13, 88, 8, "555555"), circle(177, 60, 6, "555555"),
                  circle(177, 88, 8, "555555")]
        parts += _flat(24, 8, 142, 98, "111111", frame, number)
        parts += [rect(32, 122, 60, 16, "111111", 4), rect(36, 126, 20, 3, colour), rect(112, 124, 44, 14, "3A3A3A", 7),
                  circle(124, 131, 3, colour), circle(144, 131, 3, colour)]
    elif number == 5:
        parts.append(rect(6, 0, 178, 108, "4CC9F0" if frame == 1 else "80FFDB", 12, opacity=0.35))
        parts += [rect(10, 114, 170, 32, "1D3557", 8)]
        parts += _flat(10, 4, 170, 100, "0B0B0B", frame, number)
        parts += [rect(40, 104, 110, 8, "222222", 4), circle(60, 108, 2, "4CC9F0"), circle(130, 108, 2, "4CC9F0"),
                  rect(30, 120, 54, 20, "F1F1F1", 6), rect(36, 136, 42, 3, "4CC9F0"),
                  rect(108, 122, 48, 16, "F1F1F1", 8), circle(122, 130, 3, "E63946"), circle(142, 130, 3, "3A86FF")]
    else:
        rainbow = ["FF4D9D", "FFD166", "06D6A0", "4CC9F0", "B388FF"]
        parts.append(path("M0 6 Q95 -6 190 6 L190 108 Q95 96 0 108 Z", "FF4D9D" if frame == 1 else "B388FF", opacity=0.3))
        parts += [rect(8, 114, 174, 32, "111111", 8, "FFD166", 3)]
        parts += [path("M4 8 Q95 -2 186 8 L186 104 Q95 94 4 104 Z", "0B0B0B"),
                  path("M10 14 Q95 5 180 14 L180 96 Q95 88 10 96 Z", "10002B")]
        parts += _screen_art(22, 18, 146, 70, frame, number)
        for i in range(5):
            parts.append(rect(14 + i * 33, 108, 30, 5, rainbow[(i + frame) % 5], 2))
        parts += [rect(24, 120, 30, 22, "1B1B1B", 4, "FFD166", 2), rect(58, 124, 38, 16, "F1F1F1", 5),
                  rect(110, 122, 50, 16, "FFD166", 8), circle(124, 130, 3, "1B1B1B"), circle(146, 130, 3, "1B1B1B")]
    return doc(190, 150, *parts)


def vr_rig(level, frame):
    """220 x 230: a round platform under an arch with a floating screen; level 1-6, 0 locked. Each
    level adds to the one before: a hand rail, lights round the base, speaker towers, a second arch
    and a glowing floor, and a golden finish with a star."""
    locked = level == 0
    colour = "9A9A9A" if locked else VR_COLOURS[level - 1]
    glow = "FFFFFF" if locked else SCREEN_A[level % len(SCREEN_A)]
    parts = [ellipse(110, 212, 100, 16, "000000", opacity=0.25)]
    if level >= 5:
        parts.append(ellipse(110, 196, 108, 32, glow, opacity=0.35 if frame == 1 else 0.55))
    parts += [ellipse(110, 196, 96, 26, "2B2D42"), ellipse(110, 190, 86, 20, colour),
              ellipse(110, 190, 60, 12, glow, opacity=0.5 if frame == 1 else 0.8)]
    if level >= 3:
        for i in range(8):
            x = 30 + i * 23
            parts.append(circle(x, 202 + (4 if 2 <= i <= 5 else 0), 4, NEON_LIGHTS[(i + frame) % len(NEON_LIGHTS)]))
    if level >= 4:
        for x in (4, 196):
            parts += [rect(x, 96, 20, 96, "1B1B2F", 6, colour, 3), circle(x + 10, 120, 6, "555577"),
                      circle(x + 10, 160, 7, "555577")]
    parts += [path("M28 190 L28 60 Q110 0 192 60 L192 190", None, "3A3A5A", 12),
              path("M28 190 L28 60 Q110 0 192 60 L192 190", None, colour, 5)]
    if level >= 5:
        parts.append(path("M40 190 L40 70 Q110 18 180 70 L180 190", None, glow, 3, opacity=0.8))
    if level >= 2:
        parts += [path("M44 150 Q110 176 176 150", None, "D9D9D9", 5), line([(44, 150), (44, 186)], "D9D9D9", 5),
                  line([(176, 150), (176, 186)], "D9D9D9", 5)]
    if locked:
        parts += [rect(70, 52, 80, 56, "3A3A4A", 8), rect(96, 72, 28, 22, "C8C8C8", 4),
                  path("M101 72 L101 64 Q110 54 119 64 L119 72", None, "C8C8C8", 5)]
    else:
        parts += _screen_art(66, 46, 88, 62, frame, level + 2)
        for i in range(level):
            parts.append(circle(62 + i * 19, 128, 5, glow if (i + frame) % 2 else colour))
        if level == 6:
            parts += [star(110, 20, 16, "FFD166", stroke="B08900"), star(30, 40, 7, "FFFFFF"), star(192, 44, 6, "FFFFFF")]
    return doc(220, 230, *parts)


def damage(kind, frame):
    """150 x 150: smoke and a spark for a broken machine, a grinning hacker mask for a hacked one."""
    if kind == "损坏":
        puff = 8 if frame == 2 else 0
        parts = [circle(55, 70 - puff, 30, "6C757D", opacity=0.85), circle(90, 58 - puff, 34, "495057", opacity=0.85),
                 circle(75, 95 - puff, 26, "ADB5BD", opacity=0.85),
                 poly([(78, 64), (58, 100), (74, 100), (62, 136), (98, 90), (80, 90), (94, 64)],
                      "FFD60A" if frame == 1 else "FF9F1C", "E85D04", 3)]
    else:
        code = "38B000" if frame == 1 else "70E000"
        parts = [rect(10, 10, 130, 130, "000000", 20, opacity=0.65)]
        for i in range(6):
            parts.append(rect(18 + i * 21, 16 + ((i * 37 + frame * 11) % 40), 6, 18, code, 2))
        parts += [path("M40 70 Q40 34 75 34 Q110 34 110 70 L110 92 Q75 116 40 92 Z", "F8F9FA", "212529", 3),
                  ellipse(60, 72, 10, 7, "212529"), ellipse(90, 72, 10, 7, "212529"),
                  path("M55 96 Q75 108 95 96", None, "212529", 4),
                  path("M58 62 L68 58 M92 58 L82 62", None, "212529", 3)]
    return doc(150, 150, *parts)


def all_machine_sprites():
    out = {"贴图/街机/未解锁": arcade_cabinet(0, 1), "贴图/主机/未解锁": console(0, 1), "贴图/vr/未解锁": vr_rig(0, 1)}
    for frame in (1, 2):
        for level in range(1, 6):
            out[f"贴图/街机/等级{level}_{frame}"] = arcade_cabinet(level, frame)
        for number in range(1, 7):
            out[f"贴图/主机/主机{number}_{frame}"] = console(number, frame)
        for level in range(1, 7):
            out[f"贴图/vr/等级{level}_{frame}"] = vr_rig(level, frame)
        out[f"贴图/设备损坏/损坏_{frame}"] = damage("损坏", frame)
        out[f"贴图/设备损坏/破解_{frame}"] = damage("破解", frame)
    return out

