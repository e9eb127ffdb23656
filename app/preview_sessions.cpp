/*
 * Keeps one preview session per file entry in a map keyed by the entry's address, from which the
 * other calls find, close or slim it down.
 */
#include "app/preview_sessions.h"

#include "app/core/file_entry.h"

bool PreviewSessions::Open(CFileEntry& entry, const std::string& userPasswordUtf8,
                           const std::string& ownerPasswordUtf8, TextMeasureCallback measure) {
  const PageEdits& edits = entry.Edits();
  // The session asks for rotations through a reference into the entry, so later turns reach it
  // without reopening.
  auto session = std::make_unique<PreviewSession>(
      entry.SourcePath(), userPasswordUtf8, ownerPasswordUtf8, measure,
      [&edits](int page) { return edits.Rotation(page); });
  const bool open = session->IsOpen();
  // Stored even when opening failed, so Find then returns a session without pages, not null.
  sessions_[&entry] = std::move(session);
  return open;
}

PreviewSession* PreviewSessions::Find(const CFileEntry* entry) const {
  const auto found = sessions_.find(entry);
  return found == sessions_.end() ? nullptr : found->second.get();
}

void PreviewSessions::Close(const CFileEntry* entry) { sessions_.erase(entry); }

void PreviewSessions::CloseAll() { sessions_.clear(); }

void PreviewSessions::DropPicturesExcept(const CFileEntry* shown) {
  for (auto& [entry, session] : sessions_) {
    if (entry != shown) session->Stack().DropPictures();
  }
}
