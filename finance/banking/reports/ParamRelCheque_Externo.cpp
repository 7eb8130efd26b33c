/*
 * Builds the parameter screen of the customers' cheque reports, turns its choices into SQL
 * fragments and sends the rows found to a printed layout or to the export grid. Choosing a model
 * can force the order and the date column. GerarConsultaSQL gathers the filters, has
 * montarCondicao write them as conditions and runs one of two queries in chequesData();
 * dataSetDoModelo then picks the matching dataset, so it belongs after the query and under the
 * same model. Radio groups and status combo are tied to the arrays of SQL text, captions and
 * layouts by position alone.
 */
#include "finance/banking/reports/ParamRelCheque_Externo.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "core/WaitScreenProgram.h"
#include "customers/CustomersData.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "finance/banking/cheques/ChequesData.h"
#include "finance/banking/reports/RelCheque_Externo_Dev_Pagamentos.h"
#include "finance/banking/reports/RelCheque_Externo_Lista.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace ParamRelFinanceiro;

// A code of a filter: "" for every row ("*"), otherwise the number it holds; anything else
// is no code at all and finds nothing.
QString codigo(const QString &texto)
{
    // The number is parsed and written out again, so the text that montarCondicao joins into the
    // SQL is made of digits and a sign whatever was typed: " 007 " gives "7", "*" gives "", and
    // "abc" or a number too large for 64 bits gives "-1".
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == QLatin1String("*"))
        return QString();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("-1");
}

} // namespace

TfParamRelCheque_Externo::TfParamRelCheque_Externo(QWidget *owner)
    : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelCheque_Externo"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Cheque Cliente"));
    auto *corpo = new QWidget(this);
    auto *l = new QVBoxLayout(corpo);

    auto *filtros = new QGridLayout;
    linhaCodigo(filtros, 0, corpo, QStringLiteral("Código Cliente"),
                edtCodigoCliente, "edtCodigoCliente", bbLocalizaCliente, "bbLocalizaCliente",
                LClienteDescricao, "LClienteDescricao", LabelCliente, "LabelCliente");
    linhaCodigo(filtros, 1, corpo, QStringLiteral("Código Vendedor"),
                edtCodigoVendedor, "edtCodigoVendedor", bbLocalizaVendedor, "bbLocalizaVendedor",
                LVendedorDescricao, "LVendedorDescricao", Label6, "Label6");
    // Both codes are filled by the lookups only.
    edtCodigoCliente->setEnabled(false);
    edtCodigoVendedor->setEnabled(false);
    filtros->setColumnStretch(3, 1);
    l->addLayout(filtros);

    auto *opcoes = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), corpo);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    // The position in this list is the model number used throughout: ForcaOrdemParaRelEspecifico,
    // dataSetDoModelo and the layouts table in bbVisualizarClick all index by it, and 5 and 6 are
    // tested literally. A new model goes at the end, or all of these have to shift with it.
    rgModeloRelatorio->setItems(
        {QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
         QStringLiteral("Listagem Agrupado por Vendedor"),
         QStringLiteral("Listagem Agrupado por Correntista"),
         QStringLiteral("Listagem Cobrança Vendedor"),
         QStringLiteral("Pagamento Diário Ch. Devolvido"),
         QStringLiteral("Listagem Cheques Repassados")});
    rgModeloRelatorio->setItemIndex(0);
    rgTipoData = new RadioGroup(QStringLiteral(" Escolha o parâmetro de data : "), corpo);
    rgTipoData->setObjectName(QStringLiteral("rgTipoData"));
    // Same sequence as the columns in campoData and the suffixes in textoFiltro; an item moved
    // here alone would filter by one date and print the name of another.
    rgTipoData->setItems({QStringLiteral("Dt.Vencimento"), QStringLiteral("Dt.Emissão "),
                          QStringLiteral("Dt.Cadastramento"), QStringLiteral("Dt.Repassado"),
                          QStringLiteral("Dt.Devolvido"), QStringLiteral("Dt.Depositado"),
                          QStringLiteral("Dt.Antecipado")});
    rgTipoData->setItemIndex(0);
    esquerda->addWidget(rgModeloRelatorio);
    esquerda->addWidget(rgTipoData);
    rgOrdem = new RadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), corpo);
    rgOrdem->setObjectName(QStringLiteral("rgOrdem"));
    // Same sequence as the clauses in ordemSql, and the numbers in ForcaOrdemParaRelEspecifico are
    // positions of this list.
    rgOrdem->setItems({QStringLiteral("Código Cliente( ID )"),
                       QStringLiteral("Correntista - Data de Vencimento"),
                       QStringLiteral("Cidade - Bairro - Endereço - Numero"),
                       QStringLiteral("Data  Vencimento - Correntista"),
                       QStringLiteral("Data  Emissão - Correntista- Data Vencimento"),
                       QStringLiteral("Vendedor - Data de Vencimento"),
                       QStringLiteral("Vendedor - Cidade - Data Vencimento"),
                       QStringLiteral("Data Repasse ")});
    // Position 3 is due date, then holder. The starting positions are set before the handlers are
    // connected, so rgModeloRelatorioClick does not run during construction.
    rgOrdem->setItemIndex(3);
    auto *direita = new QVBoxLayout;
    direita->addWidget(rgOrdem);
    auto *combos = new QGridLayout;
    auto combo = [&](int linha, const char *rotulo, const char *nomeRotulo, const char *nome) {
        auto *r = new QLabel(QString::fromUtf8(rotulo), corpo);
        r->setObjectName(QString::fromLatin1(nomeRotulo));
        auto *c = new QComboBox(corpo);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumWidth(260);
        combos->addWidget(r, linha, 0);
        combos->addWidget(c, linha, 1);
        return c;
    };
    cboxStatusCheque = combo(0, "Filtro por Status", "Label4", "cboxStatusCheque");
    // Same sequence as the status array in montarCondicao, where "Nenhum" at position 0 adds no
    // condition.
    cboxStatusCheque->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cheque Depositado"),
                                QStringLiteral("Cheque Antecipado"),
                                QStringLiteral("Cheque Repassado"),
                                QStringLiteral("Cheque Devolvido/Não Quitado"),
                                QStringLiteral("Cheque Devolvido/Quitado"),
                                QStringLiteral("Cheque em aberto")});
    cboxMunicipios = combo(1, "Filtro por Municipios", "Label5", "cboxMunicipios");
    cboxRegiaoVendedor = combo(2, "Filtro por Região", "Label8", "cboxRegiaoVendedor");
    direita->addLayout(combos);
    direita->addStretch();
    opcoes->addLayout(esquerda);
    opcoes->addLayout(direita);
    l->addLayout(opcoes);
    // The filters go in at position 1, after the first item the base class put in its layout. With
    // a base layout of another kind the cast gives null and the panel stays a child of the window
    // without being laid out.
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(1, corpo);

    Handlers::connect(rgModeloRelatorio, &RadioGroup::itemIndexChanged, this,
                      [this] { rgModeloRelatorioClick(); });
    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this,
                      [this] { bbLocalizaClienteClick(); });
    Handlers::connect(bbLocalizaVendedor, &QPushButton::clicked, this,
                      [this] { bbLocalizaVendedorClick(); });
    // The two labels answer to a link in their text, not to a click anywhere on them;
    // linkActivated is emitted just for the link.
    Handlers::connect(LabelCliente, &QLabel::linkActivated, this, [this] { LabelClienteClick(); });
    Handlers::connect(Label6, &QLabel::linkActivated, this, [this] { Label6Click(); });
}

