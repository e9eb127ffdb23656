#include "layout/flow/page_tree_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/text.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

class JsonOut {
 public:
  void Raw(const char* s) { out_ += s; }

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
      auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
      out_.append(buf, res.ptr);
    }
    fresh_ = false;
  }

  void String(const std::string& utf8) {
    Comma();
    out_ += '"';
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
  j.Key("x");
  j.Number(r.x);
  j.Key("y");
  j.Number(r.y);
  j.Key("w");
  j.Number(r.width);
  j.Key("h");
  j.Number(r.height);
}

void Word(JsonOut& j, const CTextWord& w) {
  j.Open('{');
  j.Key("text");
  j.String(WideToUtf8(w.text));
  Rect(j, w.rect);
  j.Key("font");
  j.String(WideToUtf8(w.format.fontName));
  j.Key("size");
  j.Number(w.format.size);
  j.Key("spacesAfter");
  j.Number(w.spacesAfter);
  if (w.spacesAfter == -1) {
    j.Key("tabPosition");
    j.Number(w.tabPosition);
  }
  j.Key("charSpacing");
  j.Number(w.charSpacing);
  j.Key("spaceAdjust");
  j.Number(w.spaceAdjust);
  j.Key("scale");
  j.Number(w.scalePercent);
  j.Close('}');
}

void Node(JsonOut& j, const CTextBase& node) {
  j.Open('{');
  j.Key("kind");
  j.Number(node.kind);
  Rect(j, node.rect);
  if (const auto* table = nsPDFData::AsTable(&node)) {
    j.Key("rows");
    j.Number(table->rowBounds.empty() ? 0 : static_cast<double>(table->rowBounds.size() - 1));
    j.Key("cols");
    j.Number(table->colBounds.empty() ? 0 : static_cast<double>(table->colBounds.size() - 1));
  }
  if (const auto* line = nsPDFData::AsLine(&node)) {
    if (line->isSpacer) {
      j.Key("spacer");
      j.Number(1);
    }
    if (node.kind == nsPDFData::kTextFormattedParagraph || node.kind == nsPDFData::kTextParagraph) {
      j.Key("spaceBefore");
      j.Number(line->spaceBefore);
      j.Key("leftIndent");
      j.Number(line->leftIndent);
      j.Key("rightIndent");
      j.Number(line->rightIndent);
      j.Key("firstLineIndent");
      j.Number(line->firstLineIndent);
      j.Key("lineRule");
      j.Number(line->lineRule);
      j.Key("lineSpacing");
      j.Number(line->lineSpacing);
      j.Key("rightExtent");
      j.Number(line->rightExtent);
      j.Key("frame");
      j.Open('[');
      for (float v : {line->frameRect.x, line->frameRect.y, line->frameRect.width, line->frameRect.height}) j.Number(v);
      j.Close(']');
    }
    if (node.kind == nsPDFData::kTextLine) {
      j.Key("measuredHeight");
      j.Number(line->measuredHeight);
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
    j.Key("rotation");
    j.Number(item->rotation);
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
