"""What a flatbed scanner does to the drawn card: the lamp lights the sheet unevenly, the card lies
a little askew on a darker bed, the optics blur, the sensor adds grain, and the result is a JPEG."""
import io

import numpy as np
from PIL import Image, ImageFilter


def _light(a, rng, record):
    """Uneven illumination: brighter along the lamp's line, falling off towards one corner, with
    a faint streak of the lamp where it travels."""
    h, w = a.shape[:2]
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    cx, cy = rng.uniform(-0.3, 1.3) * w, rng.uniform(-0.3, 1.3) * h
    dist = np.sqrt(((xx - cx) / w) ** 2 + ((yy - cy) / h) ** 2)
    depth = rng.uniform(0.06, 0.16)
    field = 1.0 - depth * np.clip(dist / 1.4, 0, 1) ** 1.6
    if rng.random() < 0.5:
        row = rng.uniform(0.1, 0.9) * h
        field += 0.04 * np.exp(-((yy - row) / (0.05 * h)) ** 2)
    record["light"] = round(depth, 3)
    return a * field[..., None]


def _bed(im, rng, record):
    """The card lying on the darker lid or bed, showing along some of its edges."""
    g = rng.randrange(30, 90)
    pad = [int(rng.uniform(8, 40)) if rng.random() < 0.6 else 0 for _ in range(4)]
    out = Image.new("RGB", (im.width + pad[0] + pad[2], im.height + pad[1] + pad[3]), (g, g, g))
    out.paste(im, (pad[0], pad[1]))
    record["bed"] = g
    return out


def _skew(im, rng, record):
    angle = round(rng.uniform(-2.0, 2.0), 2)
    record["skew"] = angle
    corner = im.getpixel((0, 0))
    return im.rotate(angle, resample=Image.BICUBIC, expand=True, fillcolor=corner)


def _blur(im, rng, record):
    record["blur"] = round(rng.uniform(0.5, 1.3), 2)
    return im.filter(ImageFilter.GaussianBlur(record["blur"]))


def _grain(im, rng, record):
    record["noise"] = round(rng.uniform(2, 7), 1)
    grain = np.random.default_rng(rng.randrange(1 << 30)).normal(0, record["noise"], (im.height, im.width, 1))
    return Image.fromarray(np.clip(np.asarray(im).astype(np.float32) + grain, 0, 255).astype(np.uint8))


# What happens to the image after the light, in order, each with its share of cards.
STEPS = [(0.25, _bed), (0.55, _skew), (0.35, _blur), (0.4, _grain)]


def scan(im, rng, record):
    """The scanned image of a drawn card and its JPEG bytes; record gets what was done."""
    a = np.asarray(im).astype(np.float32)
    if rng.random() < 0.3:
        tint = np.array(rng.choice([(252, 247, 234), (243, 245, 250), (248, 243, 236)]), np.float32) / 255
        a = a * tint
        record["paper"] = "tinted"
    if rng.random() < 0.7:
        a = _light(a, rng, record)
    im = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8))
    for share, step in STEPS:
        if rng.random() < share:
            im = step(im, rng, record)
    if rng.random() < 0.15:
        im = im.convert("L")
        record["grey"] = True
    record["quality"] = rng.randrange(62, 93)
    buf = io.BytesIO()
    im.save(buf, "JPEG", quality=record["quality"], dpi=(300, 300))
    return im, buf.getvalue()
