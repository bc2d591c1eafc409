#!/usr/bin/env python3
"""Times PSD reading in psd-tools, ImageMagick and Nilt on one file.

Writes a 2048 x 2048 RGB file of ten full-canvas layers (gradients with
noise, ZIP channels) with psd-tools' own writer, then times: psd-tools
decoding every layer's pixels, ImageMagick reading every layer, and
nilt_bench's PSD benchmarks on the same file.
Usage: psd_peer_timing.py PATH/TO/nilt_bench [OUT.psd]
"""
import os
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


def make(path):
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
            channel = ChannelData(compression=Compression.ZIP)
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
    with open(path, "wb") as stream:
        psd.write(stream)


def best_of(runs, action):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return min(times) * 1000


def main():
    bench = sys.argv[1]
    path = sys.argv[2] if len(sys.argv) > 2 else "/tmp/nilt-psd-bench.psd"
    make(path)

    def psd_tools_layers():
        psd = PSDImage.open(path)
        for layer in psd:
            layer.numpy()

    print("psd-tools, all layers decoded: %.0f ms" % best_of(3, psd_tools_layers))
    print("ImageMagick, whole read: %.0f ms" % best_of(3, lambda: subprocess.run(
        ["/usr/bin/convert", path, "null:"], check=True)))
    env = dict(os.environ, NILT_PSD_BENCH_FILE=path)
    # Several iterations, as psd-tools gets its best of three.
    subprocess.run([bench, "--benchmark_filter=PSD", "--benchmark_min_time=2"], env=env, check=True)


if __name__ == "__main__":
    main()
