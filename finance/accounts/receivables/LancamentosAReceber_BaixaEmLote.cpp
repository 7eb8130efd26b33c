#include "finance/accounts/receivables/LancamentosAReceber_BaixaEmLote.h"

#include "core/Mensagem.h"
#include "core/Utilities.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "finance/accounts/receivables/ReceivableCharges.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/UserDataFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

using namespace ReceivableSettlement;

namespace {

Field *campo(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome));
}

// The batch's result window.
void janelaLote(QWidget *owner, const QString &texto, double tamanho, bool atencao)
{
    Messages::bringApplicationToFront();
    TfrmMensagem janela(owner);
    QFont f = janela.lblMensagem->font();
    f.setPointSizeF(tamanho);
    janela.lblMensagem->setFont(f);
    janela.lblMensagem->setText(texto);
    janela.sLabelVias->setText(QStringLiteral("Korva - Brenta-Loteamento"));
    janela.sLabel009Mens->setText(QStringLiteral("Modulo - Baixar em Lote"));
    janela.ImageAtencao->setVisible(atencao);
    janela.ImageInformacao->setVisible(!atencao);
    janela.BBOK->setVisible(true);
    ModalRunner::exec(&janela);
}

// Holds a flag for the length of a scope: rows the code itself edits are posted by the code,
// not by the grid's change notice.
struct Ocupado
{
    explicit Ocupado(bool &flag) : m_flag(flag), m_antes(flag) { m_flag = true; }
    ~Ocupado() { m_flag = m_antes; }
    bool &m_flag;
    bool m_antes;
};

} // namespace

