/*
 * Builds the option dialogs in code and turns what the user picks into the public fields the
 * caller reads. Each constructor copies the starting values into the controls, names the controls
 * by number and ends with the shared OK and Cancel row. The Excel, EPUB and image dialogs write
 * their fields back only in accept(), so Cancel leaves them as they were. The text and OCR dialogs
 * update theirs on every change instead, so the caller must check that the dialog ended with OK
 * before using them.
 */
#include "app/option_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/control_ids.h"
#include "app/string_table.h"
#include "app/ui_services.h"
#include "app/web_pages.h"
#include "foundation/settings.h"
#include "foundation/text.h"

namespace {

// Returns the widget it was given, with its own type, so that a control can be created, named and
// stored in one expression.
template <typename W>
W* Named(W* widget, int id) {
  widget->setObjectName(IdName(id));
  return widget;
}

// The connections name QDialog::accept, but it is virtual and a call through a member pointer
// still dispatches, so OK runs the override of a dialog that has one. Such an override has to end
// with QDialog::accept(), or the dialog stays open.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(Tr(407));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(IdName(1));
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr(408));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(IdName(2));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// Two radio buttons of one choice, in their own group.
void Pair(QVBoxLayout* layout, QWidget* parent, QRadioButton*& a, int idA, const char* keyA,
          QRadioButton*& b, int idB, const char* keyB, bool firstChecked) {
  // Radio buttons with the same parent exclude each other by default. Without a group for each
  // pair, choosing an answer to one question would clear the answers to the others. One button of
  // the pair is checked from the start, so accept() needs to read only one of the two.
  auto* group = new QButtonGroup(parent);
  a = Named(new QRadioButton(Tr(keyA), parent), idA);
  b = Named(new QRadioButton(Tr(keyB), parent), idB);
  group->addButton(a);
  group->addButton(b);
  (firstChecked ? a : b)->setChecked(true);
  layout->addWidget(a);
  layout->addWidget(b);
}

}  // namespace

ExcelOptionDialog::ExcelOptionDialog(bool csv, const SheetOptions& initial, QWidget* parent)
    : QDialog(parent), csvMode(csv), options(initial) {
  setObjectName(IdName(155));
  QString title = Tr("excel.title");
  QString applyText = Tr("excel.1058");
  // The texts are shared with the Excel mode and only the word is swapped. The search is
  // case-sensitive, and a translation without "Excel" stays as it is.
  if (csvMode) {
    title.replace(QStringLiteral("Excel"), QStringLiteral("CSV"));
    applyText.replace(QStringLiteral("Excel"), QStringLiteral("CSV"));
  }
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  // Any method other than kTablesByBorders checks the second button, and accept() then stores
  // kTablesByDataStructure.
  Pair(layout, this, byBorders_, 1149, "excel.1149", byStructure_, 1150, "excel.1150",
       options.method == kTablesByBorders);
  layout->addSpacing(6);
  Pair(layout, this, allContent_, 1151, "excel.1151", tablesOnly_, 1152, "excel.1152",
       !options.tablesOnly);
  layout->addSpacing(6);
  Pair(layout, this, oneSheet_, 1052, "excel.1052", manySheets_, 1053, "excel.1053",
       options.oneSheet);
  layout->addSpacing(6);
  auto* formatLabel = Named(new QLabel(Tr("excel.1096"), this), 1096);
  layout->addWidget(formatLabel);
  Pair(layout, this, keepFormatting_, 1056, "excel.1056", plainData_, 1057, "excel.1057",
       options.keepFormatting);
  // The formatting choice is hidden rather than left out. Its buttons still hold the initial
  // value, so accept() can read them in both modes and a CSV run hands keepFormatting back
  // unchanged.
  if (csvMode) {
    formatLabel->hide();
    keepFormatting_->hide();
    plainData_->hide();
  }
  layout->addSpacing(6);
  applyAll_ = Named(new QCheckBox(applyText, this), 1058);
  // The box starts ticked whatever applyToAll holds; the field takes the box's state only on OK.
  applyAll_->setChecked(true);
  layout->addWidget(applyAll_);
  layout->addWidget(OkCancel(this));
}

