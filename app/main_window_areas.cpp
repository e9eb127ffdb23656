// The main window's side of area marking: the area layer on the preview, the area buttons of the
// toolbar band (five mode buttons that latch like one radio group, merge, split, delete, clear
// and recognise), the area commands of the preview's context menu, the analyses of one or all
// areas, and the template dialogs. The tool's border method and read-only flags follow the
// control states each time the window works them out.
#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

#include "app/area_commands.h"
#include "app/area_layer.h"
#include "app/control_ids.h"
#include "app/detect_tables_dialog.h"
#include "app/main_window.h"
#include "app/pdf_preview.h"
#include "app/preview_pane.h"
#include "app/string_table.h"
#include "app/ui_services.h"
#include "foundation/settings.h"

namespace {

// Ties a toolbar button to the mode it latches. ConnectAreaTool and SetAreaMode both walk the
// table below, so a mode without a row there has no button to press, and setting it leaves all the
// listed buttons unchecked.
struct ModeButton {
  int id;
  AreaToolMode mode;
};
constexpr ModeButton kModeButtons[] = {
    {kIdDrawTable, AreaToolMode::kEditTable},   {kIdDrawImage, AreaToolMode::kMarkImage},
    {kIdAddHoriLine, AreaToolMode::kAddRow},    {kIdAddVertLine, AreaToolMode::kAddColumn},
    {kIdDeleteLine, AreaToolMode::kRemoveLine},
};

// Translates the tool's button names into control numbers for the enable and show callbacks in
// ConnectAreaTool. There is no default case, so a compiler that checks switches can point out a
// new enumerator without a number. A value outside the enumeration gives 0, and the callbacks skip
// a number for which Control finds no widget.
int AreaButtonId(AreaButton button) {
  switch (button) {
    case AreaButton::kDeleteGrid: return kIdDeleteGrid;
    case AreaButton::kRecognizeTable: return kIdRecognizeTable;
    case AreaButton::kRotateLeft: return kIdRotateLeft;
    case AreaButton::kRotateRight: return kIdRotateRight;
    case AreaButton::kDrawTable: return kIdDrawTable;
    case AreaButton::kAddHoriLine: return kIdAddHoriLine;
    case AreaButton::kAddVertLine: return kIdAddVertLine;
    case AreaButton::kDeleteLine: return kIdDeleteLine;
    case AreaButton::kDrawImage: return kIdDrawImage;
    case AreaButton::kMergeCells: return kIdMergeCells;
    case AreaButton::kSplitCells: return kIdSplitCells;
  }
  return 0;
}

// The mode a context menu command latches, or none.
bool ModeOfCommand(int command, AreaToolMode& mode) {
  // `mode` is written only when the result is true; on false the caller's value stays as it was.
  switch (command) {
    case kCmdEditTableArea: mode = AreaToolMode::kEditTable; return true;
    case kCmdMarkImageArea: mode = AreaToolMode::kMarkImage; return true;
    case kCmdAddHoriLine: mode = AreaToolMode::kAddRow; return true;
    case kCmdAddVertLine: mode = AreaToolMode::kAddColumn; return true;
    case kCmdRemoveTableLine: mode = AreaToolMode::kRemoveLine; return true;
    default: return false;
  }
}

// The page's size in points as it lies unturned; empty without an opened preview.
RectF UnturnedPageBox(const CFileEntry& entry, PreviewSession* session, int page) {
  // Without a session the page size is unknown, so the box is empty; LoadAreaTemplate may pass a
  // null session here.
  if (!session) return {};
  const PagePoint size = session->Stack().GetPageSize(page);
  const int rotation = entry.Edits().Rotation(page);
  // The stack reports the size as the page is shown, so a quarter turn swaps the sides back. A
  // page shown as 842 by 595 with rotation 90 gives a box 595 wide and 842 high; at 0 or 180 the
  // sides stay as reported.
  const bool aside = rotation == 90 || rotation == 270;
  return RectF{0, 0, aside ? size.y : size.x, aside ? size.x : size.y};
}

// Detects the tables of one page at once and swaps them in; a page that cannot be built keeps
// its areas.
void DetectTablesOnPage(CFileEntry& entry, PreviewSession& session, int page) {
  // Page numbers start at 1. The check also covers a page number worked out from a scroll position
  // that lies on no page.
  if (page < 1 || page > entry.PageCount() || !entry.IsUsable()) return;
  if (std::optional<PageAreas> tables = session.DetectTables(page))
    entry.Edits().ReplaceTableAreas(page, std::move(*tables));
}

}  // namespace