TfLancamentosAReceber_BaixaEmLote::TfLancamentosAReceber_BaixaEmLote(QWidget *owner)
    : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fLancamentosAReceber_BaixaEmLote"));
    setWindowTitle(QStringLiteral("Baixa em Lote"));
    bPagar_Baixar = true;
    bbGravar->setText(QStringLiteral("&Baixar Selecionados"));
    LMensagem->setText(QStringLiteral("Baixar Contas a Receber em Lote"));

    cds_Baixar = new ClientDataSet(QStringLiteral("cds_Baixar"), this);
    cds_Baixar->declareFields(QStringLiteral(
        "ID integer req; ID_Empresa integer req; Nome string(60); Vencimento date; "
        "Emissao date; Num_Documento string(30); Parcelas string(20); "
        "Valor_Parcela float fmt(#,##0.00); Saldo float fmt(#,##0.00); "
        "Juros float fmt(#,##0.00); Multa float fmt(#,##0.00); Outros float fmt(#,##0.00); "
        "Desconto float fmt(#,##0.00); TXJuros float fmt(0.0000); TXMulta float fmt(0.0000); "
        "TXOutros float fmt(0.0000); TXDesconto float fmt(0.0000); "
        "Valor_Pagar float fmt(#,##0.00); Marcar string(10); Atraso integer fmt(000); "
        "Num_Nota integer"));
    cds_Baixar->createDataSet();
    const std::pair<const char *, const char *> rotulos[] = {
        {"Nome", "Nome do Cliente"}, {"Emissao", "Emissão"}, {"Num_Documento", "Documento"},
        {"Valor_Parcela", "Valor Parcela"}, {"Saldo", "Saldo Restante"},
        {"Valor_Pagar", "Valor à Receber"},
    };
    for (const auto &[nome, rotulo] : rotulos)
        campo(cds_Baixar, nome)->setDisplayLabel(QString::fromUtf8(rotulo));
    // Only the charges are typed in the grid; the mark is toggled by a click.
    for (Field *f : cds_Baixar->fields()) {
        const QString n = f->fieldName();
        f->setReadOnly(n != QLatin1String("Juros") && n != QLatin1String("Multa")
                       && n != QLatin1String("Desconto"));
    }
    cds_Baixar->beforePost = [this](ClientDataSet &) { cds_BaixarBeforePost(); };

    auto *corpo = new QWidget(this);
    auto *layout = new QVBoxLayout(corpo);
    auto *topo = new QHBoxLayout;
    auto *campos = new QGridLayout;
    edtDataRecebimento = new QDateEdit(corpo);
    edtDataRecebimento->setObjectName(QStringLiteral("edtDataRecebimento"));
    edtDataRecebimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDataRecebimento->setCalendarPopup(true);
    dblTipoRecebimento = new QComboBox(corpo);
    dblTipoRecebimento->setObjectName(QStringLiteral("dblTipoRecebimento"));
    dblTipoRecebimento->setMinimumWidth(200);
    campos->addWidget(new QLabel(QStringLiteral("Data do Recebimento"), corpo), 0, 0);
    campos->addWidget(edtDataRecebimento, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Tipo de Recebimento"), corpo), 1, 0);
    campos->addWidget(dblTipoRecebimento, 1, 1);
    lblCarencia = new QLabel(corpo);
    lblCarencia->setObjectName(QStringLiteral("lblCarencia"));
    campos->addWidget(lblCarencia, 2, 0, 1, 2);
    topo->addLayout(campos);
    rgTipoParam = new RadioGroup(QStringLiteral("  Escolher onde lançar : "), corpo);
    rgTipoParam->setObjectName(QStringLiteral("rgTipoParam"));
    rgTipoParam->setItems({QStringLiteral("Lançar no Caixa Tesouraria"),
                           QStringLiteral("Lançar no Movimento Bancário")});
    rgTipoParam->setItemIndex(0);
    topo->addWidget(rgTipoParam);

    pnlBanco = new QFrame(corpo);
    pnlBanco->setObjectName(QStringLiteral("pnlBanco"));
    pnlBanco->setFrameShape(QFrame::StyledPanel);
    auto *banco = new QGridLayout(pnlBanco);
    DBLCBOxIDContaBancaria = new QComboBox(pnlBanco);
    DBLCBOxIDContaBancaria->setObjectName(QStringLiteral("DBLCBOxIDContaBancaria"));
    DBLCBOxIDContaBancaria->setMinimumWidth(120);
    lblBanco = new QLabel(pnlBanco);
    lblBanco->setObjectName(QStringLiteral("lblBanco"));
    lblCorrentista = new QLabel(pnlBanco);
    lblCorrentista->setObjectName(QStringLiteral("lblCorrentista"));
    dblPlanoConta = new QComboBox(pnlBanco);
    dblPlanoConta->setObjectName(QStringLiteral("dblPlanoConta"));
    dblPlanoConta->setMinimumWidth(200);
    cboxPlanoJuros = new QComboBox(pnlBanco);
    cboxPlanoJuros->setObjectName(QStringLiteral("cboxPlanoJuros"));
    cboxPlanoJuros->setMinimumWidth(200);
    banco->addWidget(new QLabel(QStringLiteral("Nº da Conta Bancária"), pnlBanco), 0, 0);
    banco->addWidget(DBLCBOxIDContaBancaria, 0, 1);
    banco->addWidget(lblBanco, 0, 2);
    banco->addWidget(lblCorrentista, 0, 3);
    banco->addWidget(new QLabel(QStringLiteral("Plano de Contas para o Lançamento Bancário"),
                                pnlBanco),
                     1, 0);
    banco->addWidget(dblPlanoConta, 1, 1, 1, 3);
    banco->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding), 0, 4);
    banco->addWidget(
        new QLabel(QStringLiteral("Plano de Contas para o Lançamento Juros/Receita Financeira "),
                   pnlBanco),
        2, 0);
    banco->addWidget(cboxPlanoJuros, 2, 1, 1, 3);
    banco->setColumnStretch(4, 1);
    topo->addStretch(1);
    layout->addLayout(topo);
    layout->addWidget(pnlBanco);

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
         QStringLiteral("Vencimento"), QStringLiteral("Atraso"), QStringLiteral("Parcelas"),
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
    // A charge typed in the grid is posted at once, which recomputes the amount to pay.
    connect(GridMarcar->dataModel(), &QAbstractItemModel::dataChanged, this,
            [this] { Handlers::run([this] { postarPendente(); }); });
    connect(DBLCBOxIDContaBancaria, &QComboBox::currentIndexChanged, this,
            [this] { atualizarConta(); });
    rgTipoParamClick();
}

TfLancamentosAReceber_BaixaEmLote::~TfLancamentosAReceber_BaixaEmLote() = default;

