#pragma once
// The password prompt, the one-time notices, the help dialogs and the about box. Links open
// through the window's UiServices.
#include <QDialog>
#include <QString>
#include <vector>

#include "foundation/wstring.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class UiServices;

class PasswordDialog final : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxLength = 259;
  explicit PasswordDialog(QWidget* parent = nullptr);
  // The typed text, at most kMaxLength characters.
  QString Password() const;

 private:
  QLineEdit* edit_;
};

// Shown after files that need a password were added.
class EncryptTipDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit EncryptTipDialog(QWidget* parent = nullptr);
  bool ShowAgain() const;

 private:
  QCheckBox* dontShow_;
};

// Before table structures are edited.
class ModifyTipsDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit ModifyTipsDialog(QWidget* parent = nullptr);
  bool DoNotShow() const;

 private:
  QCheckBox* dontShow_;
};

// How table and image areas work.
class GridTipsDialog final : public QDialog {
  Q_OBJECT
 public:
  GridTipsDialog(UiServices& ui, QWidget* parent = nullptr);
};

class FaqDialog final : public QDialog {
  Q_OBJECT
 public:
  FaqDialog(UiServices& ui, bool hideOnceNote = true, QWidget* parent = nullptr);
};

class AboutDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};
