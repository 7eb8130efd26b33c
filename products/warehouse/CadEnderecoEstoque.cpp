/*
 * Keeps the registry of stock addresses, in which an address has heights and a height has numbers.
 * Three shared datasets hold the levels, and selection flows downwards: the current address
 * decides which heights are read, the current height which numbers. A row's id is needed by the
 * rows below it, so a pending parent is posted and applied before a child is added or generated.
 * The buttons and fields of the two panels follow the state of their dataset through
 * estadoPaineis(). Heights and numbers can be entered one by one or generated for a range.
 */
#include "products/warehouse/CadEnderecoEstoque.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberSpinBox.h"
#include "products/warehouse/EnderecoEstoque.h"
#include "products/warehouse/TelasArmazem.h"
#include "products/warehouse/WarehouseData.h"
#include "data/ClientSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

bool emEdicao(const ClientDataSet *ds)
{
    return ds->state() == DataSetState::Insert || ds->state() == DataSetState::Edit;
}

using TelasArmazem::botao;

} // namespace

TfCadEnderecoEstoque::TfCadEnderecoEstoque(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadEnderecoEstoque"));
    setWindowTitle(QStringLiteral("Endereço para Estoque"));
    ClientDataSet *ds = warehouseData().cdsENDERECO_ESTOQUE;
    ds->fieldByName("ID")->setDisplayLabel(QStringLiteral("Código"));
    ds->fieldByName("ENDERECO")->setDisplayLabel(QStringLiteral("Endereço"));
    // Set before the dataset is handed over: the base is not to open it itself, since FormShow
    // loads it with the company of the session.
    bNaoAbrirDsPrincipal = true;
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("ENDERECO")});

    GroupBox1->setTitle(QStringLiteral("Dados do Endereço"));
    auto *f = new QFormLayout(GroupBox1);
    DBEditID = new QLineEdit(GroupBox1);
    DBEditID->setObjectName(QStringLiteral("DBEditID"));
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(100);
    FieldBinding::bind(DBEditID, ds, QStringLiteral("ID"));
    DBEditEndereco = new QLineEdit(GroupBox1);
    DBEditEndereco->setObjectName(QStringLiteral("DBEditEndereco"));
    DBEditEndereco->setMaxLength(50);
    FieldBinding::bind(DBEditEndereco, ds, QStringLiteral("ENDERECO"));
    // setText puts the cursor at the end, so its place is saved and put back: a b typed between A
    // and C gives ABC with the cursor still after the B. textEdited is sent for typing and not for
    // setText, so the slot does not call itself.
    connect(DBEditEndereco, &QLineEdit::textEdited, DBEditEndereco, [this](const QString &t) {
        const int pos = DBEditEndereco->cursorPosition();
        DBEditEndereco->setText(t.toUpper());
        DBEditEndereco->setCursorPosition(pos);
    });
    DBCheckAtivo = new QCheckBox(QStringLiteral("Ativo"), GroupBox1);
    DBCheckAtivo->setObjectName(QStringLiteral("DBCheckAtivo"));
    FieldBinding::bind(DBCheckAtivo, ds, QStringLiteral("ATIVO"));
    f->addRow(QStringLiteral("Código:"), DBEditID);
    f->addRow(QStringLiteral("Endereço:"), DBEditEndereco);
    f->addRow(QString(), DBCheckAtivo);

    // Heights and numbers of the address.
    PaginaExtra->setVisible(true);
    // removeTab takes the pages out of the view without deleting them, so pointers to these two
    // widgets stay valid.
    PaginaExtra->removeTab(PaginaExtra->indexOf(tshHistorio));
    PaginaExtra->removeTab(PaginaExtra->indexOf(tshCadastroExtra));
    tabAlturaNumero = new QWidget;
    tabAlturaNumero->setObjectName(QStringLiteral("tabAlturaNumero"));
    tabCadAutomatico = new QWidget;
    tabCadAutomatico->setObjectName(QStringLiteral("tabCadAutomatico"));
    PaginaExtra->addTab(tabAlturaNumero, QStringLiteral("Altura X Número"));
    PaginaExtra->addTab(tabCadAutomatico, QStringLiteral("Cadastro Automático"));

    ClientDataSet *alt = warehouseData().cdsEnd_Estoque_Altura;
    ClientDataSet *num = warehouseData().cdsEnd_Estoque_Numero;
    // Builds one panel, used once for heights and once for numbers, and hands the widgets back
    // through the reference parameters and b. Button names are made from an action and the suffix:
    // btnSalvar with Altura gives btnSalvarAltura, the name that the list of writing steps at the
    // end also uses. b needs room for five buttons.
    auto painel = [&](const char *titulo, ClientDataSet *dados, const QStringList &colunas,
                      const QStringList &titulos, DataGrid *&grid, QLineEdit *&edit,
                      const char *editNome, const char *campo, QCheckBox *&ativo,
                      const char *ativoNome, const char *sufixo, QPushButton *b[5]) {
        auto *g = new QGroupBox(QString::fromUtf8(titulo), tabAlturaNumero);
        auto *v = new QVBoxLayout(g);
        grid = new DataGrid(g);
        grid->setObjectName(QStringLiteral("Grid") + QLatin1String(sufixo));
        grid->setReadOnly(true);
        grid->setDataSet(dados);
        grid->dataModel()->setColumns(colunas, titulos);
        v->addWidget(grid, 1);
        auto *linha = new QHBoxLayout;
        edit = new QLineEdit(g);
        edit->setObjectName(QLatin1String(editNome));
        FieldBinding::bind(edit, dados, QLatin1String(campo));
        ativo = new QCheckBox(QStringLiteral("Ativo"), g);
        ativo->setObjectName(QLatin1String(ativoNome));
        FieldBinding::bind(ativo, dados, QStringLiteral("ATIVO"));
        linha->addWidget(edit);
        linha->addWidget(ativo);
        v->addLayout(linha);
        auto *bl = new QHBoxLayout;
        const char *acoes[5][2] = {{"btnInserir", "Inserir"}, {"btnAlterar", "Alterar"},
                                   {"btnExcluir", "Excluir"}, {"btnSalvar", "Salvar"},
                                   {"btnCancelar", "Cancelar"}};
        for (int i = 0; i < 5; ++i)
            b[i] = botao(g, bl, (QByteArray(acoes[i][0]) + sufixo).constData(), acoes[i][1]);
        v->addLayout(bl);
        return g;
    };
    QPushButton *ba[5], *bn[5];
    auto *gAlt = painel("Altura Por Endereço", alt, {"ALTURA", "xAtivo"}, {"Altura", "Ativo"},
                        GridAltura, DBEditAltura, "DBEditAltura", "ALTURA", DBCheckAlturaAtivo,
                        "DBCheckAlturaAtivo", "Altura", ba);
    auto *gNum = painel("Número por Altura", num, {"NUMERO", "xAtivo"}, {"Número", "Ativo"},
                        GridNumero, DBEditNumero, "DBEditNumero", "NUMERO", DBCheckNumeroAtivo,
                        "DBCheckNumeroAtivo", "Numero", bn);
    DBEditAltura->setMaxLength(5);
    // The indexes follow the order of acoes in painel: insert, change, delete, save, cancel.
    // Changing that order there means changing it here.
    btnInserirAltura = ba[0], btnAlterarAltura = ba[1], btnExcluirAltura = ba[2],
    btnSalvarAltura = ba[3], btnCancelarAltura = ba[4];
    btnInserirNumero = bn[0], btnAlterarNumero = bn[1], btnExcluirNumero = bn[2],
    btnSalvarNumero = bn[3], btnCancelarNumero = bn[4];
    lblMapeamento = new QLabel(tabAlturaNumero);
    lblMapeamento->setObjectName(QStringLiteral("lblMapeamento"));
    auto *an = new QGridLayout(tabAlturaNumero);
    an->addWidget(new QLabel(QStringLiteral("Mapeamento:"), tabAlturaNumero), 0, 0);
    an->addWidget(lblMapeamento, 0, 1);
    an->addWidget(gAlt, 1, 0, 1, 2);
    an->addWidget(gNum, 1, 2);
    an->setColumnStretch(1, 1);
    an->setColumnStretch(2, 1);

    // The generator.
    lblMapeamento2 = new QLabel(tabCadAutomatico);
    lblMapeamento2->setObjectName(QStringLiteral("lblMapeamento2"));
    auto *letra = new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".")), this);
    auto mkLetra = [&](const char *nome) {
        auto *e = new QLineEdit(tabCadAutomatico);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(1);
        e->setMaximumWidth(60);
        e->setValidator(letra);
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) { e->setText(t.toUpper()); });
        return e;
    };
    auto mkNumero = [&](const char *nome) {
        auto *s = new WholeNumberSpinBox(tabCadAutomatico);
        s->setObjectName(QLatin1String(nome));
        s->setRange(0, 99999);
        s->setMaximumWidth(100);
        return s;
    };
    edtAlturaIni = mkLetra("edtAlturaIni");
    edtAlturaFim = mkLetra("edtAlturaFim");
    edtNumeroIni = mkNumero("edtNumeroIni");
    edtNumeroFim = mkNumero("edtNumeroFim");
    btnGerar = new QPushButton(QStringLiteral("Gerar"), tabCadAutomatico);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    barra = new QProgressBar(tabCadAutomatico);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setRange(0, 1); // idle: an empty bar (a range of nothing shows a busy one)
    barra->setValue(0);
    auto *ca = new QGridLayout(tabCadAutomatico);
    ca->addWidget(new QLabel(QStringLiteral("Mapeamento:"), tabCadAutomatico), 0, 0);
    ca->addWidget(lblMapeamento2, 0, 1, 1, 3);
    ca->addWidget(new QLabel(QStringLiteral("Altura Inicial:"), tabCadAutomatico), 1, 0);
    ca->addWidget(edtAlturaIni, 1, 1);
    ca->addWidget(new QLabel(QStringLiteral("Altura Final:"), tabCadAutomatico), 1, 2);
    ca->addWidget(edtAlturaFim, 1, 3);
    ca->addWidget(new QLabel(QStringLiteral("Número Inicial:"), tabCadAutomatico), 2, 0);
    ca->addWidget(edtNumeroIni, 2, 1);
    ca->addWidget(new QLabel(QStringLiteral("Número Final:"), tabCadAutomatico), 2, 2);
    ca->addWidget(edtNumeroFim, 2, 3);
    ca->addWidget(btnGerar, 3, 0);
    ca->addWidget(barra, 3, 1, 1, 3);
    ca->setRowStretch(4, 1);
    ca->setColumnStretch(4, 1);

    // The panels follow their datasets' state.
    connect(alt, &ClientDataSet::stateChanged, this, [this] { estadoPaineis(); });
    connect(num, &ClientDataSet::stateChanged, this, [this] { estadoPaineis(); });
    connect(GridAltura, &QAbstractItemView::clicked, this, [this] { listarNumeros(); });
    // Moving to another height brings its numbers. While a height is being inserted or changed
    // this is skipped, as a new row may have no stored id yet, and while the tab is hidden it is
    // left to tabAlturaNumeroShow, which reads both lists when the tab is opened.
    connect(alt, &ClientDataSet::currentChanged, this, [this, alt] {
        if (!emEdicao(alt) && PaginaExtra->currentWidget() == tabAlturaNumero)
            listarNumeros();
    });
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        if (PaginaExtra->currentWidget() == tabAlturaNumero)
            tabAlturaNumeroShow();
    });

    // Wraps the panel handlers so that a database error ends in a message. AbortError is thrown on
    // before the general catch can turn a deliberate silent stop into an error box, so its catch
    // has to stay first.
    auto h = [this](QPushButton *b, auto fn) {
        Handlers::connect(b, &QPushButton::clicked, this, [this, fn] {
            try {
                fn();
            } catch (const AbortError &) {
                throw;
            } catch (const Error &e) {
                Messages::error(QStringLiteral("Erro: ") + e.message());
            }
        });
    };
    h(btnInserirAltura, [this] { btnInserirAlturaClick(); });
    h(btnInserirNumero, [this] { btnInserirNumeroClick(); });
    h(btnAlterarAltura, [this, alt] { alterar(alt, DBEditAltura); });
    h(btnAlterarNumero, [this, num] { alterar(num, DBEditNumero); });
    // The right is asked for before excluir shows its question. The name passed is the one
    // declared for this step at the end of the code.
    h(btnExcluirAltura, [this, alt] {
        ScreenRights::exigirEscrita(this, "btnExcluirAltura");
        excluir(alt);
    });
    h(btnExcluirNumero, [this, num] {
        ScreenRights::exigirEscrita(this, "btnExcluirNumero");
        excluir(num);
    });
    h(btnSalvarAltura, [this, alt] {
        ScreenRights::exigirEscrita(this, "btnSalvarAltura");
        salvar(alt, DBEditAltura, QStringLiteral("Campo Altura não pode ser nulo!"),
               QStringLiteral("Altura salvo com sucesso!"));
    });
    h(btnSalvarNumero, [this, num] {
        ScreenRights::exigirEscrita(this, "btnSalvarNumero");
        salvar(num, DBEditNumero, QStringLiteral("Campo Número não pode ser nulo!"), QString());
    });
    h(btnCancelarAltura, [alt] { alt->cancel(); });
    h(btnCancelarNumero, [num] { num->cancel(); });
    Handlers::connect(btnGerar, &QPushButton::clicked, this, [this] { btnGerarClick(); });
    // The slots above answer changes of state, so the first setting has to be made by hand once
    // the buttons and fields exist.
    estadoPaineis();
}

