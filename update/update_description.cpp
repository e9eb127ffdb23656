// Reading the update description with pugixml from memory (the bytes that were verified, never
// a file that could change meanwhile). Each element is the first one of its local name.
#include "update/update_description.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "update/update_signature.h"

namespace {

// Drops a namespace prefix: "a:Version" gives "Version", and a name without a colon is returned
// whole.
std::string LocalName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

// Looks at the root's direct children, not deeper. The first match ends the search even if it is
// empty, so an empty result means either a missing or an empty element.
std::string ChildText(const pugi::xml_node& root, const std::string& name) {
  for (const pugi::xml_node& child : root.children()) {
    if (child.type() == pugi::node_element && LocalName(child.name()) == name) {
      return child.child_value();
    }
  }
  return {};
}

// Returns 0 for empty, negative, non-numeric or overflowing text, and cuts larger values down to
// `limit`: with a limit of 100, "500" gives 100. Text after the digits is ignored, so "12 lines"
// gives 12.
std::int64_t ParseCount(const std::string& text, std::int64_t limit) {
  std::int64_t value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  // from_chars does not skip blanks itself, hence the loop before it.
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr == begin || value < 0) return 0;
  return std::min(value, limit);
}

// A size in bytes; 0 when missing, malformed or above `limit` (not cut down to it).
std::int64_t ParseSize(const std::string& text, std::int64_t limit) {
  // One above the limit is let through so that an excessive size can be told from one exactly at
  // the limit. With a limit of 8388608, "9000000" is cut to 8388609 and becomes 0, while "8388608"
  // is kept.
  const std::int64_t size = ParseCount(text, limit + 1);
  return size > limit ? 0 : size;
}

// `scheme` must be given in lowercase, as the address alone is lowered for the comparison.
bool HasSchemeAndHost(const std::string& url, const std::string& scheme) {
  const std::string prefix = scheme + "://";
  if (url.size() <= prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
  }
  const std::size_t hostEnd = url.find_first_of("/?#", prefix.size());
  // Without a path, hostEnd is npos and the count is still large enough to take the rest of the
  // string.
  std::string host = url.substr(prefix.size(), hostEnd - prefix.size());
  const std::size_t at = host.rfind('@');
  if (at != std::string::npos) host = host.substr(at + 1);
  if (host.empty() || host.front() == ':') return false;
  // No blanks or control characters anywhere in an address.
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

std::string Lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool IsHttpsAddress(const std::string& url) { return HasSchemeAndHost(url, "https"); }

bool IsWebAddress(const std::string& url) {
  return HasSchemeAndHost(url, "https") || HasSchemeAndHost(url, "http");
}

std::string LastPathSegment(const std::string& url) {
  const std::string path = url.substr(0, url.find_first_of("?#"));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

bool ParseUpdateDescription(const std::string& bytes, UpdateDescription& out) {
  pugi::xml_document doc;
  // Default parsing: no document type processing, so no entities reach outside the bytes.
  if (!doc.load_buffer(bytes.data(), bytes.size())) return false;
  const pugi::xml_node root = doc.document_element();
  if (!root) return false;
  // Reset after the XML has loaded, so `out` is untouched on failure and holds no old values on
  // success.
  out = UpdateDescription();
  out.version = ChildText(root, "Version");
  out.product = ChildText(root, "Product");
  const std::int64_t count = ParseCount(ChildText(root, "newCount"), kMaxNewLines);
  for (std::int64_t i = 1; i <= count; ++i) {
    // A missing line is added as an empty one, so "newCount" of 3 gives three entries even without
    // "new2".
    out.newLines.push_back(ChildText(root, "new" + std::to_string(i)));
  }
  const std::string installer = ChildText(root, "url");
  // A refused address or digest leaves its field empty and does not fail the parse, so true does
  // not mean that an installer can be downloaded.
  if (IsHttpsAddress(installer)) out.installerUrl = installer;
  const std::string sha = ChildText(root, "sha256");
  // Lowered to match the lowercase hex that Sha256OfFile produces.
  if (IsSha256Hex(sha)) out.installerSha256 = Lowercase(sha);
  const std::string picture = ChildText(root, "PictureR");
  if (IsHttpsAddress(picture)) out.pictureUrl = picture;
  const std::string link = ChildText(root, "WebURLR");
  if (IsWebAddress(link)) out.pictureLink = link;
  out.pictureSize = ParseSize(ChildText(root, "imagesizeR"), kMaxAdvertBytes);
  out.installerName = ChildText(root, "installerName");
  out.installerSize = ParseSize(ChildText(root, "installerSize"), kMaxInstallerBytes);
  return true;
}
