"""Room backgrounds (ceiling, back wall with its decorations, floor, aisle carpets, the entrance)
drawn from the floor plan, the furniture, the floor items (garbage, coin) and the home screen.

The HUD covers the top of every room down to HUD_FOOT and the menu bar the bottom up to BAR_TOP, so
nothing worth seeing is drawn there: the wall's decorations hang below the HUD and the entrance
opens above the menu bar."""

import floor_plan as plan
from svg import circle, doc, ellipse, line, path, poly, rect, star

RW, RH = plan.ROOM_SIZE
SIDE = 22
HUD_FOOT = 280    # picture rows above this lie under the HUD (room y 680)
BAR_TOP = 1760    # rows below this lie under the menu bar (room y -800)
NEON = ["FF4D9D", "4CC9F0", "FFD166", "06D6A0", "B388FF"]


def _y(room_y):
    """Room coordinates (origin centre, y up) to picture rows."""
    return RH / 2 - room_y


def _x(room_x):
    return RW / 2 + room_x


def _tiles(top, colours, size=90):
    parts = []
    rows = int((RH - top) // size) + 1
    for r in range(rows):
        for c in range(RW // size + 1):
            parts.append(rect(c * size, top + r * size, size, size, colours[(r + c) % 2]))
    return parts


def _door_gaps(room):
    """Openings in the side walls where a door of the plan joins this room."""
    parts = []
    for _, (owner, x, low, high) in plan.DOORS.items():
        if owner == "街机厅":
            at_left = x < 0
            if room == "街机厅":
                gx = 0 if at_left else RW - SIDE
            elif (room == "vr厅" and at_left) or (room == "主机厅" and not at_left):
                gx = RW - SIDE if at_left else 0
            else:
                continue
            top, height = _y(high), high - low
            parts += [rect(gx, top, SIDE, height, "1B1233"), rect(gx, top, SIDE, 16, "FFD166", 4),
                      rect(gx, top + height - 16, SIDE, 16, "FFD166", 4)]
            for i, y in enumerate(range(int(top) + 30, int(top + height) - 30, 26)):
                parts.append(rect(gx + 6, y, 10, 18, ["FF4D9D", "4CC9F0", "FFD166"][i % 3], 4, opacity=0.8))
    return parts


def _shell(ceiling, wall, trim, foot, room):
    """The plain ceiling under the HUD, the back wall down to `foot` with its skirting, the side
    walls with their door openings, and the front wall under the menu bar."""
    parts = [rect(0, 0, RW, HUD_FOOT, ceiling), rect(0, HUD_FOOT, RW, foot - HUD_FOOT, wall),
             rect(0, HUD_FOOT - 6, RW, 6, trim, opacity=0.8), rect(0, foot - 14, RW, 14, trim),
             rect(0, foot, RW, 10, "000000", opacity=0.18),
             rect(0, 0, SIDE, RH, trim), rect(RW - SIDE, 0, SIDE, RH, trim),
             rect(0, BAR_TOP - 20, RW, RH - BAR_TOP + 20, ceiling)]
    return parts + _door_gaps(room)


def _entrance(trim):
    """Glass doors in the front wall, just above the menu bar, that the customers come in by."""
    left, right, top = _x(-150), _x(150), BAR_TOP - 44
    return [rect(left - 14, top - 8, right - left + 28, 52, trim, 10),
            rect(left, top, right - left, 44, "BDE7FF", 4),
            rect(left + 6, top + 6, (right - left) / 2 - 9, 32, "8FD3FF", 3),
            rect(_x(3), top + 6, (right - left) / 2 - 9, 32, "8FD3FF", 3),
            line([(left + 30, top + 12), (left + 60, top + 34)], "FFFFFF", 4, opacity=0.7),
            line([(_x(30), top + 12), (_x(60), top + 34)], "FFFFFF", 4, opacity=0.7)]


def _garland(row, left, right, colours):
    """A wire with coloured bulbs hanging in shallow swags."""
    parts, swag, x = [], 120, left
    while x < right:
        parts.append(path(f"M{x} {row} Q{x + swag / 2} {row + 18} {x + swag} {row}", None, "3A2E5C", 3))
        x += swag
    for i, bx in enumerate(range(int(left) + 20, int(right), 40)):
        t = ((bx - left) % swag) / swag
        by = row + 4 + 36 * t * (1 - t)
        parts += [circle(bx, by + 6, 8, colours[i % len(colours)]), circle(bx - 2, by + 4, 3, "FFFFFF", opacity=0.7)]
    return parts


def _neon_sign(cx, cy, kind, colour):
    """A small neon sign on the wall: a joystick, a star, a heart or a ghost."""
    parts = [rect(cx - 52, cy - 62, 104, 124, "140C2E", 18, colour, 5)]
    if kind == "joystick":
        parts += [rect(cx - 34, cy + 14, 68, 26, None, 8, colour, 5), line([(cx, cy + 14), (cx, cy - 16)], colour, 6),
                  circle(cx, cy - 24, 12, None, colour, 5)]
    elif kind == "star":
        parts.append(path(_star_path(cx, cy, 38), None, colour, 5))
    elif kind == "heart":
        parts.append(path(f"M{cx} {cy + 34} L{cx - 34} {cy} Q{cx - 46} {cy - 22} {cx - 24} {cy - 32} "
                          f"Q{cx - 8} {cy - 36} {cx} {cy - 18} Q{cx + 8} {cy - 36} {cx + 24} {cy - 32} "
                          f"Q{cx + 46} {cy - 22} {cx + 34} {cy} Z", None, colour, 5))
    else:
        parts += [path(f"M{cx - 30} {cy + 36} L{cx - 30} {cy - 8} Q{cx - 30} {cy - 40} {cx} {cy - 40} "
                       f"Q{cx + 30} {cy - 40} {cx + 30} {cy - 8} L{cx + 30} {cy + 36} L{cx + 15} {cy + 24} "
                       f"L{cx} {cy + 36} L{cx - 15} {cy + 24} Z", None, colour, 5),
                  circle(cx - 11, cy - 10, 6, colour), circle(cx + 11, cy - 10, 6, colour)]
    return parts


def _star_path(cx, cy, r):
    import math
    pts = []
    for i in range(10):
        a = math.pi * i / 5 - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{round(cx + rr * math.cos(a), 1)} {round(cy + rr * math.sin(a), 1)}")
    return "M" + " L".join(pts) + " Z"


def _arcade_carpet(room_y, height=128):
    """The arcade's classic carpet runner: deep blue with a neon confetti pattern and a border."""
    top, left, width = _y(room_y) - height / 2, SIDE + 10, RW - 2 * SIDE - 20
    parts = [rect(left, top + 6, width, height, "000000", 26, opacity=0.2),
             rect(left, top, width, height, "1B1F5E", 26, "FFD166", 5),
             rect(left + 12, top + 12, width - 24, height - 24, None, 18, "FF4D9D", 3, opacity=0.8)]
    for i, x in enumerate(range(int(left) + 50, int(left + width) - 30, 70)):
        y = top + 36 + (i % 3) * 26
        colour = NEON[i % len(NEON)]
        if i % 3 == 0:
            parts.append(poly([(x - 9, y + 8), (x, y - 9), (x + 9, y + 8)], colour, opacity=0.85))
        elif i % 3 == 1:
            parts.append(circle(x, y, 7, colour, opacity=0.85))
        else:
            parts.append(path(f"M{x - 12} {y} Q{x - 6} {y - 10} {x} {y} Q{x + 6} {y + 10} {x + 12} {y}", None, colour, 4,
                              opacity=0.85))
    return parts


def arcade_room():
    foot = _y(440)
    parts = _tiles(foot, ["3C2A6B", "46337A"])
    parts += _shell("1E1440", "2A1B55", "FF4D9D", foot, "街机厅")
    # Wall panels between the cabinets that stand against it, with neon signs.
    for x, kind, colour in ((-150, "joystick", "4CC9F0"), (150, "star", "FFD166")):
        parts += _neon_sign(_x(x), _y(560), kind, colour)
    for x in (-470, 470):
        parts += [rect(_x(x) - 40, _y(520) - 4, 80, 8, "FF4D9D", 4, opacity=0.6)]
    parts += _garland(_y(666), SIDE + 10, RW - SIDE - 10, ["FF4D9D", "FFD166", "4CC9F0", "06D6A0"])
    parts += _arcade_carpet(plan.ARCADE_POINTS["6"][1]) + _arcade_carpet(plan.ARCADE_POINTS["13"][1])
    parts += _entrance("FFD166")
    return doc(RW, RH, *parts)


def _led_walkway(room_y, height=110):
    """A VR walkway: a dark glass strip with glowing edges and chevrons pointing along it."""
    top, left, width = _y(room_y) - height / 2, SIDE + 10, RW - 2 * SIDE - 20
    parts = [rect(left, top, width, height, "1A2A6C", 20, opacity=0.9),
             rect(left, top, width, 6, "4CC9F0", 3), rect(left, top + height - 6, width, 6, "4CC9F0", 3),
             rect(left + 10, top + 18, width - 20, height - 36, None, 14, "4361EE", 3, opacity=0.7)]
    for x in range(int(left) + 60, int(left + width) - 40, 110):
        parts.append(line([(x, top + 36), (x + 16, top + height / 2), (x, top + height - 36)], "F72585", 6, opacity=0.7))
    return parts


def vr_room():
    foot = _y(320)
    parts = [rect(0, foot, RW, RH - foot, "101A3F")]
    for x in range(0, RW + 1, 90):
        parts.append(line([(x, foot), (x, RH)], "2E5AAC", 2, opacity=0.45))
    for y in range(int(foot), RH + 1, 90):
        parts.append(line([(0, y), (RW, y)], "2E5AAC", 2, opacity=0.45))
    parts += _shell("0B0F2A", "151C4D", "4CC9F0", foot, "vr厅")
    # The neon arc over the two rigs against the wall, and a row of wall lights.
    parts += [path(f"M150 {_y(420)} Q540 {_y(700)} 930 {_y(420)}", None, "F72585", 10, opacity=0.85),
              path(f"M210 {_y(410)} Q540 {_y(640)} 870 {_y(410)}", None, "4CC9F0", 8, opacity=0.85)]
    for i, x in enumerate(range(120, RW - 100, 120)):
        parts.append(circle(x, _y(360), 7, ["F72585", "4CC9F0", "FFD166"][i % 3], opacity=0.9))
    parts += _led_walkway(plan.VR_POINTS["26"][1]) + _led_walkway(plan.VR_POINTS["21"][1])
    # The lounge: a round-cornered rug with stripes.
    top = _y(-330)
    parts += [rect(SIDE + 20, top, RW - 2 * SIDE - 40, 300, "2D1B4E", 40, "B388FF", 5),
              rect(SIDE + 50, top + 30, RW - 2 * SIDE - 100, 240, None, 28, "F72585", 3, opacity=0.7)]
    for i in range(5):
        parts.append(line([(SIDE + 90, top + 70 + i * 40), (RW - SIDE - 90, top + 70 + i * 40)], "4CC9F0", 2, opacity=0.3))
    return doc(RW, RH, *parts)


def _game_shelf(left, top):
    """A wall shelf of game boxes and a figurine."""
    parts = [rect(left, top, 220, 180, "6B4A35", 10, "3D2B1F", 4)]
    for shelf in range(2):
        y = top + 16 + shelf * 82
        for i in range(6):
            colour = ["E63946", "3A86FF", "06D6A0", "FFB703", "9B5DE5", "F77F00"][(i + shelf * 2) % 6]
            h = 56 + (i % 3) * 6
            parts += [rect(left + 14 + i * 26, y + 62 - h, 22, h, colour, 3), rect(left + 17 + i * 26, y + 62 - h + 6, 16, 8,
                                                                                   "FFFFFF", 2, opacity=0.7)]
        parts.append(rect(left + 6, y + 62, 208, 8, "3D2B1F", 3))
    parts += [circle(left + 190, top + 40, 12, "FFD166"), rect(left + 180, top + 50, 20, 28, "FF4D9D", 5)]
    return parts


def _rug(cx, cy, w, h, colour, border):
    parts = [rect(cx - w / 2, cy - h / 2 + 6, w, h, "000000", 30, opacity=0.15),
             rect(cx - w / 2, cy - h / 2, w, h, colour, 30, border, 6),
             rect(cx - w / 2 + 18, cy - h / 2 + 18, w - 36, h - 36, None, 20, border, 3, opacity=0.7)]
    for i in range(int(w // 60) - 1):
        parts.append(circle(cx - w / 2 + 60 + i * 60, cy, 6, border, opacity=0.6))
    return parts


def console_room():
    foot = _y(400)
    parts = []
    for i, y in enumerate(range(int(foot), RH, 60)):
        parts.append(rect(0, y, RW, 60, "B07D4F" if i % 2 else "A06E43"))
        for x in range((i * 170) % 340, RW, 340):
            parts.append(rect(x, y, 4, 60, "8C5A33", opacity=0.6))
    parts += _shell("3D2B1F", "7A4E3A", "F4A261", foot, "主机厅")
    for i in range(0, RW, 60):
        parts.append(rect(i, HUD_FOOT, 30, foot - HUD_FOOT - 14, "84563F", opacity=0.6))
    parts += _game_shelf(110, _y(650)) + _game_shelf(RW - 110 - 220, _y(650))
    # A rug under each pair of television and seat.
    for tv in plan.CONSOLE_MACHINES.values():
        colour, border = ("E76F51", "FFD166") if tv[1] != -170 else ("2A9D8F", "E9F5DB")
        parts += _rug(_x(tv[0]), _y(tv[1] - 110), 250, 190, colour, border)
    return doc(RW, RH, *parts)


def desk():
    return doc(300, 170, rect(6, 46, 288, 120, "000000", 18, opacity=0.15),
               rect(6, 40, 288, 120, "F4A261", 18, "9C6644", 4), rect(6, 40, 288, 30, "E76F51", 14),
               rect(30, 90, 240, 8, "9C6644", 4), star(60, 126, 20, "FFD166"))


def computer():
    return doc(110, 100, rect(10, 6, 90, 64, "2B2D42", 8), rect(18, 14, 74, 48, "4CC9F0", 4),
               rect(26, 22, 30, 6, "FFFFFF", 3, opacity=0.8), rect(26, 34, 44, 6, "FFFFFF", 3, opacity=0.5),
               rect(48, 70, 14, 14, "2B2D42"), rect(26, 84, 58, 10, "2B2D42", 4))


def coin_pile():
    parts = [ellipse(55, 70, 50, 9, "000000", opacity=0.2)]
    for cx, cy in ((30, 58), (55, 62), (80, 58), (42, 44), (68, 44), (55, 30)):
        parts += [ellipse(cx, cy, 18, 9, "E9A800"), ellipse(cx, cy - 3, 18, 9, "FFD60A")]
    return doc(110, 80, *parts)


def vending_machine():
    parts = [rect(6, 6, 108, 210, "E63946", 12, "9D0208", 4), rect(18, 20, 84, 120, "CAF0F8", 6)]
    for r in range(3):
        for c in range(3):
            parts.append(rect(24 + c * 26, 28 + r * 38, 20, 30, ["FFB703", "06D6A0", "3A86FF"][(r + c) % 3], 5))
    parts += [rect(18, 154, 60, 40, "1B1B1B", 6), rect(86, 154, 16, 40, "FFD166", 4)]
    return doc(120, 220, *parts)


def mat():
    return doc(240, 70, rect(4, 4, 232, 62, "E63946", 18), rect(16, 14, 208, 42, "FFD166", 12, opacity=0.85),
               star(120, 35, 16, "E63946"), line([(40, 35), (90, 35)], "E63946", 5), line([(150, 35), (200, 35)], "E63946", 5))


def plant():
    return doc(90, 150, ellipse(45, 40, 30, 36, "2A9D8F"), ellipse(25, 62, 20, 26, "52B788"),
               ellipse(65, 62, 20, 26, "52B788"), path("M22 90 L68 90 L62 146 L28 146 Z", "E76F51"))


def sofa():
    return doc(220, 120, rect(4, 20, 212, 70, "7209B7", 24), rect(20, 50, 180, 50, "9D4EDD", 18),
               rect(0, 50, 34, 64, "560BAD", 14), rect(186, 50, 34, 64, "560BAD", 14))


def posters():
    parts = []
    for i, colour in enumerate(["F72585", "4CC9F0", "FFD166"]):
        parts += [rect(10 + i * 140, 10, 120, 130, colour, 10, "FFFFFF", 5), star(70 + i * 140, 75, 30, "FFFFFF")]
    return doc(420, 150, *parts)


def console_seat(colour):
    """A low couch seen from behind, drawn over the legs of the player who sits in it."""
    return doc(200, 110, ellipse(100, 100, 92, 10, "000000", opacity=0.2),
               rect(6, 30, 188, 70, colour, 26, "00000033", 4), rect(0, 50, 36, 56, colour, 16, "00000033", 4),
               rect(164, 50, 36, 56, colour, 16, "00000033", 4), rect(30, 30, 140, 14, "FFFFFF", 7, opacity=0.25))


def door_frame(height):
    """A doorway in a side wall, centred on the wall: dark beyond it, framed, with a light curtain."""
    parts = [rect(0, 0, 40, height, "1B1233"), rect(0, 0, 40, 16, "FFD166", 6), rect(0, height - 16, 40, 16, "FFD166", 6),
             rect(0, 0, 6, height, "FFD166", 3), rect(34, 0, 6, height, "FFD166", 3)]
    for i, y in enumerate(range(30, height - 30, 26)):
        parts.append(rect(10 + (i % 2) * 10, y, 10, 18, ["FF4D9D", "4CC9F0", "FFD166"][i % 3], 4, opacity=0.8))
    return doc(40, height, *parts)


def garbage(number):
    if number == 1:
        return doc(110, 80, ellipse(55, 66, 46, 10, "000000", opacity=0.2),
                   path("M20 60 L32 30 L52 40 L60 18 L84 34 L92 62 Z", "D9D9D9", "8D99AE", 3),
                   rect(64, 40, 28, 22, "E63946", 6))
    return doc(110, 80, ellipse(55, 66, 46, 10, "000000", opacity=0.2),
               path("M26 62 Q20 30 40 22 Q46 44 56 60 Q66 34 86 30 Q92 56 70 64 Z", "FFD60A", "C9A227", 3),
               rect(12, 50, 30, 16, "F8F9FA", 3, "ADB5BD", 2))


def coin():
    return doc(80, 80, circle(40, 42, 34, "E9A800"), circle(40, 38, 34, "FFD60A", "E9A800", 3),
               circle(40, 38, 24, None, "E9A800", 4), rect(34, 24, 12, 28, "E9A800", 4))


def _window(left, top, w, h, frame):
    """A shop window with two glowing cabinets inside."""
    parts = [rect(left, top, w, h, "2B1D4E", 14, frame, 10), rect(left + 14, top + 14, w - 28, h - 28, "3E2C7A", 8)]
    for i, colour in enumerate(("FF4D9D", "4CC9F0")):
        cx = left + w * (0.3 + 0.4 * i)
        parts += [rect(cx - 36, top + 70, 72, h - 84, colour, 8), rect(cx - 28, top + 86, 56, 44, "10002B", 5),
                  circle(cx - 10, top + 108, 5, "FFD166"), rect(cx + 2, top + 112, 12, 6, "80FFDB", 2),
                  rect(cx - 30, top + 146, 60, 14, "2B2D42", 4)]
    parts += [line([(left + 30, top + 30), (left + 80, top + 80)], "FFFFFF", 6, opacity=0.25),
              line([(left + 30, top + 60), (left + 60, top + 90)], "FFFFFF", 6, opacity=0.25)]
    return parts


def _awning(left, top, width, colours):
    parts, stripe = [], width / 10
    for i in range(10):
        x = left + i * stripe
        parts.append(path(f"M{x} {top} L{x + stripe} {top} L{x + stripe} {top + 70} Q{x + stripe / 2} {top + 100} "
                          f"{x} {top + 70} Z", colours[i % 2]))
    return parts + [rect(left - 10, top - 14, width + 20, 18, "5A3415", 6)]


def home_background():
    parts = [rect(0, 0, RW, RH, "1B0F3B"), rect(0, 1300, RW, 620, "2B1D4E")]
    for x, y, r in ((120, 160, 4), (300, 90, 3), (520, 200, 5), (760, 120, 3), (940, 240, 4), (200, 420, 3),
                    (860, 460, 4), (640, 340, 3), (60, 560, 3), (1020, 620, 3)):
        parts.append(circle(x, y, r, "FFFFFF", opacity=0.8))
    parts += [circle(900, 130, 56, "FFE8A3"), circle(878, 114, 52, "1B0F3B")]
    # Neighbouring buildings in the dark.
    parts += [rect(0, 640, 150, 700, "2A1E50"), rect(930, 580, 150, 760, "2A1E50")]
    for x0 in (20, 950):
        for r in range(6):
            for c in range(2):
                lit = (r + c + x0) % 3 == 0
                parts.append(rect(x0 + 20 + c * 60, 680 + r * 100, 36, 50, "FFD166" if lit else "3B2E66", 4,
                                  opacity=0.8 if lit else 1))
    # The storefront: walls, sign board, awning, windows and the doors.
    parts += [rect(150, 700, 780, 620, "5B3C88", 16, "2B1D4E", 8),
              rect(150, 700, 780, 40, "6E4BA3", 12),
              rect(210, 740, 660, 150, "2B1D4E", 24, "FF4D9D", 10),
              rect(230, 760, 620, 110, None, 18, "4CC9F0", 4, opacity=0.8)]
    for i, x in enumerate(range(260, 830, 50)):
        parts.append(circle(x, 905, 9, NEON[i % len(NEON)]))
    parts += [star(300, 815, 30, "FFD166"), star(780, 815, 30, "FFD166"),
              # A neon gamepad in the middle of the sign.
              path("M420 790 Q420 770 445 770 L635 770 Q660 770 660 790 L676 846 Q682 870 658 870 Q640 870 626 850 "
                   "L454 850 Q440 870 422 870 Q398 870 404 846 Z", None, "FF4D9D", 8),
              line([(470, 810), (510, 810)], "4CC9F0", 8), line([(490, 790), (490, 830)], "4CC9F0", 8),
              circle(590, 800, 9, "FFD166"), circle(615, 822, 9, "06D6A0"), circle(565, 822, 9, "4CC9F0")]
    parts += _awning(170, 930, 740, ["FF4D9D", "FFFFFF"])
    parts += _window(190, 1050, 240, 250, "FFD166") + _window(650, 1050, 240, 250, "FFD166")
    parts += [rect(450, 1030, 180, 290, "FFD166", 12), rect(462, 1044, 76, 276, "8FD3FF", 6),
              rect(542, 1044, 76, 276, "8FD3FF", 6), circle(528, 1190, 6, "5A3415"), circle(552, 1190, 6, "5A3415"),
              line([(480, 1070), (520, 1130)], "FFFFFF", 6, opacity=0.5), line([(560, 1070), (600, 1130)], "FFFFFF", 6,
                                                                                opacity=0.5)]
    # The pavement, a doormat, two plants and a street lamp.
    parts += [rect(0, 1320, RW, 40, "8D7FB8"), rect(0, 1360, RW, 10, "6C5E99"),
              rect(430, 1322, 220, 26, "E63946", 10)]
    for px in (110, 970):
        parts += [ellipse(px, 1250, 40, 46, "2A9D8F"), ellipse(px - 24, 1276, 26, 30, "52B788"),
                  ellipse(px + 24, 1276, 26, 30, "52B788"), path(f"M{px - 32} 1290 L{px + 32} 1290 L{px + 24} 1330 "
                                                                f"L{px - 24} 1330 Z", "E76F51")]
    parts += [rect(56, 860, 10, 460, "3B2E66"), rect(36, 840, 50, 26, "3B2E66", 8), circle(61, 876, 14, "FFE8A3"),
              circle(61, 876, 40, "FFE8A3", opacity=0.15)]
    return doc(RW, RH, *parts)


def all_room_sprites():
    return {
        "贴图/房间/街机厅": arcade_room(),
        "贴图/房间/vr厅": vr_room(),
        "贴图/房间/主机厅": console_room(),
        "贴图/设施/前台桌": desk(),
        "贴图/设施/电脑": computer(),
        "贴图/设施/金币堆": coin_pile(),
        "贴图/设施/贩卖机": vending_machine(),
        "贴图/设施/地垫": mat(),
        "贴图/设施/盆栽": plant(),
        "贴图/设施/沙发": sofa(),
        "贴图/设施/海报": posters(),
        "贴图/设施/门框": door_frame(400),
        "贴图/设施/座椅1": console_seat("E63946"),
        "贴图/设施/座椅2": console_seat("3A86FF"),
        "贴图/设施/座椅3": console_seat("9B5DE5"),
        "贴图/垃圾/1": garbage(1),
        "贴图/垃圾/2": garbage(2),
        "贴图/金币": coin(),
        "贴图/首页/背景": home_background(),
    }
