// Pictures: the JPEG bytes become word/media/image/<N>.jpeg, placed by a VML shape through rId<N>;
// a picture the package holds already is not stored again, its relationship names that file.
// The shape names the picture-frame type without defining it, so it says itself that it has no
// outline: readers that do not know the type would otherwise frame every picture.
#include <string>

#include "foundation/files.h"
#include "foundation/text.h"
#include "writers/docx/page_markup.h"
#include "writers/docx/vml.h"

using docx::Dec;

std::string DocxPageMarkup::BuildPictureXml(const ImageItem& image, bool behindText,
                                            bool& written) {
  const int number = NextRelationshipId(relationships_);
  const RectF& r = image.rect;
  const Utf8XmlElement shape =
      std::move(Utf8XmlElement("v:shape")
                    .Attr("style", docx::PagePlacedStyle(
                                       r.x, r.y, r.width, r.height,
                                       behindText ? docx::kBehindText : docx::kInFrontOfText))
                    .Attr("type", "#_x0000_t75")
                    .Attr("stroked", "f"));
  const std::string imageData = Utf8XmlElement("v:imagedata")
                                    .Attr("r:id", RelationshipId(number))
                                    .Attr("o:title", "")
                                    .Empty();
  const std::string xml = docx::PictXml(shape.Wrap(imageData));
  const std::size_t size =
      image.dataSize > 0 && image.data ? static_cast<std::size_t>(image.dataSize) : 0;
  const PictureBytes bytes(image.data.get(), size);
  const WString stored = job_.pictures != nullptr ? job_.pictures->Find(bytes) : WString();
  if (!stored.empty()) {
    written = true;
    relationships_.push_back(
        DocxRelationship{DocxRelationshipKind::kPicture, u"image", std::stoi(WideToUtf8(stored))});
    return xml;
  }
  const WString name = IntToWString(10, number);
  const WString path = job_.workFolder + u"/word/media/image/" + name + u".jpeg";
  written = WriteBufferFile(path, size > 0 ? static_cast<const void*>(image.data.get()) : "", size);
  if (written && job_.pictures != nullptr) job_.pictures->Add(bytes, name, path);
  relationships_.push_back(DocxRelationship{DocxRelationshipKind::kPicture, u"image"});
  return xml;
}
