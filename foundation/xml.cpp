#include "foundation/xml.h"

#include <unistd.h>
#include <cstdio>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/atomic_write.h"
#include "foundation/regular_file.h"
#include "foundation/text.h"

namespace {

// Options for reading: entities stay as written (pugixml never fetches external ones) and the
// document type declaration is skipped, never interpreted.
constexpr unsigned kParseOptions = pugi::parse_default & ~pugi::parse_doctype;

bool IsForbiddenInXml(WChar c) {
  return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF;
}

bool IsHighSurrogate(WChar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WChar c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The text up to its first NUL, without the code units XML 1.0 cannot carry (unpaired
// surrogates included), so a stray control character can't make the saved file unreadable.
WString XmlSafeText(const WString& text) {
  WString out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const WChar c = text[i];
    if (c == 0) break;
    if (IsHighSurrogate(c)) {
      if (i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        out += c;
        out += text[++i];
      }
      continue;
    }
    if (IsLowSurrogate(c) || IsForbiddenInXml(c)) continue;
    out += c;
  }
  return out;
}

bool IsNameStart(WChar c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0xC0;
}
bool IsNameChar(WChar c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7;
}

// pugixml writes whatever name it is given; a name that isn't an XML name would make the
// saved file unreadable, so such names are refused up front.
bool IsValidElementName(const WString& name) {
  if (name.empty() || !IsNameStart(name[0])) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const WChar c = name[i];
    if (!IsNameChar(c) || c == 0xD7 || c == 0xF7 || IsForbiddenInXml(c)) return false;
    if (IsHighSurrogate(c)) {
      if (i + 1 >= name.size() || !IsLowSurrogate(name[i + 1])) return false;
      ++i;
    } else if (IsLowSurrogate(c)) {
      return false;
    }
  }
  return true;
}

bool ReadRegularFile(const std::string& path, std::string& bytes) {
  // Opened without blocking and checked before reading: a named pipe never stalls the reader.
  RegularFileStatus status = RegularFileStatus::kOk;
  const int fd = OpenRegularFileForReading(path, status);
  if (fd < 0) return false;
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    ::close(fd);
    return false;
  }
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// pugixml accepts several top-level elements or stray top-level text; a DOM parser doesn't.
bool HasSingleDocumentElement(const pugi::xml_document& doc) {
  int elements = 0;
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element) ++elements;
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) return false;
  }
  return elements == 1;
}

// Shared, so handing out an empty node never allocates (and never throws); an empty node can't
// be changed by anything.
bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The element's text as a DOM parser that doesn't preserve white space gives it: the segments
// joined, with the white space at both ends of the plain text cut off. CDATA stays exactly
// as written.
std::string JoinTrimmed(const std::vector<pugi::xml_node>& segments) {
  std::string text;
  std::size_t cutFront = 0;  // white space at the front that belongs to plain text
  bool front = true;
  std::size_t plainTail = 0;  // length of the trailing run of plain text
  for (const pugi::xml_node& segment : segments) {
    const std::string value = segment.value();
    const bool plain = segment.type() == pugi::node_pcdata;
    if (front) {
      if (!plain) {
        front = false;
      } else {
        std::size_t i = 0;
        while (i < value.size() && IsXmlSpace(value[i])) ++i;
        cutFront += i;
        if (i < value.size()) front = false;
      }
    }
    text += value;
    plainTail = plain ? plainTail + value.size() : 0;
  }
  std::size_t end = text.size();
  const std::size_t plainStart = text.size() - plainTail;
  while (end > plainStart && end > cutFront && IsXmlSpace(text[end - 1])) --end;
  return end > cutFront ? text.substr(cutFront, end - cutFront) : std::string();
}

CXmlNodePtr EmptyNode() {
  static const CXmlNodePtr empty = std::make_shared<CXmlNode>();
  return empty;
}
CXmlNodesPtr FailedList() {
  static const CXmlNodesPtr failed = std::make_shared<CXmlNodes>();
  return failed;
}

}  // namespace

// ---- CXmlDocument ----

CXmlDocument::CXmlDocument() = default;
CXmlDocument::~CXmlDocument() = default;

bool CXmlDocument::Open(const WString& path) {
  try {
    std::string bytes;
    if (path.empty() || !ReadRegularFile(WideToUtf8(path), bytes)) return false;
    doc_.reset();
    path_.clear();
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result result =
        doc->load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
    if (!result || !HasSingleDocumentElement(*doc)) return false;
    doc_ = std::move(doc);
    path_ = path;
    return true;
  } catch (...) {
    doc_.reset();
    path_.clear();
    return false;
  }
}

bool CXmlDocument::Create() {
  try {
    doc_.reset();
    path_.clear();
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_node decl = doc->append_child(pugi::node_declaration);
    if (!decl || !decl.append_attribute("version").set_value("1.0")) return false;
    if (!doc->append_child("root")) return false;
    doc_ = std::move(doc);
    return true;
  } catch (...) {
    doc_.reset();
    return false;
  }
}

CXmlNodePtr CXmlDocument::GetRoot() const {
  try {
    if (!doc_) return EmptyNode();
    return std::make_shared<CXmlNode>(doc_, doc_->document_element().internal_object());
  } catch (...) {
    return EmptyNode();
  }
}

