/*
 * Replaces the local IBPT tax table with the one published on the maker's web service. Each
 * activation of the window asks for the latest version, key and record count, and the count box
 * doubles as the sign of a connection: empty means offline, and the update refuses to start. The
 * update reads the web rows first, then deletes and inserts inside one transaction. Events are
 * processed during the copy to keep the window painted, so one flag blocks a second start, closing
 * and renewed queries until the copy is over.
 */
#include "products/registry/AtualizaImpostoIBPT.h"

#include "data/InstallationSettings.h"
#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "core/MakerData.h"
#include "core/Utilities.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/BusyAnimation.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/TaxData.h"
#include "data/ClientSession.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The picture of the tax-burden table: a sheet with the table's name on it.
QPixmap ibptPicture()
{
    // The picture is drawn in code, so no image file is needed; the transparent ground lets the
    // window show around the rounded sheet.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 90, 60), 2));
    p.setBrush(QColor(230, 245, 235));
    p.drawRoundedRect(QRectF(6, 4, 52, 56), 6, 6);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(6, 4, 52, 56), Qt::AlignCenter, QStringLiteral("IBPT"));
    return pixmap;
}

// Takes the icon from the desktop's theme and falls back to the widget style's standard one where
// the theme lacks that name.
QPixmap themed(const char *name, QStyle::StandardPixmap fallback, QWidget *widget)
{
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name),
                                        widget->style()->standardIcon(fallback));
    return icon.pixmap(32, 32);
}

// Pads with zeros to at least four digits: 7 gives "0007", while 12345 stays whole because the
// width is a minimum.
QString quatroDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace

// Builds the window without touching the network; the boxes stay empty until the first activation.
// The connection pictures and the progress parts start hidden, since neither state is known yet.
TfAtualizaImpostoIBPT::TfAtualizaImpostoIBPT(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fAtualizaImpostoIBPT"));
    setWindowTitle(QStringLiteral("Atualizar Imposto IBPT"));
    resize(640, 300);

    const auto readOnly = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        // Boxes to read, not to type in: the keyboard starts on "Atualizar Tabela".
        e->setFocusPolicy(Qt::ClickFocus);
        return e;
    };
    edtVersao = readOnly("edtVersao");
    edtChave = readOnly("edtChave");
    edtQtdRegistros = readOnly("edtQtdRegistros");

    lbl_Mensagem = new QLabel(this);
    lbl_Mensagem->setObjectName(QStringLiteral("lbl_Mensagem"));
    QFont negrito = lbl_Mensagem->font();
    negrito.setBold(true);
    lbl_Mensagem->setFont(negrito);
    Image_Conectado = new QLabel(this);
    Image_Conectado->setObjectName(QStringLiteral("Image_Conectado"));
    Image_Conectado->setPixmap(themed("network-transmit-receive", QStyle::SP_DialogApplyButton, this));
    Image_Desconectado = new QLabel(this);
    Image_Desconectado->setObjectName(QStringLiteral("Image_Desconectado"));
    Image_Desconectado->setPixmap(themed("network-offline", QStyle::SP_MessageBoxCritical, this));
    Image_Conectado->hide();
    Image_Desconectado->hide();
    Image_IBPT = new QLabel(this);
    Image_IBPT->setObjectName(QStringLiteral("Image_IBPT"));
    Image_IBPT->setPixmap(ibptPicture());
    Animacao = new BusyAnimation(this);
    Animacao->setObjectName(QStringLiteral("Animacao"));
    Animacao->hide();

    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setRange(0, 0);
    Gauge->setValue(0);
    Gauge->hide();
    lbl_Progresso = new QLabel(QStringLiteral("Processo..."), this);
    lbl_Progresso->setObjectName(QStringLiteral("lbl_Progresso"));
    lbl_Progresso->hide();
    lbl_Aviso = new QLabel(QStringLiteral("Aviso - ( Este processo depende da velocidade da "
                                          "internet... poderá levar alguns minutos )"),
                           this);
    lbl_Aviso->setObjectName(QStringLiteral("lbl_Aviso"));
    lbl_Aviso->setWordWrap(true);
    QPalette aviso = lbl_Aviso->palette();
    aviso.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    lbl_Aviso->setPalette(aviso);

    bbOK = new QPushButton(QStringLiteral("Atualizar Tabela"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    // Both clicks go through the Handlers wrapper, like the activation below, instead of being
    // connected to the methods directly.
    Handlers::connect(bbOK, &QPushButton::clicked, this, [this] { bbOKClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });

    auto *dados = new QFormLayout;
    dados->addRow(QStringLiteral("Última versão disponível :"), edtVersao);
    dados->addRow(QStringLiteral("Chave da última versão :"), edtChave);
    dados->addRow(QStringLiteral("Quantidade de Registros:"), edtQtdRegistros);
    auto *figuras = new QVBoxLayout;
    figuras->addWidget(Image_IBPT, 0, Qt::AlignHCenter);
    figuras->addWidget(Animacao, 0, Qt::AlignHCenter);
    figuras->addStretch();
    auto *topo = new QHBoxLayout;
    topo->addLayout(figuras);
    topo->addLayout(dados, 1);
    auto *conexao = new QHBoxLayout;
    conexao->addWidget(Image_Conectado);
    conexao->addWidget(Image_Desconectado);
    conexao->addWidget(lbl_Mensagem, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbOK);
    botoes->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(conexao);
    layout->addWidget(lbl_Progresso);
    layout->addWidget(Gauge);
    layout->addStretch();
    layout->addWidget(lbl_Aviso);
    layout->addLayout(botoes);
}

// Turns window activation into a fresh query, after the base class has handled the event. During a
// copy this is skipped: the query would overwrite the boxes and process events in the middle of
// the transaction.
bool TfAtualizaImpostoIBPT::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && !m_copiando)
        Handlers::run([this] { FormActivate(); });
    return handled;
}

