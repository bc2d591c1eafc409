"""Composites a PSD file from its layers with psd-tools (shapes drawn from
their vector data) and saves the result as a PNG; prints each layer's name
and kind, top first, as JSON."""
import json
import sys

from psd_tools import PSDImage


def kinds(group):
    out = []
    for layer in reversed(list(group)):
        entry = {"name": layer.name, "kind": layer.kind}
        if layer.is_group():
            entry["children"] = kinds(layer)
        out.append(entry)
    return out


def main():
    psd = PSDImage.open(sys.argv[1])
    psd.composite(force=True, color=0.0, alpha=0.0).convert("RGBA").save(sys.argv[2])
    json.dump(kinds(psd), sys.stdout)


if __name__ == "__main__":
    main()
