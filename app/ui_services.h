#pragma once
// Everything the window asks of the desktop: file and folder choosers, message boxes, running
// a modal dialog, opening an address, and starting the program again. Tests hand the window
// a fake so that nothing waits for a person.
#include <QString>
#include <QStringList>
#include <QUrl>

class QDialog;
class QWidget;

class UiServices {
 public:
  enum Answer { kOk, kCancel };

  virtual ~UiServices() = default;
  // Several PDF files to import; empty when the user cancelled.
  virtual QStringList ChooseOpenFiles(QWidget* parent, const QString& filter) = 0;
  // A folder; empty when the user cancelled.
  virtual QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) = 0;
  virtual Answer ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                             bool okCancel) = 0;
  // Runs the dialog modally; kOk when it was accepted.
  virtual Answer RunDialog(QDialog& dialog) = 0;
  // The one opener of addresses: http, https and mailto, and file only for the shipped help
  // pages (MayOpenAddress). False when the address is refused or nothing could open it.
  virtual bool OpenUrl(const QUrl& url) = 0;
  // Opens a file or folder of the user's (a converted file, the output folder) with the
  // desktop's program for it. By default handed to OpenUrl as a file address.
  virtual bool OpenPath(const QString& path) { return OpenUrl(QUrl::fromLocalFile(path)); }
  // Starts a new instance of the program (after a language change) with these arguments.
  virtual void Restart(const QStringList& arguments) = 0;
};

// The real desktop.
class DesktopUiServices final : public UiServices {
 public:
  QStringList ChooseOpenFiles(QWidget* parent, const QString& filter) override;
  QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) override;
  Answer ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                     bool okCancel) override;
  Answer RunDialog(QDialog& dialog) override;
  bool OpenUrl(const QUrl& url) override;
  bool OpenPath(const QString& path) override;
  void Restart(const QStringList& arguments) override;
};
