#pragma once
// The update description: a small XML document on the maker's server that names the newest
// release, its installer and an optional advertising picture. It is read only after its
// signature has been checked, and its addresses are checked again here: the installer and the
// picture must be https addresses with a host, the picture's link http or https. The installer
// is named by its address, its SHA-256, its size and the file name it is saved under.
#include <cstdint>
#include <string>
#include <vector>

struct UpdateDescription {
  std::string version;
  std::string product;
  std::vector<std::string> newLines;  // the what's-new lines, at most kMaxNewLines
  std::string installerUrl;           // empty when missing or not an https address
  std::string installerSha256;        // lowercase hex; empty when missing or malformed
  std::string installerName;          // file name as written; checked when the download starts
  std::int64_t installerSize = 0;     // bytes; 0 when missing or out of range
  std::string pictureUrl;             // empty when missing or not an https address
  std::string pictureLink;            // empty when missing or not http/https
  std::int64_t pictureSize = 0;       // announced size in bytes; 0 when missing or out of range
};

// Lines of the what's-new text read at most, whatever "newCount" says.
inline constexpr int kMaxNewLines = 100;
// The largest installer announced and downloaded.
inline constexpr std::int64_t kMaxInstallerBytes = std::int64_t{2} * 1024 * 1024 * 1024;
// The largest advert picture announced and downloaded.
inline constexpr std::int64_t kMaxAdvertBytes = 8 * 1024 * 1024;

// Reads the description from its bytes; false when they are not well-formed XML.
bool ParseUpdateDescription(const std::string& bytes, UpdateDescription& out);

// True for an absolute https address with a host.
bool IsHttpsAddress(const std::string& url);
// True for an absolute http or https address with a host.
bool IsWebAddress(const std::string& url);
// The part of an address's path after its last "/", without query or fragment.
std::string LastPathSegment(const std::string& url);
