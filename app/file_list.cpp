/*
 * Shows the files to convert in five columns (number with file or lock image, name, size, pages,
 * status) and turns clicks, keys and the context menu into signals. What a row means beyond its
 * text is kept as item data on its cells; colours, tooltips and the cursor are worked out from
 * that data and the status text. AddRow, SetCell and SetStatusNote pass a changed status through
 * StyleStatusCell, which ends in FitColumns because the status text decides how much width the
 * name column gives up. ListNotify carries a row and a column-like number; selections made by keys
 * or by SelectOnly are reported with 3.
 */
#include "app/file_list.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolTip>
#include <algorithm>

#include "app/artwork.h"
#include "app/control_ids.h"
#include "app/string_table.h"

namespace {
// Item data roles: the image is kept on the cell of column 0, the missing mark on the cell of
// column 1.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kMissingRole = Qt::UserRole + 2;
constexpr QColor kMissingText(0xc0, 0x20, 0x20);
constexpr QColor kListText(0x41, 0x41, 0x41);
// Shares of columns 0 to 4. They add up to 99; FitColumns gives the status column whatever is left
// over.
constexpr double kColumnPercent[] = {12, 30, 16.5, 12.5, 28};
// A Status cell wider than its share ("Failed: folder is read-only") widens its column up to this
// share of the list, taken from the file name column, so the short cause reads whole.
constexpr double kWidestStatusPercent = 48;
// The file name column keeps at least this share, enough for a short name's start.
constexpr double kNarrowestNamePercent = 14;
// Room beside a cell's text for its margins.
constexpr int kCellTextPadding = 12;
}  // namespace

FileListView::FileListView(QWidget* parent) : QTableWidget(0, 5, parent) {
  setObjectName(IdName(kIdFileList));
  setHorizontalHeaderLabels({Tr(508), Tr(509), Tr(512), Tr(510), Tr(511)});
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(26);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  setIconSize(QSize(24, 24));
  // Without tracking, moves with no button held would not reach mouseMoveEvent, and the hand
  // cursor would not follow the pointer.
  setMouseTracking(true);
  setAcceptDrops(false);  // drops go on to the window, which imports them
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  setFont(font);
  QPalette p = palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, QColor(0x41, 0x41, 0x41));
  setPalette(p);
  // Reports the topmost selected row with the clicked column: with rows 2 to 5 selected, a click
  // that keeps them selected reports row 2. When the click leaves nothing selected, the clicked
  // row itself is reported.
  connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
    const QList<int> selected = SelectedRows();
    const int target = selected.isEmpty() ? row : selected.front();
    if (target >= 0) emit ListNotify(target, column);
  });
  FitColumns();
}

// Measures each status text in its cell's own font, so StyleStatusCell must set the font before
// the columns are fitted. An empty list gives just the padding.
int FileListView::WidestStatusText() const {
  int widest = 0;
  for (int row = 0; row < rowCount(); ++row) {
    if (const QTableWidgetItem* cell = item(row, 4))
      widest = std::max(widest, QFontMetrics(cell->font()).horizontalAdvance(cell->text()));
  }
  return widest + kCellTextPadding;
}

void FileListView::FitColumns() {
  const int width = viewport()->width();
  const auto share = [width](double percent) { return static_cast<int>(width * percent / 100.0); };
  // What the Status column needs beyond its share comes out of the file name column.
  const int statusWanted = std::min(WidestStatusText(), share(kWidestStatusPercent));
  // At a width of 1000 the shares are 120, 300, 165, 125 and 280. A status text needing 400 takes
  // 120 from the name column, which keeps 180, and the status column ends up with the remaining
  // 410. A text needing 600 is first held to 480; the 200 it lacks is then cut to 160, so that the
  // name column keeps its 140.
  const int nameGives = std::clamp(statusWanted - share(kColumnPercent[4]), 0,
                                   share(kColumnPercent[1]) - share(kNarrowestNamePercent));
  int used = 0;
  for (int c = 0; c < 4; ++c) {
    setColumnWidth(c, share(kColumnPercent[c]) - (c == 1 ? nameGives : 0));
    used += columnWidth(c);
  }
  // The Status column takes the rest, so no bare header piece is left at the right end.
  setColumnWidth(4, std::max(static_cast<int>(width * kColumnPercent[4] / 100.0), width - used));
}

