/*
 * Runs the dialog that copies the chart of accounts of a chosen company into the current one. The
 * constructor narrows the session's shared company dataset to the other companies and feeds it to
 * the combo; a change of key refreshes the labels and both status panels through
 * VerificarInicioDaClonagem. bbClonarClick repeats that check, asks for confirmation, then walks
 * the source accounts and inserts them one by one under the current company. As the company
 * dataset belongs to the session, FormClose has to take the filter off and return to the current
 * company however the dialog ends.
 */
#include "finance/banking/chart/Plano_Conta_Clonar.h"

#include "core/Mensagem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/FinanceLookups.h"
#include "data/AuxiliaryQueries.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Cloning adds the accounts of a chart: it opens with its opener's right to insert.
static const bool direitosTfPlano_Conta_Clonar =
    ScreenRights::declarar("TfPlano_Conta_Clonar", {QString(), ScreenRights::Operacao::Incluir});

TfPlano_Conta_Clonar::TfPlano_Conta_Clonar(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("fPlano_Conta_Clonar"));
    setWindowTitle(QStringLiteral("Clonar Plano de Contas"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbxEmpresa = new LookupCombo(this);
    cbxEmpresa->setObjectName(QStringLiteral("cbxEmpresa"));
    cbxEmpresa->setMinimumWidth(280);
    form->addRow(QStringLiteral("Selecione a Empresa a ser clonada :"), cbxEmpresa);
    lblRazaoSocial = new QLabel(this);
    lblRazaoSocial->setObjectName(QStringLiteral("lblRazaoSocial"));
    form->addRow(QStringLiteral("Razão Social :"), lblRazaoSocial);
    lblCNPJ = new QLabel(this);
    lblCNPJ->setObjectName(QStringLiteral("lblCNPJ"));
    form->addRow(QStringLiteral("CNPJ :"), lblCNPJ);
    layout->addLayout(form);
    PainelEmpresaCorrente = new QLabel(this);
    PainelEmpresaCorrente->setObjectName(QStringLiteral("PainelEmpresaCorrente"));
    PainelEmpresaSelecionada = new QLabel(this);
    PainelEmpresaSelecionada->setObjectName(QStringLiteral("PainelEmpresaSelecionada"));
    for (QLabel *p : {PainelEmpresaCorrente, PainelEmpresaSelecionada}) {
        p->setFrameShape(QFrame::StyledPanel);
        p->setMinimumHeight(30);
        p->setWordWrap(true);
        layout->addWidget(p);
    }
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    bbClonar = new QPushButton(QStringLiteral("&Clonar"), this);
    bbClonar->setObjectName(QStringLiteral("bbClonar"));
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    botoes->addWidget(bbClonar);
    botoes->addWidget(bbCancelar);
    layout->addLayout(botoes);

    // The other companies of the installation.
    ClientDataSet *empresas = clientSession().cdsEmpresa;
    empresas->close();
    empresas->open();
    // The filter leaves the current company out, so a chart cannot be cloned onto itself: with
    // idEmpresa_DM 3 it reads "ID <> 3".
    empresas->setFilter(QStringLiteral("ID <> %1").arg(clientSession().idEmpresa_DM));
    empresas->setFiltered(true);
    cbxEmpresa->setList(empresas, QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA"));

    // A new key first refreshes the two labels from the chosen company's row and then recounts the
    // accounts, so the panels speak of the company now selected.
    Handlers::connect(cbxEmpresa, &LookupCombo::keyChanged, this, [this] {
        lblRazaoSocial->setText(cbxEmpresa->listValue(QStringLiteral("RAZAOSOCIAL")).toString());
        lblCNPJ->setText(cbxEmpresa->listValue(QStringLiteral("CNPJ")).toString());
        VerificarInicioDaClonagem();
    });
    Handlers::connect(bbClonar, &QPushButton::clicked, this, [this] { bbClonarClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
    // QDialog emits finished after accept, reject and the closing of the window alike, so the
    // shared dataset is restored on each of these ways out.
    Handlers::connect(this, &QDialog::finished, this, [this] { FormClose(); });
    // Run once here so that both panels already carry a verdict when the dialog opens.
    VerificarInicioDaClonagem();
}

TfPlano_Conta_Clonar::~TfPlano_Conta_Clonar()
{
    // Covers a dialog destroyed without having finished. After a normal end m_fechado is already
    // true and this call does nothing.
    Handlers::run([this] { FormClose(); });
}

// Blue marks a condition that is met, red one that blocks the copy.
void TfPlano_Conta_Clonar::painel(QLabel *p, const QString &texto, bool ok)
{
    p->setText(texto);
    p->setStyleSheet(ok ? QStringLiteral("color: blue; font-weight: bold;")
                        : QStringLiteral("color: red; font-weight: bold;"));
}

// Counts the accounts on both sides, colours one panel for each and returns the combined verdict.
// With 0 accounts here and 45 in the chosen company the result is true; with 1 and 45 the first
// panel turns red and the result is false.
bool TfPlano_Conta_Clonar::VerificarInicioDaClonagem()
{
    const int correntes = financeLookups().SelecionaPlano_de_Contas_Contar(
        QStringLiteral(" and ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM));
    if (correntes >= 1)
        painel(PainelEmpresaCorrente,
               QStringLiteral(
                   "A Empresa Corrente já contém %1 contas cadastradas. \"Não pode Clonar\".")
                   .arg(correntes),
               false);
    else
        painel(PainelEmpresaCorrente, QStringLiteral("Empresa Corrente OK para Clonagem."), true);
    // Without a selected company the query is skipped and 0 stands in for its count, which gives
    // the same red panel as a company with no accounts.
    const int escolhidas = cbxEmpresa->hasKey() ? financeLookups().SelecionaPlano_de_Contas_Contar(
                               QStringLiteral(" and ID_EMPRESA=%1").arg(cbxEmpresa->key().toInt()))
                                                : 0;
    if (escolhidas == 0)
        painel(PainelEmpresaSelecionada,
               QStringLiteral(
                   "A Empresa selecionada não contém contas cadastradas. \"Não pode Clonar\"."),
               false);
    else
        painel(
            PainelEmpresaSelecionada,
            QStringLiteral("A Empresa selecionada contém %1 contas para clonar.").arg(escolhidas),
            true);
    return correntes == 0 && escolhidas >= 1;
}

void TfPlano_Conta_Clonar::bbClonarClick()
{
    // Checked again at the click, since accounts may have been added after the panels were last
    // painted.
    if (!VerificarInicioDaClonagem()) {
        Messages::warning(
            QStringLiteral("Atenção...\nNão é permitido clonar conforme instruções da tela."));
        abortSilently();
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente Clonar as contas da Empresa :")
                           + cbxEmpresa->listValue(QStringLiteral("NOMEFANTASIA")).toString()))
        abortSilently();
    const int origem = cbxEmpresa->key().toInt();
    const int destino = clientSession().idEmpresa_DM;
    ClientDataSet *plano = financeLookups().cdsPlano_Conta;
    financeLookups().SelecionaPlano_de_Contas_Crud(QStringLiteral(" and ID_EMPRESA=%1").arg(origem),
                                                   QStringLiteral(" Order By ID "));
    // Clears the dataset's index, so the walk below follows the query's order by ID and not an
    // order set by an earlier user of this shared dataset.
    plano->setIndexFieldNames(QString());
    TfrmMensagem janela(this);
    janela.lblMensagem->setText(QStringLiteral("Iniciando processo de clonar plano de contas."));
    janela.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    janela.sLabel009Mens->setText(QStringLiteral("Modulo - Plano de Contas"));
    janela.show();
    // The copy loop does not go back to the event loop, so the message window is painted only
    // because events are processed by hand, here and for each account.
    QApplication::processEvents();
    // The copied texts are bound as they are: a description with an apostrophe stays intact.
    const QString insert = QStringLiteral(
        " INSERT INTO PLANO_CONTA (ID_EMPRESA,CONTA,DESCRICAO,TIPO,ATIVO,SINAL,DATA_ALT ) "
        "VALUES(:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, current_timestamp )");
    if (plano->active()) {
        plano->first();
        while (!plano->eof()) {
            auto texto = [&](const char *campo) {
                return plano->fieldByName(QString::fromLatin1(campo))->asString();
            };
            janela.lblMensagem->setText(QStringLiteral("Inserir Conta :") + texto("CONTA")
                                        + QStringLiteral(" - ") + texto("DESCRICAO"));
            QApplication::processEvents();
            // The values follow the column list: pa0 is the current company, pa1 to pa5 are texts
            // of the source row. The source ID is not among the columns, so it is not carried
            // over, and the date of change is the server's time of the copy.
            auxiliaryQueries().ExecutaSQL_ExceptionDM2(insert,
                                                       {destino, texto("CONTA"), texto("DESCRICAO"),
                                                        texto("TIPO"), texto("ATIVO"),
                                                        texto("SINAL")});
            plano->next();
        }
    }
    janela.hide();
    TfrmMensagem fim(this);
    fim.lblMensagem->setText(QStringLiteral("PROCESSO FINALIZADO COM SUCESSO !!!"));
    fim.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    fim.sLabel009Mens->setText(QStringLiteral("Modulo - Plano de Contas"));
    // This second window waits for the user, so its button is made visible; the progress window
    // above is simply hidden by the code.
    fim.BBOK->setVisible(true);
    ModalRunner::exec(&fim);
    // accept emits finished, which runs FormClose and gives the company dataset back.
    accept();
}

void TfPlano_Conta_Clonar::bbCancelarClick()
{
    reject();
}

// Undoes what the constructor did to the session's company dataset: filter off, reopened, and back
// on the current company's row. It is reached both from finished and from the destructor, so
// m_fechado lets only the first call do the work.
void TfPlano_Conta_Clonar::FormClose()
{
    if (m_fechado)
        return;
    m_fechado = true;
    ClientDataSet *empresas = clientSession().cdsEmpresa;
    empresas->setFiltered(false);
    empresas->setFilter(QString());
    empresas->close();
    empresas->open();
    empresas->locate(QStringLiteral("ID"), clientSession().idEmpresa_DM);
}
