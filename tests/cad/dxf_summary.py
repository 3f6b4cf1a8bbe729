#!/usr/bin/python3
"""Prints what ezdxf (an independent DXF reader) sees in a DXF file, one fact
per line, so that tests can compare it with what they drew.

Numbers have 4 decimals, angles are degrees. Lines:
  AUDIT errors=E fixes=F
  HEADER version=AC1015 codepage=ANSI_936 pdmode=N pdsize=S clayer=NAME
  LAYER name color=C lineweight=W
  STYLE name font=FILE
  BLOCK name base=(x,y) entities=N
  <space> TYPE layer=... (one line per entity, space = MODEL or the block's name)
Texts are shown with their \\U+XXXX sequences decoded, as CAD programs show them.
"""
import sys

import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode


def f(v):
    s = f"{v:.4f}"
    return "0.0000" if s == "-0.0000" else s


def p(v):
    return f"({f(v[0])},{f(v[1])})"


def describe(e):
    t = e.dxftype()
    head = f"{t} layer={e.dxf.layer} color={e.dxf.color} lineweight={e.dxf.lineweight}"
    if t == "POINT":
        return f"{head} at={p(e.dxf.location)}"
    if t == "LINE":
        return f"{head} start={p(e.dxf.start)} end={p(e.dxf.end)}"
    if t == "CIRCLE":
        return f"{head} center={p(e.dxf.center)} radius={f(e.dxf.radius)}"
    if t == "ARC":
        return (f"{head} center={p(e.dxf.center)} radius={f(e.dxf.radius)} "
                f"start={f(e.dxf.start_angle)} end={f(e.dxf.end_angle)}")
    if t == "LWPOLYLINE":
        pts = ";".join(p(v) for v in e.get_points("xy"))
        return f"{head} closed={int(e.closed)} points={pts}"
    if t == "POLYLINE":
        pts = ";".join(f"({f(v.dxf.location[0])},{f(v.dxf.location[1])},{f(v.dxf.location[2])})"
                       for v in e.vertices)
        return f"{head} 3d={int(e.is_3d_polyline)} closed={int(e.is_closed)} points={pts}"
    if t == "TEXT":
        halign, valign = e.dxf.halign, e.dxf.valign
        anchor = e.dxf.insert if (halign, valign) == (0, 0) else e.dxf.align_point
        return (f"{head} text={decode_dxf_unicode(e.dxf.text)} anchor={p(anchor)} halign={halign} valign={valign} "
                f"height={f(e.dxf.height)} width={f(e.dxf.width)} rotation={f(e.dxf.rotation)} "
                f"style={e.dxf.style}")
    if t == "INSERT":
        return (f"{head} block={e.dxf.name} at={p(e.dxf.insert)} rotation={f(e.dxf.rotation)} "
                f"scale=({f(e.dxf.xscale)},{f(e.dxf.yscale)})")
    if t == "HATCH":
        loops = []
        for path in e.paths:
            if hasattr(path, "vertices"):
                loops.append(";".join(p(v) for v in path.vertices))
            else:
                loops.append(";".join(p(edge.start) for edge in path.edges))
        return f"{head} solid={e.dxf.solid_fill} pattern={e.dxf.pattern_name} loops={'|'.join(loops)}"
    return head


def main():
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    print(f"AUDIT errors={len(auditor.errors)} fixes={len(auditor.fixes)}")
    for entry in auditor.errors + auditor.fixes:
        print(f"AUDIT-ENTRY {entry.code} {entry.message}")
    h = doc.header
    print(f"HEADER version={doc.dxfversion} codepage={h.get('$DWGCODEPAGE', '')} "
          f"pdmode={h.get('$PDMODE', 0)} pdsize={f(h.get('$PDSIZE', 0))} clayer={h.get('$CLAYER', '')} "
          f"textstyle={h.get('$TEXTSTYLE', '')}")
    for layer in doc.layers:
        print(f"LAYER {layer.dxf.name} color={layer.dxf.color} lineweight={layer.dxf.lineweight}")
    for style in doc.styles:
        print(f"STYLE {style.dxf.name} font={style.dxf.font}")
    for block in doc.blocks:
        if block.name.startswith("*"):
            continue
        print(f"BLOCK {block.name} base={p(block.block.dxf.base_point)} entities={len(block)}")
        for e in block:
            print(f"{block.name} {describe(e)}")
    for e in doc.modelspace():
        print(f"MODEL {describe(e)}")


if __name__ == "__main__":
    main()