void FileListView::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  FitColumns();
}

int FileListView::AddRow(const QString& name, const QString& size, const QString& pages,
                         const QString& status, bool locked) {
  // Rows count from 0 while the number shown counts from 1. The cells must be in place before the
  // image and the style are set, as both calls do nothing on a missing cell.
  const int row = rowCount();
  insertRow(row);
  setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
  setItem(row, 1, new QTableWidgetItem(name));
  setItem(row, 2, new QTableWidgetItem(size));
  setItem(row, 3, new QTableWidgetItem(pages));
  setItem(row, 4, new QTableWidgetItem(status));
  SetRowImage(row, locked ? kImageLocked : kImageNormal);
  StyleStatusCell(row);
  return row;
}

void FileListView::SetRowImage(int row, RowImage image) {
  QTableWidgetItem* cell = item(row, 0);
  if (!cell) return;
  cell->setData(kImageRole, static_cast<int>(image));
  // Both icons are drawn once, on the first call, and shared by all rows of all lists.
  static const QIcon file(DrawFileImage());
  static const QIcon lock(DrawLockImage());
  cell->setIcon(image == kImageLocked ? lock : file);
}

FileListView::RowImage FileListView::GetRowImage(int row) const {
  const QTableWidgetItem* cell = item(row, 0);
  return cell ? static_cast<RowImage>(cell->data(kImageRole).toInt()) : kImageNormal;
}

void FileListView::SetCell(int row, int column, const QString& text) {
  if (QTableWidgetItem* cell = item(row, column)) cell->setText(text);
  // The underline, the colour and the column widths all depend on the status text, so a new text
  // needs a new style.
  if (column == 4) StyleStatusCell(row);
}

QString FileListView::CellText(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  return cell ? cell->text() : QString();
}

namespace {

// Where a Status cell keeps its note's kind and sentence.
constexpr int kNoteKindRole = Qt::UserRole + 1;
// These roles have the same numbers as kImageRole and kMissingRole. They do not clash because
// notes sit on column 4 and the others on columns 0 and 1; a further value on one of these cells
// needs a number not yet used there.
constexpr int kNoteTextRole = Qt::UserRole + 2;
constexpr int kNoteWarning = 1;
constexpr int kNoteError = 2;

}  // namespace

// The note is independent of the cell's text: a later SetCell keeps it, and its colour still wins
// over the link colour. Kind 0 with an empty sentence takes it away.
void FileListView::SetStatusNote(int row, int kind, const QString& sentence) {
  QTableWidgetItem* cell = item(row, 4);
  if (!cell) return;
  cell->setData(kNoteKindRole, kind);
  cell->setData(kNoteTextRole, sentence);
  StyleStatusCell(row);
}

int FileListView::StatusNoteKind(int row) const {
  const QTableWidgetItem* cell = item(row, 4);
  return cell ? cell->data(kNoteKindRole).toInt() : 0;
}

// Works out the whole look again from the text and the note, so it can be called after either
// changes and in any order. An error note wins over a warning, a warning over a link.
void FileListView::StyleStatusCell(int row) {
  QTableWidgetItem* cell = item(row, 4);
  if (!cell) return;
  const bool link = IsLinkText(cell->text());
  QFont font = this->font();
  font.setUnderline(link);
  cell->setFont(font);
  const int note = cell->data(kNoteKindRole).toInt();
  // A row that lost pages keeps its link but in the warning colour; a failed row is red.
  const QColor colour = note == kNoteError     ? QColor(0xc0, 0x00, 0x00)
                        : note == kNoteWarning ? QColor(0xb0, 0x60, 0x00)
                        : link                 ? QColor(0, 0, 0xff)
                                               : QColor(0x41, 0x41, 0x41);
  cell->setForeground(QBrush(colour));
  FitColumns();
}

