#pragma once
// The window side of area marking that does not depend on the preview widget: the preview's
// context menu (its items and command numbers), the notices after grid edits, the question that
// switches a file to detection by table borders, the two settings behind them, and the area
// template file dialogs with their messages.
#include <QString>

#include "app/area_entry.h"
#include "app/ui_services.h"

class QMenu;
class QWidget;

// Command numbers of the preview's context menu items.
enum AreaCommand : int {
  kCmdSplitCell = 32783,
  kCmdMergeCells = 32784,
  kCmdZoomIn = 32788,
  kCmdZoomOut = 32789,
  kCmdAddHoriLine = 32798,
  kCmdAddVertLine = 32799,
  kCmdEditTableArea = 32802,
  kCmdMarkImageArea = 32803,
  kCmdRemoveTableLine = 32804,
  kCmdAnalyzeDataSelected = 32830,
  kCmdShowAreasCurrent = 32839,
  kCmdShowAreasAll = 32840,
  kCmdAnalyzeBorderSelected = 32841,
  kCmdAnalyzeStructureSelected = 32842,
  kCmdAnalyzeBorderAll = 32843,
  kCmdAnalyzeStructureAll = 32844,
  kCmdAnalyzeDataAll = 32846,
  kCmdApplyLayout = 32848,
  kCmdEnableAutoDetect = 32864,
  kCmdDisableAutoDetect = 32865,
  kCmdRemoveSelectedArea = 32868,
  kCmdRemoveAllAreas = 32869,
  kCmdSaveTemplateCurrent = 32893,
  kCmdSaveTemplateAll = 32894,
  kCmdLoadTemplateCurrent = 32895,
  kCmdLoadTemplateAll = 32896,
  kCmdApplyRow = 32904,
  kCmdApplyColumn = 32906,
};

// Adds the area items of the preview's context menu (all but the rotation and zoom commands,
// which the preview adds after them) to `menu`, as BuildAreaContextMenu does.
void AddAreaContextMenuItems(QMenu& menu, const AreaContextMenu& state);
// The preview's context menu in the interface language, its items enabled and checked as the
// tool prepared them; each action carries its command number as data.
QMenu* BuildAreaContextMenu(QWidget* parent, const AreaContextMenu& state);

// Whether marked table areas take effect for the entry: false when it goes to Excel or CSV and
// finds that format's tables by their data structure.
bool AreaBorderMethod(const CFileEntry& entry);
// The OK answer of the method question: an Excel or CSV entry switches to table borders, which
// becomes the stored default, and the tool's flag follows. False for other formats.
bool SwitchToBorderMethod(CFileEntry* entry, CAreaTool& tool);
// Asks the method question (string 434) and applies an OK answer.
void AskSwitchToBorderMethod(UiServices& ui, QWidget* parent, CFileEntry* entry, CAreaTool& tool);

// False once the user asked not to see the before-editing notice again.
bool ShowModifyTipsWanted();
// Shows the before-editing notice; its check box ends it for good.
void ShowModifyTips(UiServices& ui, QWidget* parent, CAreaTool& tool);

// Saves the entry's template to `path` (page < 1: all pages); an "Error" box when it fails.
bool SaveAreaTemplateOrWarn(UiServices& ui, QWidget* parent, CFileEntry& entry, const QString& path,
                            int page);
// Loads a template onto the entry; a refusal is told in a box and changes nothing.
bool LoadAreaTemplateOrWarn(UiServices& ui, QWidget* parent, CFileEntry& entry, const QString& path,
                            int page, const PageBoxLookup& boxOf, CAreaTool& tool);
// The file dialog for a template: ".vqsp" for one page, ".vqap" for all pages. Empty when the
// user cancelled.
QString ChooseAreaTemplatePath(QWidget* parent, bool save, bool currentPage, const QString& folder);
// The template path with the extension of its kind added unless the name already ends in it, so
// that a name typed as "first-table" (or "table.2024") is saved where the load dialog, filtered
// by that extension, finds it again.
QString WithAreaTemplateExtension(const QString& path, bool currentPage);
