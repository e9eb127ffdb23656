// Building the main window's controls, and placing those that follow the window's size.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <iterator>
#include <string>

#include "app/artwork.h"
#include "app/artwork_preview.h"
#include "app/control_ids.h"
#include "app/core/output_format.h"
#include "app/file_list.h"
#include "app/main_window.h"
#include "app/main_window_skin.h"
#include "app/preview_pane.h"
#include "app/string_table.h"
#include "app/ui_language.h"
#include "controls/bitmap_progress_bar.h"
#include "controls/flat_group_box.h"
#include "controls/hover_button.h"
#include "controls/icon_check_box.h"
#include "controls/radio_item.h"
#include "controls/skin_combo_box.h"

namespace {

// Tool buttons of the preview toolbar: number, x position, tooltip string.
struct ToolButtonInfo {
  int id;
  int x;
  int tip;
};
constexpr ToolButtonInfo kToolButtons[] = {
    {kIdRecognizeTable, 476, 466}, {kIdDrawTable, 516, 467},   {kIdDrawImage, 556, 468},
    {kIdDeleteGrid, 596, 469},     {kIdAddHoriLine, 636, 470}, {kIdAddVertLine, 676, 471},
    {kIdDeleteLine, 716, 472},     {kIdMergeCells, 756, 473},  {kIdSplitCells, 796, 474},
    {kIdRotateLeft, 836, 475},     {kIdRotateRight, 876, 476},
};

// The file list's bottom and the left panel's right edge in the window's first size.
constexpr int kListBottom = 289;
constexpr int kLeftPanelRight = 464;
// The inner right edge of the settings frames.
constexpr int kSettingsRight = 446;
// The fit-width and fit-page buttons' pictures, in pixels.
constexpr int kFitIconSize = 20;

QString CaptionFace() {
  const int language = CurrentUiLanguage();
  return QString::fromLatin1(language == 2052 || language == 1028 ? UiFaceName(language) : "Arial");
}

// The Chinese interfaces draw some captions this many pixels lower.
int CaptionDrop() {
  const int language = CurrentUiLanguage();
  return language == 2052 || language == 1028 ? 2 : 0;
}

QFont CaptionFont(int pixels) {
  QFont font(CaptionFace());
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

QWidget* MainWindow::Keep(QWidget* widget, int id) {
  widget->setObjectName(IdName(id));
  controls_[id] = widget;
  return widget;
}

template <typename Handler>
void MainWindow::ConnectClick(int id, Handler handler) {
  connect(static_cast<QAbstractButton*>(Control(id)), &QAbstractButton::clicked, this, handler);
}

// Controls are made in the order the keyboard focus walks them.
void MainWindow::BuildControls() {
  QFont captionFont(CaptionFace());
  captionFont.setPixelSize(13);
  BuildCommandButtons(captionFont);
  BuildWindowButtons();
  BuildPageRow();
  BuildAreaToolbar();
  BuildPreview();
  BuildFileList();
  BuildSettingGroups();
  BuildFormatChoice();
  BuildTextButtons(captionFont);
  BuildPageRangeChoice();
  outputFolder_ = new QLineEdit(this);
  Keep(outputFolder_, kIdOutputFolder);
  BuildProgressRow();
  QApplication::instance()->installEventFilter(this);
}

// The five big buttons: a picture with the caption below it.
void MainWindow::BuildCommandButtons(const QFont& captionFont) {
  const struct {
    int id;
    int text;
    int x;
  } bigButtons[] = {{kIdAdd, 409, 7},
                    {kIdConvert, 413, 121},
                    {kIdCancel, 408, 121},
                    {kIdClear, 411, 235},
                    {kIdRemove, 410, 349}};
  for (const auto& b : bigButtons) {
    HoverButton* button = MakeCaptionButton(this, b.id, Tr(b.text), captionFont);
    Keep(button, b.id);
    button->setFont(captionFont);
    button->move(b.x, 32);
  }
  ConnectClick(kIdAdd, &MainWindow::OnAdd);
  ConnectClick(kIdRemove, &MainWindow::OnRemove);
  ConnectClick(kIdClear, &MainWindow::OnClear);
  ConnectClick(kIdConvert, &MainWindow::OnConvert);
  ConnectClick(kIdCancel, &MainWindow::OnCancelConvert);
}

// Help, minimise, maximise or restore, and close: the frameless frame's own buttons.
void MainWindow::BuildWindowButtons() {
  const struct {
    int id;
    int x;
  } windowButtons[] = {
      {kIdHelp, 941}, {kIdMin, 961}, {kIdMax, 981}, {kIdRestore, 981}, {kIdClose, 1001}};
  for (const auto& b : windowButtons) {
    Keep(MakeStripButton(this, b.id), b.id)->move(b.x, 6);
  }
  Control(kIdHelp)->setToolTip(Tr(477));
  Control(kIdRestore)->hide();
  ConnectClick(kIdHelp, &MainWindow::OnHelpMenu);
  ConnectClick(kIdMin, &QWidget::showMinimized);
  ConnectClick(kIdMax, [this] {
    Control(kIdMax)->hide();
    Control(kIdRestore)->show();
    showMaximized();
  });
  ConnectClick(kIdRestore, [this] {
    Control(kIdRestore)->hide();
    Control(kIdMax)->show();
    showNormal();
  });
  ConnectClick(kIdClose, &QWidget::close);
}

// The page row over the preview: previous, next, page number of count, zoom out and in.
void MainWindow::BuildPageRow() {
  const struct {
    int id;
    int tip;
  } pageButtons[] = {{kIdPrev, 462}, {kIdNext, 463}, {kIdZoomOut, 465}, {kIdZoomIn, 464}};
  for (const auto& b : pageButtons) {
    QWidget* button = Keep(MakeStripButton(this, b.id), b.id);
    button->setToolTip(Tr(b.tip));
  }
  auto* pageLabel = new QLabel(Tr("main.page"), this);
  Keep(pageLabel, kIdPageLabel);
  pageNumber_ = new QLineEdit(this);
  Keep(pageNumber_, kIdPageNumber);
  pageNumber_->setAlignment(Qt::AlignCenter);
  pageCount_ = new QLabel(QStringLiteral("/ 0"), this);
  Keep(pageCount_, kIdPageCount);
  for (QLabel* label : {pageLabel, pageCount_})
    label->setStyleSheet(QStringLiteral("color: #808080;"));
  zoomLevel_ = new QLabel(this);
  Keep(zoomLevel_, kIdZoomLevel);
  zoomLevel_->setToolTip(Tr("zoom.level"));
  zoomLevel_->setAlignment(Qt::AlignCenter);
  zoomLevel_->setStyleSheet(QStringLiteral("color: #808080;"));
  const struct {
    int id;
    const char* tip;
    QPixmap (*draw)(int, qreal);
  } fitButtons[] = {{kIdFitWidth, "zoom.fitWidth", DrawFitWidthIcon},
                    {kIdFitPage, "zoom.fitPage", DrawFitPageIcon}};
  for (const auto& b : fitButtons) {
    auto* button = new QToolButton(this);
    Keep(button, b.id);
    button->setAutoRaise(true);
    button->setToolTip(Tr(b.tip));
    button->setIcon(QIcon(b.draw(kFitIconSize, devicePixelRatioF())));
    button->setIconSize(QSize(kFitIconSize, kFitIconSize));
    button->setFocusPolicy(Qt::NoFocus);
  }
}

// The area-tool buttons of the toolbar band, with the band's help button at its right end.
void MainWindow::BuildAreaToolbar() {
  for (const ToolButtonInfo& t : kToolButtons) {
    QWidget* button = Keep(MakeStripButton(this, t.id), t.id);
    button->setToolTip(Tr(t.tip));
    button->move(t.x, 95);
  }
  static_cast<QToolButton*>(Control(kIdDrawTable))->setCheckable(true);
  static_cast<QToolButton*>(Control(kIdDrawTable))
      ->setChecked(true);  // the area tool starts drawing tables
  auto* clearGrid = new QToolButton(this);
  Keep(clearGrid, kIdClearGrid);
  clearGrid->hide();
  HoverButton* areaHelp = MakeStripButton(this, kIdAreaHelp);
  Keep(areaHelp, kIdAreaHelp);
  areaHelp->setToolTip(Tr(477));
  connect(areaHelp, &QToolButton::clicked, this, [this] { OpenWebPage(kIdAreaHelp); });
}

// The preview with its scroll bars.
void MainWindow::BuildPreview() { BuildPreviewPane(); }

void MainWindow::BuildFileList() {
  fileList_ = new FileListView(this);
  controls_[kIdFileList] = fileList_;
  fileList_->setGeometry(7, 95, 456, 194);
  QFont headerFont(QString::fromLatin1(UiFaceName(CurrentUiLanguage())));
  headerFont.setPixelSize(14);
  SkinFileList(*fileList_, headerFont);
  fileList_->outputNameOfRow = [this](int row) {
    const CFileEntry* entry = entries_.FindByNumber(row + 1);
    return entry ? QString::fromStdU16String(entry->OutputFileName()) : QString();
  };
  connect(fileList_, &FileListView::ListNotify, this, &MainWindow::OnListNotify);
  fileList_->sourcePathOfRow = [this](int row) {
    const CFileEntry* entry = entries_.FindByNumber(row + 1);
    return entry ? QString::fromStdU16String(entry->SourcePath()) : QString();
  };
  connect(fileList_, &FileListView::PreviewKeyScroll, previewPane_, &PreviewPane::OnKeyScroll);
  connect(fileList_, &FileListView::RemoveRequested, this, &MainWindow::OnRemove);
  connect(fileList_, &FileListView::ClearRequested, this, &MainWindow::OnClear);
  connect(fileList_, &QTableWidget::itemSelectionChanged, this, [this] {
    if (fileList_->SelectedRows().isEmpty()) OnListNotify(-1, 3);
  });
}

// The settings panel's three frames: format, settings and output folder.
void MainWindow::BuildSettingGroups() {
  const struct {
    int id;
    int text;
    int y;
    int h;
  } groups[] = {{kIdGroupFormat, 458, 296, 86},
                {kIdGroupSetting, 459, 386, 114},
                {kIdGroupFolder, 460, 504, 64}};
  for (int i = 0; i < 3; ++i) {
    auto* group = new FlatGroupBox(Tr(groups[i].text), this);
    groups_[i] = group;
    Keep(group, groups[i].id);
    group->setGeometry(12, groups[i].y, 446, groups[i].h);
    QFont captionFont(CaptionFace());
    captionFont.setPointSize(9);
    SkinGroupBox(*group, captionFont);
  }
}

// The output format list, in the order the list shows them, and "apply to all files".
void MainWindow::BuildFormatChoice() {
  auto* formatList = new SkinComboBox(this);
  formatList_ = formatList;
  Keep(formatList_, kIdFormatList);
  const OutputFormat shown[] = {kFormatDocx, kFormatDoc,  kFormatRtf, kFormatPptx, kFormatXlsx,
                                kFormatCsv,  kFormatEpub, kFormatTxt, kFormatJpeg};
  for (std::size_t i = 0; i < std::size(shown); ++i) {
    formatList_->addItem(Tr(("format." + std::to_string(i)).c_str()), static_cast<int>(shown[i]));
  }
  formatList_->setCurrentIndex(0);
  SkinComboFaces(*formatList);
  // The panel's caption font, as the check box and the buttons beside it have.
  formatList->setFont(CaptionFont(12));
  formatList_->move(24, 321);
  connect(formatList_, &QComboBox::activated, this, &MainWindow::OnFormatChange);

  auto* applyToAll = new IconCheckBox(Tr(455), this);
  applyToAll_ = applyToAll;
  Keep(applyToAll_, kIdApplyToAll);
  applyToAll_->setGeometry(24, 352, 300, 22);
  SkinCheckBox(*applyToAll, CaptionFont(12), CaptionDrop());
}

// OCR options, options, open folder and browse: text buttons as wide as their captions.
void MainWindow::BuildTextButtons(const QFont& captionFont) {
  const struct {
    int id;
    int text;
  } textButtons[] = {{kIdOcrOption, 452}, {kIdOption, 453}, {kIdOpenFolder, 450}, {kIdBrowse, 451}};
  for (const auto& b : textButtons) {
    HoverButton* button = MakeTextButton(this, Tr(b.text), CaptionFont(12));
    Keep(button, b.id);
    button->setFont(captionFont);
  }
  ConnectClick(kIdOption, &MainWindow::OnOption);
  ConnectClick(kIdOcrOption, &MainWindow::OnOcrOption);
  ConnectClick(kIdOpenFolder, &MainWindow::OnOpenFolder);
  ConnectClick(kIdBrowse, &MainWindow::OnBrowseFolder);
}

// All pages or some pages, the range edit with its example, and the mark of a bad range.
void MainWindow::BuildPageRangeChoice() {
  auto* example = new QLabel(Tr(461), this);
  Keep(example, kIdExample);
  example->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  example->setStyleSheet(QStringLiteral("color: #808080;"));
  example->setGeometry(200, 404, 246, 18);

  auto* rangeGroup = new QButtonGroup(this);
  allPages_ = new RadioItem(Tr(456), this);
  Keep(allPages_, kIdAllPages);
  somePages_ = new RadioItem(Tr(457), this);
  Keep(somePages_, kIdSomePages);
  rangeGroup->addButton(allPages_, kIdAllPages);
  rangeGroup->addButton(somePages_, kIdSomePages);
  allPages_->setChecked(true);
  connect(rangeGroup, &QButtonGroup::idClicked, this, &MainWindow::OnPageRangeRadio);
  pageRange_ = new QLineEdit(this);
  Keep(pageRange_, kIdPageRange);
  connect(pageRange_, &QLineEdit::textEdited, this, &MainWindow::OnPageRangeChange);
  invalidMarker_ = new QLabel(Tr(485), this);
  Keep(invalidMarker_, kIdInvalidMarker);
  invalidMarker_->setStyleSheet(QStringLiteral("color: #ff0000;"));
  invalidMarker_->hide();
}

// The progress bar and its caption, both shown only while a batch runs.
void MainWindow::BuildProgressRow() {
  auto* processLabel = new QLabel(Tr("main.process"), this);
  processLabel_ = processLabel;
  Keep(processLabel, kIdProcessLabel);
  processLabel->setStyleSheet(QStringLiteral("color: #808080;"));
  // As wide as the panel: it carries the file, page and percentage of the batch.
  processLabel->setGeometry(14, 578, 440, 18);
  auto* progressBar = new BitmapProgressBar(this);
  progressBar_ = progressBar;
  Keep(progressBar_, kIdProgress);
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);
  SkinProgressBar(*progressBar);
  progressBar_->move(14, 600);
  processLabel->setVisible(false);  // shown with the bar
}

void MainWindow::PlaceControls() {
  PlaceWindowEdgeControls();
  PlaceTextButtons();
  PlacePageRangeChoice();
  PlaceListAndLowerPanel();
}

void MainWindow::PlaceListAndLowerPanel() {
  // The list sits in its skinned scroll frame, which takes its place in the window.
  QWidget* listBox = fileList_->parentWidget() == this ? fileList_ : fileList_->parentWidget();
  // The panel's controls are recorded once, in the window's first size.
  if (lowerPanel_.empty()) {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isWindow() || child == listBox) continue;
      if (child->x() < kLeftPanelRight && child->y() >= kListBottom) {
        lowerPanel_.emplace_back(child, child->y());
      }
    }
  }
  const int growth = ListGrowth();
  listBox->setGeometry(7, 95, 456, kListBottom - 95 + growth);
  for (const auto& [control, top] : lowerPanel_) control->move(control->x(), top + growth);
  update();
}

