#pragma once
// The conversion session: one job's run of pages over a document processor's open document. The
// processor is the document (opening, fonts, the PDF library's context); the session owns what
// the run makes of it: the converted pages, the captures whose pictures are still being painted,
// the picture workers, the page picture record and the counters of picture files, link anchors
// and pictures left out. A converter asks it for pages and hands them to its writer.
//
// A session is made once the document is open and ends before the document closes (its picture
// workers paint in contexts cloned from the document's). The preview, the developer tools and
// the fuzz target run pages through a session of their own in the same way.
#include <list>
#include <memory>

#include "foundation/wstring.h"
#include "model/page_model.h"
#include "pipeline/page_pipeline.h"

class CDocProcessor;
class PageCapture;
struct JobPageState;

class ConversionSession {
 public:
  // The session of a run of pages of the processor's open document (the processor must outlive
  // it). A job whose output renders page pictures gets its page picture record now.
  explicit ConversionSession(CDocProcessor& processor);
  // Ends the session (see End).
  ~ConversionSession();
  ConversionSession(const ConversionSession&) = delete;
  ConversionSession& operator=(const ConversionSession&) = delete;

  CDocProcessor& Processor() const { return processor_; }
  // Waits for the pictures still being painted, then frees the pages and the picture workers and
  // deletes the session's temporary files; the counters keep their values. Done before the
  // document closes; the session converts no page after it.
  void End();

  // Converts page pageNumber (1-based) as the processor's settings ask (see the steps in
  // conversion_session.cpp). The page belongs to the session and stays valid until the next
  // ProcessPage; null when the page could not be converted or was stopped (a cancel, or the page
  // outlived the settings' time limit: the processor's CurrentPageStop says which).
  // When the settings let pictures overlap the next page, the page comes back while its pictures
  // are still being painted: the next ProcessPage sets it aside (PreviousPage) and completes it,
  // after which CompletePreviousPage says whether its pictures came out whole; the last page is
  // completed by CompleteLastPage.
  nsPDFData::CTextPage* ProcessPage(int pageNumber, const TableSearch& tables);
  // The page the last ProcessPage set aside; null when none was. It stays valid until the next
  // ProcessPage.
  nsPDFData::CTextPage* PreviousPage() const { return previousPage_.get(); }
  // Whether the previous page's pictures came out whole (false: a render of them failed, and the
  // page is incomplete). Asked again, it answers as it did.
  bool CompletePreviousPage();
  // Puts the pictures still being painted in the last page, within a page's stop window; false
  // when a render of them failed or was stopped (the page is then incomplete).
  bool CompleteLastPage();
  // The page the last ProcessPage converted; null when it failed.
  nsPDFData::CTextPage* CurrentPage() const { return currentPage_.get(); }
  // Deletes a page that could not be converted (a pass ran out of memory, say).
  void DropCurrentPage();

  // Readies a page for its writer as the output profile asks: the cell grid of a sheet job by
  // data structures is read from where the page's text stands.
  void FinishPage(nsPDFData::CTextPage& page) const;
  // Gives a page of a picture output that has no picture a white one of `width` x `height`
  // points at `dpi` (96 when less than 1), written into `tempFolder`; the page deletes it when
  // it goes. A picture that cannot be written is noted in the processor's failure log and the
  // page keeps no picture.
  void GiveBlankPicture(nsPDFData::CTextPage& page, int pageNumber, float width, float height,
                        int dpi, const WString& tempFolder) const;

  // The pictures the converted pages left out, each too large to decode within a page's budgets.
  int PicturesLeftOut() const;
  // The state the run's pages share on the engine's side (the developer tools and tests look in).
  JobPageState& JobState() { return *job_; }
  // The earlier pages, kept while the settings keep pages (an entry may be null).
  const std::list<std::unique_ptr<nsPDFData::CTextPage>>& KeptPages() const { return keptPages_; }

 private:
  // Deletes the last page, or keeps it while the settings keep pages; while the settings let
  // pictures overlap the next page it first becomes the previous page, and the one set aside
  // before is put away.
  void SetPreviousPageAside();
  nsPDFData::CTextPage& NewCurrentPage();
  // Deletes a page the session is done with, or keeps it while the settings keep pages.
  void PutPageAway(std::unique_ptr<nsPDFData::CTextPage> page);
  // Finishes the capture's pictures in `page`; when a render of them failed (false) the page's
  // numbered picture files are deleted, as the page will not be written.
  bool CompletePictures(std::unique_ptr<PageCapture> capture, const nsPDFData::CTextPage& page);

  CDocProcessor& processor_;
  std::unique_ptr<JobPageState> job_;
  // The large arena blocks the session's dead pages left, for the next pages to fill; shared
  // with the pages alive, which may outlive the session.
  std::shared_ptr<nsPDFData::SpareArenaBlocks> spareArenaBlocks_;
  std::unique_ptr<nsPDFData::CTextPage> currentPage_;
  // Pictures still being painted for the current page, and the page set aside by the last
  // ProcessPage with its own (each capture goes before its page: it fills the page).
  std::unique_ptr<PageCapture> currentCapture_;
  std::unique_ptr<nsPDFData::CTextPage> previousPage_;
  std::unique_ptr<PageCapture> previousCapture_;
  bool previousPicturesFailed_ = false;  // a render of the previous page's pictures failed
  // Earlier pages, kept while the settings ask for it; an entry may be null.
  std::list<std::unique_ptr<nsPDFData::CTextPage>> keptPages_;
  bool ended_ = false;
};
