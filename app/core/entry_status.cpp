#include "app/core/entry_status.h"

WString StatusStringText(int stringNumber) {
  switch (stringNumber) {
    case kStringWaiting: return u"Waiting...";
    case kStringSkipped: return u"Skipped";
    case kStringConverting: return u"Converting...";
    case kStringFailed: return u"Failed";
    case kStringAllPages: return u"All Pages";
    default: return {};
  }
}
