// Area template files. The writer stores, per page with areas, one "Page<n>" element holding one
// "Grid<m>" element per area: its type, its rectangle, and for a table area its horizontal and
// vertical rules and its cells. The reader walks the document strictly: only the elements the
// writer makes, in the places it makes them, each number list exactly four finite numbers, every
// rectangle on the page and every cell inside the grid its rules make. Anything else refuses the
// whole file, so a damaged or crafted template never half-replaces the areas of the open file.
#include "layout/areas/area_template.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "foundation/text.h"
#include "foundation/xml.h"
#include "layout/tables/area_edits.h"
#include "layout/tables/border_grid.h"
#include "layout/tables/rule_axis.h"

namespace {

// Largest template file read, checked before parsing. A page with a 30-row, 8-column table
// takes about 9 KB, so more than two hundred such pages fit, far more than anyone marks; a
// larger file is not a template the program wrote, and parsing it would hold the window for
// seconds (about half a second a megabyte).
constexpr long long kMaxTemplateBytes = 2LL * 1024 * 1024;
// Most areas on one page; a page marked by hand or by detection has a handful.
constexpr int kMaxAreasPerPage = 512;
// Most rules in one rule list of an area; more than any drawn table has.
constexpr int kMaxRulesPerList = 4000;
// Highest page number a current-page template is searched for.
constexpr int kCurrentPageScanLimit = 5000;
// The largest page a PDF may have (200 inches), for pages whose size is not known.
constexpr float kMaxPageExtent = 14400;
// How far an area or a rule may reach past the page edge: detected tables keep their rules'
// line widths, which may stand a little over the page.
constexpr float kOffPageSlack = 8;
// Rule positions closer than this are one grid boundary.
constexpr float kBoundaryDedup = 0.1f;

using Problem = AreaTemplateProblem;

// Six digits after the point, as "%f" writes, without the process locale.
std::string FixedText(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::fixed, 6);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0.000000");
}

WString RectText(const RectF& r) {
  return Utf8ToWide(FixedText(r.x) + "," + FixedText(r.y) + "," + FixedText(r.width) + "," +
                    FixedText(r.height));
}

WString CellText(const CLogicCell& c) {
  return Utf8ToWide(std::to_string(c.firstRow) + "," + std::to_string(c.firstCol) + "," +
                    std::to_string(c.lastRow) + "," + std::to_string(c.lastCol));
}

bool WriteGrid(CXmlNode& pageNode, int number, const CPageArea& area) {
  CXmlNodePtr grid = pageNode.NewChild(u"Grid" + IntToWString(10, number));
  if (grid->IsEmpty()) return false;
  bool ok = grid->NewChild(u"Type")->SetText(area.kind == kAreaImage ? u"1" : u"0");
  ok = grid->NewChild(u"Layout")->SetText(RectText(area.rect)) && ok;
  if (area.kind == kAreaImage) return ok;
  CXmlNodePtr hori = grid->NewChild(u"Horilize");
  for (const std::unique_ptr<DrawItem>& rule : area.hRules)
    ok = hori->NewChild(u"Line")->SetText(RectText(rule->ruleRect)) && ok;
  CXmlNodePtr vert = grid->NewChild(u"Vertical");
  for (const std::unique_ptr<DrawItem>& rule : area.vRules)
    ok = vert->NewChild(u"Line")->SetText(RectText(rule->ruleRect)) && ok;
  CXmlNodePtr cells = grid->NewChild(u"Cells");
  if (area.table != nullptr)
    for (const auto& cell : area.table->cells)
      ok = cells->NewChild(u"Cell")->SetText(CellText(*cell)) && ok;
  return ok && !hori->IsEmpty() && !vert->IsEmpty() && !cells->IsEmpty();
}

