// The seller registry's consignment tab: the seller's consigned items of a period, their six
// totals, settling or deleting every open consignment of the seller, and the reports.
#include "sales/sellers/CadVendedor.h"
#include "core/ScreenRights.h"

#include "core/ParamRelDinamico.h"
#include "core/SenhaMaster.h"
#include "customers/FormatoDinheiro.h"
#include "sales/consignment/RelConsignadoVendedor.h"
#include "sales/consignment/RelConsignadoVendedorItemAgrupado.h"
#include "sales/consignment/RelProdutosListagemDesc_Com_Consig.h"
#include "products/registry/RelProdutosListagem.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "sales/SalesReportsData.h"
#include "sales/SalesData.h"
#include "data/ClientSession.h"
#include "platform/ui/EntryBehaviour.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using FormatoDinheiro::dinheiro;

// The mask keeps one decimal place even for whole quantities, so piece counts read differently
// from the money totals, which go through dinheiro.
QString pecas(double v)
{
    return Format::formatFloat(QStringLiteral("0.0"), v);
}

// Only the plain ASCII ranges pass. Accented letters, spaces and punctuation are refused, which
// QChar's own letter test would not do for accented letters.
bool letraOuDigito(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

// Fills the existing page tshHistorio rather than creating one, and returns that same page. The
// other methods of the tab use these widgets without a null check, so this has to run before any
// of them.
QWidget *TfCadVendedor::montaAbaConsignado()
{
    QWidget *aba = tshHistorio;
    auto *l = new QVBoxLayout(aba);
    auto *barra = new QHBoxLayout;
    auto data = [&](const char *nome) {
        auto *d = new QDateEdit(QDate::currentDate(), aba);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    auto combo = [&](const char *nome, const QStringList &itens) {
        auto *c = new QComboBox(aba);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        return c;
    };
    auto botao = [&](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, aba);
        // The names "sbSaldar" and "sbEcluir" are also the strings their click handlers pass to
        // ScreenRights::exigirEscrita, so keep both spellings equal when renaming a button.
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    dtpInicio = data("dtpInicio");
    dtpFinal = data("dtpFinal");
    // sbConsultarConsignadoClick compares these captions as text. A caption changed here and not
    // there matches no branch, and the filter then silently adds no condition.
    cboxFiltro = combo("cboxFiltro", {QStringLiteral("Nenhum"), QStringLiteral("Consignado Aberto"),
                                      QStringLiteral("Consignado Fechado")});
    // The captions are matched against the kStatus table in sbConsultarConsignadoClick. "Nenhum"
    // and the blank last entry have no row there, so both leave the item status unrestricted.
    cboxFiltroStatus = combo("cboxFiltroStatus",
                             {QStringLiteral("Nenhum"), QStringLiteral("Consignado"), QStringLiteral("Devolvido"),
                              QStringLiteral("OK - Pré-Venda"), QStringLiteral("Vendido"), QString()});
    edtBarraConsig = new QLineEdit(aba);
    edtBarraConsig->setObjectName(QStringLiteral("edtBarraConsig"));
    edtBarraConsig->setMaximumWidth(140);
    edtBarraConsig->setProperty("handlesEnter", true);
    // The barcode: letters and digits.
    EntryBehaviour::takeOnly(edtBarraConsig, letraOuDigito);
    sbConsultarConsignado = botao("sbConsultarConsignado", QStringLiteral("Filtrar"));
    barra->addWidget(new QLabel(QStringLiteral("Período de :"), aba));
    barra->addWidget(dtpInicio);
    barra->addWidget(new QLabel(QStringLiteral("à"), aba));
    barra->addWidget(dtpFinal);
    barra->addWidget(new QLabel(QStringLiteral("Filtro :"), aba));
    barra->addWidget(cboxFiltro);
    barra->addStretch(1);
    l->addLayout(barra);
    auto *barra2 = new QHBoxLayout;
    barra2->addWidget(new QLabel(QStringLiteral("Status Item"), aba));
    barra2->addWidget(cboxFiltroStatus);
    barra2->addWidget(new QLabel(QStringLiteral("Cód.Barra:"), aba));
    barra2->addWidget(edtBarraConsig);
    barra2->addWidget(sbConsultarConsignado);
    barra2->addStretch(1);
    l->addLayout(barra2);

    GridConsignado = new DataGrid(aba);
    GridConsignado->setObjectName(QStringLiteral("GridConsignado"));
    // The grid shows the shared dataset itself, not a copy. The totals walk the same dataset and
    // the detailed report prints from it, so whatever moves its cursor also moves the grid unless
    // controls are disabled.
    GridConsignado->setDataSet(salesReportsData().cdsVendedorConsigRel);
    // Field names and titles are two parallel lists paired by position, 14 entries each. Insert or
    // remove a column at the same place in both, or every later title lands over the wrong field.
    GridConsignado->dataModel()->setColumns(
        {QStringLiteral("DATA_SAIDA"), QStringLiteral("HORA_SAIDA"), QStringLiteral("xFechado"),
         QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOECF"), QStringLiteral("QUANTIDADE"),
         QStringLiteral("QUANT_DEVOLVIDA"), QStringLiteral("QTD_ACERTADO"), QStringLiteral("xSaldoQtd"),
         QStringLiteral("PRECO"), QStringLiteral("xSubTotal"), QStringLiteral("xStatus"), QStringLiteral("ESTOQUE"),
         QStringLiteral("NOMEUSUARIO")},
        {QStringLiteral("Saída"), QStringLiteral("Hora"), QStringLiteral("Fechado"), QStringLiteral("Cód. Barra"),
         QStringLiteral("Descrição"), QStringLiteral("Qtde."), QStringLiteral("Devolvida"),
         QStringLiteral("Acertado"), QStringLiteral("Saldo"), QStringLiteral("Preço"), QStringLiteral("SubTotal"),
         QStringLiteral("Status"), QStringLiteral("Estoque"), QStringLiteral("Usuário")});
    l->addWidget(GridConsignado, 1);

    auto *rodape = new QGridLayout;
    // Each call takes two grid columns, the caption at c and the bold value at c + 1. The calls
    // with c = 0 and c = 2 therefore fill columns 0 to 3, and column 4 is left to take the spare
    // width.
    auto total = [&](int r, int c, const QString &texto, const char *nome) {
        rodape->addWidget(new QLabel(texto, aba), r, c);
        auto *v = new QLabel(aba);
        v->setObjectName(QString::fromLatin1(nome));
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        rodape->addWidget(v, r, c + 1);
        return v;
    };
    lblTotalPecas = total(0, 0, QStringLiteral("Total Peças:"), "lblTotalPecas");
    lblTotal = total(1, 0, QStringLiteral("Total :"), "lblTotal");
    lblTotalPecasCusto = total(2, 0, QStringLiteral("Total Peças Custo:"), "lblTotalPecasCusto");
    lblTotalPecasSaldo = total(0, 2, QStringLiteral("Total Peças Saldo:"), "lblTotalPecasSaldo");
    lblTotalSaldo = total(1, 2, QStringLiteral("Total Saldo:"), "lblTotalSaldo");
    lblTotalPecasSaldoCusto = total(2, 2, QStringLiteral("Total Peças Saldo Custo:"), "lblTotalPecasSaldoCusto");
    edtIdConsignado = new QLineEdit(aba);
    edtIdConsignado->setObjectName(QStringLiteral("edtIdConsignado"));
    edtIdConsignado->setToolTip(
        QStringLiteral("(Para vários consignados digite o número seguido de vírgula Exemplo: 1,23,45)"));
    // The consignment numbers and the commas between them; the list is typed anew, so
    // Backspace is dropped (Delete and a selection still edit it).
    EntryBehaviour::takeOnly(
        edtIdConsignado,
        [](QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(','); },
        false);
    sbSaldar = botao("sbSaldar", QStringLiteral("Saldar todos os consiginados em aberto do vendedor, exeto o(s) "
                                                "consignado(s) número: "));
    sbEcluir = botao("sbEcluir", QStringLiteral("Excluir todos os consiginados em aberto do vendedor, exeto o(s) "
                                                "consignado(s) número: "));
    sbRelResumoPeriodo = botao("sbRelResumoPeriodo", QStringLiteral("Visualizar Relátório"));
    rodape->setColumnStretch(4, 1);
    // The settle and delete buttons with their exceptions below the totals, so a narrow page
    // keeps every caption whole.
    auto *acoes = new QGridLayout;
    acoes->addWidget(sbSaldar, 0, 0);
    acoes->addWidget(sbEcluir, 1, 0);
    // Spans both button rows because the one exception list serves settling and deleting alike.
    acoes->addWidget(edtIdConsignado, 0, 1, 2, 1);
    acoes->addWidget(sbRelResumoPeriodo, 0, 2, 2, 1);
    acoes->setColumnStretch(3, 1);
    l->addLayout(rodape);
    l->addLayout(acoes);

    Handlers::connect(sbConsultarConsignado, &QPushButton::clicked, this, [this] { sbConsultarConsignadoClick(); });
    Handlers::connect(sbSaldar, &QPushButton::clicked, this, [this] { sbSaldarClick(); });
    Handlers::connect(sbEcluir, &QPushButton::clicked, this, [this] { sbEcluirClick(); });
    Handlers::connect(sbRelResumoPeriodo, &QPushButton::clicked, this, [this] { sbRelResumoPeriodoClick(); });
    return aba;
}

// Each showing of the tab puts the period back to today, so dates chosen earlier do not survive
// leaving and returning. The dates must be set before the load, which reads them from the editors.
void TfCadVendedor::tshHistorioShow()
{
    dtpInicio->setDate(QDate::currentDate());
    dtpFinal->setDate(QDate::currentDate());
    AtualizaConsignadoVendedor();
}

void TfCadVendedor::AtualizaConsignadoVendedor()
{
    // The report filter belongs to the seller shown: another seller starts without one.
    if (m_filtroVendedor != idVendedor())
        sFiltroConsignado.clear();
    // One arg call replaces every %2, so the company id is given once for both tables. Seller 7 in
    // company 2 gives " and VC.ID_VENDEDOR = 7 and VC.ID_EMPRESA = 2 and PE.ID_EMPRESA = 2 ". The
    // combos and the barcode play no part in this load.
    salesReportsData().SelecionaRelVendedorConsignadoItens(
        dtpInicio->date(), dtpFinal->date(),
        QStringLiteral(" and VC.ID_VENDEDOR = %1 and VC.ID_EMPRESA = %2 and PE.ID_EMPRESA = %2 ")
            .arg(idVendedor())
            .arg(clientSession().idEmpresa_DM));
    TotalizarDadosPesquisaConsigVendedor();
}

// Builds the condition piece by piece, each piece opening with " and " so that it can be appended
// in any combination. The result stays in sFiltroConsignado for the reports, and the grid and
// totals are then refreshed from the same text.
void TfCadVendedor::sbConsultarConsignadoClick()
{
    // The company's consignments only, the ones settling and deleting act on.
    QString filtro = QStringLiteral(" and VC.ID_VENDEDOR = %1 and VC.ID_EMPRESA = %2")
                         .arg(idVendedor())
                         .arg(clientSession().idEmpresa_DM);
    const QString barra = edtBarraConsig->text().trimmed();
    // A blank barcode adds no condition. A typed one must match the whole code, and QuotedStr
    // turns it into an SQL string literal.
    if (!barra.isEmpty())
        filtro += QStringLiteral(" and P.CODBAR = ") + QuotedStr(barra);
    // "Nenhum" takes neither branch, so open and closed consignments are listed together.
    if (cboxFiltro->currentText() == QStringLiteral("Consignado Aberto"))
        filtro += QStringLiteral(" and Upper(VC.FECHADO) <> 'S' ");
    else if (cboxFiltro->currentText() == QStringLiteral("Consignado Fechado"))
        filtro += QStringLiteral(" and Upper(VC.FECHADO) = 'S' ");
    // Maps the caption shown to the letter stored in the item: choosing "Vendido" appends " and
    // Upper(VCI.STATUS) = 'V' ". The captions are read back with fromUtf8 because "Pré-Venda" has
    // an accent that fromLatin1 would garble, and the comparison would then fail.
    static const std::pair<const char *, const char *> kStatus[] = {
        {"Consignado", "C"}, {"Devolvido", "D"}, {"OK - Pré-Venda", "O"}, {"Vendido", "V"}};
    for (const auto &[texto, letra] : kStatus)
        if (cboxFiltroStatus->currentText() == QString::fromUtf8(texto))
            filtro += QStringLiteral(" and Upper(VCI.STATUS) = '%1' ").arg(QString::fromLatin1(letra));
    sFiltroConsignado = filtro;
    // Records whose id is written inside the filter. AtualizaConsignadoVendedor and
    // sbRelResumoPeriodoClick compare it with the seller shown and drop the filter when they
    // differ.
    m_filtroVendedor = idVendedor();
    // Equal dates pass and give a one-day period. A reversed period stops here, before the query,
    // so the grid and totals keep what they showed.
    if (dtpFinal->date() < dtpInicio->date()) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\nA data inicial deve ser menor ou igual a data final."));
        dtpInicio->setFocus();
        abortSilently();
    }
    sFiltroConsignado +=
        QStringLiteral(" and PE.ID_EMPRESA = %1 ").arg(clientSession().idEmpresa_DM);
    // A failed query and an empty result give the same message, and isEmpty is only asked when the
    // query succeeded. The handler does not stop there: the totals are still recomputed, so they
    // do not keep the figures of the previous search.
    if (!salesReportsData().SelecionaRelVendedorConsignadoItens(dtpInicio->date(), dtpFinal->date(), sFiltroConsignado)
        || salesReportsData().cdsVendedorConsigRel->isEmpty())
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
    TotalizarDadosPesquisaConsigVendedor();
}

// Reads the rows now in the dataset into plain items and leaves the arithmetic to
// Consignado::totalizar. An inactive dataset yields an empty list, so the labels are rewritten in
// that case too. Call it after each reload of cdsVendedorConsigRel.
void TfCadVendedor::TotalizarDadosPesquisaConsigVendedor()
{
    ClientDataSet *ds = salesReportsData().cdsVendedorConsigRel;
    QList<Consignado::Item> itens;
    if (ds->active()) {
        // Without this the grid would follow the cursor through every row of the walk. The cursor
        // goes back to the first row before controls are enabled again, so the user sees the list
        // from its top.
        ds->disableControls();
        // The item is filled by position: quantity, returned, settled, price, cost. All five are
        // plain numbers, so a swapped pair would still compile and only show up as wrong totals.
        for (ds->first(); !ds->eof(); ds->next())
            itens << Consignado::Item{ds->fieldByName(QStringLiteral("QUANTIDADE"))->asFloat(),
                                      ds->fieldByName(QStringLiteral("QUANT_DEVOLVIDA"))->asFloat(),
                                      ds->fieldByName(QStringLiteral("QTD_ACERTADO"))->asFloat(),
                                      ds->fieldByName(QStringLiteral("PRECO"))->asFloat(),
                                      ds->fieldByName(QStringLiteral("PRECOCUSTO"))->asFloat()};
        ds->first();
        ds->enableControls();
    }
    TotaisConsignado = Consignado::totalizar(itens);
    lblTotalPecas->setText(pecas(TotaisConsignado.pecas));
    lblTotal->setText(dinheiro(TotaisConsignado.total));
    lblTotalPecasCusto->setText(dinheiro(TotaisConsignado.custo));
    lblTotalPecasSaldo->setText(pecas(TotaisConsignado.pecasSaldo));
    lblTotalSaldo->setText(dinheiro(TotaisConsignado.saldo));
    lblTotalPecasSaldoCusto->setText(dinheiro(TotaisConsignado.saldoCusto));
}

void TfCadVendedor::sbSaldarClick()
{
    // The right is required before anything is asked of the user, and under this button's own
    // name, separate from the one for deleting.
    ScreenRights::exigirEscrita(this, "sbSaldar");
    saldarOuExcluir(true);
}

void TfCadVendedor::sbEcluirClick()
{
    ScreenRights::exigirEscrita(this, "sbEcluir");
    saldarOuExcluir(false);
}

// Shared path of both buttons: seller, exception list, confirmation, master password, then the
// statement. The period, combos and barcode of the tab are not used, so the action is not limited
// to the rows in the grid.
void TfCadVendedor::saldarOuExcluir(bool saldar)
{
    const int id = idVendedor();
    // With no seller id there is nothing to act on, and the method leaves without a message.
    if (id == 0)
        return;
    // The list goes into the statement only as the integers read from it.
    QList<int> excecoes;
    // An unreadable list stops the action instead of counting as no exceptions, which would settle
    // or delete the very consignments the user meant to keep. It is checked before the
    // confirmation, so the user confirms only a list that was understood.
    if (!Consignado::lerListaNumeros(edtIdConsignado->text(), excecoes)) {
        Messages::warning(QStringLiteral("Lista de consignados inválida."));
        edtIdConsignado->setFocus();
        abortSilently();
    }
    if (!Messages::confirm((saldar ? QStringLiteral("Deseja saldar todos os condicionais do vendedor: ")
                                   : QStringLiteral("Deseja excluir todos os condicionais do vendedor: "))
                           + nomeVendedor()))
        return;
    // The last gate before data changes. Refusing here or at the confirmation returns with nothing
    // done, and the text tells the person giving the password which action and which seller it is
    // for.
    if (!askMasterPassword(this, (saldar ? QStringLiteral("Saldar os consignados do vendedor %1") : QStringLiteral("Excluir os consignados do vendedor %1")).arg(nomeVendedor())))
        return;
    // Only the current company's consignments: the registry shows that company's seller.
    QString condicao = QStringLiteral(" id_vendedor = %1 and id_empresa = %2").arg(id).arg(clientSession().idEmpresa_DM);
    // SQL does not accept an empty "not in ( )", so the clause is added only when there are
    // numbers. For seller 7, company 2 and the list 1,23,45 the condition becomes " id_vendedor =
    // 7 and id_empresa = 2 and id not in ( 1,23,45)". Unlike the report filters it has no leading
    // "and".
    if (!excecoes.isEmpty()) {
        QStringList numeros;
        for (int n : excecoes)
            numeros << QString::number(n);
        condicao += QStringLiteral(" and id not in ( ") + numeros.join(QLatin1Char(',')) + QStringLiteral(")");
    }
    if (saldar)
        salesData().SaldarConsignadoVendedor(condicao);
    else
        salesData().ExcluirConsignadoVendedor(condicao);
}

// Offers four reports on the seller's consigned items. All of them need rows already loaded in the
// tab's dataset, but the grouped and summary data are queried afresh with the dates now in the
// editors.
void TfCadVendedor::sbRelResumoPeriodoClick()
{
    ClientDataSet *ds = salesReportsData().cdsVendedorConsigRel;
    if (!ds->active() || ds->isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral(" Atenção...\n Nenhum registro a ser visualizado."));
        abortSilently();
    }
    // The result is the position in this list, and the branches below test it by number: 0
    // detailed, 1 grouped, 2 VIP, 3 commercial description. Reordering the captions means
    // renumbering the tests. A negative result means nothing was chosen.
    const int tipo = TfParamRelDinamico::choose(this, {QStringLiteral("Relatório Item Detalhado "),
                                                       QStringLiteral("Relatório Item Agrupado"),
                                                       QStringLiteral("Relatório Item Listagem VIP"),
                                                       QStringLiteral("Relatório Item Listagem (Desc.Comercial)")});
    if (tipo < 0)
        return;
    // A filter left from another seller still names that seller's id. Joined to the V.ID condition
    // below it would ask for two sellers at once and find nothing. Once cleared, only the seller
    // and company restrict the report, besides the period.
    if (m_filtroVendedor != idVendedor())
        sFiltroConsignado.clear();
    // The stored filter uses the aliases VC, VCI, P and PE, and this adds V. Each report query
    // given this condition has to know all of them.
    const QString condicao =
        QStringLiteral(" and V.ID = %1 and V.ID_EMPRESA = %2 ").arg(idVendedor()).arg(clientSession().idEmpresa_DM)
        + sFiltroConsignado;
    // Copies the label texts, so the report prints the totals exactly as shown on the tab instead
    // of computing its own. It also reads cdsAuxiliar for the summary, which is why both callers
    // run SelecionaRelVendedorConsignadoResumo first. Taking the base class lets the detailed and
    // grouped reports share it.
    auto copiaTotais = [this](TfRelConsignadoBase &r) {
        r.rlTotal->Caption = lblTotal->text();
        r.rlTotalPecas->Caption = lblTotalPecas->text();
        r.rlTotalPecasCusto->Caption = lblTotalPecasCusto->text();
        r.rlTotalSaldo->Caption = lblTotalSaldo->text();
        r.rlTotalPecasSaldo->Caption = lblTotalPecasSaldo->text();
        r.rlTotalPecasSaldoCusto->Caption = lblTotalPecasSaldoCusto->text();
        r.preencheResumo(salesReportsData().cdsAuxiliar);
    };
    if (tipo == 0) {
        salesReportsData().SelecionaRelVendedorConsignadoResumo(dtpInicio->date(), dtpFinal->date(), condicao);
        // This report prints from the grid's own dataset, so the grid is detached while the report
        // moves through the rows. PreviewModal returns only when the preview closes, so controls
        // must not be enabled before it.
        ds->disableControls();
        TfRelConsignadoVendedor relatorio;
        relatorio.setDataSet(ds);
        copiaTotais(relatorio);
        relatorio.PreviewModal(this);
        ds->enableControls();
        return;
    }
    // The three remaining reports share this grouped query, which leaves the grid's dataset out of
    // the printing, so controls need no disabling from here on.
    salesReportsData().SelecionaRelVendedorConsignadoItensAgrupado(dtpInicio->date(), dtpFinal->date(), condicao);
    if (tipo == 2) {
        TfRelProdutosListagem relatorio;
        relatorio.RLListagemSaldo->setDataSet(salesReportsData().cdsVendedorConsigRelAgrupado);
        relatorio.rlTextoConsig->Caption = QStringLiteral("Vendedor :") + nomeVendedor();
        relatorio.rlTituloConsig->Caption =
            QStringLiteral("Listagem VIP de Produtos com Preços - \"Consignado Vendedor\" ");
        // The preview is opened on the RLListagemSaldo part, the one given the dataset, and not on
        // the report object. The two price listings, this and the next, take neither the totals
        // nor the summary.
        relatorio.RLListagemSaldo->PreviewModal(this);
        return;
    }
    if (tipo == 3) {
        TfRelProdutosListagemDesc_Com_Consig relatorio;
        relatorio.rlTexto->visible = true;
        relatorio.rlTexto->Caption = QStringLiteral("Vendedor :") + nomeVendedor();
        relatorio.RLTituloSimples->Caption =
            QStringLiteral("Listagem de Produtos com Preços - \"Consignado Vendedor\"");
        relatorio.PreviewModal(this);
        return;
    }
    // Only choice 1 gets this far, since the others have returned. The summary query has to come
    // before copiaTotais.
    salesReportsData().SelecionaRelVendedorConsignadoResumo(dtpInicio->date(), dtpFinal->date(), condicao);
    TfRelConsignadoVendedorItemAgrupado relatorio;
    relatorio.setDataSet(salesReportsData().cdsVendedorConsigRelAgrupado);
    copiaTotais(relatorio);
    relatorio.PreviewModal(this);
}
