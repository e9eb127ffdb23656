// The table of font names the output recognises: each row maps a document's font name pattern to
// the family written out and says which styled faces that family has.
#include <iterator>

#include "engine/fonts/font_manager.h"

namespace {

// Style columns: the family has a bold, an italic and a bold-italic face.
struct RowSpec {
  // Both pattern columns must point to a string in every row, because FontNameTable turns them
  // into WString without a null check. They are string literals, so the pointers stay valid for
  // the whole run. A family with a single spelling repeats it in both columns, as Calibri does,
  // rather than leaving one empty: an empty pattern is contained in every name and would match
  // them all.
  const char16_t* pattern1;
  // The other spelling of the same name, tried when the first is not found. Often it is the form
  // without spaces, as in "Courier New" and "CourierNew"; for the Chinese faces the first column
  // holds the Latin name and this one the Chinese name, as in "SimSun" and "宋体".
  const char16_t* pattern2;
  // The name written out need not resemble the patterns: "Gulim" and "Dotum" both become "Malgun
  // Gothic", and "MS Mincho" becomes "MS Gothic". It must not be empty, since FontNameTable also
  // uses it as the face name of each style present, where an empty string means the style is
  // missing.
  const char16_t* family;
  // The three style flags describe the output family, not the document's font. For the BatangChe
  // row they therefore tell what Malgun Gothic offers.
  bool bold;
  // Independent of the bold flag: Lucida Console has an italic but no bold, Aharoni a bold but no
  // italic.
  bool italic;
  // Stated separately because it does not follow from the other two. Gautami has bold and italic
  // but no bold-italic, while Aharoni has a bold-italic without an italic. Latha and Wingdings
  // have none of the three.
  bool boldItalic;
};

// First usable match wins, so longer names come before the names they contain.
constexpr RowSpec kRows[] = {
    {u"Aharoni", u"Aharoni", u"Aharoni", true, false, true},
    {u"Andalus", u"Andalus", u"Andalus", false, true, false},
    {u"Angsana New", u"AngsanaNew", u"Angsana New", true, true, true},
    {u"AngsanaUPC", u"AngsanaUPC", u"AngsanaUPC", true, true, true},
    {u"Aparajita", u"Aparajita", u"Aparajita", true, true, true},
    {u"Arabic Transparent", u"ArabicTransparent", u"Arabic Transparent", true, true, true},
    {u"Arabic Typesetting", u"ArabicTypesetting", u"Arabic Typesetting", false, true, false},
    {u"Arial Black", u"Arial-Black", u"Arial Black", false, true, false},
    {u"ArialUnicodeMS", u"Arial Unicode MS", u"Arial Unicode MS", true, true, true},
    {u"ArialMT", u"Arial MT", u"Arial", true, true, true},
    {u"Arial", u"Arial", u"Arial", true, true, true},
    {u"BatangChe", u"Batang Che", u"Malgun Gothic", true, true, true},
    {u"Batang", u"Batang", u"Batang", true, true, true},
    {u"Gulim", u"Gulim", u"Malgun Gothic", true, true, true},
    {u"Malgun Gothic", u"MalgunGothic", u"Malgun Gothic", true, true, true},
    {u"Dotum", u"Dotum", u"Malgun Gothic", true, true, true},
    {u"Browallia New", u"BrowalliaNew", u"Browallia New", true, true, true},
    {u"BrowalliaUPC", u"Browallia UPC", u"BrowalliaUPC", true, true, true},
    {u"Calibri", u"Calibri", u"Calibri", true, true, true},
    {u"Cambria", u"Cambria", u"Cambria", true, true, true},
    {u"Candara", u"Candara", u"Candara", true, true, true},
    {u"CenturyGothic", u"Century Gothic", u"Century Gothic", true, true, true},
    {u"Comic Sans MS", u"ComicSansMS", u"Comic Sans MS", true, true, false},
    {u"Consolas", u"Consolas", u"Consolas", true, true, true},
    {u"Constantia", u"Constantia", u"Constantia", true, true, true},
    {u"Corbel", u"Corbel", u"Corbel", true, true, true},
    {u"Cordia New", u"CordiaNew", u"Cordia New", true, true, true},
    {u"CordiaUPC", u"CordiaUPC", u"CordiaUPC", true, true, true},
    {u"Courier New", u"CourierNew", u"Courier New", true, true, true},
    {u"DaunPenh", u"DaunPenh", u"DaunPenh", false, true, false},
    {u"David", u"David", u"David", true, true, true},
    {u"DFKaiShu", u"DF-KaiShu", u"Microsoft JhengHei", true, true, true},
    {u"DilleniaUPC", u"DilleniaUPC", u"DilleniaUPC", true, true, true},
    {u"Ebrima", u"Ebrima", u"Ebrima", true, true, true},
    {u"Estrangelo Edessa", u"EstrangeloEdessa", u"Estrangelo Edessa", false, true, false},
    {u"EucrosiaUPC", u"EucrosiaUPC", u"EucrosiaUPC", true, true, true},
    {u"Euphemia", u"Euphemia", u"Euphemia", false, true, false},
    {u"Franklin Gothic Medium", u"FranklinGothic-Medium", u"Franklin Gothic Medium", false, true,
     false},
    {u"FrankRuehl", u"FrankRuehl", u"FrankRuehl", false, true, false},
    {u"FreesiaUPC", u"FreesiaUPC", u"FreesiaUPC", true, true, true},
    {u"Gautami", u"Gautami", u"Gautami", true, true, false},
    {u"Georgia", u"Georgia", u"Georgia", true, true, true},
    {u"Gisha", u"Gisha", u"Gisha", true, true, true},
    {u"Impact", u"Impact", u"Impact", false, true, false},
    {u"IrisUPC", u"IrisUPC", u"IrisUPC", true, true, true},
    {u"Iskoola Pota", u"IskoolaPota", u"Iskoola Pota", true, true, true},
    {u"Jasmine UPC", u"JasmineUPC", u"JasmineUPC", true, true, true},
    {u"Kalinga", u"Kalinga", u"Kalinga", false, true, false},
    {u"Kartika", u"Kartika", u"Kartika", false, true, false},
    {u"Khmer UI", u"KhmerUI", u"Khmer UI", true, true, true},
    {u"Kodchiang UPC", u"KodchiangUPC", u"KodchiangUPC", true, true, true},
    {u"Kokila", u"Kokila", u"Kokila", true, true, true},
    {u"LaoMN", u"LaoUI", u"Lao UI", true, true, true},
    {u"Latha", u"Latha", u"Latha", false, false, false},
    {u"Leelawadee", u"Leelawadee", u"Leelawadee", true, true, true},
    {u"Levenim MT", u"LevenimMT", u"Levenim MT", true, true, true},
    {u"LilyUPC", u"LilyUPC", u"LilyUPC", false, true, false},
    {u"Lucida Console", u"LucidaConsole", u"Lucida Console", false, true, true},
    {u"Lucida Sans Unicode", u"LucidaSansUnicode", u"Lucida Sans Unicode", false, true, false},
    {u"Mangal", u"Mangal", u"Mangal", true, true, true},
    {u"Microsoft Himalaya", u"MicrosoftHimalaya", u"Microsoft Himalaya", false, true, false},
    {u"MicrosoftJhengHei", u"Microsoft JhengHei", u"Microsoft JhengHei", true, true, true},
    {u"Microsoft New Tai Lue", u"MicrosoftNewTaiLue", u"Microsoft New Tai Lue", true, true, true},
    {u"Microsoft PhagsPa", u"MicrosoftPhagsPa", u"Microsoft PhagsPa", true, true, true},
    {u"Microsoft Sans Serif", u"MicrosoftSansSerif", u"Microsoft Sans Serif", false, true, false},
    {u"Microsoft Tai Le", u"MicrosoftTaiLe", u"Microsoft Tai Le", true, true, true},
    {u"Microsoft Uighur", u"MicrosoftUighur", u"Microsoft Uighur", false, true, false},
    {u"Microsoft Yi Baiti", u"Microsoft-Yi-Baiti", u"Microsoft Yi Baiti", false, true, false},
    {u"Miriam Fixed", u"MiriamFixed", u"Miriam Fixed", false, true, false},
    {u"Miriam", u"Miriam", u"Miriam", false, true, false},
    {u"Mongolian Baiti", u"MongolianBaiti", u"Mongolian Baiti", false, true, false},
    {u"MoolBoran", u"MoolBoran", u"MoolBoran", false, true, false},
    {u"MS Gothic", u"MSGothic", u"MS Gothic", true, true, true},
    {u"MS PGothic", u"MS-PGothic", u"MS Gothic", true, true, true},
    {u"MS Mincho", u"MS-Mincho", u"MS Gothic", true, true, true},
    {u"MV Boli", u"MVBoli", u"MV Boli", false, true, false},
    {u"Narkisim", u"Narkisim", u"Narkisim", false, true, false},
    {u"Nyala", u"Nyala", u"Nyala", false, true, false},
    {u"Palatino Linotype", u"PalatinoLinotype-Roman", u"Palatino Linotype", true, true, true},
    {u"Plantagenet Cherokee", u"PlantagenetCherokee", u"Plantagenet Cherokee", false, true, false},
    {u"Raavi", u"Raavi", u"Raavi", true, true, true},
    {u"Sakkal Majalla", u"SakkalMajalla", u"Sakkal Majalla", true, true, true},
    {u"Segoe Print", u"SegoePrint", u"Segoe Print", true, true, true},
    {u"Segoe Script", u"SegoeScript", u"Segoe Script", true, true, true},
    {u"Segoe UI Light", u"SegoeUI-Light", u"Segoe UI Light", false, true, false},
    {u"Segoe UI Semibold", u"SegoeUISemibold", u"Segoe UI Semibold", false, true, false},
    {u"Segoe UI Symbol", u"SegoeUI", u"Segoe UI Symbol", false, true, false},
    {u"Segoe UI", u"SegoeUI", u"Segoe UI", true, true, true},
    {u"Shonar Bangla", u"ShonarBangla", u"Shonar Bangla", true, true, true},
    {u"Simplified Arabic Fixed", u"SimplifiedArabicFixed", u"Simplified Arabic Fixed", true, true,
     true},
    {u"Simplified Arabic", u"SimplifiedArabic", u"Simplified Arabic", true, true, true},
    {u"Sylfaen", u"Sylfaen", u"Sylfaen", false, true, false},
    {u"Symbol", u"Symbol", u"Symbol", false, true, false},
    {u"Times New Roman", u"TimesNewRoman", u"Times New Roman", true, true, true},
    {u"Traditional Arabic", u"TraditionalArabic", u"Traditional Arabic", true, true, true},
    {u"Trebuchet MS", u"TrebuchetMS", u"Trebuchet MS", true, true, true},
    {u"Tunga", u"Tunga", u"Tunga", false, true, false},
    {u"Utsaah", u"Utsaah", u"Utsaah", true, true, true},
    {u"Vani", u"Vani", u"Vani", true, true, true},
    {u"Verdana", u"Verdana", u"Verdana", true, true, true},
    {u"Vijaya", u"Vijaya", u"Vijaya", true, true, true},
    {u"Vrinda", u"Vrinda", u"Vrinda", false, true, false},
    {u"Wingdings", u"Wingdings", u"Wingdings", false, false, false},
    {u"NSimSun", u"新宋体", u"新宋体", true, true, true},
    {u"SimSun", u"宋体", u"宋体", true, true, true},
    {u"STFangsong", u"华文仿宋", u"华文仿宋", true, true, true},
    {u"FangSong", u"仿宋", u"仿宋", true, true, true},
    {u"SimHei", u"黑体", u"黑体", true, true, true},
    {u"STKaiti", u"华文楷体", u"华文楷体", true, true, true},
    {u"STSong", u"华文宋体", u"华文宋体", true, true, true},
    {u"STXihei", u"华文细黑", u"华文细黑", true, true, true},
    {u"STZhongsong", u"华文中宋", u"华文中宋", true, true, true},
    {u"KaiTi", u"楷体", u"楷体", true, true, true},
    {u"MicrosoftYaHei", u"微软雅黑", u"微软雅黑", true, true, true},
    {u"PMingLiU-ExtB", u"PMingLiU-ExtB", u"PMingLiU-ExtB", true, true, true},
    {u"MingLiU", u"MingLiU", u"PMingLiU", true, true, true},
};

}  // namespace

