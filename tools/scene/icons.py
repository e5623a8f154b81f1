"""Icons: the HUD and panel icons, the bubbles and marks over the actors, and one icon per game,
facility and activity of the workbook (a coloured tile with a glyph)."""

from svg import circle, doc, ellipse, line, path, poly, rect, star

S = 100  # icons are drawn on a 100 x 100 grid and stretched to their widget


def tile(colour, *parts):
    return doc(S, S, rect(4, 6, 92, 92, "000000", 22, opacity=0.25), rect(4, 2, 92, 92, colour, 22), *parts)


def coin():
    return doc(S, S, circle(50, 52, 44, "E9A800"), circle(50, 48, 44, "FFD60A", "E9A800", 3),
               circle(50, 48, 30, None, "E9A800", 5), rect(43, 30, 14, 36, "E9A800", 5))


def heart():
    return doc(S, S, path("M50 88 L14 52 Q2 36 14 22 Q30 8 50 28 Q70 8 86 22 Q98 36 86 52 Z", "FF4D6D", "C9184A", 4))


def bolt():
    return doc(S, S, poly([(58, 4), (18, 56), (46, 56), (36, 96), (82, 40), (54, 40), (66, 4)], "FFD60A", "E85D04", 4))


ICONS = {
    "新闻": lambda: tile("4CC9F0", rect(22, 22, 56, 60, "FFFFFF", 6), rect(30, 30, 40, 12, "2B2D42", 3),
                         line([(30, 52), (70, 52)], "8D99AE", 5), line([(30, 64), (70, 64)], "8D99AE", 5)),
    "招财猫": lambda: tile("FFB703", circle(50, 58, 30, "FFFFFF"), poly([(24, 40), (30, 14), (46, 32)], "FFFFFF"),
                         poly([(76, 40), (70, 14), (54, 32)], "FFFFFF"), circle(40, 54, 4, "2B2D42"),
                         circle(60, 54, 4, "2B2D42"), circle(50, 66, 4, "E63946"), rect(70, 20, 16, 30, "FFFFFF", 8)),
    "设置": lambda: tile("8D99AE", star(50, 50, 34, "FFFFFF", points=8, inner=0.75), circle(50, 50, 12, "8D99AE")),
    "声音开": lambda: tile("06D6A0", poly([(22, 40), (38, 40), (56, 24), (56, 76), (38, 60), (22, 60)], "FFFFFF"),
                         path("M64 36 Q74 50 64 64", None, "FFFFFF", 6), path("M72 28 Q88 50 72 72", None, "FFFFFF", 6)),
    "声音关": lambda: tile("8D99AE", poly([(22, 40), (38, 40), (56, 24), (56, 76), (38, 60), (22, 60)], "FFFFFF"),
                         line([(64, 38), (84, 62)], "E63946", 7), line([(84, 38), (64, 62)], "E63946", 7)),
    "开发者": lambda: tile("9B5DE5", circle(50, 36, 16, "FFFFFF"), path("M22 86 Q22 56 50 56 Q78 56 78 86 Z", "FFFFFF"),
                         path("M36 72 L30 78 L36 84 M64 72 L70 78 L64 84", None, "9B5DE5", 4)),
    "加群": lambda: tile("3A86FF", path("M16 28 Q16 18 28 18 L72 18 Q84 18 84 28 L84 58 Q84 68 72 68 L40 68 L24 82 "
                                        "L28 68 Q16 68 16 58 Z", "FFFFFF"), circle(36, 43, 5, "3A86FF"),
                       circle(50, 43, 5, "3A86FF"), circle(64, 43, 5, "3A86FF")),
    "退出": lambda: tile("E63946", rect(22, 18, 36, 64, "FFFFFF", 6), rect(30, 26, 20, 48, "E63946", 4),
                       poly([(58, 40), (74, 40), (74, 30), (90, 50), (74, 70), (74, 60), (58, 60)], "FFFFFF")),
    "雇佣员工": lambda: tile("F77F00", circle(50, 34, 16, "FFFFFF"), path("M20 86 Q20 56 50 56 Q80 56 80 86 Z", "FFFFFF"),
                           rect(42, 62, 16, 10, "F77F00", 3)),
    "购买游戏": lambda: tile("E63946", rect(24, 16, 52, 68, "FFFFFF", 8), rect(32, 24, 36, 28, "E63946", 4),
                           rect(32, 64, 36, 8, "8D99AE", 3)),
    "举办活动": lambda: tile("06D6A0", line([(28, 14), (28, 88)], "FFFFFF", 6), poly([(30, 16), (80, 30), (30, 46)], "FFD166"),
                           star(62, 66, 14, "FFFFFF")),
    "辅助设施": lambda: tile("9B5DE5", rect(16, 40, 68, 30, "FFFFFF", 10), rect(10, 52, 18, 28, "FFFFFF", 8),
                           rect(72, 52, 18, 28, "FFFFFF", 8), rect(22, 70, 8, 14, "FFFFFF"), rect(70, 70, 8, 14, "FFFFFF")),
    "顾客图鉴": lambda: tile("3A86FF", path("M14 24 Q32 16 50 26 Q68 16 86 24 L86 80 Q68 72 50 82 Q32 72 14 80 Z", "FFFFFF"),
                           line([(50, 26), (50, 82)], "3A86FF", 4)),
    "招募顾客": lambda: doc(S, S, circle(50, 50, 46, "FF4D6D", "FFFFFF", 5),
                           poly([(22, 44), (44, 44), (72, 24), (72, 76), (44, 56), (22, 56)], "FFFFFF"),
                           rect(30, 56, 12, 18, "FFFFFF", 4)),
    "进度环": lambda: doc(S, S, circle(50, 50, 45, None, "FFD60A", 8)),
    "锁": lambda: doc(S, S, rect(20, 44, 60, 48, "FFD166", 10, "B08900", 4),
                     path("M32 44 L32 32 Q50 6 68 32 L68 44", None, "FFD166", 9), circle(50, 66, 7, "B08900")),
    "提示": lambda: doc(S, S, circle(50, 50, 44, "FFD60A", "E85D04", 5), rect(44, 20, 12, 40, "E85D04", 6),
                       circle(50, 74, 7, "E85D04")),
    "选中框": lambda: doc(296, 396, rect(4, 4, 288, 388, None, 30, "FFB703", 8)),
    "广告": lambda: doc(S, S, rect(6, 16, 88, 68, "FFFFFF", 16), poly([(40, 32), (70, 50), (40, 68)], "E63946")),
    "暴击底": lambda: doc(230, 88, rect(5, 5, 220, 78, "FF4D6D", 39, "FFFFFF", 5)),
    "关闭": lambda: doc(S, S, circle(50, 50, 44, "E63946", "FFFFFF", 5), line([(32, 32), (68, 68)], "FFFFFF", 10),
                       line([(68, 32), (32, 68)], "FFFFFF", 10)),
    "把手": lambda: doc(S, S, circle(50, 50, 44, "FFFFFF", "FFB23F", 8)),
    "向左": lambda: doc(90, 150, rect(4, 4, 82, 142, "2B1D4E", 30, opacity=0.6),
                       poly([(62, 30), (22, 75), (62, 120)], "FFFFFF")),
    "向右": lambda: doc(90, 150, rect(4, 4, 82, 142, "2B1D4E", 30, opacity=0.6),
                       poly([(28, 30), (68, 75), (28, 120)], "FFFFFF")),
}


