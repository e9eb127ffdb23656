// The one opener of addresses: web and mail addresses pass, local files only when they are
// help pages shipped beside the program; the user's own files open through OpenPath.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <filesystem>
#include <fstream>

#include "app/address_policy.h"
#include "app/notice_dialogs.h"
#include "app/ui_language.h"
#include "app/ui_services.h"
#include "app/web_pages.h"
#include "app_test_support.h"
#include "controls/hyper_link.h"
#include "support/temp_dir.h"

namespace {

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

void Touch(const std::filesystem::path& path) { std::ofstream(path) << "<html></html>"; }

// The files are really created, so a refusal of secret.html has to come from where it lies and not
// from its being missing; help/missing.html covers the missing case separately.
TEST(AddressPolicy, WebMailAndOnlyTheShippedHelpPages) {
  TempDir root;
  std::filesystem::create_directories(root / "help");
  Touch(root / "help" / "index.html");
  Touch(root / "help" / "index.2052.html");
  Touch(root / "secret.html");
  // The link's own path lies inside the help folder and only its target lies outside, so comparing
  // path texts alone would let it through.
  std::filesystem::create_symlink(root / "secret.html", root / "help" / "link.html");
  const QString help = Q(root / "help");
  // Joining the paths does not fold dots, so help/../secret.html reaches the policy with its two
  // dots still in place.
  auto file = [&root](const std::string& name) { return QUrl::fromLocalFile(Q(root / name)); };
  // A section of a shipped page is allowed but a query on the same page is not, which is why the
  // two variants start from the same file.
  QUrl withSection = file("help/index.html");
  withSection.setFragment(QStringLiteral("tables"));
  QUrl withQuery = file("help/index.html");
  withQuery.setQuery(QStringLiteral("x=1"));

  const struct {
    QUrl url;
    bool allowed;
  } cases[] = {
      {QUrl(QStringLiteral("https://example.invalid/support")), true},
      {QUrl(QStringLiteral("http://127.0.0.1:8080/page")), true},
      {QUrl(QStringLiteral("mailto:support@example.invalid")), true},
      {file("help/index.html"), true},
      {withSection, true},
      {file("help/index.2052.html"), true},
      {withQuery, false},
      {file("secret.html"), false},
      {file("help/../secret.html"), false},
      {file("help/link.html"), false},  // a link out of the help folder
      {file("help/missing.html"), false},
      {file("help"), false},
      {QUrl(QStringLiteral("file:///etc/passwd")), false},
      {QUrl(QStringLiteral("https://")), false},
      {QUrl(QStringLiteral("mailto:")), false},
      {QUrl(QStringLiteral("javascript:alert(1)")), false},
      {QUrl(QStringLiteral("ftp://example.invalid/file")), false},
      {QUrl(QStringLiteral("smb://server/share")), false},
      {QUrl(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MayOpenAddress(c.url, help), c.allowed) << c.url.toString().toStdString();
  }
}

// Uses the real desktop services, since FakeUi records every address and answers true. Only
// addresses that must be refused belong here: an allowed one would be handed to the desktop during
// the test run.
TEST(AddressPolicy, TheDesktopOpenerRefusesWhatThePolicyRefuses) {
  DesktopUiServices desktop;
  EXPECT_FALSE(desktop.OpenUrl(QUrl(QStringLiteral("file:///etc/passwd"))));
  EXPECT_FALSE(desktop.OpenUrl(QUrl(QStringLiteral("javascript:alert(1)"))));
}

TEST(AddressPolicy, EveryLanguageHasItsShippedHelpPage) {
  for (int language : kUiLanguages) {
    const QString page = HelpPagePath(language);
    // Both checks are needed: the first tells a page that was not shipped from one that the policy
    // turns down.
    EXPECT_TRUE(QFileInfo::exists(page)) << page.toStdString();
    EXPECT_TRUE(MayOpenAddress(QUrl::fromLocalFile(page), ShippedHelpFolder()))
        << page.toStdString();
    // Language 1033 is left out of the suffix check; for 1036, say, the page must end with
    // .1036.html.
    if (language != 1033) {
      EXPECT_TRUE(page.endsWith(QStringLiteral(".%1.html").arg(language)));
    }
  }
}

class HelpPageTest : public AppTest {};

TEST_F(HelpPageTest, UnsetPagesOpenTheHelpPageOfTheInterfaceLanguage) {
  SetCurrentUiLanguage(1036);
  const QUrl url = WebPageUrl(WebPage::kTableTutorial);
  // The address was built while 1036 was current. The language goes back to 1033 before the
  // checks, so a failed one cannot leave it switched.
  SetCurrentUiLanguage(1033);
  EXPECT_EQ(url.toLocalFile(), HelpPagePath(1036));
  EXPECT_EQ(url.fragment(), QStringLiteral("tables"));
  EXPECT_TRUE(MayOpenAddress(url, ShippedHelpFolder()));
}

// FakeUi does not override OpenPath, so the UiServices version runs, and the test shows that it
// turns the path into a file address and passes it to OpenUrl.
TEST_F(HelpPageTest, TheUsersOwnFilesOpenThroughOpenPath) {
  ui_.OpenPath(QStringLiteral("/tmp/out/report.docx"));
  ASSERT_EQ(ui_.urls.size(), 1);
  EXPECT_EQ(ui_.urls[0].toLocalFile(), QStringLiteral("/tmp/out/report.docx"));
}

TEST_F(HelpPageTest, DialogLinksOpenThroughTheOneOpener) {
  FaqDialog faq(ui_, false);
  auto* mail = faq.findChild<HyperLink*>(QStringLiteral("1168"));
  ASSERT_NE(mail, nullptr);
  // The dialog is not shown, so no layout can be relied on; the link is sized by hand so that the
  // press at (2, 2) falls inside it.
  mail->resize(mail->sizeHint());
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers the press before it returns, so the recorded address can be checked without
  // running the event loop.
  QCoreApplication::sendEvent(mail, &press);
  ASSERT_EQ(ui_.urls.size(), 1);
  EXPECT_EQ(ui_.urls[0], WebPageUrl(WebPage::kSupportMail));
}

}  // namespace
