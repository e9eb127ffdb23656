#pragma once
// The shared strings part of a workbook, written item by item as cells are made rather than held
// whole in memory: a long document has one item per text cell, and the part would otherwise grow
// with every page until the end of the job. The two counts of the opening tag are unknown until
// then; room is kept for them in the tag and they are written there when the part is closed.
#include <fstream>
#include <string>

#include "foundation/wstring.h"

class CSharedStringStream {
 public:
  explicit CSharedStringStream(WString path);

  // Appends one si item around the rich text (UTF-8 markup) of a cell.
  void Add(const std::string& innerMarkup);
  // Ends the part and fills in its counts; `references` is the number of cells that refer to a
  // shared string. False when any write failed.
  bool Close(int itemCount, int references);

 private:
  bool Open();
  void Write(const std::string& bytes);

  WString path_;
  std::ofstream out_;
  bool opened_ = false;
  bool failed_ = false;
  std::streamoff countsAt_ = 0;
};
