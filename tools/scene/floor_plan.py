"""The floor plan of the three halls: where every waypoint, machine, door and piece of furniture
stands, in each room's own coordinates (origin at the room's centre, y up, 1080 x 1920 per room).

The halls lie side by side in the hall container: the VR hall left (x -1080), the arcade hall in the
centre and the console hall right (x +1080). The arcade's left door leads to the VR hall and its right
door to the console hall; waypoint 4 steps through the one and waypoint 5 through the other.
"""

ROOM_SIZE = (1080, 1920)
ROOM_OFFSETS = {"vr厅": -1080, "街机厅": 0, "主机厅": 1080}

# Doors in the walls between the rooms: (room, wall x, lowest y, highest y). Each door is drawn in
# both rooms it joins.
DOORS = {
    "vr厅门": ("街机厅", -540, -170, 170),
    "主机厅门": ("街机厅", 540, -790, -320),
}

# The arcade hall: the entrance at the bottom, the front desk to its left, a row of cabinets as an
# island in the middle (街机1-3, aisle 6-12 in front of it) and a row against the back wall (街机4-6,
# aisle 13-19 in front of it). The hub points 2-5 link the desk area with both aisles.
ARCADE_POINTS = {
    "0": (0, -750),
    "1": (-170, -570),
    "2": (100, -260),
    "3": (-150, -260),
    "4": (-420, -200),
    "5": (380, -430),
    "6": (-460, 0), "7": (-300, 0), "8": (-150, 0), "9": (0, 0),
    "10": (150, 0), "11": (300, 0), "12": (460, 0),
    "13": (-460, 330), "14": (-300, 330), "15": (-150, 330), "16": (0, 330),
    "17": (150, 330), "18": (300, 330), "19": (460, 330),
}
# Where a cabinet's player stands (the cabinet's foot); the cabinet rises above it.
ARCADE_MACHINES = {
    "街机1": (-300, 70), "街机2": (0, 70), "街机3": (300, 70),
    "街机4": (-300, 410), "街机5": (0, 410), "街机6": (300, 410),
}

# The VR hall: the door on the right wall; two rigs against the back wall (vr1, vr2, aisle 21-25),
# two rigs as an island (vr3, vr4, aisle 26-30 in front of them) and a lounge at the bottom (31-35).
VR_POINTS = {
    "20": (450, -60),
    "21": (350, 230), "22": (190, 250), "23": (-290, 230), "24": (-130, 250), "25": (30, 230),
    "26": (30, -60), "27": (-130, -60), "28": (-290, -60), "29": (190, -60), "30": (350, -60),
    "31": (30, -400), "32": (-130, -540), "33": (-290, -400), "34": (190, -540), "35": (350, -400),
}
# The foot of each rig's platform; the player stands on the platform's screen spot.
VR_MACHINES = {
    "vr1": (-130, 300), "vr2": (190, 300),
    "vr3": (-130, 0), "vr4": (190, 0),
}

# The console hall: a grid of aisles — rows 36-40 (by the door), 44-48, 52-56 and 60-64, columns at
# x -420, -210, 0, 210, 420 — with a pair of consoles between each two rows. A console's player sits
# 150 below the television, facing it; the machine points 41-43, 49-51 and 57-59 flank the seats.
_COLUMNS = (-420, -210, 0, 210, 420)
_ROWS = {36: -720, 44: -380, 52: -40, 60: 300}
_SEAT_ROWS = {41: -660, 49: -320, 57: 20}


def _console_points():
    points = {}
    for first, y in _ROWS.items():
        for i, x in enumerate(_COLUMNS):
            points[str(first + i)] = (x, y)
    for first, y in _SEAT_ROWS.items():
        for i, x in enumerate((_COLUMNS[0], _COLUMNS[2], _COLUMNS[4])):
            points[str(first + i)] = (x, y)
    return dict(sorted(points.items(), key=lambda item: int(item[0])))


CONSOLE_POINTS = _console_points()
# The foot of each television; its player sits at (0, -150) from here.
CONSOLE_MACHINES = {
    "主机1": (-210, -510), "主机2": (210, -510),
    "主机3": (-210, -170), "主机4": (210, -170),
    "主机5": (-210, 170), "主机6": (210, 170),
}

# Each room's furniture that is not a machine: name -> (sprite, centre, size).
# The names are unique across the rooms: the scene controller reaches everything in them by name.
ARCADE_FURNITURE = {
    "门口地垫": ("贴图/设施/地垫", (0, -745), (240, 70)),
    "街机厅盆栽": ("贴图/设施/盆栽", (-480, -300), (90, 150)),
}
VR_FURNITURE = {
    "休息沙发1": ("贴图/设施/沙发", (-130, -640), (220, 120)),
    "休息沙发2": ("贴图/设施/沙发", (190, -640), (220, 120)),
    "vr厅盆栽": ("贴图/设施/盆栽", (-470, -520), (90, 150)),
}
CONSOLE_FURNITURE = {
    "海报墙": ("贴图/设施/海报", (0, 560), (420, 150)),
    "主机厅盆栽": ("贴图/设施/盆栽", (470, 520), (90, 150)),
}
# The front desk, with the clerk standing behind it and waypoint "1" in front of its right end.
FRONT_DESK = (-380, -560)
CLERK = (-350, -505)

ROOMS = {
    "vr厅": (VR_POINTS, VR_MACHINES, VR_FURNITURE),
    "街机厅": (ARCADE_POINTS, ARCADE_MACHINES, ARCADE_FURNITURE),
    "主机厅": (CONSOLE_POINTS, CONSOLE_MACHINES, CONSOLE_FURNITURE),
}


def hall_position(room, local):
    """A room's point in the hall container's coordinates."""
    return (local[0] + ROOM_OFFSETS[room], local[1])