QString TfLancamentosAReceber_BaixaEmLote::arquivoLista()
{
    return UserDataFolder::filePath(QStringLiteral("BaixarEmLote.xml"));
}

TfLancamentosAReceber_BaixaEmLote::Taxas
TfLancamentosAReceber_BaixaEmLote::PreencherTaxasLote(double saldo, double juros, double multa,
                                                      double desconto)
{
    Taxas t;
    t.juros = Format::roundHalfAway(juros, 2);
    t.multa = Format::roundHalfAway(multa, 2);
    t.desconto = Format::roundHalfAway(desconto, 2);
    t.valorPagar = Format::roundHalfAway(saldo + t.juros + t.multa - t.desconto, 2);
    t.taxaJuros = ReceivableCharges::taxaDoValor(t.juros, saldo);
    t.taxaMulta = ReceivableCharges::taxaDoValor(t.multa, saldo);
    t.taxaDesconto = ReceivableCharges::taxaDoValor(t.desconto, saldo);
    return t;
}

void TfLancamentosAReceber_BaixaEmLote::FormShow()
{
    QFile::remove(arquivoLista());
    const int empresa = DMClient->idEmpresa_DM;
    edtDataRecebimento->setDate(DMClient2->agora().date());
    DMClient->SelecionaConfig_Gerais_Empresa(empresa);
    const ReceivableCharges::Settings cfg = configuracoes();
    lblCarencia->setText(QStringLiteral("Dias de Carência : %1").arg(cfg.diasCarencia));

    ClientDataSet *tipos = DMClient->cdsTipoPagamento;
    if (tipos->active())
        tipos->close();
    tipos->open();
    dblTipoRecebimento->clear();
    for (tipos->first(); !tipos->eof(); tipos->next())
        dblTipoRecebimento->addItem(campo(tipos, "DESCRICAO")->asString(),
                                    campo(tipos, "ID")->asInteger());
    dblTipoRecebimento->setCurrentIndex(-1);

    DMClient2->SelecionarContaBancaria(QStringLiteral(" and ID_EMPRESA=%1").arg(empresa));
    ClientDataSet *contas = DMClient2->cdsBanco_Conta;
    DBLCBOxIDContaBancaria->clear();
    for (contas->first(); !contas->eof(); contas->next())
        DBLCBOxIDContaBancaria->addItem(campo(contas, "NUM_CONTA")->asString(),
                                        campo(contas, "ID")->asInteger());
    DBLCBOxIDContaBancaria->setCurrentIndex(-1);

    DMClient2->SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and SINAL <> '-' and SINAL <> 'n' and ID_EMPRESA = %1").arg(empresa),
        QString());
    ClientDataSet *planos = DMClient2->cdsPlano_Conta;
    dblPlanoConta->clear();
    cboxPlanoJuros->clear();
    for (planos->first(); !planos->eof(); planos->next()) {
        const QString descricao = campo(planos, "DESCRICAO")->asString();
        const int id = campo(planos, "ID")->asInteger();
        dblPlanoConta->addItem(descricao, id);
        cboxPlanoJuros->addItem(descricao, id);
    }
    const int fixa =
        campo(DMClient->cdsConfiguracoesGerais, "CONTA_RECEBER_ID_PLANO_CONTA")->asInteger();
    dblPlanoConta->setCurrentIndex(dblPlanoConta->findData(fixa));
    cboxPlanoJuros->setCurrentIndex(cboxPlanoJuros->count() > 0 ? 0 : -1);

    // One row for every listed receivable that still has a balance.
    Ocupado ocupado(m_postando);
    cds_Baixar->emptyDataSet();
    m_tipoLancamento.clear();
    ClientDataSet *lista = DMClient2->cdsConsulta_A_Receber;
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
            campo(cds_Baixar, "Nome")->setAsString(valor(r, "NOME").toString().left(60));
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
            campo(cds_Baixar, "Num_Nota")->setValue(valor(r, "NUM_NOTA"));
            cds_Baixar->post();
            m_tipoLancamento.insert(valor(r, "ID").toInt(), valor(r, "TIPO_LANCAMENTO").toString());
        }
        cds_Baixar->first();
        cds_Baixar->enableControls();
    }
    atualizarTotais();
    GridMarcar->fitColumns();
    dblTipoRecebimento->setFocus();
}

