// Pictures: the JPEG bytes become word/media/image/<N>.jpeg, placed by a VML shape through rId<N>.
// The shape names the picture-frame type without defining it, so it says itself that it has no
// outline: readers that do not know the type would otherwise frame every picture.
#include "foundation/files.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/page_markup.h"

using docx::Dec;
using docx::Pt;

WString DocxPageMarkup::BuildPictureXml(const ImageItem& image, bool behindText, bool& written) {
  const WString z = behindText ? u"-10" : u"0";
  const WString number = Dec(NextRelationshipId(relationships_));
  const RectF& r = image.rect;
  WString xml = u"\n\t<w:pict>";
  xml += u"\n\t\t<v:shape style=\"position:absolute;margin-left:" + Pt(r.x) + u"pt;margin-top:" +
         Pt(r.y) + u"pt;width:" + Pt(r.width) + u"pt;height:" + Pt(r.height) +
         u"pt;mso-position-horizontal-relative:page;mso-position-vertical-relative:page;z-index:" +
         z + u"\" type=\"#_x0000_t75\" stroked=\"f\">";
  xml += u"\n\t\t\t<v:imagedata r:id=\"rId" + number + u"\" o:title=\"\"/>";
  xml += u"\n\t\t</v:shape>";
  xml += u"\n\t</w:pict>";
  const std::size_t size = image.dataSize > 0 && image.data
                               ? static_cast<std::size_t>(image.dataSize) : 0;
  written = WriteBufferFile(job_.workFolder + u"/word/media/image/" + number + u".jpeg",
                            size > 0 ? static_cast<const void*>(image.data.get()) : "", size);
  relationships_.push_back(DocxRelationship{DocxRelationshipKind::kPicture, u"image"});
  return xml;
}
