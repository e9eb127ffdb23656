/*
 * Callers share one hook by reference; its callback stays null until assigned.
 */
#include "writers/docx/measure_hook.h"

TextMeasureHook& GetTextMeasureHook() {
  static TextMeasureHook hook;
  return hook;
}
