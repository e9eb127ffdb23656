#include "app/area_commands.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

#include "app/notice_dialogs.h"
#include "app/string_table.h"
#include "foundation/settings.h"

namespace {

QAction* AddItem(QMenu* menu, const char* key, AreaCommand command, bool enabled = true) {
  QAction* action = menu->addAction(Tr(key));
  action->setData(static_cast<int>(command));
  action->setEnabled(enabled);
  return action;
}

void AddChecked(QMenu* menu, const char* key, AreaCommand command, bool checked) {
  QAction* action = AddItem(menu, key, command);
  action->setCheckable(true);
  action->setChecked(checked);
}

// A submenu with "Selected area" and "All areas".
void AddAreaPair(QMenu* menu, const char* key, AreaCommand selected, AreaCommand all,
                 bool selectedEnabled) {
  QMenu* sub = menu->addMenu(Tr(key));
  AddItem(sub, "areamenu.selected", selected, selectedEnabled);
  AddItem(sub, "areamenu.allareas", all);
}

// A submenu with "Current page" and "All pages".
void AddPagePair(QMenu* menu, const char* key, AreaCommand current, AreaCommand all,
                 bool currentEnabled = true, bool allEnabled = true) {
  QMenu* sub = menu->addMenu(Tr(key));
  AddItem(sub, "areamenu.current", current, currentEnabled);
  AddItem(sub, "areamenu.all", all, allEnabled);
}

}  // namespace

QMenu* BuildAreaContextMenu(QWidget* parent, const AreaContextMenu& state) {
  auto* menu = new QMenu(parent);
  QMenu* detection = menu->addMenu(Tr("areamenu.detection"));
  AddChecked(detection, "areamenu.enableauto", kCmdEnableAutoDetect, state.autoDetectChecked);
  AddChecked(detection, "areamenu.disableauto", kCmdDisableAutoDetect, !state.autoDetectChecked);
  menu->addSeparator();
  AddPagePair(menu, "areamenu.show", kCmdShowAreasCurrent, kCmdShowAreasAll);
  menu->addSeparator();
  AddAreaPair(menu, "areamenu.byborder", kCmdAnalyzeBorderSelected, kCmdAnalyzeBorderAll,
              state.selectedAreaItems);
  AddAreaPair(menu, "areamenu.bystructure", kCmdAnalyzeStructureSelected, kCmdAnalyzeStructureAll,
              state.selectedAreaItems);
  AddAreaPair(menu, "areamenu.bydata", kCmdAnalyzeDataSelected, kCmdAnalyzeDataAll,
              state.selectedAreaItems);
  menu->addSeparator();
  AddItem(menu, "areamenu.applyrow", kCmdApplyRow, state.applyRow);
  AddItem(menu, "areamenu.applycolumn", kCmdApplyColumn, state.applyColumn);
  AddItem(menu, "areamenu.applylayout", kCmdApplyLayout, state.applyLayout);
  AddPagePair(menu, "areamenu.save", kCmdSaveTemplateCurrent, kCmdSaveTemplateAll,
              state.saveCurrentPage, state.saveAllPages);
  AddPagePair(menu, "areamenu.load", kCmdLoadTemplateCurrent, kCmdLoadTemplateAll);
  menu->addSeparator();
  const AreaToolMode mode = state.checkedMode;
  AddChecked(menu, "areamenu.edittable", kCmdEditTableArea, mode == AreaToolMode::kEditTable);
  AddChecked(menu, "areamenu.markimage", kCmdMarkImageArea, mode == AreaToolMode::kMarkImage);
  AddChecked(menu, "areamenu.addhori", kCmdAddHoriLine, mode == AreaToolMode::kAddRow);
  AddChecked(menu, "areamenu.addvert", kCmdAddVertLine, mode == AreaToolMode::kAddColumn);
  AddChecked(menu, "areamenu.removeline", kCmdRemoveTableLine, mode == AreaToolMode::kRemoveLine);
  menu->addSeparator();
  AddItem(menu, "areamenu.split", kCmdSplitCell, state.splitCells);
  AddItem(menu, "areamenu.merge", kCmdMergeCells, state.mergeCells);
  menu->addSeparator();
  AddAreaPair(menu, "areamenu.remove", kCmdRemoveSelectedArea, kCmdRemoveAllAreas,
              state.selectedAreaItems);
  menu->addSeparator();
  AddItem(menu, "areamenu.zoomin", kCmdZoomIn);
  AddItem(menu, "areamenu.zoomout", kCmdZoomOut);
  return menu;
}

bool AreaBorderMethod(const CFileEntry& entry) {
  if (entry.format == kFormatXlsx) return entry.excel.method == kTablesByBorders;
  if (entry.format == kFormatCsv) return entry.csv.method == kTablesByBorders;
  return true;
}

bool SwitchToBorderMethod(CFileEntry* entry, CAreaTool& tool) {
  if (entry == nullptr || !entry->IsUsable()) return false;
  if (entry->format == kFormatXlsx)
    entry->excel.method = kTablesByBorders;
  else if (entry->format == kFormatCsv)
    entry->csv.method = kTablesByBorders;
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

bool ShowModifyTipsWanted() { return ReadSettingString(u"Show Modify Tips").empty(); }

void ShowModifyTips(UiServices& ui, QWidget* parent, CAreaTool& tool) {
  ModifyTipsDialog dialog(parent);
  ui.RunDialog(dialog);
  if (!dialog.DoNotShow()) return;
  WriteSettingString(false, u"Show Modify Tips", u"0");
  tool.SetShowTips(false);
}

bool SaveAreaTemplateOrWarn(UiServices& ui, QWidget* parent, CFileEntry& entry, const QString& path,
                            int page) {
  if (SaveEntryAreaTemplate(entry, path.toStdU16String(), page)) return true;
  ui.ShowMessage(parent, QStringLiteral("Error"), Tr("template.savefailed"), false);
  return false;
}

bool LoadAreaTemplateOrWarn(UiServices& ui, QWidget* parent, CFileEntry& entry, const QString& path,
                            int page, const PageBoxLookup& boxOf, CAreaTool& tool) {
  const AreaTemplateProblem problem =
      LoadEntryAreaTemplate(entry, path.toStdU16String(), page, boxOf, &tool);
  if (problem == AreaTemplateProblem::kNone) return true;
  ui.ShowMessage(parent, Tr(419), Tr("template.refused"), false);
  return false;
}

QString ChooseAreaTemplatePath(QWidget* parent, bool save, bool currentPage,
                               const QString& folder) {
  const QString pattern = currentPage ? QStringLiteral("*.vqsp") : QStringLiteral("*.vqap");
  const QString filter = Tr("template.filter") + QStringLiteral(" (") + pattern + u')';
  if (save) return QFileDialog::getSaveFileName(parent, QString(), folder, filter);
  return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}
