#!/usr/bin/env python3
"""Times Vistrel against itself: each line is the ratio of two runs of generated scenes.

usage: bench.py PATH/TO/vistrel [WORD ...]     (only the lines that hold one of the words)
"""
import math
import os
import random
import subprocess
import sys
import tempfile
from pathlib import Path

RUNS = 5
INI = "max_primitives 16383\nmax_queue_size 5000\n"
SLABS = "bounding_slab <1, 0, 0> bounding_slab <0, 1, 0> bounding_slab <0, 0, 1>\n"
PLAIN = "texture { surface { color red } }"
MARBLE = """texture { noise surface { ambient 0.1 diffuse 0.9 position_fn 1 lookup_fn 1 turbulence 3 octaves 6
    color_map([0.5, 1, white, red]) } }"""
IN_CUBE = " bounds object { box <-1.1, -1.1, -1.1>, <1.1, 1.1, 1.1> }"


def vectors(points):
    return ", ".join("<%s>" % ", ".join("%.6f" % x for x in point) for point in points)


def bezier(kind):
    net = [(0.6 * i - 0.9, 0.6 * j - 0.9, -0.9 * (i in (1, 2)) * (j in (1, 2))) for j in range(4) for i in range(4)]
    return f"bezier {kind}, 0.01, 4, 4, {vectors(net)}"


STAR = [((1 - 0.3 * (i % 2)) * math.cos(i * math.pi / 4), (1 - 0.3 * (i % 2)) * math.sin(i * math.pi / 4))
        for i in range(9)]
VASE = [(0.4, -1), (1.3, -0.5), (0.9, 0.3), (0.4, 0.6), (0.8, 1)]

# Each is sized to fill about a third of the view, as the unit sphere does.
SHAPES = {
    "polygon": (2.5, "polygon 4, <-0.9, -0.9>, <-0.9, 0.9>, <0.9, 0.9>, <0.9, -0.9>"),
    "patch": (2.5, "patch <-1.4, -1>, <-1, -1, -2>, <0, 1.4>, <0, 1, -2>, <1.4, -1>, <1, -1, -2>"),
    "box": (2.5, "box <-0.7, -0.7, -0.7>, <0.7, 0.7, 0.7> rotate <0, 30, 0>"),
    "cone": (2.5, "cone <0, -1, 0>, 1.1, <0, 1, 0>, 0.4"),
    "cylinder": (2.5, "cylinder <0, -0.9, 0>, <0, 0.9, 0>, 0.8"),
    "disc": (2.5, "disc <0, 0, 0>, <0, 0.2, -1>, 1.03"),
    "parabola": (2.5, "parabola <0, 1, 0>, <0, -1, 0>, 1.05"),
    "difference": (2.5, "object { box <-0.8, -0.8, -0.8>, <0.8, 0.8, 0.8> } - object { sphere <0, 0.3, -0.8>, 0.7 }"),
    "torus": (6, "torus 0.75, 0.35, <0, 0, 0>, <0, 0.5, -1>"),
    "quartic": (6, "polynomial x^4 + y^4 + z^4 - 0.55"),
    "blob": (6, "blob 0.4: 1, 1.1, <-0.5, -0.3, 0>, 1, 1.1, <0.5, -0.3, 0>, 1, 1.1, <0, 0.5, 0>"),
    "sweep": (6, f"sweep 2, <0, 1.7, 0>, 9, {vectors(STAR)} translate <0, -0.9, 0>"),
    "lathe": (6, f"lathe 2, <0, 1, 0>, 5, {vectors(VASE)}"),
    "height field": (6, "height_fn 256, 256, -1, 1, -1, 1, 0.1 * sin(9 * x) * cos(7 * z) rotate <-45, 0, 0>"),
    "Bezier patch of type 2": (6, bezier(2)),
    "order-7 polynomial": (40, "polynomial x^6 + y^6 + z^6 + 0.3 * x^3 * y^2 * z^2 - 0.3" + IN_CUBE),
    "function surface": (40, "function x * x + y * y + z * z + 0.1 * sin(8 * x) * sin(8 * y) - 1" + IN_CUBE),
    "Bezier patch of type 1": (40, bezier(1)),
}


def over_floor(shape, texture=PLAIN):
    return f"""viewpoint {{ from <0, 1, -3.7> at <0, 0, 0> resolution 512, 512 }}
        light <-4, 6, -6>
        object {{ polygon 4, <-20, -1.1, -20>, <-20, -1.1, 20>, <20, -1.1, 20>, <20, -1.1, -20> }}
        object {{ {shape} {texture} }}\n"""


def spheres(count, size):
    """A jumbled wall of spheres that covers the same view whatever their number."""
    dice = random.Random(count)
    side = math.ceil(math.sqrt(count))
    lines = [f"viewpoint {{ from <0, 0, -2.5> at <0, 0, 0> resolution {size}, {size} }} light <-2, 3, -6>", SLABS]
    for i in range(count):
        centre = ((2 * (i % side) + 1) / side - 1, (2 * (i // side) + 1) / side - 1, dice.uniform(-1, 1) / side)
        lines.append(f"object {{ sphere {vectors([centre])}, {1 / side:.6f} }}")
    return "\n".join(lines) + "\n"


def comparisons():
    """(name, limit, the job that is timed, the job that it is measured against); a job is a scene and options."""
    sphere = (over_floor("sphere <0, 0, 0>, 1"), "")
    for name, (limit, shape) in SHAPES.items():
        yield f"{name} / sphere", limit, (over_floor(shape), ""), sphere
    yield "six-octave noise / plain texture", 6, (over_floor("sphere <0, 0, 0>, 1", MARBLE), ""), sphere
    yield "10,000 spheres / 100", 4, (spheres(10000, 512), ""), (spheres(100, 512), "")
    wall = spheres(1000, 1024)
    yield "scan conversion / ray tracing", 1, (wall, "-S -q 0"), (wall, "-q 0")
    yield "preparing 10,000 objects / 1,000", 15, (spheres(10000, 1), ""), (spheres(1000, 1), "")


def processor_seconds(vistrel, job, folder):
    scene, options = job
    (folder / "scene.vis").write_text(scene)
    child = subprocess.Popen([vistrel, "scene.vis", *options.split()], cwd=folder, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode:
        sys.exit(f"{vistrel}: exit status {child.returncode}")
    return usage.ru_utime + usage.ru_stime


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    vistrel, words = Path(sys.argv[1]).resolve(), sys.argv[2:]
    print(f"{'':<36}{'ms':>8}{'against':>9}{'ratio':>8}{'limit':>7}")
    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch)
        (folder / "vistrel.ini").write_text(INI)
        for name, limit, *jobs in comparisons():
            if words and not any(word in name for word in words):
                continue
            # The best of several runs, taken in turn so that both meet the same machine.
            runs = [[processor_seconds(vistrel, job, folder) for job in jobs] for _ in range(RUNS)]
            timed, against = map(min, zip(*runs))
            verdict = "" if timed <= limit * against else "  over"
            print(f"{name:<36}{1000 * timed:>8.1f}{1000 * against:>9.1f}{timed / against:>8.2f}{limit:>7}{verdict}",
                  flush=True)


if __name__ == "__main__":
    main()
