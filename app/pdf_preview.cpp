// Painting of the three screens and the pointer handling of the preview pane.
#include "app/pdf_preview.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <utility>

namespace {

const QColor kNoticeBackground(149, 39, 37);
// The sizes here are used for centring in place of the pictures' own, so a picture of another size
// would sit off centre.
constexpr int kNoticeWidth = 306;
constexpr int kNoticeHeight = 370;
constexpr int kMakerLogoWidth = 180;
constexpr int kMakerLogoTop = 392;
constexpr int kProductLogoWidth = 128;
constexpr int kProductLogoTop = 92;
// The products link reacts this far below its text.
constexpr int kProductsLinkSlack = 10;

// Requires a host as well as the scheme, so a file address or an "http:" with nothing behind it is
// refused.
bool IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

QFont WelcomeFont(const QString& face, int points, bool bold) {
  QFont font(face);
  font.setPointSize(points);
  font.setBold(bold);
  return font;
}

}  // namespace

CPDFPreview::CPDFPreview(WelcomeContent content, QWidget* parent)
    : QWidget(parent),
      content_(std::move(content)),
      areaLayer_(std::make_unique<PreviewAreaLayer>()) {
  // Without tracking, Qt reports moves only while a button is held, and neither the layer's hover
  // handling nor the hand pointer over links would work.
  setMouseTracking(true);
  // Tells Qt not to clear the background first. In return every screen has to fill the whole pane,
  // as each paint method does in its first drawing call.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CPDFPreview::~CPDFPreview() = default;

// Also ends the password notice and drops the edge lines, which belong to shared rows only.
// repaint() draws before it returns, whereas update() would wait for the event loop.
void CPDFPreview::SetPageImage(QImage image) {
  pageImage_ = std::move(image);
  sharedRows_ = false;
  pageEdgeLines_.clear();
  passwordNotice_ = false;
  repaint();
}

// The owner of the rows must keep them alive until another picture replaces them or
// TakePageImage() lets them go, since any paint in between reads them. A null image counts as no
// page and leads to the welcome screen.
void CPDFPreview::SetSharedPageImage(QImage rows, std::vector<QRect> edgeLines) {
  pageImage_ = std::move(rows);
  sharedRows_ = !pageImage_.isNull();
  pageEdgeLines_ = std::move(edgeLines);
  passwordNotice_ = false;
  repaint();
}

// Moving the picture out leaves the preview without a reference to it, so the caller can draw into
// it without QImage making a copy first. Nothing is repainted here and the old pixels stay
// visible, but until SetPageImage() is called CurrentScreen() no longer reports the page view.
QImage CPDFPreview::TakePageImage() {
  QImage image = std::exchange(pageImage_, QImage());
  pageEdgeLines_.clear();
  // Shared rows are not for composing into: they go back to their owner now.
  if (std::exchange(sharedRows_, false)) return {};
  return image;
}

void CPDFPreview::ShowPasswordNotice() {
  pageImage_ = QImage();
  sharedRows_ = false;
  pageEdgeLines_.clear();
  passwordNotice_ = true;
  repaint();
}

// The screen is derived from the state rather than stored. The notice comes first, and the methods
// that set a picture clear its flag, so a new picture always ends it.
CPDFPreview::Screen CPDFPreview::CurrentScreen() const {
  if (passwordNotice_) return Screen::kPasswordNotice;
  return pageImage_.isNull() ? Screen::kWelcome : Screen::kPageView;
}

// A null layer is replaced by the one that does nothing, so areaLayer_ is never null and the
// handlers use it unchecked. The previous layer is destroyed here, which ends any reference
// obtained from AreaLayer().
void CPDFPreview::SetAreaLayer(std::unique_ptr<PreviewAreaLayer> layer) {
  areaLayer_ = layer ? std::move(layer) : std::make_unique<PreviewAreaLayer>();
  update();
}

void CPDFPreview::ResetAreaTool() {
  areaLayer_->Reset();
  repaint();
}

// Gives 0 both when no page lies there and when no mapping is set. The two conversions below
// likewise fall back to a default point, so callers should check the page first.
int CPDFPreview::PageAtViewPoint(QPoint point) const {
  return mapping_.pageAt ? mapping_.pageAt(point) : 0;
}

PagePoint CPDFPreview::ViewToPage(QPoint point, int page) const {
  return mapping_.viewToPage ? mapping_.viewToPage(point, page) : PagePoint{};
}

QPoint CPDFPreview::PageToView(PagePoint point, int page) const {
  return mapping_.pageToView ? mapping_.pageToView(point, page) : QPoint();
}

// The picture is kept even when its address is refused. The click areas are not known yet: they
// appear with the next paint of the welcome screen.
void CPDFPreview::SetAdvertPicture(QPixmap picture, QUrl target) {
  if (advertDismissed_) return;
  advertPicture_ = std::move(picture);
  advertTarget_ = IsWebAddress(target) ? std::move(target) : QUrl();
  update();
}

// Both areas are cleared first so that nothing stays clickable without a picture. The link is
// appended to linkAreas_, so the caller must have emptied that list earlier in the same paint.
void CPDFPreview::PaintAdvert(QPainter& painter) {
  advertArea_ = QRect();
  advertCloseArea_ = QRect();
  if (advertPicture_.isNull()) return;
  // Centred across the pane and touching its bottom edge, drawn at the picture's own size.
  const QSize size = advertPicture_.deviceIndependentSize().toSize();
  // In a pane of 800 x 600, a picture of 300 x 100 gets its left edge at 250 and its top at 500.
  const int left = static_cast<int>((width() - size.width()) * 0.5);
  advertArea_ = QRect(QPoint(left, height() - size.height()), size);
  painter.drawPixmap(advertArea_, advertPicture_);
  if (!advertTarget_.isEmpty()) linkAreas_.emplace_back(advertArea_, advertTarget_);
  // The close button sits inside the picture's top-right corner.
  const QSize closeSize = content_.advertClose.deviceIndependentSize().toSize();
  // QRect::right() is the last column inside the area, hence the + 1. With the picture covering
  // columns 250 to 549 and a button 20 wide, the button starts at 530 and ends flush with the
  // picture.
  advertCloseArea_ =
      QRect(QPoint(advertArea_.right() + 1 - closeSize.width(), advertArea_.top()), closeSize);
  painter.drawPixmap(advertCloseArea_, content_.advertClose);
}

void CPDFPreview::CloseAdvert() {
  const QRect area = advertArea_;
  // The link is found by its rectangle and has to go at once, not with the next paint, because the
  // press that closed the advert goes on to search this list.
  std::erase_if(linkAreas_, [&area](const auto& link) { return link.first == area; });
  advertPicture_ = QPixmap();
  advertTarget_ = QUrl();
  advertArea_ = QRect();
  advertCloseArea_ = QRect();
  // Set before the callback, so an advert offered from inside advertClosed is already ignored.
  advertDismissed_ = true;
  if (advertClosed) advertClosed();
  update();
}

void CPDFPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  switch (CurrentScreen()) {
    case Screen::kPasswordNotice: PaintPasswordNotice(painter); break;
    case Screen::kPageView: PaintPageView(painter); break;
    case Screen::kWelcome: PaintWelcome(painter); break;
  }
}

