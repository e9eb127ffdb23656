/*
 * Builds the area menu from a prepared state and carries out the small dialogs and settings around
 * marked areas. Menu items hold their command number as data and nothing is connected to them
 * here, so whoever shows the menu has to read the number and act on it. For templates, one
 * function asks for a path, one completes its extension, and two save or load and show a box on
 * failure. A changed choice goes both to the stored settings and to the CAreaTool passed in, so
 * that the two agree.
 */
#include "app/area_commands.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

#include "app/notice_dialogs.h"
#include "app/off_window_thread.h"
#include "app/string_table.h"
#include "foundation/settings.h"

namespace {

// One number serves twice, as the key of the text in Tr and as the action's data, so an item's
// text and its command cannot drift apart.
QAction* AddItem(QMenu* menu, AreaCommand command, bool enabled = true) {
  QAction* action = menu->addAction(Tr(static_cast<int>(command)));
  action->setData(static_cast<int>(command));
  action->setEnabled(enabled);
  return action;
}

void AddChecked(QMenu* menu, AreaCommand command, bool checked) {
  QAction* action = AddItem(menu, command);
  action->setCheckable(true);
  action->setChecked(checked);
}

// A submenu titled `key` with a "Selected area" or "Current page" item and an "All areas" or
// "All pages" item (each item's text is that of its command number).
void AddPair(QMenu* menu, const char* key, AreaCommand first, AreaCommand second,
             bool firstEnabled = true, bool secondEnabled = true) {
  QMenu* sub = menu->addMenu(Tr(key));
  AddItem(sub, first, firstEnabled);
  AddItem(sub, second, secondEnabled);
}

}  // namespace

void AddAreaContextMenuItems(QMenu& menu, const AreaContextMenu& state) {
  QMenu* detection = menu.addMenu(Tr("menu.272.detection"));
  AddChecked(detection, kCmdEnableAutoDetect, state.autoDetectChecked);
  AddChecked(detection, kCmdDisableAutoDetect, !state.autoDetectChecked);
  menu.addSeparator();
  AddPair(&menu, "menu.272.show", kCmdShowAreasCurrent, kCmdShowAreasAll);
  menu.addSeparator();
  // Gates just the first item of the pairs it is passed to: with no area selected, the item for
  // the selected area is grey while its "all" partner stays enabled.
  const bool selected = state.selectedAreaItems;
  AddPair(&menu, "menu.272.border", kCmdAnalyzeBorderSelected, kCmdAnalyzeBorderAll, selected);
  AddPair(&menu, "menu.272.structure", kCmdAnalyzeStructureSelected, kCmdAnalyzeStructureAll,
          selected);
  AddPair(&menu, "menu.272.individual", kCmdAnalyzeDataSelected, kCmdAnalyzeDataAll, selected);
  menu.addSeparator();
  AddItem(&menu, kCmdApplyRow, state.applyRow);
  AddItem(&menu, kCmdApplyColumn, state.applyColumn);
  AddItem(&menu, kCmdApplyLayout, state.applyLayout);
  AddPair(&menu, "menu.272.save", kCmdSaveTemplateCurrent, kCmdSaveTemplateAll,
          state.saveCurrentPage, state.saveAllPages);
  AddPair(&menu, "menu.272.load", kCmdLoadTemplateCurrent, kCmdLoadTemplateAll);
  menu.addSeparator();
  // The five items compare against one mode, so at most one is checked, and none in a mode that is
  // not listed.
  const AreaToolMode mode = state.checkedMode;
  AddChecked(&menu, kCmdEditTableArea, mode == AreaToolMode::kEditTable);
  AddChecked(&menu, kCmdMarkImageArea, mode == AreaToolMode::kMarkImage);
  AddChecked(&menu, kCmdAddHoriLine, mode == AreaToolMode::kAddRow);
  AddChecked(&menu, kCmdAddVertLine, mode == AreaToolMode::kAddColumn);
  AddChecked(&menu, kCmdRemoveTableLine, mode == AreaToolMode::kRemoveLine);
  menu.addSeparator();
  AddItem(&menu, kCmdSplitCell, state.splitCells);
  AddItem(&menu, kCmdMergeCells, state.mergeCells);
  menu.addSeparator();
  AddPair(&menu, "menu.272.remove", kCmdRemoveSelectedArea, kCmdRemoveAllAreas, selected);
}