// Creates the area layer, wires it to the window and the toolbar, and hands it to the preview. The
// area buttons must already be built and filed for Control(id), since their pointers are used here
// without a null check, and previewPane_ must exist.
void MainWindow::ConnectAreaTool() {
  CPDFPreview* preview = previewPane_->Preview();
  auto layer = std::make_unique<AreaPreviewLayer>(
      *preview, [this] { return FirstSelectedEntry(); }, ui_, this);
  // The plain pointer is taken before the layer is moved into the preview, which owns it from then
  // on. AreaTool and the command handlers reach the layer through this pointer.
  areaLayer_ = layer.get();
  MainWindowAreaHost& host = layer->Host();
  // The session is looked up at each call, so the callback holds no pointer to a session that may
  // since have been closed. It answers false, without analysing, when the file has no session, is
  // not usable, or the area's page lies outside 1 to PageCount.
  host.SetAnalysis([this](CFileEntry& entry, CPageArea& area, AreaAnalysis analysis) {
    PreviewSession* session = previews_.Find(&entry);
    const bool onItsPage = area.page >= 1 && area.page <= entry.PageCount();
    return session && onItsPage && entry.IsUsable() && session->AnalyzeTableArea(area, analysis);
  });
  host.SetButtonCallbacks(
      [this](AreaButton button, bool enabled) {
        if (QWidget* control = Control(AreaButtonId(button))) control->setEnabled(enabled);
      },
      [this](AreaButton button, bool shown) {
        if (QWidget* control = Control(AreaButtonId(button))) control->setVisible(shown);
      });
  layer->Tool().SetShowTips(ShowModifyTipsWanted());
  preview->SetAreaLayer(std::move(layer));

  const auto onClick = [this](int id, auto handler) {
    connect(static_cast<QAbstractButton*>(Control(id)), &QAbstractButton::clicked, this, handler);
  };
  // Being checkable, a button flips its own state on a click before the handler runs. SetAreaMode
  // then sets all five again, so a click on the latched button checks it again instead of leaving
  // no mode shown.
  for (const ModeButton& button : kModeButtons) {
    static_cast<QAbstractButton*>(Control(button.id))->setCheckable(true);
    onClick(button.id, [this, mode = button.mode] { SetAreaMode(mode); });
  }
  onClick(kIdMergeCells, [this] { OnAreaCommand(kCmdMergeCells); });
  onClick(kIdSplitCells, [this] { OnAreaCommand(kCmdSplitCell); });
  onClick(kIdDeleteGrid, [this] { OnAreaCommand(kCmdRemoveSelectedArea); });
  onClick(kIdClearGrid, [this] { OnAreaCommand(kCmdRemoveAllAreas); });
  onClick(kIdRecognizeTable, [this] { OnAreaCommand(kCmdShowAreasCurrent); });
  connect(preview, &CPDFPreview::commandChosen, this, &MainWindow::OnAreaCommand);
  // After a wheel turn has scrolled the view under a held left button, the drag follows.
  connect(preview, &CPDFPreview::wheelTurned, this, [this, preview] {
    if (!(QApplication::mouseButtons() & Qt::LeftButton)) return;
    if (areaLayer_->TrackDrag(preview->mapFromGlobal(QCursor::pos()))) preview->repaint();
  });
  // Comes last because it needs both areaLayer_ and the checkable buttons; it makes the buttons
  // and the tool start in the same mode.
  SetAreaMode(AreaToolMode::kEditTable);
}

CAreaTool& MainWindow::AreaTool() { return areaLayer_->Tool(); }

// The single way to change the mode, used by the buttons, the context menu and the start-up code,
// which keeps buttons and tool in step. setChecked does not emit clicked, so the handlers
// connected in ConnectAreaTool do not call back into this method.
void MainWindow::SetAreaMode(AreaToolMode mode) {
  for (const ModeButton& button : kModeButtons) {
    auto* control = static_cast<QAbstractButton*>(Control(button.id));
    if (control->isChecked() != (button.mode == mode)) control->setChecked(button.mode == mode);
  }
  AreaTool().SetMode(mode);
  previewPane_->Preview()->setCursor(Qt::ArrowCursor);
}

void MainWindow::ApplyAreaToolStates(bool bordersTakeEffect, bool readOnly) {
  // The control states can be worked out before ConnectAreaTool has made the layer; AreaTool()
  // would then dereference a null pointer.
  if (areaLayer_ == nullptr) return;
  // Whatever changed the window's state may have changed the file or its areas: the tool starts
  // afresh.
  CAreaTool& tool = AreaTool();
  tool.Reset();
  previewPane_->Preview()->update();
  tool.SetBorderMethod(bordersTakeEffect);
  tool.UpdateButtons();
  tool.SetReadOnly(readOnly);
}

