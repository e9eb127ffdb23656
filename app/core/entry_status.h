#pragma once
// The status codes of a row in the file list, and the fixed texts shown for them.
#include "foundation/wstring.h"

enum EntryStatus : int {
  kStatusReady = 1,
  kStatusWaiting = 2,
  kStatusSkipped = 3,
  kStatusConverting = 5,
  kStatusDone = 6,
  kStatusFailed = 7,
  // The row was being converted, or waiting its turn, when the batch was cancelled.
  kStatusCancelled = 8,
};

// What a row's note is: nothing, a warning (the file was converted, but something was lost),
// or the reason the file was not converted.
enum class RowNoteKind { kNone, kWarning, kError };

// How many pages of a done conversion came out short of their source.
struct PagesShort {
  int empty = 0;       // given up: an empty page stands in
  int readInPart = 0;  // kept with what could be read of their damaged content
};

// String-table numbers of the fixed status texts (resolved by the interface language).
enum StatusString : int {
  kStringWaiting = 415,
  kStringSkipped = 416,
  kStringConverting = 417,
  kStringFailed = 418,
  kStringAllPages = 447,
  // "done, %1": a done row that lost pages; %1 the clauses below, joined by "; ".
  kStringDonePagesLost = 580,
  // "page %1 could not be read: %2" and "pages %1 ...": %1 the pages, %2 the cause.
  kStringPageLost = 581,
  kStringPagesLost = 582,
  // The causes, in the order of PageLossCause.
  kStringLostTimedOut = 583,
  kStringLostOutOfMemory = 584,
  kStringLostUnreadable = 585,
  kStringLostNotRecognised = 586,
  kStringLostNotRendered = 587,
  kStringLostNoise = 588,
  // "the pictures of page %1 could not be drawn and were left out" and "... pages %1 ...": a
  // clause of the same sentence, for pages kept without the pictures that could not be drawn.
  kStringPicturesNotDrawnOnPage = 589,
  kStringPicturesNotDrawnOnPages = 590,
  // "page %1 could be read only in part: its content is damaged" and "pages %1 ...": a clause of
  // the same sentence, for pages kept with what could be read of their damaged content.
  kStringReadInPartPage = 591,
  kStringReadInPartPages = 592,
};

// The English text of a status string number; empty for others.
WString StatusStringText(int stringNumber);
