#!/usr/bin/python3
"""Runs the graph benchmarks and the same workloads in peer tools round by round, and prints medians.

Called by scripts/bench-peers.sh, which installs the peers and builds the benchmarks; Debian's Python
with its numpy and matplotlib. Each round runs every benchmark of ours once (one repetition each), then
every peer workload once (the median of three runs in one process for the Python ones, one run of the
program for gnuplot), so that the load of the machine falls on both alike; the table gives the median
over the rounds.
"""

import io
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

os.environ.setdefault("MPLBACKEND", "Agg")

import contourpy  # noqa: E402  (matplotlib's contour engine)
import matplotlib  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

BENCH = sys.argv[1]  # folder of the benchmark programs
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
WIDTH, HEIGHT, DPI = 1280, 800, 100

OURS = {
    "curvella_bench_ComputeBench": [
        "BM_Equation_SinXY_200x200",
        "BM_Inequality_Disc_400x400",
        "BM_Inequality_SinSin_400x400",
        "BM_Curve_SineGauss_65535",
        "BM_Curve_SineGauss_Native_65535",
    ],
    "curvella_bench_PaintBench": [
        "BM_Compute_30Graphs",
        "BM_Paint_30Graphs_1280x800",
        "BM_ComputePaint_Equation_1280x800",
    ],
}


def run_ours(samples):
    for program, names in OURS.items():
        pattern = "^(" + "|".join(names) + ")$"
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "out.json")
            subprocess.run(
                [os.path.join(BENCH, program), "--benchmark_filter=" + pattern, "--benchmark_min_time=0.3",
                 "--benchmark_out=" + out, "--benchmark_out_format=json"],
                check=True, capture_output=True)
            with open(out) as file:
                for entry in json.load(file)["benchmarks"]:
                    samples.setdefault(entry["name"], []).append(entry["real_time"])


# ---- peer workloads ----

def figure():
    fig = plt.figure(figsize=(WIDTH / DPI, HEIGHT / DPI), dpi=DPI)
    return fig, fig.add_subplot()


def png(fig):
    buffer = io.BytesIO()
    fig.savefig(buffer, format="png", dpi=DPI)
    plt.close(fig)
    return buffer.getbuffer().nbytes


NODES = np.linspace(-10, 10, 401)  # the equation's nodes: 200 x 200 cells, doubled, plus one


def equation_lines():
    x, y = np.meshgrid(NODES, NODES)
    z = np.sin(x * y) - 0.3
    return contourpy.contour_generator(NODES, NODES, z).lines(0.0)


def equation_contour_set():
    """matplotlib's contour set of the grid, computed without drawing it."""
    x, y = np.meshgrid(NODES, NODES)
    fig, ax = figure()
    ax.contour(x, y, np.sin(x * y) - 0.3, levels=[0.0])
    plt.close(fig)


def equation_png():
    x, y = np.meshgrid(NODES, NODES)
    fig, ax = figure()
    ax.contour(x, y, np.sin(x * y) - 0.3, levels=[0.0])
    return png(fig)


CENTRES = (np.arange(400) + 0.5) * (20 / 400) - 10


def region_refined(f, relation):
    """Cells decided at their centres, boundary cells split 4 x 4, as the program refines them."""
    x, y = np.meshgrid(CENTRES, CENTRES, indexing="ij")
    v = f(x, y)
    inside = v < 0 if relation < 0 else v > 0
    padded = np.pad(inside, 1, mode="edge")
    boundary = np.zeros_like(inside)
    for di in (-1, 0, 1):
        for dj in (-1, 0, 1):
            if di or dj:
                boundary |= padded[1 + di:401 + di, 1 + dj:401 + dj] != inside
    i, j = np.nonzero(boundary)
    h = 20 / 400
    offsets = (np.arange(4) + 0.5) * h / 4
    sx = (i[:, None, None] * h - 10) + offsets[None, :, None]
    sy = (j[:, None, None] * h - 10) + offsets[None, None, :]
    sv = f(sx, sy)
    sub = sv < 0 if relation < 0 else sv > 0
    bits = (sub.reshape(len(i), 16) * (1 << np.arange(16))).sum(axis=1)
    codes = np.where(inside, 0xFFFF, 0).astype(np.uint16)
    codes[i, j] = bits
    return codes


