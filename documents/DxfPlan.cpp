#include "documents/DxfPlan.h"

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string_view>

#include <dxflib/dl_dxf.h>

#include "quantities/TextFormat.h"

namespace documents {
namespace {

constexpr double kExtensionOffset = 0.05;  // extension lines start this far off the wall line
constexpr double kExtensionBeyond = 0.05;  // and end this far past the dimension line
constexpr double kTick = 0.08;             // oblique ticks at the dimension line's ends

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

std::string DimensionBlock(size_t i) { return "*D" + std::to_string(i + 1); }

void Tables(DL_Dxf& dxf, DL_WriterA& dw, const PlanEntities& plan) {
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
  // Arrow 0.08 m, extension lines 0.05 m past the line and 0.05 m off the
  // wall, text 0.12 m high and 0.03 m off the line; two decimals (Finish).
  dxf.writeDimStyle(dw, 0.08, 0.05, 0.05, 0.03, PlanEntities::kDimensionHeight);
  dxf.writeBlockRecord(dw);
  for (size_t i = 0; i < plan.dimensions.size(); ++i) dxf.writeBlockRecord(dw, DimensionBlock(i));
  dw.tableEnd();
  dw.sectionEnd();
}

// Colour 256 is the DXF code for "by layer", so an entity takes its colour from the layer table
// above.
DL_Attributes On(const std::string& layer) { return DL_Attributes(layer, 256, 0, "BYLAYER", 1.0); }

// Readable from below or the right: angles in (-90, 90].
double Upright(double degrees) {
  double a = std::remainder(degrees, 360.0);
  if (a > 90.0) a -= 180.0;
  if (a <= -90.0) a += 180.0;
  return a;
}

// Where a dimension's parts go: along the measured segment, and off it
// towards the dimension line.
struct DimensionFrame {
  PlanXY u, n;  // unit along a to b; unit from the segment to the line
  double offset = 0.0;
  PlanXY At(PlanXY p, double off) const { return {p.x + n.x * off, p.y + n.y * off}; }
};

DimensionFrame FrameOf(const CadDimension& d) {
  DimensionFrame f;
  const double len = std::hypot(d.b.x - d.a.x, d.b.y - d.a.y);
  f.u = len > 0 ? PlanXY{(d.b.x - d.a.x) / len, (d.b.y - d.a.y) / len} : PlanXY{1, 0};
  const double mx = d.line.x - (d.a.x + d.b.x) / 2, my = d.line.y - (d.a.y + d.b.y) / 2;
  f.offset = std::hypot(mx, my);
  f.n = f.offset > 0 ? PlanXY{mx / f.offset, my / f.offset} : PlanXY{-f.u.y, f.u.x};
  return f;
}

// The drawing of one dimension, as CAD programs expect it in the block the
// entity names: the dimension line, two extension lines, oblique ticks at
// its ends and the length to two decimals above the line.
void DimensionGeometry(DL_Dxf& dxf, DL_WriterA& dw, const CadDimension& d) {
  const DimensionFrame f = FrameOf(d);
  const DL_Attributes on = On(d.layer);
  auto line = [&](PlanXY p, PlanXY q) { dxf.writeLine(dw, DL_LineData(p.x, p.y, 0.0, q.x, q.y, 0.0), on); };
  const PlanXY p = f.At(d.a, f.offset), q = f.At(d.b, f.offset);
  line(p, q);
  line(f.At(d.a, kExtensionOffset), f.At(d.a, f.offset + kExtensionBeyond));
  line(f.At(d.b, kExtensionOffset), f.At(d.b, f.offset + kExtensionBeyond));
  const PlanXY tick{(f.u.x + f.n.x) * kTick / 2, (f.u.y + f.n.y) * kTick / 2};
  for (PlanXY e : {p, q}) line({e.x - tick.x, e.y - tick.y}, {e.x + tick.x, e.y + tick.y});
  const PlanXY t = d.text;
  const double angle = Upright(std::atan2(f.u.y, f.u.x) * 180.0 / M_PI);
  dxf.writeText(dw,
                DL_TextData(t.x, t.y, 0.0, t.x, t.y, 0.0, PlanEntities::kDimensionHeight, 1.0, 0, 1, 2,
                            quantities::TextFormat::Fixed(d.length, 2), "Standard", angle * M_PI / 180.0),
                on);
}

void Blocks(DL_Dxf& dxf, DL_WriterA& dw, const PlanEntities& plan) {
  dw.sectionBlocks();
  for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
    dxf.writeBlock(dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, name);
  }
  for (size_t i = 0; i < plan.dimensions.size(); ++i) {
    const std::string name = DimensionBlock(i);
    dxf.writeBlock(dw, DL_BlockData(name, 1, 0.0, 0.0, 0.0));  // 1: anonymous
    DimensionGeometry(dxf, dw, plan.dimensions[i]);
    dxf.writeEndBlock(dw, name);
  }
  dw.sectionEnd();
}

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
  for (const CadDimension& d : plan.dimensions) {
    // The dimension line passes through `line`; DXF defines it by the point
    // on it beside the second extension line's origin.
    const DimensionFrame f = FrameOf(d);
    // Type 1: aligned; 128: its text where the drawing puts it, not re-centred.
    const PlanXY def = f.At(d.b, f.offset), text = d.text;
    DL_DimensionData data(def.x, def.y, 0.0, text.x, text.y, 0.0, d.textMoved ? 129 : 1, 5, 1, 1.0, "", "Standard", 0.0);
    data.arrow1Flipped = data.arrow2Flipped = false;  // dxflib's constructor leaves them unset
    dxf.writeDimAligned(dw, data, DL_DimAlignedData(d.a.x, d.a.y, 0.0, d.b.x, d.b.y, 0.0), On(d.layer));
  }
  for (const CadText& t : plan.texts) {
    // Centred (1) and middle (2): the alignment point places the text.
    dxf.writeText(dw,
                  DL_TextData(t.centre.x, t.centre.y, 0.0, t.centre.x, t.centre.y, 0.0, t.height, 1.0, 0, 1, 2,
                              DxfPlan::Encode(t.text), "Standard", t.angle * M_PI / 180.0),
                  On(t.layer));
  }
  dw.sectionEnd();
}