void TfLancamentosAReceber_BaixaEmLote::FormClose()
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

void TfLancamentosAReceber_BaixaEmLote::CalcularEncargosLote()
{
    const double saldo = campo(cds_Baixar, "Saldo")->asFloat();
    const QDate vencimento = campo(cds_Baixar, "Vencimento")->asDate();
    const QDate recebimento = edtDataRecebimento->date();
    const ReceivableCharges::Proposal p =
        ReceivableCharges::propor(saldo, vencimento, recebimento, configuracoes());
    campo(cds_Baixar, "Atraso")->setAsInteger(DiasEntreDatas(vencimento, recebimento));
    campo(cds_Baixar, "Juros")->setAsFloat(p.juros);
    campo(cds_Baixar, "Multa")->setAsFloat(p.multa);
    campo(cds_Baixar, "Outros")->setAsFloat(0);
    campo(cds_Baixar, "Desconto")->setAsFloat(p.desconto);
    campo(cds_Baixar, "TXJuros")->setAsFloat(0);
    campo(cds_Baixar, "TXMulta")->setAsFloat(p.taxaMulta);
    campo(cds_Baixar, "TXOutros")->setAsFloat(0);
    campo(cds_Baixar, "TXDesconto")->setAsFloat(0);
    campo(cds_Baixar, "Valor_Pagar")
        ->setAsFloat(saldo + p.juros + p.multa - p.desconto);
}

void TfLancamentosAReceber_BaixaEmLote::cds_BaixarBeforePost()
{
    const Taxas t = PreencherTaxasLote(campo(cds_Baixar, "Saldo")->asFloat(),
                                       campo(cds_Baixar, "Juros")->asFloat(),
                                       campo(cds_Baixar, "Multa")->asFloat(),
                                       campo(cds_Baixar, "Desconto")->asFloat());
    campo(cds_Baixar, "Valor_Pagar")->setAsFloat(t.valorPagar);
}

void TfLancamentosAReceber_BaixaEmLote::postarPendente()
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

void TfLancamentosAReceber_BaixaEmLote::atualizarTotais()
{
    double soma = 0;
    const Field *pagar = campo(cds_Baixar, "Valor_Pagar");
    const int n = cds_Baixar->recordCount();
    for (int r = 0; r < n; ++r)
        soma += cds_Baixar->valueAt(r, pagar).toDouble();
    lblTotais->setText(QStringLiteral("Quantidade Registros (%1)  Total Saldo à Receber :%2")
                           .arg(Format::formatFloat(QStringLiteral("000"), n),
                                Format::formatFloat(QStringLiteral("R$ #,##0.00"), soma)));
}

void TfLancamentosAReceber_BaixaEmLote::atualizarConta()
{
    ClientDataSet *contas = DMClient2->cdsBanco_Conta;
    const int id = DBLCBOxIDContaBancaria->currentData().toInt();
    if (id <= 0 || !contas->active() || !contas->locate(QStringLiteral("ID"), id)) {
        lblBanco->clear();
        lblCorrentista->clear();
        return;
    }
    lblBanco->setText(QStringLiteral("Agência : ") + campo(contas, "AGENCIA")->asString());
    lblCorrentista->setText(campo(contas, "CORRENTISTA")->asString());
}

void TfLancamentosAReceber_BaixaEmLote::rgTipoParamClick()
{
    pnlBanco->setVisible(rgTipoParam->itemIndex() == 1);
}

// --- marking --------------------------------------------------------------------------------

void TfLancamentosAReceber_BaixaEmLote::GridMarcarCellClick(int row, int column)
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

void TfLancamentosAReceber_BaixaEmLote::Acao_Marcacao(int modo)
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

void TfLancamentosAReceber_BaixaEmLote::MarcarDesmarcarTodos(bool marcar)
{
    Acao_Marcacao(marcar ? 1 : 0);
}

void TfLancamentosAReceber_BaixaEmLote::MarcarDesmarcarInverter()
{
    Acao_Marcacao(2);
}

