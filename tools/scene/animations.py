"""Animation controllers: named states, each a list of sprite frames and a frame rate."""

ARCADE_LEVELS = 5
VR_LEVELS = 6
CONSOLES = 6
STAFF_STATES = {
    "前台": ("待机",),
    "保洁": ("待机", "走路", "扫地"),
    "网管": ("待机", "走路"),
    "保安": ("待机", "走路"),
}
FRAMES = {"待机": 2, "走路": 4, "扫地": 2, "背面": 1}
RATES = {"待机": 2, "走路": 8, "扫地": 5, "背面": 1}


def state(frames, rate, loop=True):
    s = {"frames": frames, "frame_rate": rate}
    if not loop:
        s["loop"] = False
    return s


def two_frames(base):
    return [base + "_1", base + "_2"]


def machine_controllers():
    arcade = {"未解锁": state(["贴图/街机/未解锁"], 1)}
    for level in range(1, ARCADE_LEVELS + 1):
        arcade[f"等级{level}"] = state(two_frames(f"贴图/街机/等级{level}"), 2)
    consoles = {"未解锁": state(["贴图/主机/未解锁"], 1)}
    for n in range(1, CONSOLES + 1):
        consoles[f"主机{n}"] = state(two_frames(f"贴图/主机/主机{n}"), 2)
    vr = {"未解锁": state(["贴图/vr/未解锁"], 1)}
    for level in range(1, VR_LEVELS + 1):
        vr[f"等级{level}"] = state(two_frames(f"贴图/vr/等级{level}"), 2)
    damage = {"损坏": state(two_frames("贴图/设备损坏/损坏"), 4), "破解": state(two_frames("贴图/设备损坏/破解"), 4)}
    return {
        "动画/街机": {"default": "未解锁", "states": arcade},
        "动画/主机": {"default": "未解锁", "states": consoles},
        "动画/vr": {"default": "未解锁", "states": vr},
        "动画/设备损坏": {"default": "损坏", "states": damage},
    }


def character_states(folder, names):
    return {n: state([f"{folder}/{n}_{i}" for i in range(1, FRAMES[n] + 1)], RATES[n]) for n in names}


def all_controllers(book):
    out = machine_controllers()
    for c in book.customers:
        out[f"动画/顾客/{c['顾客id']}"] = {
            "default": "待机", "states": character_states(f"贴图/顾客/{c['顾客id']}", ("待机", "走路", "背面"))}
    for name, states in STAFF_STATES.items():
        out[f"动画/员工/{name}"] = {"default": "待机", "states": character_states(f"贴图/员工/{name}", states)}
    return out


def sprite_paths(controllers):
    """Every frame the controllers name."""
    return sorted({f for c in controllers.values() for s in c["states"].values() for f in s["frames"]})
