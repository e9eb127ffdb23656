/*
 * Maps string-table numbers to English texts and keeps no state. Some texts are templates returned
 * with %1 and %2 still in place, and one page and several pages have separate numbers, so choosing
 * between them and filling them in is left to the caller.
 */
#include "app/core/entry_status.h"

WString StatusStringText(int stringNumber) {
  switch (stringNumber) {
    case kStringWaiting: return u"Waiting...";
    case kStringSkipped: return u"Skipped";
    case kStringConverting: return u"Converting...";
    case kStringFailed: return u"Failed";
    case kStringAllPages: return u"All Pages";
    // Takes whole clauses: with kStringPageLost for page 3 and the memory cause it reads "done,
    // page 3 could not be read: there was not enough memory".
    case kStringDonePagesLost: return u"done, %1";
    case kStringPageLost: return u"page %1 could not be read: %2";
    case kStringPagesLost: return u"pages %1 could not be read: %2";
    case kStringLostTimedOut: return u"the time limit of a page ran out";
    case kStringLostOutOfMemory: return u"there was not enough memory";
    case kStringLostUnreadable: return u"damaged or unsupported content";
    case kStringLostNotRecognised: return u"text recognition failed";
    case kStringLostNotRendered: return u"the page could not be drawn";
    case kStringLostNoise: return u"the page is speckle noise, not text";
    case kStringPicturesNotDrawnOnPage:
      return u"the pictures of page %1 could not be drawn and were left out";
    case kStringPicturesNotDrawnOnPages:
      return u"the pictures of pages %1 could not be drawn and were left out";
    case kStringReadInPartPage:
      return u"page %1 could be read only in part: its content is damaged";
    case kStringReadInPartPages:
      return u"pages %1 could be read only in part: their content is damaged";
    // An unknown number gives an empty string, not an error.
    default: return {};
  }
}
