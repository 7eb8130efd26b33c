/*
 * Lets the user split a product's stock into batches, give them addresses, print their labels and
 * release them into stock. mostrar() loads the shared list of the current product's batches, and
 * the grid, the marks and the button handlers work on that list: some act on its current row,
 * others on the rows whose xMarcar is "S". A batch entered here starts with STATUS "A" and address
 * ids 0; releasing turns it to "F" and adds its balance to PRODUTOESTOQUE. Handlers that change
 * batches reload the list at the end. The loops move the list's current row, so what is needed of
 * it has to be read first.
 */
#include "products/warehouse/AbaRomaneio.h"

#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/labels/DMTuca.h"
#include "products/registry/ProductsData.h"
#include "products/stock/QtdeEntradaProduto.h"
#include "products/warehouse/RealocarEndereco.h"
#include "products/warehouse/RomaneioProduto.h"
#include "products/warehouse/TelasArmazem.h"
#include "products/warehouse/WarehouseData.h"
#include "data/ServerConnections.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

ClientDataSet *lista()
{
    return warehouseData().cdsConsProduto_Romaneio;
}

using TelasArmazem::botao;
using TelasArmazem::empresa;

QToolButton *icone(QWidget *pai, QLayout *l, const char *nome, const char *tema,
                   const char *dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setIcon(QIcon::fromTheme(QLatin1String(tema)));
    b->setText(QString::fromUtf8(dica));
    b->setToolTip(QString::fromUtf8(dica));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    l->addWidget(b);
    return b;
}

bool marcada(ClientDataSet *ds)
{
    return ds->fieldByName("xMarcar")->asString().trimmed() == QLatin1String("S");
}

} // namespace

