#include "finance/accounts/payables/LancamentosAPagar_BaixaEmLote.h"

#include "core/Mensagem.h"
#include "core/Utilities.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "finance/accounts/payables/PayableSettlement.h"
#include "finance/accounts/receivables/LancamentosAReceber_BaixaEmLote.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PayableSettlement;

namespace {

Field *campo(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome));
}

void janelaLote(QWidget *owner, const QString &texto, double tamanho)
{
    Messages::bringApplicationToFront();
    TfrmMensagem janela(owner);
    QFont f = janela.lblMensagem->font();
    f.setPointSizeF(tamanho);
    janela.lblMensagem->setFont(f);
    janela.lblMensagem->setText(texto);
    janela.sLabelVias->setText(QStringLiteral("Korva - Brenta-Loteamento"));
    janela.sLabel009Mens->setText(QStringLiteral("Modulo - Baixar em Lote"));
    janela.ImageAtencao->setVisible(true);
    janela.ImageInformacao->setVisible(false);
    janela.BBOK->setVisible(true);
    ModalRunner::exec(&janela);
}

struct Ocupado
{
    explicit Ocupado(bool &flag) : m_flag(flag), m_antes(flag) { m_flag = true; }
    ~Ocupado() { m_flag = m_antes; }
    bool &m_flag;
    bool m_antes;
};

} // namespace

