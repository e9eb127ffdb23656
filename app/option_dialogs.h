#pragma once
// The small option dialogs of the output formats. The caller sets the public fields from the
// file's entry, runs the dialog, and after OK copies them back (to every file when applyToAll).
// Every control carries its number as its object name.
#include <QDialog>

#include "app/core/file_entry.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;
class UiServices;

// Excel and CSV options (CSV mode: "CSV" in place of "Excel", no formatting choice).
class ExcelOptionDialog final : public QDialog {
  Q_OBJECT
 public:
  ExcelOptionDialog(bool csvMode, const SheetOptions& options, QWidget* parent = nullptr);
  void accept() override;

  bool csvMode;
  bool applyToAll = true;
  SheetOptions options;

 private:
  QRadioButton* byBorders_;
  QRadioButton* byStructure_;
  QRadioButton* allContent_;
  QRadioButton* tablesOnly_;
  QRadioButton* oneSheet_;
  QRadioButton* manySheets_;
  QRadioButton* keepFormatting_;
  QRadioButton* plainData_;
  QCheckBox* applyAll_;
};

class EpubOptionDialog final : public QDialog {
  Q_OBJECT
 public:
  EpubOptionDialog(bool blankLine, bool keepImages, bool tablesAsImages, QWidget* parent = nullptr);
  void accept() override;

  bool blankLine;
  bool keepImages;
  bool tablesAsImages;
  bool applyToAll = true;

 private:
  QCheckBox* blank_;
  QCheckBox* images_;
  QCheckBox* tables_;
  QCheckBox* applyAll_;
};

// Page-picture resolution as a percentage of 96 dpi, 50 % to 400 %.
class ImageOptionDialog final : public QDialog {
  Q_OBJECT
 public:
  ImageOptionDialog(int dpi, QWidget* parent = nullptr);
  void accept() override;

  // Rounded to nearest both ways, so confirming without a change keeps the resolution.
  static int DpiToPercent(int dpi);
  static int PercentToDpi(int percent);

  int dpi;
  bool applyToAll = true;

 private:
  QSlider* slider_;
  QLabel* percent_;
  QCheckBox* applyAll_;
};

class TextOptionDialog final : public QDialog {
  Q_OBJECT
 public:
  TextOptionDialog(bool showPageNumber, bool applyToAll, QWidget* parent = nullptr);

  bool showPageNumber;
  bool applyToAll;
};

class OcrOptionDialog final : public QDialog {
  Q_OBJECT
 public:
  OcrOptionDialog(bool ocr, bool applyToAll, int languageIndex, UiServices& ui,
                  QWidget* parent = nullptr);

  bool ocr;
  bool applyToAll;
  int languageIndex;

 private:
  QComboBox* languages_;
};

// A font choice whose result nobody reads yet.
class FontSettingDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit FontSettingDialog(QWidget* parent = nullptr);
};
