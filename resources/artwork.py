#!/usr/bin/env python3
# Copyright (C) 2026 UV VEXO Control developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the SVG sources of every picture of the window and the resources.qrc.

The drawings share one set of colours and a few parts (lamp tube, ballast box, badges), so
they are generated rather than kept as 40 hand-edited files that would drift apart. Run
through ./render, which turns the SVGs into the PNGs that the build embeds.

Usage: artwork.py <resources-dir>
"""

import math
import os
import sys

# Colours of the state texts beside the pictures, so a picture and its text agree.
RED = "#e0201b"
DARK_RED = "#8b0000"
GREEN = "#1c9b3a"
LIGHT_GREEN = "#4fd66e"
DARK_BLUE = "#00008b"
NAVY = "#000080"
GREY = "#8a929b"
DARK_GREY = "#4a525b"
LIGHT_GREY = "#d3d8de"
GLASS = "#eef2f6"
GLASS_EDGE = "#98a2ad"
METAL = "#a9b1ba"
METAL_DARK = "#5f6973"
UV = "#7b3cff"
UV_DEEP = "#4b16c9"
UV_LIGHT = "#cdb8ff"
ORANGE = "#ff7a00"
AMBER = "#ffb300"
YELLOW = "#ffe21a"
WIRE = "#4f5964"


# ---------------------------------------------------------------------------------------
# SVG plumbing


def svg(width, height, body, defs=""):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n'
        + (f"<defs>\n{defs}\n</defs>\n" if defs else "")
        + body
        + "\n</svg>\n"
    )


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def path(d, stroke="none", width=1.0, fill="none", extra=""):
    return (
        f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{fmt(width)}" '
        f'stroke-linecap="round" stroke-linejoin="round" {extra}/>'
    )


def line(x1, y1, x2, y2, stroke, width=1.0, extra=""):
    return (
        f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" stroke="{stroke}" '
        f'stroke-width="{fmt(width)}" stroke-linecap="round" {extra}/>'
    )


def rect(x, y, w, h, fill, stroke="none", width=1.0, rx=0, extra=""):
    return (
        f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(rx)}" '
        f'fill="{fill}" stroke="{stroke}" stroke-width="{fmt(width)}" {extra}/>'
    )


def circle(cx, cy, r, fill, stroke="none", width=1.0, extra=""):
    return (
        f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}" stroke="{stroke}" '
        f'stroke-width="{fmt(width)}" {extra}/>'
    )


def group(body, transform="", extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t} {extra}>{body}</g>"


def linear(id_, x1, y1, x2, y2, stops):
    s = "".join(
        f'<stop offset="{o}" stop-color="{c}"'
        + (f' stop-opacity="{a}"' if a is not None else "")
        + "/>"
        for o, c, a in stops
    )
    return (
        f'<linearGradient id="{id_}" gradientUnits="userSpaceOnUse" x1="{fmt(x1)}" '
        f'y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}">{s}</linearGradient>'
    )


def radial(id_, cx, cy, r, stops):
    s = "".join(
        f'<stop offset="{o}" stop-color="{c}"'
        + (f' stop-opacity="{a}"' if a is not None else "")
        + "/>"
        for o, c, a in stops
    )
    return (
        f'<radialGradient id="{id_}" gradientUnits="userSpaceOnUse" cx="{fmt(cx)}" '
        f'cy="{fmt(cy)}" r="{fmt(r)}">{s}</radialGradient>'
    )


GREY_FILTER = (
    '<filter id="grey" color-interpolation-filters="sRGB">'
    '<feColorMatrix type="saturate" values="0"/>'
    '<feComponentTransfer><feFuncA type="linear" slope="0.55"/></feComponentTransfer>'
    "</filter>"
)

SOFT_GLOW = (
    '<filter id="glow" x="-30%" y="-60%" width="160%" height="220%">'
    '<feGaussianBlur stdDeviation="1.6"/></filter>'
)


# ---------------------------------------------------------------------------------------
# Shared parts


def coil(cx, cy, h, colour, width=1.1):
    """An electrode filament: a short zigzag standing across the tube."""
    top, bottom = cy - h / 2, cy + h / 2
    pts = []
    steps = 4
    for i in range(steps + 1):
        y = top + (bottom - top) * i / steps
        x = cx + (1.4 if i % 2 else -1.4)
        pts.append(f"{fmt(x)},{fmt(y)}")
    return path("M" + " L".join(pts), colour, width)


def lamp_tube(x, y, w, h, state, uid, pins=True):
    """A UV lamp tube with its end caps.

    state: "off", "heat", "ignite", "hold", "run", "check" (electrodes highlighted).
    """
    defs = []
    parts = []
    cap = max(5.0, h * 0.55)
    r = h / 2
    bx, bw = x + cap - 2, w - 2 * cap + 4
    # Halo behind a lit tube: what makes the picture read as "burning" at a glance.
    if state in ("run", "hold", "ignite"):
        strength = {"run": 0.85, "hold": 0.5, "ignite": 0.3}[state]
        parts.append(
            rect(bx - 1, y - 2.5, bw + 2, h + 5, UV, rx=r + 2,
                 extra=f'opacity="{strength}" filter="url(#glow)"')
        )
    glass = {
        "off": (GLASS, "#d9e0e7"),
        "check": (GLASS, "#d9e0e7"),
        "heat": ("#fff4e6", "#f1dcc4"),
        "ignite": ("#efe7ff", "#d6c6ff"),
        "hold": ("#c4a8ff", "#9a70ff"),
        "run": ("#e9dcff", UV),
    }[state]
    defs.append(linear(f"glass{uid}", 0, y, 0, y + h,
                       [(0, glass[1], None), (0.45, glass[0], None), (1, glass[1], None)]))
    edge = {"run": UV_DEEP, "hold": UV_DEEP, "ignite": "#8f78c9"}.get(state, GLASS_EDGE)
    parts.append(rect(bx, y, bw, h, f"url(#glass{uid})", edge, 1, rx=r))
    if state == "heat":
        for ex in (x + cap + 1.5, x + w - cap - 1.5):
            defs.append(radial(f"heat{uid}{int(ex)}", ex, y + h / 2, h * 0.95,
                               [(0, AMBER, 0.95), (0.5, ORANGE, 0.45), (1, ORANGE, 0)]))
            parts.append(circle(ex, y + h / 2, h * 0.95, f"url(#heat{uid}{int(ex)})"))
    # Highlight along the glass.
    parts.append(line(bx + r, y + h * 0.3, bx + bw - r, y + h * 0.3, "#ffffff", max(1, h * 0.12),
                      'opacity="0.75"'))
    coil_colour = {"heat": "#d83a00", "check": "#1565ff", "run": "#fff2c0",
                   "hold": "#ffe6a0", "ignite": "#c06a00"}.get(state, "#7a838c")
    for ex in (x + cap + 1.5, x + w - cap - 1.5):
        parts.append(coil(ex, y + h / 2, h * 0.5, coil_colour, 1.2 if state == "check" else 1.0))
    # Metal end caps with their pins.
    defs.append(linear(f"cap{uid}", 0, y, 0, y + h,
                       [(0, "#e5e9ee", None), (0.5, METAL, None), (1, METAL_DARK, None)]))
    for cx0 in (x, x + w - cap):
        parts.append(rect(cx0, y + 0.5, cap, h - 1, f"url(#cap{uid})", METAL_DARK, 0.8, rx=1.5))
    if pins:
        for py in (y + h * 0.3, y + h * 0.7):
            parts.append(line(x - 2.5, py, x, py, METAL_DARK, 1))
            parts.append(line(x + w, py, x + w + 2.5, py, METAL_DARK, 1))
    return "\n".join(defs), "\n".join(parts)


def rays(x, y, w, h, colour, count=5, length=3.5, width=1.2):
    """Short rays above and below a burning tube."""
    out = []
    for i in range(count):
        rx_ = x + w * (i + 0.5) / count
        out.append(line(rx_, y - 1.5, rx_, y - 1.5 - length, colour, width))
        out.append(line(rx_, y + h + 1.5, rx_, y + h + 1.5 + length, colour, width))
    return "\n".join(out)


def bolt(cx, cy, s, fill=YELLOW, stroke="#b34700", width=0.9):
    """A lightning bolt of height ~2s centred on (cx, cy)."""
    pts = [(0.15, -1.0), (-0.55, 0.12), (-0.05, 0.12), (-0.3, 1.0), (0.55, -0.2), (0.05, -0.2),
           (0.35, -1.0)]
    d = "M" + " L".join(f"{fmt(cx + px * s)},{fmt(cy + py * s)}" for px, py in pts) + "Z"
    return path(d, stroke, width, fill)


def tick(cx, cy, s, colour, width):
    return path(f"M{fmt(cx - s)},{fmt(cy)} L{fmt(cx - s * 0.3)},{fmt(cy + s * 0.7)} "
                f"L{fmt(cx + s)},{fmt(cy - s * 0.75)}", colour, width)


def cross(cx, cy, s, colour, width):
    return (line(cx - s, cy - s, cx + s, cy + s, colour, width)
            + line(cx - s, cy + s, cx + s, cy - s, colour, width))


def power_symbol(cx, cy, r, colour, width):
    a = math.radians(40)
    x1, y1 = cx - r * math.sin(a), cy - r * math.cos(a)
    x2, y2 = cx + r * math.sin(a), cy - r * math.cos(a)
    return (path(f"M{fmt(x2)},{fmt(y2)} A{fmt(r)},{fmt(r)} 0 1 1 {fmt(x1)},{fmt(y1)}",
                 colour, width)
            + line(cx, cy - r - width * 0.4, cx, cy - r * 0.1, colour, width))


def sine(x, cy, w, amp, colour, width):
    d = f"M{fmt(x)},{fmt(cy)}"
    n = 24
    for i in range(1, n + 1):
        t = i / n
        d += f" L{fmt(x + w * t)},{fmt(cy - amp * math.sin(2 * math.pi * t))}"
    return path(d, colour, width)


def gear(cx, cy, r, colour):
    teeth = 8
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (0, 1) else r * 0.74
        pts.append(f"{fmt(cx + rr * math.cos(a))},{fmt(cy + rr * math.sin(a))}")
    return (path("M" + " L".join(pts) + "Z", "none", 0, colour)
            + circle(cx, cy, r * 0.32, "#ffffff"))


def clock(cx, cy, r, colour):
    out = [circle(cx, cy, r, "#ffffff", colour, 1.6)]
    for i in range(12):
        a = 2 * math.pi * i / 12
        l = 0.22 if i % 3 == 0 else 0.12
        out.append(line(cx + r * (0.92 - l) * math.cos(a), cy + r * (0.92 - l) * math.sin(a),
                        cx + r * 0.82 * math.cos(a), cy + r * 0.82 * math.sin(a), colour, 0.8))
    out.append(line(cx, cy, cx, cy - r * 0.62, colour, 1.4))
    out.append(line(cx, cy, cx + r * 0.45, cy + r * 0.2, colour, 1.4))
    out.append(circle(cx, cy, 1.1, colour))
    return "\n".join(out)


def thermometer(cx, cy, h, colour):
    top, bulb_y = cy - h / 2, cy + h / 2 - 3.2
    out = [
        rect(cx - 2.4, top, 4.8, h - 4, "#ffffff", colour, 1.2, rx=2.4),
        circle(cx, bulb_y, 3.8, colour),
        rect(cx - 1.1, top + h * 0.22, 2.2, h * 0.6, colour),
    ]
    for i in range(3):
        ty = top + 3 + i * 3
        out.append(line(cx + 3.6, ty, cx + 5.6, ty, colour, 0.9))
    # Heat waves: the over-temperature reading, not just a thermometer.
    for dx in (-8.5, 8.5):
        out.append(path(f"M{fmt(cx + dx)},{fmt(cy + 7)} q-1.6,-2.5 0,-5 q1.6,-2.5 0,-5 "
                        f"q-1.6,-2.5 0,-5", colour, 1.1))
    return "\n".join(out)


def earth(cx, top, colour, width=1.3, s=1.0):
    return "\n".join([
        line(cx, top, cx, top + 5 * s, colour, width),
        line(cx - 6 * s, top + 5 * s, cx + 6 * s, top + 5 * s, colour, width),
        line(cx - 4 * s, top + 7.5 * s, cx + 4 * s, top + 7.5 * s, colour, width),
        line(cx - 2 * s, top + 10 * s, cx + 2 * s, top + 10 * s, colour, width),
    ])


def relay_contact(cx, cy, closed, colour, w=18, motion=None):
    """A normally-open contact: two terminals and a lever, closed or lifted.

    motion "close" or "open" adds an arrow at the lever: the relay is being switched.
    """
    left, right = cx - w / 2, cx + w / 2
    out = [
        line(left - 3, cy, left, cy, colour, 1.4),
        line(right, cy, right + 3, cy, colour, 1.4),
        circle(left, cy, 1.6, "#ffffff", colour, 1.1),
        circle(right, cy, 1.6, "#ffffff", colour, 1.1),
    ]
    if closed:
        out.append(line(left + 1, cy - 0.6, right - 1.6, cy - 1.4, colour, 1.6))
    else:
        end_x, end_y = right - 2.5, cy - 8
        out.append(line(left + 1, cy - 0.8, end_x, end_y, colour, 1.6))
    if motion:
        ax = right + 1.5
        top, bottom = cy - w * 0.72, cy - w * 0.3
        head_y, sign = (bottom, -1) if motion == "close" else (top, 1)
        out.append(line(ax, top, ax, bottom, ORANGE, 1.4))
        out.append(path(f"M{fmt(ax - 2.2)},{fmt(head_y + sign * 2.4)} L{fmt(ax)},{fmt(head_y)} "
                        f"L{fmt(ax + 2.2)},{fmt(head_y + sign * 2.4)}", ORANGE, 1.4))
    return "\n".join(out)


def ohm(cx, cy, size, colour):
    return (f'<text x="{fmt(cx)}" y="{fmt(cy + size * 0.36)}" font-family="DejaVu Sans" '
            f'font-weight="bold" font-size="{fmt(size)}" text-anchor="middle" '
            f'fill="{colour}">Ω</text>')


def magnifier(cx, cy, r, colour):
    a = math.radians(45)
    return (circle(cx, cy, r, "#ffffff", colour, 1.4, 'fill-opacity="0.6"')
            + line(cx + r * math.cos(a), cy + r * math.sin(a), cx + r * 1.9 * math.cos(a),
                   cy + r * 1.9 * math.sin(a), colour, 2.2))


def hourglass(cx, cy, h, frame, sand, width=1.4):
    w = h * 0.62
    t, b = cy - h / 2, cy + h / 2
    out = [
        line(cx - w / 2 - 1, t, cx + w / 2 + 1, t, frame, width + 0.4),
        line(cx - w / 2 - 1, b, cx + w / 2 + 1, b, frame, width + 0.4),
        path(f"M{fmt(cx - w / 2)},{fmt(t)} L{fmt(cx + w / 2)},{fmt(t)} L{fmt(cx)},{fmt(cy)} Z",
             "none", 0, "#ffffff"),
        path(f"M{fmt(cx - w / 2)},{fmt(b)} L{fmt(cx + w / 2)},{fmt(b)} L{fmt(cx)},{fmt(cy)} Z",
             "none", 0, "#ffffff"),
        # Sand: mostly run down, a thread still falling.
        path(f"M{fmt(cx - w * 0.22)},{fmt(t + h * 0.28)} L{fmt(cx + w * 0.22)},"
             f"{fmt(t + h * 0.28)} L{fmt(cx)},{fmt(cy - 0.5)} Z", "none", 0, sand),
        path(f"M{fmt(cx - w * 0.42)},{fmt(b - 0.8)} L{fmt(cx + w * 0.42)},{fmt(b - 0.8)} "
             f"L{fmt(cx)},{fmt(b - h * 0.27)} Z", "none", 0, sand),
        line(cx, cy, cx, b - h * 0.27, sand, 0.8),
        path(f"M{fmt(cx - w / 2)},{fmt(t)} L{fmt(cx + w / 2)},{fmt(b)} M{fmt(cx + w / 2)},"
             f"{fmt(t)} L{fmt(cx - w / 2)},{fmt(b)}", frame, width),
    ]
    return "\n".join(out)


# ---------------------------------------------------------------------------------------
# imgLSysState: ballast box on the left (its frame in the colour of the state text, its
# badge telling the state), wired to the lamp tube on the right.

SYS_W, SYS_H = 131, 45
BOX = (2, 6, 36, 33)  # x, y, w, h
TUBE = (55, 14, 70, 17)  # x, y, w, h
BADGE = (BOX[0] + BOX[2] / 2, BOX[1] + BOX[3] / 2)


def state_colour(code):
    if code in (0, 8, 9, 16):
        return RED
    if code == 7:
        return GREEN
    if code == 17:
        return GREY
    return DARK_BLUE


def ballast_box(colour, uid):
    x, y, w, h = BOX
    defs = linear(f"box{uid}", 0, y, 0, y + h,
                  [(0, "#ffffff", None), (1, "#dfe4ea", None)])
    body = rect(x + 0.5, y + 0.5, w - 1, h - 1, f"url(#box{uid})", colour, 2, rx=4)
    return defs, body


def lamp_wires(colour=WIRE):
    bx = BOX[0] + BOX[2]
    tx, ty, tw, th = TUBE
    y1, y2 = ty + th * 0.3, ty + th * 0.7
    return "\n".join([
        line(bx, y1, tx - 2.5, y1, colour, 1.4),
        line(bx, y2, tx - 2.5, y2, colour, 1.4),
    ])


def sys_badge(code):
    cx, cy = BADGE
    c = state_colour(code)
    if code == 0:
        # Mains not there yet: the AC source symbol, with a gap in its wave.
        return (circle(cx, cy, 10.5, "#ffffff", c, 1.8)
                + sine(cx - 7, cy, 14, 4.2, c, 1.8)
                + line(cx - 12, cy + 12, cx + 12, cy - 12, "#ffffff", 4.0)
                + line(cx - 12, cy + 12, cx + 12, cy - 12, c, 1.6))
    if code == 1:
        return power_symbol(cx, cy + 0.8, 9, c, 2.4)
    if code == 2:
        return clock(cx, cy, 11, c)
    if code == 3:
        return gear(cx, cy, 11, c)
    if code == 4:
        return (coil(cx - 4, cy + 2, 14, ORANGE, 2.0) + coil(cx + 4, cy + 2, 14, ORANGE, 2.0)
                + path(f"M{fmt(cx - 8)},{fmt(cy - 6)} q-1.5,-2 0,-4 q1.5,-2 0,-4", c, 1.2)
                + path(f"M{fmt(cx)},{fmt(cy - 6)} q-1.5,-2 0,-4 q1.5,-2 0,-4", c, 1.2)
                + path(f"M{fmt(cx + 8)},{fmt(cy - 6)} q-1.5,-2 0,-4 q1.5,-2 0,-4", c, 1.2))
    if code == 5:
        return bolt(cx, cy, 12.5, YELLOW, c, 1.2)
    if code == 6:
        # Holding the discharge at a set level: a level gauge part filled.
        out = []
        for i in range(4):
            h = 6 + i * 4
            x = cx - 11 + i * 6
            fill = c if i < 2 else "#ffffff"
            out.append(rect(x, cy + 10 - h, 4.6, h, fill, c, 1.1, rx=0.8))
        out.append(line(cx - 13, cy - 3.5, cx + 13, cy - 3.5, UV, 1.4, 'stroke-dasharray="2.5,1.8"'))
        return "\n".join(out)
    if code == 7:
        return circle(cx, cy, 11.5, c) + tick(cx, cy + 0.5, 6.5, "#ffffff", 3)
    if code == 8:
        return circle(cx, cy, 11.5, c) + cross(cx, cy, 5.2, "#ffffff", 3.2)
    if code == 9:
        return thermometer(cx, cy, 22, c)
    if code == 10:
        # Leakage from the cable to earth.
        return (line(cx - 12, cy - 8, cx + 12, cy - 8, WIRE, 2.2)
                + path(f"M{fmt(cx)},{fmt(cy - 7)} l-2,3 l3,1.5 l-2,3", ORANGE, 1.4)
                + earth(cx, cy - 0.5, c, 1.6, 1.1))
    if code == 11:
        return (relay_contact(cx, cy - 1, False, c, 16, "close")
                + sine(cx - 7, cy + 8, 14, 3.2, c, 1.5))
    if code == 12:
        # Leakage between the conductors inside the lamp cable.
        return (rect(cx - 13, cy - 8, 26, 16, "#f3f5f8", c, 1.3, rx=8)
                + line(cx - 11, cy - 3.5, cx + 11, cy - 3.5, WIRE, 1.8)
                + line(cx - 11, cy + 3.5, cx + 11, cy + 3.5, WIRE, 1.8)
                + path(f"M{fmt(cx - 1.5)},{fmt(cy - 2.5)} l3,1.6 l-3,1.6 l3,1.6", ORANGE, 1.5))
    if code in (13, 15):
        small_tube = (rect(cx - 7, cy + 5.5, 14, 5, GLASS, GLASS_EDGE, 0.9, rx=2.5)
                      + rect(cx - 9, cy + 5.8, 3, 4.4, METAL, METAL_DARK, 0.6, rx=0.6)
                      + rect(cx + 6, cy + 5.8, 3, 4.4, METAL, METAL_DARK, 0.6, rx=0.6))
        # Switching on: the lever is still open and on its way down; off: the reverse.
        motion = "close" if code == 13 else "open"
        return relay_contact(cx, cy - 1, code == 15, c, 16, motion) + small_tube
    if code == 14:
        return (ohm(cx, cy - 2.5, 17, c)
                + coil(cx, cy + 10, 5, "#1565ff", 1.2)
                + line(cx - 8, cy + 10, cx - 3, cy + 10, c, 1)
                + line(cx + 3, cy + 10, cx + 8, cy + 10, c, 1))
    raise ValueError(code)


def sys_tube_state(code):
    return {4: "heat", 5: "ignite", 6: "hold", 7: "run", 14: "check"}.get(code, "off")


def sys_overlay(code):
    """What happens on the lamp side of the schematic, beyond the tube's own light."""
    tx, ty, tw, th = TUBE
    if code == 5:
        # The spark running the length of the tube.
        mid = ty + th / 2
        pts = [(tx + 9, mid), (tx + 20, mid - 4), (tx + 30, mid + 3), (tx + 40, mid - 3),
               (tx + 50, mid + 3), (tx + tw - 9, mid)]
        d = "M" + " L".join(f"{fmt(px)},{fmt(py)}" for px, py in pts)
        return (path(d, "#ffffff", 3.2) + path(d, YELLOW, 1.7)
                + bolt(tx + tw / 2, ty - 5, 4.5, YELLOW, "#b34700", 0.6))
    if code == 7:
        return rays(tx + 12, ty, tw - 24, th, UV, 6, 3.2, 1.4)
    if code == 9:
        # The tube stays dark and the box runs hot.
        return ""
    if code == 10:
        # The earth the leakage is measured against, tied to the lamp cable.
        wx = BOX[0] + BOX[2] + 8
        y2 = ty + th * 0.7
        return (line(wx, y2, wx, 37, DARK_BLUE, 1.2, 'stroke-dasharray="1.8,1.4"')
                + earth(wx, 37, DARK_BLUE, 1.1, 0.6))
    if code == 12:
        bx = BOX[0] + BOX[2]
        return rect(bx + 2, ty + 1, tx - bx - 6, th - 2, "none", DARK_BLUE, 1.1, rx=3,
                    extra='stroke-dasharray="2,1.5"')
    if code in (13, 15):
        # The contact in the lamp circuit itself.
        bx = BOX[0] + BOX[2]
        y1 = ty + th * 0.3
        cx = (bx + tx) / 2
        return (line(cx - 6.5, y1, cx + 6.5, y1, "#ffffff", 3.2)
                + relay_contact(cx, y1, code == 13, DARK_BLUE, 9).replace(
                    'stroke-width="1.4"', 'stroke-width="1"'))
    if code == 14:
        return "".join(circle(x, ty + th / 2, 5.5, "none", "#1565ff", 1,
                              'stroke-dasharray="1.6,1.2"')
                       for x in (tx + 7.5, tx + tw - 7.5))
    return ""


