"""Building blocks of the object trees: objects with rect transforms and the widget components, in
the JSON form the platform's templates read, and a writer that keeps the files reviewable."""

import json


def node(name, pos=(0, 0), size=(0, 0), components=(), children=(), anchor=(0.5, 0.5), pivot=(0.5, 0.5),
         active=True, tag=None):
    """A UI object. Anchors and pivot default to the centre, so pos is the offset from the parent's
    centre (or from its pivot when the parent has no size)."""
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if not active:
        n["active"] = False
    rect = {"pos": [pos[0], pos[1]], "size": [size[0], size[1]]}
    if anchor != (0.5, 0.5):
        rect["anchor_min"] = [anchor[0], anchor[1]]
        rect["anchor_max"] = [anchor[0], anchor[1]]
    if pivot != (0.5, 0.5):
        rect["pivot"] = [pivot[0], pivot[1]]
    n["rect"] = rect
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def stretch(name, components=(), children=(), active=True):
    """A UI object that fills its parent."""
    n = node(name, components=components, children=children, active=active)
    n["rect"] = {"anchor_min": [0, 0], "anchor_max": [1, 1], "pos": [0, 0], "size": [0, 0]}
    return n


def image(sprite=None, color=None, radius=None, hit=None, fill=None, fill_amount=None, preserve_aspect=False,
          fit_text=False):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if radius:
        c["radius"] = radius
    if hit is not None:
        c["hit"] = hit
    if fill:
        c["fill"] = fill
    if fill_amount is not None:
        c["fill_amount"] = fill_amount
    if preserve_aspect:
        c["preserve_aspect"] = True
    if fit_text:
        c["fit_text"] = True
    return c


def text(content, size=36, color="3A2A1A", align=None, bold=False, outline=False):
    c = {"type": "Text", "text": content, "font_size": size, "color": color}
    if align:
        c["align"] = align
    if bold:
        c["bold"] = True
    if outline:
        c["outline"] = True
    return c


def button(interactable=True):
    c = {"type": "Button"}
    if not interactable:
        c["interactable"] = False
    return c


def slider(minimum, maximum, value, fill="", handle=""):
    """fill and handle name the descendants that show the value."""
    return {"type": "Slider", "min": minimum, "max": maximum, "value": value, "fill": fill, "handle": handle}


def animator(controller):
    return {"type": "Animator", "controller": controller}


def audio(loop=False):
    return {"type": "AudioSource", "loop": loop}


def component(type_name):
    return {"type": type_name}


def label(name, content, pos=(0, 0), size=(300, 60), font=36, color="3A2A1A", align=None, bold=False,
          outline=False, active=True):
    """An object that is only a text label."""
    return node(name, pos, size, [text(content, font, color, align, bold, outline)], active=active)


def picture(name, sprite, pos=(0, 0), size=(100, 100), active=True, hit=False, children=()):
    """An object that is only a sprite; it does not catch taps unless asked."""
    return node(name, pos, size, [image(sprite, hit=hit)], children, active=active)


def panel_box(name, pos, size, color="FFF6E5", radius=36, children=()):
    """A plain rounded box that blocks taps to what lies below it."""
    return node(name, pos, size, [image(color=color, radius=radius)], children)


def push_button(name, pos, size, caption, sprite=None, color="FFB23F", font=36, caption_name=None,
                children=(), active=True, interactable=True):
    """A button with a face and a caption; the caption's object is named caption_name (default:
    the button's name + "文字") so that it never shadows a name a component looks up."""
    face = image(sprite) if sprite else image(color=color, radius=min(size) // 2 - 4)
    kids = list(children)
    if caption:
        kids.append(label(caption_name or name + "文字", caption, (0, 0), size, font, "FFFFFF", bold=True,
                          outline=True))
    return node(name, pos, size, [face, button(interactable)], kids, active=active)


def icon_button(name, pos, size, sprite, caption=None, caption_name=None, children=(), font=28):
    """A round icon button with an optional caption under it."""
    kids = list(children)
    if caption:
        kids.append(label(caption_name or name + "文字", caption, (0, -size[1] // 2 - 18), (size[0] + 60, 40), font,
                          "FFFFFF", bold=True, outline=True))
    return node(name, pos, size, [image(sprite), button()], kids)


def write(path, tree):
    """Writes one object per line (its fields compact), children indented below it."""
    with open(path, "w", encoding="utf-8") as out:
        out.write(_dump(tree, 0))
        out.write("\n")


def _dump(n, depth):
    pad = " " * depth
    fields = {k: v for k, v in n.items() if k != "children"}
    head = json.dumps(fields, ensure_ascii=False, separators=(", ", ": "))
    if "children" not in n:
        return pad + head
    kids = ",\n".join(_dump(child, depth + 1) for child in n["children"])
    return pad + head[:-1] + ', "children": [\n' + kids + "\n" + pad + "]}"