TfLancamentosAPagar_BaixaEmLote::TfLancamentosAPagar_BaixaEmLote(QWidget *owner)
    : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fLancamentosAPagar_BaixaEmLote"));
    setWindowTitle(QStringLiteral("Baixa em Lote"));
    bPagar_Baixar = true;
    bbGravar->setText(QStringLiteral("&Baixar Selecionados"));
    LMensagem->setText(QStringLiteral("Baixar Contas a Pagar em Lote"));

    cds_Baixar = new ClientDataSet(QStringLiteral("cds_Baixar"), this);
    cds_Baixar->declareFields(QStringLiteral(
        "ID integer req; ID_Empresa integer req; Nome string(60); Vencimento date; "
        "Emissao date; Num_Documento string(30); Parcelas string(20); "
        "Valor_Parcela float fmt(#,##0.00); Saldo float fmt(#,##0.00); "
        "Juros float fmt(#,##0.00); Multa float fmt(#,##0.00); Outros float fmt(#,##0.00); "
        "Desconto float fmt(#,##0.00); TXJuros float fmt(0.00%); TXMulta float fmt(0.00%); "
        "TXOutros float fmt(0.00%); TXDesconto float fmt(0.00%); "
        "Valor_Pagar float fmt(#,##0.00); Marcar string(10); Atraso integer fmt(000); "
        "ID_PLANO_CONTA integer"));
    cds_Baixar->createDataSet();
    for (Field *f : cds_Baixar->fields()) {
        const QString n = f->fieldName();
        f->setReadOnly(n != QLatin1String("Saldo") && n != QLatin1String("Juros")
                       && n != QLatin1String("Multa") && n != QLatin1String("Outros")
                       && n != QLatin1String("Desconto"));
    }
    cds_Baixar->beforePost = [this](ClientDataSet &) { cds_BaixarBeforePost(); };

    auto *corpo = new QWidget(this);
    auto *layout = new QVBoxLayout(corpo);
    auto *topo = new QHBoxLayout;
    auto *campos = new QGridLayout;
    JvDBDateEditPagamento = new QDateEdit(corpo);
    JvDBDateEditPagamento->setObjectName(QStringLiteral("JvDBDateEditPagamento"));
    JvDBDateEditPagamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    JvDBDateEditPagamento->setCalendarPopup(true);
    dblTipoPagamento = new QComboBox(corpo);
    dblTipoPagamento->setObjectName(QStringLiteral("dblTipoPagamento"));
    dblTipoPagamento->setMinimumWidth(200);
    campos->addWidget(new QLabel(QStringLiteral("Data do Pagamento "), corpo), 0, 0);
    campos->addWidget(JvDBDateEditPagamento, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Tipo de Pagamento"), corpo), 1, 0);
    campos->addWidget(dblTipoPagamento, 1, 1);
    topo->addLayout(campos);
    rgTipoParam = new RadioGroup(QStringLiteral("  Escolher onde lançar : "), corpo);
    rgTipoParam->setObjectName(QStringLiteral("rgTipoParam"));
    rgTipoParam->setItems({QStringLiteral("Lançar no Caixa Tesouraria"),
                           QStringLiteral("Lançar no Movimento Bancário")});
    rgTipoParam->setItemIndex(0);
    topo->addWidget(rgTipoParam);
    topo->addStretch(1);
    layout->addLayout(topo);

    pBancoExtrato = new QFrame(corpo);
    pBancoExtrato->setObjectName(QStringLiteral("pBancoExtrato"));
    pBancoExtrato->setFrameShape(QFrame::StyledPanel);
    auto *banco = new QGridLayout(pBancoExtrato);
    auto combo = [this](const char *nome, int largura) {
        auto *c = new QComboBox(pBancoExtrato);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumWidth(largura);
        return c;
    };
    DBLCBOxIDContaBancaria = combo("DBLCBOxIDContaBancaria", 120);
    DBLcboxPlanoConta = combo("DBLcboxPlanoConta", 220);
    cboxPlanoConta_ReceitaFinanceira = combo("cboxPlanoConta_ReceitaFinanceira", 220);
    lblBanco = new QLabel(pBancoExtrato);
    lblCorrentista = new QLabel(pBancoExtrato);
    DBTextIDBancoConta = new QLabel(pBancoExtrato);
    DBTextIDBancoConta->setObjectName(QStringLiteral("DBTextIDBancoConta"));
    DBTextIDBancoConta->setVisible(false);
    banco->addWidget(new QLabel(QStringLiteral("Nº da Conta Bancária"), pBancoExtrato), 0, 0);
    banco->addWidget(DBLCBOxIDContaBancaria, 0, 1);
    banco->addWidget(lblBanco, 0, 2);
    banco->addWidget(lblCorrentista, 0, 3);
    banco->addWidget(new QLabel(QStringLiteral("Plano de Contas para o Lançamento Bancário"),
                                pBancoExtrato),
                     1, 0);
    banco->addWidget(DBLcboxPlanoConta, 1, 1, 1, 3);
    banco->addWidget(
        new QLabel(QStringLiteral("Plano de Contas para o Lançamento Juros/Receita Financeira "),
                   pBancoExtrato),
        2, 0);
    banco->addWidget(cboxPlanoConta_ReceitaFinanceira, 2, 1, 1, 3);
    banco->setColumnStretch(4, 1);
    layout->addWidget(pBancoExtrato);

    auto *marcas = new QHBoxLayout;
    auto botao = [&](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, corpo);
        b->setObjectName(QString::fromLatin1(nome));
        marcas->addWidget(b);
        return b;
    };
    sbMTodos = botao("sbMTodos", QStringLiteral("Marcar todos"));
    sbDTodos = botao("sbDTodos", QStringLiteral("Desmarcar todos"));
    sbInverter = botao("sbInverter", QStringLiteral("Inverter"));
    marcas->addStretch(1);
    sbRecalcular = botao("sbRecalcular", QStringLiteral("Recalcular todos"));
    layout->addLayout(marcas);

    GridMarcar = new DataGrid(corpo);
    GridMarcar->setObjectName(QStringLiteral("GridMarcar"));
    GridMarcar->setDataSet(cds_Baixar);
    GridMarcar->dataModel()->setColumns(
        {QStringLiteral("Nome"), QStringLiteral("Num_Documento"), QStringLiteral("Vencimento"),
         QStringLiteral("Atraso"), QStringLiteral("Parcelas"), QStringLiteral("Valor_Parcela"),
         QStringLiteral("Saldo"), QStringLiteral("Juros"), QStringLiteral("Multa"),
         QStringLiteral("Desconto"), QStringLiteral("Valor_Pagar"), QStringLiteral("Marcar")},
        {QStringLiteral("Nome do Cliente"), QStringLiteral("Documento"),
         QStringLiteral("Vencimento"), QStringLiteral("Dias"), QStringLiteral("Parcelas"),
         QStringLiteral("Valor Parcela"), QStringLiteral("Saldo Restante"),
         QStringLiteral("Juros"), QStringLiteral("Multa"), QStringLiteral("Desconto"),
         QStringLiteral("Valor à Receber"), QStringLiteral("Marcar")});
    GridMarcar->setCheckBoxColumn(QStringLiteral("Marcar"));
    GridMarcar->setReadOnly(false);
    GridMarcar->setMinimumSize(900, 300);
    layout->addWidget(GridMarcar, 1);

    lblTotais = new QLabel(corpo);
    lblTotais->setObjectName(QStringLiteral("lblTotais"));
    QFont negrito = lblTotais->font();
    negrito.setBold(true);
    lblTotais->setFont(negrito);
    layout->addWidget(lblTotais);
    Gauge = new QProgressBar(corpo);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setVisible(false);
    layout->addWidget(Gauge);
    if (auto *principal = qobject_cast<QVBoxLayout *>(this->layout()))
        principal->insertWidget(1, corpo, 1);
    resize(1220, 640);

    Handlers::connect(sbMTodos, &QPushButton::clicked, this, [this] { sbMTodosClick(); });
    Handlers::connect(sbDTodos, &QPushButton::clicked, this, [this] { sbDTodosClick(); });
    Handlers::connect(sbInverter, &QPushButton::clicked, this, [this] { sbInverterClick(); });
    Handlers::connect(sbRecalcular, &QPushButton::clicked, this, [this] { sbRecalcularClick(); });
    Handlers::connect(rgTipoParam, &RadioGroup::itemIndexChanged, this,
                      [this] { rgTipoParamClick(); });
    connect(GridMarcar, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        Handlers::run([&] { GridMarcarCellClick(i.row(), i.column()); });
    });
    connect(GridMarcar->dataModel(), &QAbstractItemModel::dataChanged, this,
            [this] { Handlers::run([this] { postarPendente(); }); });
    connect(DBLCBOxIDContaBancaria, &QComboBox::currentIndexChanged, this,
            [this] { atualizarConta(); });
    rgTipoParamClick();
}

