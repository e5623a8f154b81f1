"""The main scene: the canvas with the scene controller, the hall container with the three rooms,
the HUD, the network-fee panel, the locked-room cover, the panels and the home screen."""

import floor_plan as plan
from nodes import (animator, audio, button, component, icon_button, image, label, node, panel_box, picture,
                   push_button, slider, stretch)
import panels

CANVAS = (1080, 1920)
HEADER = 276  # the HUD's solid header at the top of the canvas
OFF_SCREEN_FEE_PANEL = (1080, 3000)

MACHINE_CLASSES = {"街机": "场景设备_街机", "主机": "场景设备_主机", "vr": "场景设备_vr"}


def waypoint(name, pos):
    # No size: whatever stands on a waypoint is placed relative to the point itself.
    return node(name, pos)


def damage_overlay(pos, size):
    return node("设备损坏", pos, size, [image("贴图/设备损坏/损坏_1", hit=False), animator("动画/设备损坏")],
                active=False)


def tap_area(size, pos):
    # Transparent, so the machine's own picture keeps its look; the machine's component binds it.
    return node("点击区域", pos, size, [image(color="FFFFFF00"), button()])


def arcade_cabinet(name, foot):
    size = (180, 250)
    return node(name, foot, size, [image("贴图/街机/未解锁", hit=False), animator("动画/街机"),
                                   component(MACHINE_CLASSES["街机"])],
                [tap_area(size, (0, 0)), damage_overlay((0, 40), (150, 150))], pivot=(0.5, 0))


def console(name, foot):
    size = (190, 150)
    # The player sits 150 below the television's foot, put first among these children, so the couch
    # drawn after it hides its legs.
    seat = picture(name + "座椅", f"贴图/设施/座椅{int(name[-1]) % 3 + 1}", (0, -190), (200, 110))
    return node(name, foot, size, [image("贴图/主机/未解锁", hit=False), animator("动画/主机"),
                                   component(MACHINE_CLASSES["主机"])],
                [tap_area((190, 300), (0, -75)), damage_overlay((0, 20), (130, 130)), seat], pivot=(0.5, 0))


def vr_rig(name, foot):
    size = (220, 230)
    # The player stands on the platform, at (-25, 40) from the screen spot.
    return node(name, foot, size, [image(color="FFFFFF00", hit=False), component(MACHINE_CLASSES["vr"])],
                [node("设备", (0, 0), size, [image("贴图/vr/未解锁", hit=False), animator("动画/vr")]),
                 node("vr屏幕", (25, -45)),
                 tap_area(size, (0, 0)),
                 damage_overlay((0, 40), (150, 150))], pivot=(0.5, 0))


def furniture(items):
    return [picture(name, sprite, pos, size) for name, (sprite, pos, size) in items.items()]


# Actors stand with their feet on the point they are placed at: anchored and pivoted at the bottom
# centre, so under a machine they stand at its foot and under a waypoint on the point.
FEET = (0.5, 0)


def character(sprite, controller):
    return node("角色", (0, 0), (120, 180), [image(sprite, hit=False), animator(controller)])


def staff_member(name, kind, point, extra=()):
    # Hidden until hired; placed on a waypoint when shown. Authored standing on `point` of the room.
    foot = (point[0], point[1] + plan.ROOM_SIZE[1] / 2)
    return node(name, foot, (120, 180), [component(kind)],
                [character(f"贴图/员工/{name}/待机_1", f"动画/员工/{name}")] + list(extra),
                anchor=FEET, pivot=FEET, active=False)


def front_desk():
    return node("前台桌", plan.FRONT_DESK, (300, 170), [image("贴图/设施/前台桌", hit=False)], [
        node("前台电脑", (-95, 60), (110, 100), [image("贴图/设施/电脑"), button()], [
            node("调整网费提示", (0, 85), (60, 60), [image("贴图/界面/提示", hit=False)])]),
        # The income waiting to be collected reads on the desk's front, clear of the clerk behind it.
        node("前台金币收益", (85, 45), (110, 80), [image("贴图/设施/金币堆"), button()], [
            label("前台收益文本", "0", (-10, -58), (150, 40), 30, "FFE066", bold=True, outline=True)]),
    ])


