#pragma once
// The working folder of one package job (Word, PowerPoint, Excel, e-book): a folder of the job's
// own below the temporary folder, filled with the template parts of a folder of Resource/ and the
// parts the writer adds, zipped into the output when the job ends, and removed with everything in
// it when the job ends, is abandoned or the object goes away. Its name is made unique when it is
// created, so two jobs running at once in one process never write into each other's folder.
#include <memory>
#include <string>
#include <vector>

#include "foundation/wstring.h"

class StreamedZip;
class WriteFailureLog;

// A template file copied from a template folder (source) to its place in the package
// (destination); both are paths below their folders starting with "/".
struct PackageTemplatePart {
  const char16_t* source;
  const char16_t* destination;
};

class PackageFolder {
 public:
  PackageFolder();
  ~PackageFolder();
  PackageFolder(const PackageFolder&) = delete;
  PackageFolder& operator=(const PackageFolder&) = delete;

  // Removes any earlier folder of this object and makes a new, empty one below `tempFolder`
  // (empty: the process's temporary folder; made when missing). False when no folder can be made
  // there; the object then has none. A package that cannot be finished because a part of it
  // could not be written is noted in `failures` (when given) under the folder's path: the job
  // then names the temporary folder, where the disk filled, rather than its output.
  bool Create(const WString& tempFolder, WriteFailureLog* failures = nullptr);
  bool IsOpen() const { return !path_.empty(); }
  // The folder's path; empty while there is none.
  const WString& Path() const { return path_; }

  // Copies the template folder `source` with everything below it into the working folder.
  bool CopyTemplateTree(const WString& source);
  // Copies each listed file of the template folder `source` to its place.
  bool CopyTemplateParts(const WString& source, const std::vector<PackageTemplatePart>& parts);
  // Moves a part within the working folder: templates stored under a name of their own (a
  // folder of Resource/ keeps no file named ".rels") move to the name the package needs.
  bool MovePart(const WString& from, const WString& to);

  // Starts zipping the package into `outputPath` while the job runs: `firstEntry` (which must
  // be written already) goes in at once, each part handed to StreamPart on a packing thread, the
  // rest at Finish. False when that cannot start; Finish then zips the whole folder as usual.
  bool StreamTo(const WString& outputPath, const WString& firstEntry);
  // Hands a finished part ("OEBPS/Images/3.jpg", below the folder) to the packing thread; it
  // must not change any more. Nothing when the package is not being streamed.
  void StreamPart(const std::string& relative);

  // Zips the folder into `outputPath` when every template step succeeded and the writer's own
  // parts are complete (`partsWritten`), then removes the folder. `firstEntry`, when given, is
  // the file stored first and uncompressed. A streamed package is completed instead, into the
  // output and with the first entry given to StreamTo. False when no package was written: the
  // output then keeps what it held before. When the parts are incomplete, errno holds the reason
  // of the write that failed.
  bool Finish(const WString& outputPath, bool partsWritten, const WString& firstEntry = WString());
  // Removes the folder with everything in it; nothing when there is none.
  void Remove();

 private:
  WString path_;
  WriteFailureLog* failures_ = nullptr;
  std::unique_ptr<StreamedZip> stream_;  // while the package is zipped as the job runs
  // Every template copy or move since Create succeeded: a package without all of its template
  // parts would not open, so it never replaces the output.
  bool templatesComplete_ = false;
};