// Builds the rows on the first call and hands out the same vector afterwards. The vector is const
// once built, so references and pointers to its rows stay valid until static objects are destroyed
// at program exit.
const std::vector<FontNameRow>& FontNameTable() {
  // The language runs this initialiser once, even when several threads make the first call
  // together; if it throws, for instance for lack of memory, the next call tries again. Filling
  // the rows inside a lambda lets the finished vector be const.
  static const std::vector<FontNameRow> table = [] {
    std::vector<FontNameRow> rows;
    // The count comes from the array itself, so a row added to kRows needs no change here, and the
    // vector never has to regrow and move rows of seven strings each.
    rows.reserve(std::size(kRows));
    // Keeps the order of kRows, on which matching depends. The name "BatangChe" contains both
    // "BatangChe" and "Batang"; with the shorter row first it would be written as "Batang" instead
    // of "Malgun Gothic".
    for (const RowSpec& r : kRows) {
      const WString family = r.family;
      // The values are matched to the fields of FontNameRow by position, and all seven are
      // strings, so two swapped columns would still compile. The family appears twice: once as the
      // name to write and once as the name that must be installed, so a "Gulim" row is usable when
      // Malgun Gothic is present, whether or not Gulim is. Each flag becomes the family name or an
      // empty string: Lucida Console (false, true, true) gets an empty bold face and "Lucida
      // Console" for the italic and bold-italic faces.
      rows.push_back({r.pattern1, r.pattern2, family, family, r.bold ? family : WString(),
                      r.italic ? family : WString(), r.boldItalic ? family : WString()});
    }
    return rows;
  }();
  // Returned by reference, so calls after the first copy no strings.
  return table;
}