// Keeps the two functions instead of a product id, so that an action asks for the product that is
// current at that moment.
AbaRomaneio::AbaRomaneio(QWidget *pagina, std::function<int()> produto,
                         std::function<void()> estoqueMudou)
    : QObject(pagina), m_pagina(pagina), m_produto(std::move(produto)),
      m_estoqueMudou(std::move(estoqueMudou))
{
    // A vertical layout already on the page is kept and the controls go below its content; a page
    // without a layout gets a new one.
    auto *v = qobject_cast<QVBoxLayout *>(pagina->layout());
    if (!v)
        v = new QVBoxLayout(pagina);
    auto *topo = new QHBoxLayout;
    spbInserirRomaneio = botao(pagina, topo, "spbInserirRomaneio", "Inserir");
    spbAlterarRomaneio = botao(pagina, topo, "spbAlterarRomaneio", "Entr. Estoque");
    spbExcluirRomaneio = botao(pagina, topo, "spbExcluirRomaneio", "Excluir");
    spbAlocar = botao(pagina, topo, "spbAlocar", "Alocar Itens Selecionados no Endereço");
    spbFecharRomaneio = botao(pagina, topo, "spbFecharRomaneio", "Disponibilizar Tudo paraEstoque");
    spbImprimir = botao(pagina, topo, "spbImprimir", "Etiqueta");
    topo->addStretch();
    spbMarcarTodos = icone(pagina, topo, "spbMarcarTodos", "edit-select-all", "Marcar Todos");
    spbDesmarcarTodos = icone(pagina, topo, "spbDesmarcarTodos", "edit-clear", "Desmarcar Todos");
    spbInverter = icone(pagina, topo, "spbInverter", "view-refresh", "Inverter");
    v->addLayout(topo);

    GridRomaneio = new DataGrid(pagina);
    GridRomaneio->setObjectName(QStringLiteral("GridRomaneio"));
    GridRomaneio->setReadOnly(true);
    GridRomaneio->setDataSet(lista());
    GridRomaneio->dataModel()->setColumns(
        {"xMarcar", "ID", "xNumSerie", "NOMEFANTASIA", "QUANTIDADE", "UNI_EMBALAGEM",
         "QTDEEMBALAGEM", "UNI_ITEMEMB", "SALDO", "QTDE_REQUISITADO", "xSaldoMenosReq",
         "NR_ARMAZ_LOTE", "NR_ARMAZ_SUBLOTE", "ENDERECO", "xStatusItem", "DATA_EMISSAO"},
        {"---", "Romaneio", "Num. NF", "Fornecedor", "Qtde.", "Uni.", "Qtde. Emb.", "Uni. Rom.",
         "Saldo", "Requisitado", "Disponível", "Lote", "Sub. Lote", "Endereço", "Status",
         "Data NF."});
    GridRomaneio->setCheckBoxColumn(QStringLiteral("xMarcar"));
    GridRomaneio->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *historico = new QAction(QStringLiteral("Histórico de Movimentação do Romaneio"),
                                  GridRomaneio);
    historico->setObjectName(QStringLiteral("menuHistoricoRomaneio"));
    GridRomaneio->addAction(historico);
    v->addWidget(GridRomaneio, 1);

    // The grid is read only, so a mark is changed by a click on its column and not by editing the
    // cell. Clicks on the other columns leave the marks alone. Handlers::run is called by hand
    // because this slot needs the clicked index.
    connect(GridRomaneio, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        Handlers::run([this, i] {
            Field *f = GridRomaneio->dataModel()->fieldAt(i.column());
            if (f && f->fieldName() == QLatin1String("xMarcar"))
                alternarMarca(lista());
        });
    });
    Handlers::connect(spbInserirRomaneio, &QPushButton::clicked, this, [this] { spbInserirRomaneioClick(); });
    Handlers::connect(spbAlterarRomaneio, &QPushButton::clicked, this, [this] { spbAlterarRomaneioClick(); });
    Handlers::connect(spbExcluirRomaneio, &QPushButton::clicked, this, [this] { spbExcluirRomaneioClick(); });
    Handlers::connect(spbAlocar, &QPushButton::clicked, this, [this] { spbAlocarClick(); });
    Handlers::connect(spbFecharRomaneio, &QPushButton::clicked, this, [this] { spbFecharRomaneioClick(); });
    Handlers::connect(spbImprimir, &QPushButton::clicked, this, [this] { spbImprimirClick(); });
    Handlers::connect(spbMarcarTodos, &QToolButton::clicked, this, [] { MarcarDesmarcarTodos(lista(), true); });
    Handlers::connect(spbDesmarcarTodos, &QToolButton::clicked, this, [] { MarcarDesmarcarTodos(lista(), false); });
    Handlers::connect(spbInverter, &QToolButton::clicked, this, [] { MarcarDesmarcarInverter(lista()); });
    Handlers::connect(historico, &QAction::triggered, this, [this] { historicoClick(); });
}

// Posts each row before moving on, with the controls switched off so that attached views need not
// follow every step. disableControls and enableControls must stay paired. The list ends on its
// first row, not on the one that was current.
void AbaRomaneio::MarcarDesmarcarTodos(ClientDataSet *sDataSet, bool pMarcar)
{
    if (!sDataSet->active())
        return;
    sDataSet->disableControls();
    for (sDataSet->first(); !sDataSet->eof(); sDataSet->next()) {
        sDataSet->edit();
        sDataSet->fieldByName("xMarcar")->setAsString(pMarcar ? QStringLiteral("S") : QStringLiteral("N"));
        sDataSet->post();
    }
    sDataSet->first();
    sDataSet->enableControls();
}

void AbaRomaneio::MarcarDesmarcarInverter(ClientDataSet *sDataSet)
{
    if (!sDataSet->active())
        return;
    sDataSet->disableControls();
    for (sDataSet->first(); !sDataSet->eof(); sDataSet->next()) {
        // Read before the change: rows marked S, N, S become N, S, N, and a row without a mark
        // becomes S.
        const bool era = sDataSet->fieldByName("xMarcar")->asString() == QLatin1String("S");
        sDataSet->edit();
        sDataSet->fieldByName("xMarcar")->setAsString(era ? QStringLiteral("N") : QStringLiteral("S"));
        sDataSet->post();
    }
    sDataSet->first();
    sDataSet->enableControls();
}

