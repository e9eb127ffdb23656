/*
 * Loads a ZIP archive into a map from entry name to bytes and checks that map against the rules
 * that tie package parts together. ReadZip fills the map, and PackageProblems works on it without
 * touching the disk. The checks parse the XML parts first, then match parts with content types,
 * then resolve relationship targets. Two separate helpers count text and list subfolders.
 */
#include "support/package_check.h"

#include <unzip.h>

#include <filesystem>
#include <pugixml.hpp>

namespace fixture {

std::map<std::string, std::string> ReadZip(const std::string& path) {
  std::map<std::string, std::string> entries;
  unzFile zip = unzOpen(path.c_str());
  if (zip == nullptr) return entries;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    unz_file_info64 info;
    char name[1024];
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      break;
    }
    std::string bytes;
    // An entry that will not open stays in the map with empty bytes, so an XML part then shows up
    // as malformed rather than absent.
    if (unzOpenCurrentFile(zip) == UNZ_OK) {
      char buffer[65536];
      int read;
      while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, read);
      unzCloseCurrentFile(zip);
    }
    entries[name] = bytes;
  }
  unzClose(zip);
  return entries;
}

namespace {

// The length test comes first because the unsigned subtraction would wrap around when the tail is
// longer than the text.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  // A dot counts only after the last slash: "word/v1.0/notes" has no extension, while
  // "_rels/.rels" gives "rels".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// "word/_rels/document.xml.rels" -> "word/"; "_rels/.rels" -> "".
std::string SourceFolder(const std::string& relsName) {
  const std::size_t rels = relsName.rfind("_rels/");
  return relsName.substr(0, rels);
}

// Splits folder plus target at the slashes and rebuilds the path: "word/" with "../media/a.png"
// becomes "media/a.png". A ".." at the root is ignored, and a target with a leading slash just
// loses that slash.
std::string Resolve(const std::string& folder, const std::string& target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  std::vector<std::string> parts;
  std::string path = folder + target;
  std::string part;
  // Runs one step past the end so that the last part, which no slash follows, is also handled.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      part.clear();
    } else {
      part += path[i];
    }
  }
  std::string joined;
  for (const std::string& p : parts) joined += (joined.empty() ? "" : "/") + p;
  return joined;
}

}  // namespace

std::vector<std::string> PackageProblems(const std::map<std::string, std::string>& entries) {
  std::vector<std::string> problems;
  if (entries.empty()) return {"not a readable ZIP archive"};
  std::map<std::string, pugi::xml_document> xml;
  for (const auto& [name, bytes] : entries) {
    if (!EndsWith(name, ".xml") && !EndsWith(name, ".rels")) continue;
    pugi::xml_parse_result result = xml[name].load_buffer(bytes.data(), bytes.size());
    if (!result) problems.push_back(name + ": " + result.description());
  }
  const auto types = xml.find("[Content_Types].xml");
  if (types == xml.end()) {
    problems.push_back("no [Content_Types].xml");
    return problems;
  }
  std::map<std::string, std::string> defaults, overrides;
  for (pugi::xml_node node : types->second.child("Types").children()) {
    if (std::string(node.name()) == "Default") {
      std::string ext = node.attribute("Extension").value();
      // Extension lower-cases as well, so "PNG" here matches "image1.png".
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      defaults[ext] = node.attribute("ContentType").value();
    } else if (std::string(node.name()) == "Override") {
      overrides[node.attribute("PartName").value()] = node.attribute("ContentType").value();
    }
  }
  for (const auto& [name, bytes] : entries) {
    if (EndsWith(name, "/") || name == "[Content_Types].xml") continue;
    if (overrides.count("/" + name) == 0 && defaults.count(Extension(name)) == 0) {
      problems.push_back(name + ": no content type");
    }
  }
  // Override names start with a slash and entry names do not, hence substr(1) here and the added
  // "/" above.
  for (const auto& [part, type] : overrides) {
    if (entries.count(part.substr(1)) == 0) problems.push_back(part + ": typed but missing");
  }
  for (const auto& [name, doc] : xml) {
    if (!EndsWith(name, ".rels")) continue;
    for (pugi::xml_node rel : doc.child("Relationships").children("Relationship")) {
      if (std::string(rel.attribute("TargetMode").value()) == "External") continue;
      const std::string target = Resolve(SourceFolder(name), rel.attribute("Target").value());
      if (entries.count(target) == 0) {
        problems.push_back(name + ": " + rel.attribute("Id").value() + " points at missing " +
                           target);
      }
    }
  }
  return problems;
}

int CountOf(const std::string& text, const std::string& needle) {
  int count = 0;
  // Moves on by the whole needle, so "aa" is counted twice in "aaaa", not three times.
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

std::vector<std::string> FoldersIn(const std::string& folder) {
  std::vector<std::string> folders;
  std::error_code error;
  // With an error code given, a missing folder yields an end iterator instead of an exception, and
  // the loop body is skipped.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_directory(error)) folders.push_back(entry.path().string());
  }
  return folders;
}

}  // namespace fixture
