#!/usr/bin/python3
"""Draws the pictures of the window programs' buttons, picture fields and radio buttons and
writes them as XPM images in C++ headers under resources/<program>/.

Every picture is drawn here from lines, polygons, ellipses and text (DejaVu fonts of Debian's
fonts-dejavu-core) with Pillow (python3-pil); nothing is copied from elsewhere. The output is
the same on every run. Usage: /usr/bin/python3 scripts/make_gui_pictures.py [source root]
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
FONTS = "/usr/share/fonts/truetype/dejavu/"

INK = (32, 32, 32, 255)
PAPER = (255, 255, 255, 255)
GREY = (190, 190, 190, 255)
BLUE = (40, 90, 180, 255)
RED = (190, 40, 40, 255)
GREEN = (40, 140, 60, 255)
YELLOW = (230, 190, 60, 255)


def font(size, bold=False):
    return ImageFont.truetype(FONTS + ("DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"), size)


def canvas(w, h, background=(0, 0, 0, 0)):
    img = Image.new("RGBA", (w, h), background)
    return img, ImageDraw.Draw(img)


def xpm_lines(img, colours=16):
    """The image as the lines of an XPM picture: transparent pixels are None."""
    rgba = img.convert("RGBA")
    opaque = Image.new("RGB", rgba.size, (255, 255, 255))
    opaque.paste(rgba, mask=rgba.split()[3])
    pal = opaque.quantize(colors=colours, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = pal.getpalette()
    alpha = rgba.split()[3].load()
    idx = pal.load()
    w, h = rgba.size
    used = sorted({idx[x, y] for y in range(h) for x in range(w) if alpha[x, y] >= 128})
    keys = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+@$%&*=-;:,<>()[]{}|/~^"
    transparent = any(alpha[x, y] < 128 for y in range(h) for x in range(w))
    key_of = {}
    lines = []
    colour_lines = []
    if transparent:
        colour_lines.append("  c None")
    for n, i in enumerate(used):
        key_of[i] = keys[n]
        r, g, b = palette[3 * i:3 * i + 3]
        colour_lines.append(f"{keys[n]} c #{r:02x}{g:02x}{b:02x}")
    lines.append(f"{w} {h} {len(colour_lines)} 1")
    lines.extend(colour_lines)
    for y in range(h):
        lines.append("".join(key_of[idx[x, y]] if alpha[x, y] >= 128 else " " for x in range(w)))
    return lines


def write_header(program, path, comment, pictures):
    out = os.path.join(ROOT, "resources", program, path)
    with open(out, "w") as f:
        f.write(f"// {comment}\n")
        f.write("// Written by scripts/make_gui_pictures.py: XPM images drawn for the suite.\n")
        f.write("#pragma once\n\nnamespace bremtok::resources::" + program + " {\n")
        for name, img, colours in pictures:
            f.write(f"\ninline constexpr const char* {name}[] = {{\n")
            for line in xpm_lines(img, colours):
                f.write(f'    "{line}",\n')
            f.write("};\n")
        f.write("\n}  // namespace bremtok::resources::" + program + "\n")
    print("wrote", out)


# ---- small shapes the icons share (24 x 24 unless said)

def page(d, x0=5, y0=2, x1=18, y1=21, fold=5):
    d.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], fill=PAPER, outline=INK)
    d.line([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], fill=INK)


def folder(d):
    d.polygon([(2, 6), (9, 6), (11, 8), (21, 8), (21, 20), (2, 20)], fill=YELLOW, outline=INK)
    d.polygon([(2, 20), (5, 11), (23, 11), (21, 20)], fill=(245, 215, 110, 255), outline=INK)


def floppy(d):
    d.rectangle([3, 3, 20, 20], fill=BLUE, outline=INK)
    d.rectangle([7, 3, 16, 9], fill=PAPER, outline=INK)
    d.rectangle([13, 4, 15, 8], fill=INK)
    d.rectangle([6, 13, 17, 20], fill=GREY, outline=INK)


def printer(d):
    d.rectangle([6, 2, 17, 9], fill=PAPER, outline=INK)
    d.rectangle([2, 9, 21, 17], fill=GREY, outline=INK)
    d.rectangle([6, 14, 17, 21], fill=PAPER, outline=INK)
    d.line([(8, 17), (15, 17)], fill=INK)
    d.line([(8, 19), (15, 19)], fill=INK)
    d.point((19, 11), fill=GREEN)


def cross(d, box, colour=RED, width=2):
    x0, y0, x1, y1 = box
    d.line([(x0, y0), (x1, y1)], fill=colour, width=width)
    d.line([(x0, y1), (x1, y0)], fill=colour, width=width)


def powder_pattern(d, x0, y0, x1, y1, colour=RED, width=1, peaks=((0.2, 0.9, 0.02), (0.45, 0.55, 0.025), (0.62, 0.35, 0.02), (0.8, 0.7, 0.03))):
    pts = []
    n = max(2, x1 - x0)
    for i in range(n + 1):
        t = i / n
        v = 0.08 + sum(a * math.exp(-((t - c) / s) ** 2) for c, a, s in peaks)
        pts.append((x0 + t * (x1 - x0), y1 - min(v, 1.0) * (y1 - y0)))
    d.line(pts, fill=colour, width=width)


def book(d):
    d.polygon([(3, 4), (11, 6), (11, 21), (3, 19)], fill=PAPER, outline=INK)
    d.polygon([(20, 4), (12, 6), (12, 21), (20, 19)], fill=PAPER, outline=INK)
    for y in (9, 12, 15):
        d.line([(5, y), (9, y + 1)], fill=BLUE)
        d.line([(14, y + 1), (18, y)], fill=BLUE)


def door_out(d):
    d.rectangle([3, 2, 13, 21], fill=(150, 100, 60, 255), outline=INK)
    d.point((11, 12), fill=YELLOW)
    d.polygon([(14, 9), (18, 9), (18, 6), (23, 12), (18, 18), (18, 15), (14, 15)], fill=GREEN, outline=INK)


def gransim_pictures():
    pics = []
    img, d = canvas(24, 24)
    page(d)
    pics.append(("New_Picture", img, 8))
    img, d = canvas(24, 24)
    folder(d)
    pics.append(("Open_Picture", img, 8))
    img, d = canvas(24, 24)
    page(d)
    cross(d, (9, 9, 20, 20))
    pics.append(("Close_Picture", img, 8))
    img, d = canvas(24, 24)
    floppy(d)
    pics.append(("Save_Picture", img, 8))
    img, d = canvas(24, 24)
    printer(d)
    pics.append(("Print_Picture", img, 8))
    img, d = canvas(24, 24)
    d.rectangle([1, 1, 22, 22], fill=PAPER, outline=INK)
    powder_pattern(d, 3, 4, 20, 19)
    d.line([(3, 20), (20, 20)], fill=INK)
    for x in (6, 10, 12, 17):
        d.line([(x, 21), (x, 22)], fill=BLUE)
    pics.append(("Calculation_Picture", img, 8))
    img, d = canvas(24, 24)
    book(d)
    pics.append(("Manual_Picture", img, 8))
    img, d = canvas(24, 24)
    door_out(d)
    pics.append(("Exit_Picture", img, 8))
    write_header("gransim", "tool_pictures.h", "Gransim's tool-bar pictures, 24 x 24.", pics)


def player_pictures():
    """The player's buttons: play, stop, back to the first profile, one step, close."""
    pics = []
    img, d = canvas(24, 24)
    d.polygon([(7, 4), (19, 12), (7, 20)], fill=GREEN, outline=INK)
    pics.append(("Picture_2002", img, 6))  # play
    img, d = canvas(24, 24)
    d.polygon([(18, 4), (9, 12), (18, 20)], fill=BLUE, outline=INK)
    d.polygon([(10, 4), (2, 12), (10, 20)], fill=BLUE, outline=INK)
    d.rectangle([2, 4, 3, 20], fill=INK)
    pics.append(("Picture_2003", img, 6))  # first
    img, d = canvas(24, 24)
    d.rectangle([6, 6, 18, 18], fill=RED, outline=INK)
    pics.append(("Picture_2004", img, 6))  # stop
    img, d = canvas(24, 24)
    cross(d, (5, 5, 18, 18), INK, 3)
    pics.append(("Picture_2005", img, 6))  # close
    img, d = canvas(24, 24)
    d.polygon([(5, 4), (16, 12), (5, 20)], fill=BLUE, outline=INK)
    d.rectangle([17, 4, 19, 20], fill=INK)
    pics.append(("Picture_2006", img, 6))  # one step
    write_header("pendrake", "player_pictures.h", "The pictures of the profile player's buttons (images 2002 to 2006).", pics)


