#!/usr/bin/python3
"""Times decoding every layer of one PSD in Nilt and in psd-tools, side by side.

Writes 2048 x 2048 RGB files of ten full-canvas layers (gradients with noise,
the upper layers fading out, a raw merged image) with psd-tools' own writer,
one per channel compression (raw, PackBits, ZIP, ZIP with prediction), then
runs rounds: on each file Nilt, then psd-tools, then the next file, so that
both sides meet the same machine load. Each side's first run in a process
is left out (Nilt's benchmark warms up, psd-tools runs once untimed): on a
virtual machine a process's first use of a large amount of memory can cost
more than the decoding. Each side's time in a round is the median of three
runs (one for psd-tools where a run takes seconds). The machine is shared, so single wall
times say little; the script reports each round's ratio and their median,
and the CPU time (user + system, every thread) each side spent.

What each side measures, both from the file's bytes already in memory:
- Nilt: nilt_bench's BM_PSDDecodeAllLayers, PSDReader::parse: the header,
  resources and layer records, and every layer channel decoded to its 8-bit
  plane on the shared thread pool (the merged image is stepped over, as
  opening a layered file does). Wall time per parse, all cores.
- psd-tools "channels": PSDImage.open on the bytes, then every layer
  channel's ChannelData.get_data: its own decoder (zlib, its C PackBits) to
  the same 8-bit planes. Single-threaded.
- psd-tools "numpy": PSDImage.open, then layer.numpy() for every layer, its
  public way to a layer's pixels: the same decoding, then float arrays.

The ratio against "channels" is the strict one (psd-tools doing exactly
Nilt's work); "numpy" is what a psd-tools user waits for.

Usage: psd_peer_timing.py PATH/TO/nilt_bench [--rounds N] [--dir DIR]
       [--compressions raw,rle,zip,zip-prediction] [--numpy] [--magick]
--numpy also times psd-tools' layer.numpy() (slow on the predicted file).
--magick also times ImageMagick reading each file against
BM_PSDOpenDocument (the whole open: layer bitmaps and the document).
"""
import argparse
import io
import json
import os
import statistics
import subprocess
import sys
import time

import numpy as np
from psd_tools import PSDImage
from psd_tools.constants import ChannelID, ColorMode, Compression
from psd_tools.psd import PSD
from psd_tools.psd.header import FileHeader
from psd_tools.psd.image_data import ImageData
from psd_tools.psd.layer_and_mask import (ChannelData, ChannelDataList, ChannelImageData, ChannelInfo,
                                          LayerAndMaskInformation, LayerInfo, LayerRecord, LayerRecords)

SIDE, LAYERS = 2048, 10
COMPRESSIONS = {
    "raw": Compression.RAW,
    "rle": Compression.RLE,
    "zip": Compression.ZIP,
    "zip-prediction": Compression.ZIP_WITH_PREDICTION,
}


def make(path, compression):
    rng = np.random.default_rng(42)
    x = np.arange(SIDE)[None, :].repeat(SIDE, 0)
    y = x.T
    records, data = [], []
    for layer in range(LAYERS):
        noise = rng.integers(-3, 4, (SIDE, SIDE))
        planes = {
            ChannelID.TRANSPARENCY_MASK: 255 + 0 * x if layer == 0 else 255 - x * 255 // SIDE + noise,
            ChannelID.CHANNEL_0: (x + layer * 20) * 255 // SIDE + noise,
            ChannelID.CHANNEL_1: y * 255 // SIDE + noise,
            ChannelID.CHANNEL_2: (x + y) * 255 // (2 * SIDE) + noise,
        }
        infos, datas = [], []
        for channel_id, values in planes.items():
            channel = ChannelData(compression=compression)
            channel.set_data(np.clip(values, 0, 255).astype(np.uint8).tobytes(), SIDE, SIDE, 8)
            infos.append(ChannelInfo(id=channel_id, length=len(channel.data) + 2))
            datas.append(channel)
        records.append(LayerRecord(top=0, left=0, bottom=SIDE, right=SIDE, channel_info=infos,
                                   name="Layer %d" % (layer + 1)))
        data.append(ChannelDataList(datas))
    header = FileHeader(width=SIDE, height=SIDE, channels=4, depth=8, color_mode=ColorMode.RGB)
    composite = ImageData(compression=Compression.RAW)
    composite.set_data([bytes([128]) * (SIDE * SIDE)] * 4, header)
    layer_info = LayerInfo(layer_count=-LAYERS, layer_records=LayerRecords(records),
                           channel_image_data=ChannelImageData(data))
    psd = PSD(header=header, layer_and_mask_information=LayerAndMaskInformation(layer_info=layer_info),
              image_data=composite)
    with open(path + ".part", "wb") as stream:
        psd.write(stream)
    os.replace(path + ".part", path)