void MainWindow::DisableCellButtons() {
  Control(kIdMergeCells)->setEnabled(false);
  Control(kIdSplitCells)->setEnabled(false);
}

// Runs one area command from the context menu or a toolbar button. Cases that end in `break` reach
// the repaint at the bottom; cases that `return` either leave the page's areas alone or have been
// redrawn by the method they call. Mode commands are handled first and never reach the switch, and
// an unknown number does nothing.
void MainWindow::OnAreaCommand(int command) {
  CAreaTool& tool = AreaTool();
  MainWindowAreaHost& host = areaLayer_->Host();
  CPDFPreview* preview = previewPane_->Preview();
  AreaToolMode mode{};
  if (ModeOfCommand(command, mode)) {
    SetAreaMode(mode);
    return;
  }
  switch (command) {
    case kCmdEnableAutoDetect:
    case kCmdDisableAutoDetect:
      if (CFileEntry* entry = FirstSelectedEntry())
        entry->Options().autoDetect = command == kCmdEnableAutoDetect;
      return;
    case kCmdShowAreasCurrent: RecognizeTablesOnVisiblePage(); return;
    case kCmdShowAreasAll:
      DetectTablesOnAllPages();
      DisableCellButtons();
      return;
    case kCmdAnalyzeBorderSelected: AnalyzeSelectedArea(AreaAnalysis::kByBorders); break;
    case kCmdAnalyzeStructureSelected: AnalyzeSelectedArea(AreaAnalysis::kByDataStructure); break;
    case kCmdAnalyzeDataSelected: AnalyzeSelectedArea(AreaAnalysis::kByEachValue); break;
    case kCmdAnalyzeBorderAll: AnalyzeAllAreas(AreaAnalysis::kByBorders); break;
    case kCmdAnalyzeStructureAll: AnalyzeAllAreas(AreaAnalysis::kByDataStructure); break;
    case kCmdAnalyzeDataAll: AnalyzeAllAreas(AreaAnalysis::kByEachValue); break;
    // The row and column offsets and the page come from the layer's menu state, not from the
    // pointer's present position, which has moved on to the menu item by the time the command
    // runs.
    case kCmdApplyRow: host.ApplyRowToAllTableAreas(areaLayer_->MenuState().rowOffset); break;
    case kCmdApplyColumn:
      host.ApplyColumnToAllTableAreas(areaLayer_->MenuState().columnOffset);
      break;
    case kCmdApplyLayout: host.ApplyLayoutToAllPages(areaLayer_->MenuState().page); break;
    case kCmdSaveTemplateCurrent: SaveAreaTemplate(true); return;
    case kCmdSaveTemplateAll: SaveAreaTemplate(false); return;
    case kCmdLoadTemplateCurrent: LoadAreaTemplate(true); break;
    case kCmdLoadTemplateAll: LoadAreaTemplate(false); break;
    case kCmdSplitCell: tool.SplitSelectedCells(); break;
    case kCmdMergeCells: tool.MergeSelectedCells(); break;
    case kCmdRemoveSelectedArea: host.RemoveCurrentArea(); break;
    case kCmdRemoveAllAreas: host.ClearAreas(); break;
    default: return;
  }
  preview->repaint();
}

void MainWindow::RecognizeTablesOnVisiblePage() {
  CAreaTool& tool = AreaTool();
  CFileEntry* entry = areaLayer_->Host().UsableEntry();
  PreviewSession* session = entry != nullptr ? previews_.Find(entry) : nullptr;
  if (session != nullptr) {
    // The page is looked up from the height of the visible area, and DetectTablesOnPage refuses a
    // number outside the file.
    const int page = session->Stack().PageAtOffset(previewPane_->ViewRect().height());
    DetectTablesOnPage(*entry, *session, page);
    // Detection may have replaced the areas the tool was working on, so the tool is reset before
    // the page is painted again.
    tool.Reset();
    previewPane_->Preview()->repaint();
  }
  DisableCellButtons();
  // Asked for a usable file even when it has no preview session and nothing was detected.
  if (entry != nullptr && !tool.BorderMethod()) areaLayer_->Host().AskSwitchToBorderMethod();
}

