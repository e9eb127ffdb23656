// The update check against a local HTTPS server: signed descriptions, the views they lead to,
// the skipped version and the advertising picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "foundation/settings.h"
#include "foundation/text.h"
#include "signing_key.h"
#include "update_test_support.h"

namespace {

// Reads a stored setting as UTF-8 so that it can be compared with plain literals. The tests rely
// on a setting that was not written coming back empty.
std::string Setting(const char* name) { return WideToUtf8(ReadSettingString(Utf8ToWide(name))); }

// Fixture for the update check. A test publishes a description, runs it through CheckOnce with a
// recording view, then looks at the view and at offered_. The key pair belongs to the fixture:
// PublishSigned signs with it and CheckSetup hands its public half to the check, so a signature by
// another key has to fail.
class Check : public UpdateTest {
 protected:
  // Serves `xml` as the description with the test key's signature beside it.
  std::string PublishSigned(const std::string& xml) {
    // Both files are overwritten on each call, so a loop can publish one description after another
    // at the same address. The signature covers exactly these bytes.
    server_.Serve("desc.xml", xml);
    server_.Serve("desc.xml.sig", key_.Sign(xml));
    return server_.Url("desc.xml");
  }
  // Builds a description that is complete but for the installer's name and size. extra goes in
  // just before the closing tag, which is how the advert tests add their elements.
  std::string Description(const std::string& version, const std::string& extra = {}) {
    return "<?xml version=\"1.0\"?><Update><Version>" + version +
           "</Version><Product>Brevik</Product><newCount>2</newCount><new1>Faster</new1>"
           "<new2>Safer</new2><url>https://127.0.0.1/setup.deb</url><sha256>" +
           std::string(64, 'b') + "</sha256>" + extra + "</Update>";
  }
  UpdateCheckSetup CheckSetup() const {
    UpdateCheckSetup setup;
    setup.publicKey = key_.PublicKey();
    setup.ownVersion = "6.1.1.0";
    setup.caFile = server_.CaFile();
    setup.folder = Folder();
    std::filesystem::create_directory(Folder());
    return setup;
  }
  void CheckOnce(RecordingCheckView& view, const std::string& address) {
    UpdateCheck check(view, CheckSetup());
    check.StartDownload(address);
    RunDownloads(check);
    // The check ends with this function, so its offer is copied out. Each call replaces the offer
    // of the one before.
    offered_ = check.Offered();
  }

