"""The panels of the arcade screen, each with the named children its component looks up, and the
shop cards, one per record of the workbook, named by the record's key."""

from nodes import button, component, image, label, node, panel_box, picture, push_button, stretch

CANVAS = (1080, 1920)
AFFIX_TYPES = ("外设", "配置", "服务", "会员", "上头率", "沉浸感", "装饰", "灯光")
RIVAL_RANKS = (1, 2, 3, 4, 10, 50, 99)
GAME_KINDS = {"1": "街机游戏", "2": "主机游戏", "3": "VR游戏"}
STAFF_NOTES = {
    "前台": "自动招呼前台的顾客上机",
    "清洁工": "自动打扫地上的垃圾",
    "网管": "自动修好损坏的机器",
    "保安": "自动赶走破解机器的坏人",
}
STAFF_SPRITES = {"前台": "前台", "清洁工": "保洁", "网管": "网管", "保安": "保安"}


def dimmed(name, type_name, children, active=True):
    """A full-screen panel that darkens and blocks what lies below it."""
    return node(name, (0, 0), CANVAS, [image(color="00000099", hit=True), component(type_name)], children,
                active=active)


def close_cross(name, pos):
    return node(name, pos, (84, 84), [image("贴图/界面/关闭"), button()])


def title(content, pos, name="标题"):
    return label(name, content, pos, (700, 80), 54, "5A3415", bold=True)


# -- machine upgrade -------------------------------------------------------------------------------

def affix_button(name, pos):
    # The label is the button's first child: the panel writes the affix level into it.
    return node(name, pos, (200, 84), [image(color="FFE7B8", radius=20), button()], [
        label(name + "等级文本", name + "0级", (0, 0), (190, 70), 30, "0A1755", bold=True)])


def offer(i, x):
    return node(f"可选词条{i}", (x, 10), (260, 280), [image(color="FFFFFF", radius=24), button()], [
        node(f"词条颜色{i}", (0, 112), (260, 40), [image(color="AAFF7F", radius=16, hit=False)]),
        label(f"可选词条文本{i}", "外设\n赚速\n+0", (0, -20), (240, 190), 32, "3A2A1A", bold=True),
    ])


