// The run builder shared by both kinds of page. A run first closes what the previous run of the
// line left open and this one does not continue, then writes the control words that changed,
// then opens the field, underline, strike and highlight groups it starts; groups nest in that
// order and all close with the line's last run.
#include "writers/rtf/rtf_runs.h"

#include "writers/rtf/rtf_numbers.h"

namespace {

bool SameLink(const RtfRunFormat& a, const RtfRunFormat& b) {
  return a.link && b.link && a.linkTarget == b.linkTarget;
}

bool SameUnderline(const RtfRunFormat& a, const RtfRunFormat& b) {
  return b.underline && a.underlineKind == b.underlineKind && a.underlineColor == b.underlineColor;
}

// The groups the previous run left open that this one does not continue.
void AppendClosers(std::string& out, const RtfRunFormat& last, const RtfRunFormat& run,
                   int runCounter) {
  if (last.link && !SameLink(last, run)) {
    out += "}}";
    if (last.underline) out += '}';
    if (last.strike) out += '}';
    if (last.highlight) out += '}';
    return;
  }
  if (runCounter == 1) return;
  if (last.underline && !SameUnderline(last, run)) {
    out += '}';
    if (last.strike) out += '}';
    if (last.highlight) out += '}';
  } else if (last.strike && !(run.strike && run.strikeKind == last.strikeKind)) {
    out += '}';
    if (last.highlight) out += '}';
  } else if (last.highlight && !(run.highlight && run.highlightColor == last.highlightColor)) {
    out += '}';
  }
}

// A control word and its number.
void AppendControl(std::string& out, const char* word, int value) {
  out += word;
  AppendRtfInt(out, value);
}

void AppendShift(std::string& out, nsPDFData::RunShift shift) {
  switch (shift) {
    case nsPDFData::RunShift::kSuperscript: out += "\\super"; break;
    case nsPDFData::RunShift::kSubscript: out += "\\sub"; break;
    case nsPDFData::RunShift::kOnLine: out += "\\nosupersub"; break;
  }
}

// `turned`: the run's direction differs from that of the characters before it. The direction
// word comes first, since it decides which set of face and size the words after it give; a run
// that turns states its face and size again for that set. Right-to-left runs give them to the
// associated properties as well.
void AppendControlWords(std::string& out, const RtfRunFormat& last, const RtfRunFormat& run,
                        bool forced, bool turned) {
  if (turned) out += run.rightToLeft ? "\\rtlch" : "\\ltrch";
  forced = forced || turned;
  if (forced || run.font != last.font || (run.eastAsian && !last.eastAsian)) {
    AppendControl(out, "\\f", run.font);
    if (run.rightToLeft) {
      AppendControl(out, "\\af", run.font);
    } else if (run.eastAsian) {
      // The double-byte set's face, then back to the single-byte set the words after it give.
      AppendControl(out, "\\dbch\\af", run.font);
      out += "\\loch";
    }
  }
  if (forced || run.size != last.size) {
    const int halfPoints = TruncateToInt(run.size * 2.0);
    AppendControl(out, "\\fs", halfPoints);
    if (run.rightToLeft) AppendControl(out, "\\afs", halfPoints);
  }
  if (forced || run.color != last.color) AppendControl(out, "\\cf", run.color);
  if (!run.bold) {
    out += "\\b0";
  } else if (forced || !last.bold) {
    out += "\\b1";
  }
  if (!run.italic) {
    out += "\\i0";
  } else if (forced || !last.italic) {
    out += "\\i1";
  }
  // Kerning from the smallest size up, or none (the value is in half points).
  if (forced || run.kerned != last.kerned) out += run.kerned ? "\\kerning1" : "\\kerning0";
  // A line starts on its baseline: the last run of the line before set any shift back.
  if (run.shift != (forced ? nsPDFData::RunShift::kOnLine : last.shift))
    AppendShift(out, run.shift);
}

void AppendUnderlineOpen(std::string& out, const RtfRunFormat& run) {
  switch (run.underlineKind) {
    case kUnderlineDouble: out += "{\\uldb"; break;
    case kUnderlineDashed: out += "{\\uld"; break;
    default: out += "{\\ul"; break;
  }
  AppendControl(out, "\\ulc", run.underlineColor);
}

// Field start and the groups this run opens.
void AppendOpeners(std::string& out, const RtfRunFormat& last, const RtfRunFormat& run,
                   bool firstRun, bool reopen) {
  if (run.link && (firstRun || !SameLink(last, run)))
    out += BuildHyperlinkFieldStart(run.linkKind, run.linkTarget);
  if (run.underline && (firstRun || reopen || !SameUnderline(last, run)))
    AppendUnderlineOpen(out, run);
  if (run.strike && (firstRun || reopen || !last.strike || last.strikeKind != run.strikeKind))
    out += run.strikeKind == kStrikeDouble ? "{\\striked1 " : "{\\strike ";
  if (run.highlight &&
      (firstRun || reopen || !last.highlight || last.highlightColor != run.highlightColor))
    AppendControl(out, "{\\highlight", run.highlightColor);
}

void AppendFinalClosers(std::string& out, const RtfRunFormat& run, int lineWordCount,
                        int runCounter) {
  if (lineWordCount != 1 && lineWordCount != runCounter) return;
  if (run.link) out += "}}";
  if (run.underline) out += '}';
  if (run.strike) out += '}';
  if (run.highlight) out += '}';
  // Outside the groups, which would give back the shift they were opened in.
  if (run.shift != nsPDFData::RunShift::kOnLine) out += "\\nosupersub ";
}

void AppendScaleWords(std::string& out, int scale, float spacing) {
  AppendControl(out, "\\charscalex", ClampCharScale(static_cast<float>(scale)));
  AppendControl(out, "\\expnd", 2 * TruncateToInt(spacing * 2.0));
  AppendControl(out, "\\expndtw", RtfTwips(spacing, RtfTwipsRule::kNudged));
  out += ' ';
}

// The shared start of both builders: the closers, then `gap`, then the control words and
// openers. Answers whether any control word or opener was written.
bool BeginRun(std::string& out, RtfRunState& state, const RtfRunFormat& run, std::string_view gap) {
  if (state.lastFormat == nullptr) {
    state.lastFormat = std::make_unique<RtfRunFormat>(run);
    state.forced = true;
  } else {
    state.forced = false;
  }
  const RtfRunFormat& last = *state.lastFormat;
  const std::size_t closersStart = out.size();
  AppendClosers(out, last, run, state.runCounter);
  const bool closed = out.size() != closersStart;
  if (closed && state.wroteRightToLeft) state.directionUnsure = true;
  out += gap;
  const std::size_t headStart = out.size();
  const bool turned = run.rightToLeft != state.rightToLeft || state.directionUnsure;
  AppendControlWords(out, last, run, state.forced, turned);
  state.rightToLeft = run.rightToLeft;
  state.directionUnsure = false;
  state.wroteRightToLeft = state.wroteRightToLeft || run.rightToLeft;
  AppendOpeners(out, last, run, state.runCounter == 1, closed);
  return out.size() != headStart;
}

void FinishRun(std::string& out, RtfRunState& state, const RtfRunFormat& run, int lineWordCount) {
  const std::size_t closersStart = out.size();
  AppendFinalClosers(out, run, lineWordCount, state.runCounter);
  if (out.size() != closersStart && state.wroteRightToLeft) state.directionUnsure = true;
  *state.lastFormat = run;
  ++state.runCounter;
}

}  // namespace