TfLancamentosAPagar_BaixaEmLote::~TfLancamentosAPagar_BaixaEmLote() = default;

QString TfLancamentosAPagar_BaixaEmLote::arquivoLista()
{
    return TfLancamentosAReceber_BaixaEmLote::arquivoLista();
}

void TfLancamentosAPagar_BaixaEmLote::FormShow()
{
    const int empresa = DMClient->idEmpresa_DM;
    JvDBDateEditPagamento->setDate(DMClient2->agora().date());
    DMClient->SelecionaConfig_Gerais_Empresa(empresa);

    ClientDataSet *tipos = DMClient->cdsTipoPagamento;
    if (tipos->active())
        tipos->close();
    tipos->open();
    dblTipoPagamento->clear();
    for (tipos->first(); !tipos->eof(); tipos->next())
        dblTipoPagamento->addItem(campo(tipos, "DESCRICAO")->asString(),
                                  campo(tipos, "ID")->asInteger());
    dblTipoPagamento->setCurrentIndex(-1);

    DMClient2->SelecionarContaBancaria(QStringLiteral(" and ID_EMPRESA=%1").arg(empresa));
    ClientDataSet *contas = DMClient2->cdsBanco_Conta;
    DBLCBOxIDContaBancaria->clear();
    for (contas->first(); !contas->eof(); contas->next())
        DBLCBOxIDContaBancaria->addItem(campo(contas, "NUM_CONTA")->asString(),
                                        campo(contas, "ID")->asInteger());
    DBLCBOxIDContaBancaria->setCurrentIndex(-1);

    DMClient2->SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and SINAL <> '+' and SINAL <> 'n' and ID_EMPRESA = %1").arg(empresa),
        QStringLiteral(" order by DESCRICAO"));
    ClientDataSet *planos = DMClient2->cdsPlano_Conta;
    DBLcboxPlanoConta->clear();
    cboxPlanoConta_ReceitaFinanceira->clear();
    for (planos->first(); !planos->eof(); planos->next()) {
        const QString descricao = campo(planos, "DESCRICAO")->asString();
        const int id = campo(planos, "ID")->asInteger();
        DBLcboxPlanoConta->addItem(descricao, id);
        cboxPlanoConta_ReceitaFinanceira->addItem(descricao, id);
    }
    DBLcboxPlanoConta->setCurrentIndex(-1);
    cboxPlanoConta_ReceitaFinanceira->setCurrentIndex(
        cboxPlanoConta_ReceitaFinanceira->count() > 0 ? 0 : -1);

    // One row for every listed payable that still has a balance, in the list's order.
    Ocupado ocupado(m_postando);
    cds_Baixar->emptyDataSet();
    ClientDataSet *lista = DMClient2->cdsConsulta_A_Pagar;
    if (lista->active()) {
        auto valor = [lista](int r, const char *nome) {
            return lista->valueAt(r, lista->fieldByName(QString::fromLatin1(nome)));
        };
        cds_Baixar->disableControls();
        for (int r = 0; r < lista->recordCount(); ++r) {
            const double saldo = valor(r, "xSaldoAPagar").toDouble();
            if (!(Format::parseDecimal(Format::formatFloat(QStringLiteral("0.00"), saldo)) > 0))
                continue;
            cds_Baixar->append();
            campo(cds_Baixar, "ID")->setValue(valor(r, "ID"));
            campo(cds_Baixar, "ID_Empresa")->setValue(valor(r, "ID_EMPRESA"));
            campo(cds_Baixar, "Nome")->setAsString(valor(r, "NOMEFANTASIA").toString().left(60));
            campo(cds_Baixar, "Vencimento")->setValue(valor(r, "DT_VENCIMENTO"));
            campo(cds_Baixar, "Emissao")->setValue(valor(r, "DT_EMISSAO"));
            campo(cds_Baixar, "Num_Documento")
                ->setAsString(valor(r, "NUM_DOCUMENTO").toString().left(30));
            campo(cds_Baixar, "Parcelas")
                ->setAsString(QStringLiteral("%1/%2")
                                  .arg(valor(r, "PARCELA").toInt())
                                  .arg(valor(r, "PARCELA_DE").toInt()));
            campo(cds_Baixar, "Valor_Parcela")->setAsFloat(valor(r, "VALOR").toDouble());
            campo(cds_Baixar, "Saldo")->setAsFloat(saldo);
            CalcularEncargosLote();
            campo(cds_Baixar, "Marcar")->setAsString(QStringLiteral("N"));
            campo(cds_Baixar, "ID_PLANO_CONTA")->setValue(valor(r, "ID_PLANO_CONTA"));
            cds_Baixar->post();
        }
        cds_Baixar->first();
        cds_Baixar->enableControls();
    }
    atualizarTotais();
    GridMarcar->fitColumns();
    dblTipoPagamento->setFocus();
}

