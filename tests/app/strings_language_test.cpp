// String tables of the eight languages, and how the interface language is chosen.
#include <gtest/gtest.h>

#include <QFile>

#include <clocale>

#include "app/core/entry_status.h"
#include "app/startup.h"
#include "app/string_table.h"
#include "app/ui_language.h"
#include "foundation/settings.h"
#include "foundation/text.h"
#include "support/temp_dir.h"

namespace {

// Holds the translated string tables to the English one (1033) and follows the interface language
// from locale name to loaded texts. A locale name is mapped to a language number; ChooseUiLanguage
// prefers a valid number stored under the Language setting and otherwise stores the mapped one;
// PrepareInterface also makes the choice current and loads its texts. The ChooseLanguage tests
// redirect the settings to a temporary folder, because a number stored earlier would decide the
// result.
TEST(StringTables, EveryLanguageHasEveryKeyWithText) {
  StringTable english;
  ASSERT_TRUE(english.Load(StringTable::PathFor(1033)));
  // Guards the loops below, which would have next to nothing to check if the English table came up
  // almost empty.
  ASSERT_GT(english.Keys().size(), 100);
  for (int language : kUiLanguages) {
    StringTable table;
    ASSERT_TRUE(table.Load(StringTable::PathFor(language))) << language;
    for (const QString& key : english.Keys()) {
      EXPECT_TRUE(table.Has(key)) << language << " lacks " << key.toStdString();
      // Has comes first because Get returns the key itself for a missing key, which would pass for
      // text. Keys that are blank in English may be blank in a translation.
      if (table.Has(key) && !english.Get(key).trimmed().isEmpty()) {
        EXPECT_FALSE(table.Get(key).trimmed().isEmpty()) << language << " " << key.toStdString();
      }
    }
    // No stray keys either: a typo in a key would otherwise go unnoticed.
    for (const QString& key : table.Keys())
      EXPECT_TRUE(english.Has(key)) << language << " extra " << key.toStdString();
    // Placeholders survive translation.
    for (const QString& key : english.Keys()) {
      if (english.Get(key).contains(QStringLiteral("%1"))) {
        EXPECT_TRUE(table.Get(key).contains(QStringLiteral("%1")))
            << language << " " << key.toStdString();
      }
    }
  }
}

TEST(StringTables, EnglishTextsAreTheDesignsOwn) {
  StringTable english;
  ASSERT_TRUE(english.Load(StringTable::PathFor(1033)));
  EXPECT_EQ(english.Get(415), QStringLiteral("Waiting..."));
  EXPECT_EQ(
      english.Get(428),
      QStringLiteral("Click \"OK\" to set as \"All Pages\", or click \"Cancel\" to retype again."));
  EXPECT_EQ(english.Get(461), QStringLiteral("(For example: 1,3-5,19)"));
  EXPECT_EQ(english.Get(QStringLiteral("format.8")), QStringLiteral("Image (.jpeg)"));
  EXPECT_EQ(english.Get(QStringLiteral("no.such.key")), QStringLiteral("no.such.key"));
}

// The converter's own words for the texts it asks the window for (pdfprobe shows those) are the
// English table's.
TEST(StringTables, TheConvertersFallbackTextsAreTheEnglishTables) {
  StringTable english;
  ASSERT_TRUE(english.Load(StringTable::PathFor(1033)));
  for (int number : {kStringWaiting, kStringSkipped, kStringConverting, kStringFailed,
                     kStringAllPages, kStringDonePagesLost, kStringPageLost, kStringPagesLost,
                     kStringLostTimedOut, kStringLostOutOfMemory, kStringLostUnreadable,
                     kStringLostNotRecognised, kStringLostNotRendered})
    EXPECT_EQ(english.Get(number).toStdU16String(), StatusStringText(number)) << number;
}

TEST(StringTables, LineBreakEscapesAndCarriageReturns) {
  TempDir dir;
  const std::string path = (dir / "t.txt").string();
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The file holds a backslash and an n after "one", which Load turns into a line break. The
  // second pair splits at its first equals sign, giving b the value x=y. The comment, the line
  // with an empty key and the line without an equals sign add nothing, so two keys remain.
  file.write("# comment\r\na=one\\ntwo\r\nb=x=y\r\n=novalue\r\nbroken\r\n");
  file.close();
  StringTable table;
  ASSERT_TRUE(table.Load(QString::fromStdString(path)));
  EXPECT_EQ(table.Get(QStringLiteral("a")), QStringLiteral("one\ntwo"));
  EXPECT_EQ(table.Get(QStringLiteral("b")), QStringLiteral("x=y"));
  EXPECT_EQ(table.Keys().size(), 2);
}

TEST(UiLanguage, FromLocaleName) {
  const struct {
    const char* locale;
    int language;
  } cases[] = {
      {"en_US.UTF-8", 1033}, {"en_GB", 1033},       {"zh_CN.UTF-8", 2052}, {"zh_TW.UTF-8", 2052},
      {"de_DE.UTF-8", 1031}, {"de_AT", 1031},       {"fr_FR.UTF-8", 1036}, {"fr_CA", 1036},
      {"it_IT", 1040},       {"pt_BR.UTF-8", 2070}, {"pt_PT", 2070},       {"es_ES", 3082},
      {"nl_NL.UTF-8", 1033}, {"ja_JP.UTF-8", 1033}, {"C", 1033},           {"", 1033},
  };
  // The region makes no difference in these cases: de_AT gives 1031 like de_DE, and zh_TW gives
  // 2052 like zh_CN. Dutch, Japanese, C and an empty name fall back to 1033.
  for (const auto& c : cases) EXPECT_EQ(LanguageFromLocaleName(c.locale), c.language) << c.locale;
}

class ChooseLanguage : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture, and so a new dir_, for each test, which lets each one start
  // with no stored language.
  void SetUp() override { setenv("XDG_CONFIG_HOME", dir_.str().c_str(), 1); }
  TempDir dir_;
};

