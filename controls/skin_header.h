#pragma once
// The file list's column header painted from three one-pixel slices (the body, the separator
// at the left of every column after the first, the end of the last column), titles centred in
// their own colour, and 35 per cent taller than Qt would make it.
#include <QHeaderView>

#include "controls/skin_image.h"

struct HeaderSlices {
  SkinImage body;       // the column body and the plain edge
  SkinImage separator;  // the left edge of every column shown after the first
  SkinImage end;        // the right edge of the last column shown
};

class SkinHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit SkinHeader(QWidget* parent = nullptr);
  void SetSlices(const HeaderSlices& slices);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  HeaderSlices slices_;
};

// The header's height from Qt's: 1.35 times, truncated.
int TallerHeaderHeight(int height);