// ---- reading -------------------------------------------------------------------------------

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Exactly four comma-separated numbers, each read whole.
template <typename T>
bool ParseFour(const WString& wide, T (&out)[4]) {
  const std::string text = WideToUtf8(wide);
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',', start);
    if ((i < 3) != (comma != std::string::npos)) return false;
    const std::string part =
        Trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (part.empty()) return false;
    const char* end = part.data() + part.size();
    const auto result = std::from_chars(part.data(), end, out[i]);
    if (result.ec != std::errc() || result.ptr != end) return false;
    if constexpr (std::is_floating_point_v<T>) {
      if (!std::isfinite(out[i])) return false;
    }
    start = comma + 1;
  }
  return true;
}

// "Page12" -> 12; 0 when the name is not a prefix and a plain positive number.
int NumberAfter(const WString& name, const WString& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string digits = WideToUtf8(name.substr(prefix.size()));
  if (digits.size() > 9 || digits[0] == '0') return 0;
  int value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return 0;
  return value;
}

std::vector<CXmlNodePtr> ChildElements(const CXmlNode& node) {
  std::vector<CXmlNodePtr> out;
  CXmlNodesPtr list = node.GetChildren();
  for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetItem(i));
  return out;
}

// The text of an element that must hold text only.
bool LeafText(const CXmlNode& node, WString& text) {
  return !node.HasChildren() && node.GetText(text);
}

bool OnPage(const RectF& r, const RectF& page) {
  const float left = page.x - kOffPageSlack;
  const float top = page.y - kOffPageSlack;
  return r.width >= 0 && r.height >= 0 && r.x >= left && r.y >= top &&
         RightOf(r) <= RightOf(page) + kOffPageSlack &&
         BottomOf(r) <= BottomOf(page) + kOffPageSlack;
}

struct GridReader {
  RectF pageBox;
  Problem problem = Problem::kNone;

  bool Fail(Problem p) {
    problem = p;
    return false;
  }

  bool ReadRect(const CXmlNode& node, RectF& rect) {
    WString text;
    float v[4] = {0, 0, 0, 0};
    if (!LeafText(node, text) || !ParseFour(text, v)) return Fail(Problem::kMalformed);
    rect = {v[0], v[1], v[2], v[3]};
    if (!OnPage(rect, pageBox)) return Fail(Problem::kOutOfRange);
    return true;
  }

  // Adds each "Line" as a rule and its position as a boundary (closer ones taken as one).
  bool ReadLines(const CXmlNode& list, CPageArea& area, RuleAxis axis, std::vector<float>& bounds) {
    const std::vector<CXmlNodePtr> lines = ChildElements(list);
    if (static_cast<int>(lines.size()) > kMaxRulesPerList) return Fail(Problem::kTooLarge);
    std::vector<RectF> rules;
    rules.reserve(lines.size());
    std::vector<float> positions;
    positions.reserve(lines.size());
    for (const CXmlNodePtr& line : lines) {
      if (line->GetName() != u"Line") return Fail(Problem::kMalformed);
      RectF r;
      if (!ReadRect(*line, r)) return false;
      rules.push_back(r);
      positions.push_back(axis == RuleAxis::kHorizontal ? r.y : r.x);
    }
    // Sorted once for the whole list: a template of thousands of rules reads in n log n.
    AddAreaRuleLines(area, rules);
    std::sort(positions.begin(), positions.end());
    for (const float at : positions)
      if (bounds.empty() || at - bounds.back() >= kBoundaryDedup) bounds.push_back(at);
    return true;
  }