// Covers the window's close button and close(). When it lets the event through, QDialog's own
// handler goes on to call reject(), which tests the same flag.
void TfAtualizaImpostoIBPT::closeEvent(QCloseEvent *event)
{
    // The copy runs to its end (or its undoing) first.
    if (m_copiando)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// The Escape key reaches reject() without a close event, so the guard is needed here as well.
void TfAtualizaImpostoIBPT::reject()
{
    if (!m_copiando)
        QDialog::reject();
}

// Asks the web service for the table's state and shows it. It runs again whenever the window
// regains activation, so a connection that returns is noticed without reopening the dialog.
void TfAtualizaImpostoIBPT::FormActivate()
{
    // Lets the window paint before the network calls, which may hold up this thread.
    QApplication::processEvents();
    QString versao, chave;
    int quantidade = 0;
    // The statistics are requested only if the site answers, and both must succeed to count as
    // connected. The three variables are filled by the second call.
    const bool conectado = VerificaConexaoInternet(InstallationSettings::makerWebSite())
                           && makerData().Pesquisa_WebKorva_IBPT_Estatistica(QString(), versao,
                                                                             quantidade, chave);
    QPalette cor = lbl_Mensagem->palette();
    if (conectado) {
        edtVersao->setText(versao);
        edtChave->setText(chave);
        edtQtdRegistros->setText(QString::number(quantidade));
        lbl_Mensagem->setText(QStringLiteral("Conexão ativa"));
        cor.setColor(QPalette::WindowText, Qt::blue);
    } else {
        // Old values must not remain when offline: bbOKClick takes a number in the count box as
        // proof of a connection.
        edtVersao->clear();
        edtChave->clear();
        edtQtdRegistros->clear();
        lbl_Mensagem->setText(QStringLiteral("Sem conexão"));
        cor.setColor(QPalette::WindowText, Qt::red);
    }
    lbl_Mensagem->setPalette(cor);
    Image_Conectado->setVisible(conectado);
    Image_Desconectado->setVisible(!conectado);
}

// Shows a step and processes events at once, as the copy runs on the interface thread and the
// label would otherwise not repaint. Any handler may therefore run inside this call, which is why
// the copy is guarded by a flag.
void TfAtualizaImpostoIBPT::progresso(const QString &texto)
{
    lbl_Progresso->setText(texto);
    QApplication::processEvents();
}

// Undoes the busy state set at the start of bbOKClick and must be reached on every way out of the
// copy; with the flag left set, the dialog could not be closed. The gauge and the progress text
// stay visible to show how it ended.
void TfAtualizaImpostoIBPT::terminaCopia()
{
    Image_IBPT->show();
    Animacao->stop();
    Animacao->hide();
    bbOK->setEnabled(true);
    bbCancelar->setEnabled(true);
    m_copiando = false;
}

// Runs the whole update: checks, reading from the web, replacing the local rows, then reporting.
// The checks come before the busy state is set, so their early returns have nothing to restore.
void TfAtualizaImpostoIBPT::bbOKClick()
{
    if (m_copiando)
        return;
    ScreenRights::exigirEscrita(this, "bbOK");
    bool numero = false;
    // An empty text does not convert, so a window last seen offline stops here. A count of 0 is
    // still a number and passes.
    const int quantidade = edtQtdRegistros->text().toInt(&numero);
    if (!numero) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\nSem conexão com a Internet, impossível "
                                         "atualizar a tabela IBPT."));
        return;
    }
    // Set before the first call that processes events, so a second click or a close request
    // arriving from there finds the copy already under way.
    m_copiando = true;
    bbOK->setEnabled(false);
    bbCancelar->setEnabled(false);
    // A range of 0 to 0 makes Qt show a moving bar without a percentage, fitting while the number
    // of rows is still unknown.
    Gauge->setRange(0, 0);
    Gauge->setValue(0);
    Gauge->show();
    Image_IBPT->hide();
    Animacao->show();
    Animacao->start();
    lbl_Progresso->show();
    progresso(QStringLiteral("Aguarde... selecionando dados."));

    ClientDataSet *origem = makerData().cdsFisco_IBPT_KORVA_Web;
    // The web rows are read in full before anything local is deleted, so a failure here leaves the
    // table untouched and needs no rollback.
    if (!makerData().Pesquisa_WebKorva_IBPT(QString())) {
        terminaCopia();
        progresso(QStringLiteral("Processo interrompido."));
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\nNão foi possível ler a tabela IBPT do Korva "
                                         "Web. A tabela atual foi mantida."));
        return;
    }
    // The announced count and the rows received may differ; the larger one is the limit, so the
    // bar never runs past its end. With 12000 announced and 12345 received it is 12345.
    Gauge->setRange(0, qMax(quantidade, origem->recordCount()));

    // Deleting, inserting and linking form one unit: a failure leaves the old table.
    int n = 0;
    bool falhou = false;
    {
        // The inner block bounds the transaction's life: leaving it without a commit gives the
        // deleted rows back. Returning or reporting success from inside it would break that order.
        SqlTransaction transacao(*clientSession().connection());
        progresso(QStringLiteral("Aguarde... apagando registros atuais."));
        // Rows whose ID is 0 are outside this condition and stay in the table.
        falhou =
            !clientSession().ExecutaSQL(QStringLiteral("DELETE FROM FISCO_IBPT WHERE ID <> 0"));
        if (!falhou)
            progresso(QStringLiteral("Processando inclusão de dados."));
        const auto campo = [origem](const char *nome) {
            return origem->fieldByName(QString::fromLatin1(nome));
        };
        // A failed delete keeps the loop from starting, and the first failed insert ends it. The
        // counter n rises only after a successful insert, so after a full run it equals the number
        // of rows written.
        for (origem->first(); !falhou && !origem->eof(); origem->next()) {
            progresso(QStringLiteral("Processando inclusão de dados. Registro : ") + quatroDigitos(n));
            if (!taxData().Insert_IBPT_Local(
                    campo("ID")->asInteger(), campo("EX")->asInteger(), campo("TABELA")->asInteger(),
                    campo("ALIQ_NACIONAL")->asFloat(), campo("ALIQ_IMPORTADO")->asFloat(),
                    campo("NACIONAL_FEDERAL")->asFloat(), campo("IMPORTADO_FEDERAL")->asFloat(),
                    campo("ESTADUAL")->asFloat(), campo("MUNICIPAL")->asFloat(),
                    campo("DESCRICAO")->asString(), campo("VERSAO")->asString(),
                    campo("CHAVE")->asString())) {
                falhou = true;
                break;
            }
            Gauge->setValue(Gauge->value() + 1);
            if (n % 70 == 0)
                QApplication::processEvents();
            ++n;
        }
        // The commit can fail too, for instance when the database refuses it at the end; that
        // counts as a failed update like any other, so success is not reported.
        if (!falhou) {
            try {
                transacao.commit();
            } catch (const DatabaseError &e) {
                falhou = true;
                Messages::error(e.message());
            }
        }
    }
    // The downloaded rows are released on success and failure alike, and the window is usable
    // again before any message appears.
    origem->close();
    terminaCopia();
    if (falhou) {
        progresso(QStringLiteral("Processo interrompido. Nenhum registro foi alterado."));
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\nA tabela IBPT não foi atualizada: houve um "
                                         "erro no registro %1. A tabela anterior foi mantida.")
                              .arg(quatroDigitos(n)));
        return;
    }
    // The write is recorded only after the commit, so the record never speaks of a replacement
    // that was undone.
    ScreenRights::registrarEscrita(this, "bbOK", QStringLiteral("FISCO_IBPT"),
                                   QStringLiteral("Tabela IBPT substituída: %1 registros").arg(n));
    progresso(QStringLiteral("Fim do processo. Incluido ( ") + quatroDigitos(n)
              + QStringLiteral(" ) registros."));
}

// The button is disabled during a copy; the test also holds for calls that do not come from a
// click.
void TfAtualizaImpostoIBPT::bbCancelarClick()
{
    if (!m_copiando)
        close();
}

// The ribbon's "Atualizar Tabela IBPT (De olho no Imposto)" opens this dialog by its class name.
static const bool registeredTfAtualizaImpostoIBPT = ScreenRegistry::add<TfAtualizaImpostoIBPT>();
// The update replaces the whole table of approximate taxes.
static const bool escritasTfAtualizaImpostoIBPT = ScreenRights::declararEscritas(
    "TfAtualizaImpostoIBPT", {{QStringLiteral("bbOK"), ScreenRights::Operacao::Alterar}});
