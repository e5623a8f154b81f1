"""Customers and staff: one chibi figure drawn from a look (colours, hair, accessories), in the poses
the animation controllers name: idle (a blink), walking (two steps), seen from behind, sweeping."""

from dataclasses import dataclass, field

from svg import circle, doc, ellipse, group, line, path, poly, rect

W, H = 120, 180
SKIN = "FFD9B8"


@dataclass
class Look:
    shirt: str
    trousers: str
    hair: str
    style: str = "short"  # short, spiky, long, ponytail, bald-ish grey
    extras: list = field(default_factory=list)  # cap, glasses, tie, headset, phone, sunglasses, hat, badge...


CUSTOMERS = [
    Look("FFD23F", "3A6EA5", "2B2118", "short", ["cap:E63946", "backpack:2EC4B6"]),
    Look("4D96FF", "1D3557", "6B3E26", "short", ["collar"]),
    Look("2EC4B6", "3D405B", "1B1B1B", "spiky", []),
    Look("9B5DE5", "22223B", "E36414", "short", ["hood"]),
    Look("FFFFFF", "2B2D42", "1B1B1B", "neat", ["tie:E63946"]),
    Look("8D99AE", "4A4E69", "2B2118", "messy", ["glasses", "hood"]),
    Look("E63946", "1B1B1B", "3A86FF", "spiky", ["headset"]),
    Look("FFC8DD", "6D597A", "FF70A6", "long", ["phone"]),
    Look("FFC300", "3D2B1F", "F1C453", "neat", ["sunglasses", "chain"]),
    Look("1B1B3A", "1B1B3A", "B8B8B8", "neat", ["tophat", "moustache", "tie:E9C46A"]),
]

STAFF = {
    "前台": Look("FF8C42", "3D405B", "6B3E26", "ponytail", ["badge"]),
    "保洁": Look("3A86FF", "3A86FF", "2B2118", "short", ["cap:FFBE0B", "overalls"]),
    "网管": Look("06D6A0", "2B2D42", "1B1B1B", "messy", ["glasses", "wrench"]),
    "保安": Look("1D3557", "1D3557", "2B2118", "short", ["cap:14213D", "badge"]),
}


def customer_look(kind_index):
    """Looks repeat, recoloured, if the workbook has more kinds than drawn ones."""
    base = CUSTOMERS[kind_index % len(CUSTOMERS)]
    if kind_index < len(CUSTOMERS):
        return base
    shift = ["F4A261", "90BE6D", "577590", "F94144", "43AA8B"][kind_index % 5]
    return Look(shift, base.trousers, base.hair, base.style, list(base.extras))


def _legs(look, step):
    # step 1 or -1: the left or the right foot is lifted and swung forward (the figure faces left
    # unless turned); 0: both feet on the floor.
    shoe = "2B2B2B"
    parts = []
    for x, lifted in ((43, step == 1), (62, step == -1)):
        lift, reach = (12, -7) if lifted else (0, 0)
        parts += [rect(x + reach, 128, 15, 44 - lift, look.trousers, 5),
                  ellipse(x + 7 + reach - (3 if lifted else 0), 172 - lift, 11, 6, shoe)]
    return parts


def _body(look, swing):
    parts = [
        rect(20, 84 + swing, 14, 40, look.shirt, 7, "00000022", 2),
        rect(86, 84 - swing, 14, 40, look.shirt, 7, "00000022", 2),
        circle(27, 126 + swing, 7, SKIN),
        circle(93, 126 - swing, 7, SKIN),
        rect(32, 78, 56, 58, look.shirt, 14, "00000022", 2),
    ]
    if "overalls" in look.extras:
        parts += [rect(38, 96, 44, 40, "2667CC", 8), rect(40, 78, 8, 22, "2667CC"), rect(72, 78, 8, 22, "2667CC")]
    if "hood" in look.extras:
        parts.append(path("M40 80 Q60 96 80 80", None, "00000044", 4))
    if "collar" in look.extras:
        parts.append(poly([(48, 78), (60, 92), (72, 78)], "FFFFFF"))
    return parts


def _front_extras(look):
    parts = []
    for e in look.extras:
        kind, _, colour = e.partition(":")
        if kind == "tie":
            parts.append(poly([(56, 80), (64, 80), (66, 112), (60, 120), (54, 112)], colour))
        elif kind == "badge":
            parts.append(rect(66, 92, 14, 10, "FFD166", 2))
        elif kind == "chain":
            parts.append(path("M44 82 Q60 104 76 82", None, "FFD166", 4))
        elif kind == "phone":
            parts.append(rect(86, 108, 14, 22, "2B2D42", 3))
        elif kind == "wrench":
            parts.append(line([(94, 132), (104, 104)], "8D99AE", 6))
            parts.append(circle(104, 102, 6, None, "8D99AE", 4))
        elif kind == "backpack":
            parts.append(rect(28, 80, 8, 40, colour, 3))
    return parts


