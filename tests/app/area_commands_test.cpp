// The window side of area marking: the method question, the before-editing notice and their
// settings, template messages and the preview's context menu.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <fstream>
#include <memory>

#include "app/area_commands.h"
#include "app/string_table.h"
#include "app_test_support.h"
#include "foundation/settings.h"
#include "support/area_tool_host.h"

namespace {

// Runs the commands directly against a tool on a stub host, so these tests need no main window.
class AreaCommandsTest : public AppTest {
 protected:
  FakeUi ui_;
  StubAreaHost host_;
  // Takes host_ by reference when constructed, so it must stay declared after it.
  CAreaTool tool_{host_};
};

// The first loop finds actions that are children of the menu at some depth; the second finds those
// a submenu lists but does not own. An action without data reads as 0, so 0 is no use as a command
// to look for.
QAction* FindCommand(QMenu* menu, int command) {
  for (QAction* action : menu->findChildren<QAction*>())
    if (action->data().toInt() == command) return action;
  for (QMenu* sub : menu->findChildren<QMenu*>())
    for (QAction* action : sub->actions())
      if (action->data().toInt() == command) return action;
  return nullptr;
}

}  // namespace

TEST_F(AreaCommandsTest, TheMethodQuestionSwitchesSpreadsheetsToBorders) {
  CFileEntry excel(kTablesByDataStructure);
  excel.Options().format = kFormatXlsx;
  EXPECT_FALSE(AreaBorderMethod(excel));
  // Starts the tool on the opposite value, so that the later change to true can only come from the
  // accepted question.
  tool_.SetBorderMethod(false);
  // Cancel comes first: the question is asked, yet neither the entry nor the tool may change.
  ui_.messageAnswer = UiServices::kCancel;
  AskSwitchToBorderMethod(ui_, nullptr, &excel, tool_);
  EXPECT_EQ(excel.Options().excel.method, kTablesByDataStructure);
  EXPECT_FALSE(tool_.BorderMethod());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, Tr(434));
  EXPECT_TRUE(ui_.messages[0].text.contains(QStringLiteral("table borders")));
  ui_.messageAnswer = UiServices::kOk;
  AskSwitchToBorderMethod(ui_, nullptr, &excel, tool_);
  EXPECT_EQ(excel.Options().excel.method, kTablesByBorders);
  EXPECT_TRUE(AreaBorderMethod(excel));
  EXPECT_TRUE(tool_.BorderMethod());
  // Accepting also stores the method in the settings, beyond this one entry.
  EXPECT_EQ(ReadSettingString(u"Table Detect Method"), u"1");

  // With its format left at the default, an entry counts as using borders even though it was made
  // with kTablesByDataStructure. There is nothing to switch, so SwitchToBorderMethod returns
  // false.
  CFileEntry word(kTablesByDataStructure);
  EXPECT_TRUE(AreaBorderMethod(word));
  EXPECT_FALSE(SwitchToBorderMethod(&word, tool_));
  CFileEntry csv(kTablesByDataStructure);
  // CSV keeps its method in a field of its own, so the switch has to write csv.method and not
  // excel.method.
  csv.Options().format = kFormatCsv;
  EXPECT_TRUE(SwitchToBorderMethod(&csv, tool_));
  EXPECT_EQ(csv.Options().csv.method, kTablesByBorders);
}

TEST_F(AreaCommandsTest, TheNoticeEndsForGoodWithItsCheckBox) {
  EXPECT_TRUE(ShowModifyTipsWanted());
  // No onDialog is set yet, so FakeUi answers kCancel with the check box untouched, and the notice
  // must stay wanted.
  ShowModifyTips(ui_, nullptr, tool_);
  EXPECT_TRUE(tool_.ShowTips());
  EXPECT_TRUE(ShowModifyTipsWanted());
  // From here on the dialog is answered with its box ticked, which must turn off both the tool's
  // flag and the stored setting.
  ui_.onDialog = [](QDialog& dialog) {
    dialog.findChild<QCheckBox*>()->setChecked(true);
    return UiServices::kOk;
  };
  ShowModifyTips(ui_, nullptr, tool_);
  EXPECT_FALSE(tool_.ShowTips());
  EXPECT_FALSE(ShowModifyTipsWanted());
  // Comparing with the first name twice proves that exactly two dialogs were shown and that both
  // were the same one.
  EXPECT_EQ(ui_.dialogs, (QStringList{ui_.dialogs[0], ui_.dialogs[0]}));
}