int TfCadEnderecoEstoque::idEndereco() const
{
    return DsPrinc()->fieldByName("ID")->asInteger();
}

// Loads the addresses before the base class goes on, because the constructor told it not to open
// the dataset.
void TfCadEnderecoEstoque::FormShow()
{
    warehouseData().SelecionaEndereco_Estoque(clientSession().idEmpresa_DM, QString());
    TfFormBase::FormShow();
}

void TfCadEnderecoEstoque::bbLocalizarClick()
{
    // The typed text is searched by the query, in the order of the address names' index, so
    // that the first addresses show without every one being read and filtered here.
    const CampoPesquisa *campo = campoPesquisaAtual();
    const QString condicao =
        campo && !campo->campo.isEmpty() ? condicaoPesquisa(campo->campo) : QString();
    // A filter set locally would hide rows of the new result, so it is switched off before the
    // query. Without a search field or a condition, nothing is added to the selection by company.
    DsPrinc()->setFiltered(false);
    warehouseData().SelecionaEndereco_Estoque(
        clientSession().idEmpresa_DM,
        condicao.isEmpty() ? QString() : QStringLiteral(" and ") + condicao);
    mostraQuantidade();
    ac_salvarUpdate();
}

void TfCadEnderecoEstoque::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    // The defaults come after the base call, which is what starts the new row; set earlier they
    // would not belong to it.
    DsPrinc()->fieldByName("ATIVO")->setAsString(QStringLiteral("S"));
    DsPrinc()->fieldByName("ID_EMPRESA")->setAsInteger(clientSession().idEmpresa_DM);
    PaginaExtra->setCurrentWidget(tabAlturaNumero);
    // Called directly as well, because currentChanged is not sent when this tab is the current one
    // already.
    tabAlturaNumeroShow();
    DBEditEndereco->setFocus();
}