def _hair_front(look):
    h = look.hair
    if look.style == "spiky":
        return [poly([(28, 46), (34, 18), (44, 30), (52, 12), (62, 28), (72, 12), (78, 30), (88, 20), (92, 46)], h)]
    if look.style == "long":
        return [path("M28 52 Q26 14 60 16 Q94 14 92 52 L96 96 L84 96 L84 44 Q60 30 36 44 L36 96 L24 96 Z", h)]
    if look.style == "ponytail":
        return [path("M30 48 Q30 16 60 18 Q90 16 90 48 Q76 32 60 32 Q44 32 30 48 Z", h), circle(92, 40, 10, h)]
    if look.style == "messy":
        return [path("M28 50 Q22 20 46 18 Q54 8 66 16 Q92 12 92 50 Q84 30 70 34 Q60 26 50 34 Q38 30 28 50 Z", h)]
    if look.style == "neat":
        return [path("M30 46 Q30 16 60 18 Q90 16 90 46 Q88 30 66 30 L40 32 Q32 34 30 46 Z", h)]
    return [path("M30 48 Q30 16 60 18 Q90 16 90 48 Q80 34 60 34 Q40 34 30 48 Z", h)]


def _head_extras(look, facing_front):
    parts = []
    for e in look.extras:
        kind, _, colour = e.partition(":")
        if kind == "cap":
            parts += [path("M30 38 Q30 16 60 16 Q90 16 90 38 Z", colour)]
            if facing_front:
                parts.append(rect(46, 32, 46, 8, colour, 4))
        elif kind == "tophat":
            parts += [rect(36, 20, 48, 8, "111111", 3), rect(44, 0, 32, 22, "111111", 3), rect(44, 14, 32, 5, "E9C46A")]
        elif kind == "headset":
            parts += [path("M30 48 Q30 14 60 14 Q90 14 90 48", None, "222222", 5), rect(24, 42, 10, 18, "222222", 4),
                      rect(86, 42, 10, 18, "222222", 4)]
        elif facing_front and kind == "glasses":
            parts += [circle(48, 52, 9, None, "222222", 3), circle(72, 52, 9, None, "222222", 3),
                      line([(57, 52), (63, 52)], "222222", 3)]
        elif facing_front and kind == "sunglasses":
            parts += [rect(38, 46, 20, 12, "111111", 5), rect(62, 46, 20, 12, "111111", 5), line([(58, 50), (62, 50)], "111111", 3)]
        elif facing_front and kind == "moustache":
            parts.append(path("M48 66 Q54 60 60 64 Q66 60 72 66 Q66 70 60 67 Q54 70 48 66 Z", "8D8D8D"))
    return parts


def _face(blink):
    eyes = ([line([(44, 53), (52, 53)], "2B2118", 3), line([(68, 53), (76, 53)], "2B2118", 3)] if blink else
            [ellipse(48, 52, 4, 5, "2B2118"), ellipse(72, 52, 4, 5, "2B2118"), circle(49, 50, 1.5, "FFFFFF"),
             circle(73, 50, 1.5, "FFFFFF")])
    return eyes + [ellipse(40, 62, 5, 3, "FF9AA2", opacity=0.7), ellipse(80, 62, 5, 3, "FF9AA2", opacity=0.7),
                   path("M53 66 Q60 72 67 66", None, "B5524B", 3)]


# The walk: left foot forward, passing, right foot forward, passing; the body rises as it passes.
WALK_STEPS = {1: 1, 2: 0, 3: -1, 4: 0}


def figure(look, pose, frame):
    """pose: 待机, 走路, 背面 or 扫地; frame 1 to 4 for walking, 1 or 2 otherwise."""
    step = WALK_STEPS[frame] if pose == "走路" else 0
    swing = {"走路": 10 * step, "扫地": (6 if frame == 1 else -6)}.get(pose, 0)
    bob = 2 if (pose == "待机" and frame == 2) else (-4 if pose == "走路" and step == 0 else 0)
    parts = [ellipse(60, 174, 36 if step == 0 else 40, 7, "000000", opacity=0.22)]
    parts += _legs(look, step)
    upper = _body(look, swing)
    back = pose == "背面"
    head = [circle(60, 50, 30, SKIN)]
    if back:
        head += [path("M30 52 Q28 16 60 18 Q92 16 90 52 Q92 74 60 78 Q28 74 30 52 Z", look.hair)]
        head += _head_extras(look, False)
    else:
        head += _hair_front(look) + _face(pose == "待机" and frame == 2) + _head_extras(look, True)
        upper += _front_extras(look)
    if pose == "扫地":
        broom_x = 96 + swing
        upper += [line([(90, 96), (broom_x, 168)], "A0522D", 6), poly([(broom_x - 16, 164), (broom_x + 16, 164),
                                                                    (broom_x + 12, 178), (broom_x - 12, 178)], "FFBE0B")]
    parts.append(group(upper + head, 0, bob))
    return doc(W, H, *parts)


def poses(look, names):
    """Resource name suffix ("待机_1") -> SVG, for each pose and frame the controller plays."""
    frames = {"待机": 2, "走路": 4, "扫地": 2, "背面": 1}
    return {f"{p}_{i}": figure(look, p, i) for p in names for i in range(1, frames[p] + 1)}