void FileListView::SetRowMissing(int row, bool missing) {
  QTableWidgetItem* cell = item(row, 1);
  // A cell never marked reads as not missing, so unmarking such a row changes nothing.
  if (!cell || IsRowMissing(row) == missing) return;
  cell->setData(kMissingRole, missing);
  QFont font = this->font();
  font.setStrikeOut(missing);
  cell->setFont(font);
  cell->setForeground(QBrush(missing ? kMissingText : kListText));
}

bool FileListView::IsRowMissing(int row) const {
  const QTableWidgetItem* cell = item(row, 1);
  return cell && cell->data(kMissingRole).toBool();
}

void FileListView::Renumber() {
  for (int row = 0; row < rowCount(); ++row) SetCell(row, 0, QString::number(row + 1));
  FitColumns();  // rows were removed: the Status column may need less room
}

QList<int> FileListView::SelectedRows() const {
  QList<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.append(index.row());
  // The selection model promises no row order. Callers take front() as the topmost row, so
  // selecting row 5 and then adding row 2 must give 2, 5.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void FileListView::SelectOnly(int row) {
  if (row < 0 || row >= rowCount()) return;
  clearSelection();
  setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollToItem(item(row, 0));
  // Reported with 3, a column that has neither the lock image nor the output link.
  emit ListNotify(row, 3);
  setFocus();
}

// Works by exclusion: a text that is not a format word or a known state counts as a link. "docx"
// alone is a waiting row's format and no link, while "report.docx" is one. States are compared
// both in the interface language and in English.
bool FileListView::IsLinkText(const QString& text) {
  if (text.isEmpty()) return false;
  static const char* const kWords[] = {"docx",    "pptx",   "xlsx",         "csv", "txt",
                                       "epub",    "image",  "doc",          "rtf", "Waiting...",
                                       "Skipped", "Failed", "Converting..."};
  for (const char* word : kWords) {
    if (text == QLatin1String(word)) return false;
  }
  for (int number : {415, 416, 417, 418}) {
    if (text == Tr(number)) return false;
  }
  // "Failed: <cause>" and "Cancelled" are states too.
  for (const QString& failed : {Tr(418), QStringLiteral("Failed")}) {
    if (text.startsWith(failed + u':')) return false;
  }
  return text != Tr("status.cancelled") && text != QLatin1String("Cancelled");
}

QString FileListView::FitTooltip(const QString& text) {
  // A long text keeps its start and its end: 66 characters, three dots and the last 10 make 79, so
  // a file name's extension stays visible.
  if (text.size() > 80) return text.left(66) + QStringLiteral("...") + text.right(10);
  return text.left(79);
}

bool FileListView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    QString text;
    if (index.isValid() && index.column() == 0 && GetRowImage(index.row()) == kImageLocked) {
      text = Tr("list.locktip");
    } else if (index.isValid() && index.column() == 4 && outputNameOfRow) {
      text = outputNameOfRow(index.row());
    }
    // Shortened before the note is added, so that the cut falls on the output name and not on the
    // note.
    text = FitTooltip(text);
    // The sentence of a failed or incomplete conversion is shown whole: it names the cause.
    if (index.isValid() && index.column() == 4) {
      const QString note =
          item(index.row(), 4) ? item(index.row(), 4)->data(kNoteTextRole).toString() : QString();
      if (!note.isEmpty()) text = text.isEmpty() ? note : text + u'\n' + note;
    }
    // The source path is shown whole: its folder is what tells two files apart.
    if (index.isValid() && index.column() == 1 && sourcePathOfRow) {
      text = sourcePathOfRow(index.row());
      if (IsRowMissing(index.row())) text += u'\n' + Tr("list.missing");
    }
    if (text.isEmpty()) {
      // Takes away a tip still showing from another cell. The event counts as handled either way,
      // so the base class shows no tip of its own.
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), text, viewport());
    }
    return true;
  }
  return QTableWidget::viewportEvent(event);
}