void AbaRomaneio::alternarMarca(ClientDataSet *ds)
{
    if (!ds->active() || ds->isEmpty())
        return;
    // With a balance of 40 the first click stores "S" and a requested quantity of 40, the next one
    // "N" and 0, so an unmarked row leaves no quantity behind.
    const bool marcar = !marcada(ds);
    ds->edit();
    ds->fieldByName("xMarcar")->setAsString(marcar ? QStringLiteral("S") : QStringLiteral("N"));
    ds->fieldByName("xQtdeRequisitado")->setValue(marcar ? ds->fieldByName("SALDO")->asFloat() : 0.0);
    ds->post();
}

void AbaRomaneio::mostrar()
{
    warehouseData().ConsProdutoRomaneioPorProduto(m_produto(), empresa());
}

// Enters stock that has no invoice as one or more batches. The user gives the total first, then
// batch after batch until they cover it: for 100 units, 5 packages of 12 bring r to 60 and 4 of 10
// bring it to 100, which ends the loop. A total of 0 opens no batch dialog.
void AbaRomaneio::spbInserirRomaneioClick()
{
    double q = 0;
    bool devolucao = false;
    {
        // The block destroys this dialog before the batch dialogs open, so its values are copied
        // out first.
        TfrmQtdeEntradaProduto qtde(m_pagina);
        ModalRunner::exec(&qtde);
        if (!qtde.bContinuar)
            return;
        q = qtde.editQtdParcelas->value();
        devolucao = qtde.cbDevolucao->isChecked();
    }
    const int produto = m_produto();
    productsData().LocalizaProdutoEmpresa(
        QStringLiteral(" and p.id = :pa0 and pe.id_empresa = :pa1 "), {produto, empresa()});
    ClientDataSet *ds = warehouseData().cdsProduto_Romaneio;
    warehouseData().GarantirEnderecoNaoAlocado(empresa());
    double r = 0;
    // The tolerance absorbs rounding in the sum. Ten batches of 0.1 add up to slightly less than
    // 1, and without it the user would be asked for an eleventh.
    while (r < q - 1e-9) {
        warehouseData().SelecionaProdutoRomaneioPorID(-1, produto, empresa());
        ds->append();
        ds->fieldByName("ID_EMPRESA")->setAsInteger(empresa());
        ds->fieldByName("ID_NOTAFISCAL")->setAsInteger(0);
        ds->fieldByName("ID_ITEM_NOTAFISCAL")->setAsInteger(0);
        ds->fieldByName("ID_PRODUTO")->setAsInteger(produto);
        ds->fieldByName("STATUS")->setAsString(QStringLiteral("A"));
        // Address id 0 stands for not allocated: spbFecharRomaneioClick refuses to release the
        // list while a row has ID_END_ESTOQUE 0.
        for (const char *c : {"ID_END_ESTOQUE", "ID_END_EST_ALTURA", "ID_END_EST_NUM"})
            ds->fieldByName(QLatin1String(c))->setAsInteger(0);
        ds->fieldByName("ENDERECO")->setAsString(QStringLiteral("Não Alocado"));
        ds->fieldByName("DATA_ENTRADA")->setValue(QDate::currentDate());
        ds->fieldByName("DEVOLUCAO")->setAsString(devolucao ? QStringLiteral("S") : QStringLiteral("N"));
        TfrmRomaneioProdutoSemNota dialogo(m_pagina);
        dialogo.dQtdeEntrada = q;
        dialogo.dQtdeJaRomaneada = r;
        ModalRunner::exec(&dialogo);
        // Cancelling stops the entry of further batches; nothing here takes back those confirmed
        // before.
        if (!dialogo.bConfirmou)
            break;
        // Counts units, packages times units per package. The values are read after the dialog, so
        // it must leave the dataset on the confirmed batch.
        r += ds->fieldByName("QUANTIDADE")->asFloat() * ds->fieldByName("QTDEEMBALAGEM")->asFloat();
    }
    mostrar();
}

