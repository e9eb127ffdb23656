#pragma once
// The advertising picture as the window receives it: decoded from the file the update check
// saved, with a limit on what decoding may allocate, and handed to the preview pane through
// one function. Its link is opened only when it is an http or https address.
#include <QPixmap>
#include <QString>
#include <QUrl>

class CPDFPreview;
class UiServices;

// The picture in the file, or a null pixmap when it cannot be decoded within the limits.
QPixmap LoadAdvertPicture(const QString& path);

// The link as an address the desktop may open: http or https with a host, else empty.
QUrl AdvertLink(const QString& link);

// The one place the preview pane receives the advert, which it draws on its welcome screen.
void HandAdvertToPreview(CPDFPreview* preview, const QPixmap& picture, const QUrl& link);

// Opens the advert's link through the desktop; false (and nothing opened) for any address that
// is not http or https.
bool OpenAdvertLink(UiServices& ui, const QUrl& link);