def bubbles():
    return {
        "贴图/气泡/想玩": doc(230, 120, path("M20 8 L210 8 Q222 8 222 20 L222 84 Q222 96 210 96 L128 96 L115 116 "
                                             "L102 96 L20 96 Q8 96 8 84 L8 20 Q8 8 20 8 Z", "FFFFFF", "5A3415", 4)),
        "贴图/气泡/生气": doc(110, 100, path("M16 8 L94 8 Q104 8 104 18 L104 70 Q104 80 94 80 L62 80 L55 96 L48 80 "
                                             "L16 80 Q6 80 6 70 L6 18 Q6 8 16 8 Z", "FF4D6D", "9D0208", 4),
                           path("M30 28 L44 40 M80 28 L66 40 M36 62 Q55 48 74 62", None, "FFFFFF", 6)),
        "贴图/员工/冒火": doc(90, 90, path("M45 86 Q10 80 14 50 Q18 30 34 18 Q32 40 44 44 Q40 20 58 4 Q60 30 74 38 "
                                           "Q86 52 78 70 Q70 86 45 86 Z", "FF7B00", "D00000", 3),
                          path("M45 84 Q28 78 32 60 Q38 48 44 58 Q48 44 58 40 Q64 60 60 72 Q56 84 45 84 Z", "FFD60A")),
        "贴图/员工/生气": doc(60, 60, path("M10 22 Q22 22 22 10 M38 10 Q38 22 50 22 M50 38 Q38 38 38 50 M22 50 "
                                           "Q22 38 10 38", None, "E63946", 7)),
    }