void TfCadEnderecoEstoque::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    PaginaExtra->setCurrentWidget(tabAlturaNumero);
    tabAlturaNumeroShow();
    DBEditEndereco->setFocus();
}

void TfCadEnderecoEstoque::ac_salvarExecute()
{
    // Blanks alone do not count as an address. The check ends in an abort and not in a return, so
    // that steps a caller has planned after saving are dropped too.
    if (DBEditEndereco->text().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("O Campo Endereço não pode ser nulo!"));
        DBEditEndereco->setFocus();
        abortSilently();
    }
    TfFormBase::ac_salvarExecute();
}

void TfCadEnderecoEstoque::tabAlturaNumeroShow()
{
    const QString nome = DsPrinc()->fieldByName("ENDERECO")->asString();
    lblMapeamento->setText(nome);
    lblMapeamento2->setText(nome);
    // Heights come first: listarNumeros() reads the current height from the list that this call
    // fills.
    warehouseData().SelecionaEnd_EstoqueAlturaPorEndereco(idEndereco(),
                                                          clientSession().idEmpresa_DM, QString());
    listarNumeros();
}

void TfCadEnderecoEstoque::listarNumeros()
{
    ClientDataSet *alt = warehouseData().cdsEnd_Estoque_Altura;
    // Without a height the numbers are still read, for id -1, so that those of the previous
    // address do not stay in the grid.
    const int altura = alt->active() && !alt->isEmpty() ? alt->fieldByName("ID")->asInteger() : -1;
    warehouseData().SelecionaEnd_EstoqueNumeroPorEnderecoAltura(idEndereco(), altura,
                                                           clientSession().idEmpresa_DM, QString());
}

