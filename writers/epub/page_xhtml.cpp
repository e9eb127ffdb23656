// One page of an e-book as XHTML. The page arrives reflowed: blocks of columns of paragraphs of
// lines of runs. Each paragraph becomes one run of inline text ended by a line break; pictures
// are placed before the first paragraph they do not lie below; floating text (drop caps that
// stayed apart, outsized or vertical lines) is written as paragraphs at its place in reading
// order. Links into the book point at anchors on their target pages; anchors are empty
// elements, so no link is ever nested in another.
#include "writers/epub/page_xhtml.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/paths.h"
#include "foundation/text.h"
#include "model/line_baseline.h"
#include "model/run_joining.h"
#include "writers/common/writer_job.h"
#include "writers/epub/face_css.h"

using nsPDFData::AsLine;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

// Handed-on anchor records point this far above the top of the next page, so that they are
// placed before its first paragraph.
constexpr float kAboveNextPage = -100;
// The rectangle that places every remaining picture, leftmost first: everything starts left
// of it and nothing below it.
constexpr RectF kEverywhere{std::numeric_limits<float>::max() / 4,
                            std::numeric_limits<float>::max() / 4, 0, 0};

std::string Decimal(int value) { return std::to_string(value); }

// A picture's description as an attribute value: escaped, its row breaks kept as character
// references (a plain line break in an attribute reads as a blank).
std::string AltText(const WString& text) {
  std::string out;
  for (char c : EscapeXhtmlText(text)) {
    if (c == '\n') {
      out += "&#10;";
    } else {
      out += c;
    }
  }
  return out;
}