  // Each "Cell" must lie inside the grid and cover no slot another cell covers.
  bool ReadCells(const CXmlNode& list, nsPDFData::CLogicTable& table) {
    const std::vector<CXmlNodePtr> cells = ChildElements(list);
    const long long rows = static_cast<long long>(table.rowBounds.size()) - 1;
    const long long cols = static_cast<long long>(table.colBounds.size()) - 1;
    if (cells.empty()) return true;
    if (rows < 1 || cols < 1) return Fail(Problem::kOutOfRange);
    if (static_cast<double>(rows) * static_cast<double>(cols) > kMaxGridSlots)
      return Fail(Problem::kTooLarge);
    std::vector<bool> taken(static_cast<std::size_t>(rows * cols), false);
    for (const CXmlNodePtr& node : cells) {
      WString text;
      int v[4] = {0, 0, 0, 0};
      if (node->GetName() != u"Cell" || !LeafText(*node, text) || !ParseFour(text, v))
        return Fail(Problem::kMalformed);
      if (v[0] < 1 || v[1] < 1 || v[0] > v[2] || v[1] > v[3] || v[2] > rows || v[3] > cols)
        return Fail(Problem::kOutOfRange);
      for (int r = v[0]; r <= v[2]; ++r) {
        for (int c = v[1]; c <= v[3]; ++c) {
          const auto slot = static_cast<std::size_t>((r - 1) * cols + (c - 1));
          if (taken[slot]) return Fail(Problem::kOutOfRange);
          taken[slot] = true;
        }
      }
      auto cell = std::make_unique<CLogicCell>();
      cell->firstRow = v[0];
      cell->firstCol = v[1];
      cell->lastRow = v[2];
      cell->lastCol = v[3];
      table.cells.push_back(std::move(cell));
    }
    return true;
  }

  std::unique_ptr<CPageArea> Read(const CXmlNode& grid, int page) {
    const std::vector<CXmlNodePtr> parts = ChildElements(grid);
    static const char16_t* const kOrder[] = {u"Type", u"Layout", u"Horilize", u"Vertical",
                                             u"Cells"};
    if (parts.size() != 2 && parts.size() != 5) return Fail(Problem::kMalformed), nullptr;
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (parts[i]->GetName() != kOrder[i]) return Fail(Problem::kMalformed), nullptr;
    WString type;
    if (!LeafText(*parts[0], type) || (type != u"0" && type != u"1"))
      return Fail(Problem::kMalformed), nullptr;
    auto area = std::make_unique<CPageArea>();
    area->page = page;
    area->kind = type == u"1" ? kAreaImage : kAreaTable;
    if (!ReadRect(*parts[1], area->rect)) return nullptr;
    auto table = std::make_unique<nsPDFData::CLogicTable>();
    table->rect = area->rect;
    if (parts.size() == 5) {
      if (area->kind == kAreaImage) return Fail(Problem::kMalformed), nullptr;
      if (!ReadLines(*parts[2], *area, RuleAxis::kHorizontal, table->rowBounds) ||
          !ReadLines(*parts[3], *area, RuleAxis::kVertical, table->colBounds) ||
          !ReadCells(*parts[4], *table))
        return nullptr;
    }
    area->topRule = area->hRules.empty() ? nullptr : area->hRules.front().get();
    area->bottomRule = area->hRules.empty() ? nullptr : area->hRules.back().get();
    area->leftRule = area->vRules.empty() ? nullptr : area->vRules.front().get();
    area->rightRule = area->vRules.empty() ? nullptr : area->vRules.back().get();
    area->table = std::move(table);
    return area;
  }
};

// What the file is, asked before a byte of it is read: a folder, named pipe or device is no
// template (a pipe would block the reader), and a file larger than any template is not parsed.
Problem CheckTemplateFile(const WString& path) {
  struct stat info {};
  if (stat(WideToUtf8(path).c_str(), &info) != 0) return Problem::kNone;  // Open reports it
  if (!S_ISREG(info.st_mode)) return Problem::kUnreadable;
  if (info.st_size > kMaxTemplateBytes) return Problem::kFileTooLarge;
  return Problem::kNone;
}

RectF BoxOr(const PageBoxLookup& boxOf, int page) {
  RectF box = boxOf ? boxOf(page) : RectF{};
  if (!(box.width > 0 && box.height > 0) || !std::isfinite(box.width) || !std::isfinite(box.height))
    box = {0, 0, kMaxPageExtent, kMaxPageExtent};
  return box;
}

}  // namespace

const char* AreaTemplateProblemText(AreaTemplateProblem problem) {
  switch (problem) {
    case Problem::kNone: return "";
    case Problem::kUnreadable: return "The file cannot be read as an area template.";
    case Problem::kMalformed:
      return "The area template is damaged: it holds elements or numbers that do not belong "
             "there.";
    case Problem::kOutOfRange:
      return "The area template holds areas off the page or cells outside their table.";
    case Problem::kTooLarge:
      return "The area template holds more areas, lines or cells than a template may hold.";
    case Problem::kFileTooLarge:
      return "The file is far larger than any area template and was not read.";
  }
  return "";
}