void CPDFPreview::PaintPasswordNotice(QPainter& painter) {
  painter.fillRect(rect(), kNoticeBackground);
  painter.drawPixmap(static_cast<int>((width() - kNoticeWidth) * 0.5),
                     static_cast<int>((height() - kNoticeHeight) * 0.5), content_.passwordNotice);
}

void CPDFPreview::PaintPageView(QPainter& painter) {
  painter.fillRect(rect(), Qt::white);
  // The picture is drawn at its own size, centred across and aligned to the top; rows below the
  // pane's height are cut off. The same offset shifts the edge lines, whose positions count from
  // the picture's left edge.
  const int imageLeft = static_cast<int>((width() - pageImage_.width()) * 0.5);
  painter.drawImage(QPoint(imageLeft, 0), pageImage_, QRect(0, 0, pageImage_.width(), height()));
  // Shared rows hold no page edges: they are drawn here, over the rows, never into them.
  const QColor edge = QColor::fromRgb(CPageStack::kPageEdge);
  for (const QRect& line : pageEdgeLines_) painter.fillRect(line.translated(imageLeft, 0), edge);
  const int h = height();
  // Finds the first visible page. The top edge may fall between two pages, so a second point 10
  // pixels lower is tried: if the first gives 0 and the second 3, painting starts at page 3. When
  // both miss, page 1 is used, so the layer is given too many pages rather than too few.
  int first = PageAtViewPoint(QPoint(0, 0));
  if (first == 0) first = PageAtViewPoint(QPoint(0, 10));
  if (first == 0) first = 1;
  // The same from the bottom edge upwards, with the last page of the file as the fallback. Without
  // a page count this is 0.
  int last = PageAtViewPoint(QPoint(0, h));
  if (last == 0) last = PageAtViewPoint(QPoint(0, h - 10));
  if (last == 0) last = mapping_.pageCount ? mapping_.pageCount() : 0;
  areaLayer_->Paint(painter, first, last);
}