TEST_F(ChooseLanguage, FirstStartStoresTheLocalesLanguage) {
  EXPECT_EQ(ChooseUiLanguage("fr_FR.UTF-8"), 1036);
  EXPECT_EQ(ReadSettingString(u"Language"), u"1036");
  // The next start reads it, whatever the locale says now.
  EXPECT_EQ(ChooseUiLanguage("de_DE.UTF-8"), 1036);
}

TEST_F(ChooseLanguage, OtherLocalesStoreEnglish) {
  EXPECT_EQ(ChooseUiLanguage("ja_JP.UTF-8"), 1033);
  EXPECT_EQ(ReadSettingString(u"Language"), u"1033");
}

TEST_F(ChooseLanguage, StoredLanguageIsKeptAndOnlyOursCount) {
  const struct {
    const char16_t* stored;
    int chosen;
    // The setting as it reads after the call: a refused value is overwritten, not just ignored.
    // The 1036x case shows that leading digits are not enough.
    const char16_t* after;
  } cases[] = {
      {u"3082", 3082, u"3082"},  // kept whatever the locale
      {u"1028", 1028, u"1028"},  // offered by the menu only, but valid once stored
      {u"9999", 1031, u"1031"},  // not one of ours: treated as empty
      {u"abc", 1031, u"1031"},  {u"1036x", 1031, u"1031"},
  };
  for (const auto& c : cases) {
    WriteSettingString(false, u"Language", c.stored);
    EXPECT_EQ(ChooseUiLanguage("de_DE.UTF-8"), c.chosen) << WideToUtf8(c.stored);
    EXPECT_EQ(ReadSettingString(u"Language"), c.after);
  }
}

}  // namespace

namespace {

TEST_F(ChooseLanguage, StartUpPutsNumbersBackAndLoadsTheTexts) {
  std::setlocale(LC_NUMERIC, "");  // whatever the session says
  // The line above may have set a decimal comma, as a German session would; PrepareInterface has
  // to bring the point back.
  EXPECT_EQ(PrepareInterface("fr_FR"), 1036);
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  EXPECT_EQ(CurrentUiLanguage(), 1036);
  EXPECT_EQ(ReadSettingString(u"Language"), u"1036");
  EXPECT_EQ(Tr(409), QStringLiteral("Ajouter"));
  PrepareInterface("en_US");  // stored 1036 wins
  EXPECT_EQ(Tr(409), QStringLiteral("Ajouter"));
  // The current language and its texts outlast this test, so they go back to English.
  SetCurrentUiLanguage(1033);
  LoadUiStrings(1033);
}

}  // namespace
