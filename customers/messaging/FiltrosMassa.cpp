/*
 * Provides the customer filter box of the mass-mailing screens and the building blocks such a
 * screen is put together from: a grid with tick marks, the address check boxes, a button row and a
 * footer with export. In the filter box, carregar fills the combos from lookup datasets, the
 * search buttons write a code and a name into the edits, and condicao turns the current choices
 * into a piece of SQL. carregar has to run before the combos offer anything to choose. The free
 * functions keep no state: they work on the widgets and datasets handed to them, and a tick row is
 * expected to have the fields Marcar and xCheck.
 */
#include "customers/messaging/FiltrosMassa.h"

#include "customers/ConsultaVendedor.h"
#include "customers/crm/DMCRM_Client.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "screens/ConsultaCliente.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"
#include "core/ScreenRights.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using NamedWidgets::nomeado;

namespace {

using FiltrosMassa::kSemNome;

QComboBox *combo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumWidth(170);
    return c;
}

// Closing first makes an already open dataset fetch its rows again, so the combos show the current
// tables. A null dataset is skipped.
void reabrir(ClientDataSet *ds)
{
    if (!ds)
        return;
    if (ds->active())
        ds->close();
    ds->open();
}

QString descricao(ClientDataSet *ds)
{
    return ds->fieldByName(QStringLiteral("DESCRICAO"))->asString();
}

} // namespace

// Fills the combo and the ID list side by side, so that entry i of the combo belongs to ids[i].
// Rows with IDs 7 and 12 give ids 0, 7, 12, and choosing the third entry means 12. Adding to one
// list without the other would shift all later choices.
void ComboComIds::carregar(ClientDataSet *ds, const std::function<QString(ClientDataSet *)> &texto)
{
    combo->clear();
    ids = {0};
    combo->addItem(QStringLiteral("Nenhum"));
    // A null or closed dataset is no error: the combo then offers just "Nenhum", which filters
    // nothing.
    if (ds && ds->active()) {
        for (ds->first(); !ds->eof(); ds->next()) {
            combo->addItem(texto(ds));
            ids << ds->fieldByName(QStringLiteral("ID"))->asInteger();
        }
    }
    combo->setCurrentIndex(0);
}

// Gives 0 for "Nenhum", for a combo without a selection (index -1) and for an index past the ID
// list.
int ComboComIds::idEscolhido() const
{
    const int i = combo->currentIndex();
    return i > 0 && i < ids.size() ? ids.at(i) : 0;
}

// Reads a code box: empty or "*" gives kTodos, " 12 " gives 12, and "12a" brings up the warning
// and ends the operation. The name is used only in that warning.
int codigoFiltro(const QLineEdit *edit, const QString &nome)
{
    const QString texto = edit->text().trimmed();
    if (texto.isEmpty() || texto == QLatin1String("*"))
        return kTodos;
    bool ok = false;
    // The conversion also fails for a number too large for an int, so such a code gets the same
    // warning as letters do.
    const int codigo = texto.toInt(&ok);
    if (!ok) {
        Messages::warning(QStringLiteral("Atenção...\nCódigo do %1 inválido: %2").arg(nome, texto));
        abortSilently();
    }
    return codigo;
}