// Lays the texts out at fixed heights and centres them for the current width. The click areas are
// rebuilt in each pass, so they follow a resize and the language's text widths, but are only as
// fresh as the last paint.
void CPDFPreview::PaintWelcome(QPainter& painter) {
  const double w = width();
  painter.fillRect(rect(), Qt::white);
  painter.drawPixmap(static_cast<int>((w - kMakerLogoWidth) * 0.5), kMakerLogoTop,
                     content_.makerLogo);
  painter.drawPixmap(static_cast<int>((w - kProductLogoWidth) * 0.5), kProductLogoTop,
                     content_.productLogo);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QFont textFont = WelcomeFont(content_.fontFace, 10, false);
  const QFont titleFont = WelcomeFont(content_.fontFace, 18, true);
  const QFont headingFont = WelcomeFont(content_.fontFace, 16, true);
  auto text = [this](int number) { return content_.text ? content_.text(number) : QString(); };
  auto widthOf = [](const QFont& font, const QString& s) {
    return QFontMetricsF(font).horizontalAdvance(s);
  };
  // drawText() expects the baseline. Adding the ascent lets the callers give the top of the line,
  // which is also what the click areas start from.
  auto draw = [&painter](const QString& s, double x, double y, const QFont& font,
                         const QColor& colour) {
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(x, y + QFontMetricsF(font).ascent()), s);
  };
  const QString welcome = text(478);
  const QString product = QStringLiteral("Tolvane Brevik");
  draw(welcome, (w - widthOf(textFont, welcome)) * 0.5, 10, textFont, Qt::black);
  draw(product, (w - widthOf(titleFont, product)) * 0.5, 40, titleFont, Qt::black);
  // Emptied before this pass adds its links; otherwise the list would grow with every paint and
  // keep areas from earlier widths.
  linkAreas_.clear();
  const QString heading = text(504);
  draw(heading, (w - widthOf(headingFont, heading)) * 0.5, 250, headingFont, Qt::black);
  const QString instructions = text(505);
  const QString helpLink = text(507);
  const double w505 = widthOf(textFont, instructions);
  const double w507 = widthOf(textFont, helpLink);
  // The sentence and the link behind it are centred as one line. In a pane 800 wide, with texts of
  // 300 and 100, the sentence starts at 200 and the link at 500.
  const double x0 = (w - w505 - w507) * 0.5;
  draw(instructions, x0, 280, textFont, Qt::black);
  draw(helpLink, static_cast<int>(x0 + w505), 280, textFont, Qt::blue);
  const QString contact = text(506);
  draw(contact, (w - widthOf(textFont, contact)) * 0.5, 300, textFont, Qt::black);
  const QString products = text(484);
  const double w484 = widthOf(textFont, products);
  draw(products, static_cast<int>((w - w484) * 0.5), 358, textFont, Qt::blue);
  const int textHeight = static_cast<int>(QFontMetricsF(textFont).height());
  const int helpLeft = static_cast<int>(x0 + w505);
  linkAreas_.emplace_back(
      QRect(QPoint(helpLeft, 280), QPoint(static_cast<int>(helpLeft + w507), 280 + textHeight)),
      content_.helpUrl);
  // Cut to whole pixels just as in the draw call above, so the area begins where the text does.
  const int productsLeft = static_cast<int>((w - w484) * 0.5);
  linkAreas_.emplace_back(
      QRect(QPoint(productsLeft, 358),
            QPoint(static_cast<int>(productsLeft + w484), 358 + kProductsLinkSlack + textHeight)),
      content_.productsUrl);
  // Comes last so that the advert lies over everything else and its link joins the freshly built
  // list.
  PaintAdvert(painter);
}