  SigningKey key_;
  UpdateDescription offered_;
};

TEST_F(Check, GoodSignedDescriptionShowsTheNewRelease) {
  RecordingCheckView view;
  CheckOnce(view, PublishSigned(Description("10.0.0.0")));
  EXPECT_EQ(view.views, std::vector<std::string>{"new"});
  EXPECT_EQ(view.title, "Brevik V10.0.0.0");
  EXPECT_EQ(view.whatsNew, "Faster\nSafer");
  // Silent: the dialog is centred and shown for the release.
  EXPECT_EQ(view.centred, 1);
  EXPECT_EQ(offered_.installerUrl, "https://127.0.0.1/setup.deb");
  EXPECT_EQ(offered_.installerSha256, std::string(64, 'b'));
}

TEST_F(Check, ADescriptionThatTricklesInFailsAtItsDeadline) {
  // No signature is published: the check has to give up on the description itself, before a
  // signature could matter.
  server_.Serve("desc.xml", Description("10.0.0.0"));
  constexpr auto kDeadline = std::chrono::milliseconds(1500);
  // The deadline and a little; the trickle itself would take minutes.
  constexpr auto kGiveUpLimit = std::chrono::seconds(6);
  UpdateCheckSetup setup = CheckSetup();
  setup.deadline = kDeadline;
  RecordingCheckView view;
  UpdateCheck check(view, setup);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(check.StartDownload(server_.Url("desc.xml?trickle")));
  RunDownloads(check);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(view.views, std::vector<std::string>{"failure"});
  EXPECT_EQ(view.problems, std::vector<UpdateProblem>{{UpdateFailure::kTimedOut}});
  EXPECT_GE(took, kDeadline);
  EXPECT_LT(took, kGiveUpLimit);
}

// The same version, a lower one (third field 0 against 1) and an empty one all count as nothing
// new. The view is set to the latest version, but a silent check must not bring the dialog up for
// it.
TEST_F(Check, OlderOrSameVersionShowsTheLatestViewOnlyOnRequest) {
  for (const char* version : {"6.1.1.0", "6.1.0.9", ""}) {
    RecordingCheckView view;
    CheckOnce(view, PublishSigned(Description(version)));
    EXPECT_EQ(view.views, std::vector<std::string>{"latest"}) << version;
    EXPECT_EQ(view.centred, 0) << version;
  }
}

// Whatever is wrong with the signature, the outcome is the same: a failure view, no dialog brought
// up, and nothing offered from the rejected description.
TEST_F(Check, TamperedOrUnsignedDescriptionIsRejected) {
  const std::string good = Description("10.0.0.0");
  SigningKey stranger;
  const struct {
    std::string served;
    std::string signature;
  } cases[] = {
      {Description("11.0.0.0"), key_.Sign(good)},  // content changed after signing
      {good, stranger.Sign(good)},                 // signed by another key
      {good, ""},                                  // no signature
  };
  for (const auto& c : cases) {
    server_.Serve("desc.xml", c.served);
    server_.Serve("desc.xml.sig", c.signature);
    RecordingCheckView view;
    CheckOnce(view, server_.Url("desc.xml"));
    EXPECT_EQ(view.views, std::vector<std::string>{"failure"});
    EXPECT_EQ(view.centred, 0);
    EXPECT_TRUE(offered_.version.empty());
  }
  RecordingCheckView view;
  // Here the signature file does not exist at all, while in the cases above a file is served and
  // its content is wrong.
  server_.Serve("missing-sig.xml", good);
  CheckOnce(view, server_.Url("missing-sig.xml"));
  EXPECT_EQ(view.views, std::vector<std::string>{"failure"});
}

// The refusal comes straight from StartDownload: no task is queued and the failure is on the view
// before any loop has run.
TEST_F(Check, PlainHttpAddressIsRefusedWithoutARequest) {
  RecordingCheckView view;
  UpdateCheck check(view, CheckSetup());
  EXPECT_FALSE(check.StartDownload("http://127.0.0.1:1/desc.xml"));
  EXPECT_FALSE(check.HasTasks());
  EXPECT_EQ(view.views, std::vector<std::string>{"failure"});
}

TEST_F(Check, EachFailedCheckIsNamed) {
  const std::string good = Description("10.0.0.0");
  server_.Serve("good.xml", good);
  server_.Serve("good.xml.sig", key_.Sign(good));
  server_.Serve("tampered.xml", Description("11.0.0.0"));
  server_.Serve("tampered.xml.sig", key_.Sign(good));
  server_.Serve("unsigned.xml", good);
  // Correctly signed, so it gets past the signature check and can only fail because it cannot be
  // read as a description.
  const std::string garbled = "not a description";
  server_.Serve("garbled.xml", garbled);
  server_.Serve("garbled.xml.sig", key_.Sign(garbled));
  // One byte over the limit, the smallest size that has to be refused.
  const std::string huge(kMaxDescriptionBytes + 1, 'x');
  server_.Serve("huge.xml", huge);
  // For a status problem the second value is the HTTP code. The 404 of the unsigned description
  // belongs to the request for its signature, as the description itself is there.
  const struct {
    std::string address;
    bool trusted;
    UpdateProblem problem;
  } cases[] = {
      {server_.Url("x?to=http://127.0.0.1:1/desc.xml"), true, {UpdateFailure::kNotHttps}},
      {server_.Url("good.xml"), false, {UpdateFailure::kCertificate}},
      {server_.Url("good.xml?status=500"), true, {UpdateFailure::kHttpStatus, 500}},
      {server_.Url("unsigned.xml"), true, {UpdateFailure::kHttpStatus, 404}},  // no .sig
      {server_.Url("huge.xml"), true, {UpdateFailure::kTooLarge}},
      {server_.Url("huge.xml?nolength"), true, {UpdateFailure::kTooLarge}},
      {server_.Url("good.xml?short"), true, {UpdateFailure::kNetwork}},
      {"https://127.0.0.1:1/desc.xml", true, {UpdateFailure::kNetwork}},
      {server_.Url("tampered.xml"), true, {UpdateFailure::kSignature}},
      {server_.Url("garbled.xml"), true, {UpdateFailure::kUnreadable}},
  };
  for (const auto& c : cases) {
    UpdateCheckSetup setup = CheckSetup();
    if (!c.trusted) setup.caFile.clear();  // the system's certificates: the test's is not one
    RecordingCheckView view;
    UpdateCheck check(view, setup);
    check.StartDownload(c.address);
    RunDownloads(check);
    EXPECT_EQ(view.problems, std::vector<UpdateProblem>{c.problem}) << c.address;
  }
  // A plain http address is refused on the spot, so the problem is checked without running any
  // downloads. In the table above the plain address is met only after a redirect.
  RecordingCheckView plain;
  UpdateCheck check(plain, CheckSetup());
  check.StartDownload("http://127.0.0.1:1/desc.xml");
  EXPECT_EQ(plain.problems, std::vector<UpdateProblem>{{UpdateFailure::kNotHttps}});
}

TEST_F(Check, SilentCheckHonoursTheSkippedVersion) {
  WriteSettingString(false, u"Skip Version", u"6.2.0.0");
  const struct {
    const char* offered;
    bool shown;
  } cases[] = {{"6.2.0.0", false}, {"6.1.9.0", false}, {"6.3.0.0", true}, {"6.10.0.0", true}};
  for (const auto& c : cases) {
    RecordingCheckView view;
    CheckOnce(view, PublishSigned(Description(c.offered)));
    EXPECT_EQ(view.centred, c.shown ? 1 : 0) << c.offered;
  }
  // A check on request shows the release whatever was skipped.
  RecordingCheckView visible;
  visible.shown = true;
  CheckOnce(visible, PublishSigned(Description("6.2.0.0")));
  EXPECT_EQ(visible.views, std::vector<std::string>{"new"});

  UpdateCheck check(visible, CheckSetup());
  check.RemindLater();
  EXPECT_EQ(Setting("Skip Version"), "0.0.0.0");
}

// Three checks share the settings and the folder, and each builds on what the last one left. The
// offered version equals the program's own, so only the advert is in play.
TEST_F(Check, AdvertIsDownloadedSavedUnderOurNameThenTakenFromTheCache) {
  const std::string picture(3000, 'p');
  server_.Serve("pic.png", picture);
  const std::string extra = "<PictureR>" + server_.Url("pic.png") +
                            "</PictureR><WebURLR>https://example.org/offer</WebURLR>"
                            "<imagesizeR>3000</imagesizeR>";
  const std::string address = PublishSigned(Description("6.1.1.0", extra));
  RecordingCheckView first;
  CheckOnce(first, address);
  // The saved name is fixed, whatever the address says. The name from the address is kept only as
  // a setting.
  EXPECT_EQ(first.advertPath, Folder() + "/advert-picture");
  EXPECT_EQ(first.advertLink, "https://example.org/offer");
  EXPECT_EQ(std::filesystem::file_size(first.advertPath), 3000u);
  EXPECT_EQ(Setting("Advertise Image"), "pic.png");
  EXPECT_EQ(Setting("Advertise URL"), "https://example.org/offer");
  EXPECT_EQ(Setting("Show Advertise"), "Show");

  // The next run takes the saved picture without downloading it again.
  RecordingCheckView second;
  CheckOnce(second, address);
  EXPECT_EQ(second.advertPath, first.advertPath);
  std::string log = server_.Requests();
  // Equal first and last positions mean that the picture was not requested twice. That it was
  // fetched at all was shown by the file size after the first check.
  EXPECT_EQ(log.find("/pic.png"), log.rfind("/pic.png")) << log;

  // Closed by the user: the same picture stays away.
  WriteSettingString(false, u"Show Advertise", u"Hide");
  RecordingCheckView third;
  CheckOnce(third, address);
  EXPECT_TRUE(third.advertPath.empty());
}

// The picture has 2000 bytes where the description says 3000. It must leave no file and no setting
// behind, and its failure must not keep the new release from being shown.
TEST_F(Check, AdvertOfTheWrongSizeIsNotShownAndAReleaseWaitsForTheAdvert) {
  server_.Serve("pic.png", std::string(2000, 'p'));
  const std::string extra = "<PictureR>" + server_.Url("pic.png") +
                            "</PictureR><WebURLR>https://example.org/</WebURLR>"
                            "<imagesizeR>3000</imagesizeR>";
  RecordingCheckView view;
  CheckOnce(view, PublishSigned(Description("10.0.0.0", extra)));
  EXPECT_TRUE(view.advertPath.empty());
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/advert-picture"));
  EXPECT_TRUE(Setting("Advertise Image").empty());
  // The release found by the silent check is shown once the advert download has ended.
  EXPECT_EQ(view.centred, 1);
  EXPECT_EQ(view.views, std::vector<std::string>{"new"});
}

}  // namespace