def arcade_room():
    kids = [
        # The clerk never walks: it stands behind the desk, which is drawn over its legs.
        node("前台", plan.CLERK, (120, 180), [component("员工_前台")],
             [character("贴图/员工/前台/待机_1", "动画/员工/前台")], pivot=FEET, active=False),
        front_desk(),
    ]
    kids += furniture(plan.ARCADE_FURNITURE)
    # By the entrance, clear of the aisles and of the arrows high on the side walls.
    kids.append(picture("贩卖机", "贴图/设施/贩卖机", (250, -680), (120, 220), active=False))
    kids += door_frames("街机厅")
    for name in ("街机4", "街机5", "街机6", "街机1", "街机2", "街机3"):
        kids.append(arcade_cabinet(name, plan.ARCADE_MACHINES[name]))
    kids.append(node("街机厅路径点", children=[waypoint(n, p) for n, p in plan.ARCADE_POINTS.items()]))
    kids.append(staff_member("保洁", "员工_保洁", plan.ARCADE_POINTS["4"]))
    kids.append(staff_member("网管", "员工_网管", plan.ARCADE_POINTS["3"]))
    kids.append(staff_member("保安", "员工_保安", plan.ARCADE_POINTS["2"], [
        picture("冒火", "贴图/员工/冒火", (0, 200), (90, 90), active=False),
        picture("生气", "贴图/员工/生气", (55, 170), (60, 60), active=False)]))
    return room("街机厅", kids)


def vr_room():
    kids = furniture(plan.VR_FURNITURE)
    for name in ("vr1", "vr2", "vr3", "vr4"):
        kids.append(vr_rig(name, plan.VR_MACHINES[name]))
    kids.append(node("vr厅路径点", children=[waypoint(n, p) for n, p in plan.VR_POINTS.items()]))
    return room("vr厅", kids)


def console_room():
    kids = furniture(plan.CONSOLE_FURNITURE)
    # Far rows first, so that a nearer television is drawn over a farther player.
    for name in ("主机5", "主机6", "主机3", "主机4", "主机1", "主机2"):
        kids.append(console(name, plan.CONSOLE_MACHINES[name]))
    kids.append(node("主机厅路径点", children=[waypoint(n, p) for n, p in plan.CONSOLE_POINTS.items()]))
    return room("主机厅", kids)


def door_frames(room_name):
    frames = []
    for door, (room_of_door, x, low, high) in plan.DOORS.items():
        if room_of_door == room_name:
            frames.append(node(door, (x, (low + high) / 2), (40, high - low), [image("贴图/设施/门框", hit=False)]))
    return frames


def room(name, children):
    offset = plan.ROOM_OFFSETS[name]
    return node(name, (offset, 0), plan.ROOM_SIZE, [image(f"贴图/房间/{name}", hit=False)], children)


def hall():
    # The customers' bubbles are drawn over every character of the halls.
    return node("大厅", (0, 0), (3 * plan.ROOM_SIZE[0], plan.ROOM_SIZE[1]), [{"type": "CalloutLayer", "top": HEADER}],
                [vr_room(), arcade_room(), console_room()])


def counter(name, icon, text_name, pos):
    return node(name, pos, (310, 84), [image(color="45307A", radius=40, hit=False)], [
        picture(name + "图标", icon, (-118, 0), (76, 76)),
        label(text_name, "0", (34, 0), (220, 60), 38, "FFFFFF", "middle_left", bold=True, outline=True),
    ])


