#include "model/text_page.h"

#include <unistd.h>

#include <string>

#include "foundation/text.h"
#include "model/text_line.h"

namespace nsPDFData {

CTextPage::~CTextPage() {
  DeleteListObjects(blocks);
  for (DrawGroup* group : drawGroups) delete group;
  for (ImageItem* image : images) delete image;
  for (CFloatItem* item : floatItems) delete item;
  for (CPageArea* area : tableAreas) delete area;
  // The page picture is a temporary file that lives as long as the page.
  if (!picturePath.empty()) {
    const std::string path = WideToUtf8(picturePath);
    ::unlink(path.c_str());
  }
}

}  // namespace nsPDFData