def generic_tool_pictures():
    """The generic graphs window's tool bar, 16 x 16: open, close, reload, print, exit."""
    pics = []
    img, d = canvas(16, 16)
    d.polygon([(1, 4), (6, 4), (7, 5), (14, 5), (14, 13), (1, 13)], fill=YELLOW, outline=INK)
    d.polygon([(1, 13), (3, 7), (15, 7), (14, 13)], fill=(245, 215, 110, 255), outline=INK)
    pics.append(("Generic_Open_Picture", img, 6))
    img, d = canvas(16, 16)
    d.polygon([(3, 1), (10, 1), (13, 4), (13, 14), (3, 14)], fill=PAPER, outline=INK)
    cross(d, (6, 6, 13, 13), RED, 2)
    pics.append(("Generic_Close_Picture", img, 6))
    img, d = canvas(16, 16)
    d.arc([2, 2, 13, 13], 40, 320, fill=GREEN, width=2)
    arrow_head(d, (13, 4), (0.6, -1), 5, GREEN)
    pics.append(("Generic_Reload_Picture", img, 6))
    img, d = canvas(16, 16)
    d.rectangle([4, 1, 11, 5], fill=PAPER, outline=INK)
    d.rectangle([1, 5, 14, 11], fill=GREY, outline=INK)
    d.rectangle([4, 9, 11, 14], fill=PAPER, outline=INK)
    pics.append(("Generic_Print_Picture", img, 6))
    img, d = canvas(16, 16)
    d.rectangle([2, 1, 9, 14], fill=(150, 100, 60, 255), outline=INK)
    d.polygon([(9, 6), (12, 6), (12, 4), (15, 8), (12, 12), (12, 10), (9, 10)], fill=GREEN, outline=INK)
    pics.append(("Generic_Exit_Picture", img, 6))
    write_header("pendrake", "generic_pictures.h", "The generic graphs window's tool-bar pictures, 16 x 16.", pics)


