#pragma once
// The preview pane of the main window. It shows one of three screens: the page view (the picture
// of the visible part of the selected file's page stack, handed over by the main window), the
// password notice while the selected file waits for its password, and the welcome screen (logos,
// a greeting and two links) when no file is shown. It never renders pages itself; it forwards
// wheel turns to the main window, which scrolls, and offers the page commands in a context menu.
//
// Seams for the parts built beside it:
// - Area marking: SetAreaLayer installs the layer that takes the pointer (press, drag, hover,
//   release, right press, double-click; positions in preview pixels) and paints over the page
//   view with a QPainter. The layer converts with ViewToPage / PageToView / PageAtViewPoint, which
//   the main window backs with the selected file's page stack (SetPageMapping). The default
//   layer does nothing. AddContextMenuItems lets the layer add its commands to the menu.
// - The advertising picture of the welcome screen: SetAdvertPicture stores the picture and its
//   address; PaintAdvert draws it centred on the bottom edge with its close button at the
//   top-right corner. A click on the close button removes it for the rest of the run and calls
//   advertClosed; a click elsewhere on it opens its address (http and https only) via openUrl.
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "preview/page_stack.h"

class QMenu;
class QPainter;

// Takes the pointer over the page view and paints the marked areas. Each handler answers
// whether the preview must be repainted.
class PreviewAreaLayer {
 public:
  virtual ~PreviewAreaLayer() = default;
  virtual bool OnLButtonDown(QPoint) { return false; }
  virtual bool OnMouseDrag(QPoint) { return false; }
  virtual bool OnMouseHover(QPoint) { return false; }
  virtual bool OnLButtonUp(QPoint) { return false; }
  virtual bool OnRButtonDown(QPoint) { return false; }
  virtual bool OnDoubleClick(QPoint) { return false; }
  // Paints over the page view, pages firstPage to lastPage being visible.
  virtual void Paint(QPainter&, int /*firstPage*/, int /*lastPage*/) {}
  // Forgets the current area, selection and drag.
  virtual void Reset() {}
  virtual void AddContextMenuItems(QMenu&, QPoint) {}
};

// The selected file's conversions between preview pixels and page points.
struct PreviewPageMapping {
  std::function<int(QPoint)> pageAt;  // 0 when none
  std::function<PagePoint(QPoint, int page)> viewToPage;
  std::function<QPoint(PagePoint, int page)> pageToView;
  std::function<int()> pageCount;
};

// What the welcome screen shows and where its links lead.
struct WelcomeContent {
  std::function<QString(int)> text;  // a string of the interface language by number
  QString fontFace;                  // the face of the interface language
  QPixmap makerLogo;                 // 180 x 55
  QPixmap productLogo;               // 128 x 128
  QPixmap passwordNotice;            // 306 x 370
  QUrl helpUrl;
  QUrl productsUrl;
  QPixmap advertClose;  // 20 x 20, the advertising picture's close button
};

class CPDFPreview final : public QWidget {
  Q_OBJECT
 public:
  enum class Screen { kWelcome, kPasswordNotice, kPageView };
  // Context menu commands.
  static constexpr int kCommandRotateLeft = 32795;
  static constexpr int kCommandRotateRight = 32796;
  static constexpr int kCommandZoomIn = 32788;
  static constexpr int kCommandZoomOut = 32789;

  explicit CPDFPreview(WelcomeContent content, QWidget* parent = nullptr);
  ~CPDFPreview() override;

  // Shows the page view with `image` (pixels of the view's size); a null image shows the
  // welcome screen. Repaints.
  void SetPageImage(QImage image);
  // Shows the page view from rows the preview does not own (SharedRowsImage), read only, with
  // `edgeLines` (preview pixels) drawn over them in the page-edge colour. Repaints.
  void SetSharedPageImage(QImage rows, std::vector<QRect> edgeLines);
  // Hands the page view's picture over, so that the next one is composed into the same memory
  // and given back with SetPageImage; a null image when none is shown or when it shows shared
  // rows, which it lets go of here.
  QImage TakePageImage();
  // Whether the page view shows shared rows rather than a picture of its own.
  bool ShowsSharedRows() const { return sharedRows_; }
  void ShowPasswordNotice();
  void ShowWelcome() { SetPageImage({}); }
  Screen CurrentScreen() const;
  const QImage& PageImage() const { return pageImage_; }

  void SetAreaLayer(std::unique_ptr<PreviewAreaLayer> layer);
  PreviewAreaLayer& AreaLayer() { return *areaLayer_; }
  void ResetAreaTool();
  void SetPageMapping(PreviewPageMapping mapping) { mapping_ = std::move(mapping); }
  int PageAtViewPoint(QPoint point) const;
  PagePoint ViewToPage(QPoint point, int page) const;
  QPoint PageToView(PagePoint point, int page) const;

  // Shows the advert on the welcome screen; ignored once the user has closed one. A target
  // that is not an http or https address is dropped: the picture then opens nothing.
  void SetAdvertPicture(QPixmap picture, QUrl target);
  const QPixmap& AdvertPicture() const { return advertPicture_; }
  const QUrl& AdvertTarget() const { return advertTarget_; }
  // The advert's close button, as last painted; empty while no advert shows.
  QRect AdvertCloseArea() const { return advertCloseArea_; }
  // Called when the user closes the advert (the owner remembers it in the settings).
  std::function<void()> advertClosed;
  // Decides whether a right-button release opens the menu and whether it holds the rotation
  // commands (files converted with OCR).
  std::function<bool()> canOpenMenu;
  std::function<bool()> menuHasRotation;
  // Opens a link of the welcome screen.
  std::function<void(const QUrl&)> openUrl;
  // Given the keyboard focus when a button is pressed in the preview.
  QWidget* focusOnPress = nullptr;

  // The click areas of the welcome screen's links, as last painted.
  const std::vector<std::pair<QRect, QUrl>>& LinkAreas() const { return linkAreas_; }

 signals:
  // A wheel turn over the preview (positive: away from the user).
  void wheelTurned(int delta);
  // The same with Ctrl held: a zoom about `at` (preview pixels).
  void zoomWheelTurned(int delta, QPoint at);
  // A command of the context menu.
  void commandChosen(int command);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

  // Draws the advertising picture over the welcome screen and records its click areas.
  virtual void PaintAdvert(QPainter& painter);

 private:
  void PaintPageView(QPainter& painter);
  void PaintPasswordNotice(QPainter& painter);
  void PaintWelcome(QPainter& painter);
  void OpenContextMenu(QPoint at);
  void RepaintIf(bool asked);
  // The close button was clicked: the advert and its click areas go, for the rest of the run.
  void CloseAdvert();

  WelcomeContent content_;
  QImage pageImage_;
  bool sharedRows_ = false;           // pageImage_ lies over shared rows
  std::vector<QRect> pageEdgeLines_;  // drawn over shared rows
  bool passwordNotice_ = false;
  bool leftButtonDown_ = false;
  std::unique_ptr<PreviewAreaLayer> areaLayer_;
  PreviewPageMapping mapping_;
  QPixmap advertPicture_;
  QUrl advertTarget_;
  QRect advertArea_;
  QRect advertCloseArea_;
  bool advertDismissed_ = false;
  std::vector<std::pair<QRect, QUrl>> linkAreas_;
};