// Lays out the box and connects the buttons that need nothing from the screen. btnLocalizaCliente
// stays unconnected, because its dataset has to be closed by whoever calls localizarCliente.
FiltrosClienteMassa::FiltrosClienteMassa(QWidget *parent)
    : QGroupBox(QStringLiteral(" Filtros dos Clientes : "), parent)
{
    setObjectName(QStringLiteral("gbFiltrosCliente"));
    auto *g = new QGridLayout(this);
    auto codigo = [this](const char *name) {
        auto *e = new QLineEdit(QStringLiteral("*"), this);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(80);
        return e;
    };
    auto rotulo = [this](const char *name) {
        auto *l = new QLabel(kSemNome, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto botao = [this](const char *name, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    edtCodCliente = codigo("edtCodCliente");
    edtCodVendedor = codigo("edtCodVendedor");
    lblNomeCliente = rotulo("lblNomeCliente");
    lblNomeVendedor = rotulo("lblNomeVendedor");
    btnLocalizaCliente = botao("btnLocalizaCliente", QStringLiteral("..."));
    btnLocalizaVendedor = botao("btnLocalizaVendedor", QStringLiteral("..."));
    lblTodosCliente = botao("lblTodosCliente", QStringLiteral("( * ) Para Todos"));
    lblTodosVendedor = botao("lblTodosVendedor", QStringLiteral("( * ) Para Todos"));
    for (QPushButton *b : {lblTodosCliente, lblTodosVendedor})
        b->setFlat(true);
    cbAtivo = combo(this, "cbAtivo");
    // condicao goes by position: 1 is ATIVO 'S' and 2 is 'N'. Reordering these entries changes the
    // query.
    cbAtivo->addItems({QStringLiteral("Todos"), QStringLiteral("Ativos"), QStringLiteral("Inativos")});
    cbSexo = combo(this, "cbSexo");
    // Here the entry's text itself goes into the query, so a changed label changes the value that
    // SEXO is compared with.
    cbSexo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    municipio.combo = combo(this, "cbMunicipio");
    tipoCliente.combo = combo(this, "cbTipoCliente");
    grauEscolar.combo = combo(this, "cbGrauEscolar");
    formacao.combo = combo(this, "cbFormacao");
    ocupacao.combo = combo(this, "cbOcupacao");

    // r counts the grid rows; the last widget of each line moves it on, so it is 2 when the combos
    // start.
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Cliente :"), this), r, 0);
    g->addWidget(edtCodCliente, r, 1);
    g->addWidget(btnLocalizaCliente, r, 2);
    g->addWidget(lblNomeCliente, r, 3, 1, 2);
    g->addWidget(lblTodosCliente, r++, 5);
    g->addWidget(new QLabel(QStringLiteral("Vendedor :"), this), r, 0);
    g->addWidget(edtCodVendedor, r, 1);
    g->addWidget(btnLocalizaVendedor, r, 2);
    g->addWidget(lblNomeVendedor, r, 3, 1, 2);
    g->addWidget(lblTodosVendedor, r++, 5);
    const QList<std::pair<QString, QComboBox *>> combos{
        {QStringLiteral("Ativo :"), cbAtivo},
        {QStringLiteral("Município :"), municipio.combo},
        {QStringLiteral("Tipo Cliente :"), tipoCliente.combo},
        {QStringLiteral("Grau Escolar :"), grauEscolar.combo},
        {QStringLiteral("Formação :"), formacao.combo},
        {QStringLiteral("Ocupação :"), ocupacao.combo},
        {QStringLiteral("Sexo :"), cbSexo}};
    // Places the combos two to a row, the label at column 0 or 3 and the combo over the two
    // columns after it. For i = 3 that is row 3, label in column 3, combo in 4 and 5; the seventh,
    // i = 6, stands alone on row 5.
    for (int i = 0; i < combos.size(); ++i) {
        g->addWidget(new QLabel(combos[i].first, this), r + i / 2, (i % 2) * 3);
        g->addWidget(combos[i].second, r + i / 2, (i % 2) * 3 + 1, 1, 2);
        combos[i].second->setMinimumWidth(220);
    }
    // Column 6 holds no widget; it takes the spare width and keeps the fields together on the
    // left.
    g->setColumnStretch(6, 1);

    Handlers::connect(lblTodosCliente, &QPushButton::clicked, this, [this] {
        edtCodCliente->setText(QStringLiteral("*"));
        lblNomeCliente->setText(kSemNome);
    });
    Handlers::connect(lblTodosVendedor, &QPushButton::clicked, this, [this] {
        edtCodVendedor->setText(QStringLiteral("*"));
        lblNomeVendedor->setText(kSemNome);
    });
    Handlers::connect(btnLocalizaVendedor, &QPushButton::clicked, this,
                      [this] { localizarVendedor(); });
}

// Refreshes the lookup tables and refills the combos, which sets them back to no filter; the code
// boxes keep their text. The datasets have to be reopened first, since ComboComIds::carregar takes
// rows from an open dataset only.
void FiltrosClienteMassa::carregar()
{
    reabrir(referenceLookups().cdsMunicipio);
    reabrir(partyLookups().cdsClienteTipo);
    // The CRM data module may not exist. Its three combos then get a null dataset below and offer
    // just "Nenhum".
    if (DMCRM_Client) {
        for (ClientDataSet *ds : {DMCRM_Client->cdsCRM_Canal_Contato, DMCRM_Client->cdsCRM_Ocupacao,
                                  DMCRM_Client->cdsCRM_Formacao, DMCRM_Client->cdsCRM_Grau_Escolar})
            reabrir(ds);
    }
    // The state is part of the label because towns in different states can share a name.
    municipio.carregar(referenceLookups().cdsMunicipio, [](ClientDataSet *ds) {
        return ds->fieldByName(QStringLiteral("NOMEACENTUADO"))->asString() + QLatin1Char('-')
               + ds->fieldByName(QStringLiteral("UF"))->asString();
    });
    tipoCliente.carregar(partyLookups().cdsClienteTipo, descricao);
    grauEscolar.carregar(DMCRM_Client ? DMCRM_Client->cdsCRM_Grau_Escolar : nullptr, descricao);
    formacao.carregar(DMCRM_Client ? DMCRM_Client->cdsCRM_Formacao : nullptr, descricao);
    ocupacao.carregar(DMCRM_Client ? DMCRM_Client->cdsCRM_Ocupacao : nullptr, descricao);
    cbAtivo->setCurrentIndex(0);
    cbSexo->setCurrentIndex(0);
}

// Builds the condition as terms that each start with " and", to be appended to an existing where
// clause. Company 3, code 25 and "Ativos" give " and ID_Empresa = 3 and ID = 25 and ATIVO = 'S' ".
// The company term is present whatever the filters say.
QString FiltrosClienteMassa::condicao(int idEmpresa) const
{
    QString c = QStringLiteral(" and ID_Empresa = %1").arg(idEmpresa);
    // Typed codes go in as integers: any other text stops the selection.
    const int cliente = codigoFiltro(edtCodCliente, QStringLiteral("cliente"));
    if (cliente != kTodos)
        c += QStringLiteral(" and ID = %1").arg(cliente);
    const int vendedor = codigoFiltro(edtCodVendedor, QStringLiteral("vendedor"));
    if (vendedor != kTodos)
        c += QStringLiteral(" and ID_VENDEDOR = %1").arg(vendedor);
    if (cbAtivo->currentIndex() == 1)
        c += QStringLiteral(" and ATIVO = 'S' ");
    else if (cbAtivo->currentIndex() == 2)
        c += QStringLiteral(" and ATIVO = 'N' ");
    // Pairs each ID combo with its column; a further filter of this kind needs just one more entry
    // here.
    const std::pair<const ComboComIds *, const char *> porId[] = {
        {&municipio, " and ID_MUNICIPIO = "},     {&tipoCliente, " and ID_CLIENTETIPO = "},
        {&grauEscolar, " and ID_GRAU_ESCOLAR = "}, {&formacao, " and ID_FORMACAO = "},
        {&ocupacao, " and ID_OCUPACAO = "}};
    for (const auto &[filtro, texto] : porId)
        if (filtro->combo->currentIndex() > 0)
            c += QLatin1String(texto) + QString::number(filtro->idEscolhido());
    if (cbSexo->currentIndex() > 0)
        c += QStringLiteral(" and SEXO = ") + QuotedStr(cbSexo->currentText());
    return c;
}

// Lets the user pick a customer and copies code and name into the filter. On true the dataset
// stays open and the caller closes it; cancelling changes nothing and returns false.
bool FiltrosClienteMassa::localizarCliente()
{
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    const bool confirmou = TfConsultaCliente::escolher(this);
    if (!confirmou)
        return false;
    if (cli->active() && !cli->isEmpty()) {
        edtCodCliente->setText(cli->fieldByName(QStringLiteral("ID"))->asString());
        lblNomeCliente->setText(cli->fieldByName(QStringLiteral("NOME"))->asString());
        return true;
    }
    lblNomeCliente->setText(QStringLiteral("Nenhum registro encontrado."));
    cli->close();
    return false;
}

// Runs a search form and copies the chosen row into a code box and a name label. The function owns
// the form and destroys it before returning; the dataset belongs to the caller but is closed here
// in every outcome.
void localizarFiltro(std::unique_ptr<TfFormBaseConsulta> consulta, ClientDataSet *ds, QLineEdit *codigo,
                     QLabel *nome, const QString &campo)
{
    ModalRunner::exec(consulta.get());
    // Has to be read before the reset, which destroys the form along with its flag. The chosen row
    // remains available, as it is read from the dataset and not from the form.
    const bool confirmou = consulta->Confirmou;
    consulta.reset();
    if (confirmou) {
        if (ds->active() && !ds->isEmpty()) {
            codigo->setText(ds->fieldByName(QStringLiteral("ID"))->asString());
            nome->setText(ds->fieldByName(campo)->asString());
        } else {
            nome->setText(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    if (ds->active())
        ds->close();
}

// The form has this box as its Qt parent and a unique_ptr as owner. That does not delete it twice,
// because a destroyed QObject removes itself from its parent.
void FiltrosClienteMassa::localizarVendedor()
{
    localizarFiltro(std::make_unique<TfConsultaVendedor>(this), partyLookups().cdsConsVendedor, edtCodVendedor,
                    lblNomeVendedor, QStringLiteral("NOME"));
}

// Pads with zeros to at least three digits: 7 becomes "007", while 1234 stays "1234".
QString tresDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Flips the mark of one grid row. A closed dataset or a row outside it is ignored, so a click that
// no longer matches a record does nothing.
void alternarMarca(ClientDataSet *ds, int row)
{
    if (!ds->active() || row < 0 || row >= ds->recordCount())
        return;
    // Grid rows count from 0 and records from 1, so row 0 is record 1.
    ds->setRecNo(row + 1);
    // Only "S" counts as marked; an empty value or any other text turns into "S" on the first
    // click.
    const QString novo = ds->fieldByName(QStringLiteral("Marcar"))->asString().trimmed() == QLatin1String("S")
                             ? QStringLiteral("N")
                             : QStringLiteral("S");
    ds->edit();
    // Both fields change in the same edit, so the box the user sees agrees with the mark that
    // sending goes by.
    ds->fieldByName(QStringLiteral("Marcar"))->setAsString(novo);
    ds->fieldByName(QStringLiteral("xCheck"))->setAsString(novo);
    ds->post();
}

// Makes a grid whose cells cannot be edited; the tick changes only through aoClicar, which gets
// the row whichever column was clicked.
DataGrid *gradeMarcavel(QWidget *tela, QWidget *parent, const char *name, ClientDataSet *ds,
                        const QStringList &colunas, const std::function<void(int)> &aoClicar)
{
    auto *g = nomeado(new DataGrid(parent), name);
    g->setDataSet(ds);
    g->dataModel()->setColumns(colunas);
    g->setCheckBoxColumn(QStringLiteral("xCheck"));
    g->setReadOnly(true);
    // With the screen as context object the connection ends when the screen is destroyed. The
    // callback is copied into the lambda because the caller's object may be gone by the time of a
    // click.
    QObject::connect(g, &QAbstractItemView::clicked, tela, [aoClicar](const QModelIndex &i) {
        Handlers::run([&] { aoClicar(i.row()); });
    });
    return g;
}

// The pointers are passed by reference so that the new boxes land in the caller's members. Both
// start ticked, so a first selection takes both addresses.
void caixasUsar(QWidget *parent, const QString &texto, const char *n1, const char *n2, QCheckBox *&c1,
                QCheckBox *&c2)
{
    c1 = nomeado(new QCheckBox(texto + QStringLiteral(" 1"), parent), n1);
    c2 = nomeado(new QCheckBox(texto + QStringLiteral(" 2"), parent), n2);
    c1->setChecked(true);
    c2->setChecked(true);
}

// The row has no parent yet; the caller has to add it to a layout, which then takes ownership. The
// stretch at the end keeps the widgets on the left.
QHBoxLayout *linhaAcoes(std::initializer_list<QWidget *> widgets)
{
    auto *linha = new QHBoxLayout;
    for (QWidget *w : widgets)
        linha->addWidget(w);
    linha->addStretch(1);
    return linha;
}

// Adds the export and close buttons and the status bar at the end of the screen's layout and
// returns pointers to them. The widgets are children of the screen, so the returned struct owns
// nothing and may be copied freely.
RodapeMassa rodapeMassa(QDialog *tela, QVBoxLayout *layout, const std::function<DataGrid *()> &gradeAtual,
                        const GridExport::WriteWrapper &wrapper)
{
    RodapeMassa r;
    auto *rodape = new QHBoxLayout;
    r.btnExportacao = nomeado(new QPushButton(QStringLiteral("&Exportação"), tela), "btnExportacao");
    r.btnFechar = nomeado(new QPushButton(QStringLiteral("&Fechar"), tela), "btnFechar");
    rodape->addStretch(1);
    rodape->addWidget(r.btnExportacao);
    rodape->addWidget(r.btnFechar);
    layout->addLayout(rodape);
    r.StatusBar = nomeado(new QStatusBar(tela), "StatusBar");
    layout->addWidget(r.StatusBar);

    r.pmExportacao = nomeado(new QMenu(tela), "pmExportacao");
    for (const GridExport::ExportFormat &f : GridExport::formats()) {
        QAction *a = r.pmExportacao->addAction(QStringLiteral("Para ") + f.name);
        a->setObjectName(QStringLiteral("menuPara") + f.name);
        // The kind is copied out so that the handler does not depend on f, a reference that ends
        // with its turn of the loop.
        const GridExport::Kind kind = f.kind;
        Handlers::connect(a, &QAction::triggered, tela, [tela, gradeAtual, wrapper, kind] {
            // The right is asked for again here, although the button already did so before opening
            // the menu, so an entry triggered in some other way is covered too.
            ScreenRights::exigirNaTela(tela, ScreenRights::Operacao::Exportar);
            // gradeAtual is called at the click, so the export takes the grid that is current then
            // and not the one current when the footer was built.
            GridExport::exportWithDialog(*gradeAtual()->dataModel(), kind, wrapper);
        });
    }
    // The handler outlives r, so it captures a copy of the menu pointer and no reference to the
    // local struct.
    QMenu *menu = r.pmExportacao;
    Handlers::connect(r.btnExportacao, &QPushButton::clicked, tela, [tela, menu] {
        ScreenRights::exigirNaTela(tela, ScreenRights::Operacao::Exportar);
        menu->popup(QCursor::pos());
    });
    Handlers::connect(r.btnFechar, &QPushButton::clicked, tela, [tela] { tela->close(); });
    return r;
}
