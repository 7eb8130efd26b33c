/*
 * Builds a read-only information dialog: three drawn badges, a fixed text, the program version and
 * an identifier made of a drive letter and that disk's serial. The constructor creates and lays
 * out the widgets, then calls FormCreate to fill the two labels. Static initialisers at the end
 * register the class and its write operations before the dialog can be asked for by name.
 */
#include "shell/SobreSistema.h"

#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "core/Utilities.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

namespace {

QPixmap badge(const QString &text, const QColor &colour)
{
    QPixmap pixmap(72, 72);
    // A new QPixmap holds undefined pixels, so without this fill the corners outside the circle
    // could show garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    // The 64-pixel circle leaves a 4-pixel margin on each side (4 + 64 + 4 = 72), so its smoothed
    // edge isn't cut off.
    p.drawEllipse(QRectF(4, 4, 64, 64));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    // Text is drawn with the pen, so the NoPen used for the borderless circle must be replaced
    // first.
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 72, 72), Qt::AlignCenter, text);
    return pixmap;
}

} // namespace

TfSobreSistema::TfSobreSistema(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fSobreSistema"));
    setWindowTitle(QStringLiteral("Informações do Sistema"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(badge(QStringLiteral("B"), QColor(0, 70, 140)));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(badge(QStringLiteral("K"), QColor(0, 120, 80)));
    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(badge(QStringLiteral("✓"), QColor(200, 120, 0)));

    LVersao = new QLabel(this);
    LVersao->setObjectName(QStringLiteral("LVersao"));
    lblID = new QLabel(this);
    lblID->setObjectName(QStringLiteral("lblID"));

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("\nBrenta, \ncriado para facilitar e agilizar a \n"
                                       "integração dos controles \ninternos de uma Empresa. \n"
                                       "Com o objetivo de evitar o \nretrabalho."));
    // setAlignment affects only the paragraphs in the selection, hence selecting everything first;
    // moving the cursor afterwards drops the highlight.
    Memo1->selectAll();
    Memo1->setAlignment(Qt::AlignCenter);
    Memo1->moveCursor(QTextCursor::Start);

    bbSair = new QPushButton(QStringLiteral("&Sair"), this);
    bbSair->setObjectName(QStringLiteral("bbSair"));
    connect(bbSair, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Image1, 0, 0);
    layout->addWidget(Image2, 0, 1);
    layout->addWidget(Image3, 0, 2);
    layout->addWidget(Memo1, 1, 0, 1, 3);
    layout->addWidget(LVersao, 2, 0, 1, 3);
    layout->addWidget(lblID, 3, 0, 1, 3);
    layout->addWidget(bbSair, 4, 2);

    // Must come after LVersao and lblID are created, since it writes to both.
    FormCreate();
}

void TfSobreSistema::FormCreate()
{
    LVersao->setText(QStringLiteral("Versão do Software : ") + VersaoDoExecutavel());
    // The drive of the system folder; here the system's root stands for drive C.
    QString letra = PastaSistema().left(1);
    if (letra == QLatin1String("/"))
        letra = QStringLiteral("C");
    lblID->setText(letra + QLatin1Char('|') + SerialVolumeDisco(letra));
}

// The main window's "Sobre o Sistema" opens this box by its class name.
static const bool registeredTfSobreSistema = ScreenRegistry::add<TfSobreSistema>();
// The empty list declares that this screen has no write operations.
static const bool escritasTfSobreSistema = ScreenRights::declararEscritas("TfSobreSistema", {});