def cable_with_plugs(broken, colour, dim):
    """Pictures 16 and 17: the line between the PC and the ballast."""
    defs = []
    out = []
    cy = 22.5
    # Ballast box on the right, PC plug on the left: the data link between them.
    d_box, box = ballast_box(colour, "c")
    defs.append(d_box)
    # Reuse the ballast box at the right edge, with its RS-485 port.
    out.append(group(box, transform=f"translate({SYS_W - BOX[0] * 2 - BOX[2]},0)"))
    bx = SYS_W - BOX[0] - BOX[2]
    socket_x = bx - 1
    out.append(rect(socket_x - 5, cy - 6, 7, 12, "#ffffff", colour, 1.4, rx=1.5))
    out.append(line(socket_x - 2.5, cy - 3, socket_x - 2.5, cy + 3, colour, 1.2))
    out.append(f'<text x="{fmt(bx + BOX[2] / 2 + 1)}" y="{fmt(cy + 3.5)}" '
               f'font-family="Liberation Sans" font-weight="bold" font-size="10" '
               f'text-anchor="middle" fill="{colour}">485</text>')
    # PC end: a small monitor.
    out.append(rect(3, cy - 11, 22, 16, "#ffffff", colour, 1.6, rx=1.5))
    out.append(rect(6, cy - 8, 16, 10, LIGHT_GREY if dim else "#c9d8ff", "none"))
    out.append(line(14, cy + 5, 14, cy + 9, colour, 1.6))
    out.append(line(9, cy + 10, 19, cy + 10, colour, 2))
    if broken:
        # The cable is plugged in at both ends but cut in the middle.
        out.append(path(f"M25,{fmt(cy - 1)} C40,{fmt(cy - 1)} 42,{fmt(cy + 3)} 52,{fmt(cy + 2)}",
                        colour, 2.4))
        out.append(path(f"M{fmt(socket_x - 5)},{fmt(cy)} C85,{fmt(cy)} 80,{fmt(cy - 3)} "
                        f"70,{fmt(cy - 2)}", colour, 2.4))
        out.append(path(f"M55,{fmt(cy - 8)} l4,5 l-3,2 l5,7", RED, 1.6))
        out.append(path(f"M67,{fmt(cy - 9)} l-3,5 l4,2 l-4,7", RED, 1.6))
        out.append(circle(61, cy + 12, 0.0, RED))
        out.append(line(58, cy + 9, 64, cy + 15, RED, 2) + line(58, cy + 15, 64, cy + 9, RED, 2))
    else:
        # The plug hangs loose in front of the socket.
        out.append(path(f"M25,{fmt(cy - 1)} C45,{fmt(cy - 1)} 50,{fmt(cy + 12)} 66,{fmt(cy + 6)}",
                        colour, 2.4))
        px = 66
        out.append(rect(px, cy + 1, 10, 10, "#ffffff", colour, 1.4, rx=1.5,
                        extra=f'transform="rotate(-12 {px + 5} {cy + 6})"'))
        out.append(line(px + 10, cy + 3.5, px + 14, cy + 2.6, colour, 1.2)
                   + line(px + 10, cy + 7.5, px + 14, cy + 6.6, colour, 1.2))
        # Dashed path showing where it belongs.
        out.append(path(f"M{px + 17},{fmt(cy + 3)} L{fmt(socket_x - 7)},{fmt(cy)}", colour, 1.1,
                        extra='stroke-dasharray="2,2"'))
    return "\n".join(defs), "\n".join(out)