void TfCadEnderecoEstoque::estadoPaineis()
{
    auto aplica = [](ClientDataSet *ds, QPushButton *ins, QPushButton *alt, QPushButton *exc,
                     QPushButton *sal, QPushButton *can, QWidget *edit, QWidget *ativo) {
        // While a row is being edited, save, cancel and the input fields are on and the other
        // three buttons off; otherwise the reverse. This is also what keeps salvar() from being
        // reached with nothing to post.
        const bool editando = emEdicao(ds);
        for (QPushButton *b : {ins, alt, exc})
            b->setEnabled(!editando);
        for (QWidget *w : {static_cast<QWidget *>(sal), static_cast<QWidget *>(can), edit, ativo})
            w->setEnabled(editando);
    };
    aplica(warehouseData().cdsEnd_Estoque_Altura, btnInserirAltura, btnAlterarAltura,
           btnExcluirAltura, btnSalvarAltura, btnCancelarAltura, DBEditAltura,
           DBCheckAlturaAtivo);
    aplica(warehouseData().cdsEnd_Estoque_Numero, btnInserirNumero, btnAlterarNumero,
           btnExcluirNumero, btnSalvarNumero, btnCancelarNumero, DBEditNumero,
           DBCheckNumeroAtivo);
}

// Stores an address still being edited so that rows can refer to its id. True means that the
// caller may go on, either because nothing was pending or because the address was stored; false
// means that the user has been told of the failure already.
bool TfCadEnderecoEstoque::gravaEnderecoPendente()
{
    ClientDataSet *ds = DsPrinc();
    if (!emEdicao(ds))
        return true;
    try {
        ds->post();
        // post() changes the local dataset and applyUpdates sends it to the database, returning
        // the number of errors. A result other than 0 becomes an Error and takes the same path as
        // a failed post.
        if (ds->applyUpdates(0) != 0)
            throw Error(QStringLiteral("o banco de dados recusou o endereço."));
        return true;
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Ocorreu um erro ao salvar o endereço! Erro:  ") +
                        e.message());
        return false;
    }
}

