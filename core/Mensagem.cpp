/*
 * Builds a frameless message window whose widgets are public, so that callers set texts and show
 * or hide parts directly. Showing it runs FormShow, which hides unused lines, picks the height,
 * centres the window and paints it at once; each resize then lays out the panel and gauge again.
 * Texts, button and gauge should therefore be set before the window is shown.
 */
#include "core/Mensagem.h"

#include "platform/ui/Messages.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

// The pointer turns null by itself when the window is destroyed. The constructor does not set it;
// whoever creates the window does.
QPointer<TfrmMensagem> frmMensagem;

namespace {

constexpr int kWidth = 724;
constexpr int kHeight = 122;
// Room for both extras: the button ends at 112 + 26 = 138 and the gauge starts at 155 - 14 = 141,
// so they do not overlap.
constexpr int kHeightWithButtonOrGauge = 155;

QDateTime &creationTime()
{
    // One value shared by all windows, invalid until the first is created and overwritten by each
    // later one.
    static QDateTime value;
    return value;
}

QLabel *picture(QWidget *parent, const char *name, QStyle::StandardPixmap which)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(parent->style()->standardIcon(which).pixmap(48, 48));
    label->setGeometry(16, 20, 48, 48);
    return label;
}

} // namespace

TfrmMensagem::TfrmMensagem(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmMensagem"));
    resize(kWidth, kHeight);

    PainelMensagem = new QFrame(this);
    PainelMensagem->setObjectName(QStringLiteral("PainelMensagem"));
    PainelMensagem->setAutoFillBackground(true);
    QPalette white = PainelMensagem->palette();
    white.setColor(QPalette::Window, Qt::white);
    PainelMensagem->setPalette(white);

    BBOK = new QPushButton(QStringLiteral("  &OK"), PainelMensagem);
    BBOK->setObjectName(QStringLiteral("BBOK"));
    BBOK->setGeometry((kWidth - 100) / 2, 112, 100, 26);
    BBOK->hide();
    connect(BBOK, &QPushButton::clicked, this, &TfrmMensagem::BBOKClick);

    sLabelVias = new QLabel(QStringLiteral("*"), PainelMensagem);
    sLabelVias->setObjectName(QStringLiteral("sLabelVias"));
    sLabelVias->setGeometry(80, 90, kWidth - 96, 18);

    sLabel009Mens = new QLabel(QStringLiteral("*"), PainelMensagem);
    sLabel009Mens->setObjectName(QStringLiteral("sLabel009Mens"));
    sLabel009Mens->setGeometry(80, 8, kWidth - 96, 18);
    QFont bold = sLabel009Mens->font();
    bold.setBold(true);
    sLabel009Mens->setFont(bold);

    lblMensagem = new QLabel(QStringLiteral("Mensagem T.E.F discado"), PainelMensagem);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setAlignment(Qt::AlignCenter);
    lblMensagem->setWordWrap(true);
    lblMensagem->setGeometry(80, 28, kWidth - 96, 58);
    QFont large = lblMensagem->font();
    large.setPointSizeF(large.pointSizeF() * 1.3);
    large.setBold(true);
    lblMensagem->setFont(large);

    ImageInformacao = picture(PainelMensagem, "ImageInformacao", QStyle::SP_MessageBoxInformation);
    ImageAtencao = picture(PainelMensagem, "ImageAtencao", QStyle::SP_MessageBoxWarning);
    // Both pictures occupy the same place, so only one should be visible; a caller wanting the
    // warning swaps them.
    ImageAtencao->hide();

    Gauge = new QProgressBar(PainelMensagem);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setTextVisible(false);
    QPalette navy = Gauge->palette();
    navy.setColor(QPalette::Highlight, QColor(0, 0, 128));
    Gauge->setPalette(navy);
    Gauge->hide();

    FormCreate();
}

QDateTime TfrmMensagem::lastCreatedAt()
{
    return creationTime();
}

void TfrmMensagem::FormCreate()
{
    creationTime() = QDateTime::currentDateTime();
}

void TfrmMensagem::FormShow()
{
    // A lone "*" is the mark of an unused line, which the constructor sets as the initial text.
    sLabelVias->setVisible(sLabelVias->text().trimmed() != QLatin1String("*"));
    sLabel009Mens->setVisible(sLabel009Mens->text().trimmed() != QLatin1String("*"));
    // isHidden tells whether the widget itself was hidden, whereas isVisible would also be false
    // while the window is not yet on screen.
    int height = BBOK->isHidden() ? kHeight : kHeightWithButtonOrGauge;
    if (!Gauge->isHidden())
        height = kHeightWithButtonOrGauge;
    resize(kWidth, height);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Painted immediately, since the caller may start long work without returning to the event
    // loop.
    lblMensagem->repaint();
    QApplication::processEvents();
    Messages::bringApplicationToFront();
}

void TfrmMensagem::BBOKClick()
{
    close();
}

void TfrmMensagem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmMensagem::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    PainelMensagem->setGeometry(rect());
    Gauge->setGeometry(8, height() - 14, width() - 16, 10);
}

void TfrmMensagem::mousePressEvent(QMouseEvent *event)
{
    QApplication::processEvents();
    QDialog::mousePressEvent(event);
}

void TfrmMensagem::destacarAviso(int pontos)
{
    // Works on a copy of the current font, so the bold set in the constructor is kept.
    QFont f = lblMensagem->font();
    f.setPointSize(pontos);
    lblMensagem->setFont(f);
    QPalette p = PainelMensagem->palette();
    p.setColor(QPalette::Window, Qt::yellow);
    PainelMensagem->setPalette(p);
    PainelMensagem->setAutoFillBackground(true);
}