TEST_F(AreaCommandsTest, TemplateFailuresAreToldAndChangeNothing) {
  CFileEntry entry;
  entry.SetPageCount(2);
  auto area = std::make_unique<CPageArea>();
  area->page = 1;
  area->kind = kAreaImage;
  area->rect = {1, 2, 30, 40};
  // The entry takes ownership; the raw pointer is kept only to show later that this very object is
  // still there, not an equal copy.
  CPageArea* kept = AddEntryArea(entry, std::move(area));
  EXPECT_FALSE(
      SaveAreaTemplateOrWarn(ui_, nullptr, entry, QStringLiteral("/nonexistent/t.vqap"), -1));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].caption, QStringLiteral("Error"));

  const std::string bad = (files_ / "bad.vqap").string();
  // The Layout here has three numbers, and the whole template must be refused.
  std::ofstream(bad) << "<root><Page1><Grid1><Type>1</Type><Layout>1,2,3</Layout></Grid1>"
                        "</Page1></root>";
  EXPECT_FALSE(
      LoadAreaTemplateOrWarn(ui_, nullptr, entry, QString::fromStdString(bad), -1, nullptr, tool_));
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, Tr("template.refused"));
  ASSERT_EQ(entry.Edits().Areas(1).size(), 1u);
  EXPECT_EQ(entry.Edits().Areas(1).front().get(), kept);
  // Page 2 had no areas, so its automatic detection must still be on: a refused template may not
  // leave part of its work behind.
  EXPECT_TRUE(entry.Edits().AutoDetect(2));

  const QString good = QString::fromStdString((files_ / "good.vqap").string());
  EXPECT_TRUE(SaveAreaTemplateOrWarn(ui_, nullptr, entry, good, -1));
  // The area was saved from page 1 and is loaded onto page 2. The message count stays at 2 because
  // success is silent.
  EXPECT_TRUE(LoadAreaTemplateOrWarn(ui_, nullptr, entry, good, 2, nullptr, tool_));
  EXPECT_EQ(entry.Edits().Areas(2).size(), 1u);
  EXPECT_EQ(ui_.messages.size(), 2u);
}

// The menu is built from a plain AreaContextMenu, so each state can be set by hand. Only three
// fields are set; the other expectations rest on the defaults, under which removing all areas is
// enabled and merging cells is not.
TEST_F(AreaCommandsTest, TheContextMenuShowsWhatTheToolPrepared) {
  AreaContextMenu state;
  state.applyRow = true;
  state.checkedMode = AreaToolMode::kAddColumn;
  state.autoDetectChecked = false;
  // The menu has no parent widget, so the unique_ptr is its only owner.
  std::unique_ptr<QMenu> menu(BuildAreaContextMenu(nullptr, state));
  // Later lines use the found action without a check, so a missing command has to end the test
  // here.
  ASSERT_NE(FindCommand(menu.get(), kCmdApplyRow), nullptr);
  EXPECT_TRUE(FindCommand(menu.get(), kCmdApplyRow)->isEnabled());
  EXPECT_FALSE(FindCommand(menu.get(), kCmdApplyColumn)->isEnabled());
  EXPECT_FALSE(FindCommand(menu.get(), kCmdMergeCells)->isEnabled());
  EXPECT_FALSE(FindCommand(menu.get(), kCmdRemoveSelectedArea)->isEnabled());
  EXPECT_TRUE(FindCommand(menu.get(), kCmdRemoveAllAreas)->isEnabled());
  // The add-column mode is shown by the vertical line command, and the edit command must not be
  // checked along with it.
  EXPECT_TRUE(FindCommand(menu.get(), kCmdAddVertLine)->isChecked());
  EXPECT_FALSE(FindCommand(menu.get(), kCmdEditTableArea)->isChecked());
  // The command is worded as disabling, so its check mark is the reverse of autoDetectChecked:
  // false shows as checked.
  EXPECT_TRUE(FindCommand(menu.get(), kCmdDisableAutoDetect)->isChecked());
  EXPECT_FALSE(FindCommand(menu.get(), kCmdSaveTemplateAll)->isEnabled());
  EXPECT_EQ(FindCommand(menu.get(), kCmdApplyLayout)->text(),
            QStringLiteral("Apply layout to all pages"));
}
