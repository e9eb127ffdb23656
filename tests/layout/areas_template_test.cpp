/*
 * Saves page areas as XML templates, reads them back and applies them, then feeds the reader
 * damaged, oversized and random input. Lists holds the areas per page: SaveAreaTemplate pulls from
 * it through a lookup, ReadAreaTemplate fills a vector of template pages, and Apply puts those
 * into another Lists. A page argument of -1 stands for all pages, any other value for one chosen
 * page. The rule checked throughout is that a refused file gives a specific problem and no areas.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "foundation/text.h"
#include "layout/areas/area_template.h"
#include "layout/tables/area_edits.h"
#include "support/area_fixture.h"
#include "support/largest_area_template.h"
#include "support/table_spans.h"
#include "support/temp_dir.h"

namespace {

// Per-page lists standing in for a file's, owning their areas.
struct Lists {
  int pageCount = 5;
  std::map<int, AreaList> pages;
  std::map<int, bool> autoDetect;
  // operator[] adds an empty list for an unknown page, so a save can ask for every page up to the
  // count and get a valid reference.
  const AreaList& Of(int p) { return pages[p]; }
  void Apply(const std::vector<AreaTemplatePage>& read, int page) {
    AreaPages access;
    access.pageCount = pageCount;
    access.listOf = [&](int p) { return &pages[p]; };
    // Writing an entry even where none existed makes the map a record of the pages that were
    // cleared: its size tells how many there were.
    access.clearAutoDetect = [&](int p) { autoDetect[p] = false; };
    ApplyAreaTemplate(read, access, page);
  }
};

std::unique_ptr<CPageArea> TableArea(int page, float x, float y) {
  // Three rules each way, 50 points apart downwards and 100 across, bound two rows and two columns
  // that fill the 200 by 100 rectangle.
  return RuledArea(page, {x, y, 200, 100}, {y, y + 50, y + 100}, {x, x + 100, x + 200});
}

std::unique_ptr<CPageArea> ImageArea(int page) {
  auto a = std::make_unique<CPageArea>();
  a->page = page;
  a->kind = kAreaImage;
  a->rect = {10, 20, 30, 40};
  return a;
}

// A page's list holding the given areas in order.
template <typename... Areas>
AreaList ListOf(Areas... areas) {
  // Areas are held by unique_ptr, which cannot be moved out of an initializer list, so the fold
  // below pushes the arguments one by one from left to right.
  AreaList list;
  (list.push_back(std::move(areas)), ...);
  return list;
}

WString Path(const TempDir& dir, const std::string& name) {
  return Utf8ToWide((dir / name).string());
}

void WriteText(const TempDir& dir, const std::string& name, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // test reads it. Binary mode keeps the bytes exactly as given.
  std::ofstream(dir / name, std::ios::binary) << text;
}

// A single cell on page 2: row rules at y 100 and 200, column rules at x 100 and 300, matching the
// 200 by 100 layout. The damage tests below depend on its exact spelling, because they search for
// pieces of this text; a changed number here could turn a replacement into no change at all.
const char* const kGoodTemplate =
    "<?xml version=\"1.0\"?><root><Page2><Grid1><Type>0</Type>"
    "<Layout>100.000000,100.000000,200.000000,100.000000</Layout>"
    "<Horilize><Line>100,100,200,1</Line><Line>100,200,200,1</Line></Horilize>"
    "<Vertical><Line>100,100,1,100</Line><Line>300,100,1,100</Line></Vertical>"
    "<Cells><Cell>1,1,1,1</Cell></Cells></Grid1></Page2></root>";

}  // namespace

TEST(AreaTemplate, CurrentAndAllPagesTemplatesRoundTrip) {
  TempDir dir;
  Lists source;
  source.pages[2] = ListOf(ImageArea(2), TableArea(2, 100, 100));
  source.pages[4] = ListOf(TableArea(4, 50, 300));
  auto of = [&](int p) -> const AreaList& { return source.Of(p); };
  ASSERT_TRUE(SaveAreaTemplate(Path(dir, "all.vqap"), 5, -1, of));
  ASSERT_TRUE(SaveAreaTemplate(Path(dir, "one.vqsp"), 5, 4, of));
  ASSERT_TRUE(SaveAreaTemplate(Path(dir, "none.vqsp"), 5, 3, of));

  // The vector is used for three reads without being cleared in between, so the last check, that
  // it is empty, also shows that a read drops what an earlier one left.
  std::vector<AreaTemplatePage> read;
  ASSERT_EQ(ReadAreaTemplate(Path(dir, "all.vqap"), 5, -1, nullptr, read),
            AreaTemplateProblem::kNone);
  // Pages 1, 3 and 5 have no areas and give no entry, which leaves pages 2 and 4 at indexes 0 and
  // 1.
  ASSERT_EQ(read.size(), 2u);
  ASSERT_EQ(read[0].areas.size(), 2u);
  EXPECT_EQ(read[0].areas[0]->kind, kAreaImage);
  EXPECT_FLOAT_EQ(read[0].areas[0]->rect.height, 40);
  const CPageArea& table = *read[0].areas[1];
  EXPECT_EQ(table.hRules.size(), 3u);
  EXPECT_EQ(table.vRules.size(), 3u);
  ASSERT_TRUE(table.table);
  // Row bounds 100, 150, 200 and column bounds 100, 200, 300 give four cells, each spanning one
  // row and one column.
  EXPECT_EQ(Spans(*table.table), "1-1x1-1 1-1x2-2 2-2x1-1 2-2x2-2 ");

  // Another file: its page 2 keeps its picture area, loses its table area, takes the template's.
  Lists other;
  other.pages[2] = ListOf(TableArea(2, 0, 0), ImageArea(2));
  other.Apply(read, -1);
  // The kept picture plus the template's picture and table make three, with the kept one still in
  // front.
  ASSERT_EQ(other.pages[2].size(), 3u);
  EXPECT_EQ(other.pages[2].front()->kind, kAreaImage);
  EXPECT_EQ(other.pages[4].size(), 1u);
  EXPECT_EQ(other.pages[4].front()->page, 4);
  // at() throws for a page with no entry, so this also proves that pages 1, 3 and 5, for which the
  // template has nothing, were cleared.
  for (int p = 1; p <= 5; ++p) EXPECT_FALSE(other.autoDetect.at(p)) << p;

  // A current-page template goes on the chosen page with its coordinates.
  ASSERT_EQ(ReadAreaTemplate(Path(dir, "one.vqsp"), 5, 1, nullptr, read),
            AreaTemplateProblem::kNone);
  Lists third;
  third.Apply(read, 1);
  ASSERT_EQ(third.pages[1].size(), 1u);
  EXPECT_EQ(third.pages[1].front()->page, 1);
  // The table was saved from page 4 with its top at 300. Only its page number changes to 1, and
  // only that page is cleared.
  EXPECT_FLOAT_EQ(third.pages[1].front()->rect.y, 300);
  EXPECT_EQ(third.autoDetect.size(), 1u);

  // A page without areas writes only the root.
  ASSERT_EQ(ReadAreaTemplate(Path(dir, "none.vqsp"), 5, 1, nullptr, read),
            AreaTemplateProblem::kNone);
  EXPECT_TRUE(read.empty());
}

TEST(AreaTemplate, NearbyLinesMakeOneBoundaryAndLaterPagesAreIgnored) {
  TempDir dir;
  WriteText(dir, "t.vqap",
            "<root><Page9><Grid1><Type>1</Type><Layout>1,1,5,5</Layout></Grid1></Page9>"
            "<Page1><Grid1><Type>0</Type><Layout>0,0,300,300</Layout><Horilize>"
            "<Line>0,100.0,300,1</Line><Line>0,100.05,300,1</Line><Line>0,100.2,300,1</Line>"
            "<Line>0,0,300,1</Line><Line>0,1.5,1.5,0</Line></Horilize><Vertical/><Cells/>"
            "</Grid1></Page1></root>");
  std::vector<AreaTemplatePage> read;
  ASSERT_EQ(ReadAreaTemplate(Path(dir, "t.vqap"), 3, -1, nullptr, read),
            AreaTemplateProblem::kNone);
  // Page9 lies beyond the page count of 3, so it is dropped without an error and Page1 is the only
  // entry.
  ASSERT_EQ(read.size(), 1u);
  const CPageArea& area = *read[0].areas[0];
  // 100.05 is folded into 100.0, while 100.2 is far enough away to stay. The rule at 0 is listed
  // fourth yet comes first, so bounds are sorted. The 1.5 comes from the line that is counted
  // among the vertical rules below: it still gives a row boundary.
  EXPECT_EQ(area.table->rowBounds, (std::vector<float>{0, 1.5f, 100.0f, 100.2f}));
  EXPECT_EQ(area.vRules.size(), 1u);  // the 1.5-point wide "Horilize" line is a vertical rule
}

TEST(AreaTemplate, DamagedOrCraftedFilesAreRefusedAndChangeNothing) {
  const std::string good = kGoodTemplate;
  // Replaces every occurrence, so an opening tag and its closing tag change together and the text
  // stays well-formed XML. The search resumes after the inserted text; otherwise a replacement
  // that contains what it replaces, such as the one for <Layout>, would never end.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
    return s;
  };
  // The 600 grids are numbered in sequence because a wrong number is refused as malformed, which
  // would hide the refusal for having too many areas.
  std::string manyGrids = "<root><Page1>";
  for (int i = 1; i <= 600; ++i)
    manyGrids += "<Grid" + std::to_string(i) + "><Type>1</Type><Layout>1,1,1,1</Layout></Grid" +
                 std::to_string(i) + ">";
  manyGrids += "</Page1></root>";
  struct Case {
    const char* name;
    std::string text;
    AreaTemplateProblem problem;
  };
  // Text that gives no usable number is malformed, while a readable number in the wrong place is
  // out of range. So 1e39, above the largest float of about 3.4e38, is malformed but 90000 is out
  // of range; likewise 99999999999, too big for a 32-bit int, is malformed, but column 2 in a
  // table of one column is out of range.
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2), AreaTemplateProblem::kUnreadable},
      {"empty", "", AreaTemplateProblem::kUnreadable},
      {"not xml", "Page2,Grid1", AreaTemplateProblem::kUnreadable},
      {"huge number", replaced("200.000000,100", "1e39,100"), AreaTemplateProblem::kMalformed},
      {"off page", replaced("200.000000,100", "90000,100"), AreaTemplateProblem::kOutOfRange},
      {"negative size", replaced("200.000000,100", "-200,100"), AreaTemplateProblem::kOutOfRange},
      {"nan", replaced("100,200,200,1", "nan,200,200,1"), AreaTemplateProblem::kMalformed},
      {"infinity", replaced("300,100,1,100", "inf,100,1,100"), AreaTemplateProblem::kMalformed},
      {"three numbers", replaced("100,200,200,1", "100,200,1"), AreaTemplateProblem::kMalformed},
      {"trailing text", replaced("100,200,200,1", "100,200,200,1x"),
       AreaTemplateProblem::kMalformed},
      {"cell outside", replaced("1,1,1,1", "1,1,1,2"), AreaTemplateProblem::kOutOfRange},
      {"cell zero", replaced("1,1,1,1", "0,1,1,1"), AreaTemplateProblem::kOutOfRange},
      {"cell huge", replaced("1,1,1,1", "1,1,99999999999,1"), AreaTemplateProblem::kMalformed},
      {"line in layout", replaced("<Layout>", "<Layout><Line>1,1,1,1</Line>"),
       AreaTemplateProblem::kMalformed},
      {"grid in grid", replaced("<Type>0</Type>", "<Grid1><Type>0</Type></Grid1><Type>0</Type>"),
       AreaTemplateProblem::kMalformed},
      {"cells first", replaced("<Horilize>", "<Cells/><Horilize>"),
       AreaTemplateProblem::kMalformed},
      {"grid numbering", replaced("Grid1>", "Grid3>"), AreaTemplateProblem::kMalformed},
      {"page zero", replaced("Page2>", "Page0>"), AreaTemplateProblem::kMalformed},
      {"page leading zero", replaced("Page2>", "Page02>"), AreaTemplateProblem::kMalformed},
      {"type two", replaced("<Type>0", "<Type>2"), AreaTemplateProblem::kMalformed},
      {"other root", replaced("root>", "Root>"), AreaTemplateProblem::kMalformed},
      {"too many areas", manyGrids, AreaTemplateProblem::kTooLarge},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteText(dir, "t.vqap", c.text);
    std::vector<AreaTemplatePage> read;
    EXPECT_EQ(ReadAreaTemplate(Path(dir, "t.vqap"), 5, -1, nullptr, read), c.problem) << c.name;
    EXPECT_TRUE(read.empty()) << c.name;
    EXPECT_STRNE(AreaTemplateProblemText(c.problem), "") << c.name;
  }
  std::vector<AreaTemplatePage> read;
  WriteText(dir, "good.vqap", good);
  // The undamaged template must pass, or the refusals above would not show that the replacements
  // caused them.
  EXPECT_EQ(ReadAreaTemplate(Path(dir, "good.vqap"), 5, -1, nullptr, read),
            AreaTemplateProblem::kNone);
  // Checked against the page it goes on: a small page cannot hold it.
  const PageBoxLookup small = [](int) { return RectF{0, 0, 250, 250}; };
  // The table's right edge is 100 + 200 = 300, past the page's 250, although its bottom at 200
  // would fit. The same file passed just above, where no page box lookup was given.
  EXPECT_EQ(ReadAreaTemplate(Path(dir, "good.vqap"), 5, -1, small, read),
            AreaTemplateProblem::kOutOfRange);
  EXPECT_EQ(ReadAreaTemplate(Path(dir, "missing.vqap"), 5, -1, nullptr, read),
            AreaTemplateProblem::kUnreadable);
}

TEST(AreaTemplate, FilesNoTemplateCouldBeAreRefusedBeforeParsing) {
  TempDir dir;
  // Well-formed and valid but for its size: a good template padded past 2 MiB with blanks.
  std::string padded = kGoodTemplate;
  padded.insert(padded.find("</root>"), std::string(2 * 1024 * 1024, ' '));
  WriteText(dir, "padded.vqap", padded);
  // Opening a pipe for reading normally blocks until a writer appears, and none ever does here, so
  // a reader that simply opened the path would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "pipe.vqap").c_str(), 0600), 0);
  const struct {
    const char* name;
    AreaTemplateProblem problem;
  } cases[] = {
      {"padded.vqap", AreaTemplateProblem::kFileTooLarge},
      {"pipe.vqap", AreaTemplateProblem::kUnreadable},
  };
  for (const auto& c : cases) {
    std::vector<AreaTemplatePage> read;
    EXPECT_EQ(ReadAreaTemplate(Path(dir, c.name), 5, -1, nullptr, read), c.problem) << c.name;
    EXPECT_TRUE(read.empty()) << c.name;
    EXPECT_STRNE(AreaTemplateProblemText(c.problem), "") << c.name;
  }
}

TEST(AreaTemplate, ALongFileOfDenseTablesStaysWellUnderTheSizeCap) {
  // A template of every page of a 100-page statement, each page a 30-row, 8-column table: far
  // more than anyone marks by hand, and still read.
  constexpr int kPages = 100;
  constexpr int kRows = 30;
  constexpr int kColumns = 8;
  Lists source;
  source.pageCount = kPages;
  std::vector<float> ys, xs;
  // The loops run up to and including the count because n rows need n + 1 rules: 31 from y 50 to
  // 650 and 9 from x 40 to 520, the edges of the rectangle given below.
  for (int r = 0; r <= kRows; ++r) ys.push_back(50.0f + 20.0f * static_cast<float>(r));
  for (int c = 0; c <= kColumns; ++c) xs.push_back(40.0f + 60.0f * static_cast<float>(c));
  for (int p = 1; p <= kPages; ++p) {
    source.pages[p] = ListOf(RuledArea(p, {40, 50, 60.0f * kColumns, 20.0f * kRows}, ys, xs));
  }
  TempDir dir;
  ASSERT_TRUE(SaveAreaTemplate(Path(dir, "long.vqap"), kPages, -1,
                               [&](int p) -> const AreaList& { return source.Of(p); }));
  std::vector<AreaTemplatePage> read;
  EXPECT_EQ(ReadAreaTemplate(Path(dir, "long.vqap"), kPages, -1, nullptr, read),
            AreaTemplateProblem::kNone);
  EXPECT_EQ(read.size(), static_cast<std::size_t>(kPages));
  // About 0.9 MB: the cap leaves room for more than twice as many such pages.
  EXPECT_LT(std::filesystem::file_size(dir / "long.vqap"), 1024u * 1024);
}

TEST(AreaTemplate, TheLargestTemplateWithinTheCapsIsReadWhole) {
  // Nine table areas of 3,999 row and 3,999 column rules each, listed in shuffled order: near the
  // size cap and at the rule cap, the worst a template may ask of the reader.
  constexpr int kAreas = 9;
  constexpr int kRules = 3999;
  const std::string text = LargestAreaTemplateText(kAreas, kRules);
  TempDir dir;
  WriteText(dir, "big.vqap", text);
  // Checked first, so that a generated text grown past the cap fails here and not as a puzzling
  // refusal by the reader.
  ASSERT_LT(std::filesystem::file_size(dir / "big.vqap"), 2u * 1024 * 1024);
  std::vector<AreaTemplatePage> read;
  ASSERT_EQ(ReadAreaTemplate(Path(dir, "big.vqap"), 1, -1, nullptr, read),
            AreaTemplateProblem::kNone);
  ASSERT_EQ(read.size(), 1u);
  ASSERT_EQ(read[0].areas.size(), static_cast<std::size_t>(kAreas));
  for (const auto& area : read[0].areas) {
    ASSERT_EQ(area->hRules.size(), static_cast<std::size_t>(kRules));
    ASSERT_EQ(area->vRules.size(), static_cast<std::size_t>(kRules));
    // Starts below the first rule's position; the strict comparison then shows that the shuffled
    // rules come out sorted, with no two at the same height.
    float y = -1;
    for (const std::unique_ptr<DrawItem>& rule : area->hRules) {
      EXPECT_GT(rule->ruleRect.y, y);
      y = rule->ruleRect.y;
    }
    // These pointers refer to rules owned by the lists, and must name the first and last in sorted
    // order, not in the order of the file.
    EXPECT_EQ(area->topRule, area->hRules.front().get());
    EXPECT_EQ(area->rightRule, area->vRules.back().get());
    EXPECT_EQ(area->rightRule->ruleRect.x, kRules - 1);
    // As many bounds as rules means that no neighbouring rules were folded into one boundary.
    EXPECT_EQ(area->table->rowBounds.size(), static_cast<std::size_t>(kRules));
    EXPECT_EQ(area->table->colBounds.back(), kRules - 1);
  }
}

TEST(AreaTemplate, SavingToAnUnwritablePlaceFails) {
  Lists source;
  source.pages[1] = ListOf(ImageArea(1));
  // The folder does not exist, so the file cannot be created, and the save must report that by
  // returning false.
  EXPECT_FALSE(SaveAreaTemplate(u"/nonexistent-folder/x.vqap", 5, -1,
                                [&](int p) -> const AreaList& { return source.Of(p); }));
}

TEST(AreaTemplate, RandomlyDamagedTemplatesAreReadOrRefusedWhole) {
  // Bytes flipped, cut or repeated at seeded random places: every result is either a clean
  // refusal with nothing read or a template whose areas all pass the checks.
  TempDir dir;
  // The standard fixes the sequence this generator gives for a seed, so a failing round comes back
  // on every run.
  std::mt19937 random(20261213);
  const std::string good = kGoodTemplate;
  // Characters of tags and numbers, including those of nan, inf and exponents, so that a changed
  // byte can still pass for markup or a value.
  const std::string alphabet = "<>/,.0123456789-eEnaif Pagerid";
  for (int round = 0; round < 400; ++round) {
    std::string text = good;
    const int edits = 1 + static_cast<int>(random() % 4);
    // An earlier edit may have cut the text to nothing, and the remainder by its size would then
    // divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      // Overwrites one byte, cuts 1 to 8 bytes or repeats 1 to 16 in place. Near the end, erase
      // and substr stop at the last byte, so the counts need no check.
      switch (random() % 3) {
        case 0: text[at] = alphabet[random() % alphabet.size()]; break;
        case 1: text.erase(at, 1 + random() % 8); break;
        default: text.insert(at, text.substr(at, 1 + random() % 16)); break;
      }
    }
    WriteText(dir, "f.vqap", text);
    std::vector<AreaTemplatePage> read;
    const AreaTemplateProblem problem = ReadAreaTemplate(Path(dir, "f.vqap"), 5, -1, nullptr, read);
    if (problem != AreaTemplateProblem::kNone) {
      EXPECT_TRUE(read.empty()) << text;
      continue;
    }
    for (const AreaTemplatePage& page : read) {
      for (const auto& area : page.areas) {
        ASSERT_TRUE(area->table) << text;
        // There is one bound more than there are rows or columns: the undamaged template has row
        // bounds 100 and 200, hence one row. Cells count from 1, so a last row equal to this
        // number is still inside.
        const auto rows = static_cast<int>(area->table->rowBounds.size()) - 1;
        const auto cols = static_cast<int>(area->table->colBounds.size()) - 1;
        for (const auto& cell : area->table->cells) {
          EXPECT_GE(cell->firstRow, 1) << text;
          EXPECT_LE(cell->lastRow, rows) << text;
          EXPECT_LE(cell->lastCol, cols) << text;
        }
      }
    }
  }
}