def quick_view_pictures():
    """The Quick View window's tool bar, 16 x 16: directory, previous, next, to the main window, close."""
    pics = []
    img, d = canvas(16, 16)
    d.polygon([(1, 4), (6, 4), (7, 5), (14, 5), (14, 13), (1, 13)], fill=YELLOW, outline=INK)
    d.ellipse([7, 7, 12, 12], outline=INK)
    d.line([(11, 11), (14, 14)], fill=INK, width=2)
    pics.append(("QV_Directory_Picture", img, 6))
    img, d = canvas(16, 16)
    d.polygon([(11, 2), (11, 14), (3, 8)], fill=BLUE, outline=INK)
    pics.append(("QV_Previous_Picture", img, 6))
    img, d = canvas(16, 16)
    d.polygon([(4, 2), (4, 14), (12, 8)], fill=BLUE, outline=INK)
    pics.append(("QV_Next_Picture", img, 6))
    img, d = canvas(16, 16)
    d.rectangle([6, 1, 14, 9], fill=PAPER, outline=INK)
    powder_pattern(d, 7, 3, 13, 8)
    d.line([(1, 14), (8, 7)], fill=GREEN, width=2)
    arrow_head(d, (9, 6), (1, -1), 5, GREEN)
    pics.append(("QV_To_Main_Picture", img, 6))
    img, d = canvas(16, 16)
    d.rectangle([1, 1, 14, 14], fill=PAPER, outline=INK)
    cross(d, (4, 4, 11, 11), RED, 2)
    pics.append(("QV_Close_Picture", img, 6))
    write_header("pendrake", "quick_view_pictures.h", "The Quick View window's tool-bar pictures, 16 x 16.", pics)