std::string BuildHyperlinkFieldStart(LinkKind kind, const std::string& target) {
  return std::string("{\\field {\\fldinst { HYPERLINK ") + (kind == kLinkMail ? "mailto:" : "") +
         target + " }}{\\fldrslt ";
}

void AppendRun(std::string& out, RtfRunState& state, const RtfRunFormat& format,
               std::string_view text, int lineWordCount, const RtfRunSpacing& spacing) {
  BeginRun(out, state, format, {});
  AppendScaleWords(out, spacing.scale, spacing.charSpacing);
  out += text;
  if (spacing.tabPosition > 0) out += "\\tab";
  if (spacing.spacesAfter > 0) {
    AppendScaleWords(out, spacing.spaceScale, spacing.spaceSpacing);
    out.append(static_cast<std::size_t>(spacing.spacesAfter), ' ');
  }
  FinishRun(out, state, format, lineWordCount);
}

std::string BuildRun(RtfRunState& state, const RtfRunFormat& format, const std::string& text,
                     int lineWordCount, const RtfRunSpacing& spacing) {
  std::string run;
  AppendRun(run, state, format, text, lineWordCount, spacing);
  return run;
}

std::string BuildOcrRun(RtfRunState& state, const RtfRunFormat& format, const std::string& text,
                        int lineWordCount, const std::string& gap) {
  std::string run;
  // A blank separates the control words from the text only when any were written.
  if (BeginRun(run, state, format, gap)) run += ' ';
  run += text;
  FinishRun(run, state, format, lineWordCount);
  return run;
}