// The height needs the address id, so a pending address is stored first. The new height itself
// stays local until it is saved or a number is inserted under it.
void TfCadEnderecoEstoque::btnInserirAlturaClick()
{
    if (!gravaEnderecoPendente())
        return;
    ClientDataSet *alt = warehouseData().cdsEnd_Estoque_Altura;
    if (!alt->active())
        tabAlturaNumeroShow();
    alt->append();
    alt->fieldByName("ID_END_ESTOQUE")->setAsInteger(idEndereco());
    alt->fieldByName("ID_EMPRESA")->setAsInteger(clientSession().idEmpresa_DM);
    alt->fieldByName("ATIVO")->setAsString(QStringLiteral("S"));
    // Comes after append: the change of state enables the field, and a disabled widget does not
    // take the focus.
    DBEditAltura->setFocus();
}

void TfCadEnderecoEstoque::btnInserirNumeroClick()
{
    // Asked here and not just on saving, because this step may itself write a pending height
    // below.
    ScreenRights::exigirEscrita(this, "btnInserirNumero");
    ClientDataSet *alt = warehouseData().cdsEnd_Estoque_Altura;
    if (!alt->active() || alt->isEmpty()) {
        Messages::information(
            QStringLiteral("Não existe nenhum registro de Altura para inserir um número!"));
        return;
    }
    // A height still being edited is stored first, since the number takes its id as
    // ID_END_EST_ALT. On failure no number row is begun.
    if (emEdicao(alt)) {
        try {
            alt->post();
            if (alt->applyUpdates(0) != 0)
                throw Error(QStringLiteral("o banco de dados recusou a altura."));
        } catch (const Error &e) {
            Messages::error(QStringLiteral("Ocorreu um erro ao salvar o endereço altura! Erro:  ") +
                            e.message());
            return;
        }
    }
    ClientDataSet *num = warehouseData().cdsEnd_Estoque_Numero;
    num->append();
    num->fieldByName("ID_END_EST_ALT")->setAsInteger(alt->fieldByName("ID")->asInteger());
    num->fieldByName("ID_END_ESTOQUE")->setAsInteger(idEndereco());
    num->fieldByName("ID_EMPRESA")->setAsInteger(clientSession().idEmpresa_DM);
    num->fieldByName("ATIVO")->setAsString(QStringLiteral("S"));
    DBEditNumero->setFocus();
}

void TfCadEnderecoEstoque::alterar(ClientDataSet *ds, QWidget *foco)
{
    if (!ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Não existe nenhum registro para ser alterado!"));
        return;
    }
    ds->edit();
    foco->setFocus();
}