// The page row stays centred over the preview, the frame's buttons at the right edge, and the
// preview takes what is left.
void MainWindow::PlaceWindowEdgeControls() {
  const int w = width();
  const int h = height();
  const int x0 = 469 + (w - 752) / 2;
  Control(kIdPrev)->move(x0, 48);
  Control(kIdNext)->move(x0 + 36, 48);
  Control(kIdPageLabel)->setGeometry(x0 + 76, 54, 36, 20);
  pageNumber_->setGeometry(x0 + 114, 51, 50, 24);
  pageCount_->setGeometry(x0 + 170, 54, 46, 20);
  Control(kIdZoomOut)->move(x0 + 220, 48);
  Control(kIdZoomIn)->move(x0 + 251, 48);
  zoomLevel_->setGeometry(x0 + 284, 54, 44, 20);
  Control(kIdFitWidth)->setGeometry(x0 + 330, 50, kFitIconSize + 6, kFitIconSize + 6);
  Control(kIdFitPage)->setGeometry(x0 + 362, 50, kFitIconSize + 6, kFitIconSize + 6);
  const int shift = w - kInitialWidth;
  Control(kIdHelp)->move(941 + shift, 6);
  Control(kIdMin)->move(961 + shift, 6);
  Control(kIdMax)->move(981 + shift, 6);
  Control(kIdRestore)->move(981 + shift, 6);
  Control(kIdClose)->move(1001 + shift, 6);
  Control(kIdAreaHelp)->setGeometry(w - 40, 95, 28, 32);
  previewPane_->SetViewArea(QRect(468, 127, w - 474, h - 149));
}

