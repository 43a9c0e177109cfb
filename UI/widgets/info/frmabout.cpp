#include "info/frmabout.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "info/info_images.h"
#include "info/info_texts.h"
#include "info/info_window_parts.h"
#include "layout/twips.h"

namespace {

constexpr int clientWidth = 8130;
constexpr int clientHeight = 2130;
// The picture's own size in twips at 96 dots per inch; on other screens it is scaled to match.
constexpr int pictureWidth = 2625;
constexpr int pictureHeight = 1200;

}  // namespace

frmabout::frmabout(QWidget* owner) : QDialog(owner) {
  registerInfoImages();
  setObjectName(QStringLiteral("frmabout"));
  setWindowTitle(QStringLiteral("About"));
  // A sizable frame with close, minimize and maximize; no icon of its own, so the title bar
  // shows the program's.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  const Twips twips(screen());
  clientSize_ = twips.size(clientWidth, clientHeight);
  resize(clientSize_);

  cmdok = makeOkButton(this, twips.rect(3480, 1680, 1335, 375));
  connect(cmdok, &QPushButton::clicked, this, &frmabout::cmdok_Click);

  picRSA = new QLabel(this);
  picRSA->setObjectName(QStringLiteral("picRSA"));
  picRSA->setGeometry(twips.rect(120, 240, 2655, 1215));
  picRSA->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPixmap picture(rsaPicturePath);
  const QSize shown = twips.size(pictureWidth, pictureHeight);
  if (picture.size() != shown)
    picture = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  picRSA->setPixmap(picture);
  picRSA->setAccessibleName(QStringLiteral("RSA"));

  txtdetails = makeInfoTextBox(this, QStringLiteral("txtdetails"),
                               twips.rect(3000, 240, 4935, 1215), /*readOnly=*/false);
  txtdetails->setAccessibleName(QStringLiteral("Details"));

  setTabOrder(cmdok, txtdetails);
}

void frmabout::Form_Load() {
  loadWindowAfresh(this, clientSize_, cmdok, txtdetails, aboutDetailsText());
}

void frmabout::cmdok_Click() {
  accept();
}

void frmabout::setVisible(bool visible) {
  if (visible && !isVisible()) Form_Load();
  QDialog::setVisible(visible);
}
