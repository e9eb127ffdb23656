// Decoding the advert picture. The file came from the network, so the reader is limited in
// what it may allocate and the picture's announced size is checked before it is decoded.
#include "app/advert_picture.h"

#include <QImage>
#include <QImageReader>

#include "app/pdf_preview.h"
#include "app/ui_services.h"

namespace {

// What decoding one advert may allocate, in megabytes; a banner needs a small part of it.
constexpr int kAdvertAllocationLimitMb = 16;
// The largest advert side in pixels; the pane is never wider than a screen.
constexpr int kMaxAdvertSide = 4096;

}  // namespace

QPixmap LoadAdvertPicture(const QString& path) {
  QImageReader reader(path);
  reader.setAllocationLimit(kAdvertAllocationLimitMb);
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > kMaxAdvertSide || size.height() > kMaxAdvertSide)) {
    return {};
  }
  QImage image;
  if (!reader.read(&image) || image.isNull()) return {};
  return QPixmap::fromImage(image);
}

QUrl AdvertLink(const QString& link) {
  const QUrl url(link, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
    return {};
  }
  return url;
}

void HandAdvertToPreview(CPDFPreview* preview, const QPixmap& picture, const QUrl& link) {
  if (preview) preview->SetAdvertPicture(picture, link);
}

bool OpenAdvertLink(UiServices& ui, const QUrl& link) {
  const QUrl checked = AdvertLink(link.toString());
  return !checked.isEmpty() && ui.OpenUrl(checked);
}
