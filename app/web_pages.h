#pragma once
// Addresses of the maker's pages that the window and dialogs open. Each is a setting; without
// one, the help page shipped beside the program opens at the matching section.
#include <QUrl>

enum class WebPage {
  kSupport,        // technical support / tutorials
  kProduct,        // product page
  kOcrAccuracy,    // OCR accuracy tips
  kTableTutorial,  // converting tables
  kImageAreas,     // marking image areas
  kVideoTutorial,
  kPurchase,
  kSupportMail,
  kAccuracy,
  kScanned,
  kFonts,
  kEncoding,
  kFormatting,
  kHome,
};

// The stored address of the page when it is one of http, https, file or mailto; otherwise the
// shipped help page's section.
QUrl WebPageUrl(WebPage page);