bool PictureFileExists(const WString& folder, int number) {
  std::string native;
  struct stat info;
  return number > 0 && NativePath(folder + u"/" + IntToWString(10, number) + u".jpg", native) &&
         stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A link target as an attribute value: escaped, and characters a URI cannot hold
// percent-encoded so that readers and checkers take it as written.
std::string HrefText(const WString& target) {
  const std::string raw = EscapeXhtmlText(target);
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : raw) {
    if (c <= 0x20 || c >= 0x7F || c == '\\' || c == '^' || c == '`' || c == '{' || c == '|' ||
        c == '}') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// One paragraph to write: its rectangle, its lines and how they are aligned.
struct TextPiece {
  RectF rect;
  std::vector<const CTextLine*> lines;
  nsPDFData::ParagraphAlignment alignment = nsPDFData::kAlignLeft;
  bool rightToLeft = false;
};

// The CSS text alignment of a paragraph; null for a left-aligned one, the reader's default.
const char* TextAlignValue(nsPDFData::ParagraphAlignment alignment) {
  switch (alignment) {
    case nsPDFData::kAlignCenter: return "center";
    case nsPDFData::kAlignRight: return "right";
    case nsPDFData::kAlignJustify: return "justify";
    case nsPDFData::kAlignLeft: break;
  }
  return nullptr;
}

// The lines below a floating object (a line, or containers of lines; tables have no text here).
void CollectLines(const CTextBase* node, std::vector<const CTextLine*>& lines) {
  const CTextLine* container = AsLine(node);
  if (container == nullptr) return;
  if (container->kind == nsPDFData::kTextLine) {
    if (!container->words.empty()) lines.push_back(container);
    return;
  }
  for (const CTextBase* child : container->children) CollectLines(child, lines);
}

// The reflowed paragraphs of the page in reading order, with the floating text put before the
// first paragraph that starts below it.
std::vector<TextPiece> ReadingOrder(const CTextPage& page) {
  std::vector<TextPiece> floats;
  for (const CFloatItem* item : page.floatItems) {
    if (item == nullptr || !item->object) continue;
    TextPiece piece{item->rect, {}};
    CollectLines(item->object.get(), piece.lines);
    if (!piece.lines.empty()) floats.push_back(std::move(piece));
  }
  std::stable_sort(floats.begin(), floats.end(),
                   [](const TextPiece& a, const TextPiece& b) { return a.rect.y < b.rect.y; });
  std::vector<TextPiece> pieces;
  std::size_t nextFloat = 0;
  for (const CTextBase* blockNode : page.blocks) {
    const CTextLine* block = AsLine(blockNode);
    if (block == nullptr || block->isSpacer) continue;
    for (const CTextBase* column : block->children) {
      const CTextLine* container = AsLine(column);
      if (container == nullptr) continue;
      for (const CTextBase* child : container->children) {
        const CTextLine* paragraph = AsLine(child);
        if (paragraph == nullptr || paragraph->kind != nsPDFData::kTextFormattedParagraph ||
            paragraph->children.empty()) {
          continue;
        }
        while (nextFloat < floats.size() && floats[nextFloat].rect.y < paragraph->rect.y) {
          pieces.push_back(std::move(floats[nextFloat++]));
        }
        TextPiece piece{paragraph->rect, {}, paragraph->alignment, paragraph->rightToLeft != 0};
        for (const CTextBase* line : paragraph->children) CollectLines(line, piece.lines);
        if (!piece.lines.empty()) pieces.push_back(std::move(piece));
      }
    }
  }
  while (nextFloat < floats.size()) pieces.push_back(std::move(floats[nextFloat++]));
  return pieces;
}

// The open inline state of one paragraph.
struct OpenLink {
  LinkKind kind = kNoLink;
  WString target;    // web or mail address
  int anchor = 0;    // page link: the anchor number
  int position = 0;  // page link: the target page's position in the book
};

class PageWriter {
 public:
  PageWriter(CTextPage& page, int position, const EpubBookContext& book)
      : page_(page),
        position_(position),
        book_(book),
        pending_(page.images.begin(), page.images.end()) {}

  EpubPageMarkup Build();

 private:
  void PlacePictures(const RectF& rect);
  void WriteParagraph(const TextPiece& piece);
  void WriteAnchors(const TextPiece& piece);
  void WriteRun(const CTextWord& run, std::u16string_view text, bool blankBefore,
                nsPDFData::RunShift shift);
  void CloseStyles();
  void OpenStyles();
  void SetStyles(bool bold, bool italic);
  void SetLink(const CTextWord& run);
  void CloseLink();
  void EndParagraph();
  void HandOnAnchors();

  CTextPage& page_;
  int position_;
  const EpubBookContext& book_;
  std::list<ImageItem*> pending_;
  EpubPageMarkup out_;
  bool bold_ = false;
  bool italic_ = false;
  // The paragraph is wrapped in a span naming its face.
  bool faceSpan_ = false;
  OpenLink link_;
};

void PageWriter::PlacePictures(const RectF& rect) {
  while (ImageItem* picture = TakeNextPicture(pending_, rect)) {
    if (!PictureFileExists(book_.imagesFolder, picture->fileNo)) continue;
    const int width = std::max(1, static_cast<int>(picture->pixelWidth));
    const int height = std::max(1, static_cast<int>(picture->pixelHeight));
    out_.text += "<img src=\"../Images/" + Decimal(picture->fileNo) + ".jpg\" width=\"" +
                 Decimal(width) + "\" height=\"" + Decimal(height) + "\" alt=\"" +
                 AltText(picture->altText) + "\"/><br/>\n";
    out_.picturesPlaced.push_back(picture->fileNo);
  }
}

void PageWriter::CloseStyles() {
  if (italic_) out_.text += "</i>";
  if (bold_) out_.text += "</b>";
}

void PageWriter::OpenStyles() {
  if (bold_) out_.text += "<b>";
  if (italic_) out_.text += "<i>";
}

void PageWriter::SetStyles(bool bold, bool italic) {
  if (bold == bold_ && italic == italic_) return;
  CloseStyles();
  bold_ = bold;
  italic_ = italic;
  OpenStyles();
}

void PageWriter::CloseLink() {
  if (link_.kind == kNoLink) return;
  out_.text += "</a>";
  link_ = OpenLink();
}

void PageWriter::SetLink(const CTextWord& run) {
  OpenLink wanted;
  if (run.linkKind == kLinkWeb || run.linkKind == kLinkMail) {
    wanted.kind = run.linkKind;
    wanted.target = run.linkText;
  } else if (run.linkKind == kLinkPage) {
    int pdfPage = 0;
    for (char16_t c : run.linkText) {
      if (c == 0) break;
      if (c < u'0' || c > u'9' || pdfPage > 1000000) {
        pdfPage = 0;
        break;
      }
      pdfPage = pdfPage * 10 + (c - u'0');
    }
    const int target = book_.PositionOf(pdfPage);
    // A page the book does not hold is plain text.
    if (target > 0) {
      wanted.kind = kLinkPage;
      wanted.anchor = run.linkAnchor;
      wanted.position = target;
    }
  }
  if (wanted.kind == link_.kind && wanted.target == link_.target && wanted.anchor == link_.anchor &&
      wanted.position == link_.position)
    return;
  CloseStyles();
  CloseLink();
  if (wanted.kind == kLinkWeb) {
    out_.text += "<a href=\"" + HrefText(wanted.target) + "\">";
  } else if (wanted.kind == kLinkMail) {
    out_.text += "<a href=\"mailto:" + HrefText(wanted.target) + "\">";
  } else if (wanted.kind == kLinkPage) {
    out_.text += "<a href=\"";
    out_.text += kPageLinkMark;
    out_.text += Decimal(wanted.anchor) + ":" + Decimal(wanted.position);
    out_.text += kPageLinkMark;
    out_.text += "\">";
  }
  link_ = wanted;
  OpenStyles();
}

void PageWriter::WriteRun(const CTextWord& run, std::u16string_view text, bool blankBefore,
                          nsPDFData::RunShift shift) {
  if (blankBefore) out_.text += ' ';
  SetStyles(run.format.bold != 0, run.format.italic != 0);
  SetLink(run);
  // A superscript or subscript is the innermost element, around its text alone.
  const char* element = shift == nsPDFData::RunShift::kSuperscript ? "sup"
                        : shift == nsPDFData::RunShift::kSubscript ? "sub"
                                                                   : nullptr;
  if (element != nullptr) out_.text += std::string("<") + element + ">";
  out_.text += EscapeXhtmlText(text);
  if (element != nullptr) out_.text += std::string("</") + element + ">";
}

void PageWriter::WriteAnchors(const TextPiece& piece) {
  const float bottom = BottomOf(piece.rect);
  for (auto it = page_.incomingLinks.begin(); it != page_.incomingLinks.end();) {
    LinkItem* record = *it;
    if (record == nullptr || !(bottom > record->destY)) {
      ++it;
      continue;
    }
    // A record no word refers to needs no anchor.
    if (record->anchor != 0 &&
        std::find(out_.anchors.begin(), out_.anchors.end(), record->anchor) == out_.anchors.end()) {
      out_.text += "<a id=\"C" + std::to_string(static_cast<unsigned>(record->anchor)) + "\"></a>";
      out_.anchors.push_back(record->anchor);
    }
    it = page_.incomingLinks.erase(it);
  }
}

void PageWriter::EndParagraph() {
  CloseStyles();
  bold_ = italic_ = false;
  CloseLink();
  if (faceSpan_) out_.text += "</span>";
  faceSpan_ = false;
  out_.text += "<br/>\n";
  if (book_.blankLineAfterParagraph) out_.text += "<br/>\n";
}

void PageWriter::WriteParagraph(const TextPiece& piece) {
  PlacePictures(piece.rect);
  out_.text += "\t\t";
  // An aligned or right-to-left paragraph is a block of its own, so that the alignment and the
  // direction (where a reader puts the line's start, and its neutral marks) cover it alone.
  const char* align = TextAlignValue(piece.alignment);
  const bool ownBlock = align != nullptr || piece.rightToLeft;
  if (ownBlock) {
    out_.text += "<div";
    if (piece.rightToLeft) out_.text += " dir=\"rtl\"";
    if (align != nullptr) out_.text += std::string(" style=\"text-align: ") + align + "\"";
    out_.text += ">";
  }
  WriteAnchors(piece);
  // The paragraph's face, as a list ending in its generic family, for the whole paragraph.
  const CharFormat* face = DominantFace(piece.lines);
  const std::string fontFamily = face != nullptr ? FontFamilyCss(*face) : std::string();
  if (!fontFamily.empty()) {
    out_.text += "<span style=\"font-family: " + fontFamily + "\">";
    faceSpan_ = true;
  }
  // The runs in order, as plain text joins them: a blank between runs that do not touch, lines
  // joined by a blank, directly (CJK) or across a broken word's hyphen.
  struct PlannedRun {
    const CTextWord* run;
    bool blankBefore;
    bool dropsHyphen;
    nsPDFData::RunShift shift;
  };
  std::vector<PlannedRun> planned;
  const CTextLine* previousLine = nullptr;
  for (const CTextLine* line : piece.lines) {
    const nsPDFData::LineBaseline baseline(*line);
    bool lineStart = true;
    for (const CTextBase* item : line->words) {
      const CTextWord* run = AsWord(item);
      if (run == nullptr || run->text.empty()) continue;
      bool blank = false;
      if (!planned.empty() && lineStart) {
        const nsPDFData::LineJoin join = nsPDFData::JoinOfLineEnd(*previousLine, *run);
        blank = join == nsPDFData::LineJoin::kBlank;  // an address's hyphen joins as it stands
        planned.back().dropsHyphen = join == nsPDFData::LineJoin::kDropHyphen;
      } else if (!planned.empty()) {
        // A recognised word is a whole word: it never runs into the one before it.
        const CTextWord& before = *planned.back().run;
        blank =
            nsPDFData::BlankBetweenRuns(*line, before, *run) || before.recognised.blankWidth > 0;
      }
      planned.push_back({run, blank, false, baseline.ShiftOf(*run)});
      lineStart = false;
      previousLine = line;
    }
  }
  for (const PlannedRun& p : planned) {
    std::u16string_view text = p.run->text;
    if (p.dropsHyphen) text.remove_suffix(1);
    // A hyphen drawn apart from its word goes with it.
    if (!text.empty()) WriteRun(*p.run, text, p.blankBefore, p.shift);
  }
  EndParagraph();
  if (ownBlock) out_.text += "</div>\n";
}

void PageWriter::HandOnAnchors() {
  for (LinkItem* record : page_.incomingLinks) {
    if (record == nullptr) continue;
    record->targetPage += 1;
    record->destY = kAboveNextPage;
  }
}

EpubPageMarkup PageWriter::Build() {
  // Every page can be a link's target, whatever became of the anchor records.
  out_.text += "<a id=\"P" + Decimal(position_) + "\"></a>\n";
  const std::vector<TextPiece> pieces = ReadingOrder(page_);
  for (const TextPiece& piece : pieces) WriteParagraph(piece);
  HandOnAnchors();
  // Pictures below the last paragraph, those reaching the page's bottom edge included.
  PlacePictures(kEverywhere);
  return std::move(out_);
}

}  // namespace

int EpubBookContext::PositionOf(int pdfPage) const {
  return JobPositionOfPage(pdfPages, pageCount, pdfPage);
}

std::string EscapeXhtmlText(std::u16string_view text) { return EscapeXmlAttributeToUtf8(text); }

ImageItem* TakeNextPicture(std::list<ImageItem*>& pictures, const RectF& rect) {
  ImageItem* best = nullptr;
  for (ImageItem* picture : pictures) {
    if (picture->rect.y > BottomOf(rect)) break;
    const bool candidate = BottomOf(picture->rect) < rect.y || picture->rect.x < rect.x;
    if (candidate && (best == nullptr || picture->rect.x < best->rect.x)) best = picture;
  }
  if (best != nullptr) pictures.remove(best);
  return best;
}

EpubPageMarkup BuildPageXhtml(CTextPage& page, int position, const EpubBookContext& book) {
  return PageWriter(page, position, book).Build();
}