def sys_state_picture(code):
    defs = [SOFT_GLOW]
    body = []
    if code in (16, 17):
        d, b = cable_with_plugs(code == 16, RED if code == 16 else GREY, code == 17)
        return svg(SYS_W, SYS_H, b, "\n".join(defs + [d]))
    d, b = ballast_box(state_colour(code), str(code))
    defs.append(d)
    body.append(lamp_wires())
    body.append(b)
    d, t = lamp_tube(*TUBE, sys_tube_state(code), str(code))
    defs.append(d)
    body.append(t)
    body.append(sys_overlay(code))
    body.append(sys_badge(code))
    return svg(SYS_W, SYS_H, "\n".join(body), "\n".join(defs))


# ---------------------------------------------------------------------------------------
# imgLLampStartMode: four stages (cold lamp | heating | ignition | running) whose borders
# sit where the selector's click zones change (the picture is drawn 1 px in from the
# label's left edge, so zone borders 56/117/176 of the label fall at 55/116/175 here).

STRIP_W, STRIP_H = 233, 45
STAGE_EDGES = [0, 55, 116, 175, 233]
STAGES = ["off", "heat", "ignite", "run"]
# How many stages each picture goes through; None is the picture for "no link".
START_MODES = {"100": 4, "101": 3, "104": 2, "107": 1, "108": None}
STAGE_TINTS = ["#e8eef7", "#fff0dc", "#f1eaff", "#e6dcff"]


