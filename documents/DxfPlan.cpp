#include "documents/DxfPlan.h"

#include <cmath>
#include <string_view>

#include <dxflib/dl_dxf.h>

namespace documents {
namespace {

// dxflib's ASCII writer with every group going to a text in memory rather
// than to a file: dxflib formats reals and hex values itself and hands them
// on as strings, so these three are all the output there is. The base is
// given no file name, so it opens nothing.
class TextDxfWriter : public DL_WriterA {
 public:
  explicit TextDxfWriter(std::string& out) : DL_WriterA("", DL_Codes::AC1015), out_(out) {}
  void dxfInt(int gc, int value) const override { Group(gc, std::to_string(value)); }
  void dxfString(int gc, const char* value) const override { Group(gc, value ? value : ""); }
  void dxfString(int gc, const std::string& value) const override { Group(gc, value); }

 private:
  // A group: its code right-aligned in three columns, then its value.
  void Group(int gc, std::string_view value) const {
    out_ += gc < 10 ? "  " : gc < 100 ? " " : "";
    out_ += std::to_string(gc);
    out_ += '\n';
    out_ += value;
    out_ += '\n';
  }
  std::string& out_;
};

void Tables(DL_Dxf& dxf, DL_WriterA& dw) {
  dw.sectionTables();
  dxf.writeVPort(dw);
  dw.tableLinetypes(3);
  dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  dw.tableEnd();
  const std::vector<std::string> layers = PlanEntities::Layers();
  dw.tableLayers(static_cast<int>(layers.size()) + 1);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", DL_Codes::white, 100, "CONTINUOUS", 1.0));
  const int colours[] = {DL_Codes::white, DL_Codes::cyan, DL_Codes::green, DL_Codes::yellow,
                         DL_Codes::blue,  DL_Codes::magenta, DL_Codes::white, DL_Codes::red};
  for (size_t i = 0; i < layers.size(); ++i)
    dxf.writeLayer(dw, DL_LayerData(layers[i], 0), DL_Attributes("", colours[i % 8], 100, "CONTINUOUS", 1.0));
  dw.tableEnd();
  dw.tableStyle(1);
  dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 0.2, "simsun.ttc", ""));
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(1);
  dxf.writeAppid(dw, "ACAD");
  dw.tableEnd();
  dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
  dxf.writeBlockRecord(dw);
  dw.tableEnd();
  dw.sectionEnd();
}

void Blocks(DL_Dxf& dxf, DL_WriterA& dw) {
  dw.sectionBlocks();
  for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
    dxf.writeBlock(dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, name);
  }
  dw.sectionEnd();
}

DL_Attributes On(const std::string& layer) { return DL_Attributes(layer, 256, 0, "BYLAYER", 1.0); }

void Entities(DL_Dxf& dxf, DL_WriterA& dw, const PlanEntities& plan) {
  dw.sectionEntities();
  for (const CadPolyline& p : plan.polylines) {
    dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(p.points.size()), 0, 0, p.closed ? 1 : 0), On(p.layer));
    dw.dxfReal(43, p.width);  // constant width: the wall's thickness
    for (const PlanXY& v : p.points) dxf.writeVertex(dw, DL_VertexData(v.x, v.y, 0.0, 0.0));
    dxf.writePolylineEnd(dw);
  }
  for (const CadLine& l : plan.lines)
    dxf.writeLine(dw, DL_LineData(l.a.x, l.a.y, 0.0, l.b.x, l.b.y, 0.0), On(l.layer));
  for (const CadArc& a : plan.arcs)
    dxf.writeArc(dw, DL_ArcData(a.centre.x, a.centre.y, 0.0, a.radius, a.startAngle, a.endAngle), On(a.layer));
  for (const CadText& t : plan.texts) {
    // Centred (1) and middle (2): the alignment point places the text.
    dxf.writeText(dw,
                  DL_TextData(t.centre.x, t.centre.y, 0.0, t.centre.x, t.centre.y, 0.0, t.height, 1.0, 0, 1, 2,
                              DxfPlan::Escape(t.text), "Standard", t.angle * M_PI / 180.0),
                  On(t.layer));
  }
  dw.sectionEnd();
}

}  // namespace

std::optional<std::string> DxfPlan::Write(const PlanEntities& plan, std::string& /*error*/) {
  std::string text;
  DL_Dxf dxf;
  TextDxfWriter dw(text);
  dxf.writeHeader(dw);
  dw.dxfString(9, "$INSUNITS");
  dw.dxfInt(70, kUnitsMetres);
  dw.dxfString(9, "$MEASUREMENT");
  dw.dxfInt(70, 1);
  dw.sectionEnd();
  Tables(dxf, dw);
  Blocks(dxf, dw);
  Entities(dxf, dw, plan);
  dxf.writeObjects(dw);
  dxf.writeObjectsEnd(dw);
  dw.dxfEOF();
  return text;
}

std::string DxfPlan::Escape(std::string_view s) {
  std::string out;
  static const char* kHex = "0123456789ABCDEF";
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      // A line break would end the group value and start a group of the
      // text's choosing: no control character reaches the file.
      out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
      ++i;
      continue;
    }
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    unsigned code = extra == 3 ? c & 0x07u : extra == 2 ? c & 0x0Fu : c & 0x1Fu;
    bool valid = extra > 0;
    for (int k = 1; valid && k <= extra; ++k) {
      if (i + k >= s.size()) {
        valid = false;
        break;
      }
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (cc & 0x3Fu);
    }
    if (!valid || code < 0x80) {  // a stray or cut byte, or an overlong form
      out += '?';
      ++i;
      continue;
    }
    i += extra + 1;
    if (code > 0xFFFF) {  // \U+ takes four hex digits
      out += '?';
      continue;
    }
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
  }
  return out;
}

}  // namespace documents
