// The skinned main window: its drawn controls sit where the layout puts them at the sizes of
// their pictures, the enabled state shows in their look, and the window's shape follows its
// size.
#include <QAbstractButton>
#include <QComboBox>
#include <QProgressBar>

#include "app/control_ids.h"
#include "app/file_list.h"
#include "app_test_support.h"
#include "controls/bitmap_progress_bar.h"
#include "controls/hover_button.h"
#include "controls/icon_check_box.h"
#include "controls/skin_combo_box.h"
#include "controls/skin_header.h"
#include "controls/skin_scroll_frame.h"

namespace {

// Shows a MainWindow and reads back what its skinned controls report about themselves: geometry,
// the strip cell or text colour in use, and the window's mask. Controls are looked up by the
// object name that IdName makes from an id, and in places by type as well, so a control of the
// wrong class counts as absent. Each test calls show() before it reads anything.
class MainWindowSkinTest : public AppTest {};

TEST_F(MainWindowSkinTest, DrawnControlsSitWhereTheLayoutPutsThem) {
  MainWindow& window = Window();
  window.show();
  // A missing control is reported with its id and gives an empty rectangle, so the remaining cases
  // still run. An ASSERT would not compile here, because the lambda returns a value.
  auto at = [&window](int id) {
    QWidget* control = window.findChild<QWidget*>(IdName(id));
    EXPECT_NE(control, nullptr) << id;
    return control ? control->geometry() : QRect();
  };
  const struct {
    int id;
    QRect geometry;
  } cases[] = {
      {kIdAdd, QRect(7, 32, 114, 62)},
      {kIdConvert, QRect(121, 32, 114, 62)},
      {kIdClear, QRect(235, 32, 114, 62)},
      {kIdRemove, QRect(349, 32, 114, 62)},
      {kIdHelp, QRect(941, 6, 20, 20)},
      {kIdMin, QRect(961, 6, 20, 20)},
      {kIdMax, QRect(981, 6, 20, 20)},
      {kIdClose, QRect(1001, 6, 20, 20)},
      {kIdRecognizeTable, QRect(476, 95, 28, 32)},
      {kIdSplitCells, QRect(796, 95, 28, 32)},
      {kIdAreaHelp, QRect(MainWindow::kInitialWidth - 40, 95, 28, 32)},
      {kIdProgress, QRect(14, 600, 444, 10)},
      {kIdFormatList, QRect(24, 321, 180, 23)},
  };
  for (const auto& c : cases) EXPECT_EQ(at(c.id), c.geometry) << c.id;
  for (int id : {kIdOcrOption, kIdOption, kIdOpenFolder, kIdBrowse}) {
    EXPECT_EQ(at(id).height(), 23) << id;
  }
  // QRect::right() is left + width - 1, so the 1 is added to get the outer edge: a button that
  // ends at 434 has right() == 433.
  EXPECT_EQ(at(kIdBrowse).right() + 1, 434);
  EXPECT_NE(window.findChild<BitmapProgressBar*>(IdName(kIdProgress)), nullptr);
  EXPECT_NE(window.findChild<SkinComboBox*>(IdName(kIdFormatList)), nullptr);
  EXPECT_NE(window.findChild<IconCheckBox*>(IdName(kIdApplyToAll)), nullptr);
  // The file list keeps its place inside the scroll frame, under the skinned header.
  auto* frame = window.findChild<SkinScrollFrame*>();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->geometry(), QRect(7, 95, 456, 194));
  EXPECT_EQ(frame->Area(), window.FileList());
  EXPECT_NE(qobject_cast<SkinHeader*>(window.FileList()->horizontalHeader()), nullptr);
}

TEST_F(MainWindowSkinTest, EnabledStateAndLatchedToolShowInTheLook) {
  MainWindow& window = Window();
  window.show();
  auto* add = window.findChild<HoverButton*>(IdName(kIdAdd));
  auto* remove = window.findChild<HoverButton*>(IdName(kIdRemove));
  auto* drawTable = window.findChild<HoverButton*>(IdName(kIdDrawTable));
  ASSERT_TRUE(add && remove && drawTable);
  EXPECT_EQ(add->CurrentCell(), StripCell::kNormal);
  EXPECT_EQ(remove->CurrentCell(), StripCell::kDisabled);  // the list is empty
  EXPECT_EQ(drawTable->CurrentCell(), StripCell::kHot);    // the active tool stays latched
  auto* combo = window.findChild<SkinComboBox*>(IdName(kIdFormatList));
  EXPECT_EQ(combo->CurrentTextColor(), QColor(0xb7, 0xb7, 0xb7));
}

TEST_F(MainWindowSkinTest, ShapeFollowsTheWindowSize) {
  MainWindow& window = Window();
  window.show();
  // Both top corners are cut out of the shape, while the right edge is back inside it at y = 10
  // and the bottom right corner stays square. The close button moves with the width: 1028 - 27 =
  // 1001, the x in the layout table above, and 1300 - 27 = 1273.
  for (const QSize size : {QSize(1028, 690), QSize(1300, 820)}) {
    window.resize(size);
    const QRegion shape = window.mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(size.width() - 1, 0)));
    EXPECT_TRUE(shape.contains(QPoint(size.width() - 1, 10)));
    EXPECT_TRUE(shape.contains(QPoint(size.width() - 1, size.height() - 1)));
    // The window buttons keep their distance to the right edge.
    EXPECT_EQ(window.findChild<QWidget*>(IdName(kIdClose))->x(), size.width() - 27);
  }
}

}  // namespace