void TfCadEnderecoEstoque::excluir(ClientDataSet *ds)
{
    if (!ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Não existe nenhum registro para ser excluido!"));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja excluir o registro?")))
        return;
    ds->deleteRecord();
    ds->applyUpdates(0);
}

// Stores the row being edited in the height or number panel. It expects the dataset to be in
// insert or edit, which holds because the save button is off otherwise. An empty field is refused
// before the post, with the row left open for correction; an empty sucesso saves without a
// message.
void TfCadEnderecoEstoque::salvar(ClientDataSet *ds, QLineEdit *campo, const QString &vazio,
                                  const QString &sucesso)
{
    if (campo->text().trimmed().isEmpty()) {
        Messages::information(vazio);
        campo->setFocus();
        return;
    }
    ds->post();
    ds->applyUpdates(0);
    if (!sucesso.isEmpty())
        Messages::information(sucesso);
}

// Checks the input, stores a pending address, then generates the heights from ini to fim with
// their numbers. The checks come before the first write, so input refused here leaves the database
// alone.
void TfCadEnderecoEstoque::btnGerarClick()
{
    ScreenRights::exigirEscrita(this, "btnGerar");
    const QString ini = edtAlturaIni->text().trimmed(), fim = edtAlturaFim->text().trimmed();
    if (ini.isEmpty()) {
        Messages::information(QStringLiteral("Altura inicial não pode ser vazio!"));
        return;
    }
    if (fim.isEmpty()) {
        Messages::information(QStringLiteral("Altura final não pode ser vazio!"));
        return;
    }
    if (edtNumeroFim->value() < edtNumeroIni->value()) {
        Messages::information(QStringLiteral("Número inicial não pode ser maior que o final!"));
        return;
    }
    // The fields start at 0 and the end is not below the start here, so an end of 0 can mean only
    // 0 to 0. A range such as 0 to 5 passes.
    if (edtNumeroFim->value() == 0) {
        Messages::information(QStringLiteral("Número final não pode Zero!"));
        return;
    }
    if (!gravaEnderecoPendente())
        return;
    // Switched off so that a second run cannot be started during this one; both ways out below
    // have to switch them on again.
    const QList<QWidget *> controles = {edtAlturaIni, edtAlturaFim, edtNumeroIni, edtNumeroFim,
                                        btnGerar};
    for (QWidget *w : controles)
        w->setEnabled(false);
    const int pIni = EnderecoEstoque::posicaoAltura(ini);
    const int pFim = EnderecoEstoque::posicaoAltura(fim);
    // One step per height, both ends included: positions 3 and 6 give 6 - 3 + 1 = 4 steps.
    // Reversed ends give -2, which max raises to 1, so the range is never the empty one that shows
    // a busy bar.
    barra->setRange(0, std::max(1, pFim - pIni + 1));
    barra->setValue(0);
    try {
        EnderecoEstoque::gerarAlturasNumeros(idEndereco(), clientSession().idEmpresa_DM, ini, fim,
                                             edtNumeroIni->value(), edtNumeroFim->value(),
                                             [this](int feitas) { barra->setValue(feitas); });
    } catch (const Error &e) {
        // The typed range is kept, so that the user can try again without entering it anew.
        for (QWidget *w : controles)
            w->setEnabled(true);
        Messages::error(
            QStringLiteral("Ocorreu um erro ao gerar altura e numero do endereço. Erro: ") +
            e.message());
        return;
    }
    barra->setRange(0, 1);
    barra->setValue(0);
    for (QWidget *w : controles)
        w->setEnabled(true);
    edtAlturaIni->clear();
    edtAlturaFim->clear();
    edtNumeroIni->setValue(0);
    edtNumeroFim->setValue(0);
    // The generator is given ids and not the panels' datasets, so the lists are read again to show
    // the new rows.
    tabAlturaNumeroShow();
    Messages::information(QStringLiteral("Processo concluído com sucessao!"));
}

// Registers the screen during static initialisation; the constant exists to give the call a place
// to run.
static const bool registeredTfCadEnderecoEstoque = ScreenRegistry::add<TfCadEnderecoEstoque>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadEnderecoEstoque = ScreenRights::declararEscritas(
    "TfCadEnderecoEstoque",
    {
        {QStringLiteral("btnInserirNumero"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("btnSalvarAltura"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("btnExcluirAltura"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("btnSalvarNumero"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("btnExcluirNumero"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("btnGerar"), ScreenRights::Operacao::Incluir},
    });
