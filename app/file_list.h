#pragma once
// The main window's list of imported files: five columns (number with its image, file name,
// size, pages, status), a lock image on rows that need a password, and the output name of a
// converted row drawn as a link. It reports clicks and selections to the window through
// ListNotify(row, code): code 0..4 a click on that column, 3 also a selection by keys or by the
// window, 2 / -1 the context menu on several rows / one row. Up and Down with the pointer outside
// the list scroll the preview instead (PreviewKeyScroll); Delete asks to remove the selection.
#include <QTableWidget>
#include <functional>

class QMenu;

class FileListView final : public QTableWidget {
  Q_OBJECT
 public:
  enum RowImage { kImageNormal = 0, kImageUnlocked = 1, kImageLocked = 2 };

  explicit FileListView(QWidget* parent = nullptr);

  // Appends a row; returns its index.
  int AddRow(const QString& name, const QString& size, const QString& pages, const QString& status,
             bool locked);
  void SetRowImage(int row, RowImage image);
  RowImage GetRowImage(int row) const;
  void SetCell(int row, int column, const QString& text);
  // The note of a row's conversion: 0 none, 1 a warning, 2 an error (RowNoteKind's order). The
  // Status cell takes a warning or error colour and shows the sentence in its tooltip.
  void SetStatusNote(int row, int kind, const QString& sentence);
  int StatusNoteKind(int row) const;
  QString CellText(int row, int column) const;
  // Rewrites column 0 as 1, 2, 3, ...
  void Renumber();
  // Selected rows in list order.
  QList<int> SelectedRows() const;
  // Makes the row the only selected one, focused, in view; sends ListNotify(row, 3).
  void SelectOnly(int row);

  // Adds Remove, Clear and Input Password (enabled for one locked row) to the menu.
  void FillContextMenu(QMenu& menu);

  // The full output name shown as a Status tooltip; set by the window.
  std::function<QString(int row)> outputNameOfRow;
  // The full source path shown as the file name's tooltip, so two files of the same name from
  // different folders can be told apart; set by the window.
  std::function<QString(int row)> sourcePathOfRow;

  // A row whose file has gone from the disk since it was added: its name is drawn struck out
  // in red and its tooltip says so.
  void SetRowMissing(int row, bool missing);
  bool IsRowMissing(int row) const;

  // A Status text that is the name of a converted file (neither a format word nor a state).
  static bool IsLinkText(const QString& text);
  // A tooltip text cut to what the tooltip holds: longer than 80 characters gives the first
  // 66, "..." and the last 10; otherwise at most 79.
  static QString FitTooltip(const QString& text);

 signals:
  void ListNotify(int row, int code);
  void RemoveRequested();
  // Up (false) or Down (true) pressed while the pointer is outside the list.
  void PreviewKeyScroll(bool down);
  void ClearRequested();

 protected:
  bool viewportEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void StyleStatusCell(int row);
  void FitColumns();
  // The width the widest Status cell's text needs, with its margins.
  int WidestStatusText() const;
};