def stage_panel(i, uid, lit):
    x0, x1 = STAGE_EDGES[i], STAGE_EDGES[i + 1]
    defs = []
    out = [rect(x0 + 1.5, 1.5, x1 - x0 - 3, 33, STAGE_TINTS[i] if lit else "#eef0f3", "#b8c0ca", 1,
                rx=4)]
    tw, th = x1 - x0 - 16, 11
    tx, ty = x0 + 8, 12.5
    # A stage the mode never reaches keeps its symbol but not its light.
    d, t = lamp_tube(tx, ty, tw, th, STAGES[i] if lit else "off", f"{uid}s{i}", pins=False)
    defs.append(d)
    out.append(t)
    if STAGES[i] == "off":
        # A cold lamp: a small snowflake above it.
        sx, sy, s = (x0 + x1) / 2, 6.2, 3.6
        for a in (0, 60, 120):
            r = math.radians(a)
            out.append(line(sx - s * math.cos(r), sy - s * math.sin(r), sx + s * math.cos(r),
                            sy + s * math.sin(r), "#3b7dd8", 1.1))
    elif STAGES[i] == "heat":
        for dx in (-6, 0, 6):
            out.append(path(f"M{fmt((x0 + x1) / 2 + dx)},{fmt(10)} q-1.3,-1.7 0,-3.4 "
                            f"q1.3,-1.7 0,-3.4", ORANGE, 1.2))
    elif STAGES[i] == "ignite":
        mid = ty + th / 2
        pts = [(tx + 8, mid), (tx + 15, mid - 3), (tx + 22, mid + 2.5), (tx + 29, mid - 2.5),
               (tx + tw - 8, mid)]
        d_ = "M" + " L".join(f"{fmt(px)},{fmt(py)}" for px, py in pts)
        out.append(path(d_, "#ffffff", 2.6) + path(d_, "#ff9d00", 1.3))
        out.append(bolt((x0 + x1) / 2, 6, 4.4, YELLOW, "#b34700", 0.6))
    else:
        out.append(rays(tx + 6, ty, tw - 12, th, UV, 5, 2.6, 1.3))
    return "\n".join(defs), "\n".join(out)