void TfLancamentosAReceber_BaixaEmLote::sbMTodosClick()
{
    MarcarDesmarcarTodos(true);
}

void TfLancamentosAReceber_BaixaEmLote::sbDTodosClick()
{
    MarcarDesmarcarTodos(false);
}

void TfLancamentosAReceber_BaixaEmLote::sbInverterClick()
{
    MarcarDesmarcarInverter();
}

// --- recalculation and saving ---------------------------------------------------------------

void TfLancamentosAReceber_BaixaEmLote::sbRecalcularClick()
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
    janelaLote(this, QStringLiteral("Recalculo efetuado com sucesso !!! "), 12, false);
}

void TfLancamentosAReceber_BaixaEmLote::bbGravarClick()
{
    postarPendente();
    if (dblTipoRecebimento->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nO campo Tipo de Pagamento deve ser informado."));
        dblTipoRecebimento->setFocus();
        abortSilently();
    }
    const bool banco = rgTipoParam->itemIndex() == 1;
    if (banco && dblPlanoConta->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nO campo Plano de Contas deve ser preenchido."));
        dblPlanoConta->setFocus();
        abortSilently();
    }
    if (banco && DBLCBOxIDContaBancaria->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nO campo Conta Bancária deve ser informado."));
        DBLCBOxIDContaBancaria->setFocus();
        abortSilently();
    }
    const QDate recebimento = edtDataRecebimento->date();
    if (!confirmarDataSeguranca(recebimento, true))
        abortSilently();
    const int plano = DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
    const int conta = DBLCBOxIDContaBancaria->currentData().toInt();
    const int planoJuros = cboxPlanoJuros->currentData().toInt();
    const int tipoPagamento = dblTipoRecebimento->currentData().toInt();

    Gauge->setRange(0, cds_Baixar->recordCount());
    Gauge->setValue(0);
    Gauge->setVisible(true);
    int baixados = 0;
    for (cds_Baixar->first(); !cds_Baixar->eof(); cds_Baixar->next()) {
        if (campo(cds_Baixar, "Marcar")->asString() == QLatin1String("S")) {
            const double saldo = campo(cds_Baixar, "Saldo")->asFloat();
            const Taxas tx = PreencherTaxasLote(saldo, campo(cds_Baixar, "Juros")->asFloat(),
                                                campo(cds_Baixar, "Multa")->asFloat(),
                                                campo(cds_Baixar, "Desconto")->asFloat());
            const double outros = campo(cds_Baixar, "Outros")->asFloat();
            Titulo t;
            t.id = campo(cds_Baixar, "ID")->asInteger();
            t.idEmpresa = campo(cds_Baixar, "ID_Empresa")->asInteger();
            t.nomeCliente = campo(cds_Baixar, "Nome")->asString();
            t.vencimento = campo(cds_Baixar, "Vencimento")->asDate();
            t.numDocumento = campo(cds_Baixar, "Num_Documento")->asString();
            t.numNota = campo(cds_Baixar, "Num_Nota")->asInteger();
            t.tipoLancamento = m_tipoLancamento.value(t.id, QStringLiteral("M"));
            const QString documento = t.numDocumento + QStringLiteral(" -PARC.")
                                      + campo(cds_Baixar, "Parcelas")->asString();
            const QString descricao = t.nomeCliente.left(50);
            ReceivableSettlement::Pagamento p;
            p.data = recebimento;
            p.idTipoPagamento = tipoPagamento;
            p.valor = tx.valorPagar;
            p.juros = tx.juros;
            p.multa = tx.multa;
            p.desconto = tx.desconto;
            p.taxaJuros = tx.taxaJuros;
            p.taxaMulta = tx.taxaMulta;
            p.taxaDesconto = tx.taxaDesconto;
            const int id = baixar(
                t, Textos{descricao, documento, descricao, documento}, p,
                banco ? Destino::Banco : Destino::Caixa, plano, [&] {
                    return lancarExtratoLote(conta, plano, planoJuros, t.nomeCliente, documento,
                                             recebimento, tx.valorPagar, tx.juros, tx.multa,
                                             outros);
                });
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
                   10, true);
    bConfirmar = true;
    accept();
}
