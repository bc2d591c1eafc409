#!/usr/bin/env python3
"""Writes a small layered RGB PSD with psd-tools' own file writer.

The layers, bottom to top: "Base" (a 16 x 12 gradient), a group "Folder"
holding "Inside" (multiply, opacity 128, a user mask) and "Lower", and "Top"
(screen, hidden, partly off the canvas). Usage: make_layered_psd.py OUT.psd
"""
import sys

from psd_tools.constants import (BlendMode, ChannelID, Compression, ColorMode,
                                 SectionDivider, Tag)
from psd_tools.psd import PSD
from psd_tools.psd.header import FileHeader
from psd_tools.psd.image_data import ImageData
from psd_tools.psd.layer_and_mask import (ChannelData, ChannelDataList, ChannelImageData,
                                          ChannelInfo, LayerAndMaskInformation, LayerFlags,
                                          LayerInfo, LayerRecord, LayerRecords, MaskData)
from psd_tools.psd.tagged_blocks import SectionDividerSetting, TaggedBlock, TaggedBlocks

WIDTH, HEIGHT = 16, 12


def plane(width, height, value):
    if callable(value):
        return bytes(value(x, y) & 0xFF for y in range(height) for x in range(width))
    return bytes([value]) * (width * height)


def channels(width, height, red, green, blue, alpha, compression=Compression.RLE):
    infos, datas = [], []
    for channel_id, value in ((ChannelID.TRANSPARENCY_MASK, alpha), (ChannelID.CHANNEL_0, red),
                              (ChannelID.CHANNEL_1, green), (ChannelID.CHANNEL_2, blue)):
        data = ChannelData(compression=compression)
        data.set_data(plane(width, height, value), width, height, 8)
        infos.append(ChannelInfo(id=channel_id, length=len(data.data) + 2))
        datas.append(data)
    return infos, datas


def section(kind, blend=None):
    setting = SectionDividerSetting(kind=kind, blend_mode=blend) if blend else SectionDividerSetting(kind=kind)
    return TaggedBlocks([(Tag.SECTION_DIVIDER_SETTING, TaggedBlock(key=Tag.SECTION_DIVIDER_SETTING, data=setting))])


def main(out):
    records, data = [], []

    def add(name, top, left, bottom, right, infos_datas=None, **kwargs):
        infos, datas = infos_datas or ([], [])
        records.append(LayerRecord(top=top, left=left, bottom=bottom, right=right, channel_info=infos,
                                   name=name, **kwargs))
        data.append(ChannelDataList(datas))

    add("Base", 0, 0, HEIGHT, WIDTH,
        channels(WIDTH, HEIGHT, lambda x, y: x * 16, lambda x, y: y * 20, 64, 255, Compression.ZIP))
    add("</Layer group>", 0, 0, 0, 0, tagged_blocks=section(SectionDivider.BOUNDING_SECTION_DIVIDER))
    add("Lower", 2, 2, 6, 6, channels(4, 4, 10, 200, 30, 255, Compression.RAW))
    infos, datas = channels(6, 4, 250, 20, 20, 255)
    mask = ChannelData(compression=Compression.RAW)
    mask.set_data(plane(6, 4, lambda x, y: 0 if x < 3 else 255), 6, 4, 8)
    infos.append(ChannelInfo(id=ChannelID.USER_LAYER_MASK, length=len(mask.data) + 2))
    datas.append(mask)
    add("Inside", 4, 8, 8, 14, (infos, datas), blend_mode=BlendMode.MULTIPLY, opacity=128,
        mask_data=MaskData(top=4, left=8, bottom=8, right=14, background_color=255))
    add("Folder", 0, 0, 0, 0, tagged_blocks=section(SectionDivider.OPEN_FOLDER, BlendMode.PASS_THROUGH),
        blend_mode=BlendMode.PASS_THROUGH)
    add("Top", 8, 12, 14, 20, channels(8, 6, 0, 0, 255, 255), blend_mode=BlendMode.SCREEN,
        flags=LayerFlags(visible=False))

    layer_info = LayerInfo(layer_count=-len(records), layer_records=LayerRecords(records),
                           channel_image_data=ChannelImageData(data))
    header = FileHeader(width=WIDTH, height=HEIGHT, channels=4, depth=8, color_mode=ColorMode.RGB)
    composite = ImageData(compression=Compression.RAW)
    composite.set_data([plane(WIDTH, HEIGHT, lambda x, y: x * 16), plane(WIDTH, HEIGHT, lambda x, y: y * 20),
                        plane(WIDTH, HEIGHT, 64), plane(WIDTH, HEIGHT, 255)], header)
    psd = PSD(header=header, layer_and_mask_information=LayerAndMaskInformation(layer_info=layer_info),
              image_data=composite)
    with open(out, "wb") as stream:
        psd.write(stream)


if __name__ == "__main__":
    main(sys.argv[1])
