/*
 * Builds and drives the record screen for payment types on top of TfFormBase, whose page and
 * action steps are extended here. The constructor ties the inputs to fields of the shared
 * cdsTipoPagamento dataset, and the later methods read that dataset instead of keeping a copy of
 * the record. The bank account panel follows GERAR_COBRANCA: it is set when the record page shows,
 * hidden for a new record and toggled by a click. Page and action overrides that adjust the screen
 * call the base step first, while saving checks the description before handing over to the base.
 */
#include "sales/registries/CadTipoPagamento.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/TaxData.h"
#include "sales/SalesReportsData.h"
#include "sales/registries/CamposCadastro.h"
#include "sales/registries/RelTipoPagamento.h"
#include "screens/ReferenceRegistry.h"
#include "data/ReferenceLookups.h"
#include "data/FinanceLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using CamposCadastro::caixa;

// Ties a combo to two datasets at once: campo in ds holds the chosen row's ID from origem, and
// mostra names the column listed to the user. ID_BANCO_CONTA, for example, is picked from
// cdsBanco_Conta by its NUM_CONTA.
QComboBox *lista(QWidget *pai, const char *nome, ClientDataSet *ds, const char *campo, ClientDataSet *origem,
                 const char *mostra)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    FieldBinding::bindLookup(c, ds, QString::fromLatin1(campo), origem, QStringLiteral("ID"),
                             QString::fromLatin1(mostra));
    return c;
}

} // namespace