void TfParamRelCheque_Externo::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    ClientDataSet *municipios = referenceLookups().cdsMunicipio;
    reabrir(municipios);
    // The combo shows name and state, such as "name-UF", which tells apart municipalities of the
    // same name. ListarCampoMunicipio is filled along with it and lets GerarConsultaSQL turn the
    // chosen position back into an ID, so combo and list must be refilled together.
    preencherCombo(cboxMunicipios, ListarCampoMunicipio, municipios, [municipios](int r) {
        return valor(municipios, r, "NOMEACENTUADO") + QLatin1Char('-') + valor(municipios, r, "UF");
    });
    ClientDataSet *regioes = customersData().cdsVendedor_Regiao;
    reabrir(regioes);
    preencherCombo(cboxRegiaoVendedor, ListarCampoRegiaoVendedor, regioes,
                   [regioes](int r) { return valor(regioes, r, "DESCRICAO"); });
}

// --- lookups ----------------------------------------------------------------------------------

void TfParamRelCheque_Externo::bbLocalizaClienteClick()
{
    // The code box is disabled for typing, so this lookup and the "for all" link in
    // LabelClienteClick are the ways the screen offers to change it.
    localizarCliente(this, edtCodigoCliente, LClienteDescricao);
}

void TfParamRelCheque_Externo::bbLocalizaVendedorClick()
{
    localizarVendedor(this, edtCodigoVendedor, LVendedorDescricao);
}

void TfParamRelCheque_Externo::LabelClienteClick()
{
    paraTodos(edtCodigoCliente, LClienteDescricao);
}