void MainWindow::AnalyzeSelectedArea(AreaAnalysis analysis) {
  CAreaTool& tool = AreaTool();
  if (CPageArea* area = tool.CurrentArea()) areaLayer_->Host().AnalyzeTableArea(*area, analysis);
  // The analysis can change the area's grid, so a cell selection made on the old grid is dropped,
  // and merge and split, which work on selected cells, are disabled with it.
  tool.ForgetSelection();
  DisableCellButtons();
}

void MainWindow::AnalyzeAllAreas(AreaAnalysis analysis) {
  CFileEntry* entry = areaLayer_->Host().UsableEntry();
  if (entry == nullptr) return;
  PreviewSession* session = previews_.Find(entry);
  if (session == nullptr) return;
  CPDFPreview* preview = previewPane_->Preview();
  // Reset before the dialog starts to change the areas, so the tool does not enter the run with a
  // drag or selection from the old ones.
  preview->ResetAreaTool();
  CDlgDetectTable dialog(
      entry->Edits(), *session, [](int number) { return Tr(number); }, this);
  // The dialog is run only if the analysis started; otherwise it is destroyed unseen. The repaint
  // is left to OnAreaCommand.
  if (dialog.StartAnalysis(AreaAnalysisGrids(analysis))) ui_.RunDialog(dialog);
  AreaTool().ForgetSelection();
  DisableCellButtons();
}

QString MainWindow::AreaTemplateFolder() const {
  // Where the last template was saved or loaded, while that folder is there; else the output
  // folder, else Documents.
  const QString last = QString::fromStdU16String(ReadSettingString(kTemplateFolderSetting));
  // A remembered folder that has since been deleted or unmounted is passed over, not cleared, so
  // it counts again once it is back.
  if (!last.isEmpty() && QDir(last).exists()) return last;
  const QString folder = outputFolder_ ? outputFolder_->text() : QString();
  if (!folder.isEmpty() && QDir(folder).exists()) return folder;
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void MainWindow::RememberTemplateFolder(const QString& templatePath) {
  const QFileInfo file(templatePath);
  // Called after saving or loading whatever the outcome, so the file's presence on the disk
  // decides whether its folder is stored.
  if (!file.isFile()) return;  // nothing was saved or there was nothing to load
  WriteSettingString(false, kTemplateFolderSetting, file.absolutePath().toStdU16String());
}

QString MainWindow::ChooseTemplatePath(bool save, bool currentPage, const CFileEntry& entry) {
  if (chooseAreaTemplatePath) return chooseAreaTemplatePath(save, currentPage);
  QString start = AreaTemplateFolder();
  if (save) {
    // The file's own name without its ".pdf".
    const QString name = QString::fromStdU16String(entry.FileName());
    // "report.pdf" has 10 characters, so the first 6, "report", are proposed. The lower bound of 0
    // matters for names shorter than four characters: left() with a negative count would return
    // the whole name.
    start += u'/' + name.left(std::max<qsizetype>(0, name.size() - 4));
  }
  return ChooseAreaTemplatePath(this, save, currentPage, start);
}

void MainWindow::SaveAreaTemplate(bool currentPage) {
  CFileEntry* entry = areaLayer_->Host().UsableEntry();
  if (entry == nullptr) return;
  const QString path =
      WithAreaTemplateExtension(ChooseTemplatePath(true, currentPage, *entry), currentPage);
  if (path.isEmpty()) return;
  // -1 stands for all pages; otherwise the page is the one in the toolbar's page field. Text that
  // is not a number converts to 0.
  const int page = currentPage ? pageNumber_->text().toInt() : -1;
  SaveAreaTemplateOrWarn(ui_, this, *entry, path, page);
  RememberTemplateFolder(path);
}

void MainWindow::LoadAreaTemplate(bool currentPage) {
  CFileEntry* entry = areaLayer_->Host().UsableEntry();
  if (entry == nullptr) return;
  const QString path = ChooseTemplatePath(false, currentPage, *entry);
  if (path.isEmpty()) return;
  const int page = currentPage ? pageNumber_->text().toInt() : -1;
  CAreaTool& tool = AreaTool();
  PreviewSession* session = previews_.Find(entry);
  // Gives the loader the unturned size of whichever page it asks for. The lambda holds plain
  // pointers to the entry and session, so it must not be kept after this method returns.
  const PageBoxLookup boxOf = [entry, session](int n) {
    return UnturnedPageBox(*entry, session, n);
  };
  LoadAreaTemplateOrWarn(ui_, this, *entry, path, page, boxOf, tool);
  RememberTemplateFolder(path);
  if (!tool.BorderMethod()) areaLayer_->Host().AskSwitchToBorderMethod();
}
