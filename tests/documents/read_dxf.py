"""Reads a DXF file with ezdxf and prints what the tests check as JSON:
the audit's errors and fixes, $INSUNITS, the code page, the text style's
font, the dimension style, the layers and every entity of model space."""
import json
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])  # strict: a malformed file raises and exits non-zero
auditor = doc.audit()
out = {
    "dxfversion": doc.dxfversion,
    "errors": [str(e.message) for e in auditor.errors],
    "fixes": [str(e.message) for e in auditor.fixes],
    "encoding": doc.encoding,
    "font": doc.styles.get("Standard").dxf.font,
    "dimdec": doc.dimstyles.get("Standard").dxf.get("dimdec"),
    # The style's sizes and the drawing's defaults, which some readers size dimensions by.
    "dimsizes": {name: [doc.dimstyles.get("Standard").dxf.get(name), doc.header.get("$" + name.upper())]
                 for name in ("dimtxt", "dimtsz", "dimexe", "dimexo", "dimgap", "dimdec")},
    "dimlfac": doc.header.get("$DIMLFAC"),
    "insunits": doc.header.get("$INSUNITS"),
    "layers": sorted(layer.dxf.name for layer in doc.layers),
    "entities": [],
}
for e in doc.modelspace():
    item = {"type": e.dxftype(), "layer": e.dxf.layer}
    if e.dxftype() == "LWPOLYLINE":
        item["points"] = [[p[0], p[1]] for p in e.get_points("xy")]
        item["closed"] = bool(e.closed)
        item["width"] = e.dxf.const_width
    elif e.dxftype() == "LINE":
        item["a"] = [e.dxf.start.x, e.dxf.start.y]
        item["b"] = [e.dxf.end.x, e.dxf.end.y]
    elif e.dxftype() == "ARC":
        item["centre"] = [e.dxf.center.x, e.dxf.center.y]
        item["radius"] = e.dxf.radius
        item["start"] = e.dxf.start_angle
        item["end"] = e.dxf.end_angle
    elif e.dxftype() == "DIMENSION":
        item["dimtype"] = e.dxf.dimtype & 7
        item["a"] = [e.dxf.defpoint2.x, e.dxf.defpoint2.y]
        item["b"] = [e.dxf.defpoint3.x, e.dxf.defpoint3.y]
        item["measurement"] = e.get_measurement()
        item["style"] = e.dxf.dimstyle
        item["flips"] = [e.dxf.get("flip_arrow_1"), e.dxf.get("flip_arrow_2")]
        block = e.get_geometry_block()
        item["drawn"] = [t.dxf.text for t in block.query("TEXT")] if block else []
        item["texts"] = [{"text": t.dxf.text, "at": [t.dxf.align_point.x, t.dxf.align_point.y],
                          "height": t.dxf.height, "rotation": t.dxf.rotation}
                         for t in block.query("TEXT")] if block else []
    elif e.dxftype() == "TEXT":
        item["read"] = e.dxf.text  # as ezdxf decodes the drawing's code page
        item["text"] = ezdxf.decode_dxf_unicode(e.dxf.text)  # and any \U+XXXX escape left
        item["at"] = [e.dxf.align_point.x, e.dxf.align_point.y]
        item["height"] = e.dxf.height
        item["rotation"] = e.dxf.rotation
    out["entities"].append(item)
print(json.dumps(out, ensure_ascii=False))