void TfParamRelCheque_Externo::Label6Click()
{
    paraTodos(edtCodigoVendedor, LVendedorDescricao);
}

// --- models, order and query ------------------------------------------------------------------

void TfParamRelCheque_Externo::rgModeloRelatorioClick()
{
    // The order is forced first, then the date. A date position set here for model 5 or 6 is not
    // put back when another model is chosen: the group shows again with that position still
    // selected.
    ForcaOrdemParaRelEspecifico();
    const int m = rgModeloRelatorio->itemIndex();
    // Model 5 is hidden from the date choice because GerarConsultaSQL gives its query a fixed
    // column, the payment date, whatever rgTipoData holds.
    rgTipoData->setVisible(m != 5);
    if (m == 5)
        rgTipoData->setItemIndex(4);
    // The cheques passed on start with the date of passing on (3) and the order by that date (7).
    // The date group stays visible for this model, so the user can still pick another date.
    if (m == 6) {
        rgTipoData->setItemIndex(3);
        rgOrdem->setItemIndex(7);
    }
}

void TfParamRelCheque_Externo::ForcaOrdemParaRelEspecifico()
{
    // One entry per model, each a position of rgOrdem: model 2, grouped by seller, takes 5
    // (seller, due date); model 3, by holder, takes 1; model 4 takes 6 (seller, city, due date);
    // model 6 takes 7. Those orders bring the rows of one seller or holder together. Models 0, 1
    // and 5 have -1, which names no position.
    forcarOrdem(rgOrdem, rgModeloRelatorio->itemIndex(), {-1, -1, 5, 1, 6, -1, 7});
}

QString TfParamRelCheque_Externo::montarCondicao(const Filtros &f)
{
    // Indexed by the position in cboxStatusCheque. Positions 4 and 5 are both returned cheques,
    // parted by CHEXDEV.QUITADO. Position 6, the open cheque, asks that none of the four flags be
    // 'S'; by SQL's rules a null flag does not satisfy <> 'S', so such a row is not matched.
    static const char *const status[] = {
        "",
        " and CHEX.CH_DEPOSITADO = 'S' ",
        " and CHEX.CH_ANTECIPADO = 'S' ",
        " and CHEX.CH_REPASSADO = 'S' ",
        " and CHEX.CH_DEVOLVIDO = 'S' and CHEXDEV.QUITADO = 'N'",
        " and CHEX.CH_DEVOLVIDO = 'S' and CHEXDEV.QUITADO = 'S' ",
        " and CHEX.CH_DEPOSITADO <> 'S' and CHEX.CH_ANTECIPADO <> 'S' and CHEX.CH_REPASSADO <> 'S' "
        "and CHEX.CH_DEVOLVIDO <> 'S' ",
    };
    // Each piece starts with " and", so the result can only be appended to a where clause that
    // already has a condition. The company is put in unconditionally. Company 3, customer "12" and
    // status 1 give: and CHEX.ID_EMPRESA = 3 and CLI.ID = 12 and CHEX.CH_DEPOSITADO = 'S'.
    QString w = QStringLiteral(" ") + QStringLiteral(" and CHEX.ID_EMPRESA = %1").arg(f.empresa);
    if (const QString c = codigo(f.cliente); !c.isEmpty())
        w += QStringLiteral(" and CLI.ID = ") + c;
    if (const QString c = codigo(f.vendedor); !c.isEmpty())
        w += QStringLiteral(" and V.ID = ") + c;
    // The range test also covers -1, the index of a combo with nothing selected; like position 0
    // it adds no condition.
    if (f.status > 0 && f.status < int(std::size(status)))
        w += QString::fromLatin1(status[f.status]);
    if (f.municipio > 0)
        w += QStringLiteral(" and CLI.ID_MUNICIPIO = %1").arg(f.municipio);
    // An empty list must be left out, since "in()" is not valid SQL. A municipality and a region
    // chosen together both apply, so the municipality has to be one of the region's to find rows.
    if (!f.cidadesRegiao.isEmpty())
        w += QStringLiteral(" and CLI.ID_MUNICIPIO in(") + f.cidadesRegiao + QLatin1Char(')');
    return w;
}