void TfLancamentosAPagar_BaixaEmLote::FormClose()
{
    postarPendente();
    try {
        cds_Baixar->saveToFile(arquivoLista());
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Não foi possível gravar a lista da baixa em lote:\n")
                        + e.message());
    }
    TfFormBaseLancamentos::FormClose();
}

void TfLancamentosAPagar_BaixaEmLote::CalcularEncargosLote()
{
    // No charge is proposed for a payable: the user types them.
    const double saldo = campo(cds_Baixar, "Saldo")->asFloat();
    campo(cds_Baixar, "Atraso")
        ->setAsInteger(DiasEntreDatas(campo(cds_Baixar, "Vencimento")->asDate(),
                                      JvDBDateEditPagamento->date()));
    for (const char *zero : {"Juros", "Multa", "Outros", "Desconto", "TXJuros", "TXMulta",
                             "TXOutros", "TXDesconto"})
        campo(cds_Baixar, zero)->setAsFloat(0);
    campo(cds_Baixar, "Valor_Pagar")->setAsFloat(saldo);
}

void TfLancamentosAPagar_BaixaEmLote::cds_BaixarBeforePost()
{
    const auto t = TfLancamentosAReceber_BaixaEmLote::PreencherTaxasLote(
        campo(cds_Baixar, "Saldo")->asFloat(), campo(cds_Baixar, "Juros")->asFloat(),
        campo(cds_Baixar, "Multa")->asFloat(), campo(cds_Baixar, "Desconto")->asFloat());
    campo(cds_Baixar, "Valor_Pagar")
        ->setAsFloat(Format::roundHalfAway(t.valorPagar + campo(cds_Baixar, "Outros")->asFloat(), 2));
}

void TfLancamentosAPagar_BaixaEmLote::postarPendente()
{
    if (m_postando || !cds_Baixar->isEditing())
        return;
    m_postando = true;
    try {
        cds_Baixar->post();
    } catch (...) {
        m_postando = false;
        throw;
    }
    m_postando = false;
    atualizarTotais();
}

