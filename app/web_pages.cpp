/*
 * Turns a WebPage value into the address to open. WebPageUrl finds the page's row in kPages, reads
 * the setting named there and returns it if it passes the checks; otherwise it builds a file
 * address for the help page in the current interface language, with the row's anchor as fragment.
 */
#include "app/web_pages.h"

#include <QString>

#include "app/address_policy.h"
#include "app/ui_language.h"
#include "foundation/settings.h"
#include "foundation/text.h"

namespace {

struct PageInfo {
  WebPage page;
  const char* setting;
  const char* anchor;
};

constexpr PageInfo kPages[] = {
    {WebPage::kSupport, "SupportPageUrl", "support"},
    {WebPage::kProduct, "ProductPageUrl", "product"},
    {WebPage::kOcrAccuracy, "OcrHelpPageUrl", "ocr"},
    {WebPage::kTableTutorial, "TableTutorialUrl", "tables"},
    {WebPage::kImageAreas, "ImageAreaPageUrl", "images"},
    {WebPage::kVideoTutorial, "VideoTutorialUrl", "tables"},
    {WebPage::kPurchase, "PurchasePageUrl", "product"},
    {WebPage::kSupportMail, "SupportMailUrl", "support"},
    {WebPage::kAccuracy, "AccuracyPageUrl", "accuracy"},
    {WebPage::kScanned, "ScannedPageUrl", "ocr"},
    {WebPage::kFonts, "FontPageUrl", "fonts"},
    {WebPage::kEncoding, "EncodingPageUrl", "encoding"},
    {WebPage::kFormatting, "FormattingPageUrl", "formatting"},
    {WebPage::kHome, "HomePageUrl", "top"},
};

// A page without a row gets the first one, support, so a new WebPage value needs its own row.
const PageInfo& Info(WebPage page) {
  for (const PageInfo& info : kPages) {
    if (info.page == page) return info;
  }
  return kPages[0];
}

}  // namespace

QUrl WebPageUrl(WebPage page) {
  const PageInfo& info = Info(page);
  // Trimmed, so a setting of blanks alone counts as unset.
  const QString stored =
      QString::fromStdString(WideToUtf8(ReadSettingString(Utf8ToWide(info.setting)))).trimmed();
  if (!stored.isEmpty()) {
    // Strict parsing makes a malformed address invalid instead of repairing it, which leads to the
    // help page.
    const QUrl url(stored, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only addresses a browser or mail program should get; anything else would run a handler
    // chosen by whoever wrote the setting.
    if (url.isValid() &&
        (scheme == "http" || scheme == "https" || scheme == "file" || scheme == "mailto")) {
      return url;
    }
  }
  QUrl help = QUrl::fromLocalFile(HelpPagePath(CurrentUiLanguage()));
  help.setFragment(QString::fromLatin1(info.anchor));
  return help;
}
