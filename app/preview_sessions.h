#pragma once
// The previews of the main window's files: one session (page stack and detection processor) per
// file that was opened, kept by the window beside its file list. A session reads its file's page
// rotations, so the window closes it before the file leaves the list.
#include <map>
#include <memory>
#include <string>

#include "foundation/measure.h"
#include "preview/preview_session.h"

class CFileEntry;

class PreviewSessions {
 public:
  // Opens the file's preview with the passwords (UTF-8), replacing one opened before. False when
  // the document did not open (the session then has no pages and shows blank).
  bool Open(CFileEntry& entry, const std::string& userPasswordUtf8,
            const std::string& ownerPasswordUtf8, TextMeasureCallback measure);
  // The file's session; null when none was opened.
  PreviewSession* Find(const CFileEntry* entry) const;
  void Close(const CFileEntry* entry);
  void CloseAll();
  // Frees the rendered pages of every session but `shown`'s (only the shown file keeps them).
  void DropPicturesExcept(const CFileEntry* shown);

 private:
  std::map<const CFileEntry*, std::unique_ptr<PreviewSession>> sessions_;
};
