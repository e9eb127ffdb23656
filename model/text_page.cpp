#include "model/text_page.h"

#include <unistd.h>

#include <string>

#include "foundation/text.h"

namespace nsPDFData {

CTextPage::~CTextPage() {
  // The page picture is a temporary file that lives as long as the page.
  if (!picturePath.empty()) {
    const std::string path = WideToUtf8(picturePath);
    ::unlink(path.c_str());
  }
}

}  // namespace nsPDFData
