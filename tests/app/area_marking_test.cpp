// Area marking on the main window's preview, end to end: a table area drawn with the pointer,
// rules added and moved, cells merged and split, templates saved and laid on other files, and
// the conversions that follow read the table as it was marked.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <cstdio>
#include <fstream>
#include <regex>

#include "app/area_commands.h"
#include "app/control_ids.h"
#include "app/detect_tables_dialog.h"
#include "app/file_list.h"
#include "app/pdf_preview.h"
#include "app/preview_pane.h"
#include "app/string_table.h"
#include "app_test_support.h"
#include "model/page_area.h"
#include "preview/area_tool.h"
#include "support/pdf_fixture.h"

namespace {

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A price list with its outer frame and the rule under its heading only; the rest of the grid
// is left for the user to mark. Page points from the top left: the frame spans x 100..400 and
// y 100..220, the heading row ends at y 140, the body rows at 180 and 220, the columns meet at
// x 250. `ruled` prints the rest of the grid too.
void WritePriceList(const std::filesystem::path& path, bool ruled = false) {
  PdfFixture pdf;
  const std::string grid = ruled ? "100 612 m 400 612 l S 250 572 m 250 692 l S " : "";
  const int page = pdf.AddPage("0 0 0 RG 1 w 100 572 300 120 re S 100 652 m 400 652 l S " + grid +
                               "BT /F1 11 Tf 110 665 Td (Fruit) Tj 150 0 Td (Price) Tj ET "
                               "BT /F1 11 Tf 110 625 Td (Apples) Tj 150 0 Td (12) Tj ET "
                               "BT /F1 11 Tf 110 585 Td (Pears) Tj 150 0 Td (34) Tj ET");
  pdf.AddFont(page, "F1");
  pdf.Save(path);
}

// The text of one part of a zip file (a .docx or .xlsx), read by the system's unzip.
std::string ZipPart(const std::filesystem::path& zip, const std::string& part) {
  const std::string command = "unzip -p '" + zip.string() + "' '" + part + "' 2>/dev/null";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

int Count(const std::string& text, const std::string& pattern) {
  const std::regex re(pattern);
  return static_cast<int>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

// The rows of the document's first table, each as its cells' spans (the gridSpan, else 1), a bar
// and the row's text: "2|FruitPrice" is one cell over two columns.
std::vector<std::string> WordTableRows(const std::string& document) {
  std::vector<std::string> rows;
  const std::size_t start = document.find("<w:tbl>");
  const std::size_t end = document.find("</w:tbl>");
  if (start == std::string::npos || end == std::string::npos) return rows;
  const std::string table = document.substr(start, end - start);
  const std::regex row("<w:tr[ >][\\s\\S]*?</w:tr>");
  const std::regex cell("<w:tc>([\\s\\S]*?)</w:tc>");
  const std::regex span("<w:gridSpan w:val=\"(\\d+)\"");
  const std::regex text("<w:t(?: [^>]*)?>([^<]*)</w:t>");
  for (auto r = std::sregex_iterator(table.begin(), table.end(), row); r != std::sregex_iterator();
       ++r) {
    const std::string rowText = r->str();
    std::string spans;
    std::string words;
    for (auto c = std::sregex_iterator(rowText.begin(), rowText.end(), cell);
         c != std::sregex_iterator(); ++c) {
      std::smatch m;
      const std::string cellText = (*c)[1].str();
      spans += std::regex_search(cellText, m, span) ? m[1].str() : std::string("1");
      for (auto t = std::sregex_iterator(cellText.begin(), cellText.end(), text);
           t != std::sregex_iterator(); ++t)
        words += (*t)[1].str();
    }
    rows.push_back(spans + "|" + words);
  }
  return rows;
}

class AreaMarkingTest : public AppTest {
 protected:
  CPDFPreview& Preview(MainWindow& window) { return *window.Preview()->Preview(); }
  QPoint At(MainWindow& window, float x, float y) {
    return Preview(window).PageToView(PagePoint{x, y}, 1);
  }
  void Send(MainWindow& window, QEvent::Type type, QPoint at, Qt::MouseButton button,
            Qt::MouseButtons held) {
    CPDFPreview& preview = Preview(window);
    QMouseEvent event(type, QPointF(at), QPointF(preview.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&preview, &event);
  }
  // A left press at one page point, a drag through the middle to another and the release.
  void Drag(MainWindow& window, PagePoint from, PagePoint to) {
    const QPoint a = At(window, from.x, from.y);
    const QPoint b = At(window, to.x, to.y);
    Send(window, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    Send(window, QEvent::MouseMove, (a + b) / 2, Qt::NoButton, Qt::LeftButton);
    Send(window, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    Send(window, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
  }
  void Click(MainWindow& window, PagePoint at) {
    const QPoint p = At(window, at.x, at.y);
    Send(window, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Send(window, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  }
  CFileEntry& EntryNumber(MainWindow& window, int number) {
    return *window.Entries().FindByNumber(number);
  }
  const CPageArea* OnlyTable(CFileEntry& entry) {
    const PageAreaList& areas = entry.Edits().Areas(1);
    return areas.size() == 1 && areas.front()->kind == kAreaTable ? areas.front().get() : nullptr;
  }
};

TEST_F(AreaMarkingTest, MarkedTableGoesThroughTemplatesIntoWordAndExcel) {
  for (const char* name : {"marked.pdf", "sheet.pdf", "word.pdf"}) WritePriceList(files_ / name);
  MainWindow& window = Window();
  window.show();
  window.ImportFiles({Q(files_ / "marked.pdf")});
  window.FileList()->SelectOnly(0);
  CFileEntry& marked = EntryNumber(window, 1);
  ASSERT_EQ(Preview(window).CurrentScreen(), CPDFPreview::Screen::kPageView);
  auto* drawTable = window.findChild<QAbstractButton*>(IdName(kIdDrawTable));
  ASSERT_TRUE(drawTable->isChecked());

  // The area drawn over the printed frame: the border analysis finds the frame and the heading
  // rule, two rows in one column.
  Drag(window, {100, 100}, {400, 220});
  const CPageArea* table = OnlyTable(marked);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->table, nullptr);
  EXPECT_EQ(table->table->rowBounds.size(), 3u);
  EXPECT_EQ(table->table->colBounds.size(), 2u);
  EXPECT_FALSE(marked.Edits().AutoDetect(1));
  EXPECT_TRUE(ui_.dialogs.isEmpty());  // drawing is no grid edit: no notice yet

  // A row rule between the two body rows and a column rule, then the column rule moved onto
  // the gap between the columns.
  window.findChild<QAbstractButton*>(IdName(kIdAddHoriLine))->click();
  EXPECT_FALSE(drawTable->isChecked());
  EXPECT_EQ(window.AreaTool().Mode(), AreaToolMode::kAddRow);
  Click(window, {200, 180});
  window.OnAreaCommand(kCmdAddVertLine);
  Click(window, {230, 160});
  EXPECT_EQ(table->table->rowBounds.size(), 4u);
  ASSERT_EQ(table->table->colBounds.size(), 3u);
  EXPECT_NEAR(table->table->colBounds[1], 230, 1.5);
  EXPECT_EQ(ui_.dialogs.count(IdName(273)), 2);  // the before-editing notice after each edit
  drawTable->click();
  EXPECT_EQ(window.AreaTool().Mode(), AreaToolMode::kEditTable);
  Drag(window, {230, 160}, {245, 160});
  EXPECT_NEAR(table->table->colBounds[1], 245, 1.5);

  // The heading's two cells merged; the first body row merged and split again.
  auto* merge = window.findChild<QAbstractButton*>(IdName(kIdMergeCells));
  auto* split = window.findChild<QAbstractButton*>(IdName(kIdSplitCells));
  Drag(window, {150, 120}, {320, 120});
  EXPECT_TRUE(merge->isEnabled());
  EXPECT_FALSE(split->isEnabled());
  merge->click();
  EXPECT_TRUE(split->isEnabled());
  Drag(window, {150, 160}, {320, 160});
  window.OnAreaCommand(kCmdMergeCells);
  window.OnAreaCommand(kCmdSplitCell);
  EXPECT_FALSE(split->isEnabled());
  EXPECT_EQ(table->table->cells.size(), 5u);

  // A picture of the marked area with its handles, for a person to look at.
  EXPECT_TRUE(window.grab().save(ScreenshotFolder() + QStringLiteral("/area_marking.png")));

  // Both kinds of template saved from the marked file.
  const std::filesystem::path onePage = files_ / "page.vqsp";
  const std::filesystem::path allPages = files_ / "pages.vqap";
  window.chooseAreaTemplatePath = [&](bool save, bool currentPage) {
    EXPECT_TRUE(save);
    return Q(currentPage ? onePage : allPages);
  };
  window.OnAreaCommand(kCmdSaveTemplateCurrent);
  window.OnAreaCommand(kCmdSaveTemplateAll);
  ASSERT_TRUE(std::filesystem::is_regular_file(onePage));
  ASSERT_TRUE(std::filesystem::is_regular_file(allPages));

  // The all-pages template on an Excel file that finds tables by data structure: the method
  // question comes, and OK switches the file to table borders.
  window.ImportFiles({Q(files_ / "sheet.pdf"), Q(files_ / "word.pdf")});
  window.FileList()->SelectOnly(1);
  CFileEntry& sheet = EntryNumber(window, 2);
  sheet.Options().format = kFormatXlsx;
  sheet.Options().excel.method = kTablesByDataStructure;
  window.UpdateControlStates();
  window.chooseAreaTemplatePath = [&](bool save, bool currentPage) {
    EXPECT_FALSE(save);
    return Q(currentPage ? onePage : allPages);
  };
  ui_.messages.clear();
  ui_.messageAnswer = FakeUi::kOk;
  window.OnAreaCommand(kCmdLoadTemplateAll);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, Tr(434));
  EXPECT_EQ(sheet.Options().excel.method, kTablesByBorders);
  ASSERT_NE(OnlyTable(sheet), nullptr);
  EXPECT_EQ(OnlyTable(sheet)->table->cells.size(), 5u);

  // The current-page template on a Word file.
  window.FileList()->SelectOnly(2);
  window.OnAreaCommand(kCmdLoadTemplateCurrent);
  ASSERT_NE(OnlyTable(EntryNumber(window, 3)), nullptr);

  window.OnConvert();
  ASSERT_TRUE(WaitFor([&] { return !window.IsConverting(); }));

  // Word: three rows, the heading one cell over two columns, the body rows two cells each.
  const std::vector<std::string> expected{"2|FruitPrice", "11|Apples12", "11|Pears34"};
  for (const char* name : {"marked.docx", "word.docx"})
    EXPECT_EQ(WordTableRows(ZipPart(out() / name, "word/document.xml")), expected) << name;
  // Excel: the heading merged over A:B, the prices beside their fruit.
  const std::string sheetXml = ZipPart(out() / "sheet.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_EQ(Count(sheetXml, "<mergeCell "), 1) << sheetXml;
  EXPECT_NE(sheetXml.find("<mergeCell ref=\"A1:B1\"/>"), std::string::npos);
  EXPECT_EQ(Count(sheetXml, "<c r=\"B2\"[^>]*><v>12</v>"), 1) << sheetXml;
  EXPECT_EQ(Count(sheetXml, "<c r=\"B3\"[^>]*><v>34</v>"), 1) << sheetXml;
  EXPECT_EQ(Count(sheetXml, "<c r=\"[A-Z]4\""), 0) << sheetXml;
  EXPECT_NE(ZipPart(out() / "sheet.xlsx", "xl/sharedStrings.xml").find("Apples"),
            std::string::npos);
}

TEST_F(AreaMarkingTest, AnalysesCursorsButtonsAndTheBorderMethodFlag) {
  WritePriceList(files_ / "prices.pdf");
  MainWindow& window = Window();
  window.show();
  window.ImportFiles({Q(files_ / "prices.pdf")});
  window.FileList()->SelectOnly(0);
  CFileEntry& entry = EntryNumber(window, 1);
  Drag(window, {100, 100}, {400, 220});
  const CPageArea* table = OnlyTable(entry);
  ASSERT_NE(table, nullptr);
  CPDFPreview& preview = Preview(window);

  // Cursors: the corner handle sizes, the heading rule moves, beside the area a new one starts.
  const auto hover = [&](float x, float y) {
    Send(window, QEvent::MouseMove, At(window, x, y), Qt::NoButton, Qt::NoButton);
    return preview.cursor().shape();
  };
  EXPECT_EQ(hover(400, 220), Qt::SizeFDiagCursor);
  EXPECT_EQ(hover(200, 140), Qt::SizeVerCursor);
  EXPECT_EQ(hover(450, 300), Qt::CrossCursor);
  window.SetAreaMode(AreaToolMode::kRemoveLine);
  EXPECT_EQ(hover(200, 140), Qt::BitmapCursor);  // the tool's own remove cursor
  window.SetAreaMode(AreaToolMode::kEditTable);

  // The selected area by data structure: the rows and columns of the text; then all areas by
  // table borders under the progress dialog, back to the frame and the heading rule.
  Click(window, {300, 200});
  window.OnAreaCommand(kCmdAnalyzeStructureSelected);
  ASSERT_NE(OnlyTable(entry), nullptr);
  EXPECT_EQ(OnlyTable(entry)->table->rowBounds.size(), 4u);
  EXPECT_EQ(OnlyTable(entry)->table->colBounds.size(), 3u);
  QString progress;
  ui_.onDialog = [&](QDialog& dialog) {
    auto& analysis = static_cast<CDlgDetectTable&>(dialog);
    progress = analysis.ProgressText();
    EXPECT_TRUE(WaitFor([&analysis] { return analysis.Done(); }));
    return FakeUi::kOk;
  };
  window.OnAreaCommand(kCmdAnalyzeBorderAll);
  EXPECT_EQ(progress, QStringLiteral("Analyzing page 1 of 1"));
  table = OnlyTable(entry);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->table->rowBounds.size(), 3u);
  EXPECT_EQ(table->table->colBounds.size(), 2u);
  EXPECT_EQ(window.AreaTool().CurrentArea(), nullptr);

  // Excel by data structure: the tool learns that marked areas do not count; while converting
  // every area button is off.
  entry.Options().format = kFormatXlsx;
  entry.Options().excel.method = kTablesByDataStructure;
  window.UpdateControlStates();
  EXPECT_FALSE(window.AreaTool().BorderMethod());
  entry.Options().excel.method = kTablesByBorders;
  window.UpdateControlStates();
  EXPECT_TRUE(window.AreaTool().BorderMethod());
  window.OnConvert();
  for (int id : {kIdDrawTable, kIdDrawImage, kIdDeleteGrid, kIdRecognizeTable, kIdMergeCells})
    EXPECT_FALSE(window.findChild<QWidget*>(IdName(id))->isEnabled()) << id;
  ASSERT_TRUE(WaitFor([&] { return !window.IsConverting(); }));
  EXPECT_TRUE(window.findChild<QWidget*>(IdName(kIdDrawTable))->isEnabled());

  // Delete Grid removes the current area and turns itself off; nothing of it is hit again.
  Click(window, {300, 200});
  auto* deleteGrid = window.findChild<QAbstractButton*>(IdName(kIdDeleteGrid));
  ASSERT_TRUE(deleteGrid->isEnabled());
  deleteGrid->click();
  EXPECT_TRUE(entry.Edits().Areas(1).empty());
  EXPECT_FALSE(deleteGrid->isEnabled());
  EXPECT_EQ(hover(400, 220), Qt::CrossCursor);
}

// The action of the menu (or one of its submenus) that carries the command number.
QAction* MenuCommand(QMenu& menu, int command) {
  for (QAction* action : menu.findChildren<QAction*>())
    if (action->data().toInt() == command) return action;
  return nullptr;
}

TEST_F(AreaMarkingTest, RecognizeTableAndTheContextMenuOfARule) {
  WritePriceList(files_ / "prices.pdf", true);
  MainWindow& window = Window();
  window.show();
  window.ImportFiles({Q(files_ / "prices.pdf")});
  window.FileList()->SelectOnly(0);
  CFileEntry& entry = EntryNumber(window, 1);
  window.findChild<QAbstractButton*>(IdName(kIdRecognizeTable))->click();
  const CPageArea* table = OnlyTable(entry);
  ASSERT_NE(table, nullptr);
  EXPECT_NEAR(table->rect.y, 100, 1.5);
  EXPECT_FALSE(entry.Edits().AutoDetect(1));

  // A right press on the heading rule: the menu offers that row for all table areas, with the
  // texts of the interface language.
  const QPoint onRule = At(window, 200, 140);
  Send(window, QEvent::MouseButtonPress, onRule, Qt::RightButton, Qt::RightButton);
  QMenu menu;
  Preview(window).AreaLayer().AddContextMenuItems(menu, onRule);
  ASSERT_NE(MenuCommand(menu, kCmdApplyRow), nullptr);
  EXPECT_TRUE(MenuCommand(menu, kCmdApplyRow)->isEnabled());
  EXPECT_EQ(MenuCommand(menu, kCmdApplyRow)->text(), Tr(kCmdApplyRow));
  EXPECT_TRUE(MenuCommand(menu, kCmdRemoveSelectedArea)->isEnabled());
  EXPECT_EQ(MenuCommand(menu, kCmdAnalyzeBorderSelected)->text(), QStringLiteral("Selected area"));
  QStringList titles;
  for (QMenu* sub : menu.findChildren<QMenu*>()) titles << sub->title();
  EXPECT_TRUE(titles.contains(QStringLiteral("Analyze by table border")));
  EXPECT_TRUE(titles.contains(QStringLiteral("Load area template")));

  // "Remove areas" / "All areas" leaves nothing to draw or hit.
  window.OnAreaCommand(kCmdRemoveAllAreas);
  EXPECT_TRUE(entry.Edits().Areas(1).empty());
  EXPECT_EQ(window.AreaTool().CurrentArea(), nullptr);
}

}  // namespace