// Works on the current row and ignores the marks. The batch is loaded again into
// cdsProduto_Romaneio, the dataset that the insert also uses, and put into edit before a dialog
// opens.
void AbaRomaneio::spbAlterarRomaneioClick()
{
    ClientDataSet *l = lista();
    if (!l->active() || l->isEmpty())
        return;
    if (l->fieldByName("STATUS")->asString().trimmed() == QLatin1String("F")) {
        Messages::information(QStringLiteral("Romaneio fechado não é permitido alterar!"));
        return;
    }
    if (!warehouseData().SelecionaProdutoRomaneioPorItemNF(l->fieldByName("ID")->asInteger(),
                                                      l->fieldByName("ID_NOTAFISCAL")->asInteger(),
                                                      empresa())) {
        Messages::information(QStringLiteral("Nenhumm registro para ser alterado!"));
        return;
    }
    warehouseData().cdsProduto_Romaneio->edit();
    // Invoice id 0 is what the insert stores for a batch without an invoice. Batches from an
    // invoice go to a registered function, which is tested for being set before it is called.
    if (l->fieldByName("ID_NOTAFISCAL")->asInteger() == 0) {
        TfrmRomaneioProdutoSemNota dialogo(m_pagina);
        // Altering one batch: nothing else of this entry is counted against it.
        dialogo.dQtdeEntrada = 1e12;
        ModalRunner::exec(&dialogo);
    } else if (const auto entrada = invoiceBatchEntry().one()) {
        entrada(m_pagina);
    }
    mostrar();
}

void AbaRomaneio::spbExcluirRomaneioClick()
{
    ClientDataSet *l = lista();
    const int produto = m_produto();
    if (!l->active() || l->isEmpty()
        || !warehouseData().SelecionaProdutoRomaneioPorID(l->fieldByName("ID")->asInteger(),
                                                          produto, empresa())) {
        Messages::information(QStringLiteral("Não existe nenhum registro para ser excluido!"));
        return;
    }
    // A closed batch's balance is in stock: neither the current nor any marked one goes.
    QList<int> marcadas;
    bool fechada = warehouseData().cdsProduto_Romaneio->fieldByName("STATUS")->asString().trimmed()
                   == QLatin1String("F");
    // The ids are gathered before the question is asked, and one closed batch refuses the whole
    // request: with 7 open, 8 closed and 9 open marked, none is deleted.
    for (l->first(); !l->eof(); l->next()) {
        if (!marcada(l))
            continue;
        marcadas << l->fieldByName("ID")->asInteger();
        fechada = fechada || l->fieldByName("STATUS")->asString().trimmed() == QLatin1String("F");
    }
    if (fechada) {
        Messages::information(QStringLiteral("Romaneio fechado não é permitido excluir!"));
        return;
    }
    if (!Messages::confirm(
            QStringLiteral("Deseja realmente excluir o(s) item(ns) do romaneio selecionado(s)?")))
        return;
    SqlConnection &db = *serverConnections().Conexao;
    // The try surrounds the whole loop, so the first failure leaves the remaining ids untried. The
    // list is reloaded either way and shows what is left.
    try {
        for (int id : marcadas) {
            // Only open batches: their balance never went into stock.
            db.execute(QStringLiteral("delete from PRODUTO_ROMANEIO where ID = :pa0 and "
                                      "ID_PRODUTO = :pa1 and ID_EMPRESA = :pa2 and STATUS = 'A'"),
                       {id, produto, empresa()});
        }
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro: ") + e.message());
    }
    mostrar();
}

void AbaRomaneio::spbAlocarClick()
{
    ClientDataSet *l = lista();
    bool algum = false;
    if (l->active())
        for (l->first(); !l->eof() && !algum; l->next())
            algum = marcada(l);
    if (!algum) {
        Messages::information(QStringLiteral("Nenhum item selecionado para alocar endereço!"));
        return;
    }
    AlocarItensRomaneio(m_pagina);
    mostrar();
}

