/*
 * Builds the small dialogs that ask for a password, give tips, answer common questions and
 * describe the program. Each constructor assembles the complete dialog, takes its texts from the
 * string table and ends with the shared button row, which closes the dialog through accept or
 * reject. No setting is stored and no password is checked here: the caller shows the dialog and
 * then reads Password, ShowAgain or DoNotShow. Dialogs with links keep a reference to the
 * UiServices object, which must therefore outlive them.
 */
#include "app/notice_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/artwork.h"
#include "app/control_ids.h"
#include "app/dialog_parts.h"
#include "app/string_table.h"
#include "app/ui_services.h"
#include "app/web_pages.h"
#include "controls/hyper_link.h"
#include "foundation/text.h"

namespace {

// A link that opens its target through the program's one opener of addresses.
HyperLink* Link(const QString& text, int id, const QUrl& target, UiServices& ui, QWidget* parent) {
  // The click handler holds ui by reference, so ui must still exist whenever the link is clicked.
  auto* link = Named(new HyperLink(
                         text, target, [&ui](const QUrl& url) { return ui.OpenUrl(url); }, parent),
                     id);
  QFont font = link->font();
  font.setUnderline(true);
  link->setFont(font);
  return link;
}

// The box belongs to the dialog. Even without a Cancel button, Escape still ends the dialog with
// reject, so callers of the one-button dialogs should not take reject as a refusal.
QDialogButtonBox* Buttons(QDialog* dialog, bool withCancel) {
  auto* box = new QDialogButtonBox(
      withCancel ? (QDialogButtonBox::Ok | QDialogButtonBox::Cancel) : QDialogButtonBox::Ok,
      dialog);
  // Replaces Qt's own captions, so the buttons follow the program's string table.
  box->button(QDialogButtonBox::Ok)->setText(Tr(407));
  box->button(QDialogButtonBox::Ok)->setObjectName(IdName(1));
  // Without Cancel in the box, button() returns null for it, hence the test.
  if (withCancel) {
    box->button(QDialogButtonBox::Cancel)->setText(Tr(408));
    box->button(QDialogButtonBox::Cancel)->setObjectName(IdName(2));
  }
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

}  // namespace

PasswordDialog::PasswordDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(IdName(144));
  setWindowTitle(Tr("password.title"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(Tr("password.label"), this));
  edit_ = Named(new QLineEdit(this), 1031);
  edit_->setEchoMode(QLineEdit::Password);
  // The limit applies to typed and pasted text alike.
  edit_->setMaxLength(kMaxLength);
  edit_->setMinimumWidth(200);
  row->addWidget(edit_);
  layout->addLayout(row);
  layout->addWidget(Buttons(this, true));
}

// The text is returned whether the dialog was accepted or cancelled, so check the dialog's result
// first. The cut repeats the field's own limit and leaves text within it unchanged.
QString PasswordDialog::Password() const { return edit_->text().left(kMaxLength); }

EncryptTipDialog::EncryptTipDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(IdName(130));
  setWindowTitle(Tr(419));
  WhiteBackground(this);
  auto* layout = new QVBoxLayout(this);
  auto* text = Named(Wrapped(Tr(442), this), 1183);
  layout->addWidget(text);
  // The box starts unticked, so closing the dialog untouched means the tip may appear again.
  dontShow_ = Named(new QCheckBox(Tr(435), this), 1030);
  layout->addWidget(dontShow_);
  layout->addWidget(Buttons(this, false));
}

// The reverse of the tick, while ModifyTipsDialog::DoNotShow returns the tick itself. Take care
// not to mix them up when storing the answer.
bool EncryptTipDialog::ShowAgain() const { return !dontShow_->isChecked(); }

ModifyTipsDialog::ModifyTipsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(IdName(273));
  setWindowTitle(Tr("modify.title"));
  WhiteBackground(this);
  auto* layout = new QVBoxLayout(this);
  auto* text = Wrapped(Tr("modify.text"), this);
  layout->addWidget(text);
  dontShow_ = Named(new QCheckBox(Tr("modify.1115"), this), 1115);
  layout->addWidget(dontShow_);
  layout->addWidget(Buttons(this, false));
}

bool ModifyTipsDialog::DoNotShow() const { return dontShow_->isChecked(); }