void TfLancamentosAPagar_BaixaEmLote::atualizarTotais()
{
    double soma = 0;
    const Field *pagar = campo(cds_Baixar, "Valor_Pagar");
    const int n = cds_Baixar->recordCount();
    for (int r = 0; r < n; ++r)
        soma += cds_Baixar->valueAt(r, pagar).toDouble();
    lblTotais->setText(QStringLiteral("Quantidade Registros (%1)  Total Saldo à Pagar :%2")
                           .arg(Format::formatFloat(QStringLiteral("000"), n),
                                Format::formatFloat(QStringLiteral("R$ #,##0.00"), soma)));
}

void TfLancamentosAPagar_BaixaEmLote::atualizarConta()
{
    ClientDataSet *contas = DMClient2->cdsBanco_Conta;
    const int id = DBLCBOxIDContaBancaria->currentData().toInt();
    DBTextIDBancoConta->setText(id > 0 ? QString::number(id) : QString());
    if (id <= 0 || !contas->active() || !contas->locate(QStringLiteral("ID"), id)) {
        lblBanco->clear();
        lblCorrentista->clear();
        return;
    }
    lblBanco->setText(QStringLiteral("Agência : ") + campo(contas, "AGENCIA")->asString());
    lblCorrentista->setText(campo(contas, "CORRENTISTA")->asString());
}

void TfLancamentosAPagar_BaixaEmLote::rgTipoParamClick()
{
    pBancoExtrato->setVisible(rgTipoParam->itemIndex() == 1);
}

void TfLancamentosAPagar_BaixaEmLote::GridMarcarCellClick(int row, int column)
{
    const Field *f = GridMarcar->dataModel()->fieldAt(column);
    if (!f || f->fieldName() != QLatin1String("Marcar") || row < 0
        || row >= cds_Baixar->recordCount())
        return;
    postarPendente();
    Ocupado ocupado(m_postando);
    cds_Baixar->setRecNo(row + 1);
    Field *marca = campo(cds_Baixar, "Marcar");
    cds_Baixar->edit();
    marca->setAsString(marca->asString() == QLatin1String("S") ? QStringLiteral("N")
                                                                : QStringLiteral("S"));
    cds_Baixar->post();
}

void TfLancamentosAPagar_BaixaEmLote::Acao_Marcacao(int modo)
{
    postarPendente();
    Ocupado ocupado(m_postando);
    cds_Baixar->disableControls();
    for (cds_Baixar->first(); !cds_Baixar->eof(); cds_Baixar->next()) {
        Field *marca = campo(cds_Baixar, "Marcar");
        const bool marcado = marca->asString() == QLatin1String("S");
        const bool marcar = modo == 2 ? !marcado : modo == 1;
        cds_Baixar->edit();
        marca->setAsString(marcar ? QStringLiteral("S") : QStringLiteral("N"));
        cds_Baixar->post();
    }
    cds_Baixar->first();
    cds_Baixar->enableControls();
}

void TfLancamentosAPagar_BaixaEmLote::sbMTodosClick()
{
    Acao_Marcacao(1);
}

void TfLancamentosAPagar_BaixaEmLote::sbDTodosClick()
{
    Acao_Marcacao(0);
}

void TfLancamentosAPagar_BaixaEmLote::sbInverterClick()
{
    Acao_Marcacao(2);
}

void TfLancamentosAPagar_BaixaEmLote::sbRecalcularClick()
{
    postarPendente();
    Ocupado ocupado(m_postando);
    Gauge->setRange(0, cds_Baixar->recordCount());
    Gauge->setValue(0);
    Gauge->setVisible(true);
    for (cds_Baixar->first(); !cds_Baixar->eof(); cds_Baixar->next()) {
        cds_Baixar->edit();
        CalcularEncargosLote();
        cds_Baixar->post();
        EventWait::processEventsFor(pausaRecalcularMs);
        Gauge->setValue(Gauge->value() + 1);
    }
    cds_Baixar->first();
    Gauge->setVisible(false);
    atualizarTotais();
    janelaLote(this, QStringLiteral("Recalculo efetuado com sucesso !!! "), 12);
}

