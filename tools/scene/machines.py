"""Machine art: arcade cabinets by level, consoles by name, VR rigs by level, the damage and hack
overlays. Each animated state has two frames that differ in the screen's picture."""

from svg import circle, doc, ellipse, line, path, poly, rect, star

ARCADE_COLOURS = ["E63946", "F77F00", "2A9D8F", "3A86FF", "FFB703"]
CONSOLE_COLOURS = ["E63946", "3A86FF", "06D6A0", "9B5DE5", "F77F00", "FF006E"]
VR_COLOURS = ["8D99AE", "4CC9F0", "4361EE", "7209B7", "F72585", "FFB703"]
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


def arcade_cabinet(level, frame):
    """180 x 250, level 1-5; 0 for the locked cabinet."""
    locked = level == 0
    body = "9A9A9A" if locked else ARCADE_COLOURS[level - 1]
    parts = [ellipse(90, 244, 80, 8, "000000", opacity=0.25),
             path("M30 60 L150 60 L160 240 L20 240 Z", body, "00000033", 3),
             rect(24, 16, 132, 46, "2B2D42", 10),
             rect(34, 24, 112, 30, "FFFFFF" if locked else "FFE066", 8, opacity=0.9),
             rect(38, 70, 104, 84, "1B1B2F", 8)]
    if locked:
        parts += [rect(44, 76, 92, 72, "3A3A4A", 6), rect(74, 104, 32, 26, "C8C8C8", 4),
                  path("M80 104 L80 94 Q90 82 100 94 L100 104", None, "C8C8C8", 5)]
    else:
        parts += _screen_art(44, 76, 92, 72, frame, level)
        for i in range(level):
            parts.append(star(52 + i * 19, 39, 8, "E63946" if frame == 1 else "FF7B00"))
    parts += [path("M26 160 L154 160 L162 186 L18 186 Z", "2B2D42"),
              circle(60, 172, 8, "FF4D6D"), circle(84, 170, 6, "4CC9F0"), circle(104, 170, 6, "FFD166"),
              line([(130, 176), (130, 164)], "DDDDDD", 5), circle(130, 162, 6, "E63946"),
              rect(78, 204, 24, 18, "1B1B2F", 4), rect(84, 210, 12, 4, "FFD166")]
    return doc(180, 250, *parts)


def console(number, frame):
    """190 x 150: a television on a low stand with its console; 0 for the locked one."""
    locked = number == 0
    colour = "9A9A9A" if locked else CONSOLE_COLOURS[(number - 1) % len(CONSOLE_COLOURS)]
    parts = [ellipse(95, 146, 88, 7, "000000", opacity=0.2),
             rect(14, 110, 162, 36, "8B5E3C", 8), rect(20, 116, 150, 6, "A47148"),
             rect(20, 8, 150, 96, "2B2D42", 10)]
    if locked:
        parts += [rect(28, 16, 134, 80, "3A3A4A", 6), rect(80, 44, 30, 24, "C8C8C8", 4),
                  path("M85 44 L85 36 Q95 24 105 36 L105 44", None, "C8C8C8", 5)]
    else:
        parts += _screen_art(28, 16, 134, 80, frame, number)
        parts += [rect(34, 122, 52, 18, colour, 6), circle(44, 131, 3, "FFFFFF"),
                  rect(112, 124, 40, 14, "1B1B1B", 7), circle(122, 131, 3, colour), circle(142, 131, 3, colour)]
    parts.append(rect(86, 104, 18, 8, "1B1B1B"))
    return doc(190, 150, *parts)


def vr_rig(level, frame):
    """220 x 230: a round platform under an arch with a floating screen; level 1-6, 0 locked."""
    locked = level == 0
    colour = "9A9A9A" if locked else VR_COLOURS[level - 1]
    glow = "FFFFFF" if locked else SCREEN_A[level % len(SCREEN_A)]
    parts = [ellipse(110, 212, 100, 16, "000000", opacity=0.25),
             ellipse(110, 196, 96, 26, "2B2D42"),
             ellipse(110, 190, 86, 20, colour),
             ellipse(110, 190, 60, 12, glow, opacity=0.5 if frame == 1 else 0.8),
             path("M28 190 L28 60 Q110 0 192 60 L192 190", None, "3A3A5A", 12),
             path("M28 190 L28 60 Q110 0 192 60 L192 190", None, colour, 5)]
    if locked:
        parts += [rect(70, 52, 80, 56, "3A3A4A", 8), rect(96, 72, 28, 22, "C8C8C8", 4),
                  path("M101 72 L101 64 Q110 54 119 64 L119 72", None, "C8C8C8", 5)]
    else:
        parts += _screen_art(66, 46, 88, 62, frame, level + 2)
        for i in range(level):
            parts.append(circle(62 + i * 19, 128, 5, glow if (i + frame) % 2 else colour))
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