GridTipsDialog::GridTipsDialog(UiServices& ui, QWidget* parent) : QDialog(parent) {
  setObjectName(IdName(254));
  setWindowTitle(Tr("grid.title"));
  WhiteBackground(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Wrapped(Tr("grid.intro"), this, 340));
  // The text is set inside markup, so it is escaped first; otherwise a less-than sign or an
  // ampersand in a translation could be read as markup.
  auto* tablesTitle =
      new QLabel(QStringLiteral("<b>%1</b>").arg(Tr("grid.tables").toHtmlEscaped()), this);
  layout->addWidget(tablesTitle);
  auto* tablePicture = Named(new QLabel(this), 1184);
  tablePicture->setPixmap(DrawAreaExample(300, 100, true));
  layout->addWidget(tablePicture);
  layout->addWidget(Wrapped(Tr("grid.tablestext"), this, 340));
  layout->addWidget(
      new QLabel(QStringLiteral("<b>%1</b>").arg(Tr("grid.images").toHtmlEscaped()), this));
  auto* imagePicture = Named(new QLabel(this), 1185);
  imagePicture->setPixmap(DrawAreaExample(300, 120, false));
  layout->addWidget(imagePicture);
  layout->addWidget(Wrapped(Tr("grid.imagestext"), this, 340));
  // Keeps each link's control id, text key and page together, so a new link needs just one more
  // row here.
  const struct {
    int id;
    const char* key;
    WebPage page;
  } links[] = {{1138, "grid.1138", WebPage::kTableTutorial},
               {1139, "grid.1139", WebPage::kImageAreas},
               {1142, "grid.1142", WebPage::kVideoTutorial}};
  for (const auto& l : links) {
    layout->addWidget(Link(Tr(l.key), l.id, WebPageUrl(l.page), ui, this));
  }
  layout->addWidget(Buttons(this, false));
}

FaqDialog::FaqDialog(UiServices& ui, bool hideOnceNote, QWidget* parent) : QDialog(parent) {
  setObjectName(IdName(274));
  setWindowTitle(Tr("faq.title"));
  WhiteBackground(this);
  auto* layout = new QVBoxLayout(this);
  QFont regular(QStringLiteral("Arial"));
  regular.setPixelSize(13);
  QFont bold = regular;
  bold.setBold(true);
  // The three arrays run in parallel. At i = 3 the texts are "faq.q4" and "faq.a4", the question's
  // id is 1159, and its link has id 1173 and opens kEncoding. A new question needs an entry in
  // each array, both texts and a higher loop bound.
  const int questionIds[] = {1155, 1157, 1158, 1159, 1160, 1162};
  const WebPage pages[] = {WebPage::kAccuracy, WebPage::kScanned,    WebPage::kFonts,
                           WebPage::kEncoding, WebPage::kFormatting, WebPage::kSupport};
  const int linkIds[] = {1169, 1171, 1172, 1173, 1174, 1175};
  for (int i = 0; i < 6; ++i) {
    const std::string n = std::to_string(i + 1);
    auto* question = Named(Wrapped(Tr(("faq.q" + n).c_str()), this, 480), questionIds[i]);
    question->setFont(bold);
    // Fitting comes after setFont, because the font decides how many lines the text wraps to. The
    // width must match the 480 given to Wrapped.
    FitHeight(question, 480);
    layout->addWidget(question);
    auto* answer = Wrapped(Tr(("faq.a" + n).c_str()), this, 480);
    answer->setFont(regular);
    FitHeight(answer, 480);
    layout->addWidget(answer);
    HyperLink* more = Link(Tr(441), linkIds[i], WebPageUrl(pages[i]), ui, this);
    // Setting this font replaces the one Link prepared, so the underline has to be switched on
    // again.
    QFont linkFont = regular;
    linkFont.setUnderline(true);
    more->setFont(linkFont);
    layout->addWidget(more);
  }
  layout->addWidget(Link(Tr("faq.mail"), 1168, WebPageUrl(WebPage::kSupportMail), ui, this));
  // A web address reads well as it is; the shipped help page's file address does not.
  const QUrl home = WebPageUrl(WebPage::kHome);
  const QString homeText = home.isLocalFile() ? Tr("faq.helppage") : home.toDisplayString();
  // The id is 1177, because the note below uses 1176.
  layout->addWidget(Link(homeText, 1176 + 1, home, ui, this));
  auto* once = Named(Wrapped(Tr("faq.1176"), this, 480), 1176);
  // A hidden widget takes no room in a Qt layout, so the buttons move up when the note is left
  // out.
  once->setVisible(!hideOnceNote);
  layout->addWidget(once);
  layout->addWidget(Buttons(this, false));
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(IdName(100));
  setWindowTitle(Tr("about.title"));
  WhiteBackground(this);
  auto* layout = new QGridLayout(this);
  auto* logo = new QLabel(this);
  logo->setPixmap(DrawAppIcon(64));
  // The icon spans the first three rows of column 0, beside the name, version and description. The
  // button row further down spans both columns.
  layout->addWidget(logo, 0, 0, 3, 1, Qt::AlignTop);
  auto* name = new QLabel(QStringLiteral("<b style='font-size:16px'>Brevik</b>"), this);
  layout->addWidget(name, 0, 1);
  // The translated text needs a %1 where the version goes; without it arg() leaves the text
  // unchanged and Qt logs a warning.
  layout->addWidget(new QLabel(Tr("about.version").arg(QStringLiteral(BREVIK_VERSION)), this), 1,
                    1);
  auto* text = Wrapped(Tr("about.text"), this, 300);
  layout->addWidget(text, 2, 1);
  layout->addWidget(new QLabel(Tr("about.copyright"), this), 3, 1);
  layout->addWidget(Buttons(this, false), 4, 0, 1, 2);
}
