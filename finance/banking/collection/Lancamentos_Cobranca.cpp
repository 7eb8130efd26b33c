/*
 * Lists the receivables of the current company, lets the user mark rows and links the marked ones
 * to a collector or removes their link. The marks live in the xCheck field of one shared dataset,
 * which the grid, the totals, the link steps and the report all read. A search runs in a fixed
 * order: Pesquisar replaces the rows, MarcarVinculados marks those already linked, and
 * CalcularRegistrosTela sums what is listed. The link and unlink steps read the marks before that
 * sequence runs again, because the reload replaces the rows that carry them.
 */
#include "finance/banking/collection/Lancamentos_Cobranca.h"
#include "core/ScreenRights.h"

#include "core/FormSession.h"
#include "core/ScreenRegistry.h"
#include "data/DMClient2.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/collection/RelLancamentosAReceberCobranca.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Walking this dataset moves the row that the grid shows as current, which is why the loops below
// go back to the first row when they end.
ClientDataSet *lista()
{
    return bankingData().cdsContas_Cobranca;
}

Field *campoCobranca(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome));
}

// The field search: the list's captions, the columns they compare, the fields of the listed
// rows that show them and their kinds.
struct CampoDaLista
{
    const char *nome;
    // The prefixes C, V and LAR are table aliases and must match those used by the queries in
    // bankingData().
    const char *coluna;
    const char *campo;
    // Entries that leave this out compare as text, as NUM_DOCUMENTO does; the client ID and
    // NUM_NOTA ask for a numeric comparison.
    SearchCondition::Kind tipo = SearchCondition::Kind::Text;
};
const CampoDaLista kCampos[] = {
    {"Nome do Cliente", "C.NOME", "NOME"},
    {"Nome do Vendedor(a)", "V.NOME", "NOMEVENDEDOR"},
    {"ID do Cliente", "LAR.ID_CLIENTE", "ID_CLIENTE", SearchCondition::Kind::Number},
    {"CPF do Cliente", "C.CPF", "CPF"},
    {"CNPJ do Cliente", "C.CNPJ", "CNPJ"},
    {"ID do Cupom", "LAR.NUM_NOTA", "NUM_NOTA", SearchCondition::Kind::Number},
    {"Número do Documento", "LAR.NUM_DOCUMENTO", "NUM_DOCUMENTO"},
};

// Open balance as an SQL expression. With VALOR 100, fine 2, interest 1, other 0, fees 10,
// discount 5 and paid 50 it gives 58. The blanks at both ends let it be joined straight after "
// and" and before "> 0".
const char *const kSaldo = " (LAR.VALOR + LAR.TOTAL_MULTA + LAR.TOTAL_JUROS + LAR.TOTAL_OUTROS "
                           "+ LAR.TOTAL_HONORARIOS - LAR.TOTAL_DESCONTO - LAR.TOTAL_PAGO) ";

// Tells whether the current row is still open; zero and negative balances count as settled.
// Marking by click or button, linking and unlinking all skip rows that fail this test.
bool comSaldo(ClientDataSet *ds)
{
    return campoCobranca(ds, "xSaldoAPagar")->asFloat() > 0;
}

bool marcado(ClientDataSet *ds)
{
    return campoCobranca(ds, "xCheck")->asString() == QLatin1String("S");
}

// Edit and post enclose the change of a single row, so a loop can move on with next() without
// leaving a row half edited.
void marcarLinha(ClientDataSet *ds, bool sim)
{
    ds->edit();
    campoCobranca(ds, "xCheck")->setAsString(sim ? QStringLiteral("S") : QStringLiteral("N"));
    ds->post();
}

QString moeda(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

} // namespace

