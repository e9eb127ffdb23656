// The writer's job and page assembly. A page is its sections; the page's drawings, pictures and
// floating text boxes are placed right after the head of its first section, so that they are
// anchored on that page, behind the text.
#include "writers/rtf/rtf_writer.h"

#include "model/table_bands.h"
#include "writers/common/section_joins.h"
#include "writers/rtf/rtf_paragraphs.h"
#include "writers/rtf/rtf_shapes.h"

namespace {

// The spacer that ends the objects of a recognised page with text: a paragraph 14 twips high.
constexpr const char* kObjectsSpacer = "\\pard\\sl-14\\slmult0\\par";
// An empty paragraph: a page without text still gets one, to carry its objects.
constexpr const char* kEmptyParagraph = "\\pard\\par";
// Room for a picture's box and picture group around its hex, and for a page's sections beside
// its objects: the page's buffers are sized once from these, not grown by doubling.
constexpr std::size_t kPictureFrameBytes = 1024;
constexpr std::size_t kPageTextBytes = 64 * 1024;

RtfTwipsRule RuleOf(RtfPageSource source) {
  return source == RtfPageSource::kRecognised ? RtfTwipsRule::kPlain : RtfTwipsRule::kNudged;
}

// A block that gives a section: a spacer, or a block with columns.
bool MakesSection(const nsPDFData::CTextBase* block) {
  const nsPDFData::CTextLine* line = nsPDFData::AsLine(block);
  return line != nullptr && (line->isSpacer || !line->children.empty());
}

// Where a floating item stands: its own rectangle, or its object's when it has none.
RectF ItemRect(const CFloatItem& item) {
  if (item.rect.width > 0 || item.rect.height > 0 || item.object == nullptr) return item.rect;
  return item.object->rect;
}

// Adds the page's drawings (z numbers from 0), then its pictures in text boxes, to `text`; `z`
// ends at the next free number. A picture's data goes straight in, as the box's content.
void AppendShapesAndPictures(std::string& text, const nsPDFData::CTextPage& page, RtfTwipsRule rule,
                             RtfIdSource& ids, int& z) {
  std::size_t pictureBytes = 0;
  for (const ImageItem* picture : page.images) {
    if (picture != nullptr && picture->dataSize > 0)
      pictureBytes += 2 * static_cast<std::size_t>(picture->dataSize) + kPictureFrameBytes;
  }
  text.reserve(text.size() + pictureBytes);
  text += BuildRtfShapes(page.drawGroups, rule, ids);
  z = static_cast<int>(page.drawGroups.size());
  for (const ImageItem* picture : page.images) {
    if (picture == nullptr) continue;
    const RectF& r = picture->rect;
    AppendRtfTextBoxOpening(text, r.x, r.y, RightOf(r), BottomOf(r), z++, 0, rule, ids);
    AppendRtfPicture(text, *picture, rule);
    AppendRtfTextBoxClosing(text);
  }
}

}  // namespace

CRtfWriter::CRtfWriter(RtfPageSource source, std::unique_ptr<RtfIdSource> ids)
    : source_(source), ids_(std::move(ids)) {
  if (ids_ == nullptr) ids_ = MakeRandomRtfIdSource();
}

bool CRtfWriter::Begin(const WriterJob& job) {
  document_ = std::make_unique<CRtfDocument>(job.outputPath);
  runState_.reset();
  pageHeight_ = 0;
  pageWidth_ = 0;
  columnsOpen_ = false;
  pageNumber_ = 0;
  sectionBottom_ = 0;
  carry_ = 0;
  nextObject_ = nullptr;
  return true;
}