// A group as dxflib writes it: the code right-aligned in three columns.
std::string Group(int code, const std::string& value) {
  char text[8];
  std::snprintf(text, sizeof text, "%3d", code);
  return std::string(text) + "\n" + value + "\n";
}

// Sets `code` in the table record that starts at `from` (up to the next
// group 0): replaces its value, or adds the group after the record's name.
void SetInRecord(std::string& dxf, size_t from, int code, const std::string& value) {
  const size_t end = dxf.find("\n  0\n", from);
  const std::string group = [&] {
    char text[8];
    std::snprintf(text, sizeof text, "\n%3d\n", code);
    return std::string(text);
  }();
  const size_t at = dxf.find(group, from);
  if (at != std::string::npos && at < end) {
    const size_t valueStart = at + group.size(), valueEnd = dxf.find('\n', valueStart);
    dxf.replace(valueStart, valueEnd - valueStart, value);
    return;
  }
  const size_t name = dxf.find("\n  2\n", from);
  const size_t afterName = dxf.find('\n', name + 5) + 1;
  dxf.insert(afterName, Group(code, value));
}

// Dimensions, in the order written, name *D1, *D2, ... and their angle (the
// segment's). One pass that copies the text once: inserting in place would
// move the rest of the text for every dimension, minutes for a large plan.
void NameDimensions(std::string& dxf, const std::vector<CadDimension>& dimensions) {
  const std::string_view dimension = "\nAcDbDimension\n", aligned = "\nAcDbAlignedDimension\n";
  size_t at = dxf.find("\nENTITIES\n");
  if (at == std::string::npos || dimensions.empty()) return;
  std::string out;
  out.reserve(dxf.size() + dimensions.size() * 32);
  size_t copied = 0;  // dxf's text up to here is in out
  auto copyUpTo = [&](size_t end) {
    out.append(dxf, copied, end - copied);
    copied = end;
  };
  for (size_t i = 0; i < dimensions.size(); ++i) {
    at = dxf.find(dimension, at);
    if (at == std::string::npos) break;
    at += dimension.size();
    copyUpTo(at);
    out += Group(2, DimensionBlock(i));
    const size_t alignedAt = dxf.find(aligned, at);
    const size_t z2 = alignedAt == std::string::npos ? alignedAt : dxf.find("\n 34\n", alignedAt);
    const size_t z2End = z2 == std::string::npos ? z2 : dxf.find('\n', z2 + 5);
    if (z2End == std::string::npos) continue;
    const CadDimension& d = dimensions[i];
    char angle[32];
    std::snprintf(angle, sizeof angle, "%.10g", std::atan2(d.b.y - d.a.y, d.b.x - d.a.x) * 180.0 / M_PI);
    at = z2End + 1;
    copyUpTo(at);
    out += Group(50, angle);
  }
  copyUpTo(dxf.size());
  dxf = std::move(out);
}