TfCadTipoPagamento::TfCadTipoPagamento(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadTipoPagamento"));
    setWindowTitle(QStringLiteral("Tipos de Pagamentos/Recebimento"));
    ClientDataSet *ds = referenceLookups().cdsTipoPagamento;
    setDsPrinc(ds);
    setSenhaParaExcluir(QStringLiteral("TIPOPAGAMENTO_EXCLUIR_SENHA"));
    // The two lists pair up by position, field name first and heading second, so xSomar_Caixa in
    // fifth place gets "Soma Caixa". Adding or moving a column means changing both lists alike.
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("COMISSAO"),
         QStringLiteral("xVinculado"), QStringLiteral("xSomar_Caixa"), QStringLiteral("xGerar_a_Receber"),
         QStringLiteral("xChama_Cheque"), QStringLiteral("xGera_Cobranca")},
        {QStringLiteral("ID"), QStringLiteral("Descrição"), QStringLiteral("Comissão"),
         QStringLiteral("Vinculado"), QStringLiteral("Soma Caixa"), QStringLiteral("Gera Contas"),
         QStringLiteral("Chama Cheque"), QStringLiteral("Gera Cobrança")});
    for (const char *flag : {"xChama_Cheque", "xGerar_a_Receber", "xSomar_Caixa", "xGera_Cobranca"})
        Grid->setCheckBoxColumn(QString::fromLatin1(flag), QStringLiteral("Sim"));
    GroupBox1->setTitle(QStringLiteral("  Dados dos Tipos de Pagamentos/Recebimento :  "));
    auto *g = new QGridLayout(GroupBox1);
    using ReferenceRegistry::edit;
    DBEditID = edit(g, 0, 0, "DBEditID", ds, "ID", QStringLiteral("ID"), 90);
    DBEditID->setReadOnly(true);
    DBEditDescricao = edit(g, 0, 1, "DBEditDescricao", ds, "DESCRICAO", QStringLiteral("Descrição"), 320);
    DBEditDescricao->setMaxLength(30);
    setUpperCaseInput(DBEditDescricao);
    DBEditComissao = edit(g, 2, 0, "DBEditComissao", ds, "COMISSAO", QStringLiteral("Comissão"), 110);
    DBEditTarifaCartao = edit(g, 2, 1, "DBEditTarifaCartao", ds, "TARIFA_CARTAO",
                              QStringLiteral("Tarifa (Cartão Crédito ou Débito)"), 110);
    DBCheckBoxVinculado = caixa(GroupBox1, "DBCheckBoxVinculado", QStringLiteral("Pagamento Vinculado no ECF"),
                                ds, "VINCULADO");
    DBCheckBoxGerarReceber = caixa(GroupBox1, "DBCheckBoxGerarReceber",
                                   QStringLiteral("Pagamento que Soma Contas a Receber ou Contas a Pagar"), ds,
                                   "GERAR_A_RECEBER");
    DBCheckBoxChamaCheque = caixa(GroupBox1, "DBCheckBoxChamaCheque",
                                  QStringLiteral("Pagamento que chama o cadastro de cheque na venda"), ds,
                                  "CHAMA_CAD_CHEQUE_EXTERNO");
    DBCheckBoxSomarCaixa = caixa(GroupBox1, "DBCheckBoxSomarCaixa",
                                 QStringLiteral("Este Documento de Pagamento irá somar no \"Caixa\""), ds,
                                 "SOMAR_CAIXA");
    DBCheckBoxInformarValoresPDV = caixa(GroupBox1, "DBCheckBoxInformarValoresPDV",
                                         QStringLiteral("Informar Valores adicionais no PDV"), ds,
                                         "INFORMAR_VALORES_PDV");
    DBCheckBoxGeraCobranca = caixa(GroupBox1, "DBCheckBoxGeraCobranca",
                                   QStringLiteral("Este Documento vai Gerar Cobrança Bancária para a \"Conta\" Indicada."),
                                   ds, "GERAR_COBRANCA");
    // Rows are handed out by one running counter that starts below the edits at 0 and 2. The six
    // check boxes take 4 to 9, the account panel 10 and the NFC-e combos 11 and 12, which leaves
    // 13 as the empty stretch row. Another check box added to the loop pushes the rest down
    // without renumbering.
    int linha = 4;
    for (QCheckBox *c : {DBCheckBoxVinculado, DBCheckBoxGerarReceber, DBCheckBoxChamaCheque,
                         DBCheckBoxSomarCaixa, DBCheckBoxInformarValoresPDV, DBCheckBoxGeraCobranca})
        g->addWidget(c, linha++, 0, 1, 3);
    pBancoConta = new QFrame(GroupBox1);
    pBancoConta->setObjectName(QStringLiteral("pBancoConta"));
    pBancoConta->setFrameShape(QFrame::StyledPanel);
    auto *bl = new QGridLayout(pBancoConta);
    DBLookupBancoConta = lista(pBancoConta, "DBLookupBancoConta", ds, "ID_BANCO_CONTA", financeLookups().cdsBanco_Conta,
                               "NUM_CONTA");
    lblDadosConta = new QLabel(pBancoConta);
    lblDadosConta->setObjectName(QStringLiteral("lblDadosConta"));
    bl->addWidget(new QLabel(QStringLiteral("Nº da Conta Bancária"), pBancoConta), 0, 0);
    bl->addWidget(DBLookupBancoConta, 1, 0);
    bl->addWidget(lblDadosConta, 1, 1);
    bl->setColumnStretch(1, 1);
    g->addWidget(pBancoConta, linha++, 0, 1, 3);
    DBLookupNFCePagto = lista(GroupBox1, "DBLookupNFCePagto", ds, "ID_NFCE_PAGTO", taxData().cdsNFCE_FORMAPAGTO,
                              "DESCRICAO");
    DBLookupNFCeBandeira = lista(GroupBox1, "DBLookupNFCeBandeira", ds, "ID_NFCE_BANDEIRACARTAO",
                                 taxData().cdsNFCE_BANDEIRACARTAO, "DESCRICAO");
    // The label uses linha without advancing it and the combo after it does the increment, which
    // keeps the two on the same row.
    g->addWidget(new QLabel(QStringLiteral("Informação Forma de Pagamaneto na NFC-e :"), GroupBox1), linha, 0);
    g->addWidget(DBLookupNFCePagto, linha++, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Informação Bandeira Cartões  na NFC-e :"), GroupBox1), linha, 0);
    g->addWidget(DBLookupNFCeBandeira, linha++, 1, 1, 2);
    g->setColumnStretch(3, 1);
    g->setRowStretch(linha, 1);
    PaginaExtra->setVisible(false);

    // QCheckBox::clicked fires for the user's clicks but not for setChecked, so a value loaded
    // from a record does not reach this handler. That is why the panel's visibility is also set in
    // pagCadastroShow and ac_incluirExecute.
    Handlers::connect(DBCheckBoxGeraCobranca, &QCheckBox::clicked, this, [this] { DBCheckBoxGeraCobrancaClick(); });
    Handlers::connect(DBLookupBancoConta, &QComboBox::currentIndexChanged, this, [this] { mostrarConta(); });
}

void TfCadTipoPagamento::FormShow()
{
    TfFormBase::FormShow();
    financeLookups().SelecionarContaBancaria(QString());
    // Both NFC-e tables are closed and opened again at each showing, so their combos offer freshly
    // read rows instead of those left from an earlier use.
    for (ClientDataSet *d : {taxData().cdsNFCE_FORMAPAGTO, taxData().cdsNFCE_BANDEIRACARTAO}) {
        d->close();
        d->open();
    }
}

void TfCadTipoPagamento::FormClose()
{
    // The base close is not called directly but passed as a callback, together with the dataset,
    // so fechaRelendo decides when it runs. Calling TfFormBase::FormClose here as well would risk
    // closing twice.
    ReferenceRegistry::fechaRelendo(*this, referenceLookups().cdsTipoPagamento, [this] { TfFormBase::FormClose(); });
}

