// Which controls the main window shows and enables in each state.
#include <gtest/gtest.h>

#include "app/control_ids.h"
#include "app/control_states.h"

namespace {

// One control's expected state. Both flags are checked even for a hidden control: with an empty
// list the progress control is hidden yet still has to report enabled.
struct Expect {
  int id;
  bool visible;
  bool enabled;
};

// One window state and the controls checked in it. The name goes into each failure message, since
// all cases run inside a single test.
struct Case {
  const char* name;
  // Filled by position, so the order of the three flags matters: the first is set for the empty
  // list, the second while converting, the third when only locked rows are left. The selected rows
  // come last.
  WindowFacts facts;
  // Only the controls listed here are compared; one left out of a case is not checked there and
  // cannot fail it.
  std::vector<Expect> expect;
};

// Builds a selected row with both table methods set to data structure; passing false for usable
// stands for a locked row. Tests in which the method matters spell out all four fields instead.
SelectedRowInfo Row(int format, bool usable = true) {
  return {format, usable, kTablesByDataStructure, kTablesByDataStructure};
}

TEST(ControlStates, Table) {
  const Case cases[] = {
      {"empty list",
       {true, false, false, {}},
       {{kIdAdd, true, true},
        {kIdRemove, true, false},
        {kIdClear, true, false},
        {kIdConvert, true, false},
        {kIdCancel, false, false},
        {kIdFormatList, true, false},
        {kIdOption, true, false},
        {kIdPrev, true, false},
        {kIdPageRange, true, false},
        {kIdAllPages, true, false},
        {kIdProgress, false, true},
        {kIdDrawTable, false, true},
        {kIdRotateLeft, false, true},
        {kIdOcrOption, true, false},
        {kIdBrowse, true, true}}},
      {"rows, none selected",
       {false, false, false, {}},
       {{kIdAdd, true, true},
        {kIdClear, true, true},
        {kIdConvert, true, true},
        {kIdCancel, false, false},
        {kIdRemove, true, false},
        {kIdFormatList, true, false},
        {kIdOption, true, false},
        {kIdPageRange, true, false},
        {kIdNext, true, false},
        {kIdDrawTable, true, true},
        {kIdProgress, false, true}}},
      {"docx row selected",
       {false, false, false, {Row(1)}},
       {{kIdRemove, true, true},
        {kIdFormatList, true, true},
        {kIdOcrOption, true, true},
        {kIdOption, true, false},
        {kIdAllPages, true, true},
        {kIdPageRange, true, true},
        {kIdPrev, true, true},
        {kIdPageNumber, true, true}}},
      {"xlsx row selected",
       {false, false, false, {Row(3)}},
       {{kIdOcrOption, true, true}, {kIdOption, true, true}}},
      {"epub row selected",
       {false, false, false, {Row(6)}},
       {{kIdOcrOption, true, true}, {kIdOption, true, true}}},
      {"html row selected",
       {false, false, false, {Row(7)}},
       {{kIdOcrOption, true, false}, {kIdOption, true, false}}},
      {"locked row selected",
       {false, false, false, {Row(3, false)}},
       {{kIdOption, true, false},
        {kIdPrev, true, false},
        {kIdPageNumber, true, false},
        {kIdPageRange, true, false},
        {kIdRemove, true, true}}},
      {"only locked rows left",
       {false, false, true, {Row(1, false)}},
       {{kIdConvert, true, false}, {kIdAdd, true, true}}},
      {"two rows of one format",
       {false, false, false, {Row(5), Row(5)}},
       {{kIdOcrOption, true, true},
        {kIdOption, true, true},
        {kIdAllPages, true, false},
        {kIdPageRange, true, false}}},
      {"two rows of different formats",
       {false, false, false, {Row(5), Row(3)}},
       {{kIdOcrOption, true, false}, {kIdOption, true, false}}},
      {"converting",
       {false, true, false, {Row(3)}},
       {{kIdConvert, false, false},
        {kIdCancel, true, true},
        {kIdAdd, true, false},
        {kIdRemove, true, false},
        {kIdClear, true, false},
        {kIdBrowse, true, false},
        {kIdOutputFolder, true, false},
        {kIdFormatList, true, false},
        {kIdAllPages, true, false},
        {kIdPageRange, true, false},
        {kIdOption, true, false},
        {kIdProgress, true, true},
        {kIdPrev, true, true}}},
  };
  for (const Case& c : cases) {
    const ControlStates states = ComputeControlStates(c.facts);
    for (const Expect& e : c.expect) {
      const auto it = states.controls.find(e.id);
      // Has to be an assertion that stops the test: a missing control leaves the end iterator,
      // which the next two lines would dereference. The remaining cases are then not run.
      ASSERT_NE(it, states.controls.end()) << c.name << " " << e.id;
      EXPECT_EQ(it->second.visible, e.visible) << c.name << " visible " << e.id;
      EXPECT_EQ(it->second.enabled, e.enabled) << c.name << " enabled " << e.id;
    }
  }
}

TEST(ControlStates, FormatListClearedOnlyWithoutSelection) {
  EXPECT_TRUE(ComputeControlStates({false, false, false, {}}).formatListCleared);
  EXPECT_FALSE(ComputeControlStates({false, false, false, {Row(1)}}).formatListCleared);
  // Having no selection is not enough: with the first flag set for an empty list, the result is
  // false although no row is selected.
  EXPECT_FALSE(ComputeControlStates({true, false, false, {}}).formatListCleared);
}

TEST(ControlStates, TableAreasFollowTheSheetMethod) {
  EXPECT_TRUE(
      ComputeControlStates(
          {false, false, false, {{kFormatXlsx, true, kTablesByBorders, kTablesByDataStructure}}})
          .tableAreasTakeEffect);
  // The same two methods as above, swapped. The result flips, so for xlsx the third field decides
  // and the fourth is ignored.
  EXPECT_FALSE(
      ComputeControlStates(
          {false, false, false, {{kFormatXlsx, true, kTablesByDataStructure, kTablesByBorders}}})
          .tableAreasTakeEffect);
  // For csv the fourth field decides: the pair that gave false for xlsx gives true here.
  EXPECT_TRUE(
      ComputeControlStates(
          {false, false, false, {{kFormatCsv, true, kTablesByDataStructure, kTablesByBorders}}})
          .tableAreasTakeEffect);
  // Docx depends on neither method: both are by data structure and the areas still take effect.
  EXPECT_TRUE(
      ComputeControlStates({false,
                            false,
                            false,
                            {{kFormatDocx, true, kTablesByDataStructure, kTablesByDataStructure}}})
          .tableAreasTakeEffect);
}

TEST(ControlStates, AreaToolReadOnlyWhileConvertingOrSeveralRows) {
  EXPECT_TRUE(ComputeControlStates({false, true, false, {Row(1)}}).areaToolReadOnly);
  // Two rows are enough to make the tool read-only, even when they share a format and nothing is
  // converting.
  EXPECT_TRUE(ComputeControlStates({false, false, false, {Row(1), Row(1)}}).areaToolReadOnly);
  EXPECT_FALSE(ComputeControlStates({false, false, false, {Row(1)}}).areaToolReadOnly);
}

}  // namespace