# One glyph per index, reused round the list; coloured tiles by kind.
def _glyphs():
    return [
        lambda: [circle(50, 54, 22, "FFFFFF"), circle(44, 48, 7, "4CC9F0")],                     # pinball
        lambda: [poly([(50, 16), (60, 50), (86, 62), (60, 64), (56, 84), (44, 84), (40, 64), (14, 62), (40, 50)], "FFFFFF")],
        lambda: [line([(28, 78), (72, 22)], "FFFFFF", 9), line([(24, 60), (44, 82)], "FFD166", 8)],  # sword
        lambda: [rect(18, 48, 64, 26, "FFFFFF", 8), rect(40, 34, 28, 18, "FFFFFF", 6), line([(66, 42), (90, 36)], "FFFFFF", 7)],
        lambda: [circle(50, 50, 26, "FFFFFF"), rect(30, 30, 40, 14, "FFD166", 6)],               # fist
        lambda: [rect(14, 44, 72, 24, "FFFFFF", 10), circle(30, 72, 9, "2B2D42"), circle(70, 72, 9, "2B2D42")],
        lambda: [ellipse(50, 58, 30, 20, "FFFFFF"), line([(30, 20), (44, 44)], "FFD166", 6), line([(70, 20), (56, 44)], "FFD166", 6)],
        lambda: [path("M20 80 Q20 40 50 34 Q56 16 74 20 Q84 30 74 40 Q80 60 66 80 Z", "FFFFFF"), circle(70, 28, 3, "2B2D42")],
        lambda: [circle(46, 46, 24, "FFFFFF"), circle(38, 42, 5, "2B2D42"), circle(54, 42, 5, "2B2D42"), rect(36, 56, 20, 6, "2B2D42")],
        lambda: [rect(16, 52, 68, 18, "FFFFFF", 8), circle(28, 74, 10, "2B2D42"), circle(72, 74, 10, "2B2D42"), circle(50, 40, 10, "FFD166")],
        lambda: [circle(50, 50, 28, "FFFFFF"), poly([(50, 36), (62, 46), (58, 60), (42, 60), (38, 46)], "2B2D42")],
        lambda: [path("M22 76 Q20 30 50 24 Q80 30 78 76 Z", "FFFFFF"), circle(40, 48, 6, "E63946"), circle(60, 48, 6, "E63946")],
        lambda: [circle(50, 26, 10, "FFFFFF"), line([(50, 36), (50, 62), (34, 84)], "FFFFFF", 7), line([(50, 62), (66, 84)], "FFFFFF", 7),
                 line([(30, 40), (70, 50)], "FFFFFF", 7)],
        lambda: [star(50, 50, 34, "FFFFFF"), circle(50, 50, 10, "FFD166")],
        lambda: [path("M10 74 Q30 20 50 60 Q70 96 90 30", None, "FFFFFF", 9)],                    # coaster
        lambda: [line([(24, 80), (76, 20)], "4CC9F0", 10), line([(28, 20), (76, 80)], "FF4D6D", 10)],
        lambda: [ellipse(46, 52, 28, 16, "FFFFFF"), poly([(70, 52), (90, 36), (90, 68)], "FFFFFF"), circle(34, 48, 4, "2B2D42")],
        lambda: [circle(50, 44, 26, "FFFFFF"), rect(36, 64, 28, 18, "FFFFFF", 4), circle(40, 42, 7, "2B2D42"), circle(60, 42, 7, "2B2D42")],
    ]