void TfLancamentosAPagar_BaixaEmLote::bbGravarClick()
{
    postarPendente();
    if (dblTipoPagamento->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nO campo Tipo de Pagamento deve ser informado."));
        dblTipoPagamento->setFocus();
        abortSilently();
    }
    const bool banco = rgTipoParam->itemIndex() == 1;
    if (banco && DBLcboxPlanoConta->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nO campo Plano de Contas deve ser preenchido."));
        DBLcboxPlanoConta->setFocus();
        abortSilently();
    }
    if (banco && DBLCBOxIDContaBancaria->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nO campo Conta Bancária deve ser informado."));
        DBLCBOxIDContaBancaria->setFocus();
        abortSilently();
    }
    // A batch dated far from today needs the master password, once.
    const QDate pagamento = JvDBDateEditPagamento->date();
    if (!confirmarDataSeguranca(pagamento))
        abortSilently();
    const int conta = DBLCBOxIDContaBancaria->currentData().toInt();
    const int planoJuros = cboxPlanoConta_ReceitaFinanceira->currentData().toInt();
    const int tipoPagamento = dblTipoPagamento->currentData().toInt();
    const int planoFixo = DMClient->RetornaIDFixoPlanoConta_Conta_Pagar();

    Gauge->setRange(0, cds_Baixar->recordCount());
    Gauge->setValue(0);
    Gauge->setVisible(true);
    int baixados = 0;
    for (cds_Baixar->first(); !cds_Baixar->eof(); cds_Baixar->next()) {
        if (campo(cds_Baixar, "Marcar")->asString() == QLatin1String("S")) {
            const double saldo = campo(cds_Baixar, "Saldo")->asFloat();
            const double outros = campo(cds_Baixar, "Outros")->asFloat();
            const auto tx = TfLancamentosAReceber_BaixaEmLote::PreencherTaxasLote(
                saldo, campo(cds_Baixar, "Juros")->asFloat(), campo(cds_Baixar, "Multa")->asFloat(),
                campo(cds_Baixar, "Desconto")->asFloat());
            Titulo t;
            t.id = campo(cds_Baixar, "ID")->asInteger();
            t.idEmpresa = campo(cds_Baixar, "ID_Empresa")->asInteger();
            t.nomeFornecedor = campo(cds_Baixar, "Nome")->asString();
            t.vencimento = campo(cds_Baixar, "Vencimento")->asDate();
            t.numDocumento = campo(cds_Baixar, "Num_Documento")->asString();
            // A payable with no account of its own (from an entry invoice) takes the fixed one.
            const int plano = campo(cds_Baixar, "ID_PLANO_CONTA")->asInteger() > 0
                                  ? campo(cds_Baixar, "ID_PLANO_CONTA")->asInteger()
                                  : planoFixo;
            const QString historico =
                QStringLiteral("VENC. Nº %1 Forn: %2").arg(t.id).arg(t.nomeFornecedor);
            const QString descricao = QStringLiteral("PAGAMENTO DE CONTAS A PAGAR");
            PayableSettlement::Pagamento p;
            p.data = pagamento;
            p.idTipoPagamento = tipoPagamento;
            p.valor = Format::roundHalfAway(tx.valorPagar + outros, 2);
            p.juros = tx.juros;
            p.multa = tx.multa;
            p.desconto = tx.desconto;
            p.taxaJuros = tx.taxaJuros;
            p.taxaMulta = tx.taxaMulta;
            p.taxaDesconto = tx.taxaDesconto;
            const QString documentoJuros = t.numDocumento.left(30) + QStringLiteral(" -PARC.")
                                           + campo(cds_Baixar, "Parcelas")->asString();
            const int id = baixar(
                t, Textos{descricao, historico, descricao, historico, t.nomeFornecedor, historico},
                p, banco ? Destino::Banco : Destino::Caixa, plano,
                [&] {
                    return lancarExtratoLote(conta, plano, planoJuros, t.nomeFornecedor, historico,
                                             documentoJuros, pagamento, p.valor,
                                             tx.juros + tx.multa + outros);
                },
                false);
            // A refusal (closed cash book) or a failure ends the batch; the rows settled
            // before it stay settled.
            if (id == 0)
                break;
            ++baixados;
        }
        EventWait::processEventsFor(pausaGravarMs);
        Gauge->setValue(Gauge->value() + 1);
        QApplication::processEvents();
    }
    Gauge->setVisible(false);
    if (baixados > 0)
        janelaLote(this,
                   QStringLiteral("PROCESSO DE BAIXAR EM LOTE EFETUADO COM SUCESSO !!! \n(%1 "
                                  "Registros baixados.)")
                       .arg(baixados),
                   10);
    bConfirmar = true;
    accept();
}
