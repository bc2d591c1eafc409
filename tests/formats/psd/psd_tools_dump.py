"""Prints what psd-tools reads from a PSD file, as JSON, for the writer's
peer tests: the layer tree top first, each layer's settings, a few pixels,
and the composite."""
import json
import sys

from psd_tools import PSDImage
from psd_tools.constants import Tag


def pixel(image, x, y):
    if image is None or x >= image.width or y >= image.height:
        return None
    return list(image.convert("RGBA").getpixel((x, y)))


def describe(layer):
    entry = {
        "name": layer.name,
        "kind": layer.kind,
        "blend": str(layer.blend_mode).split(".")[-1],
        "opacity": layer.opacity,
        "visible": layer.visible,
        "clipping": layer.clipping_layer,
        "bbox": list(layer.bbox),
        "hasMask": layer.mask is not None,
        "hasVectorMask": layer.has_vector_mask(),
        "blocks": sorted(key.value.decode("latin-1") if isinstance(key.value, bytes) else str(key.value)
                         for key in layer.tagged_blocks.keys()) if layer.tagged_blocks else [],
    }
    if layer.is_group():
        entry["children"] = [describe(child) for child in reversed(list(layer))]
    else:
        image = layer.topil()
        entry["topLeft"] = pixel(image, 0, 0)
        entry["size"] = [image.width, image.height] if image is not None else None
    if layer.mask is not None:
        mask = layer.mask.topil()
        entry["maskTopLeft"] = mask.getpixel((0, 0)) if mask is not None else None
        entry["maskBBox"] = list(layer.mask.bbox)
    if layer.kind == "type":
        entry["text"] = layer.text
        style = layer.engine_dict["StyleRun"]["RunArray"][0]["StyleSheet"]["StyleSheetData"]
        paragraph = layer.engine_dict["ParagraphRun"]["RunArray"][0]["ParagraphSheet"]["Properties"]
        resources = layer.resource_dict
        entry["engine"] = {
            "editorText": str(layer.engine_dict["Editor"]["Text"].value),
            "font": str(resources["FontSet"][int(style["Font"])]["Name"].value),
            "fontSize": float(style["FontSize"]),
            "leading": float(style["Leading"]),
            "fillColor": [float(value) for value in style["FillColor"]["Values"]],
            "justification": int(paragraph["Justification"]),
            "styleSheets": len(resources["StyleSheetSet"]),
            "paragraphSheets": len(resources["ParagraphSheetSet"]),
        }
    if Tag.VECTOR_STROKE_DATA in layer.tagged_blocks:
        stroke = layer.tagged_blocks.get_data(Tag.VECTOR_STROKE_DATA)
        entry["stroke"] = {
            "classID": stroke.classID.decode("latin-1"),
            "contentClassID": stroke[b"strokeStyleContent"].classID.decode("latin-1"),
            "alignment": stroke[b"strokeStyleLineAlignment"].enum.decode("latin-1"),
        }
    if layer.has_vector_mask():
        entry["vectorMaskBBox"] = list(layer.vector_mask.bbox)
    if layer.origination:
        entry["origination"] = [{"type": shape.origin_type, "bbox": list(shape.bbox)} for shape in layer.origination]
    entry["compressions"] = [int(channel.compression) for channel in layer._channels]
    return entry


def main():
    psd = PSDImage.open(sys.argv[1])
    composite = psd.topil()
    result = {
        "size": [psd.width, psd.height],
        "channels": psd.channels,
        "layers": [describe(layer) for layer in reversed(list(psd))],
        "compositeTopLeft": pixel(composite, 0, 0),
        "compositeMode": composite.mode if composite is not None else None,
    }
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