def arrow_head(d, tip, direction, size, colour):
    ang = math.atan2(direction[1], direction[0])
    left = (tip[0] - size * math.cos(ang - 0.5), tip[1] - size * math.sin(ang - 0.5))
    right = (tip[0] - size * math.cos(ang + 0.5), tip[1] - size * math.sin(ang + 0.5))
    d.polygon([tip, left, right], fill=colour)


def view_panel_pictures():
    """The viewer's mouse modes (rotate, zoom, pan) and its recentre button."""
    pics = []
    img, d = canvas(24, 24)
    d.arc([3, 3, 20, 20], 30, 330, fill=BLUE, width=2)
    arrow_head(d, (18, 16), (-1, 1.4), 6, BLUE)
    d.ellipse([9, 9, 14, 14], fill=RED)
    pics.append(("Picture_1002", img, 6))  # rotate
    img, d = canvas(24, 24)
    d.ellipse([2, 2, 15, 15], fill=PAPER, outline=INK, width=2)
    d.line([(14, 14), (21, 21)], fill=INK, width=3)
    d.line([(5, 8), (12, 8)], fill=BLUE, width=2)
    d.line([(8, 5), (8, 12)], fill=BLUE, width=2)
    pics.append(("Picture_1003", img, 6))  # zoom
    img, d = canvas(24, 24)
    d.line([(12, 3), (12, 20)], fill=INK, width=2)
    d.line([(3, 12), (20, 12)], fill=INK, width=2)
    for tip, direction in (((12, 1), (0, -1)), ((12, 22), (0, 1)), ((1, 12), (-1, 0)), ((22, 12), (1, 0))):
        arrow_head(d, tip, direction, 6, INK)
    pics.append(("Picture_1004", img, 6))  # pan
    img, d = canvas(24, 24)
    d.ellipse([3, 3, 20, 20], outline=RED, width=2)
    d.ellipse([8, 8, 15, 15], outline=RED, width=2)
    d.line([(11, 0), (11, 23)], fill=INK)
    d.line([(0, 11), (23, 11)], fill=INK)
    pics.append(("Picture_1005", img, 6))  # recentre
    write_header("vistrom", "panel_pictures.h", "The pictures of the view panel's mouse-mode and recentre buttons (1002 to 1005).", pics)


def text_picture(w, h, text, size, colour=INK, background=(0, 0, 0, 0), bold=False):
    img, d = canvas(w, h, background)
    f = font(size, bold)
    box = d.textbbox((0, 0), text, font=f)
    d.text(((w - (box[2] - box[0])) / 2 - box[0], (h - (box[3] - box[1])) / 2 - box[1]), text, font=f, fill=colour)
    return img, d