// Releases every batch of the list, marked or not, in separate passes. The first writes nothing
// and stops at a row without an address, so that one missing address keeps the whole list as it
// was.
void AbaRomaneio::spbFecharRomaneioClick()
{
    ClientDataSet *l = lista();
    if (!l->active())
        return;
    TelasArmazem::JanelaAguarde espera(m_pagina, QStringLiteral("Aguarde... Fechando o Romaneio!"));
    for (l->first(); !l->eof(); l->next()) {
        if (l->fieldByName("ID_END_ESTOQUE")->asInteger() == 0) {
            Messages::warning(QStringLiteral("Atenção... O item %1 Não possui Endereço alocado! "
                                             "O Processo não será concluído! ")
                                  .arg(l->fieldByName("ID_PRODUTO")->asString()));
            return;
        }
    }
    SqlConnection &db = *serverConnections().Conexao;
    QList<int> ids;
    for (l->first(); !l->eof(); l->next())
        ids << l->fieldByName("ID")->asInteger();
    const int produto = m_produto();
    for (int id : ids) {
        // Each batch has its own transaction: a failure is reported and the loop goes on with the
        // next, keeping the batches already committed.
        try {
            // The batch becomes available and its balance enters the stock together, once:
            // a batch closed already (here or by another workstation) is left alone.
            SqlTransaction tx(db);
            const int fechou = db.execute(
                QStringLiteral("update PRODUTO_ROMANEIO set STATUS = 'F' where ID = :pa0 and "
                               "ID_EMPRESA = :pa1 and STATUS = 'A'"),
                {id, empresa()});
            if (fechou == 1) {
                // The balance comes from the database after the status change, not from the list,
                // which may be older. A balance of 60 takes a stock of 30 to 90, and a null stock
                // counts as 0.
                const QVariant saldo =
                    db.value(QStringLiteral("select coalesce(SALDO, 0) from PRODUTO_ROMANEIO "
                                            "where ID = :pa0 and ID_EMPRESA = :pa1"),
                             {id, empresa()});
                db.execute(QStringLiteral("update PRODUTOESTOQUE set ESTOQUE = coalesce(ESTOQUE, 0) "
                                          "+ :pa0 where ID_PRODUTO = :pa1 and ID_EMPRESA = :pa2"),
                           {saldo.toDouble(), produto, empresa()});
            }
            // Reached when no statement threw. With no row changed it just ends a transaction that
            // wrote nothing.
            tx.commit();
        } catch (const Error &e) {
            Messages::error(QStringLiteral("Erro: ") + e.message());
        }
    }
    mostrar();
    // Called even when no batch was released in the end, since the loop keeps no count; the
    // function may be empty, hence the test.
    if (m_estoqueMudou)
        m_estoqueMudou();
}

void AbaRomaneio::spbImprimirClick()
{
    ClientDataSet *l = lista();
    if (!l->active())
        return;
    QList<QPair<int, int>> marcadas;
    for (l->first(); !l->eof(); l->next())
        if (marcada(l))
            marcadas << qMakePair(l->fieldByName("ID")->asInteger(),
                                  l->fieldByName("ID_EMPRESA")->asInteger());
    // One label run per batch. The print call takes no arguments, so the batch's data has to be
    // selected right before it; a batch without data gives a message and the next one follows.
    for (const auto &[id, emp] : marcadas) {
        if (warehouseData().RelEtiquetaRomaneio(id, emp)
            && !warehouseData().cdsRelEtiquetaRomaneio->isEmpty())
            DMTuca->Modelo1ColunaEmpresaFornecedor();
        else
            Messages::information(
                QStringLiteral("Ocorreu um problema ao localizar os dados para impressão!"));
    }
}

void AbaRomaneio::historicoClick()
{
    ClientDataSet *l = lista();
    if (!l->active() || l->isEmpty())
        return;
    TfrmHistProdutoRomaneio hist(m_pagina);
    hist.nID_Romaneio = l->fieldByName("ID")->asInteger();
    ModalRunner::exec(&hist);
}
