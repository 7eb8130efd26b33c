/*
 * Searches an online base for one NCM code and, if the local registry lacks it, lets the user add
 * it there. Pesquisar copies the row found into sNCM_SH and sDescricao, releases the remote
 * connection and then looks in the local dataset. bAcho carries the outcome: it is true only after
 * a search found a code that is new locally, and bbIntegrarClick writes nothing without it. The
 * remote dataset is a shared one on DMServer, so it is closed on both outcomes of a search.
 */
#include "products/registry/IntegraWeb_Korva_NCM.h"

#include "core/IntegraWebKorva.h"
#include "core/MakerData.h"
#include "data/DMServer.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsData.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfIntegraWeb_Korva_NCM::TfIntegraWeb_Korva_NCM(QWidget *owner) : QDialog(owner)
{
    IntegraWebKorva::prepararDialogo(this, QStringLiteral("fIntegraWeb_Korva_NCM"),
                                     QStringLiteral("Consulta On-line - NCM"));
    lblTitulo = IntegraWebKorva::criarTitulo(this);
    lblPrompt = new QLabel(QStringLiteral("Digite o NCM a ser pesquisado"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    medt_Pesq_NCM = new QLineEdit(this);
    medt_Pesq_NCM->setObjectName(QStringLiteral("medt_Pesq_NCM"));
    // With this mask text() keeps the dots, so a full entry comes back as "1006.30.21", and that
    // is the text the search compares with NCM_SH.
    medt_Pesq_NCM->setInputMask(QStringLiteral("9999.99.99;_"));
    medt_Pesq_NCM->setMaxLength(10);
    lbl_Descricao = new QLabel(QStringLiteral("Descrição : "), this);
    lbl_Descricao->setObjectName(QStringLiteral("lbl_Descricao"));
    lbl_Descricao->setWordWrap(true);
    lbl_Descricao->setMinimumHeight(40);
    lbl_Descricao->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Sets the three button pointers, so it must run before the layouts below use them.
    IntegraWebKorva::criarBotoes(
        this, medt_Pesq_NCM, bbPesquisar, bbIntegrar, bbCancelar, [this] { Pesquisar(); },
        [this] { bbIntegrarClick(); }, [this] { bbCancelarClick(); });

    auto *pesquisa = new QHBoxLayout;
    pesquisa->addWidget(medt_Pesq_NCM);
    pesquisa->addWidget(bbPesquisar);
    pesquisa->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbIntegrar);
    botoes->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addSpacing(8);
    layout->addWidget(lblPrompt);
    layout->addLayout(pesquisa);
    layout->addWidget(lbl_Descricao);
    layout->addStretch();
    layout->addLayout(botoes);
    setFixedSize(480, 230);
    installEnterAsTab(this);
}

void TfIntegraWeb_Korva_NCM::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

void TfIntegraWeb_Korva_NCM::FormShow()
{
    IntegraWebKorva::verificarConexao(bbPesquisar, bbIntegrar, medt_Pesq_NCM, bAcho);
}

void TfIntegraWeb_Korva_NCM::Pesquisar()
{
    const QString digitado = medt_Pesq_NCM->text();
    const bool achou =
        makerData().Pesquisa_WebKorva_NCM(QStringLiteral(" and NCM_SH = :pa0 "), {digitado});
    ClientDataSet *web = DMServer->sdsAuxiliarMySql;
    if (!achou) {
        // Drops what an earlier search found, so that its code can no longer be written after a
        // search without result.
        bAcho = false;
        bbIntegrar->setEnabled(false);
        iID = 0;
        sNCM_SH.clear();
        sDescricao.clear();
        web->close();
        DMServer->ConexaoMySql->close();
        Messages::warning(QStringLiteral("Atenção...\nNão foi encontrado NCM igual à \"%1\" no "
                                         "Korva Web.")
                              .arg(digitado));
        return;
    }
    // The values are copied before the dataset closes, since its fields hold the row only while it
    // is open.
    iID = web->fieldByName(QStringLiteral("id"))->asInteger();
    sNCM_SH = web->fieldByName(QStringLiteral("NCM_SH"))->asString().trimmed();
    sDescricao = web->fieldByName(QStringLiteral("DESCRICAO"))->asString();
    lbl_Descricao->setText(QStringLiteral("Descrição : ") + sDescricao);
    web->close();
    DMServer->ConexaoMySql->close();

    ClientDataSet *local = productsData().cdsProduto_ncm_sh;
    if (!local->active())
        local->open();
    // The description stays visible for a code already registered, but bAcho goes false so that it
    // cannot be added twice.
    if (local->locate(QStringLiteral("NCM_SH"), sNCM_SH)) {
        bAcho = false;
        bbIntegrar->setEnabled(false);
        Messages::warning(QStringLiteral("Atenção...\nEste NCM já existe cadastrado na base Local."));
        return;
    }
    bAcho = true;
    bbIntegrar->setEnabled(true);
}

void TfIntegraWeb_Korva_NCM::bbIntegrarClick()
{
    // Checked here as well as through the button's state, because the handler relies on the values
    // of a successful search.
    if (!bAcho) {
        Messages::warning(QStringLiteral("Atenção...\nNão existe informação a ser gravada na base "
                                         "Local."));
        return;
    }
    ClientDataSet *local = productsData().cdsProduto_ncm_sh;
    if (!local->active())
        local->open();
    local->append();
    // Only the code and its description are copied; the online key in iID is not given to the
    // local row.
    local->fieldByName(QStringLiteral("NCM_SH"))->setAsString(sNCM_SH);
    local->fieldByName(QStringLiteral("DESCRICAO"))->setAsString(sDescricao);
    local->post();
    // Zero means no error is tolerated. On failure the appended row is cancelled first; otherwise
    // it would stay pending in the shared dataset and go out with the next save.
    if (local->applyUpdates(0) > 0) {
        local->cancelUpdates();
        abortSilently(); // the save-error handler told the user
    }
    Messages::information(QStringLiteral("NCM gravado na base de dados local!!!"));
    close();
}

void TfIntegraWeb_Korva_NCM::bbCancelarClick()
{
    close();
}
