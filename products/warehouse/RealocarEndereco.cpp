/*
 * Moves stock from one address to another and shows where a romaneio has been. The user lists the
 * rows at an origin, marks some and confirms a destination in a picker; AlocarItensRomaneio then
 * passes the marked rows to EnderecoEstoque::alocar. Marks and rows live in the shared
 * cdsConsProduto_Romaneio dataset, which links the grid, the click handler and the move, so it has
 * to be loaded and marked before the move starts. The history window stands apart and only reads.
 */
#include "products/warehouse/RealocarEndereco.h"

#include "core/FormSession.h"
#include "core/Mensagem.h"
#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "products/warehouse/ConsEnderecoEst.h"
#include "products/warehouse/WarehouseData.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Works on the rows marked in the shared dataset, so the caller loads and marks them first. An
// empty result means the user did not confirm and nothing was written. A place means the user
// confirmed, not that each row moved: a row that fails is reported in its own message and the
// others go on.
std::optional<EnderecoEstoque::Local> AlocarItensRomaneio(QWidget *owner)
{
    TfrmMensagem espera(owner);
    espera.lblMensagem->setText(QStringLiteral("Aguarde... Alocando itens no endereço!"));
    espera.sLabel009Mens->setText(QStringLiteral("executando..."));
    espera.show();
    // show() only schedules the painting. Handling the events now gets the notice drawn before the
    // work below begins.
    QApplication::processEvents();

    EnderecoEstoque::Local local;
    {
        // The block ends the picker before the moves start, so its window is gone while they run.
        // Its choice is therefore copied to a variable declared outside. bConfirmar, not the
        // result of the modal run, tells whether the user chose a place.
        TfrmConsEnderecoEst picker(owner);
        ModalRunner::exec(&picker);
        if (!picker.bConfirmar)
            return std::nullopt;
        local = picker.local();
    }
    EnderecoEstoque::alocar(warehouseData().cdsConsProduto_Romaneio, local,
                            clientSession().idEmpresa_DM, FormSession::loggedUser().id,
                            [](const QString &erro) { Messages::error(erro); });
    return local;
}

