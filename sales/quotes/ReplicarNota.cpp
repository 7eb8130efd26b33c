/*
 * Dialog that takes a percentage and passes it with the quote's id to
 * OrcamentoTransferencia::Replicar, then reports the outcome. The constructor builds and connects
 * the widgets; the work starts in SpeedButton1Click, which demands the insert right before it
 * reads the input.
 */
#include "sales/quotes/ReplicarNota.h"

#include "core/Mensagem.h"
#include "platform/Format.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "sales/quotes/OrcamentoTransferencia.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

// What it writes is sales: the counter sale's right to insert rules it.
static const bool direitosTfrmReplicarNota = ScreenRights::declarar(
    "TfrmReplicarNota", {QStringLiteral("ac_mov_cupom"), ScreenRights::Operacao::Incluir});

TfrmReplicarNota::TfrmReplicarNota(QWidget *owner, int idOrcamento)
    : TfFormBaseDialogo(owner), m_idOrcamento(idOrcamento)
{
    setObjectName(QStringLiteral("frmReplicarNota"));
    setWindowTitle(QStringLiteral("Replicar Nota fiscal"));
    auto *l = new QVBoxLayout(this);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Percentual de Replicação:"), this));
    editPercentual = new QLineEdit(QStringLiteral("0,00"), this);
    editPercentual->setObjectName(QStringLiteral("editPercentual"));
    editPercentual->setAlignment(Qt::AlignRight);
    linha->addWidget(editPercentual);
    l->addLayout(linha);
    auto *botoes = new QHBoxLayout;
    SpeedButton1 = new QPushButton(QStringLiteral("Replicar Nota"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // Despite its name this is the exit button: it is connected to reject and imports nothing.
    sbImportaConsignado = new QPushButton(QStringLiteral("Sair"), this);
    sbImportaConsignado->setObjectName(QStringLiteral("sbImportaConsignado"));
    botoes->addStretch(1);
    botoes->addWidget(SpeedButton1);
    botoes->addWidget(sbImportaConsignado);
    l->addLayout(botoes);
    Handlers::connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(sbImportaConsignado, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmReplicarNota::SpeedButton1Click()
{
    exigirDireito(ScreenRights::Operacao::Incluir);
    const double p = Format::parseDecimal(editPercentual->text().trimmed());
    OrcamentoTransferencia::Resultado r;
    {
        // The inner block destroys the waiting window before the result is shown, so it does not
        // stay on screen beside the message.
        TfrmMensagem espera(this);
        espera.lblMensagem->setText(QStringLiteral("Aguarde... Iniciando replicação!"));
        espera.sLabelVias->setText(QStringLiteral("executando..."));
        // For 0 the waiting window stays hidden, but Replicar is still called and its result
        // decides which message appears.
        if (p != 0)
            espera.show();
        r = OrcamentoTransferencia::Replicar(m_idOrcamento, p);
    }
    Messages::bringApplicationToFront();
    // Neither branch closes the dialog, so the user can enter another percentage or leave with
    // Sair.
    if (r.ok)
        Messages::information(r.mensagem);
    else
        Messages::warning(r.mensagem);
}