def lodsen_pictures():
    pics = []
    # 1287: the job's picture until the job brings its own: a refined powder pattern.
    img, d = canvas(240, 150, PAPER)
    d.rectangle([0, 0, 239, 149], outline=INK)
    peaks = ((0.12, 0.5, 0.012), (0.25, 0.95, 0.012), (0.33, 0.3, 0.012), (0.47, 0.6, 0.013),
             (0.55, 0.22, 0.013), (0.68, 0.4, 0.014), (0.79, 0.18, 0.014), (0.9, 0.28, 0.015))
    powder_pattern(d, 12, 12, 228, 100, RED, 1, peaks)
    for i, (c, a, s) in enumerate(peaks):
        x = 12 + c * 216
        d.line([(x, 106), (x, 112)], fill=GREEN)
    d.line([(12, 128), (228, 128)], fill=BLUE)
    for i in range(40):
        x = 12 + i * 216 / 39
        d.point((x, 128 + (3 if i % 3 == 0 else -2 if i % 5 == 0 else 0)), fill=BLUE)
    d.text((14, 132), "Lodsen: the control-file editor", font=font(10), fill=INK)
    pics.append(("Picture_1287", img, 16))
    # 1289: the About box's picture.
    img, d = canvas(96, 96, PAPER)
    d.ellipse([4, 4, 91, 91], fill=(225, 235, 250, 255), outline=BLUE, width=2)
    powder_pattern(d, 16, 26, 80, 62, RED, 2)
    f = font(15, True)
    box = d.textbbox((0, 0), "Lodsen", font=f)
    d.text(((96 - box[2]) / 2, 66), "Lodsen", font=f, fill=BLUE)
    pics.append(("Picture_1289", img, 16))
    # The radio pictures of the resolution kinds.
    for name, label in (("Picture_1295", "IRF kind 1"), ("Picture_20001", "IRF kind 2"), ("Picture_1296", "IRF kind 3"),
                        ("Picture_20002", "IRF kind 4: list"), ("Picture_1297", "IRF kind -1")):
        f = font(12)
        width = 26 + ImageDraw.Draw(Image.new("RGBA", (1, 1))).textbbox((0, 0), label, font=f)[2]
        img, d = canvas(width, 22)
        d.polygon([(2, 19), (6, 19), (9, 4), (12, 19), (16, 19)], outline=RED)
        d.text((22, 3), label, font=f, fill=INK)
        pics.append((name, img, 8))
    write_header("lodsen", "pictures.h", "Lodsen's pictures: the main dialog's (1287), the About box's (1289) and the resolution kinds' radio pictures.", pics)


def glinkval_pictures():
    # 1024: the banner across the top of the input form: bonded atoms and the program's name.
    img, d = canvas(400, 56, (235, 240, 250, 255))
    d.rectangle([0, 0, 399, 55], outline=BLUE)
    centre = (36, 28)
    for k in range(6):
        a = math.pi / 3 * k
        p = (centre[0] + 20 * math.cos(a), centre[1] + 20 * math.sin(a))
        d.line([centre, p], fill=INK, width=2)
        d.ellipse([p[0] - 5, p[1] - 5, p[0] + 5, p[1] + 5], fill=RED, outline=INK)
    d.ellipse([centre[0] - 8, centre[1] - 8, centre[0] + 8, centre[1] + 8], fill=BLUE, outline=INK)
    d.text((72, 6), "Linkval", font=font(24, True), fill=BLUE)
    d.text((74, 36), "bond valences, distances and maps", font=font(11), fill=INK)
    write_header("glinkval", "pictures.h", "glinkval's banner (bitmap 1024).", [("Picture_1024", img, 16)])


def latview_pictures():
    # The About box's picture: reciprocal-lattice nodes with a resolution circle.
    img, d = canvas(96, 96, (15, 20, 40, 255))
    for i in range(-4, 5):
        for j in range(-4, 5):
            x, y = 48 + 10 * i + 4 * j, 48 + 9 * j
            if 2 <= x <= 93 and 2 <= y <= 93:
                r = 2 if (i + j) % 2 == 0 else 1
                d.ellipse([x - r, y - r, x + r, y + r], fill=(255, 255, 255, 255))
    d.ellipse([14, 14, 82, 82], outline=(0, 160, 255, 255), width=1)
    d.line([(48, 48), (88, 48)], fill=(0, 0, 255, 255), width=2)
    d.line([(48, 48), (56, 12)], fill=(255, 0, 0, 255), width=2)
    write_header("latview", "pictures.h", "Latview's About box picture.", [("About_Picture", img, 16)])


gransim_pictures()
player_pictures()
generic_tool_pictures()
quick_view_pictures()
view_panel_pictures()
lodsen_pictures()
glinkval_pictures()
latview_pictures()
