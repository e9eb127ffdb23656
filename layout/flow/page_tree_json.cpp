// The page tree as JSON for the developer tool: a plain writer of its own, so the flow's
// results can be compared and read without a document writer in between.
#include "layout/flow/page_tree_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/text.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Appends JSON to one string, with fresh_ as the only other state: Comma puts a separator before a
// value unless a bracket or a key was just written. No stack of open brackets is kept, so callers
// must pair Open with Close and write a Key before each value inside an object.
class JsonOut {
 public:
  // The name is written unescaped, so it must hold no quotes, backslashes or control characters.
  // Setting fresh_ keeps the comma out between key and value.
  void Key(const char* name) {
    Comma();
    out_ += '"';
    out_ += name;
    out_ += "\":";
    fresh_ = true;
  }

  void Number(double v) {
    Comma();
    if (!std::isfinite(v)) {
      out_ += "null";  // JSON has no NaN or infinity
    } else {
      char buf[32];
      // Seven significant digits, with a point as decimal separator in any locale. The result is
      // not null-terminated, hence the append up to res.ptr.
      auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
      out_.append(buf, res.ptr);
    }
    fresh_ = false;
  }

  // "name": v
  void NumberField(const char* name, double v) {
    Key(name);
    Number(v);
  }

  void String(const std::string& utf8) {
    Comma();
    out_ += '"';
    // Unsigned, so that the bytes of multi-byte UTF-8 characters, 0x80 and up, are copied as they
    // are and do not compare below 0x20 as negative values.
    for (unsigned char c : utf8) {
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += static_cast<char>(c);
      } else if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out_ += buf;
      } else {
        out_ += static_cast<char>(c);
      }
    }
    out_ += '"';
    fresh_ = false;
  }

  void Open(char bracket) {
    Comma();
    out_ += bracket;
    fresh_ = true;
  }

  void Close(char bracket) {
    out_ += bracket;
    // Needed after an empty array too: Open left fresh_ true, and the next sibling would lose its
    // comma.
    fresh_ = false;
  }

  std::string Take() { return std::move(out_); }

 private:
  void Comma() {
    if (!fresh_) out_ += ',';
    fresh_ = false;
  }

  std::string out_;
  bool fresh_ = true;
};

void Rect(JsonOut& j, const RectF& r) {
  j.NumberField("x", r.x);
  j.NumberField("y", r.y);
  j.NumberField("w", r.width);
  j.NumberField("h", r.height);
}

void Word(JsonOut& j, const CTextWord& w) {
  j.Open('{');
  j.Key("text");
  j.String(WideToUtf8(w.text));
  Rect(j, w.rect);
  j.Key("font");
  j.String(WideToUtf8(w.format.fontName));
  j.NumberField("size", w.format.size);
  j.NumberField("spacesAfter", w.spacesAfter);
  // The tab position is written only beside a spacesAfter of -1; for any other count the key is
  // absent.
  if (w.spacesAfter == -1) {
    j.NumberField("tabPosition", w.tabPosition);
  }
  j.NumberField("charSpacing", w.charSpacing);
  j.NumberField("spaceAdjust", w.spaceAdjust);
  j.NumberField("scale", w.scalePercent);
  j.Close('}');
}

// Writes the node and then its children depth first. A table adds only its row and column counts;
// its cells are not walked here.
void Node(JsonOut& j, const CTextBase& node) {
  j.Open('{');
  j.NumberField("kind", node.kind);
  Rect(j, node.rect);
  if (const auto* table = nsPDFData::AsTable(&node)) {
    // Bounds are the edges around the rows, so 4 bounds give 3 rows. The empty check keeps the
    // unsigned size() - 1 from wrapping round to a huge count.
    j.NumberField("rows",
                  table->rowBounds.empty() ? 0 : static_cast<double>(table->rowBounds.size() - 1));
    j.NumberField("cols",
                  table->colBounds.empty() ? 0 : static_cast<double>(table->colBounds.size() - 1));
  }
  if (const auto* line = nsPDFData::AsLine(&node)) {
    if (line->isSpacer) j.NumberField("spacer", 1);
    if (node.kind == nsPDFData::kTextFormattedParagraph || node.kind == nsPDFData::kTextParagraph) {
      j.NumberField("spaceBefore", line->spaceBefore);
      j.NumberField("leftIndent", line->leftIndent);
      j.NumberField("rightIndent", line->rightIndent);
      j.NumberField("firstLineIndent", line->firstLineIndent);
      j.NumberField("lineRule", line->lineRule);
      j.NumberField("lineSpacing", line->lineSpacing);
      j.NumberField("rightExtent", line->rightExtent);
      // Left alignment is left out, so a paragraph without the key is left-aligned.
      if (line->alignment != nsPDFData::kAlignLeft) j.NumberField("alignment", line->alignment);
      j.Key("frame");
      j.Open('[');
      for (float v :
           {line->frameRect.x, line->frameRect.y, line->frameRect.width, line->frameRect.height})
        j.Number(v);
      j.Close(']');
    }
    if (node.kind == nsPDFData::kTextLine) {
      j.NumberField("measuredHeight", line->measuredHeight);
      j.Key("words");
      j.Open('[');
      for (const CTextBase* b : line->words) {
        if (const auto* w = nsPDFData::AsWord(b)) Word(j, *w);
      }
      j.Close(']');
    }
    if (!line->children.empty()) {
      j.Key("children");
      j.Open('[');
      for (const CTextBase* child : line->children) Node(j, *child);
      j.Close(']');
    }
  }
  j.Close('}');
}

}  // namespace

// Both arrays are written even when the page has nothing for them, so a reader can count on the
// keys.
std::string PageTreeJson(const nsPDFData::CTextPage& page) {
  JsonOut j;
  j.Open('{');
  j.Key("blocks");
  j.Open('[');
  for (const CTextBase* block : page.blocks) Node(j, *block);
  j.Close(']');
  j.Key("floating");
  j.Open('[');
  for (const CFloatItem* item : page.floatItems) {
    j.Open('{');
    Rect(j, item->rect);
    j.NumberField("rotation", item->rotation);
    // A floating item without an object keeps its rectangle and rotation but has no "object" key.
    if (item->object) {
      j.Key("object");
      Node(j, *item->object);
    }
    j.Close('}');
  }
  j.Close(']');
  j.Close('}');
  return j.Take();
}
