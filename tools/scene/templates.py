"""Object templates instantiated at run time: a customer per kind, two pieces of garbage, the coin,
the floating text and the desktop's advert overlay. They live under 预制体/, the folder the resource manager loads templates from."""

from panels import advert_overlay
from nodes import animator, audio, button, component, image, label, node, text

FEET = (0.5, 0)


def customer(kind_id):
    """A customer of one kind: its character with walk, idle and back states, the wish and angry
    bubbles with the two speech lines, the tap area and its own audio source."""
    wish = node("想玩气泡", (0, 175), (230, 120), [image("贴图/气泡/想玩", hit=False), component("Callout")], [
        label("Text", "我想玩", (0, 22), (210, 40), 26, "5A3415", bold=True),
        label("想玩游戏文本", "", (0, -16), (210, 40), 26, "E0523F", bold=True),
    ], active=False)
    angry = node("生气气泡", (0, 160), (110, 100), [image("贴图/气泡/生气", hit=False), component("Callout")],
                 active=False)
    return node(f"顾客{kind_id}", (0, 0), (120, 180), [audio(), component("排队站位")], [
        node("角色", (0, 0), (120, 180), [image(f"贴图/顾客/{kind_id}/待机_1"), animator(f"动画/顾客/{kind_id}")]),
        wish,
        angry,
        node("点击区域", (0, 0), (150, 220), [image(color="FFFFFF00"), button()]),
    ], anchor=FEET, pivot=FEET, tag="顾客")


def garbage(number):
    return node(f"垃圾{number}", (0, 0), (110, 80), [image(f"贴图/垃圾/{number}"), button(), component("垃圾")])


def coin():
    return node("掉落金币1", (0, 0), (80, 80), [image("贴图/金币"), button()], [
        label("文本", "0", (0, 58), (200, 44), 30, "FFE066", bold=True, outline=True)])


def floating_text():
    # The badge under the text fades on a critical tap; the text itself stays until the object goes.
    # The badge is drawn round the text, so "+1" gets a small one and an activity's three lines a big one.
    return node("招募顾客暴击文本", (0, 100), (480, 88),
                [image("贴图/界面/暴击底", hit=False, fit_text=True), text("+1", 44, "FFFFFF", bold=True, outline=True),
                 component("Callout")])


def all_templates(book):
    """Resource path (under 预制体/) -> template tree."""
    out = {f"人物/顾客{c['顾客id']}": customer(c["顾客id"]) for c in book.customers}
    out["垃圾/垃圾1"] = garbage(1)
    out["垃圾/垃圾2"] = garbage(2)
    out["掉落金币1"] = coin()
    out["招募顾客暴击文本"] = floating_text()
    out["广告画面"] = advert_overlay()
    return out