// Text buttons are as wide as their captions; Option pair centred in its band, Open and
// Browse against the right edge with the folder edit taking the rest.
void MainWindow::PlaceTextButtons() {
  auto measured = [](QWidget* button) {
    return static_cast<HoverButton*>(button)->CellSize().width();
  };
  const int w1 = measured(Control(kIdOcrOption));
  const int w2 = measured(Control(kIdOption));
  const int w3 = measured(Control(kIdOpenFolder));
  const int w4 = measured(Control(kIdBrowse));
  // The two option buttons share the room right of the format chooser evenly: the same gap
  // before, between and after them.
  const int left = formatList_->x() + formatList_->width();
  const int g = std::max(0, (kSettingsRight - left - w1 - w2) / 3);
  Control(kIdOcrOption)->move(left + g, 321);
  Control(kIdOption)->move(left + w1 + 2 * g, 321);
  Control(kIdBrowse)->move(434 - w4, 528);
  Control(kIdOpenFolder)->move(414 - w4 - w3, 528);
  outputFolder_->setGeometry(24, 527, (410 - w4 - w3) - 24, 25);
}

// The two page choices as wide as the wider caption, the range edit beside the second.
void MainWindow::PlacePageRangeChoice() {
  QFont radioFont(CaptionFace());
  radioFont.setPointSize(10);
  allPages_->setFont(radioFont);
  somePages_->setFont(radioFont);
  const QFontMetrics radioMetrics(radioFont);
  const int wider = std::max(radioMetrics.horizontalAdvance(allPages_->text()),
                             radioMetrics.horizontalAdvance(somePages_->text()));
  allPages_->move(18, 435);
  somePages_->move(18, 461);
  const QSize captionBox(wider + 20, radioMetrics.height() + 4);
  for (QRadioButton* item : {allPages_, somePages_}) {
    SkinRadioItem(*static_cast<RadioItem*>(item), captionBox, radioFont, CaptionDrop());
  }
  const int rangeX = std::min(wider + 46, 330);
  pageRange_->setGeometry(rangeX, 459, 446 - rangeX, 24);
  invalidMarker_->setGeometry(rangeX, 482, 446 - rangeX, 16);
}
