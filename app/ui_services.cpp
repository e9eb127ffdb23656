/*
 * Puts the desktop's dialogs, address opening and process start behind one class, reducing dialog
 * results to kOk or kCancel. The modal calls return only when the user has answered.
 */
#include "app/ui_services.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include "app/address_policy.h"
#include "app/string_table.h"

QStringList DesktopUiServices::ChooseOpenFiles(QWidget* parent, const QString& filter) {
  // Cancelling gives an empty list.
  return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
}

QString DesktopUiServices::ChooseFolder(QWidget* parent, const QString& title,
                                        const QString& start) {
  return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
}

UiServices::Answer DesktopUiServices::ShowMessage(QWidget* parent, const QString& caption,
                                                  const QString& text, bool okCancel) {
  QMessageBox box(QMessageBox::NoIcon, caption, text,
                  okCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok, parent);
  // Replaces Qt's own button label with the text from the interface language's table.
  box.button(QMessageBox::Ok)->setText(Tr(407));
  if (okCancel) box.button(QMessageBox::Cancel)->setText(Tr(408));
  return box.exec() == QMessageBox::Ok ? kOk : kCancel;
}

UiServices::Answer DesktopUiServices::RunDialog(QDialog& dialog) {
  return dialog.exec() == QDialog::Accepted ? kOk : kCancel;
}

bool DesktopUiServices::OpenUrl(const QUrl& url) {
  // The policy is asked before the desktop sees the address; a refusal returns false, just as a
  // failed opening does.
  if (!MayOpenAddress(url, ShippedHelpFolder())) return false;
  return QDesktopServices::openUrl(url);
}

bool DesktopUiServices::OpenPath(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopUiServices::Restart(const QStringList& arguments) {
  // The new process is independent and outlives this one, which nothing here ends.
  QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
}