def psd_tools_channels(data):
    psd = PSDImage.open(io.BytesIO(data))
    depth, version = psd.depth, psd.version
    for layer in psd:
        for info, channel in zip(layer._record.channel_info, layer._channels):
            width, height = (layer.mask.width, layer.mask.height) if info.id < -1 else (layer.width, layer.height)
            channel.get_data(width, height, depth, version)


def psd_tools_numpy(data):
    psd = PSDImage.open(io.BytesIO(data))
    for layer in psd:
        layer.numpy()


def timed(action):
    """Median wall and CPU milliseconds of the calls after a warm-up: three,
    or one when a call takes seconds."""
    start = time.perf_counter()
    action()
    runs = 3 if time.perf_counter() - start < 3 else 1
    walls, cpus = [], []
    for _ in range(runs):
        wall, cpu = time.perf_counter(), time.process_time()
        action()
        walls.append((time.perf_counter() - wall) * 1000)
        cpus.append((time.process_time() - cpu) * 1000)
    return statistics.median(walls), statistics.median(cpus)


def nilt(bench, path, name):
    env = dict(os.environ, NILT_PSD_BENCH_FILE=path, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([bench, "--benchmark_filter=^%s/" % name, "--benchmark_min_time=0.5",
                          "--benchmark_repetitions=3", "--benchmark_format=json"],
                         env=env, check=True, capture_output=True, text=True).stdout
    runs = [run for run in json.loads(out)["benchmarks"] if run.get("run_type") == "iteration"]
    return statistics.median(run["real_time"] for run in runs), statistics.median(run["cpu_ms"] for run in runs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bench")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--dir", default="/tmp")
    parser.add_argument("--compressions", default=",".join(COMPRESSIONS))
    parser.add_argument("--numpy", action="store_true")
    parser.add_argument("--magick", action="store_true")
    args = parser.parse_args()

    files = {}
    for name in args.compressions.split(","):
        path = os.path.join(args.dir, "nilt-psd-bench-%s.psd" % name)
        if not os.path.exists(path):
            make(path, COMPRESSIONS[name])
        files[name] = path
        print("%s: %s, %.1f MB" % (name, path, os.path.getsize(path) / 1e6), flush=True)

    rows = {name: [] for name in files}
    for round_index in range(args.rounds):
        for name, path in files.items():
            with open(path, "rb") as stream:
                data = stream.read()
            ours_wall, ours_cpu = nilt(args.bench, path, "BM_PSDDecodeAllLayers")
            channels_wall, channels_cpu = timed(lambda: psd_tools_channels(data))
            numpy_wall = timed(lambda: psd_tools_numpy(data))[0] if args.numpy else float("nan")
            row = dict(ours_wall=ours_wall, ours_cpu=ours_cpu, channels_wall=channels_wall,
                       channels_cpu=channels_cpu, numpy_wall=numpy_wall)
            if args.magick:
                open_wall, open_cpu = nilt(args.bench, path, "BM_PSDOpenDocument")
                start = time.perf_counter()
                subprocess.run(["/usr/bin/convert", path, "null:"], check=True)
                row.update(open_wall=open_wall, magick_wall=(time.perf_counter() - start) * 1000)
            rows[name].append(row)
            load = os.getloadavg()[0]
            numpy = "  numpy %6.0f ms (%5.1fx)" % (numpy_wall, numpy_wall / ours_wall) if args.numpy else ""
            print("round %d %-14s load %4.1f  nilt %6.0f ms (cpu %6.0f)  psd-tools channels %6.0f ms (cpu %6.0f)"
                  "  ratio %5.1fx%s" % (round_index + 1, name, load, ours_wall, ours_cpu, channels_wall, channels_cpu,
                                        channels_wall / ours_wall, numpy), flush=True)

    print("\nmedian over %d interleaved rounds (wall ratio = psd-tools wall / Nilt wall):" % args.rounds)
    for name, runs in rows.items():
        def median(key):
            return statistics.median(row[key] for row in runs)

        def ratios(key):
            values = sorted(row[key] / row["ours_wall"] for row in runs)
            return "%.1fx (%.1f-%.1f)" % (statistics.median(values), values[0], values[-1])

        numpy = " | numpy %5.0f ms: %s" % (median("numpy_wall"), ratios("numpy_wall")) if args.numpy else ""
        print("%-14s nilt %5.0f ms, cpu %5.0f ms | psd-tools channels %5.0f ms, cpu %5.0f ms | wall ratio %s"
              " | cpu ratio %.1fx%s" % (
                  name, median("ours_wall"), median("ours_cpu"), median("channels_wall"), median("channels_cpu"),
                  ratios("channels_wall"), median("channels_cpu") / median("ours_cpu"), numpy))
        if args.magick:
            print("%-14s whole open %5.0f ms vs ImageMagick read %5.0f ms" % (
                "", median("open_wall"), median("magick_wall")))


if __name__ == "__main__":
    main()