def start_mode_picture(key):
    stages = START_MODES[key]
    defs = [GREY_FILTER, SOFT_GLOW]
    body = []
    for i in range(4):
        lit = stages is not None and i < stages
        d, p = stage_panel(i, key, lit)
        defs.append(d)
        body.append(p if lit else group(p, extra='filter="url(#grey)"'))
    # Chevrons on the borders: the order the lamp goes through.
    for edge in STAGE_EDGES[1:4]:
        lit = stages is not None and STAGE_EDGES.index(edge) < stages
        c = DARK_GREY if lit else "#b5bcc4"
        body.append(path(f"M{edge - 2.5},13.5 L{edge + 2},18 L{edge - 2.5},22.5", "#ffffff", 4))
        body.append(path(f"M{edge - 2.5},13.5 L{edge + 2},18 L{edge - 2.5},22.5", c, 1.8))
    # The track under the stages: how far this mode takes the lamp and how it ends.
    ty = 40.5
    body.append(line(4, ty, STRIP_W - 4, ty, "#d4d9df", 3))
    if stages is not None:
        end = STAGE_EDGES[stages]
        if stages == 4:
            body.append(line(4, ty, STRIP_W - 10, ty, GREEN, 3))
            body.append(path(f"M{STRIP_W - 11},{ty - 4} L{STRIP_W - 3},{ty} L{STRIP_W - 11},"
                             f"{ty + 4} Z", "none", 0, GREEN))
        elif stages == 1:
            # Start forbidden: the lamp never leaves the cold stage.
            body.append(line(4, ty, end - 14, ty, RED, 3))
            cx = end - 8
            body.append(circle(cx, ty - 0.5, 4, "#ffffff", RED, 1.6)
                        + line(cx - 2.8, ty + 2.3, cx + 2.8, ty - 3.3, RED, 1.6))
        else:
            # Switched off after the last stage it goes through.
            body.append(line(4, ty, end - 6, ty, DARK_BLUE, 3))
            body.append(rect(end - 7, ty - 4, 3.2, 8, RED, rx=0.8))
    if stages is None:
        # No link: the whole selector is out of reach, not just some stages.
        body = [group("\n".join(body), extra='opacity="0.7"')]
    return svg(STRIP_W, STRIP_H, "\n".join(body), "\n".join(defs))


