#pragma once
// The font table of a Word package: besides the template's entries, one for each of the
// document's own faces the job wrote, with a similar face, PANOSE numbers, family class and pitch,
// so that a reader without the face shows a like one instead of its default.
#include <string>
#include <vector>

#include "foundation/wstring.h"
#include "model/page_model.h"

class DocxFontTable {
 public:
  // Notes the document's own faces of the page's words (the first class seen for a family).
  void NotePage(const nsPDFData::CTextPage& page);
  void NoteFace(const WString& family, FaceClass faceClass);
  bool empty() const { return faces_.empty(); }
  // The font table part with an entry added before its end for every noted face it does not
  // name yet, in the order first noted; unchanged without such faces or without an end tag.
  std::string AddToFontTablePart(const std::string& part) const;

 private:
  struct Face {
    WString family;
    FaceClass faceClass;
  };
  std::vector<Face> faces_;
};