def region_png(f, relation):
    x, y = np.meshgrid(CENTRES, CENTRES)
    fig, ax = figure()
    v = f(x, y)
    levels = [min(v.min(), -1), 0] if relation < 0 else [0, max(v.max(), 1)]
    ax.contourf(x, y, v, levels=levels)
    return png(fig)


def disc(x, y):
    return x ** 2 + y ** 2 - 25


def sinsin(x, y):
    return np.sin(x) * np.sin(y)


def document_png():
    """27 curves of 10000 steps, a region, an equation curve and a direction field, as in PaintBench."""
    fig, ax = figure()
    x = np.linspace(-10, 10, 10001)
    for i in range(27):
        ax.plot(x, np.sin(x * (1 + i % 5)) * (1 + i // 3) + np.cos(x / 3), linewidth=1 + i % 3,
                linestyle=["-", "--", ":", "-."][i % 4])
    grid = np.linspace(-10, 10, 101)
    gx, gy = np.meshgrid(grid, grid)
    ax.contourf(gx, gy, gx ** 2 + gy ** 2 - 25, levels=[-25, 0], hatches=["//"], alpha=0.5)
    ax.contour(gx, gy, gx ** 2 / 81 + gy ** 2 / 16 - 1, levels=[0])
    centres = np.arange(20) - 9.5
    fx, fy = np.meshgrid(centres, centres)
    slope = fx - fy
    norm = np.sqrt(1 + slope ** 2)
    ax.quiver(fx, fy, 1 / norm, slope / norm, angles="xy", scale_units="xy", scale=1.4, headwidth=0,
              headlength=0, headaxislength=0, pivot="middle")
    ax.set_xlim(-10, 10)
    ax.set_ylim(-10, 10)
    ax.grid(True)
    return png(fig)


def median_of_three(work):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        work()
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


GNUPLOT_EQUATION = """
set terminal pngcairo size 1280,800
set output '{out}'
set view map
unset surface
set contour base
set cntrparam levels discrete 0
set isosamples 401,401
set samples 401,401
splot [-10:10][-10:10] sin(x*y)-0.3 notitle
"""

GNUPLOT_DOCUMENT = """
set isosamples 101,101
set samples 101,101
set contour base
set cntrparam levels discrete 0
unset surface
set table $equation
splot [-10:10][-10:10] x**2/81+y**2/16-1
unset table
unset contour
set print $region
do for [i=0:99] {{ do for [j=0:99] {{ x=-9.9+0.2*i; y=-9.9+0.2*j; print sprintf("%g %g %d", x, y, x*x+y*y<25) }} }}
set print $field
do for [i=0:19] {{ do for [j=0:19] {{ x=-9.5+i; y=-9.5+j; s=x-y; n=sqrt(1+s*s); \\
  print sprintf("%g %g %g %g", x-0.35/n, y-0.35*s/n, 0.7/n, 0.7*s/n) }} }}
unset print
set terminal pngcairo size 1280,800
set output '{out}'
set xrange [-10:10]
set yrange [-10:10]
set samples 10001
set grid
set key off
unset colorbox
plot $region using 1:2:($3 > 0 ? 1 : NaN) with image, \\
  {curves}, \\
  $equation with lines lw 2, \\
  $field using 1:2:3:4 with vectors nohead
"""


def gnuplot_curves():
    curves = []
    for i in range(27):
        curves.append("sin(x*{})*{}+cos(x/3) lw {} dt {}".format(1 + i % 5, 1 + i // 3, 1 + i % 3, 1 + i % 4))
    return ", \\\n  ".join(curves)


def run_gnuplot(script):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "plot.gp")
        with open(path, "w") as file:
            file.write(script.format(out=os.path.join(folder, "out.png"), curves=gnuplot_curves()))
        start = time.perf_counter()
        subprocess.run(["gnuplot", path], check=True, capture_output=True)
        return (time.perf_counter() - start) * 1000


def gnuplot_start():
    start = time.perf_counter()
    subprocess.run(["gnuplot", "-e", "exit"], check=True, capture_output=True)
    return (time.perf_counter() - start) * 1000


PEERS = {
    "contour lines (contourpy)": equation_lines,
    "contour set, no drawing (matplotlib)": equation_contour_set,
    "contour to PNG (matplotlib)": equation_png,
    "disc, numpy with refinement": lambda: region_refined(disc, -1),
    "disc, contourf to PNG (matplotlib)": lambda: region_png(disc, -1),
    "sinsin, numpy with refinement": lambda: region_refined(sinsin, 1),
    "sinsin, contourf to PNG (matplotlib)": lambda: region_png(sinsin, 1),
    "document to PNG (matplotlib)": document_png,
}


def run_peers(samples):
    for name, work in PEERS.items():
        samples.setdefault(name, []).append(median_of_three(work))
    samples.setdefault("contour to PNG (gnuplot)", []).append(run_gnuplot(GNUPLOT_EQUATION))
    samples.setdefault("document to PNG (gnuplot)", []).append(run_gnuplot(GNUPLOT_DOCUMENT))
    samples.setdefault("gnuplot start and exit", []).append(gnuplot_start())


def main():
    samples = {}
    for round_number in range(1, ROUNDS + 1):
        print("round {} of {}".format(round_number, ROUNDS), file=sys.stderr)
        run_ours(samples)
        run_peers(samples)
    m = {name: statistics.median(values) for name, values in samples.items()}

    print()
    print("Medians of {} rounds, milliseconds; {} hardware threads; load average {:.1f} {:.1f} {:.1f}".format(
        ROUNDS, os.cpu_count(), *os.getloadavg()))
    print("numpy {}, matplotlib {}, contourpy {}".format(np.__version__, matplotlib.__version__,
                                                        contourpy.__version__))
    rows = [
        ("sin(x*y)-0.3=0, 200x200 cells (401x401 nodes)", "BM_Equation_SinXY_200x200",
         "contour set, no drawing (matplotlib)"),
        ("", "BM_Equation_SinXY_200x200", "contour lines (contourpy)"),
        ("  computed and painted at 1280x800", "BM_ComputePaint_Equation_1280x800",
         "contour to PNG (matplotlib)"),
        ("", "BM_ComputePaint_Equation_1280x800", "contour to PNG (gnuplot)"),
        ("x^2+y^2<25, 400x400", "BM_Inequality_Disc_400x400", "disc, numpy with refinement"),
        ("", "BM_Inequality_Disc_400x400", "disc, contourf to PNG (matplotlib)"),
        ("sin(x)*sin(y)>0, 400x400", "BM_Inequality_SinSin_400x400", "sinsin, numpy with refinement"),
        ("", "BM_Inequality_SinSin_400x400", "sinsin, contourf to PNG (matplotlib)"),
        ("30 graphs computed and painted, 1280x800", "document", "document to PNG (matplotlib)"),
        ("", "document", "document to PNG (gnuplot)"),
        ("curve of 65535 steps", "BM_Curve_SineGauss_65535", "BM_Curve_SineGauss_Native_65535"),
    ]
    m["document"] = m["BM_Compute_30Graphs"] + m["BM_Paint_30Graphs_1280x800"]
    print("{:<44} {:>10}  {:<38} {:>9} {:>7}".format("workload", "curvella", "peer", "peer", "ratio"))
    for title, ours, peer in rows:
        peer_name = "native 80-bit, one thread" if peer.startswith("BM_") else peer
        print("{:<44} {:>10.1f}  {:<38} {:>9.1f} {:>7.2f}".format(title, m[ours], peer_name, m[peer],
                                                                  m[ours] / m[peer]))
    print("  (30 graphs: computation {:.1f} ms, painting {:.1f} ms; gnuplot's times include its start, {:.1f} ms)"
          .format(m["BM_Compute_30Graphs"], m["BM_Paint_30Graphs_1280x800"], m["gnuplot start and exit"]))


if __name__ == "__main__":
    main()