// Builds the window and its connections without loading data; the address lists are filled when it
// is shown.
TfrmRealocarEndereco::TfrmRealocarEndereco(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmRealocarEndereco"));
    setWindowTitle(QStringLiteral("Realocar Endereço"));
    resize(900, 560);
    auto *titulo = new QLabel(QStringLiteral("Realocar Endereço dos itens com saldo em estoque"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    titulo->setFont(f);

    auto *origem = new QGroupBox(QStringLiteral("  Endereço de origem  "), this);
    auto *h = new QHBoxLayout(origem);
    // Each call adds a label and its combo to the row, so the order of the three calls is the
    // order on screen: address, height, number.
    auto mk = [&](const char *name, const char *rotulo) {
        auto *c = new LookupCombo(origem);
        c->setObjectName(QLatin1String(name));
        c->setMinimumWidth(180);
        h->addWidget(new QLabel(QString::fromUtf8(rotulo), origem));
        h->addWidget(c);
        return c;
    };
    dblookEndereco = mk("dblookEndereco", "Endereço:");
    dblookAltura = mk("dblookAltura", "Altura:");
    dblookNumero = mk("dblookNumero", "Número:");
    btnLocalizar = new QPushButton(QStringLiteral("&Localizar"), origem);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    h->addWidget(btnLocalizar);
    h->addStretch();

    ClientDataSet *ds = warehouseData().cdsConsProduto_Romaneio;
    GridRomaneio = new DataGrid(this);
    GridRomaneio->setObjectName(QStringLiteral("GridRomaneio"));
    GridRomaneio->setReadOnly(true);
    GridRomaneio->setDataSet(ds);
    GridRomaneio->dataModel()->setColumns(
        {"xMarcar", "ID", "DESCRICAOLONGA", "QUANTIDADE", "UNI_EMBALAGEM", "QTDEEMBALAGEM",
         "UNI_ITEMEMB", "SALDO", "NR_ARMAZ_LOTE", "NR_ARMAZ_SUBLOTE", "ENDERECO"},
        {"Marcar", "Romaneio", "Descrição do Produto", "Qtde.", "Uni.", "Cada Emb. Contém",
         "Uni. Rom.", "Saldo", "Lote", "Sub. Lote", "Endereço"});
    GridRomaneio->setCheckBoxColumn(QStringLiteral("xMarcar"));

    btnRealocar = new QPushButton(QStringLiteral("Realocar"), this);
    btnRealocar->setObjectName(QStringLiteral("btnRealocar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnRealocar);
    botoes->addWidget(btnCancelar);

    auto *v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addWidget(origem);
    v->addWidget(GridRomaneio, 1);
    v->addLayout(botoes);

    // Links the three combos, so it has to come after all of them exist. Their contents come
    // later, from FormShow.
    EnderecoEstoque::ligarListas(dblookEndereco, dblookAltura, dblookNumero);
    Handlers::connect(btnLocalizar, &QPushButton::clicked, this, [this] { btnLocalizarClick(); });
    Handlers::connect(btnRealocar, &QPushButton::clicked, this, [this] { btnRealocarClick(); });
    Handlers::connect(btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(GridRomaneio, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        Handlers::run([this, i] { GridRomaneioCellClick(i.column()); });
    });
}

// The lists are filled at each showing and not once in the constructor, so addresses added in the
// meantime can be chosen when the window is opened again.
void TfrmRealocarEndereco::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmRealocarEndereco::FormShow()
{
    EnderecoEstoque::listarEnderecosAtivos(dblookEndereco, dblookAltura, dblookNumero);
}

// One query for two uses: the search at the origin and, after a move, the view of the destination.
void TfrmRealocarEndereco::listar(int endereco, int altura, int numero)
{
    warehouseData().ConsProdutoRomaneioPorEndereco(clientSession().idEmpresa_DM, endereco, altura,
                                                   numero);
}

// All three levels must be chosen. Without this check an empty key would turn into 0 and the
// search would run for a place nobody picked.
void TfrmRealocarEndereco::btnLocalizarClick()
{
    if (!EnderecoEstoque::listasPreenchidas(dblookEndereco, dblookAltura, dblookNumero))
        return;
    listar(dblookEndereco->key().toInt(), dblookAltura->key().toInt(),
           dblookNumero->key().toInt());
}

// Switches the mark of the current row and keeps xQtdeRequisitado in step: marking a row with a
// balance of 12.5 sets 12.5, unmarking sets 0. A move takes the whole row, since alocar changes
// the row's address and does not read this quantity.
void TfrmRealocarEndereco::GridRomaneioCellClick(int column)
{
    Field *f = GridRomaneio->dataModel()->fieldAt(column);
    ClientDataSet *ds = warehouseData().cdsConsProduto_Romaneio;
    if (!f || f->fieldName() != QLatin1String("xMarcar") || !ds->active() || ds->isEmpty())
        return;
    const bool marcar = f->asString() != QLatin1String("S");
    ds->edit();
    f->setAsString(marcar ? QStringLiteral("S") : QStringLiteral("N"));
    ds->fieldByName(QStringLiteral("xQtdeRequisitado"))
        ->setValue(marcar ? ds->fieldByName(QStringLiteral("SALDO"))->asFloat() : 0.0);
    ds->post();
}

// The right is checked before the picker opens, so a user without it never gets to choose a place.
// Cancelling the picker leaves no write record and keeps the list as it was. The name
// "btnRealocar" must stay the same here and in the declaration at the end of the file.
void TfrmRealocarEndereco::btnRealocarClick()
{
    ScreenRights::exigirEscrita(this, "btnRealocar");
    const auto destino = AlocarItensRomaneio(this);
    if (!destino)
        return;
    ScreenRights::registrarEscrita(this, "btnRealocar", QStringLiteral("PRODUTO_ROMANEIO"),
                                   QStringLiteral("Itens realocados para o endereço %1")
                                       .arg(destino->texto));
    // The list shows what now stands at the destination.
    listar(destino->idEndereco, destino->idAltura, destino->idNumero);
    Messages::information(QStringLiteral("Processo concluído com sucesso!"));
}

// Only builds the window. The caller has to set nID_Romaneio before showing it, because the query
// in showEvent reads it.
TfrmHistProdutoRomaneio::TfrmHistProdutoRomaneio(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("frmHistProdutoRomaneio"));
    setWindowTitle(QStringLiteral("Histórico de Movimentação do Romaneio no Estoque"));
    resize(900, 420);
    GridHist = new DataGrid(this);
    GridHist->setObjectName(QStringLiteral("GridHist"));
    GridHist->setReadOnly(true);
    GridHist->setDataSet(warehouseData().cdsConsProduto_Romaneio_Hist);
    GridHist->dataModel()->setColumns(
        {"ID_ROMANEIO", "CODBAR", "REFFABRICANTE", "DESCRICAOLONGA", "DATA", "HORA", "ENDERECO"},
        {"Romaneio", "Cod. Bar.", "Ref. Frabricante", "Descrição do Produto", "Data", "Hora",
         "Endereço"});
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(GridHist, 1);
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(btnFechar);
    v->addLayout(h);
    Handlers::connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
}

// Queries at each showing, so the same window can serve another romaneio once nID_Romaneio is
// changed. The company is passed too, which keeps the search within the one in use.
void TfrmHistProdutoRomaneio::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    warehouseData().SelecionaProduto_RomaneioHistMontaSQL(
        clientSession().idEmpresa_DM,
        QStringLiteral(" and  prh.id_romaneio = %1").arg(nID_Romaneio));
}

// The variable exists only so that its initialiser runs the registration when the program loads,
// before any screen is asked for.
static const bool registeredRealocar = ScreenRegistry::add<TfrmRealocarEndereco>();
// Moving the marked items changes where the stock stands.
static const bool escritasRealocar = ScreenRights::declararEscritas(
    "TfrmRealocarEndereco", {{QStringLiteral("btnRealocar"), ScreenRights::Operacao::Alterar}});