QString TfParamRelCheque_Externo::ordemSql(int ordem)
{
    // By column names: the query's column positions move whenever the cheque table grows.
    static const char *const ordens[] = {
        " Order by CHEX.ID_CLIENTE ",
        " Order by CHEX.CORRENTISTA, CHEX.VENCIMENTO ",
        " Order by M.NOMEACENTUADO, CLI.BAIRRO, CLI.ENDERECO, CLI.ENDERECONUM ",
        " Order by CHEX.VENCIMENTO, CHEX.CORRENTISTA ",
        " Order by CHEX.EMISSAO, CHEX.CORRENTISTA, CHEX.VENCIMENTO ",
        " Order by V.NOME, CHEX.VENCIMENTO ",
        " Order by V.NOME, M.NOMEACENTUADO, CHEX.VENCIMENTO ",
        " Order by CHEXREP.DATA_REPASSE, V.NOME, M.NOMEACENTUADO, CHEX.VENCIMENTO ",
    };
    // The bound keeps the index inside the eight clauses: -1, no item selected, becomes 0 and
    // orders by customer ID.
    return QString::fromLatin1(ordens[qBound(0, ordem, 7)]);
}

QString TfParamRelCheque_Externo::campoData(int tipoData)
{
    // The first three dates are columns of the cheque itself (CHEX); the other four come from the
    // records of what happened to it, each under its own alias. The cheque query must therefore
    // keep these aliases: position 5, for instance, is read from CHEXDEP.
    static const char *const campos[] = {"CHEX.VENCIMENTO",        "CHEX.EMISSAO",
                                         "CHEX.DTCADASTRO",        "CHEXREP.data_repasse",
                                         "CHEXDEV.data_devolucao", "CHEXDEP.DATA_DEPOSITO",
                                         "CHEXANT.DATA_ANTECIPADO"};
    return QString::fromLatin1(campos[qBound(0, tipoData, 6)]);
}

void TfParamRelCheque_Externo::GerarConsultaSQL()
{
    Filtros f;
    // The company comes from the session and not from the screen, so a report covers the company
    // the user is working in.
    f.empresa = clientSession().idEmpresa_DM;
    f.cliente = edtCodigoCliente->text();
    f.vendedor = edtCodigoVendedor->text();
    f.status = cboxStatusCheque->currentIndex();
    // The combo position is translated through the list filled in FormShow; an ID of 0 leaves the
    // filter out.
    f.municipio = idDaPosicao(ListarCampoMunicipio, cboxMunicipios->currentIndex());
    // The region is not a column of the condition: it is expanded into the IDs of its
    // municipalities, which montarCondicao puts in an "in" list. Region 0 skips the lookup and
    // leaves the text empty.
    if (const int regiao = idDaPosicao(ListarCampoRegiaoVendedor, cboxRegiaoVendedor->currentIndex()))
        f.cidadesRegiao = customersData().RetornaIDCidadesRegiao(regiao, f.empresa);
    const QString condicao = montarCondicao(f);
    // The payments have their own query and dataset, filter on the payment date and carry a fixed
    // order, so neither rgTipoData nor rgOrdem has a say in the rows. The return keeps the general
    // cheque query from running as well.
    if (rgModeloRelatorio->itemIndex() == 5) {
        rgTipoData->setItemIndex(4);
        chequesData().SelecionarCheque_Externo_Periodo_Pagto(
            QStringLiteral("CHEXDEVPG.DT_PAGAMENTO"), dtpInicio->date(), dtpFim->date(), condicao,
            QStringLiteral(" Order by CHEXDEVPG.DT_PAGAMENTO, CHEX.CORRENTISTA, CHEX.VENCIMENTO "));
        return;
    }
    chequesData().SelecionarCheque_Externo_Periodo(campoData(rgTipoData->itemIndex()),
                                                   dtpInicio->date(), dtpFim->date(), condicao,
                                                   ordemSql(rgOrdem->itemIndex()));
}

ClientDataSet *TfParamRelCheque_Externo::dataSetDoModelo() const
{
    // The test has to stay the same as the one in GerarConsultaSQL; if they differed, the screen
    // would read a dataset that the last query did not fill.
    return rgModeloRelatorio->itemIndex() == 5 ? chequesData().cdsConsulta_Cheque_Ext_Pagto
                                               : chequesData().cdsConsulta_Cheque_Externo;
}

QString TfParamRelCheque_Externo::textoFiltro() const
{
    // Each suffix closes the parenthesis opened at the start of the text, so one must be appended
    // in each case; the bound sees to that even when no date is selected.
    static const char *const sufixos[] = {
        " -- por Data Vencimento)",  " -- por Data Emissão)",   " -- por Data Cadastramento)",
        " -- por Data Repassado)",   " -- por Data Devolvido)", " -- por Data Depositado)",
        " -- por Data Antecipado)"};
    return QStringLiteral("( Filtro por Status = ") + aspas(cboxStatusCheque->currentText())
           + QStringLiteral(" -- Filtro por Municipio = ") + aspas(cboxMunicipios->currentText())
           + QStringLiteral(" -- por Região = ") + aspas(cboxRegiaoVendedor->currentText())
           + QLatin1Char(' ') + QString::fromUtf8(sufixos[qBound(0, rgTipoData->itemIndex(), 6)]);
}

