#pragma once
// A small XML document model for the files the program reads and writes itself: the preview's
// area templates and the update description. Nothing here throws; failures come back as false,
// an empty node or a count of -1. External entities and document type declarations are never
// resolved.
#include <memory>
#include <vector>

#include "foundation/wstring.h"

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

class CXmlNode;
class CXmlNodes;
using CXmlNodePtr = std::shared_ptr<CXmlNode>;
using CXmlNodesPtr = std::shared_ptr<CXmlNodes>;

class CXmlDocument {
 public:
  CXmlDocument();
  ~CXmlDocument();
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;

  // Loads an existing file. An unreadable file leaves the current document as it was; a file
  // that is not well-formed drops it (no half-read document is kept).
  bool Open(const WString& path);
  // A new document: the XML declaration and an element "root".
  bool Create();
  // The document element; an empty node when there is no document.
  CXmlNodePtr GetRoot() const;
  // Saves to the path last opened or saved.
  bool Save();
  // Saves to `path` (replacing it atomically) and remembers it on success.
  bool Save(const WString& path);

 private:
  std::shared_ptr<pugi::xml_document> doc_;
  WString path_;
};

// One element, or an empty node. Keeps its document alive, also after the CXmlDocument that
// handed it out has moved on to another document.
class CXmlNode {
 public:
  CXmlNode() = default;
  CXmlNode(std::shared_ptr<pugi::xml_document> doc, pugi::xml_node_struct* node);

  bool IsEmpty() const { return node_ == nullptr; }
  // The element's name as written (prefix included); empty for an empty node.
  WString GetName() const;

  // All text inside the element, in document order. False (and empty text) on an empty node.
  bool GetText(WString& out) const;
  // Replaces every child by one text (cut at a NUL; characters XML cannot carry are dropped).
  bool SetText(const WString& text);
  // The element's text; when that is empty and a non-empty default is given, the default is
  // written into the element and returned.
  WString GetValue(const WString& defaultValue = WString());
  // The first child element with this local name (any namespace prefix); with `create`, a
  // missing child is appended. An empty node when there is none or the name is unusable.
  CXmlNodePtr GetChild(const WString& name, bool create = false);
  // Appends a new child element; an empty node when the name is not a valid element name.
  CXmlNodePtr NewChild(const WString& name);
  bool HasChildren() const;
  // The child elements in document order; a list answering -1 when this node is empty.
  CXmlNodesPtr GetChildren() const;

 private:
  std::shared_ptr<pugi::xml_document> doc_;
  pugi::xml_node_struct* node_ = nullptr;
};

class CXmlNodes {
 public:
  CXmlNodes() = default;  // a failed list
  CXmlNodes(std::shared_ptr<pugi::xml_document> doc, std::vector<pugi::xml_node_struct*> nodes);

  // Number of nodes, -1 for a failed list.
  int GetCount() const;
  // The node at a 0-based index; an empty node when out of range or the list failed.
  CXmlNodePtr GetItem(int index) const;

 private:
  std::shared_ptr<pugi::xml_document> doc_;
  std::vector<pugi::xml_node_struct*> nodes_;
  bool valid_ = false;
};
