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
#include <string>
#include <vector>

#include "foundation/wstring.h"
#include "model/page_model.h"
#include "pipeline/page_pipeline.h"

class CDocProcessor;
class PageCapture;
struct JobPageState;

// What a session is told of its job beyond the processor's settings, for the pages that stand in.
struct SessionJob {
  WString sourcePath;  // named in the warnings about pages that stand in
  WString tempFolder;  // where the blank pictures of a picture output are written
  int imageDpi = 0;    // their resolution (96 when less than 1)
};

// How ConvertPage went.
enum class PageResult {
  kConverted,  // the page was converted
  kStandsIn,   // an empty page (or, for a picture output, a blank picture) stands in for it
  kCancelled,  // a cancel stopped it: the job ends
};

// Why the page ConvertPage converted last stands in; a converter words the cause in its own terms.
enum class StandInCause {
  kNone,          // the page was converted
  kOutOfMemory,   // a pass needed more memory than there is
  kTimedOut,      // the page outlived the settings' time limit
  kNotConverted,  // the library could not convert it
  kNotRendered,   // the page picture of a picture output could not be drawn
};

// A page ready for the writer: its pictures are complete. Null `page`: no page is ready.
struct FinishedPage {
  nsPDFData::CTextPage* page = nullptr;  // valid until the next ConvertPage
  int number = 0;                        // in the document
  int index = 0;                         // among the job's pages
  // A picture of it found no memory to reach it and an empty page of its size stands in; it
  // counts among the empty pages as one that stood in when it was converted does.
  bool picturesLost = false;
};

class ConversionSession {
 public:
  // The session of a run of pages of the processor's open document (the processor must outlive
  // it). A job whose output renders page pictures gets its page picture record now.
  explicit ConversionSession(CDocProcessor& processor, SessionJob job = {});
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
  // outlived the settings' time limit: the processor's CurrentPageStop says which). A text page
  // whose time ran out only while its pictures were painted comes back without those pictures
  // (PicturesTimedOut says so).
  // When the settings let pictures overlap the next page, the page comes back while its pictures
  // are still being painted: the next ProcessPage sets it aside (PreviousPage) and completes it,
  // after which CompletePreviousPage says whether its pictures came out whole; the last page is
  // completed by CompleteLastPage.
  nsPDFData::CTextPage* ProcessPage(int pageNumber, const TableSearch& tables);
  // The page the last ProcessPage set aside; null when none was. It stays valid until the next
  // ProcessPage.
  nsPDFData::CTextPage* PreviousPage() const { return previousPage_.get(); }
  // Whether the previous page's pictures came out whole (false: a picture found no memory to
  // reach the page, which is incomplete); a picture whose render failed or was stopped is left
  // out and the page keeps the rest. Asked again, it answers as it did.
  bool CompletePreviousPage();
  // Puts the pictures still being painted in the last page, within a page's stop window, as
  // CompletePreviousPage does; false also when a cancel stopped them.
  bool CompleteLastPage();
  // Whether the time of the last ProcessPage or CompleteLastPage ran out while pictures were
  // painted (that page's own, or the page set aside's): the pages keep their text and leave out
  // the pictures not drawn (PagesWithPicturesNotDrawn names them).
  bool PicturesTimedOut() const { return picturesTimedOutPage_ > 0; }
  // The page the last ProcessPage converted; null when it failed.
  nsPDFData::CTextPage* CurrentPage() const { return currentPage_.get(); }

  // The job's page loop, for a converter: converts page pageNumber, the index-th of the job, and
  // holds it until the next page is converted (its pictures are painted meanwhile). A page the
  // library cannot convert or render, or one that outlived the time limit, gets an empty page of
  // the last size seen in its place, and so does the picture of a picture output; each is named
  // in a warning. Then TakeFinishedPage hands over the page converted before it, and after the
  // last page FinishLastPage hands over that one.
  PageResult ConvertPage(int pageNumber, int index, const TableSearch& tables);
  // Why the page the last ConvertPage converted stands in (kNone when it does not).
  StandInCause LastStandInCause() const { return standInCause_; }
  FinishedPage TakeFinishedPage();
  FinishedPage FinishLastPage();

  // Readies a page for its writer as the output profile asks: the cell grid of a sheet job by
  // data structures is read from where the page's text stands.
  void FinishPage(nsPDFData::CTextPage& page) const;