// Fills the label beside the account combo from the account's own row. The id comes from the
// payment type's field, not from the combo, and an inactive dataset yields a null QVariant so that
// no field is read from it.
void TfCadTipoPagamento::mostrarConta()
{
    ClientDataSet *contas = financeLookups().cdsBanco_Conta;
    const QVariant id = referenceLookups().cdsTipoPagamento->active()
                            ? referenceLookups().cdsTipoPagamento->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->value()
                            : QVariant();
    // The tests run from left to right, so locate is tried only on an open dataset with a real id.
    // It also positions cdsBanco_Conta on the account, which the field reads below depend on. With
    // no match the label is cleared, otherwise it would go on showing the previous record's
    // account.
    if (!contas->active() || id.isNull() || !contas->locate(QStringLiteral("ID"), id)) {
        lblDadosConta->clear();
        return;
    }
    lblDadosConta->setText(QStringLiteral("Banco: %1   Correntista: %2   ID Conta: %3")
                               .arg(contas->fieldByName(QStringLiteral("lookupBanco"))->asString(),
                                    contas->fieldByName(QStringLiteral("CORRENTISTA"))->asString(),
                                    contas->fieldByName(QStringLiteral("ID"))->asString()));
}

void TfCadTipoPagamento::DBCheckBoxGeraCobrancaClick()
{
    pBancoConta->setVisible(DBCheckBoxGeraCobranca->isChecked());
}

void TfCadTipoPagamento::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    // Hidden again after the base step, so the extra page ends up hidden whatever that step does
    // with it.
    PaginaExtra->setVisible(false);
    ClientDataSet *ds = referenceLookups().cdsTipoPagamento;
    // The active and empty tests come first so that the field is read only when there is a record.
    // Only "S" shows the panel; "N" or an unset field hides it.
    pBancoConta->setVisible(ds->active() && !ds->isEmpty()
                            && ds->fieldByName(QStringLiteral("GERAR_COBRANCA"))->asString() == QStringLiteral("S"));
    mostrarConta();
}

void TfCadTipoPagamento::ac_incluirExecute()
{
    // The base step has to come first: the values below are meant for the record it starts, and
    // written earlier they would go to whichever record was current.
    TfFormBase::ac_incluirExecute();
    ClientDataSet *ds = referenceLookups().cdsTipoPagamento;
    for (const char *flag : {"SOMAR_CAIXA", "VINCULADO", "GERAR_A_RECEBER", "CHAMA_CAD_CHEQUE_EXTERNO"})
        ds->fieldByName(QString::fromLatin1(flag))->setValue(QStringLiteral("N"));
    // A payment type that is not a card has no card brand: "Nenhuma" until one is chosen.
    ds->fieldByName(QStringLiteral("ID_NFCE_BANDEIRACARTAO"))->setValue(0);
    // The panel may still be open from a record with GERAR_COBRANCA set to "S", and no click
    // happens here to close it.
    pBancoConta->setVisible(false);
    DBEditDescricao->setFocus();
}

void TfCadTipoPagamento::ac_salvarExecute()
{
    ClientDataSet *ds = referenceLookups().cdsTipoPagamento;
    // Trimming makes a description of blanks alone count as missing. It serves this test only; the
    // field keeps its text as typed.
    if (ds->fieldByName(QStringLiteral("DESCRICAO"))->asString().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... é necessário informar a Descrição."));
        DBEditDescricao->setFocus();
        // No return follows, so it is abortSilently leaving the method that keeps the base save
        // from running. The warning and the focus change must therefore come before it.
        abortSilently();
    }
    TfFormBase::ac_salvarExecute();
}

void TfCadTipoPagamento::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
}

void TfCadTipoPagamento::ac_imprimirExecute()
{
    // The report is a local object and the title lambda holds it by reference, so both are valid
    // only during this call. The lambda writes the title imprime supplies into RLLabel10, which
    // the report's constructor has already set.
    TfRelTipoPagamento relatorio;
    ReferenceRegistry::imprime(
        *this, relatorio, [](int id) { return salesReportsData().SelecionaTipoPagamentoID(id); },
        salesReportsData().cdsTipoPagamento, QStringLiteral("Ficha de Tipo de Pagamento"),
        [&](const QString &t) { relatorio.RLLabel10->Caption = t; });
}

// The variable only gives the call a place to run: it registers the screen during static
// initialisation, with no explicit call from elsewhere in this file.
static const bool registeredTfCadTipoPagamento = ScreenRegistry::add<TfCadTipoPagamento>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadTipoPagamento = ScreenRights::declararEscritas("TfCadTipoPagamento", {});