void FileListView::mousePressEvent(QMouseEvent* event) {
  // A press that hits no row keeps the selection, so the list never loses its selected row.
  if (!indexAt(event->position().toPoint()).isValid() && rowCount() > 0) {
    setFocus();
    return;
  }
  QTableWidget::mousePressEvent(event);
}

void FileListView::mouseMoveEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  const bool hand =
      index.isValid() && ((index.column() == 4 && IsLinkText(CellText(index.row(), 4))) ||
                          (index.column() == 0 && GetRowImage(index.row()) == kImageLocked));
  viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // The base class sees only moves with a button held, which it needs for selecting by dragging;
  // other moves just set the cursor.
  if (event->buttons() != Qt::NoButton) QTableWidget::mouseMoveEvent(event);
}

void FileListView::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && !ctrl) {
    // With the pointer elsewhere (over the preview) the keys move the preview, not the rows.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
      emit PreviewKeyScroll(event->key() == Qt::Key_Down);
      return;
    }
    if (rowCount() == 0) return;
    // The step starts from the topmost selected row: with rows 2 to 4 selected, Down selects row 3
    // alone and Up row 1. With nothing selected, both keys go to row 0.
    const QList<int> selected = SelectedRows();
    int row;
    if (event->key() == Qt::Key_Down) {
      row = selected.isEmpty() ? 0 : selected.front() + 1;
    } else {
      row = selected.isEmpty() ? 0 : selected.front() - 1;
    }
    if (row < 0 || row >= rowCount()) return;  // at the ends nothing changes
    SelectOnly(row);
    return;
  }
  if (event->key() == Qt::Key_Delete && !SelectedRows().isEmpty()) {
    emit RemoveRequested();
    return;
  }
  if (event->key() == Qt::Key_A && ctrl) {
    selectAll();
    emit ListNotify(0, 3);
    return;
  }
  // Home, End, PageUp and PageDown move the current row; the selection, and with it the
  // preview, follows it.
  const int before = currentRow();
  QTableWidget::keyPressEvent(event);
  const bool extending = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  // The base class moves the row without sending ListNotify, so SelectOnly does it. With Shift or
  // Ctrl held it is left out, as it would reduce the selection to one row.
  if (!extending && currentRow() >= 0 && currentRow() != before) SelectOnly(currentRow());
}

void FileListView::contextMenuEvent(QContextMenuEvent* event) {
  const QList<int> selected = SelectedRows();
  if (selected.isEmpty() && rowCount() == 0) return;
  // Sent before the menu opens: 2 stands for several selected rows, -1 for a single one.
  if (selected.size() >= 2) {
    emit ListNotify(selected.front(), 2);
  } else if (selected.size() == 1) {
    emit ListNotify(selected.front(), -1);
  }
  QMenu menu(this);
  FillContextMenu(menu);
  QAction* chosen = menu.exec(event->globalPos());
  if (!chosen) return;
  // Commands are told apart by the number in the action's object name, which FillContextMenu sets;
  // an action without such a name reads as 0 and does nothing here.
  const int command = chosen->objectName().toInt();
  if (command == kCmdRemoveItem) {
    emit RemoveRequested();
  } else if (command == kCmdClearItems) {
    emit ClearRequested();
  } else if (command == kCmdInputPassword && !selected.isEmpty()) {
    // Sends the same signal as a click on column 0, where the lock image is.
    emit ListNotify(selected.front(), 0);
  }
}

void FileListView::FillContextMenu(QMenu& menu) {
  const QList<int> selected = SelectedRows();
  menu.setObjectName(IdName(129));
  menu.addAction(Tr("list.remove"))->setObjectName(IdName(kCmdRemoveItem));
  menu.addAction(Tr("list.clear"))->setObjectName(IdName(kCmdClearItems));
  QAction* password = menu.addAction(Tr("list.password"));
  password->setObjectName(IdName(kCmdInputPassword));
  // Enabled for exactly one selected row, and only when it is locked. The size test must come
  // first, since front() may not be called on an empty list.
  password->setEnabled(selected.size() == 1 && GetRowImage(selected.front()) == kImageLocked);
}
