"""A few SVG shapes as text; only what the engine's SVG reader draws (no text, filters or masks)."""


def doc(w, h, *parts):
    body = "".join(parts)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"{body}</svg>\n")


def _style(fill, stroke, width, opacity):
    s = f' fill="#{fill}"' if fill else ' fill="none"'
    if stroke:
        s += f' stroke="#{stroke}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'
    if opacity is not None:
        s += f' opacity="{opacity}"'
    return s


def rect(x, y, w, h, fill, rx=0, stroke=None, width=4, opacity=None):
    r = f' rx="{rx}"' if rx else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}"{r}{_style(fill, stroke, width, opacity)}/>'


def circle(cx, cy, r, fill, stroke=None, width=4, opacity=None):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}"{_style(fill, stroke, width, opacity)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=None, width=4, opacity=None):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"{_style(fill, stroke, width, opacity)}/>'


def poly(points, fill, stroke=None, width=4, opacity=None):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return f'<polygon points="{pts}"{_style(fill, stroke, width, opacity)}/>'


def line(points, stroke, width=6, opacity=None):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return f'<polyline points="{pts}"{_style(None, stroke, width, opacity)}/>'


def path(d, fill, stroke=None, width=4, opacity=None):
    return f'<path d="{d}"{_style(fill, stroke, width, opacity)}/>'


def group(parts, dx=0, dy=0, scale=1.0, flip_width=None):
    """Parts moved by (dx, dy) and scaled; mirrored left-right inside flip_width when given."""
    t = f"translate({dx} {dy})"
    if flip_width is not None:
        t += f" translate({flip_width} 0) scale(-1 1)"
    if scale != 1.0:
        t += f" scale({scale})"
    return f'<g transform="{t}">' + "".join(parts) + "</g>"


def star(cx, cy, r, fill, points=5, inner=0.45, stroke=None):
    import math
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        pts.append((round(cx + rr * math.cos(a), 1), round(cy + rr * math.sin(a), 1)))
    return poly(pts, fill, stroke, 3)