# ---------------------------------------------------------------------------------------
# Buttons


def plug_glyph(x, y, colour, prongs=True):
    """A plug facing right: body 10 x 14 at (x, y), prongs reaching 4 px further."""
    out = []
    if prongs:
        out.append(line(x + 10, y + 4, x + 14, y + 4, METAL_DARK, 1.8))
        out.append(line(x + 10, y + 10, x + 14, y + 10, METAL_DARK, 1.8))
    out.append(path(f"M{fmt(x)},{fmt(y + 4)} Q{fmt(x)},{fmt(y)} {fmt(x + 5)},{fmt(y)} "
                    f"L{fmt(x + 10)},{fmt(y)} L{fmt(x + 10)},{fmt(y + 14)} L{fmt(x + 5)},"
                    f"{fmt(y + 14)} Q{fmt(x)},{fmt(y + 14)} {fmt(x)},{fmt(y + 10)} Z",
                    "#ffffff", 0.9, colour))
    out.append(line(x + 3, y + 4, x + 3, y + 10, "#ffffff", 1, 'opacity="0.6"'))
    return "\n".join(out)


def socket_glyph(x, y, colour):
    """The matching socket facing left: 10 x 14 at (x, y), two holes in its face."""
    return (path(f"M{fmt(x + 10)},{fmt(y + 4)} Q{fmt(x + 10)},{fmt(y)} {fmt(x + 5)},{fmt(y)} "
                 f"L{fmt(x)},{fmt(y)} L{fmt(x)},{fmt(y + 14)} L{fmt(x + 5)},{fmt(y + 14)} "
                 f"Q{fmt(x + 10)},{fmt(y + 14)} {fmt(x + 10)},{fmt(y + 10)} Z",
                 "#ffffff", 0.9, colour)
            + rect(x - 0.5, y + 3, 2.4, 2, "#ffffff") + rect(x - 0.5, y + 9, 2.4, 2, "#ffffff"))


def con_disc(key):
    w = h = 30
    if key == "con30x30.png":
        # Plug and socket apart, ready to be joined: pressing connects.
        body = [
            line(0, 15, 3, 15, GREEN, 2.6),
            plug_glyph(2, 8, GREEN),
            socket_glyph(19, 8, GREEN),
            line(28, 15, 30, 15, GREEN, 2.6),
        ]
        return svg(w, h, "\n".join(body))
    if key == "discon30x30.png":
        # Plugged in and live; pressing pulls the plug.
        body = [
            line(0, 15, 7, 15, ORANGE, 2.6),
            plug_glyph(6, 8, ORANGE, prongs=False),
            socket_glyph(16, 8, RED),
            line(25, 15, 30, 15, RED, 2.6),
            bolt(15.5, 4.2, 3.6, YELLOW, "#b34700", 0.6),
        ]
        return svg(w, h, "\n".join(body))
    # Busy: the outcome of connecting or disconnecting is not known yet.
    return svg(w, h, hourglass(15, 15, 24, DARK_BLUE, AMBER, 1.6))


def wrench(cx, cy, s, colour, angle=-45):
    """An open-end spanner lying at angle, centred on (cx, cy), about 2s long."""
    hx, r, slot, half = -0.68 * s, 0.4 * s, 0.14 * s, 0.13 * s
    meet = hx + math.sqrt(r * r - half * half)
    lip = hx - math.sqrt(r * r - slot * slot)
    d = (f"M{fmt(0.95 * s)},{fmt(-half)} L{fmt(meet)},{fmt(-half)} "
         f"A{fmt(r)},{fmt(r)} 0 0 0 {fmt(lip)},{fmt(-slot)} "
         f"L{fmt(hx + 0.04 * s)},{fmt(-slot)} L{fmt(hx + 0.04 * s)},{fmt(slot)} "
         f"L{fmt(lip)},{fmt(slot)} A{fmt(r)},{fmt(r)} 0 0 0 {fmt(meet)},{fmt(half)} "
         f"L{fmt(0.95 * s)},{fmt(half)} A{fmt(half)},{fmt(half)} 0 0 0 {fmt(0.95 * s)},"
         f"{fmt(-half)} Z "
         # The hanging hole at the end of the handle.
         f"M{fmt(0.84 * s)},{fmt(-0.055 * s)} A{fmt(0.055 * s)},{fmt(0.055 * s)} 0 1 0 "
         f"{fmt(0.84 * s)},{fmt(0.055 * s)} A{fmt(0.055 * s)},{fmt(0.055 * s)} 0 1 0 "
         f"{fmt(0.84 * s)},{fmt(-0.055 * s)} Z")
    return group(path(d, "#222a33", 0.8, colour, 'fill-rule="evenodd"'),
                 transform=f"translate({fmt(cx)},{fmt(cy)}) rotate({angle})")


def key_glyph(cx, cy, s, colour, angle=45):
    body = (circle(-0.62 * s, 0, 0.36 * s, colour, "#5a4300", 0.8)
            + circle(-0.68 * s, 0, 0.13 * s, "#ffffff")
            + rect(-0.3 * s, -0.09 * s, 1.2 * s, 0.18 * s, colour, "#5a4300", 0.6)
            + rect(0.55 * s, 0.05 * s, 0.13 * s, 0.26 * s, colour, "#5a4300", 0.5)
            + rect(0.76 * s, 0.05 * s, 0.13 * s, 0.2 * s, colour, "#5a4300", 0.5))
    return group(body, transform=f"translate({fmt(cx)},{fmt(cy)}) rotate({angle})")