def hud():
    menu = [("雇佣员工", "雇佣员工"), ("购买游戏", "购买游戏"), ("举办活动", "举办活动"), ("辅助设施", "辅助设施"),
            ("顾客图鉴", "顾客图鉴")]
    bottom = [node("底部栏", (0, -880), (1080, 160), [image(color="2B1D4EE6", hit=True)])]
    for i, (name, caption) in enumerate(menu):
        bottom.append(icon_button(name, (-432 + 216 * i, -862), (110, 110), f"贴图/界面/{name}", caption))
    top = [
        # One solid header under the counters and the icon row: the rooms draw nothing worth seeing there.
        node("顶部栏", (0, CANVAS[1] / 2 - HEADER / 2), (1080, HEADER), [image(color="2B1D4E", hit=True)], [
            node("顶部栏饰边", (0, -135), (1080, 6), [image(color="FF4D9D", hit=False)])]),
        counter("金币UI", "贴图/界面/金币", "金币文本", (-360, 890)),
        counter("人气UI", "贴图/界面/人气", "人气文本", (0, 890)),
        counter("赚速UI", "贴图/界面/赚速", "赚钱速度文本", (360, 890)),
        icon_button("新闻图标", (-465, 770), (96, 96), "贴图/界面/新闻", "一月新闻", caption_name="新闻图标文本", font=24),
        icon_button("招财猫", (-355, 770), (96, 96), "贴图/界面/招财猫", "招财猫", font=24),
        icon_button("设置", (465, 770), (96, 96), "贴图/界面/设置", "设置", font=24),
        node("声音开关", (355, 770), (96, 96), [image(color="FFFFFF00"), button()], [
            picture("声音开", "贴图/界面/声音开", (0, 0), (96, 96)),
            picture("声音关", "贴图/界面/声音关", (0, 0), (96, 96), active=False),
            label("声音开关文字", "声音", (0, -66), (150, 40), 24, "FFFFFF", bold=True, outline=True)]),
        icon_button("开发者", (245, 770), (96, 96), "贴图/界面/开发者", "开发者", font=24),
        icon_button("一键加群", (135, 770), (96, 96), "贴图/界面/加群", "加群", font=24),
        icon_button("退出游戏", (25, 770), (96, 96), "贴图/界面/退出", "退出", font=24),
    ]
    sides = [
        # High on the side walls, above the customers' heads in the top aisle of every hall.
        node("向左", (-495, 600), (80, 140), [image("贴图/界面/向左"), button()]),
        node("向右", (495, 600), (80, 140), [image("贴图/界面/向右"), button()]),
        node("招募顾客", (420, -690), (150, 150), [image("贴图/界面/招募顾客"), button()], [
            node("招募顾客进度", (0, 0), (170, 170), [image("贴图/界面/进度环", hit=False, fill="radial", fill_amount=0)]),
            label("招募顾客文字", "招募", (0, -92), (160, 44), 30, "FFFFFF", bold=True, outline=True)]),
    ]
    return stretch("界面", [component("CalloutLayer")], children=top + sides + bottom)


def lock_cover():
    # Over the whole room between the header and the menu bar.
    return node("待解锁蒙版", (0, -58), (1080, 1484), [image(color="1A1030D9", hit=True)], [
        picture("锁图标", "贴图/界面/锁", (0, 160), (200, 200)),
        label("解锁房间金币文本", "100万解锁VR厅", (0, -20), (800, 80), 52, "FFE066", bold=True, outline=True),
        push_button("解锁房间按钮", (0, -170), (320, 110), "解锁", font=44),
    ], active=False)


def fee_panel():
    return node("调整网费面板", OFF_SCREEN_FEE_PANEL, CANVAS, [image(color="00000099", hit=True)], [
        panel_box("网费框", (0, 0), (860, 640), children=[
            label("网费标题", "调整网费", (0, 250), (600, 70), 52, bold=True),
            label("当前网费倍率", "100.00%", (0, 150), (500, 70), 56, "E0523F", bold=True),
            node("网费条", (0, 40), (640, 60), [slider(1, 5, 1, fill="网费条填充", handle="网费条把手")], [
                node("网费条底", (0, 0), (640, 24), [image(color="E8D3B0", radius=12, hit=False)]),
                node("网费条填充", (0, 0), (640, 24), [image(color="FFB23F", radius=12, hit=False, fill="horizontal",
                                                           fill_amount=0)]),
                node("网费条把手", (-320, 0), (60, 60), [image("贴图/界面/把手")])]),
            label("网费说明", "网费越高，每位顾客付得越多，\n来的顾客也越少", (0, -80), (760, 110), 32, "7A5C3A"),
            push_button("调整网费按钮", (0, -220), (300, 100), "确定", font=40),
            node("关闭条网费面板", (390, 280), (80, 80), [image("贴图/界面/关闭"), button()]),
        ])])


def home_screen():
    return stretch("开始游戏场景", [image("贴图/首页/背景", hit=True)], [
        label("游戏标题", "梦想游戏厅", (0, 520), (900, 160), 120, "FFE066", bold=True, outline=True),
        label("游戏副标题", "经营一家人气爆棚的游戏厅", (0, 400), (900, 60), 40, "FFFFFF", outline=True),
        push_button("开始游戏", (0, -560), (420, 140), "开始游戏", caption_name="开始游戏文本", font=56),
    ])


def build(book):
    root = node("游戏场景", (0, 0), CANVAS, [{"type": "Canvas"}, component("游戏场景"), audio()], [
        hall(),
        lock_cover(),
        hud(),
        fee_panel(),
    ] + panels.all_panels(book) + [
        home_screen(),
        node("音效", components=[audio()]),
    ])
    return root
