// The main window's side of the preview: building the pane with its pictures and texts, the page
// row's and toolbar's page commands, and table detection over all pages of the selected file.
#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include "app/artwork_preview.h"
#include "app/artwork_update.h"
#include "app/control_ids.h"
#include "app/detect_tables_dialog.h"
#include "app/file_list.h"
#include "app/main_window.h"
#include "app/pdf_preview.h"
#include "app/preview_pane.h"
#include "app/preview_scroll_bar.h"
#include "app/string_table.h"
#include "app/ui_language.h"
#include "app/ui_services.h"
#include "app/web_pages.h"

// Sets previewPane_ and preview_, which ConnectPreviewCommands uses without a null test, so this
// has to run before it.
void MainWindow::BuildPreviewPane() {
  WelcomeContent content;
  content.text = [](int number) { return Tr(number); };
  const int language = CurrentUiLanguage();
  // Languages 2052 and 1028 take the face from UiFaceName, the others a fixed one. Both results
  // pass through fromLatin1, so a face name with characters outside Latin-1 would come out
  // garbled.
  content.fontFace = QString::fromLatin1(language == 2052 || language == 1028 ? UiFaceName(language)
                                                                              : "Liberation Sans");
  content.makerLogo = DrawMakerLogo();
  content.productLogo = DrawProductLogo();
  content.passwordNotice = DrawPasswordNotice();
  content.helpUrl = WebPageUrl(WebPage::kSupport);
  content.productsUrl = WebPageUrl(WebPage::kProduct);
  content.advertClose = AdvertCloseButton();
  // The pane gets a function instead of an entry, so each call asks for the selection of that
  // moment.
  previewPane_ = new PreviewPane(
      this, content, [this] { return FirstSelectedEntry(); }, previews_, pageNumber_);
  preview_ = previewPane_->Preview();
  Keep(preview_, kIdPreview);
  Keep(previewPane_->VerticalBar(), kIdVScroll);
  Keep(previewPane_->HorizontalBar(), kIdHScroll);
}

void MainWindow::ConnectPreviewCommands() {
  PreviewPane* pane = previewPane_;
  // The cast is unchecked: an id passed here must belong to a QAbstractButton that already exists.
  // With the window as context object, Qt drops the connection when the window goes.
  const auto onClick = [this](int id, auto handler) {
    connect(static_cast<QAbstractButton*>(Control(id)), &QAbstractButton::clicked, this, handler);
  };
  // -2 and -1 are commands, not page numbers. The page box below hands its typed number to the
  // same method.
  onClick(kIdPrev, [pane] { pane->GoToPage(-2); });
  onClick(kIdNext, [pane] { pane->GoToPage(-1); });
  onClick(kIdZoomIn, [pane] { pane->ZoomBy(PreviewPane::kZoomStep); });
  onClick(kIdZoomOut, [pane] { pane->ZoomBy(-PreviewPane::kZoomStep); });
  onClick(kIdFitWidth, [pane] { pane->FitWidth(); });
  onClick(kIdFitPage, [pane] { pane->FitPage(); });
  // A percent of zero or less empties the label; 125 shows as "125%".
  connect(pane, &PreviewPane::zoomShown, this, [this](int percent) {
    zoomLevel_->setText(percent > 0 ? QString::number(percent) + u'%' : QString());
  });
  // Ctrl+plus and Ctrl+minus zoom about the view's centre, wherever the focus is in the window.
  const auto zoomKeys = [this, pane](const QList<QKeySequence>& keys, float step) {
    for (const QKeySequence& key : keys) {
      connect(new QShortcut(key, this), &QShortcut::activated, this,
              [pane, step] { pane->ZoomByAbout(step, pane->ViewCentre()); });
    }
  };
  // On many keyboards plus is Shift and the equals key, so Ctrl with the bare equals key zooms in
  // too.
  zoomKeys({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
           PreviewPane::kZoomStep);
  zoomKeys({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, -PreviewPane::kZoomStep);
  onClick(kIdRotateLeft, [pane] { pane->RotateCurrentPage(true); });
  onClick(kIdRotateRight, [pane] { pane->RotateCurrentPage(false); });
  // The page box moves the view when it loses the focus; text that is no number goes to page 1.
  connect(pageNumber_, &QLineEdit::editingFinished, this,
          [this, pane] { pane->GoToPage(pageNumber_->text().toInt()); });
  CPDFPreview* preview = pane->Preview();
  preview->focusOnPress = fileList_;
  // These hooks read the window's state when the preview calls them, so later list changes count
  // without connecting again.
  preview->canOpenMenu = [this] { return !listEmpty_ && !noUnlockedRow_; };
  // With nothing selected the entry is null, and the answer is false before Options() is reached.
  preview->menuHasRotation = [this] {
    CFileEntry* entry = FirstSelectedEntry();
    return entry && entry->Options().ocr;
  };
  preview->openUrl = [this](const QUrl& url) { ui_.OpenUrl(url); };
  ConnectAreaTool();
}

// Returns without any message unless the selected entry is usable and has a preview session.
void MainWindow::DetectTablesOnAllPages() {
  CFileEntry* entry = FirstSelectedEntry();
  if (!entry || !entry->IsUsable()) return;
  PreviewSession* session = previews_.Find(entry);
  if (!session) return;
  CPDFPreview* preview = previewPane_->Preview();
  preview->ResetAreaTool();
  // The dialog is a local object working on the entry's edits. It runs only when Start returns
  // true, while the preview is repainted in both cases.
  CDlgDetectTable dialog(
      entry->Edits(), *session, [](int number) { return Tr(number); }, this);
  if (dialog.Start()) ui_.RunDialog(dialog);
  preview->repaint();
}
