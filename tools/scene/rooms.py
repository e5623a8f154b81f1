"""Room backgrounds (floor, walls, door openings, aisle carpets) drawn from the floor plan, the
furniture, the floor items (garbage, coin) and the home screen."""

import floor_plan as plan
from svg import circle, doc, ellipse, line, path, rect, star

RW, RH = plan.ROOM_SIZE
WALL_TOP = 340  # the back wall's foot, in picture rows (room y 620)
SIDE = 22


def _y(room_y):
    """Room coordinates (origin centre, y up) to picture rows."""
    return RH / 2 - room_y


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
            parts.append(rect(gx, _y(high), SIDE, high - low, "F2E2C4"))
    return parts


def _walls(wall, trim, room):
    parts = [rect(0, 0, RW, WALL_TOP, wall), rect(0, WALL_TOP - 18, RW, 18, trim),
             rect(0, 0, SIDE, RH, trim), rect(RW - SIDE, 0, SIDE, RH, trim)]
    return parts + _door_gaps(room)


def _carpet(y, colour, height=120):
    return rect(SIDE, _y(y) - height / 2, RW - 2 * SIDE, height, colour, 30, opacity=0.55)


def arcade_room():
    parts = _tiles(WALL_TOP, ["3C2A6B", "46337A"])
    parts += [_carpet(plan.ARCADE_POINTS["6"][1], "6A4C9C"), _carpet(plan.ARCADE_POINTS["13"][1], "6A4C9C")]
    parts += _walls("1E1440", "FF4D9D", "街机厅")
    for i, colour in enumerate(["FF4D9D", "4CC9F0", "FFD166"]):
        parts.append(line([(60, 80 + i * 60), (RW - 60, 80 + i * 60)], colour, 6, opacity=0.6))
    parts += [star(160, 200, 40, "FFD166"), star(RW - 160, 200, 40, "4CC9F0")]
    # The entrance: a gap in the front edge with a glowing frame.
    parts += [rect(RW / 2 - 140, RH - 40, 280, 40, "F2E2C4"), rect(RW / 2 - 150, RH - 48, 300, 10, "FFD166")]
    return doc(RW, RH, *parts)


def vr_room():
    parts = [rect(0, WALL_TOP, RW, RH - WALL_TOP, "101A3F")]
    for x in range(0, RW + 1, 90):
        parts.append(line([(x, WALL_TOP), (x, RH)], "2E5AAC", 2, opacity=0.5))
    for y in range(WALL_TOP, RH + 1, 90):
        parts.append(line([(0, y), (RW, y)], "2E5AAC", 2, opacity=0.5))
    parts += [_carpet(plan.VR_POINTS["26"][1], "1F3A7A"), _carpet(plan.VR_POINTS["21"][1], "1F3A7A"),
              rect(SIDE, _y(-470) - 160, RW - 2 * SIDE, 320, "2D1B4E", 30, opacity=0.7)]
    parts += _walls("0B0F2A", "4CC9F0", "vr厅")
    parts += [path("M200 260 Q540 40 880 260", None, "F72585", 10, opacity=0.7),
              path("M260 280 Q540 100 820 280", None, "4CC9F0", 8, opacity=0.7)]
    return doc(RW, RH, *parts)


def console_room():
    parts = []
    for i, y in enumerate(range(WALL_TOP, RH, 60)):
        parts.append(rect(0, y, RW, 60, "B07D4F" if i % 2 else "A06E43"))
    for first, y in ((41, -660), (49, -320), (57, 20)):
        for x in (-210, 210):
            parts.append(ellipse(RW / 2 + x, _y(y) - 10, 120, 50, "E76F51" if first != 49 else "2A9D8F", opacity=0.8))
    parts += _walls("3D2B1F", "F4A261", "主机厅")
    for i in range(5):
        parts.append(rect(80 + i * 190, 90, 140, 150, ["E63946", "3A86FF", "06D6A0", "FFB703", "9B5DE5"][i], 12, opacity=0.8))
    return doc(RW, RH, *parts)


def desk():
    return doc(300, 170, rect(6, 40, 288, 124, "F4A261", 18, "9C6644", 4), rect(6, 40, 288, 30, "E76F51", 14),
               rect(30, 90, 240, 8, "9C6644", 4), star(150, 126, 22, "FFD166"))


def computer():
    return doc(110, 100, rect(10, 6, 90, 64, "2B2D42", 8), rect(18, 14, 74, 48, "4CC9F0", 4),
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
    return doc(240, 90, rect(4, 4, 232, 82, "E63946", 20), rect(18, 16, 204, 58, "FFD166", 14, opacity=0.8),
               star(120, 45, 22, "E63946"))


def plant():
    return doc(90, 150, ellipse(45, 40, 30, 36, "2A9D8F"), ellipse(25, 62, 20, 26, "52B788"),
               ellipse(65, 62, 20, 26, "52B788"), path("M22 90 L68 90 L62 146 L28 146 Z", "E76F51"))


def sofa():
    return doc(220, 120, rect(4, 20, 212, 70, "7209B7", 24), rect(20, 50, 180, 50, "9D4EDD", 18),
               rect(0, 50, 34, 64, "560BAD", 14), rect(186, 50, 34, 64, "560BAD", 14))


def posters():
    parts = []
    for i, colour in enumerate(["F72585", "4CC9F0", "FFD166"]):
        parts += [rect(10 + i * 140, 10, 120, 130, colour, 10), star(70 + i * 140, 75, 30, "FFFFFF")]
    return doc(420, 150, *parts)


def door_frame(height):
    return doc(40, height, rect(0, 0, 40, 14, "FFD166", 6), rect(0, height - 14, 40, 14, "FFD166", 6),
               rect(14, 0, 12, height, "FFD166", 6, opacity=0.35))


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


def home_background():
    parts = [rect(0, 0, RW, RH, "1B0F3B"), rect(0, 1100, RW, 820, "2B1D4E")]
    for x, y, r in ((120, 160, 4), (300, 90, 3), (520, 200, 5), (760, 120, 3), (940, 240, 4), (200, 420, 3),
                    (860, 460, 4), (640, 340, 3)):
        parts.append(circle(x, y, r, "FFFFFF", opacity=0.8))
    parts += [rect(160, 700, 760, 560, "3C2A6B", 30, "FF4D9D", 10), rect(240, 780, 600, 120, "FF4D9D", 24),
              rect(300, 960, 180, 300, "4CC9F0", 16, opacity=0.7), rect(600, 960, 180, 300, "FFD166", 16, opacity=0.7),
              star(540, 840, 46, "FFD166")]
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
        "贴图/垃圾/1": garbage(1),
        "贴图/垃圾/2": garbage(2),
        "贴图/金币": coin(),
        "贴图/首页/背景": home_background(),
    }