void CRtfWriter::AddPage(nsPDFData::CTextPage& page, int position) {
  if (source_ == RtfPageSource::kRecognised) {
    AddOcrPage(page, position);
    return;
  }
  if (document_ == nullptr) return;
  pageHeight_ = page.rect.height;
  pageWidth_ = page.rect.width;
  pageNumber_ = position;
  const RtfTwipsRule rule = RuleOf(RtfPageSource::kText);
  if (pageNumber_ == 1)
    document_->AppendDocumentFormat(BuildPaperString(pageWidth_, pageHeight_, rule));
  int z = 0;
  std::string& objects = objectsRtf_;
  objects.clear();
  AppendShapesAndPictures(objects, page, rule, *ids_, z);
  // Every text box is a group: after it, readers are back to the direction of the text before.
  const bool rightToLeft = RunState().rightToLeft;
  for (const CFloatItem* item : page.floatItems) {
    if (item == nullptr) continue;
    RunState().rightToLeft = rightToLeft;
    // The box's content goes straight in, between its opening and its closing.
    const RectF r = ItemRect(*item);
    // A table wider than Word takes goes in as bands of its columns, each in a box of its own
    // where its columns stand: side by side, as the table stood, where one box would cut off all
    // but its first band.
    if (const nsPDFData::CLogicTable* table = nsPDFData::AsTable(item->object.get());
        table != nullptr && NeedsColumnBands(*table)) {
      for (const auto& band : SplitIntoColumnBands(*table)) {
        const float left = r.x + (band->rect.x - table->rect.x);
        AppendRtfTextBoxOpening(objects, left, r.y, left + band->rect.width, r.y + r.height, z++,
                                item->rotation, rule, *ids_);
        AppendTableRows(objects, *band, TextHolder::kTextBox, band->rect.x, RtfPageSource::kText,
                        nullptr, 1);
        AppendRtfTextBoxClosing(objects);
      }
      continue;
    }
    AppendRtfTextBoxOpening(objects, r.x, r.y, r.x + r.width, r.y + r.height, z++, item->rotation,
                            rule, *ids_);
    if (const nsPDFData::CLogicTable* table = nsPDFData::AsTable(item->object.get())) {
      AppendTableRows(objects, *table, TextHolder::kTextBox, table->rect.x, RtfPageSource::kText,
                      nullptr, 1);
    } else if (const nsPDFData::CTextLine* object = nsPDFData::AsLine(item->object.get())) {
      const bool lastInContainer = true;
      if (object->children.empty()) {
        AppendParagraph(objects, *object, {}, TextHolder::kTextBox, lastInContainer);
      } else {
        AppendContainer(objects, *object, {}, TextHolder::kTextBox);
      }
    }
    AppendRtfTextBoxClosing(objects);
  }
  RunState().rightToLeft = rightToLeft;
  WritePageSections(page, objects, RtfPageSource::kText);
  carry_ = 0;
  EndPageRuns();
}

void CRtfWriter::AddOcrPage(nsPDFData::CTextPage& page, int position) {
  if (document_ == nullptr) return;
  pageHeight_ = page.rect.height;
  pageWidth_ = page.rect.width;
  pageNumber_ = position;
  const RtfTwipsRule rule = RuleOf(RtfPageSource::kRecognised);
  if (pageNumber_ == 1)
    document_->AppendDocumentFormat(BuildPaperString(pageWidth_, pageHeight_, rule));
  int z = 0;
  std::string& objects = objectsRtf_;
  objects.clear();
  AppendShapesAndPictures(objects, page, rule, *ids_, z);
  for (const CFloatItem* item : page.floatItems) {
    if (item == nullptr) continue;
    const RectF r = ItemRect(*item);
    // A table wider than Word takes: a box for each band of its columns, as on pages of text.
    if (const nsPDFData::CLogicTable* table = nsPDFData::AsTable(item->object.get());
        table != nullptr && NeedsColumnBands(*table)) {
      for (const auto& band : SplitIntoColumnBands(*table)) {
        const float left = r.x + (band->rect.x - table->rect.x);
        int topBorderCarry = 0;
        AppendRtfTextBox(
            objects, BuildOcrTableRtf(*band, TextHolder::kTextBox, left, topBorderCarry), left, r.y,
            left + band->rect.width, r.y + r.height, z++, item->rotation, rule, *ids_);
      }
      continue;
    }
    std::string content;
    if (const nsPDFData::CLogicTable* table = nsPDFData::AsTable(item->object.get())) {
      int topBorderCarry = 0;
      content = BuildOcrTableRtf(*table, TextHolder::kTextBox, r.x, topBorderCarry);
    } else if (const nsPDFData::CTextLine* object = nsPDFData::AsLine(item->object.get())) {
      if (object->children.empty()) {
        content = WriteFloatingLine(*object, r);
      } else {
        OcrFrame frame;
        frame.top = r.y;
        frame.left = r.x;
        frame.bottom = BottomOf(r);
        frame.columnNumber = 0;
        content = WriteOcrColumn(*object, frame);
      }
    }
    AppendRtfTextBox(objects, content, r.x, r.y, r.x + r.width, r.y + r.height, z++, item->rotation,
                     rule, *ids_);
  }
  WritePageSections(page, objects, RtfPageSource::kRecognised);
  carry_ = 0;
  EndPageRuns();
}