bool SaveAreaTemplate(const WString& path, int pageCount, int page,
                      const std::function<const AreaList&(int)>& areasOf) {
  CXmlDocument doc;
  if (!doc.Create()) return false;
  CXmlNodePtr root = doc.GetRoot();
  if (root->IsEmpty()) return false;
  for (int p = 1; p <= pageCount; ++p) {
    if (page >= 1 && p != page) continue;
    const AreaList& areas = areasOf(p);
    if (areas.empty()) continue;
    CXmlNodePtr pageNode = root->NewChild(u"Page" + IntToWString(10, p));
    if (pageNode->IsEmpty()) return false;
    int number = 0;
    for (const std::unique_ptr<CPageArea>& area : areas)
      if (area != nullptr && !WriteGrid(*pageNode, ++number, *area)) return false;
  }
  return doc.Save(path);
}

AreaTemplateProblem ReadAreaTemplate(const WString& path, int lastPage, int targetPage,
                                     const PageBoxLookup& boxOf,
                                     std::vector<AreaTemplatePage>& pages) {
  pages.clear();
  if (const Problem problem = CheckTemplateFile(path); problem != Problem::kNone) return problem;
  CXmlDocument doc;
  if (!doc.Open(path)) return Problem::kUnreadable;
  CXmlNodePtr root = doc.GetRoot();
  if (root->IsEmpty() || root->GetName() != u"root") return Problem::kMalformed;
  const int limit = targetPage >= 1 ? kCurrentPageScanLimit : lastPage;
  std::vector<AreaTemplatePage> read;
  for (const CXmlNodePtr& pageNode : ChildElements(*root)) {
    const int number = NumberAfter(pageNode->GetName(), u"Page");
    if (number < 1) return Problem::kMalformed;
    if (std::any_of(read.begin(), read.end(),
                    [&](const AreaTemplatePage& p) { return p.page == number; }))
      return Problem::kMalformed;
    const std::vector<CXmlNodePtr> grids = ChildElements(*pageNode);
    if (static_cast<int>(grids.size()) > kMaxAreasPerPage) return Problem::kTooLarge;
    AreaTemplatePage page;
    page.page = number;
    GridReader reader{BoxOr(boxOf, targetPage >= 1 ? targetPage : number)};
    for (std::size_t m = 0; m < grids.size(); ++m) {
      if (NumberAfter(grids[m]->GetName(), u"Grid") != static_cast<int>(m + 1))
        return Problem::kMalformed;
      std::unique_ptr<CPageArea> area = reader.Read(*grids[m], number);
      if (area == nullptr) return reader.problem;
      page.areas.push_back(std::move(area));
    }
    // Checked like every other page, but pages past the last one are not laid anywhere.
    if (number <= limit) read.push_back(std::move(page));
  }
  std::sort(read.begin(), read.end(),
            [](const AreaTemplatePage& a, const AreaTemplatePage& b) { return a.page < b.page; });
  pages = std::move(read);
  return Problem::kNone;
}

void ApplyAreaTemplate(const std::vector<AreaTemplatePage>& read, const AreaPages& pages,
                       int page) {
  if (!pages.listOf) return;
  if (pages.clearAutoDetect) {
    if (page >= 1)
      pages.clearAutoDetect(page);
    else
      for (int p = 1; p <= pages.pageCount; ++p) pages.clearAutoDetect(p);
  }
  for (const AreaTemplatePage& source : read) {
    if (source.areas.empty()) continue;
    const int target = page >= 1 ? page : source.page;
    if (target > pages.pageCount) continue;
    AreaList* list = pages.listOf(target);
    if (list == nullptr) continue;
    RemoveTableAreas(*list, pages);
    for (const auto& area : source.areas) list->push_back(area->CopyForPage(target));
    if (page >= 1) break;
  }
}