def serv_but(key):
    w = h = 36
    steel = "#8fa4ba"
    if key == "inputsetting_36x36.png":
        # Wrench and key crossed: the way into the settings.
        body = [
            wrench(18, 18, 14, steel, -45),
            key_glyph(18, 18, 14, "#f2b705", 45),
            # Entry arrow, bottom right.
            circle(28.5, 28.5, 6.6, GREEN, "#ffffff", 1.2),
            path("M25.2,28.5 L31.4,28.5 M28.8,25.9 L31.4,28.5 L28.8,31.1", "#ffffff", 1.8),
        ]
    else:
        # The same wrench with a way out of the settings.
        body = [
            wrench(15, 15, 13, steel, -45),
            rect(21, 19, 11, 15, "#ffffff", DARK_BLUE, 1.4, rx=1),
            path("M16,26.5 L27,26.5 M16,26.5 L19.5,23 M16,26.5 L19.5,30", RED, 2.2),
        ]
    return svg(w, h, "\n".join(body))


def floppy(x, y, s, body_colour, uid):
    """A floppy disk, s x s at (x, y)."""
    defs = linear(f"fl{uid}", 0, y, 0, y + s, [(0, "#4a6fa5", None), (1, body_colour, None)])
    out = [
        path(f"M{fmt(x)},{fmt(y + 1.5)} Q{fmt(x)},{fmt(y)} {fmt(x + 1.5)},{fmt(y)} "
             f"L{fmt(x + s * 0.82)},{fmt(y)} L{fmt(x + s)},{fmt(y + s * 0.18)} "
             f"L{fmt(x + s)},{fmt(y + s - 1.5)} Q{fmt(x + s)},{fmt(y + s)} "
             f"{fmt(x + s - 1.5)},{fmt(y + s)} L{fmt(x + 1.5)},{fmt(y + s)} "
             f"Q{fmt(x)},{fmt(y + s)} {fmt(x)},{fmt(y + s - 1.5)} Z",
             "#1b2a44", 1, f"url(#fl{uid})"),
        rect(x + s * 0.22, y, s * 0.52, s * 0.3, "#dfe5ec", "#1b2a44", 0.6),
        rect(x + s * 0.55, y + s * 0.04, s * 0.1, s * 0.22, "#1b2a44"),
        rect(x + s * 0.15, y + s * 0.5, s * 0.7, s * 0.44, "#ffffff", "#1b2a44", 0.6, rx=1),
        line(x + s * 0.24, y + s * 0.64, x + s * 0.76, y + s * 0.64, "#9aa7b6", 0.9),
        line(x + s * 0.24, y + s * 0.78, x + s * 0.76, y + s * 0.78, "#9aa7b6", 0.9),
    ]
    return defs, "\n".join(out)


def save_but(key):
    w = h = 36
    d, disk = floppy(2, 2, 26, "#24406b", key[:4])
    body = [disk]
    if key == "SAVE_OK_40x40.png":
        body.append(circle(27, 27, 8, GREEN, "#ffffff", 1.4))
        body.append(tick(27, 27, 4.2, "#ffffff", 2.4))
    elif key == "DO_SAVE2_40x40.png":
        # Changes not yet stored: the tick is there but red.
        body.append(tick(26.5, 26, 7.2, "#ffffff", 6))
        body.append(tick(26.5, 26, 7.2, RED, 3.4))
    elif key == "SAVE_IN_PROCESS_40x40.png":
        body.append(circle(27, 27, 8.4, "#ffffff", DARK_BLUE, 1.2))
        # Two arrows chasing each other: writing is under way.
        body.append(path("M21.8,25.6 A5.4,5.4 0 0 1 31.6,24.4", DARK_BLUE, 1.8))
        body.append(path("M32.2,28.4 A5.4,5.4 0 0 1 22.4,29.6", DARK_BLUE, 1.8))
        body.append(path("M29.4,22.8 L32,24.6 L32.6,21.6", DARK_BLUE, 1.6))
        body.append(path("M24.6,31.2 L22,29.4 L21.4,32.4", DARK_BLUE, 1.6))
    else:
        # Saving failed: a red tick struck through by a cross.
        body.append(tick(22.5, 24, 7, "#ffffff", 5.6))
        body.append(tick(22.5, 24, 7, RED, 3.2))
        body.append(circle(30, 30, 5.6, RED, "#ffffff", 1.2))
        body.append(cross(30, 30, 2.5, "#ffffff", 1.9))
    return svg(w, h, "\n".join(body), d)


def ok_close(key):
    w = h = 20
    if key == "ok_20x20.png":
        body = tick(10, 10.5, 6.5, "#ffffff", 5) + tick(10, 10.5, 6.5, GREEN, 2.8)
    elif key == "add_20x20.png":
        body = (line(10, 3.5, 10, 16.5, "#ffffff", 5) + line(3.5, 10, 16.5, 10, "#ffffff", 5)
                + line(10, 3.5, 10, 16.5, "#1565c0", 3) + line(3.5, 10, 16.5, 10, "#1565c0", 3))
    else:
        body = cross(10, 10, 5.4, "#ffffff", 4.8) + cross(10, 10, 5.4, RED, 2.8)
    return svg(w, h, body)


def slide_switch(key):
    w, h = 42, 20
    on = key == "slide_switch_1_42x20.png"
    track = GREEN if on else "#a9b0b8"
    defs = (linear("track", 0, 2, 0, 18, [(0, "#000000", 0.18), (0.5, "#000000", 0),
                                         (1, "#ffffff", 0.15)])
            + linear("knob", 0, 1, 0, 19, [(0, "#ffffff", None), (1, "#d6dbe1", None)]))
    kx = 31 if on else 11
    body = [
        rect(1.5, 2.5, 39, 15, track, "#5b636c" if not on else "#0f6b26", 1, rx=7.5),
        rect(1.5, 2.5, 39, 15, "url(#track)", rx=7.5),
        # A mark on the uncovered side: "I" when on, "O" when off.
        line(13, 6.5, 13, 13.5, "#ffffff", 1.8) if on else circle(30, 10, 3.2, "none", "#ffffff",
                                                                    1.5),
        circle(kx, 10, 8.5, "url(#knob)", "#5b636c", 1),
        circle(kx, 10, 3, "none", "#c1c7ce", 0.8),
    ]
    return svg(w, h, "\n".join(body), defs)


def on_off(key):
    w, h = 36, 45
    on = key == "on_7.png"
    cy = 22.5
    if on:
        defs = (radial("halo", 18, cy, 17.5, [(0.6, LIGHT_GREEN, 0.7), (1, LIGHT_GREEN, 0)])
                + radial("face", 14, cy - 5, 16, [(0, "#b8ffc8", None), (0.55, "#2dc24f", None),
                                                   (1, "#127a2c", None)]))
        body = [circle(18, cy, 17.5, "url(#halo)"),
                circle(18, cy, 14, "url(#face)", "#0c5a20", 1.2),
                power_symbol(18, cy + 0.8, 6.8, "#ffffff", 2.8)]
    else:
        defs = radial("face", 14, cy - 5, 16, [(0, "#8e969f", None), (0.6, "#4f5862", None),
                                               (1, "#2c3238", None)])
        body = [circle(18, cy, 15, "#d5d9de"),
                circle(18, cy, 14, "url(#face)", "#1d2227", 1.2),
                power_symbol(18, cy + 0.8, 6.8, "#b9c0c8", 2.8)]
    return svg(w, h, "\n".join(body), defs)