// Runs on OK only. Besides filling the public fields it stores the table method in the settings,
// so that choice outlasts this dialog.
void ExcelOptionDialog::accept() {
  options.method = byBorders_->isChecked() ? kTablesByBorders : kTablesByDataStructure;
  options.tablesOnly = tablesOnly_->isChecked();
  options.oneSheet = oneSheet_->isChecked();
  options.keepFormatting = keepFormatting_->isChecked();
  applyToAll = applyAll_->isChecked();
  // New files start with the method chosen last.
  WriteSettingString(false, u"Table Detect Method", IntToWString(10, options.method));
  QDialog::accept();
}

// The three flags are copied into the boxes once, here. Changing the public fields afterwards does
// not move the boxes, and accept() would overwrite them.
EpubOptionDialog::EpubOptionDialog(bool blank, bool images, bool tables, QWidget* parent)
    : QDialog(parent), blankLine(blank), keepImages(images), tablesAsImages(tables) {
  setObjectName(IdName(292));
  setWindowTitle(Tr("epub.title"));
  auto* layout = new QVBoxLayout(this);
  blank_ = Named(new QCheckBox(Tr("epub.1178"), this), 1178);
  images_ = Named(new QCheckBox(Tr("epub.1179"), this), 1179);
  tables_ = Named(new QCheckBox(Tr("epub.1180"), this), 1180);
  applyAll_ = Named(new QCheckBox(Tr("epub.1058"), this), 1058);
  blank_->setChecked(blankLine);
  images_->setChecked(keepImages);
  tables_->setChecked(tablesAsImages);
  applyAll_->setChecked(true);
  for (QWidget* w : {static_cast<QWidget*>(blank_), static_cast<QWidget*>(images_),
                     static_cast<QWidget*>(tables_), static_cast<QWidget*>(applyAll_)}) {
    layout->addWidget(w);
  }
  layout->addWidget(OkCancel(this));
}

// The fields must be filled before QDialog::accept(), which ends the dialog and lets the caller go
// on to read them.
void EpubOptionDialog::accept() {
  applyToAll = applyAll_->isChecked();
  blankLine = blank_->isChecked();
  keepImages = images_->isChecked();
  tablesAsImages = tables_->isChecked();
  QDialog::accept();
}

int ImageOptionDialog::DpiToPercent(int dpi) { return (dpi * 100 + 48) / 96; }
int ImageOptionDialog::PercentToDpi(int percent) { return (percent * 96 + 50) / 100; }

ImageOptionDialog::ImageOptionDialog(int initialDpi, QWidget* parent)
    : QDialog(parent), dpi(initialDpi) {
  setObjectName(IdName(213));
  setWindowTitle(Tr("image.title"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Tr("image.label"), this));
  auto* row = new QHBoxLayout;
  slider_ = Named(new QSlider(Qt::Horizontal, this), 1097);
  // The range must be set before the value, because a new slider ends at 99 and would cut a larger
  // percentage down. Values outside the range are moved to its nearest end, so the slider covers
  // 48 to 384 dpi.
  slider_->setRange(50, 400);
  slider_->setValue(DpiToPercent(dpi));
  slider_->setMinimumWidth(220);
  percent_ = Named(new QLabel(this), 1100);
  percent_->setMinimumWidth(40);
  auto showPercent = [this](int value) { percent_->setText(QString::number(value) + u'%'); };
  // The slider already has its value and nothing is connected yet, so the label has to be filled
  // once by hand.
  showPercent(slider_->value());
  connect(slider_, &QSlider::valueChanged, this, showPercent);
  row->addWidget(slider_);
  row->addWidget(percent_);
  layout->addLayout(row);
  applyAll_ = Named(new QCheckBox(Tr("image.1098"), this), 1098);
  applyAll_->setChecked(true);
  layout->addWidget(applyAll_);
  layout->addWidget(OkCancel(this));
}

// The result is taken from the slider's whole percentage: 150 % gives (14400 + 50) / 100 = 144
// dpi.
void ImageOptionDialog::accept() {
  applyToAll = applyAll_->isChecked();
  dpi = PercentToDpi(slider_->value());
  QDialog::accept();
}