// Builds the search page around what the base form already placed there and loads a first list at
// once, before FormShow fills the document types, search fields and collectors.
TfLancamentos_Cobranca::TfLancamentos_Cobranca(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fLancamentos_Cobranca"));
    setWindowTitle(QStringLiteral("Cobrança - Contas à Receber "));
    ClientDataSet *ds = lista();
    setDsPrinc(ds);
    Grid->dataModel()->setColumns(
        {"xCheck", "EMP_COBRANCA", "ID", "ID_CLIENTE", "NOME", "NUM_DOCUMENTO", "PARCELA",
         "PARCELA_DE", "DT_VENCIMENTO", "VALOR", "xTotalAPagar", "xTotal_Pago", "xSaldoAPagar",
         "DT_ULT_PAGTO", "TIPODEDOCUMENTOS", "NOMEVENDEDOR", "DATA_COBRANCA"},
        {QStringLiteral("Marcar"), QStringLiteral("Cobrança"), QStringLiteral("ID"),
         QStringLiteral("Id Cliente"), QStringLiteral("Cliente"), QStringLiteral("Nº Documento"),
         QStringLiteral("Parcela"), QStringLiteral("Parcela De"), QStringLiteral("Vencimento"),
         QStringLiteral("Valor"), QStringLiteral("Total Pagar"), QStringLiteral("Total Pago"),
         QStringLiteral("Saldo à Pagar"), QStringLiteral("Dt.Último Pagto."),
         QStringLiteral("Tipo Documento"), QStringLiteral("Vendedor(a)"),
         QStringLiteral("Data Cobrança")});
    Grid->setCheckBoxColumn(QStringLiteral("xCheck"));

    // --- search page ---------------------------------------------------------------------
    auto *filtros = new QHBoxLayout;
    rgTipoPesquisa = new RadioGroup(QStringLiteral("Tipo de Pesquisa"), pagConsulta);
    rgTipoPesquisa->setObjectName(QStringLiteral("rgTipoPesquisa"));
    rgTipoPesquisa->setItems({QStringLiteral("Período"), QStringLiteral("Campos")});
    rgTipoPesquisa->setItemIndex(0);
    filtros->addWidget(rgTipoPesquisa);
    auto data = [this](const char *nome) {
        auto *d = new QDateEdit(pagConsulta);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    dtpInicio = data("dtpInicio");
    dtpFinal = data("dtpFinal");
    auto *periodo = new QGridLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período de :"), pagConsulta), 0, 0);
    periodo->addWidget(dtpInicio, 0, 1);
    periodo->addWidget(new QLabel(QStringLiteral("à"), pagConsulta), 0, 2);
    periodo->addWidget(dtpFinal, 0, 3);
    rgTipoData = new RadioGroup(QString(), pagConsulta);
    rgTipoData->setObjectName(QStringLiteral("rgTipoData"));
    rgTipoData->setItems({QStringLiteral("Data Vencimento"), QStringLiteral("Data Emissão Cobrança")});
    rgTipoData->setItemIndex(0);
    periodo->addWidget(rgTipoData, 1, 0, 1, 4);
    filtros->addLayout(periodo);
    auto *combos = new QGridLayout;
    // Places the label in the given column and the combo in the next, so the callers use columns 0
    // and 2.
    auto combo = [&](const char *nome, const QString &rotulo, int linha, int coluna,
                     const QStringList &itens) {
        auto *c = new QComboBox(pagConsulta);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumWidth(190);
        c->addItems(itens);
        combos->addWidget(new QLabel(rotulo, pagConsulta), linha, coluna);
        combos->addWidget(c, linha, coluna + 1);
        return c;
    };
    // Holds just the neutral entry until FormShow adds the document types alongside ListarCampo.
    cboxFiltro = combo("cboxFiltro", QStringLiteral("Filtro de Documento :"), 0, 0, {QStringLiteral("Nenhum")});
    // Pesquisar tests the positions 1 and 2 of this list and of the link filter below, so
    // reordering the entries would change what they select.
    cboxFiltroSaldo = combo("cboxFiltroSaldo", QStringLiteral("Filtro de Saldo :"), 1, 0,
                            {QStringLiteral("Nenhum"), QStringLiteral("Somente com Saldo"),
                             QStringLiteral("Somente Saldados")});
    cboxFiltroVinculo = combo("cboxFiltroVinculo", QStringLiteral("Filtro Vinculo :"), 0, 2,
                              {QStringLiteral("Nenhum"), QStringLiteral("Somente vinculados a cobrança"),
                               QStringLiteral("Não vinculados a cobrança")});
    // This list has no neutral entry: position 0 passes false to the period search and position 1
    // passes true.
    cboxFiltroAcordo = combo("cboxFiltroAcordo", QStringLiteral("Filtro Acordo :"), 1, 2,
                             {QStringLiteral("Acordo não formalizado"),
                              QStringLiteral("Acordo formalizado")});
    filtros->addLayout(combos);
    filtros->addStretch(1);
    if (auto *pagina = qobject_cast<QBoxLayout *>(pagConsulta->layout()))
        pagina->insertLayout(0, filtros);
    cboxTipoConsulta->clear();
    cboxTipoConsulta->addItems({QStringLiteral("igual"),
                                QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(1);

    auto *rodape = new QGridLayout;
    auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, pagConsulta);
        b->setObjectName(QString::fromLatin1(nome));
        // In a dialog, Enter presses an auto-default button. Switched off, Enter in a search field
        // cannot set off one of these actions.
        b->setAutoDefault(false);
        return b;
    };
    rodape->addWidget(new QLabel(QStringLiteral("Selecione a Empresa de cobrança a ser vinculada:"),
                                 pagConsulta),
                      0, 0, 1, 3);
    dblEmpresa_Cobranca = new QComboBox(pagConsulta);
    dblEmpresa_Cobranca->setObjectName(QStringLiteral("dblEmpresa_Cobranca"));
    dblEmpresa_Cobranca->setMinimumWidth(280);
    rodape->addWidget(dblEmpresa_Cobranca, 1, 0, 1, 3);
    sbVincularCobranca = botao("sbVincularCobranca", QStringLiteral("Vincular Cobrador"));
    sbMarcar = botao("sbMarcar", QStringLiteral("Marcar"));
    sbDesmarcar = botao("sbDesmarcar", QStringLiteral("Desmarcar"));
    sbInverter = botao("sbInverter", QStringLiteral("Inverter"));
    sbDesvincularCobrador = botao("sbDesvincularCobrador", QStringLiteral("Desvincular Cobrador"));
    rodape->addWidget(sbVincularCobranca, 2, 0);
    rodape->addWidget(sbDesvincularCobrador, 2, 1);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(sbMarcar);
    marcas->addWidget(sbDesmarcar);
    marcas->addWidget(sbInverter);
    rodape->addLayout(marcas, 2, 2);
    // Adds a caption and a bold value label beside it, and returns the value label for
    // CalcularRegistrosTela to fill.
    auto total = [&](int linha, int coluna, const QString &titulo, const char *nome) {
        rodape->addWidget(new QLabel(titulo, pagConsulta), linha, coluna);
        auto *l = new QLabel(pagConsulta);
        l->setObjectName(QString::fromLatin1(nome));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        rodape->addWidget(l, linha, coluna + 1);
        return l;
    };
    LQtdLancamentos = total(0, 4, QStringLiteral("Quantidade de Lançamentos :"), "LQtdLancamentos");
    LTotalAReceber = total(1, 4, QStringLiteral("Total A Receber :"), "LTotalAReceber");
    LTotalRecebido = total(0, 6, QStringLiteral("Total Recebido :"), "LTotalRecebido");
    LTotalSaldo = total(1, 6, QStringLiteral("Total Saldo :"), "LTotalSaldo");
    sbRelResumoPeriodo = botao("sbRelResumoPeriodo", QStringLiteral("Relatório do Período"));
    rodape->addWidget(sbRelResumoPeriodo, 2, 6, 1, 2);
    rodape->setColumnStretch(3, 1);
    if (auto *pagina = qobject_cast<QBoxLayout *>(pagConsulta->layout()))
        pagina->addLayout(rodape);

    Handlers::connect(rgTipoPesquisa, &RadioGroup::itemIndexChanged, this, [this] { rgTipoPesquisaClick(); });
    // The clicked index is ignored, so a click on any column toggles the mark. The handler works
    // on the dataset's current row, which must already be the clicked one.
    Handlers::connect(Grid, &QAbstractItemView::clicked, this, [this] { GridCellClick(); });
    Handlers::connect(sbMarcar, &QPushButton::clicked, this, [this] { sbMarcarClick(); });
    Handlers::connect(sbDesmarcar, &QPushButton::clicked, this, [this] { sbDesmarcarClick(); });
    Handlers::connect(sbInverter, &QPushButton::clicked, this, [this] { sbInverterClick(); });
    Handlers::connect(sbVincularCobranca, &QPushButton::clicked, this, [this] { sbVincularCobrancaClick(); });
    Handlers::connect(sbDesvincularCobrador, &QPushButton::clicked, this,
                      [this] { sbDesvincularCobradorClick(); });
    Handlers::connect(sbRelResumoPeriodo, &QPushButton::clicked, this, [this] { sbRelResumoPeriodoClick(); });

    // Creation: the company's open receivables due today.
    const QDate hoje = DMClient2->agora().date();
    dtpInicio->setDate(hoje);
    dtpFinal->setDate(hoje);
    // Must come before the query, because campoNome() reads these settings and falls back to NOME
    // while they are closed.
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    bankingData().SelecionarCobrancaContasAReceber_Periodo(
        QStringLiteral("LAR.DT_VENCIMENTO"), hoje, hoje,
        QStringLiteral(" and") + QString::fromLatin1(kSaldo)
            + QStringLiteral("> 0  And LAR.ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM),
        QStringLiteral(" Order By LAR.DT_VENCIMENTO,C.NOME"), campoNome(), false, false);
    bankingData().SelecionarVinculoContaCobranca(
        QStringLiteral(" and ID_EMPRESA=0  and ID_EMPRESA_COBRANCA=0  and ID_LANCAMENTO_A_RECEBER=0 "));
    CalcularRegistrosTela();
    // Called by hand because the first index was set before the signal was connected, so nothing
    // has enabled or disabled the inputs yet.
    rgTipoPesquisaClick();
}

// Chooses the column that supplies the client's name in the queries. RAZAO needs the setting to
// exist, the settings to be open and the value to be exactly "S"; any other case gives NOME.
QString TfLancamentos_Cobranca::campoNome() const
{
    const Field *razao = clientSession().cdsConfiguracoesGerais->findField(
        QStringLiteral("CONTA_RECEBER_VER_RAZAO"));
    return razao && clientSession().cdsConfiguracoesGerais->active() && razao->asString() == QLatin1String("S")
               ? QStringLiteral("RAZAO")
               : QStringLiteral("NOME");
}

void TfLancamentos_Cobranca::FormShow()
{
    cboxFiltroVinculo->setCurrentIndex(0);
    ClientDataSet *tipos = DMClient2->cdsTipoDocumento;
    tipos->close();
    tipos->open();
    cboxFiltro->clear();
    cboxFiltro->addItem(QStringLiteral("Nenhum"));
    // ListarCampo runs parallel to cboxFiltro, with 0 standing beside "Nenhum". Types with IDs 4
    // and 9 give {0, 4, 9}, so choosing position 2 filters by type 9. An entry added to one list
    // must be added to the other at the same position.
    ListarCampo = {0};
    for (tipos->first(); !tipos->eof(); tipos->next()) {
        cboxFiltro->addItem(campoCobranca(tipos, "DESCRICAO")->asString());
        ListarCampo << campoCobranca(tipos, "ID")->asInteger();
    }
    cboxFiltro->setCurrentIndex(0);
    // Starts on open balances only, in line with the list that the constructor loaded.
    cboxFiltroSaldo->setCurrentIndex(1);
    QList<CampoPesquisa> campos;
    for (const CampoDaLista &c : kCampos)
        campos.append({QString::fromUtf8(c.nome), QString::fromLatin1(c.coluna),
                       QString::fromLatin1(c.campo), c.tipo});
    // Handed over before the base FormShow, so the search fields are already known when that step
    // runs.
    setCamposPesquisa(campos);
    TfFormBase::FormShow();
    // Receivables are edited on their own screen: here they are only handed over.
    tbtnAlterar->setVisible(false);
    tbtnexcluir->setVisible(false);
    cbxCampos->setMinimumWidth(190);

    dblEmpresa_Cobranca->clear();
    // Refills the dataset that the collector registry edits, with the same company filter. Each
    // entry of the combo keeps the collector's ID as its item data, which is what the link step
    // writes.
    bankingData().SelecionarEmpresaCobranca(QStringLiteral(" and ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM));
    ClientDataSet *agencias = bankingData().cdsEmpresa_Cobranca;
    if (agencias->active())
        for (agencias->first(); !agencias->eof(); agencias->next())
            dblEmpresa_Cobranca->addItem(campoCobranca(agencias, "NOME")->asString(), campoCobranca(agencias, "ID")->asInteger());
    // A combo selects its first entry by itself once items are added. Clearing the choice makes
    // the user name a collector, as sbVincularCobrancaClick refuses a negative index.
    dblEmpresa_Cobranca->setCurrentIndex(-1);
    if (dblEmpresa_Cobranca->count() == 0)
        Messages::warning(QStringLiteral(
            "Atenção...\rNão existe empresa de cobrança cadastradas para a Empresa corrente."));
}

// Period and field search exclude each other, so the inputs of the unused one are disabled. The
// document, balance and link filters stay enabled because they apply to both.
void TfLancamentos_Cobranca::rgTipoPesquisaClick()
{
    const bool periodo = rgTipoPesquisa->itemIndex() == 0;
    for (QWidget *w : std::initializer_list<QWidget *>{dtpInicio, dtpFinal, rgTipoData})
        w->setEnabled(periodo);
    for (QWidget *w : std::initializer_list<QWidget *>{cbxCampos, cboxTipoConsulta, edtPesquisa})
        w->setEnabled(!periodo);
}

void TfLancamentos_Cobranca::bbLocalizarClick()
{
    Pesquisar(false);
    MarcarVinculados();
    CalcularRegistrosTela();
}

// Builds the filter text shared by both searches, then runs the period or the field query. The
// flag changes nothing but the sort order: the report passes true, the screen false.
void TfLancamentos_Cobranca::Pesquisar(bool agruparPorCobrador)
{
    QString filtros;
    const int doc = cboxFiltro->currentIndex();
    // Position 0 means no filter. The upper bound keeps the index inside ListarCampo, and an empty
    // selection of -1 also adds no clause.
    if (doc > 0 && doc < ListarCampo.size())
        filtros += QStringLiteral(" and LAR.ID_TIPO_DOCUMENTO = %1").arg(ListarCampo[doc]);
    if (cboxFiltroSaldo->currentIndex() == 1)
        filtros += QStringLiteral(" and") + QString::fromLatin1(kSaldo) + QStringLiteral("> 0 ");
    else if (cboxFiltroSaldo->currentIndex() == 2)
        filtros += QStringLiteral(" and") + QString::fromLatin1(kSaldo) + QStringLiteral("<= 0 ");
    // Receivables never handed to an agency have no link row.
    if (cboxFiltroVinculo->currentIndex() == 2)
        filtros += QStringLiteral(" and COB.ID_EMPRESA_COBRANCA is null ");
    filtros += QStringLiteral(" And LAR.ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM);
    // The report needs the collector's name as the first sort key so that the rows of one
    // collector lie together.
    const QString ordem = agruparPorCobrador
                              ? QStringLiteral(" Order By EC.nome, C.NOME, LAR.DT_VENCIMENTO")
                              : QStringLiteral(" Order By C.NOME, LAR.DT_VENCIMENTO ");
    const bool porCobranca = rgTipoData->itemIndex() == 1;
    // The "linked only" choice adds no clause above; it travels in this flag. A search by
    // collection date sets the flag as well, because that date sits in the link row and a
    // receivable without a link has none.
    const bool interna = cboxFiltroVinculo->currentIndex() == 1 || porCobranca;

    if (rgTipoPesquisa->itemIndex() == 0) {
        // Equal dates pass, so a single day is a valid period.
        if (dtpFinal->date() < dtpInicio->date()) {
            Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
            dtpInicio->setFocus();
            // No return follows, so this call has to leave the method; the marking and the totals
            // in the callers are then skipped and the old list stays.
            abortSilently();
        }
        bankingData().SelecionarCobrancaContasAReceber_Periodo(
            porCobranca ? QStringLiteral("COB.DATA_COBRANCA") : QStringLiteral("LAR.DT_VENCIMENTO"),
            dtpInicio->date(), dtpFinal->date(), filtros, ordem, campoNome(), interna,
            cboxFiltroAcordo->currentIndex() == 1);
    } else {
        // The chosen field compared by the chosen search type; nothing typed lists every
        // receivable the filters leave.
        QString condicao = condicaoPesquisa();
        // The joining "and" is added just for a condition that exists; without one the text goes
        // on with the common filters, which start with their own "and".
        if (!condicao.isEmpty())
            condicao = QStringLiteral(" and ") + condicao + QLatin1Char(' ');
        const QVariantList parametros;
        bankingData().SelecionarCobrancaContasAReceber(condicao + filtros, ordem, campoNome(),
                                                    interna, parametros);
    }
}

// Sets the mark on rows that carry a collector's name and leaves the others as loaded. It does not
// look at the balance, so a settled but linked row shows a mark, which the link and unlink steps
// then pass over. Linked rows thus arrive marked: the next link action takes them along to the
// chosen collector unless they are unmarked first.
void TfLancamentos_Cobranca::MarcarVinculados()
{
    ClientDataSet *ds = lista();
    if (!ds->active())
        return;
    // Controls are detached during the walk so that the grid does not follow every row and every
    // post.
    ds->disableControls();
    for (ds->first(); !ds->eof(); ds->next())
        if (!campoCobranca(ds, "EMP_COBRANCA")->asString().isEmpty())
            marcarLinha(ds, true);
    ds->first();
    ds->enableControls();
}

// Totals cover the rows now in the list, marked or not. A closed dataset shows zeros instead of
// being summed, so the labels do not keep the figures of an earlier search.
void TfLancamentos_Cobranca::CalcularRegistrosTela()
{
    ClientDataSet *ds = lista();
    const bool ativo = ds->active();
    LQtdLancamentos->setText(QString::number(ativo ? ds->recordCount() : 0));
    LTotalAReceber->setText(moeda(ativo ? ds->sum(QStringLiteral("VALOR")) : 0));
    LTotalRecebido->setText(moeda(ativo ? ds->sum(QStringLiteral("TOTAL_PAGO")) : 0));
    LTotalSaldo->setText(moeda(ativo ? ds->sum(QStringLiteral("xSaldoAPagar")) : 0));
    mostraQuantidade();
}

void TfLancamentos_Cobranca::GridCellClick()
{
    ClientDataSet *ds = lista();
    if (!ds->active() || ds->isEmpty())
        return;
    if (!comSaldo(ds)) {
        Messages::warning(
            QStringLiteral("Atenção...\rNão é permitido marcar como cobrança parcela já quitada."));
        return;
    }
    // Toggles: a marked row becomes "N", and anything other than "S" becomes "S".
    marcarLinha(ds, !marcado(ds));
}

void TfLancamentos_Cobranca::marcar(Marca marca)
{
    ClientDataSet *ds = lista();
    if (!ds->active())
        return;
    ds->disableControls();
    for (ds->first(); !ds->eof(); ds->next()) {
        // Settled rows keep the mark they have, even when everything is being unmarked or
        // inverted.
        if (!comSaldo(ds))
            continue;
        marcarLinha(ds, marca == Marca::Todos || (marca == Marca::Inverter && !marcado(ds)));
    }
    ds->first();
    ds->enableControls();
}

void TfLancamentos_Cobranca::sbMarcarClick()
{
    marcar(Marca::Todos);
}

void TfLancamentos_Cobranca::sbDesmarcarClick()
{
    marcar(Marca::Nenhum);
}

void TfLancamentos_Cobranca::sbInverterClick()
{
    marcar(Marca::Inverter);
}

void TfLancamentos_Cobranca::sbVincularCobrancaClick()
{
    // Asked before anything else, so a user without the right gets no confirmation question. The
    // name must match the one declared with declararEscritas at the end.
    ScreenRights::exigirEscrita(this, "sbVincularCobranca");
    if (dblEmpresa_Cobranca->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\rÉ necessário informar uma empresa de cobrança."));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Confirma que o itens selecionados serão vinculados\r a "
                                          "empresa de cobrança:")
                           + dblEmpresa_Cobranca->currentText()))
        return;
    // The result is kept until the list has been read again. The reload also runs after a failure,
    // so the screen shows the links the database really holds, and the success message appears
    // last.
    const bool ok = VincularEmpresaCobranca(dblEmpresa_Cobranca->currentData().toInt());
    Pesquisar(false);
    MarcarVinculados();
    CalcularRegistrosTela();
    if (ok)
        Messages::information(QStringLiteral("Vinculo efetuado com sucesso!!!"));
}

// Works in two passes: first it copies the marked open rows out of the dataset, then it writes
// them to the database in one transaction. The values written are therefore fixed before the first
// statement runs.
bool TfLancamentos_Cobranca::VincularEmpresaCobranca(int idEmpresaCobranca)
{
    ClientDataSet *ds = lista();
    if (!ds->active())
        return true;
    struct Vinculo
    {
        int id, empresa;
        double saldo;
    };
    QList<Vinculo> vinculos;
    for (ds->first(); !ds->eof(); ds->next())
        if (comSaldo(ds) && marcado(ds))
            vinculos.append({campoCobranca(ds, "ID")->asInteger(), campoCobranca(ds, "ID_EMPRESA")->asInteger(),
                             Format::roundHalfAway(campoCobranca(ds, "xSaldoAPagar")->asFloat(), 2)});
    // With no open row marked there is nothing to write, so no transaction is opened and the
    // caller gets true.
    if (vinculos.isEmpty())
        return true;
    // Moving a receivable to another agency is one step: its old link goes with the new one
    // written, or neither.
    SqlConnection &conexao = *serverConnections().Conexao;
    try {
        SqlTransaction tx(conexao);
        // Time and user are read once, so all links written in this run carry the same
        // DATA_COBRANCA and ID_USUARIO.
        const QDateTime agora = DMClient2->agora();
        const int usuario = FormSession::loggedUser().id;
        for (const Vinculo &v : vinculos) {
            // Matches the receivable and its company but not the collector, so it removes the link
            // whoever holds it, and affects no row on a first hand-over. Linking again to the same
            // collector therefore renews the balance and the date.
            conexao.execute(QStringLiteral("delete from COBRANCA_LANCAMENTO_A_RECEBER where "
                                           "ID_LANCAMENTO_A_RECEBER = :pa0 and ID_EMPRESA = :pa1"),
                            {v.id, v.empresa});
            conexao.execute(
                QStringLiteral("insert into COBRANCA_LANCAMENTO_A_RECEBER (ID_EMPRESA_COBRANCA, "
                               "ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, SALDO_COBRADO, DATA_COBRANCA, "
                               "ID_USUARIO) values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5)"),
                {idEmpresaCobranca, v.id, v.empresa, v.saldo, agora, usuario});
        }
        // Committed once, after the last row. If the third of five inserts fails, control jumps
        // past this line and none of the five is kept.
        tx.commit();
    } catch (const Error &e) {
        // The error is reported here, so the caller only needs the false result to hold back its
        // success message.
        Messages::error(QStringLiteral("Erro ao gravar registros: \r") + e.message());
        return false;
    }
    return true;
}

void TfLancamentos_Cobranca::sbDesvincularCobradorClick()
{
    if (!Messages::confirm(QStringLiteral("Confirma que o itens selecionados serão desvinculados")))
        return;
    // As with linking, the search runs again whatever the result, so the list shows which links
    // are left after a run that stopped early.
    const bool ok = DesvincularEmpresaCobranca();
    Pesquisar(false);
    MarcarVinculados();
    CalcularRegistrosTela();
    if (ok)
        Messages::information(QStringLiteral("Desvinculo efetuado com sucesso!!!"));
}

// Walks the list and removes links row by row, each through its own call. The first failure ends
// the walk and returns false, and the rows after it are not tried.
bool TfLancamentos_Cobranca::DesvincularEmpresaCobranca()
{
    ClientDataSet *ds = lista();
    if (!ds->active())
        return true;
    for (ds->first(); !ds->eof(); ds->next()) {
        // Three kinds of row are passed over: settled, unmarked, and marked without a link. In the
        // last case there is no collector ID to delete by.
        if (!comSaldo(ds) || !marcado(ds) || campoCobranca(ds, "ID_EMPRESA_COBRANCA")->isNull())
            continue;
        if (!DMClient2->ExcluirVinculoContaCobranca(campoCobranca(ds, "ID_EMPRESA_COBRANCA")->asInteger(),
                                                    campoCobranca(ds, "ID")->asInteger(),
                                                    campoCobranca(ds, "ID_EMPRESA")->asInteger())) {
            Messages::error(QStringLiteral("Erro ao excluir registros: "));
            return false;
        }
    }
    return true;
}

void TfLancamentos_Cobranca::sbRelResumoPeriodoClick()
{
    // Forces "linked only", because the report groups by collector. The choice stays on the screen
    // afterwards and applies to the next search too.
    cboxFiltroVinculo->setCurrentIndex(1);
    Pesquisar(true);
    MarcarVinculados();
    CalcularRegistrosTela();
    ClientDataSet *ds = lista();
    // Tested after the new search, so an empty result ends with a warning instead of a blank
    // preview.
    if (!ds->active() || ds->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\rNenhum registro vinculado a empresas de cobrança."));
        return;
    }
    TfRelLancamentosAReceberCobranca relatorio;
    // The report reads the same dataset as the grid, so the rows must stay loaded until the modal
    // preview returns.
    relatorio.setDataSet(ds);
    relatorio.RLLabelPeriodo->Caption =
        QStringLiteral("Período de : ") + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" à ") + dtpFinal->date().toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral("  - Filtro de Documento : ") + cboxFiltro->currentText()
        + QStringLiteral("  - Filtro de Saldo : ") + cboxFiltroSaldo->currentText();
    relatorio.PreviewModal(this);
    // The report shares the grid's current row, so the list is put back at its start afterwards.
    ds->first();
}

// Registers the screen during static initialisation, as a side effect of setting the constant.
static const bool registeredTfLancamentos_Cobranca = ScreenRegistry::add<TfLancamentos_Cobranca>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfLancamentos_Cobranca = ScreenRights::declararEscritas(
    "TfLancamentos_Cobranca",
    {
        {QStringLiteral("sbVincularCobranca"), ScreenRights::Operacao::Alterar},
    });