QString TfParamRelCheque_Externo::textoPeriodo() const
{
    return periodoTexto(dtpInicio->date(), dtpFim->date(), QStringLiteral("Período :"));
}

// --- preview and export -----------------------------------------------------------------------

void TfParamRelCheque_Externo::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    // The order is forced again because the user may have changed rgOrdem after choosing the
    // model, and a grouped layout needs its rows in the order of its group.
    ForcaOrdemParaRelEspecifico();
    ParamRelFinanceiro::consultarComEspera([this] { GerarConsultaSQL(); });
    // The captions are built after the query because GerarConsultaSQL may itself move rgTipoData,
    // which textoFiltro reads.
    const QString filtro = textoFiltro();
    const QString periodo = textoPeriodo();
    ClientDataSet *ds = dataSetDoModelo();
    // Nothing further down tests for an empty dataset, so abortSilently has to leave the handler
    // here.
    if (vazio(ds)) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção... \nNenhum registro a ser visualizado."));
        abortSilently();
    }
    // A returned cheque paid several times in the period counts once per payment.
    const EstatisticaPrazo::Somas somas = EstatisticaPrazo::somar(ds);
    const int m = rgModeloRelatorio->itemIndex();
    if (m == 5) {
        // The report is a local object and ends with this block, so it depends on the modal
        // preview to hold the handler until the window is closed.
        TfRelCheque_Externo_Dev_Pagamentos rel(this);
        rel.setDataSet(ds);
        rel.rlMensagemDetalhada->Caption = filtro;
        rel.rlPeriodo->Caption = periodo;
        EstatisticaPrazo::preencher(rel.prazos, somas);
        rel.PreviewModal(this);
        return;
    }
    TfRelCheque_Externo_Lista rel(this);
    rel.setDataSetLista(ds);
    struct Layout
    {
        Report::Definition *relatorio;
        Report::Label *mensagem, *periodo;
        const TfRelCheque_Externo_Lista::Prazos *prazos;
    };
    // One row per model, in the order of rgModeloRelatorio: model 3 takes the layout by holder
    // with its own message, period and term labels. Row 5 is null because that model has returned
    // above, but it must stay so that model 6 finds its own row. The pointers lead into rel and
    // are good only while it lives.
    const Layout layouts[] = {
        {&rel.RLReport, rel.rlMensagem, rel.rlPeriodoSimples, &rel.prazosSimples},
        {&rel.RLReportDetalhada, rel.rlMensagemDetalhada, rel.rlPeriodoDetalhe, &rel.prazosDetalhe},
        {&rel.RLReportAgrupadoVendedor, rel.rlMensagemVendedor, rel.rlPeriodoAgrupadoVendedor,
         &rel.prazosVendedor},
        {&rel.RLReportAgrupadoCorrentista, rel.rlMensagemCorrentista,
         rel.rlPeriodoAgrupadoCorrentista, &rel.prazosCorrentista},
        {&rel.RLReportAgrupadoVendedorCidade, rel.rlMensagemVendedorCidade,
         rel.rlPeriodoAgrupadoVendedorCidade, &rel.prazosVendedorCidade},
        {nullptr, nullptr, nullptr, nullptr},
        {&rel.RLReportRepassado, rel.rlMensagemRepassado, rel.rlPeriodoRepassado,
         &rel.prazosRepassado},
    };
    const Layout &l = layouts[qBound(0, m, 6)];
    // Guards the null row before its labels are dereferenced.
    if (!l.relatorio)
        return;
    l.mensagem->Caption = filtro;
    l.periodo->Caption = periodo;
    // The sums were taken over the whole dataset, so they are the same whichever layout is chosen;
    // only the labels that receive them differ.
    EstatisticaPrazo::preencher(*l.prazos, somas);
    previewReport(*l.relatorio, this);
}

void TfParamRelCheque_Externo::bbGradeExportacaoClick()
{
    // The export shows any period as it stands: an inverted one simply finds nothing.
    GerarConsultaSQL();
    // Unlike the preview, this path neither forces the order again nor stops at an empty result:
    // the grid opens with whatever the query left.
    showGradeExportacaoOffice(dataSetDoModelo(), this);
}

// The initializer does the registering while the program loads; the constant exists to make that
// call happen.
static const bool registeredTfParamRelCheque_Externo = ScreenRegistry::add<TfParamRelCheque_Externo>();