def upgrade_panel():
    affixes = [affix_button(n, (-330 + 220 * (i % 4), 150 - 100 * (i // 4))) for i, n in enumerate(AFFIX_TYPES)]
    offers = node("可选词条列表", (0, -250), (880, 480), [image(color="FFF0D0", radius=30, hit=True)], [
        label("可选词条标题", "升级奖励：选择一个词条", (0, 205), (700, 60), 38, "5A3415", bold=True),
        offer(1, -290), offer(2, 0), offer(3, 290),
        node("刷新可选词条", (0, -180), (340, 80), [image(color="5BC0EB", radius=38), button()], [
            label("刷新词条价格文本", "0金币刷新", (0, 0), (320, 60), 32, "FFFFFF", bold=True, outline=True)]),
    ], active=False)
    box = panel_box("升级框", (0, -60), (960, 1380), children=[
        title("设备升级", (0, 610)),
        label("设备属性文本", "等级：0\n赚速：0/ 分钟\n人气：0", (0, 410), (800, 220), 40, "3A2A1A"),
        label("词条标题", "设备词条", (0, 240), (400, 60), 36, "5A3415", bold=True),
        *affixes,
        offers,
        # The price goes with its coin: neither shows while an offer waits or at the top level.
        picture("升级价格图标", "贴图/界面/金币", (-290, -580), (70, 70), children=[
            label("升级价格文本", "0", (130, 0), (200, 60), 40, "E0523F", "middle_left", bold=True)]),
        push_button("升级按钮", (170, -580), (340, 110), "升级", caption_name="升级文本", font=44),
        close_cross("关闭面板", (430, 640)),
    ])
    # Above the box: a tap anywhere closes an open affix description.
    mask = stretch("设备词条介绍蒙版", [image(color="00000001", hit=True), button()], [
        # Hung from its top edge: placed under a tapped affix, it opens downwards.
        node("词条介绍", (0, 0), (440, 160), [image(color="2B1D4EF2", radius=24, hit=False)], [
            label("词条介绍文本", "", (0, 0), (400, 130), 30, "FFFFFF")], pivot=(0.5, 1), active=False),
    ], active=False)
    return dimmed("升级解锁设备面板", "升级设备", [box, mask])


# -- shops and cards -------------------------------------------------------------------------------
# Every card of a shop fits on its panel at once: the grid takes as many columns and rows as the
# records need, so nothing hides below the panel's edge.

def buy_button(price, y, size=(230, 76), font=32):
    w, h = size
    return node("解锁按钮", (0, y), size, [image(color="3DBE6B", radius=h // 2 - 2), button()], [
        picture("价格图标", "贴图/界面/金币", (-w / 2 + 34, 0), (h - 24, h - 24)),
        label("价格文本", price, (18, 0), (w - 70, h - 16), font, "FFFFFF", bold=True, outline=True)])


def gain_label(y, content="人气+0", font=32, width=260):
    return label("人气文本", content, (0, y), (width, 60), font, "E0523F", bold=True, active=False)


def card(name, type_name, size, children):
    return node(name, (0, 0), size, [image(color="FFFFFF", radius=26, hit=True), component(type_name)], children)


def game_card(game):
    kind = GAME_KINDS.get(game["游戏类型"], "VR游戏")
    return card(game["游戏ID"], "游戏商品卡片", (214, 226), [
        node("选择", (0, 0), (214, 226), [image(color="FFFFFF00"), button()]),
        node("选中图片", (0, 0), (230, 242), [image("贴图/界面/选中框", hit=False)], active=False),
        picture("游戏图标", f"游戏图标/{game['游戏ID']}", (0, 56), (92, 92)),
        label("卡片标题", game["游戏名称"], (0, -10), (206, 34), 24, "3A2A1A", bold=True),
        label("类型标签", kind, (0, -36), (206, 24), 18, "8A6A4A"),
        buy_button(game["游戏价格"], -80, (196, 50), 22),
        gain_label(-80, f"人气+{game['人气值']}", 26, 206),
    ])


def facility_card(f):
    return card(f["设施ID"], "设施卡片", (284, 376), [
        picture("设施图标", f"贴图/设施图标/{f['设施ID']}", (0, 95), (140, 140)),
        label("卡片标题", f["名称"], (0, -8), (264, 50), 32, "3A2A1A", bold=True),
        label("活动介绍", f"赚速+{f['设施赚速']}", (0, -58), (264, 44), 28, "3D8B5A"),
        buy_button(f["设施价格"], -136),
        gain_label(-136, f"赚速+{f['设施赚速']}/分钟"),
    ])


def staff_card(s):
    name = s["员工名称"]
    return card(name, "雇佣员工卡片", (400, 400), [
        picture("员工头像", f"贴图/员工/{STAFF_SPRITES.get(name, '前台')}/待机_1", (0, 92), (120, 180)),
        label("卡片标题", name, (0, -25), (380, 50), 36, "3A2A1A", bold=True),
        label("员工说明", STAFF_NOTES.get(name, ""), (0, -75), (380, 44), 26, "8A6A4A"),
        buy_button(s["雇佣价格"], -146, (260, 80), 34),
        gain_label(-146, f"人气+{s['员工人气']}", 36, 380),
    ])


def activity_card(a):
    return card(a["活动ID"], "活动卡片", (284, 396), [
        picture("活动图标", f"贴图/活动图标/{a['活动ID']}", (0, 112), (130, 130)),
        label("卡片标题", a["活动名称"], (0, 18), (264, 50), 32, "3A2A1A", bold=True),
        label("活动介绍", "赚速+0\n人气+0", (0, -52), (264, 80), 26, "3D8B5A"),
        buy_button(a["举办价格"], -146),
        label("人气文本", "00:00", (0, -146), (264, 60), 38, "E0523F", bold=True, active=False),
    ])


def customer_card(c):
    # A kind not yet unlocked is veiled, with a padlock over its portrait.
    veil = node("未解锁图标", (-150, 0), (130, 204), [image(color="FFFFFFB8", radius=20, hit=False)], [
        picture("锁", "贴图/界面/锁", (0, 0), (86, 86))], active=False)
    return card(c["顾客id"], "顾客图鉴卡片", (450, 226), [
        picture("顾客头像", f"贴图/顾客/{c['顾客id']}/待机_1", (-150, 4), (110, 165)),
        veil,
        label("名称文本", c["顾客名称"], (70, 76), (290, 44), 32, "3A2A1A", bold=True),
        label("解锁人气文本", f"解锁：{c['解锁人气']}人气", (70, 38), (290, 32), 22, "E0523F"),
        label("介绍文本", c["顾客介绍"], (70, -22), (300, 80), 18, "8A6A4A"),
        label("收益文本", f"单次收益：{c['单次收益']}", (70, -84), (290, 32), 23, "3D8B5A"),
    ])


def card_grid(cards, columns, cell):
    """The cards in rows from the top of the list, as many rows as they need."""
    rows = (len(cards) + columns - 1) // columns
    height = max(rows * cell[1], 1)
    for i, c in enumerate(cards):
        col, row = i % columns, i // columns
        c["rect"]["pos"] = [(col - (columns - 1) / 2) * cell[0], height / 2 - cell[1] / 2 - row * cell[1]]
    return node("列表", (0, 0), (cell[0] * columns, height), [image(color="FFFFFF00", hit=False)], cards)


def shop(name, type_name, caption, grid, footer=lambda bottom: [], footer_height=0, active=True):
    """A box just tall enough for its title, its cards and a footer row; footer(y) places that row."""
    grid_height = grid["rect"]["size"][1]
    height = grid_height + 250 + footer_height
    top = height / 2
    grid["rect"]["pos"] = [0, top - 170 - grid_height / 2]
    box = panel_box(name.replace("面板", "") + "框", (0, 0), (980, height), children=[
        title(caption, (0, top - 85)),
        grid,
        *footer(-top + 40 + footer_height / 2),
        close_cross("关闭面板", (445, top - 50)),
    ])
    return dimmed(name, type_name, [box], active)


def game_shop(book):
    def selected(y):
        return [
            node("选中游戏名称", (-200, y), (420, 80), [image(color="FFE066", radius=30, hit=False)], [
                label("选中游戏文本", "", (0, 0), (400, 60), 34, "5A3415", bold=True)], active=False),
            label("类型文本", "类型", (120, y), (200, 60), 32, "5A3415"),
            label("解锁度文本", "解锁度", (330, y), (200, 60), 32, "5A3415"),
        ]
    grid = card_grid([game_card(g) for g in book.games], 4, (232, 240))
    return shop("购买游戏面板", "购买游戏", "购买游戏", grid, selected, 100)


# -- news, offline earnings, settings, lucky cat, developer, confirmation --------------------------

def rank_row(rank, y):
    return node(f"排行榜{rank}", (0, y), (820, 64), [image(color="FFFFFF00", hit=False)], [
        node("背景", (0, 0), (820, 64), [image(color="FFE066", radius=16, hit=False)], active=False),
        label("名次", f"第{rank}名", (-320, 0), (160, 56), 30, "5A3415", bold=True),
        label("游戏名", "", (-40, 0), (360, 56), 30, "3A2A1A"),
        label("收益", "", (300, 0), (200, 56), 30, "3D8B5A"),
    ])


def news_panel():
    hot = []
    for i in (1, 2, 3):
        x = -300 + 300 * (i - 1)
        hot.append(node(f"热门游戏图标{i}", (x, 440), (170, 170), [image("游戏图标/1", hit=False)]))
        hot.append(label(f"热门游戏文本{i}", "", (x, 325), (280, 50), 30, "3A2A1A", bold=True))
    rows = [rank_row(rank, 170 - 70 * i) for i, rank in enumerate(RIVAL_RANKS)]
    event = node("本月事件相关按钮", (0, -590), (800, 110), [image(color="FFFFFF00", hit=False)], [
        picture("收益图标", "贴图/界面/金币", (-300, 0), (70, 70)),
        label("收益文本", "10000", (-170, 0), (200, 60), 40, "E0523F", bold=True),
        push_button("领取收益按钮", (200, 0), (300, 100), "领取赞助", font=38),
    ], active=False)
    box = panel_box("报纸", (0, -30), (960, 1560), color="F4ECD8", children=[
        label("报纸标题", "游戏厅日报", (0, 700), (700, 90), 64, "2B1D4E", bold=True),
        node("报头线", (0, 640), (860, 6), [image(color="2B1D4E", radius=3, hit=False)]),
        node("排行榜底", (0, -40), (880, 490), [image(color="FFFFFF88", radius=24, hit=False)]),
        label("热门游戏标题", "本月热门游戏", (0, 580), (500, 60), 38, "5A3415", bold=True),
        *hot,
        label("排行榜标题", "全国游戏厅排行榜", (0, 240), (600, 60), 38, "5A3415", bold=True),
        *rows,
        label("我的游戏厅", "", (0, -330), (900, 100), 27, "2B1D4E", bold=True),
        node("事件底", (0, -480), (860, 110), [image(color="FFE7B8", radius=30, hit=False)]),
        label("本月事件", "本月事件:无", (0, -480), (800, 60), 38, "E0523F", bold=True),
        event,
        close_cross("关闭", (430, 730)),
    ])
    return dimmed("新闻面板", "新闻面板", [box])


def offline_panel():
    box = panel_box("离线收益框", (0, 0), (900, 940), children=[
        title("离线收益", (0, 390)),
        label("离线说明", "你不在的时候，游戏厅也在赚钱", (0, 315), (800, 50), 30, "8A6A4A"),
        node("详情底", (0, 160), (780, 230), [image(color="FFE7B8", radius=28, hit=False)]),
        label("收益详情文本", "", (0, 160), (760, 220), 34, "3A2A1A"),
        picture("离线金币图标", "贴图/界面/金币", (0, -30), (110, 110)),
        label("普通标题", "直接领取", (-200, -105), (300, 44), 28, "8A6A4A"),
        label("双倍标题", "看广告翻倍", (200, -105), (300, 44), 28, "8A6A4A"),
        label("收益文本", "0", (-200, -160), (300, 60), 48, "E0523F", bold=True),
        label("双倍收益文本", "0", (200, -160), (300, 60), 48, "E0523F", bold=True),
        push_button("领取按钮", (-200, -300), (330, 110), "领取", font=42),
        push_button("双倍领取按钮", (200, -300), (330, 110), "双倍领取", color="E0523F", font=42, children=[
            picture("广告图标", "贴图/界面/广告", (-130, 40), (60, 60))]),
        close_cross("关闭面板", (410, 430)),
    ])
    return dimmed("离线收益面板", "离线收益", [box])


def dialog(name, type_name, box):
    """A panel closed by a tap beside its box ("关闭面板") or on its cross ("关闭按钮")."""
    mask = stretch("关闭面板", [image(color="00000099", hit=True), button()])
    return node(name, (0, 0), CANVAS, [component(type_name)], [mask, box])


def settings_panel():
    box = panel_box("设置框", (0, 0), (800, 720), children=[
        title("设置", (0, 280)),
        push_button("音乐", (0, 130), (460, 110), "音乐：开", caption_name="音乐文本", color="5BC0EB", font=42),
        push_button("音效", (0, -5), (460, 110), "音效：开", caption_name="音效文本", color="5BC0EB", font=42),
        push_button("保存回主页", (0, -175), (460, 110), "保存并回到主页", font=40),
        label("保存说明", "进度会先保存，再回到主页", (0, -275), (600, 44), 26, "8A6A4A"),
        close_cross("关闭按钮", (360, 320)),
    ])
    return dialog("设置面板", "设置", box)


def lucky_cat_panel():
    def advert(name, y, caption, note, caption_name=None, font=34):
        return push_button(name, (0, y), (720, 150), None, color="E0523F", children=[
            picture(name + "图标", "贴图/界面/广告", (-290, 0), (80, 80)),
            label(caption_name or name + "文字", caption, (40, 16 if note else 0), (520, 120 if not note else 60), font,
                  "FFFFFF", bold=True, outline=True),
            *([label(name + "说明", note, (40, -36), (520, 40), 26, "FFE7B8", bold=True)] if note else []),
        ])
    box = panel_box("招财猫框", (0, 0), (880, 1120), children=[
        title("招财猫", (0, 490)),
        picture("招财猫图片", "贴图/界面/招财猫", (0, 345), (170, 170)),
        label("招财猫说明", "看一段广告，领一份福利", (0, 225), (700, 50), 32, "8A6A4A"),
        advert("广告1", 105, "自动拾取金币", "掉落的金币自己飞进口袋"),
        advert("广告2", -60, "领取10万金币", "立刻到账"),
        advert("广告3", -225, "临时增加顾客\n刷新速度5分钟\n（可重复观看）", None, caption_name="广告3文本", font=28),
        advert("广告4", -390, "永久加倍顾客", "顾客来得更快，一直有效"),
        close_cross("关闭按钮", (400, 520)),
    ])
    return dialog("招财猫广告", "招财猫广告", box)


GAME_VERSION = "1.0.0"
# Who made it, by role: the arcade's own crew stands in for the people.
CREDITS = ("玩法策划　店长\n"
           "程序开发　网管\n"
           "美术设计　装修师傅\n"
           "音乐音效　驻场DJ\n"
           "游戏测试　每一位常客")


def developer_panel():
    box = panel_box("开发者框", (0, 0), (860, 1000), children=[
        title("关于我们", (0, 430)),
        picture("开发者头像", "贴图/界面/开发者", (0, 280), (150, 150)),
        label("游戏名称", "梦想游戏厅", (0, 150), (760, 90), 64, "E0523F", bold=True),
        label("游戏版本", f"版本 {GAME_VERSION}", (0, 75), (760, 50), 32, "8A6A4A"),
        node("分隔线", (0, 30), (620, 6), [image(color="E8D5B0", radius=3, hit=False)]),
        label("制作人员", "制作人员", (0, -20), (400, 50), 34, "5A3415", bold=True),
        label("开发者介绍", CREDITS, (0, -170), (760, 240), 32, "3A2A1A"),
        label("开发者寄语", "一款轻松的游戏厅经营游戏，有建议欢迎加群告诉我们！", (0, -360), (760, 100), 28,
              "5A3415"),
        close_cross("关闭按钮", (390, 460)),
    ])
    return dialog("开发者面板", "开发者", box)


def confirm_dialog():
    box = panel_box("确认框", (0, 0), (760, 520), children=[
        label("弹出名字文本", "温馨提示", (0, 180), (600, 70), 48, "5A3415", bold=True),
        label("提示文本", "确定要进行此次操作吗", (0, 40), (660, 140), 36, "3A2A1A"),
        push_button("取消", (-170, -160), (260, 100), "取消", color="A0A0A0", font=40),
        push_button("确定", (170, -160), (260, 100), "确定", font=40),
        close_cross("关闭面板", (340, 220)),
    ])
    return dimmed("确认弹窗", "确认弹窗", [box])


def advert_overlay():
    """The desktop's rewarded video: a canvas of its own above the game, a countdown, then the close
    button that earns the reward; skipping before the end earns nothing."""
    screen = [{"type": "Canvas", "sort_order": 100}, image(color="140C26F2", hit=True)]
    coins = [picture(f"广告金币{i}", "贴图/界面/金币", pos, (size, size))
             for i, (pos, size) in enumerate((((-300, 230), 110), ((310, 190), 90), ((-250, -90), 80),
                                              ((280, -60), 120)), 1)]
    video = node("广告视频", (0, 190), (820, 760), [image(color="5BC0EB", radius=34, hit=False)], [
        node("广告光圈", (0, 90), (520, 520), [image(color="FFF6E540", radius=260, hit=False)]),
        picture("广告招财猫", "贴图/界面/招财猫", (0, 90), (400, 400)),
        *coins,
        label("广告标语", "招财猫送福利\n金币滚滚来！", (0, -260), (780, 170), 58, "FFFFFF", bold=True, outline=True),
    ])
    card = panel_box("广告卡片", (0, 0), (900, 1340), children=[
        video,
        label("广告说明", "看完广告即可领取奖励", (0, -290), (820, 60), 38, "5A3415", bold=True),
        label("广告倒计时文本", "5秒后可领取奖励", (0, -380), (820, 60), 40, "E0523F", bold=True),
        node("广告进度", (0, -520), (600, 44), [image(color="E8D5B0", radius=22, hit=False)], [
            node("广告进度条", (0, 0), (600, 44), [image(color="FFB23F", radius=22, hit=False, fill="horizontal",
                                                      fill_amount=0)])]),
        push_button("关闭广告", (0, -520), (520, 130), "领取奖励并关闭", color="3DBE6B", font=44),
    ])
    badge = node("广告标签", (-410, 860), (150, 70), [image(color="FFB23F", radius=30, hit=False)], [
        label("广告标签文字", "广告", (0, 0), (150, 60), 34, "FFFFFF", bold=True, outline=True)])
    skip = push_button("跳过广告", (380, 860), (240, 84), "跳过(无奖励)", color="8A7F99", font=28)
    return node("广告画面", (0, 0), CANVAS, screen, [card, badge, skip])


def all_panels(book):
    """Every panel, shown when the scene loads; each hides itself when it starts."""
    return [
        upgrade_panel(),
        game_shop(book),
        shop("设施面板", "购买设施", "辅助设施", card_grid([facility_card(f) for f in book.facilities], 3, (300, 398))),
        shop("雇佣员工面板", "雇佣员工", "雇佣员工", card_grid([staff_card(s) for s in book.staff], 2, (430, 430))),
        shop("举办活动面板", "举办活动", "举办活动", card_grid([activity_card(a) for a in book.activities], 3, (300, 420))),
        shop("顾客图鉴面板", "顾客图鉴", "顾客图鉴", card_grid([customer_card(c) for c in book.customers], 2, (462, 246))),
        news_panel(),
        offline_panel(),
        settings_panel(),
        lucky_cat_panel(),
        developer_panel(),
        confirm_dialog(),
    ]