TextOptionDialog::TextOptionDialog(bool pageNumbers, bool all, QWidget* parent)
    : QDialog(parent), showPageNumber(pageNumbers), applyToAll(all) {
  setObjectName(IdName(239));
  setWindowTitle(Tr("text.title"));
  auto* layout = new QVBoxLayout(this);
  auto* numbers = Named(new QCheckBox(Tr("text.1115"), this), 1115);
  auto* applyAll = Named(new QCheckBox(Tr("text.1116"), this), 1116);
  numbers->setChecked(showPageNumber);
  applyAll->setChecked(applyToAll);
  // There is no accept() override here: the fields follow the boxes at once, which is why the
  // boxes can be local variables. The dialog owns them as their parent.
  connect(numbers, &QCheckBox::toggled, this, [this](bool on) { showPageNumber = on; });
  connect(applyAll, &QCheckBox::toggled, this, [this](bool on) { applyToAll = on; });
  layout->addWidget(numbers);
  layout->addWidget(applyAll);
  layout->addWidget(OkCancel(this));
}

OcrOptionDialog::OcrOptionDialog(bool on, bool all, int language, UiServices& ui, QWidget* parent)
    : QDialog(parent), ocr(on), applyToAll(all), languageIndex(language) {
  setObjectName(IdName(216));
  setWindowTitle(Tr("ocr.title"));
  auto* layout = new QVBoxLayout(this);
  auto* perform = Named(new QCheckBox(Tr("ocr.1101"), this), 1101);
  auto* applyAll = Named(new QCheckBox(Tr("ocr.1102"), this), 1102);
  languages_ = Named(new QComboBox(this), 1103);
  // The position in the list is also the number in the text key, so languageIndex 3 stands for
  // "ocr.lang.3". Reordering the entries would change the meaning of indexes held elsewhere.
  for (int i = 0; i < 10; ++i) languages_->addItem(Tr(("ocr.lang." + std::to_string(i)).c_str()));
  // An index outside 0 to 9 selects entry 1.
  languages_->setCurrentIndex(languageIndex >= 0 && languageIndex < 10 ? languageIndex : 1);
  // Set by hand because the handler that ties the list to the check box is connected only further
  // down.
  languages_->setEnabled(ocr);
  perform->setChecked(ocr);
  applyAll->setChecked(applyToAll);
  // Switching recognition off only greys the list out. Its selection and languageIndex stay, so
  // switching it on again brings the same language back.
  connect(perform, &QCheckBox::toggled, this, [this](bool checked) {
    ocr = checked;
    languages_->setEnabled(checked);
  });
  connect(applyAll, &QCheckBox::toggled, this, [this](bool checked) { applyToAll = checked; });
  connect(languages_, &QComboBox::currentIndexChanged, this,
          [this](int index) { languageIndex = index; });
  layout->addWidget(perform);
  layout->addWidget(languages_);
  layout->addWidget(applyAll);
  // The bold tags make the label rich text, so the translated text is escaped to keep characters
  // such as & or < from being read as markup.
  auto* tips = Named(
      new QLabel(QStringLiteral("<b>%1</b>").arg(Tr("ocr.1105").toHtmlEscaped()), this), 1105);
  layout->addWidget(tips);
  // The loop number serves as both the control's number and the end of its text key, so the tips
  // need consecutive numbers in both.
  for (int id = 1106; id <= 1109; ++id) {
    auto* tip = Named(
        new QLabel(QStringLiteral("• ") + Tr(("ocr." + std::to_string(id)).c_str()), this), id);
    tip->setWordWrap(true);
    tip->setFixedWidth(400);
    // Reserves the height of all wrapped lines at the fixed width. Word wrap has to be on before
    // this, since the height depends on how the text breaks.
    tip->setMinimumHeight(tip->heightForWidth(400));
    layout->addWidget(tip);
  }
  auto* more = Named(new QPushButton(Tr(441) + QStringLiteral("..."), this), 1110);
  more->setFlat(true);
  more->setStyleSheet(
      QStringLiteral("color: #0000ff; text-decoration: underline; text-align: left;"));
  more->setCursor(Qt::PointingHandCursor);
  // The handler keeps a reference to ui, which must therefore outlive the dialog.
  connect(more, &QPushButton::clicked, this,
          [&ui] { ui.OpenUrl(WebPageUrl(WebPage::kOcrAccuracy)); });
  layout->addWidget(more);
  layout->addWidget(OkCancel(this));
  setMinimumWidth(420);
}

FontSettingDialog::FontSettingDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(IdName(285));
  setWindowTitle(Tr("font.title"));
  auto* layout = new QVBoxLayout(this);
  auto* fonts = Named(new QFontComboBox(this), 1158);
  layout->addWidget(fonts);
  auto* sample = Named(new QLabel(QStringLiteral("AaBbCc 123"), this), 1159);
  layout->addWidget(sample);
  layout->addWidget(OkCancel(this));
}