KIND_TILES = {"1": "F77F00", "2": "3A86FF", "3": "9B5DE5"}


def game_icons(book):
    glyphs = _glyphs()
    return {f"游戏图标/{g['游戏ID']}": tile(KIND_TILES.get(g["游戏类型"], "9B5DE5"), *glyphs[i % len(glyphs)]())
            for i, g in enumerate(book.games)}


def facility_icons(book):
    shapes = [
        lambda: [rect(30, 14, 40, 72, "FFFFFF", 8), rect(36, 22, 28, 30, "E63946", 4)],                # vending
        lambda: [rect(36, 10, 28, 30, "CAF0F8", 8), rect(32, 40, 36, 48, "FFFFFF", 8)],                # water
        lambda: [rect(16, 44, 68, 30, "FFFFFF", 10), rect(10, 54, 16, 28, "FFFFFF", 8), rect(74, 54, 16, 28, "FFFFFF", 8)],
        lambda: [rect(14, 24, 72, 30, "FFFFFF", 10), path("M30 64 Q34 76 28 86 M50 64 Q54 76 48 86 M70 64 Q74 76 68 86",
                                                            None, "FFFFFF", 5)],
        lambda: [rect(22, 20, 56, 66, "FFFFFF", 8), star(50, 50, 16, "FFD166")],
        lambda: [rect(10, 22, 80, 50, "FFFFFF", 8), rect(16, 28, 68, 38, "4CC9F0", 4), rect(40, 72, 20, 12, "FFFFFF")],
        lambda: [rect(30, 16, 40, 60, "FFFFFF", 16), rect(20, 60, 60, 20, "FFFFFF", 8)],
        lambda: [rect(12, 20, 76, 52, "FFFFFF", 10), circle(36, 46, 10, "F72585"), circle(64, 46, 10, "4CC9F0")],
    ]
    return {f"贴图/设施图标/{f['设施ID']}": tile("2A9D8F", *shapes[i % len(shapes)]()) for i, f in enumerate(book.facilities)}


def activity_icons(book):
    shapes = [
        lambda: [poly([(20, 30), (80, 30), (70, 80), (30, 80)], "FFFFFF"), star(50, 52, 14, "E63946")],
        lambda: [poly([(30, 20), (70, 20), (66, 50), (50, 60), (34, 50)], "FFFFFF"), rect(44, 60, 12, 16, "FFFFFF"),
                 rect(32, 76, 36, 10, "FFFFFF", 3)],
        lambda: [circle(34, 40, 16, "FFD166"), circle(64, 34, 16, "4CC9F0"), circle(54, 62, 16, "FF4D6D")],
        lambda: [rect(14, 30, 72, 44, "FFFFFF", 12), circle(34, 52, 8, "3A86FF"), circle(66, 52, 8, "E63946")],
        lambda: [star(50, 48, 36, "FFD166"), circle(50, 48, 12, "FFFFFF")],
    ]
    return {f"贴图/活动图标/{a['活动ID']}": tile("E63946", *shapes[i % len(shapes)]()) for i, a in enumerate(book.activities)}


def all_icon_sprites(book):
    out = {f"贴图/界面/{name}": make() for name, make in ICONS.items()}
    out.update({"贴图/界面/金币": coin(), "贴图/界面/人气": heart(), "贴图/界面/赚速": bolt()})
    out.update(bubbles())
    out.update(game_icons(book))
    out.update(facility_icons(book))
    out.update(activity_icons(book))
    return out