  // The pictures the converted pages left out, each too large to decode within a page's budgets.
  int PicturesLeftOut() const;
  // The pages that left out a picture because its render failed or was cut short by the time
  // limit, in the order their pictures were finished (a page may come twice).
  const std::vector<int>& PagesWithPicturesNotDrawn() const;
  // The pages whose content could be read only in part (damaged part way, or missing), in the
  // order they were read (a page may come twice): they keep what was read.
  const std::vector<int>& PagesReadInPart() const;
  // The characters the converted pages left out: neither the document nor its embedded font tells
  // what they are.
  int UnreadableChars() const;
  // The state the run's pages share on the engine's side (the developer tools and tests look in).
  JobPageState& JobState() { return *job_; }
  // The earlier pages, kept while the settings keep pages (an entry may be null).
  const std::list<std::unique_ptr<nsPDFData::CTextPage>>& KeptPages() const { return keptPages_; }

 private:
  // Deletes a page that could not be converted (a pass ran out of memory, say).
  void DropCurrentPage();
  // Deletes the last page, or keeps it while the settings keep pages; while the settings let
  // pictures overlap the next page it first becomes the previous page, and the one set aside
  // before is put away.
  void SetPreviousPageAside();
  nsPDFData::CTextPage& NewCurrentPage();
  // Deletes a page the session is done with, or keeps it while the settings keep pages.
  void PutPageAway(std::unique_ptr<nsPDFData::CTextPage> page);
  // Finishes the capture's pictures in `page`, leaving out those whose render failed; when a
  // picture found no memory to reach the page (false) the page's numbered picture files are
  // deleted, as the page will not be written.
  bool CompletePictures(std::unique_ptr<PageCapture> capture, nsPDFData::CTextPage& page);

  // A page converted by ConvertPage and not yet handed over: the session's page, or the
  // stand-in it owns here.
  struct HeldPage {
    nsPDFData::CTextPage* page = nullptr;
    std::unique_ptr<nsPDFData::CTextPage> standIn;
    int number = 0;
    int index = 0;
  };
  // The size of the last page seen, for pages that cannot tell their own.
  struct PageSize {
    float width = 612;  // a Letter page until a real one is seen
    float height = 792;
  };
  // Runs ProcessPage; a page that ran out of memory is dropped (`outOfMemory` then tells).
  nsPDFData::CTextPage* TryProcessPage(int pageNumber, const TableSearch& tables,
                                       bool& outOfMemory);
  // Takes the size of page pageNumber as the last seen when the library can tell it.
  void TakePageSize(int pageNumber);
  // An empty page of the last size seen, in `held`.
  void StandIn(HeldPage& held);
  // Says on the error stream that the pictures of the page whose time ran out were left out.
  void WarnPicturesTimedOut() const;
  // Hands `held` over, with an empty page in its place when `picturesComplete` is false.
  FinishedPage HandOver(HeldPage& held, bool picturesComplete);
  // Gives a page of a picture output that has no picture a white one of the last size seen;
  // the page deletes it when it goes. A picture that cannot be written is noted in the
  // processor's failure log and the page keeps no picture.
  void GiveBlankPicture(nsPDFData::CTextPage& page, int pageNumber) const;

  CDocProcessor& processor_;
  const SessionJob sessionJob_;
  // The source's path for messages, made once: a page's messages then need no memory, so a page
  // that ran out of it can still be told and replaced.
  const std::string sourceUtf8_;
  std::unique_ptr<JobPageState> job_;
  HeldPage held_;     // the last page ConvertPage converted
  HeldPage handing_;  // the page before it, handed over by TakeFinishedPage
  PageSize last_;
  StandInCause standInCause_ = StandInCause::kNone;  // of held_
  // The large arena blocks the session's dead pages left, for the next pages to fill; shared
  // with the pages alive, which may outlive the session.
  std::shared_ptr<nsPDFData::SpareArenaBlocks> spareArenaBlocks_;
  std::unique_ptr<nsPDFData::CTextPage> currentPage_;
  // Pictures still being painted for the current page, and the page set aside by the last
  // ProcessPage with its own (each capture goes before its page: it fills the page).
  std::unique_ptr<PageCapture> currentCapture_;
  std::unique_ptr<nsPDFData::CTextPage> previousPage_;
  std::unique_ptr<PageCapture> previousCapture_;
  bool previousPicturesFailed_ = false;  // a picture of the previous page found no memory
  int currentNumber_ = 0;                // the number of the current page in the document
  int previousNumber_ = 0;               // and of the page set aside
  int picturesTimedOutPage_ = 0;         // the page whose pictures ran out of time, or 0
  // Earlier pages, kept while the settings ask for it; an entry may be null.
  std::list<std::unique_ptr<nsPDFData::CTextPage>> keptPages_;
  bool ended_ = false;
};