// What dxflib leaves out or sets otherwise, mended in its text:
//  - every object of OBJECTS names its owner (group 330): the dictionary
//    that lists it, the root dictionary owned by 0;
//  - the text style names its font file;
//  - the dimension style: metres to two decimals with trailing zeros, a '.'
//    separator, oblique ticks, sizes for a plan in metres;
//  - each dimension names the block that draws it, and its angle (the
//    segment's), which readers that measure along it need.
void Finish(std::string& dxf, const std::vector<CadDimension>& dimensions) {
  if (const size_t style = dxf.find("AcDbTextStyleTableRecord\n  2\nStandard\n"); style != std::string::npos)
    SetInRecord(dxf, style, 3, DxfPlan::kFontFile);
  if (const size_t dim = dxf.find("AcDbDimStyleTableRecord\n  2\nStandard\n"); dim != std::string::npos) {
    SetInRecord(dxf, dim, 78, "0");     // DIMZIN: keep trailing zeros, 3.20
    SetInRecord(dxf, dim, 278, "46");   // DIMDSEP: '.'
    SetInRecord(dxf, dim, 271, "2");    // DIMDEC
    SetInRecord(dxf, dim, 277, "2");    // DIMLUNIT: decimal
    SetInRecord(dxf, dim, 142, "0.08"); // DIMTSZ: ticks, not arrows
    SetInRecord(dxf, dim, 43, "0.4");   // DIMDLI
    SetInRecord(dxf, dim, 141, "0.05"); // DIMCEN
    SetInRecord(dxf, dim, 77, "1");     // DIMTAD: text above the line
  }
  NameDimensions(dxf, dimensions);
  // Owners of the objects.
  size_t objects = dxf.find("\nOBJECTS\n");
  if (objects == std::string::npos) return;
  objects += std::string("\nOBJECTS\n").size();  // the section's groups start here
  std::map<std::string, std::string> owner;
  std::string current;
  std::istringstream in(dxf.substr(objects));
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    const int c = std::atoi(code.c_str());
    if (c == 0) current.clear();
    if (c == 5 && current.empty()) current = value;
    if ((c == 350 || c == 360) && !current.empty()) owner.emplace(value, current);
  }
  std::string out = dxf.substr(0, objects);
  std::istringstream again(dxf.substr(objects));
  bool fresh = false;
  while (std::getline(again, code) && std::getline(again, value)) {
    out += code + "\n" + value + "\n";
    const int c = std::atoi(code.c_str());
    if (c == 0) fresh = true;
    if (c == 5 && fresh) {
      const auto o = owner.find(value);
      out += Group(330, o == owner.end() ? "0" : o->second);
      fresh = false;
    }
  }
  dxf = out;
}

}  // namespace

std::optional<std::string> DxfPlan::Write(const PlanEntities& plan, std::string& /*error*/) {
  std::string text;
  DL_Dxf dxf;
  TextDxfWriter dw(text);
  dxf.writeHeader(dw);
  dw.dxfString(9, "$INSUNITS");
  dw.dxfInt(70, kUnitsMetres);
  dw.dxfString(9, "$DWGCODEPAGE");
  dw.dxfString(3, kCodePage);
  dw.dxfString(9, "$MEASUREMENT");
  dw.dxfInt(70, 1);
  // The dimension style's values again as the drawing's defaults: readers
  // that size dimensions by these (LibreCAD) otherwise take their own
  // millimetre defaults, in metres, and draw the texts a few mm high.
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
           {"$DIMSCALE", 1.0}, {"$DIMLFAC", 1.0}, {"$DIMTXT", PlanEntities::kDimensionHeight}, {"$DIMASZ", 0.08}, {"$DIMTSZ", 0.08},
           {"$DIMEXE", 0.05}, {"$DIMEXO", 0.05}, {"$DIMGAP", 0.03}, {"$DIMDLI", 0.4}}) {
    dw.dxfString(9, name);
    dw.dxfReal(40, value);
  }
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, int>>{
           {"$DIMDEC", 2}, {"$DIMZIN", 0}, {"$DIMLUNIT", 2}, {"$DIMDSEP", 46}, {"$DIMTAD", 1}}) {
    dw.dxfString(9, name);
    dw.dxfInt(70, value);
  }
  dw.dxfString(9, "$DIMTXSTY");
  dw.dxfString(7, "Standard");
  dw.sectionEnd();
  Tables(dxf, dw, plan);
  Blocks(dxf, dw, plan);
  Entities(dxf, dw, plan);
  dxf.writeObjects(dw);
  dxf.writeObjectsEnd(dw);
  dw.dxfEOF();
  Finish(text, plan.dimensions);
  return text;
}

std::string DxfPlan::Encode(std::string_view utf8) {
  iconv_t gbk = iconv_open("GBK", "UTF-8");
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    n = std::min(n, utf8.size() - i);
    const std::string one(utf8.substr(i, n));
    i += n;
    if (c < 0x80) {
      out += Escape(one);  // control characters as blanks
      continue;
    }
    char buffer[8];
    char* from = const_cast<char*>(one.data());
    char* to = buffer;
    size_t left = one.size(), room = sizeof buffer;
    if (gbk != reinterpret_cast<iconv_t>(-1) && iconv(gbk, &from, &left, &to, &room) != static_cast<size_t>(-1) &&
        left == 0) {
      out.append(buffer, to);
    } else {
      if (gbk != reinterpret_cast<iconv_t>(-1)) iconv(gbk, nullptr, nullptr, nullptr, nullptr);  // reset after a failure
      out += Escape(one);
    }
  }
  if (gbk != reinterpret_cast<iconv_t>(-1)) iconv_close(gbk);
  return out;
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
