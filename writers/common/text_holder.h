#pragma once
// Where a writer puts a paragraph or a table: in the page's own flow, or inside a text box placed
// on the page. Text in a box takes its place from the box, so its tables keep no indent or left
// edge counted from the page.
enum class TextHolder { kPageFlow, kTextBox };