bool CXmlDocument::Save() { return !path_.empty() && Save(WString(path_)); }

bool CXmlDocument::Save(const WString& path) {
  try {
    if (!doc_ || path.empty()) return false;
    std::ostringstream text;
    doc_->save(text, "\t", pugi::format_default | pugi::format_skip_control_chars,
               pugi::encoding_utf8);
    if (!text) return false;
    if (!WriteFileAtomically(WideToUtf8(path), text.str(), 0666, FileModeRule::kLessUmask))
      return false;
    path_ = path;
    return true;
  } catch (...) {
    return false;
  }
}

// ---- CXmlNode ----

CXmlNode::CXmlNode(std::shared_ptr<pugi::xml_document> doc, pugi::xml_node_struct* node)
    : doc_(node ? std::move(doc) : nullptr), node_(node) {}

WString CXmlNode::GetName() const {
  try {
    return node_ ? Utf8ToWide(pugi::xml_node(node_).name()) : WString();
  } catch (...) {
    return WString();
  }
}

bool CXmlNode::GetText(WString& out) const {
  out.clear();
  try {
    if (!node_) return false;
    // Walks the subtree without recursion: documents can nest deeply.
    std::vector<pugi::xml_node> segments;
    const pugi::xml_node top(node_);
    pugi::xml_node n = top.first_child();
    while (n) {
      if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) segments.push_back(n);
      if (n.first_child()) {
        n = n.first_child();
        continue;
      }
      while (n && n != top && !n.next_sibling()) n = n.parent();
      if (!n || n == top) break;
      n = n.next_sibling();
    }
    out = Utf8ToWide(JoinTrimmed(segments));
    return true;
  } catch (...) {
    out.clear();
    return false;
  }
}

bool CXmlNode::SetText(const WString& text) {
  try {
    if (!node_) return false;
    pugi::xml_node node(node_);
    while (node.first_child()) {
      if (!node.remove_child(node.first_child())) return false;
    }
    const std::string utf8 = WideToUtf8(XmlSafeText(text));
    if (utf8.empty()) return true;
    pugi::xml_node data = node.append_child(pugi::node_pcdata);
    return data && data.set_value(utf8.c_str());
  } catch (...) {
    return false;
  }
}

WString CXmlNode::GetValue(const WString& defaultValue) {
  WString text;
  GetText(text);
  if (text.empty() && !defaultValue.empty()) {
    SetText(defaultValue);
    return defaultValue;
  }
  return text;
}

CXmlNodePtr CXmlNode::GetChild(const WString& name, bool create) {
  try {
    if (!node_) return EmptyNode();
    WString quoted;
    for (WChar c : name) {
      quoted += c;
      if (c == u'\'') quoted += c;
    }
    // An apostrophe doubled this way is no XPath 1.0 literal: the query throws and the caller
    // gets an empty node, as for any other failed query.
    const std::string query = "*[local-name(.) = '" + WideToUtf8(quoted) + "']";
    const pugi::xml_node found = pugi::xml_node(node_).select_node(query.c_str()).node();
    if (found) return std::make_shared<CXmlNode>(doc_, found.internal_object());
    if (create) return NewChild(name);
    return EmptyNode();
  } catch (...) {
    return EmptyNode();
  }
}

CXmlNodePtr CXmlNode::NewChild(const WString& name) {
  try {
    if (!node_ || !IsValidElementName(name)) return EmptyNode();
    const pugi::xml_node child = pugi::xml_node(node_).append_child(WideToUtf8(name).c_str());
    if (!child) return EmptyNode();
    return std::make_shared<CXmlNode>(doc_, child.internal_object());
  } catch (...) {
    return EmptyNode();
  }
}

bool CXmlNode::HasChildren() const {
  try {
    return node_ && !pugi::xml_node(node_).select_nodes("child::*").empty();
  } catch (...) {
    return false;
  }
}

CXmlNodesPtr CXmlNode::GetChildren() const {
  try {
    if (!node_) return FailedList();
    pugi::xpath_node_set set = pugi::xml_node(node_).select_nodes("child::*");
    set.sort();
    std::vector<pugi::xml_node_struct*> nodes;
    nodes.reserve(set.size());
    for (const pugi::xpath_node& n : set) nodes.push_back(n.node().internal_object());
    return std::make_shared<CXmlNodes>(doc_, std::move(nodes));
  } catch (...) {
    return FailedList();
  }
}

// ---- CXmlNodes ----

CXmlNodes::CXmlNodes(std::shared_ptr<pugi::xml_document> doc,
                     std::vector<pugi::xml_node_struct*> nodes)
    : doc_(std::move(doc)), nodes_(std::move(nodes)), valid_(true) {}

int CXmlNodes::GetCount() const { return valid_ ? static_cast<int>(nodes_.size()) : -1; }

CXmlNodePtr CXmlNodes::GetItem(int index) const {
  if (!valid_ || index < 0 || static_cast<std::size_t>(index) >= nodes_.size()) {
    return EmptyNode();
  }
  try {
    return std::make_shared<CXmlNode>(doc_, nodes_[static_cast<std::size_t>(index)]);
  } catch (...) {
    return EmptyNode();
  }
}