# ---------------------------------------------------------------------------------------
# Window icon and the top-right wordmark


def icon(size):
    """A UV lamp tube glowing on a dark tile; fewer details as the size shrinks."""
    s = 48.0
    defs = [
        linear("tile", 0, 0, 0, s, [(0, "#28306e", None), (1, "#0d1036", None)]),
        linear("tube", 0, 19, 0, 29, [(0, UV, None), (0.45, "#f0e8ff", None), (1, UV, None)]),
        linear("cap", 0, 18, 0, 30, [(0, "#f0f3f6", None), (0.5, METAL, None),
                                     (1, METAL_DARK, None)]),
        '<filter id="halo" x="-30%" y="-80%" width="160%" height="260%">'
        '<feGaussianBlur stdDeviation="2.6"/></filter>',
    ]
    body = [rect(1, 1, 46, 46, "url(#tile)", "#0a0c26", 1.5, rx=9)]
    if size <= 24:
        # At 16 px a thick tube and caps, no rays: anything finer turns to mush.
        body += [
            rect(8, 16, 32, 16, UV, extra='opacity="0.8" filter="url(#halo)"'),
            rect(9, 17, 30, 14, "url(#tube)", "#ffffff", 1.5, rx=7),
            rect(2.5, 16.5, 9, 15, "url(#cap)", rx=2),
            rect(36.5, 16.5, 9, 15, "url(#cap)", rx=2),
        ]
        if size == 24:
            # Three rays on whole pixels (2 units = 1 px here) so they stay crisp.
            for x in (14, 22, 30):
                body.append(rect(x, 6, 4, 6, UV_LIGHT))
                body.append(rect(x, 36, 4, 6, UV_LIGHT))
    else:
        body += [
            rect(9, 17, 30, 14, UV, extra='opacity="0.9" filter="url(#halo)"'),
            rect(10, 18.5, 28, 11, "url(#tube)", "#e7dcff", 1, rx=5.5),
            rect(4.5, 18, 8, 12, "url(#cap)", METAL_DARK, 0.8, rx=1.5),
            rect(35.5, 18, 8, 12, "url(#cap)", METAL_DARK, 0.8, rx=1.5),
        ]
        for x in (15, 20, 24, 28, 33):
            body.append(line(x, 14.5, x, 9, UV_LIGHT, 2))
            body.append(line(x, 33.5, x, 39, UV_LIGHT, 2))
        for x in (14, 34):
            body.append(coil(x, 24, 5, "#fff2c0", 1))
    return svg(size, size, group("\n".join(body), transform=f"scale({size / s})"),
               "\n".join(defs))


def scalable_icon():
    """The icon for the desktop's menus: the 48 px design without a fixed pixel size."""
    return icon(48).replace('width="48" height="48" ', "", 1)


def wordmark():
    w, h = 150, 22
    defs = [SOFT_GLOW,
            linear("wtube", 0, 6, 0, 16, [(0, UV, None), (0.45, "#f3ecff", None), (1, UV, None)])]
    body = [
        rect(3, 6, 22, 10, UV, extra='opacity="0.7" filter="url(#glow)"'),
        rect(4.5, 7, 19, 8, "url(#wtube)", UV_DEEP, 0.8, rx=4),
        rect(1, 6.5, 5, 9, METAL, METAL_DARK, 0.7, rx=1),
        rect(22, 6.5, 5, 9, METAL, METAL_DARK, 0.7, rx=1),
        '<text x="32" y="18" font-family="Liberation Sans, Arial, sans-serif" font-weight="bold" '
        f'font-size="18" letter-spacing="0.5"><tspan fill="{UV_DEEP}">UV</tspan>'
        f'<tspan fill="{NAVY}" dx="5">VEXO</tspan></text>',
        line(32, 20.6, 146, 20.6, UV, 1.2, 'opacity="0.55"'),
    ]
    return svg(w, h, "\n".join(body), "\n".join(defs))


# ---------------------------------------------------------------------------------------
# The lists, in index order, with the keys the window selects them by.

LISTS = {
    "imgLConDisc": ["con30x30.png", "discon30x30.png", "Документ11.png"],
    "imgLServBut": ["inputsetting_36x36.png", "outsetting2_36x36.png"],
    "imgLSaveBut": ["SAVE_OK_40x40.png", "DO_SAVE2_40x40.png", "SAVE_IN_PROCESS_40x40.png",
                    "DO_SAVE_ERR_40x40.png"],
    "imgLOkClose": ["ok_20x20.png", "add_20x20.png", "delete_20x20.png"],
    "imgLSlideSwitch": ["slide_switch_3_42x20.png", "slide_switch_1_42x20.png"],
    "imgLOnOff2": ["off_7.png", "on_7.png"],
    "imgLLampStartMode": ["100.png", "101.png", "104.png", "107.png", "108.png"],
    "imgLSysState": [f"{i:03d}.png" for i in range(18)],
}

DRAW = {
    "imgLConDisc": con_disc,
    "imgLServBut": serv_but,
    "imgLSaveBut": save_but,
    "imgLOkClose": ok_close,
    "imgLSlideSwitch": slide_switch,
    "imgLOnOff2": on_off,
    "imgLLampStartMode": lambda key: start_mode_picture(key[:3]),
    "imgLSysState": lambda key: sys_state_picture(int(key[:3])),
}


def pictures():
    """(png path relative to resources/, svg text) for every picture the window embeds."""
    for name, keys in LISTS.items():
        for key in keys:
            yield f"{name}/{key}", DRAW[name](key)
    for size in (16, 24, 32, 48):
        yield f"icon/{size}.png", icon(size)
    yield "pictureBox1.png", wordmark()


def write(path_, text):
    os.makedirs(os.path.dirname(path_) or ".", exist_ok=True)
    with open(path_, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    files = []
    for png, text in pictures():
        write(os.path.join(root, "svg", png[:-4] + ".svg"), text)
        files.append(png)
    write(os.path.join(root, "icon", "vexo-control.svg"), scalable_icon())
    qrc = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/">']
    qrc += [f"    <file>{f}</file>" for f in files]
    qrc += ["</qresource>", "</RCC>", ""]
    write(os.path.join(root, "resources.qrc"), "\n".join(qrc))


if __name__ == "__main__":
    main()