// The menu belongs to `parent` and is deleted with it at the latest; with a null parent the caller
// has to delete it.
QMenu* BuildAreaContextMenu(QWidget* parent, const AreaContextMenu& state) {
  auto* menu = new QMenu(parent);
  AddAreaContextMenuItems(*menu, state);
  menu->addSeparator();
  AddItem(menu, kCmdZoomIn);
  AddItem(menu, kCmdZoomOut);
  return menu;
}

bool AreaBorderMethod(const CFileEntry& entry) {
  if (entry.Options().format == kFormatXlsx)
    return entry.Options().excel.method == kTablesByBorders;
  if (entry.Options().format == kFormatCsv) return entry.Options().csv.method == kTablesByBorders;
  return true;
}

// A null or unusable entry and other formats return before the setting and the tool are touched,
// so the stored default changes here only along with an entry.
bool SwitchToBorderMethod(CFileEntry* entry, CAreaTool& tool) {
  if (entry == nullptr || !entry->IsUsable()) return false;
  if (entry->Options().format == kFormatXlsx)
    entry->Options().excel.method = kTablesByBorders;
  else if (entry->Options().format == kFormatCsv)
    entry->Options().csv.method = kTablesByBorders;
  else
    return false;
  WriteSettingString(false, u"Table Detect Method", u"1");
  tool.SetBorderMethod(true);
  return true;
}

void AskSwitchToBorderMethod(UiServices& ui, QWidget* parent, CFileEntry* entry, CAreaTool& tool) {
  if (ui.ShowMessage(parent, Tr(419), Tr(434), true) == UiServices::kOk)
    SwitchToBorderMethod(entry, tool);
}

// A missing setting means the notice is wanted; any stored text, even "1", turns it off.
bool ShowModifyTipsWanted() { return ReadSettingString(u"Show Modify Tips").empty(); }

void ShowModifyTips(UiServices& ui, QWidget* parent, CAreaTool& tool) {
  ModifyTipsDialog dialog(parent);
  ui.RunDialog(dialog);
  if (!dialog.DoNotShow()) return;
  // The setting is for later reads by ShowModifyTipsWanted, the flag for the tool already running.
  WriteSettingString(false, u"Show Modify Tips", u"0");
  tool.SetShowTips(false);
}

bool SaveAreaTemplateOrWarn(UiServices& ui, QWidget* parent, CFileEntry& entry, const QString& path,
                            int page) {
  if (SaveEntryAreaTemplate(entry, path.toStdU16String(), page)) return true;
  ui.ShowMessage(parent, QStringLiteral("Error"), Tr("template.savefailed"), false);
  return false;
}

// The tool goes along so that it forgets areas the template replaces and is reset once the new
// ones are laid; after a refusal it is left alone.
bool LoadAreaTemplateOrWarn(UiServices& ui, QWidget* parent, CFileEntry& entry, const QString& path,
                            int page, const PageBoxLookup& boxOf, CAreaTool& tool) {
  const AreaTemplateProblem problem =
      LoadEntryAreaTemplate(entry, path.toStdU16String(), page, boxOf, &tool, RunOffWindowThread);
  if (problem == AreaTemplateProblem::kNone) return true;
  ui.ShowMessage(parent, Tr(419), Tr("template.refused"), false);
  return false;
}

namespace {

QString AreaTemplateExtension(bool currentPage) {
  return currentPage ? QStringLiteral(".vqsp") : QStringLiteral(".vqap");
}

}  // namespace

// Compared without case, so "a.VQSP" stays as it is for one page, while "a.vqap" becomes
// "a.vqap.vqsp"; the empty path of a cancelled dialog stays empty.
QString WithAreaTemplateExtension(const QString& path, bool currentPage) {
  const QString extension = AreaTemplateExtension(currentPage);
  if (path.isEmpty() || path.endsWith(extension, Qt::CaseInsensitive)) return path;
  return path + extension;
}

QString ChooseAreaTemplatePath(QWidget* parent, bool save, bool currentPage,
                               const QString& folder) {
  // For one page the filter ends in " (*.vqsp)", the form from which Qt takes the pattern.
  const QString pattern = u'*' + AreaTemplateExtension(currentPage);
  const QString filter = Tr("template.filter") + QStringLiteral(" (") + pattern + u')';
  if (save) return QFileDialog::getSaveFileName(parent, QString(), folder, filter);
  return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}
