#pragma once
// A scroll bar drawn from the scroll skin (9 columns by 3 rows of square cells: up, down,
// vertical thumb, vertical track, left, right, horizontal thumb, horizontal track, corner;
// rows normal, hot, pressed). It keeps its own range, page and position, handles the mouse
// itself (arrows and page areas repeat while held, the thumb drags), and reports every step to
// its owner, which answers by setting the new state: the bar never moves itself.
#include <QTimer>
#include <QWidget>

#include "controls/scroll_geometry.h"
#include "controls/skin_image.h"

class SkinScrollBar : public QWidget {
  Q_OBJECT
 public:
  // Skin columns and rows.
  static constexpr int kSkinColumns = 9;
  static constexpr int kSkinRows = 3;
  static constexpr int kCornerColumn = 8;
  // Wait before an arrow or page area held down starts repeating, and the repeat period.
  static constexpr int kRepeatDelayMs = 500;
  static constexpr int kRepeatPeriodMs = 100;

  explicit SkinScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  // Takes the skin and makes the bar one cell thick, keeping its position and length.
  void SetSkin(const SkinImage& skin);
  int CellSize() const { return cell_; }
  Qt::Orientation Orientation() const { return orientation_; }

  void SetScrollState(const ScrollState& state);
  const ScrollState& State() const { return state_; }
  // The dragged position while the thumb is held, -1 otherwise.
  int TrackPosition() const { return track_; }
  bool Dragging() const { return dragging_; }
  ScrollLayout Layout() const;

  QSize sizeHint() const override;

 signals:
  // `position` is the dragged position for the thumb codes, the bar's position otherwise.
  void Scrolled(ScrollCode code, int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int Along(const QPointF& point) const;
  int Length() const;
  // The rectangle of `from`..`from + size` along the bar, one cell across.
  QRect Span(int from, int size) const;
  QRect SkinCell(int column, int row) const;
  void DrawArrow(QPainter& p, ScrollPart part, const ScrollLayout& layout) const;
  void DrawThumb(QPainter& p, const ScrollLayout& layout) const;
  void Repeat();
  void StopRepeating();
  void Send(ScrollCode code, int position);

  Qt::Orientation orientation_;
  SkinImage skin_;
  int cell_ = 0;
  ScrollState state_;
  int track_ = -1;
  bool dragging_ = false;
  int dragStartAlong_ = 0;
  int dragStartPosition_ = 0;
  ScrollPart pressed_ = ScrollPart::kNone;
  ScrollPart hot_ = ScrollPart::kNone;
  bool paused_ = false;
  int lastAlong_ = -1;
  QTimer delay_;
  QTimer repeat_;
};
