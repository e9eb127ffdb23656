#pragma once
// The main window's preview area: the preview pane with its two scroll bars, coupled to the page
// stack of the selected file. It fits a file to the width when it is shown, turns scroll-bar,
// wheel and key input into the stack's offsets, zooms about the view's top left corner, moves
// between pages, turns the page at the middle of the view and asks the stack for a new picture of
// the visible part. The scroll bars are drawn from the scroll skin, made by one small function.
#include <QImage>
#include <QObject>
#include <QRect>
#include <cstdint>
#include <functional>

#include "foundation/measure.h"

class CFileEntry;
class CPDFPreview;
class PreviewSession;
class PreviewSessions;
class QLineEdit;
class PreviewScrollBar;
class QWidget;
struct WelcomeContent;

class PreviewPane final : public QObject {
  Q_OBJECT
 public:
  static constexpr float kZoomStep = 12;
  static constexpr float kMinZoom = 36;   // 50 percent
  static constexpr float kMaxZoom = 640;  // about 888 percent

  // `selected` answers the entry of the first selected row (null when none), `sessions` holds
  // the files' previews (it outlives the pane's use of them); `pageNumber` is the page box the
  // pane writes the middle page into.
  PreviewPane(QWidget* host, const WelcomeContent& content, std::function<CFileEntry*()> selected,
              PreviewSessions& sessions, QLineEdit* pageNumber);
  ~PreviewPane() override;

  CPDFPreview* Preview() const { return preview_; }
  PreviewScrollBar* VerticalBar() const { return vBar_; }
  PreviewScrollBar* HorizontalBar() const { return hBar_; }
  // The area for the preview and its bars, in the host's pixels; kept across size changes.
  void SetViewArea(const QRect& area);
  // The preview's own rectangle (the view area less the shown bars).
  QRect ViewRect() const { return view_; }

  // Shows the entry's preview fitted to the width (a locked file shows the password notice).
  void ShowEntry(CFileEntry* entry);
  // The preview of the selected file when it is usable and was opened, else null.
  PreviewSession* UsableSession() const;
  void RenderPreview();
  // The list became empty: no bars, the welcome screen.
  void ResetPreview();
  void ZoomBy(float step);
  void ZoomTo(float zoom);
  // Zooms by `step` keeping the document point under `pivot` (view pixels) where it is: the
  // pointer for Ctrl+wheel, the view's centre for Ctrl+plus and Ctrl+minus.
  void ZoomByAbout(float step, QPoint pivot);
  QPoint ViewCentre() const { return QPoint(view_.width() / 2, view_.height() / 2); }
  // The widest page fills the view's width / the page at the middle of the view fits whole; the
  // view then starts at that page.
  void FitWidth();
  void FitPage();
  // The zoom in percent (100 at 72 pixels per inch), 0 while no file is shown.
  int ZoomPercent() const;
  // n from 1, or -1 for the next page and -2 for the previous one.
  void GoToPage(int n);
  void RotateCurrentPage(bool left);
  int GetPageCount() const;
  void OnWheel(int delta);
  // Up (false) or Down (true) from the keyboard: one line of the view, when the pages are taller
  // than it.
  void OnKeyScroll(bool down);

 signals:
  // After every picture: the zoom it was drawn at (ZoomPercent).
  void zoomShown(int percent);

 private:
  // Sets the zoom, places the bars and shows `page` at the top of the view.
  void ApplyFitZoom(float zoom, int page);
  // The selected file when it is usable and its preview was opened, else null.
  CFileEntry* UsableEntry() const;
  void UpdatePreviewScrollBars(float contentWidth, float contentHeight);
  void SetScrollBarRange(std::int64_t range, PreviewScrollBar* bar, int pageSize);
  void SetBarPosition(PreviewScrollBar* bar, int position);
  // A scroll bar moved (by the user): the stack's offset follows.
  void OnBarMoved(bool vertical, int position);
  // Centres the content along an axis where it fits and keeps the offset within range elsewhere.
  void KeepOffsetsInRange();
  void ScrollToPoints(float y);
  int ViewWidth() const { return view_.width(); }
  int ViewHeight() const { return view_.height(); }

  std::function<CFileEntry*()> selected_;
  PreviewSessions& sessions_;
  QLineEdit* pageNumber_;
  CPDFPreview* preview_ = nullptr;
  PreviewScrollBar* vBar_ = nullptr;
  PreviewScrollBar* hBar_ = nullptr;
  QRect area_;
  QRect view_;
  int barThickness_ = 16;
  std::int64_t scrollRangeV_ = 0;
  std::int64_t scrollRangeH_ = 0;
  bool settingBars_ = false;
  int wheelZoomRest_ = 0;  // Ctrl+wheel turns short of a notch
  // The picture views are composed into while the preview shows shared rows.
  QImage canvas_;
};

// The text measure of the preview's pages and table detection: the faces' own line heights,
// whatever rule a job converting beside them measures with.
inline TextMeasureCallback PreviewMeasure() { return MeasureText; }

// Makes a scroll bar of the preview; the one place that says which kind.
PreviewScrollBar* MakePreviewScrollBar(QWidget* parent, Qt::Orientation orientation, int id);