void CRtfWriter::WritePageSections(const nsPDFData::CTextPage& page, const std::string& objects,
                                   RtfPageSource source) {
  std::string& text = pageRtf_;
  text.clear();
  text.reserve(objects.size() + kPageTextBytes);
  AppendPageSections(text, page, objects, source);
  document_->AppendBody(text);
}

void CRtfWriter::AppendPageSections(std::string& text, const nsPDFData::CTextPage& page,
                                    const std::string& objects, RtfPageSource source) {
  const bool recognised = source == RtfPageSource::kRecognised;
  std::vector<const nsPDFData::CTextLine*> blocks;
  for (const nsPDFData::CTextBase* block : page.blocks) {
    if (MakesSection(block)) blocks.push_back(nsPDFData::AsLine(block));
  }
  const std::string pageHead =
      BuildPageSectionHeader(pageNumber_, pageWidth_, pageHeight_, RuleOf(source));
  if (blocks.empty()) {
    text += pageHead;
    text += objects;
    text += kEmptyParagraph;
    return;
  }
  // A block that frames its columns gives every section of the page its margins; the tables of
  // the page's text then count their edges from the left one.
  std::string margins;
  float marginLeft = 0;
  if (const nsPDFData::CTextLine* framing = nsPDFData::FramingBlock(page.blocks)) {
    const nsPDFData::ColumnFrameMargins frame = nsPDFData::FrameMarginsOf(*framing, pageWidth_);
    margins = "\\marglsxn" + RtfInt(RtfTwips(frame.left, RtfTwipsRule::kNudged)) + "\\margrsxn" +
              RtfInt(RtfTwips(frame.right, RtfTwipsRule::kNudged));
    marginLeft = frame.left;
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const nsPDFData::CTextLine& block = *blocks[i];
    // A table opening the block goes on in the section of the text above it: every section of
    // the page has its margins, and neither block has columns.
    const SectionOpening opening =
        !recognised && i > 0 && OpensWithTableAfterText(*blocks[i - 1], block)
            ? SectionOpening::kGoesOn
            : SectionOpening::kOwn;
    if (i == 0) {
      text += pageHead;
      text += margins;
      text += objects;
      if (recognised) text += kObjectsSpacer;
    } else if (opening == SectionOpening::kOwn) {
      text += "\\sect\\sectd\\sbknone";
      text += margins;
    }
    const nsPDFData::CTextLine* next = i + 1 < blocks.size() ? blocks[i + 1] : nullptr;
    if (recognised) {
      text += OcrColumnSection(block, next, i, blocks.size());
    } else if (block.isSpacer) {
      AppendSpacerParagraph(text, block, 0);
    } else {
      AppendColumnSection(text, block, marginLeft, opening);
    }
  }
}

bool CRtfWriter::End() {
  if (source_ == RtfPageSource::kRecognised) return EndOcr();
  return Finish(RtfPageSource::kText);
}

bool CRtfWriter::EndOcr() { return Finish(RtfPageSource::kRecognised); }

bool CRtfWriter::Finish(RtfPageSource source) {
  if (document_ == nullptr) return false;
  // Pages converted by recognition name their fonts as the engine read them; no stylesheet.
  const bool saved =
      document_->Save(source == RtfPageSource::kRecognised ? CRtfDocument::Stylesheet::kWithout
                                                           : CRtfDocument::Stylesheet::kWith);
  document_.reset();
  runState_.reset();
  return saved;
}

void CRtfWriter::Abort() {
  document_.reset();
  runState_.reset();
}

void CRtfWriter::EndPageRuns() {
  // The text direction is the document's, not the page's: the next page's first run knows it.
  if (runState_ == nullptr) return;
  const RtfRunState ended = std::move(*runState_);
  runState_ = std::make_unique<RtfRunState>();
  runState_->rightToLeft = ended.rightToLeft;
  runState_->directionUnsure = ended.directionUnsure;
  runState_->wroteRightToLeft = ended.wroteRightToLeft;
}

RtfRunState& CRtfWriter::RunState() {
  if (runState_ == nullptr) runState_ = std::make_unique<RtfRunState>();
  return *runState_;
}
