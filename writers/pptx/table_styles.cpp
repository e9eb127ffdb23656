// Table styles of a PowerPoint job: one style per distinct common table line, each drawing that
// line on every outer and inner border of its table and filling nothing, with the text colour of
// the plain table style the tables otherwise refer to.
#include "writers/pptx/table_styles.h"

#include <algorithm>
#include <cstdio>

#include "foundation/markup.h"
#include "writers/pptx/pptx_units.h"
#include "writers/pptx/slide_markup.h"

namespace {

// The style list's opening up to its default style's id.
constexpr char kListStart[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" def=\"";
// Every style's text: the minor font in the first text colour, as in the plain style.
constexpr char kStyleText[] =
    "<a:tcTxStyle><a:fontRef idx=\"minor\"><a:prstClr val=\"black\"/></a:fontRef>"
    "<a:schemeClr val=\"tx1\"/></a:tcTxStyle>";
// The borders a style draws, in the order the format lists them.
constexpr const char* kBorders[] = {"left", "right", "top", "bottom", "insideH", "insideV"};

std::string LineXml(const TableLine& line) {
  std::string xml =
      "<a:ln w=\"" + pptx::LineWidthText(line.width) + "\"><a:solidFill><a:srgbClr val=\"";
  xml += RgbFloatToHex<char>(static_cast<float>(line.red), static_cast<float>(line.green),
                             static_cast<float>(line.blue));
  xml += "\"/></a:solidFill>";
  if (line.dash != kDashSolid) xml += "<a:prstDash val=\"" + DrawingDashName(line.dash) + "\"/>";
  return xml + "</a:ln>";
}

}  // namespace

std::string TableStyleId(std::size_t index) {
  char id[48];
  std::snprintf(id, sizeof id, "{8E3B1D52-6A0F-4C97-9B21-%012zX}", index + 1);
  return id;
}

std::string PptxTableStyles::StyleFor(const TableLine& line) {
  auto found = std::find(lines_.begin(), lines_.end(), line);
  if (found == lines_.end()) found = lines_.insert(lines_.end(), line);
  return TableStyleId(static_cast<std::size_t>(found - lines_.begin()));
}

std::string PptxTableStyles::BuildListXml() const {
  std::string xml = kListStart;
  xml += kPlainTableStyleId;
  xml += "\">";
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    xml += "<a:tblStyle styleId=\"" + TableStyleId(i) + "\" styleName=\"Ruled " +
           std::to_string(i + 1) + "\"><a:wholeTbl>";
    xml += kStyleText;
    xml += "<a:tcStyle><a:tcBdr>";
    const std::string line = LineXml(lines_[i]);
    for (const char* border : kBorders) {
      xml += "<a:";
      xml += border;
      xml += '>';
      xml += line;
      xml += "</a:";
      xml += border;
      xml += '>';
    }
    xml += "</a:tcBdr><a:fill><a:noFill/></a:fill></a:tcStyle></a:wholeTbl></a:tblStyle>";
  }
  return xml + "</a:tblStyleLst>";
}