void CPDFPreview::RepaintIf(bool asked) {
  if (asked) repaint();
}

// The turn is passed on in Qt's unit, 120 for one notch of a common wheel. Accepting the event
// keeps it from travelling on to the parent widget and being handled twice.
void CPDFPreview::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    emit zoomWheelTurned(event->angleDelta().y(), event->position().toPoint());
  } else {
    emit wheelTurned(event->angleDelta().y());
  }
  event->accept();
}

void CPDFPreview::mousePressEvent(QMouseEvent* event) {
  if (focusOnPress) focusOnPress->setFocus();
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    leftButtonDown_ = true;
    if (CurrentScreen() == Screen::kWelcome) {
      // The close button only closes: the picture's own area goes with it.
      if (advertCloseArea_.contains(at)) CloseAdvert();
      // openUrl is called while the list is being walked, so it must not repaint the welcome
      // screen directly, which would rebuild the list.
      for (const auto& [area, url] : linkAreas_) {
        if (area.contains(at) && openUrl) openUrl(url);
      }
    } else {
      // The password notice takes this branch too, so the layer can receive presses while no page
      // is shown.
      RepaintIf(areaLayer_->OnLButtonDown(at));
    }
  } else {
    // Pressing another button ends a drag even if the left one is still held; later moves then
    // reach the layer as hovering.
    leftButtonDown_ = false;
    if (event->button() == Qt::RightButton) RepaintIf(areaLayer_->OnRButtonDown(at));
  }
}

void CPDFPreview::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  switch (CurrentScreen()) {
    case Screen::kPageView:
      // A drag needs both: the press must have begun in this pane, and the button must still be
      // down according to this event, in case its release never arrived here.
      if (leftButtonDown_ && (event->buttons() & Qt::LeftButton)) {
        RepaintIf(areaLayer_->OnMouseDrag(at));
      } else {
        RepaintIf(areaLayer_->OnMouseHover(at));
      }
      break;
    case Screen::kWelcome: {
      bool onLink = advertCloseArea_.contains(at);
      for (const auto& link : linkAreas_) onLink = onLink || link.first.contains(at);
      setCursor(onLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
      break;
    }
    case Screen::kPasswordNotice: break;
  }
}

// The layer hears of the left release on every screen, so a drag can finish even if the screen
// changed meanwhile. The menu opens on the right release, after the layer has already seen the
// press.
void CPDFPreview::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    leftButtonDown_ = false;
    RepaintIf(areaLayer_->OnLButtonUp(at));
  } else if (event->button() == Qt::RightButton) {
    leftButtonDown_ = false;
    OpenContextMenu(at);
  }
}

// Qt sends this in place of the second press, so the focus is set here as well. leftButtonDown_ is
// not set, and moves before the next release therefore count as hovering.
void CPDFPreview::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) leftButtonDown_ = false;
  if (focusOnPress) focusOnPress->setFocus();
  RepaintIf(areaLayer_->OnDoubleClick(event->position().toPoint()));
}

// Without canOpenMenu no menu opens at all. The layer's entries come first, then rotation if
// offered, then zoom, with separators only where something stands above.
void CPDFPreview::OpenContextMenu(QPoint at) {
  if (!canOpenMenu || !canOpenMenu()) return;
  QMenu menu(this);
  areaLayer_->AddContextMenuItems(menu, at);
  // The command number doubles as the number of its text and travels in the action's data.
  auto add = [this, &menu](int command) {
    QAction* action = menu.addAction(content_.text ? content_.text(command) : QString());
    action->setData(command);
  };
  if (menuHasRotation && menuHasRotation()) {
    if (!menu.isEmpty()) menu.addSeparator();
    add(kCommandRotateLeft);
    add(kCommandRotateRight);
  }
  if (!menu.isEmpty()) menu.addSeparator();
  add(kCommandZoomIn);
  add(kCommandZoomOut);
  // exec() waits for the user and gives null when the menu is dismissed. Entries added by the
  // layer are reported here too, with whatever number their data holds, or 0 if it holds none.
  if (QAction* chosen = menu.exec(mapToGlobal(at))) emit commandChosen(chosen->data().toInt());
}
