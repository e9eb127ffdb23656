// The document record: font table, colour table and document control words kept in memory, the
// body gathered in a scratch file, and both written into one file at the end of the job.
#include "writers/rtf/rtf_document.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "foundation/atomic_write.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "writers/common/face_class.h"
#include "writers/rtf/rtf_escape.h"
#include "writers/rtf/rtf_numbers.h"

namespace {

// Colour fractions 0..1 become channels 0..255.
constexpr double kChannelScale = 255;
// The output file's permissions before the umask, as any document the user saves.
constexpr mode_t kOutputFileMode = 0666;
// The body gathered in memory goes to the scratch file once it is this long.
constexpr std::size_t kBodyFlushSize = 1 << 20;

// Writes all of `text` to `fd`; false on an error.
bool WriteAllTo(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Four named styles that readers list; no paragraph refers to them.
constexpr const char* kStylesheet =
    "{\\stylesheet{\\sqformat\\spriority1 Normal}{\\s1\\sbasedon0\\sqformat\\spriority1 Body "
    "Text}{\\s2\\sbasedon0\\sqformat\\spriority1 List Paragraph}{\\s3\\sbasedon0\\sqformat"
    "\\spriority1 Table Paragraph}}";

int Channel(double value) {
  if (!std::isfinite(value) || value <= 0) return 0;
  if (value >= kChannelScale) return static_cast<int>(kChannelScale);
  return static_cast<int>(value);
}

}  // namespace

int CRtfDocument::FindOrAddFont(const WString& name, const FaceClass* faceClass) {
  for (std::size_t i = 0; i < fontNames_.size(); ++i) {
    if (fontNames_[i] == name) return static_cast<int>(i);
  }
  const int index = static_cast<int>(fontNames_.size());
  fontNames_.push_back(name);
  if (faceClass == nullptr) {
    fontEntries_ += "{\\f" + RtfInt(index) + "\\fnil\\fcharset0 " + EscapeRtfFontName(name) + ";}";
    return index;
  }
  const FaceClassFields& fields = FieldsOfClass(*faceClass);
  std::string entry = "{\\f" + RtfInt(index) + fields.rtfFamily + "\\fcharset0\\fprq" +
                      RtfInt(fields.rtfPitch) + "{\\*\\panose " + fields.panose + "}" +
                      EscapeRtfFontName(name);
  if (name != fields.similarFace)
    entry += "{\\*\\falt " + EscapeRtfFontName(fields.similarFace) + "}";
  fontEntries_ += entry + ";}";
  return index;
}

int CRtfDocument::FindOrAddColor(bool scaled, double red, double green, double blue) {
  const double factor = scaled ? kChannelScale : 1;
  // A component that is not a number would never equal itself and fill the table.
  auto finite = [factor](double value) { return std::isfinite(value) ? value * factor : 0.0; };
  const RgbColor color{finite(red), finite(green), finite(blue)};
  for (std::size_t i = 0; i < colors_.size(); ++i) {
    const RgbColor& known = colors_[i];
    if (known.red == color.red && known.green == color.green && known.blue == color.blue)
      return static_cast<int>(i);
  }
  colors_.push_back(color);
  colorEntries_ += "\\red" + RtfInt(Channel(color.red)) + "\\green" + RtfInt(Channel(color.green)) +
                   "\\blue" + RtfInt(Channel(color.blue)) + ";";
  return static_cast<int>(colors_.size()) - 1;
}

CRtfDocument::~CRtfDocument() {
  if (scratch_ >= 0) ::close(scratch_);
}

void CRtfDocument::AppendBody(std::string_view text) {
  if (body_.size() + text.size() < kBodyFlushSize) {
    body_ += text;
    return;
  }
  if (!scratchTried_) {
    scratchTried_ = true;
    std::string native;
    scratch_ = NativePath(outputPath_, native) ? OpenScratchFileBeside(native) : -1;
  }
  if (scratch_ < 0) {
    body_ += text;
    return;
  }
  // What has gathered goes first, then the new text as it is: a large page is not copied into
  // the body only to be written out at once.
  if (!WriteAllTo(scratch_, body_) || !WriteAllTo(scratch_, text)) {
    // What the scratch file holds is torn: the document can no longer be saved. Why is kept
    // for the job's sentence (a full disk, mostly).
    error_ = errno;
    ::close(scratch_);
    scratch_ = -1;
    failed_ = true;
  }
  body_.clear();
}

std::string CRtfDocument::Head(bool withStylesheet) const {
  std::string text = "{\\rtf1\\ansi\\ansicpg936 {\\fonttbl " + fontEntries_ + "}";
  if (withStylesheet) text += kStylesheet;
  if (!colors_.empty()) text += "{\\colortbl ;" + colorEntries_ + "}";
  text += documentFormat_;
  return text;
}

bool CRtfDocument::Save(bool withStylesheet) {
  if (failed_) {
    errno = error_;
    return false;
  }
  body_ += "}";
  std::string native;
  if (!NativePath(outputPath_, native)) return false;
  return WriteFileAtomicallyAround(native, Head(withStylesheet), scratch_, body_, kOutputFileMode,
                                   false);
}
