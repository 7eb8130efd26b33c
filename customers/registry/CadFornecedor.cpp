// The supplier registry's screen: its controls, tabs and wiring. What the actions do is in
// CadFornecedorAcoes.cpp and the follow-up tab in CadFornecedorAbas.cpp; the invoices, payables
// and products tabs are filled by their areas' pages.
#include "customers/registry/CadFornecedor.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "customers/crm/DMCRM_Client.h"
#include "customers/registry/tabs/AbaAcompanhamentoParceiro.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Construction runs in a fixed order: dataset first, then tabs, then their contents, then signals
// and settings. The later steps use widgets and pointers that the earlier ones create, so moving a
// block up can leave it working on a null pointer.
TfCadFornecedor::TfCadFornecedor(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadFornecedor"));
    setWindowTitle(QStringLiteral("Fornecedor"));

    // The search lists nothing until the user searches.
    partyLookups().LocalizaFornecedor(QStringLiteral(" and F.ID=-1 "));
    // The dataset is closed before its command text changes, and the new query asks for ID -1.
    // With ordinary positive ids this matches no supplier, so the screen starts without a record
    // while the query still covers all the table's columns.
    ClientDataSet *ds = fornecedor();
    ds->close();
    ds->setCommandText(QStringLiteral(" select  *   from  FORNECEDOR   Where ID = -1"));
    setDsPrinc(ds);
    setSenhaParaExcluir(QStringLiteral("FORNECEDOR_EXCLUIR_SENHA"));
    // The grid lists the search results from consulta(), while the record being edited lives in
    // ds, set above as the main dataset. Selecting a row and loading a supplier are therefore two
    // separate steps on two datasets.
    Grid->setDataSet(consulta());
    GridExportacao = Grid;
    // Both signals show the quick search panel again, so it comes back after a change of state,
    // such as entering or leaving editing, and after the data are reloaded. The panel is also the
    // context object, so the connections end when it is destroyed.
    for (auto sinal : {&ClientDataSet::stateChanged, &ClientDataSet::dataReset})
        connect(ds, sinal, painelConsRapida, [this] { painelConsRapida->setVisible(true); });
    painelConsRapida->setVisible(true);
    // The two lists are matched by position: the first names the dataset fields, the second their
    // headings. A column added to one needs its heading at the same place in the other; CIDADE,
    // sixth in the first, is headed Municipio, sixth in the second.
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA"), QStringLiteral("RAZAOSOCIAL"),
         QStringLiteral("CNPJ"), QStringLiteral("CPF"), QStringLiteral("CIDADE"),
         QStringLiteral("FONE1")},
        {QStringLiteral("ID"), QStringLiteral("Nome Fantasia"), QStringLiteral("Razão Social"),
         QStringLiteral("CNPJ"), QStringLiteral("CPF"), QStringLiteral("Municipio"),
         QStringLiteral("Telefone")});

    // --- the data page: the record lives on the tabs ----------------------------------------
    GroupBox1->setVisible(false);
    PaginaExtra->setVisible(true);
    // removeTab takes the page out of the tab bar without deleting the widget. It is added again
    // below, after the two new tabs, which is how it ends up behind Dados Adicionais and
    // Acompanhamento.
    PaginaExtra->removeTab(PaginaExtra->indexOf(tshHistorio));
    PaginaExtra->setTabText(0, QStringLiteral("Cadastro"));
    tbsDadosAdicinais = novaAba("tbsDadosAdicinais", QStringLiteral("Dados Adicionais"));
    tbsAcompanharFornecedor = novaAba("tbsAcompanharFornecedor", QStringLiteral("Acompanhamento"));
    PaginaExtra->addTab(tshHistorio, QStringLiteral("Histórico de Notas"));
    // This page does not come from novaAba, so it is given its vertical layout here, like the one
    // novaAba installs on the other added tabs.
    new QVBoxLayout(tshHistorio);
    tshLancamentosAPagar = novaAba("tshLancamentosAPagar", QStringLiteral("Contas a Pagar / Faturas"));
    tbsPedidos = novaAba("tbsPedidos", QStringLiteral("Pedidos de Compra"));
    tshProdutosFornecedor = novaAba("tshProdutosFornecedor", QStringLiteral("Produtos do Fornecedor"));
    PaginaExtra->setUsesScrollButtons(true);

    // The contents are built only now because they need the tab pages created above. The
    // registered area pages come after the screen's own ones and receive the whole screen, so they
    // find its tabs and fields already in place.
    montaCadastro();
    montaDadosAdicionais();
    tbsAcompanharFornecedor->layout()->addWidget(montaAcompanhamento());
    supplierRegistryTabs().forEach(*this);
    auto *construcao = new QLabel(QStringLiteral("Modulo em Construção..."), tbsPedidos);
    construcao->setObjectName(QStringLiteral("lblPedidosConstrucao"));
    construcao->setAlignment(Qt::AlignCenter);
    construcao->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; color: #800000;"));
    tbsPedidos->layout()->addWidget(construcao);

    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        // Tab changes raised while the constructor is still running, for instance by
        // ConfigurarAbas, are ignored. Without this test a handler could load data before the
        // configuration has been read.
        if (!m_montado)
            return;
        // The two record tabs have their own show step. The others refresh their contents only
        // when the supplier is not being edited; during an edit just the buttons are adjusted, and
        // no tab is reloaded under the user's typing.
        Handlers::run([this] {
            QWidget *aba = PaginaExtra->currentWidget();
            if (aba == tshCadastroExtra)
                tshCadastroExtraShow();
            else if (aba == tbsDadosAdicinais)
                tbsDadosAdicinaisShow();
            else if (!fornecedor()->isEditing())
                atualizaAbaAtual();
            else
                ConfigurarBotoesHistorico();
        });
    });

    // The additional data change only while the supplier is being typed, as the record does.
    auto editavel = [this] { tbsDadosAdicinais->setEnabled(fornecedor()->isEditing()); };
    // stateChanged reports changes only, so the lambda is also called once directly to set the
    // starting state. Disabling the page disables all the controls inside it, including ones added
    // later.
    connect(ds, &ClientDataSet::stateChanged, tbsDadosAdicinais, editavel);
    editavel();

    // --- creation ---------------------------------------------------------------------------
    const QDate hoje = QDate::currentDate();
    // The follow-up period starts as today to today. abaAcompanhamento is dereferenced here, so
    // this has to stay after the call to montaAcompanhamento.
    for (QDateEdit *d : {abaAcompanhamento->dtpInicioAcompanhamento,
                         abaAcompanhamento->dtpFimAcompanhamento})
        d->setDate(hoje);
    ConfigurarAbas();
    // The general configuration is fetched for the current company only if no other screen has
    // opened it yet. It has to happen before the column test below, which reads a setting.
    if (!clientSession().cdsConfiguracoesGerais->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    // Column 0 shows only when the setting is exactly S: the comparison is then false and the
    // column is not hidden. Any other value, an empty one included, hides it. The payables grid
    // must already exist at this point.
    GridContaPagar->setColumnHidden(0, configuracao("IND_AUTORIZACAO") != QLatin1String("S"));
    // Set last on purpose: from here on the tab change handler does its work.
    m_montado = true;
}

TfCadFornecedor::~TfCadFornecedor() = default;

// Adds a tab at the end of PaginaExtra, so the order of the calls is the order of the tabs. The
// page is created without a parent because addTab takes ownership of it. Callers rely on the
// vertical layout installed here: they add to it through layout(), and montaDadosAdicionais casts
// it back to QVBoxLayout.
QWidget *TfCadFornecedor::novaAba(const char *nome, const QString &titulo)
{
    auto *aba = new QWidget;
    aba->setObjectName(QString::fromLatin1(nome));
    new QVBoxLayout(aba);
    PaginaExtra->addTab(aba, titulo);
    return aba;
}

// Fills the first tab in three bands, identification, communication with contacts, and chart
// account with remarks, and connects the events last, when all the controls exist. Controls are
// created first and placed afterwards, so the order of creation does not decide where they appear.
void TfCadFornecedor::montaCadastro()
{
    ClientDataSet *ds = fornecedor();
    QWidget *aba = tshCadastroExtra;
    auto edit = [&](QWidget *pai, const char *name, const char *field) {
        return criarCampo(pai, name, ds, field);
    };
    auto *principal = new QVBoxLayout(aba);
    principal->setSpacing(2);
    principal->setContentsMargins(6, 4, 6, 2);

    // Identification and address.
    auto *ident = new QGroupBox(QStringLiteral(" Identificação : "), aba);
    ident->setObjectName(QStringLiteral("gBoxIdentificacao"));
    auto *g = new QGridLayout(ident);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(2);
    g->setContentsMargins(6, 2, 6, 4);
    // The address helper creates its fields inside ident and returns their pointers, which are
    // copied into the members so that the other methods can reach them. It does not decide their
    // position here: they are placed in the grid further down with the rest.
    const CamposEndereco e = criarCamposEndereco(ident, ds);
    DBEditID = e.DBEditID;
    DBEditNome = e.DBEditNome;
    // The length limits of 50 for the trade name and 80 for the legal name apply in the editor, so
    // longer text is cut while typing and not at saving.
    DBEditNome->setMaxLength(50);
    DBEditRazao = e.DBEditRazao;
    DBEditRazao->setMaxLength(80);
    DBEditEndereco = e.DBEditEndereco;
    DBEditNumero = e.DBEditNumero;
    DBEditComplemento = e.DBEditComplemento;
    DBEditBairro = e.DBEditBairro;
    dblIDMunicipio = e.dblIDMunicipio;
    DBEditUF = e.DBEditUF;
    DBEditCEP = e.DBEditCEP;
    dblFornecedorTipo = NamedWidgets::combo(ident, "dblFornecedorTipo");
    // The combo is tied to two datasets: ID_FORNECEDORTIPO in the supplier record holds the
    // choice, and the type list supplies the ID to store and the DESCRICAO to show.
    FieldBinding::bindLookup(dblFornecedorTipo, ds, QStringLiteral("ID_FORNECEDORTIPO"),
                             partyLookups().cdsFornecedorTipo, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    dbrgTipoPessoa = new RadioGroup(QString(), ident);
    dbrgTipoPessoa->setObjectName(QStringLiteral("dbrgTipoPessoa"));
    // A Qt widget accepts a single layout, and a second one is refused while the first is
    // installed. The group's own layout is therefore deleted before a horizontal one takes its
    // place, and the items are set only after that.
    delete dbrgTipoPessoa->layout();
    auto *tipoPessoa = new QHBoxLayout(dbrgTipoPessoa);
    tipoPessoa->setContentsMargins(6, 0, 6, 0);
    dbrgTipoPessoa->setFlat(true);
    dbrgTipoPessoa->setItems({QStringLiteral("Pessoa Fisica"), QStringLiteral("Pessoa Juridica")});
    // Captions and stored values pair up by position: Pessoa Fisica is item 0 and stores F, Pessoa
    // Juridica is item 1 and stores J. Reordering one list without the other would swap the
    // meaning of saved records.
    FieldBinding::bind(dbrgTipoPessoa, ds, QStringLiteral("PF_PJ"), {QStringLiteral("F"), QStringLiteral("J")});
    DBCheckOptSimples = new QCheckBox(QStringLiteral("Optante do Simples"), ident);
    DBCheckOptSimples->setObjectName(QStringLiteral("DBCheckOptSimples"));
    FieldBinding::bind(DBCheckOptSimples, ds, QStringLiteral("OPTSIMPLE"));
    DBEditCPF = edit(ident, "DBEditCPF", "CPF");
    DBEditCNPJ = edit(ident, "DBEditCNPJ", "CNPJ");
    DBEditRG = edit(ident, "DBEditRG", "RG");
    DBEditIE = edit(ident, "DBEditIE", "INSESTADUAL");
    DBEditIM = edit(ident, "DBEditIM", "INSMUNICIPAL");
    DBEditDtCadastro = edit(ident, "DBEditDtCadastro", "DTCADASTRO");
    DBEditDtCadastro->setReadOnly(true);
    DBEditDataAlt = edit(ident, "DBEditDataAlt", "DATA_ALT");
    DBEditDataAlt->setReadOnly(true);
    sbIntegraWebKorva_Municipios = new QPushButton(QStringLiteral("Web"), ident);
    sbIntegraWebKorva_Municipios->setObjectName(QStringLiteral("sbIntegraWebKorva_Municipios"));
    sbIntegraWebKorva_Municipios->setToolTip(
        QStringLiteral("Integração com Korva Web - Pesquisa e cadastra a Cidade desejado."));
    // Inside a dialog Qt makes push buttons auto-default, and Enter in a field could then click
    // this one. Turning it off keeps Enter from starting the city search.
    sbIntegraWebKorva_Municipios->setAutoDefault(false);

    // Captions beside their fields: the whole record fits the page without scrolling.
    auto par = [&](QGridLayout *grade, QWidget *pai, int linha, int coluna, const QString &titulo,
                   QWidget *w, int span = 1) {
        auto *rotulo = new QLabel(titulo, pai);
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->addWidget(rotulo, linha, coluna);
        grade->addWidget(w, linha, coluna + 1, 1, span);
    };
    par(g, ident, 0, 0, QStringLiteral("Código"), DBEditID);
    par(g, ident, 0, 2, QStringLiteral("Tipo do Fornecedor"), dblFornecedorTipo, 2);
    // This row is tighter than the others: the type combo covers columns 3 and 4, the person type
    // 5 and 6, and the check box 7. Widening any of them makes it overlap its neighbour.
    g->addWidget(dbrgTipoPessoa, 0, 5, 1, 2);
    g->addWidget(DBCheckOptSimples, 0, 7);
    par(g, ident, 1, 0, QStringLiteral("Nome Fantasia"), DBEditNome, 3);
    par(g, ident, 1, 4, QStringLiteral("Razão Social"), DBEditRazao, 3);
    par(g, ident, 2, 0, QStringLiteral("CPF"), DBEditCPF);
    par(g, ident, 2, 2, QStringLiteral("RG"), DBEditRG);
    par(g, ident, 2, 4, QStringLiteral("CNPJ"), DBEditCNPJ);
    par(g, ident, 2, 6, QStringLiteral("Insc. Estadual"), DBEditIE);
    par(g, ident, 3, 0, QStringLiteral("Insc. Municipal"), DBEditIM);
    par(g, ident, 3, 4, QStringLiteral("Dt.Cadastro"), DBEditDtCadastro);
    par(g, ident, 3, 6, QStringLiteral("Dt.Alteração"), DBEditDataAlt);
    par(g, ident, 4, 0, QStringLiteral("Endereço"), DBEditEndereco, 3);
    par(g, ident, 4, 4, QStringLiteral("Número"), DBEditNumero);
    par(g, ident, 4, 6, QStringLiteral("Complemento"), DBEditComplemento);
    par(g, ident, 5, 0, QStringLiteral("Bairro"), DBEditBairro);
    // The city is a combo with a button beside it, which makes it a layout and not a widget, so
    // par cannot place it. The caption and its alignment are repeated by hand, in column 2, with
    // the pair spanning columns 3 and 4.
    auto *municipio = new QHBoxLayout;
    municipio->addWidget(dblIDMunicipio, 1);
    municipio->addWidget(sbIntegraWebKorva_Municipios);
    auto *rotuloMunicipio = new QLabel(QStringLiteral("Municipio"), ident);
    rotuloMunicipio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(rotuloMunicipio, 5, 2);
    g->addLayout(municipio, 5, 3, 1, 2);
    auto *ufCep = new QHBoxLayout;
    ufCep->setSpacing(6);
    ufCep->addWidget(new QLabel(QStringLiteral("UF"), ident));
    ufCep->addWidget(DBEditUF);
    ufCep->addSpacing(12);
    ufCep->addWidget(new QLabel(QStringLiteral("CEP"), ident));
    ufCep->addWidget(DBEditCEP);
    ufCep->addStretch(1);
    g->addLayout(ufCep, 5, 6, 1, 2);
    // Columns 1, 3, 5 and 7 hold the fields and share the spare width equally; the caption columns
    // between them keep the width of their text.
    for (int c = 1; c < 8; c += 2)
        g->setColumnStretch(c, 1);
    principal->addWidget(ident);

    // Communication and contacts, side by side.
    auto *linha = new QHBoxLayout;
    gBoxComunicacao = new QGroupBox(QStringLiteral(" Comunicação : "), aba);
    gBoxComunicacao->setObjectName(QStringLiteral("gBoxComunicacao"));
    auto *gc = new QGridLayout(gBoxComunicacao);
    gc->setVerticalSpacing(2);
    gc->setContentsMargins(6, 2, 6, 4);
    DBEditFone1 = edit(gBoxComunicacao, "DBEditFone1", "FONE1");
    DBEditFone2 = edit(gBoxComunicacao, "DBEditFone2", "FONE2");
    DBEditFax1 = edit(gBoxComunicacao, "DBEditFax1", "FAX1");
    DBEditFax2 = edit(gBoxComunicacao, "DBEditFax2", "FAX2");
    DBEditCelular1 = edit(gBoxComunicacao, "DBEditCelular1", "CELULAR1");
    DBEditCelular2 = edit(gBoxComunicacao, "DBEditCelular2", "CELULAR2");
    DBEditEmail1 = edit(gBoxComunicacao, "DBEditEmail1", "EMAIL1");
    DBEditEmail2 = edit(gBoxComunicacao, "DBEditEmail2", "EMAIL2");
    // A line edit's validator acts on what the user types, not on text set by code, so an address
    // already stored is not changed just by being shown.
    for (QLineEdit *m : {DBEditEmail1, DBEditEmail2})
        m->setValidator(AbasCliente::validadorMinusculas(m));
    par(gc, gBoxComunicacao, 0, 0, QStringLiteral("Telefone 1"), DBEditFone1);
    par(gc, gBoxComunicacao, 0, 2, QStringLiteral("Telefone 2"), DBEditFone2);
    par(gc, gBoxComunicacao, 0, 4, QStringLiteral("Fax 1"), DBEditFax1);
    par(gc, gBoxComunicacao, 0, 6, QStringLiteral("Fax 2"), DBEditFax2);
    par(gc, gBoxComunicacao, 1, 0, QStringLiteral("Celular 1"), DBEditCelular1);
    par(gc, gBoxComunicacao, 1, 2, QStringLiteral("Celular 2"), DBEditCelular2);
    par(gc, gBoxComunicacao, 2, 0, QStringLiteral("e-mail (NFe)"), DBEditEmail1, 3);
    par(gc, gBoxComunicacao, 2, 4, QStringLiteral("e-mail 2"), DBEditEmail2, 3);
    // Communication gets three parts of the width and contacts one.
    linha->addWidget(gBoxComunicacao, 3);
    gBoxContatos = new QGroupBox(QStringLiteral(" Contatos : "), aba);
    gBoxContatos->setObjectName(QStringLiteral("gBoxContatos"));
    auto *gt = new QVBoxLayout(gBoxContatos);
    gt->setSpacing(2);
    gt->setContentsMargins(6, 2, 6, 4);
    DBEditContato1 = edit(gBoxContatos, "DBEditContato1", "CONTATO1");
    DBEditContato2 = edit(gBoxContatos, "DBEditContato2", "CONTATO2");
    DBEditContato3 = edit(gBoxContatos, "DBEditContato3", "CONTATO3");
    // The contacts have no captions of their own and rely on the group's title. Each is limited to
    // 34 characters.
    for (QLineEdit *c : {DBEditContato1, DBEditContato2, DBEditContato3}) {
        c->setMaxLength(34);
        gt->addWidget(c);
    }
    gt->addStretch(1);
    linha->addWidget(gBoxContatos, 1);
    principal->addLayout(linha);

    // The chart account the supplier's payments go to, and the remarks.
    gBoxPlanoContas = new QGroupBox(QStringLiteral(" Plano de Contas (Pagamentos do Fornecedor) : "), aba);
    gBoxPlanoContas->setObjectName(QStringLiteral("gBoxPlanoContas"));
    auto *gp = new QHBoxLayout(gBoxPlanoContas);
    gp->setContentsMargins(6, 2, 6, 4);
    // The account code is read-only and is meant to be chosen with the Localizar button. The
    // description beside it is not bound to the dataset here, so it does not follow the record by
    // itself: code that changes the account has to refresh it as well.
    DBEditIDPlanoConta = edit(gBoxPlanoContas, "DBEditIDPlanoConta", "ID_PLANO_CONTA");
    DBEditIDPlanoConta->setReadOnly(true);
    DBEditIDPlanoConta->setMaximumWidth(80);
    edtDescricaoPlanoContas = new QLineEdit(gBoxPlanoContas);
    edtDescricaoPlanoContas->setObjectName(QStringLiteral("edtDescricaoPlanoContas"));
    edtDescricaoPlanoContas->setReadOnly(true);
    bbLocalizaPlanoContas = new QPushButton(QStringLiteral("Localizar"), gBoxPlanoContas);
    bbLocalizaPlanoContas->setObjectName(QStringLiteral("bbLocalizaPlanoContas"));
    bbLocalizaPlanoContas->setAutoDefault(false);
    gp->addWidget(new QLabel(QStringLiteral("Código"), gBoxPlanoContas));
    gp->addWidget(DBEditIDPlanoConta);
    gp->addWidget(bbLocalizaPlanoContas);
    gp->addWidget(edtDescricaoPlanoContas, 1);
    auto *obs = new QGroupBox(QStringLiteral(" Observações : "), aba);
    obs->setObjectName(QStringLiteral("gBoxObservacoes"));
    auto *go = new QVBoxLayout(obs);
    go->setContentsMargins(6, 2, 6, 4);
    DBMemoObs = new QPlainTextEdit(obs);
    DBMemoObs->setObjectName(QStringLiteral("DBMemoObs"));
    FieldBinding::bind(DBMemoObs, ds, QStringLiteral("OBS1"));
    go->addWidget(DBMemoObs);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(gBoxPlanoContas, 1);
    rodape->addWidget(obs, 1);
    // A fixed height stops the memo from growing to fill the page; the spare height goes to the
    // stretch added at the bottom instead.
    DBMemoObs->setFixedHeight(44);
    principal->addLayout(rodape);
    principal->addStretch(1);

    // --- events -----------------------------------------------------------------------------
    connect(dbrgTipoPessoa, &RadioGroup::itemIndexChanged, this,
            [this] { Handlers::run([this] { dbrgTipoPessoaChange(); }); });
    // The person type has two triggers: a change of item runs dbrgTipoPessoaChange, and leaving
    // the group runs TipoPessoaHabilitaEdit even if nothing was changed.
    Handlers::onFocusOut(dbrgTipoPessoa, [this] { TipoPessoaHabilitaEdit(); });
    Handlers::onFocusOut(DBEditCPF, [this] { DBEditCPFExit(); });
    Handlers::onFocusOut(DBEditCNPJ, [this] { DBEditCNPJExit(); });
    Handlers::onFocusOut(DBEditNome, [this] { DBEditNomeExit(); });
    // City, state and postal code share one exit step. The list's type is written out because the
    // pointers are to different widget classes, and a plain braced list would have no single type
    // to deduce.
    for (QWidget *w : std::initializer_list<QWidget *>{dblIDMunicipio, DBEditUF, DBEditCEP})
        Handlers::onFocusOut(w, [this] { dblIDMunicipioExit(); });
    // activated is raised when the user picks an item, not when code sets the index, so showing
    // another record does not trigger it. After a pick the same step runs again as the focus
    // leaves, so it has to bear being run twice.
    Handlers::connect(dblIDMunicipio, &QComboBox::activated, this, [this] { dblIDMunicipioExit(); });
    Handlers::connect(bbLocalizaPlanoContas, &QPushButton::clicked, this,
                      [this] { bbLocalizaPlanoContasClick(); });
    Handlers::connect(sbIntegraWebKorva_Municipios, &QPushButton::clicked, this,
                      [this] { sbIntegraWebKorva_MunicipiosClick(); });
}

// Fills the additional data tab with three stacked groups bound to the same supplier dataset as
// the first tab, so both tabs edit one record. The constructor enables the page as a whole
// according to the editing state, which is why no control here handles that itself.
void TfCadFornecedor::montaDadosAdicionais()
{
    ClientDataSet *ds = fornecedor();
    QWidget *aba = tbsDadosAdicinais;
    // The cast works because novaAba gave this page a QVBoxLayout. With another kind of layout it
    // would return null and the first addWidget below would fail.
    auto *principal = qobject_cast<QVBoxLayout *>(aba->layout());

    gboxDadosCRM = new QGroupBox(QStringLiteral(" Dados CRM : "), aba);
    gboxDadosCRM->setObjectName(QStringLiteral("gboxDadosCRM"));
    auto *gc = new QGridLayout(gboxDadosCRM);
    // Creates a combo and binds it only when a list is given. With a null list the combo is still
    // returned and placed, but stays empty and unconnected to the record, so callers need no check
    // of their own.
    auto lookup = [&](QWidget *pai, const char *nome, const char *coluna, ClientDataSet *lista,
                      const char *exibe = "DESCRICAO") {
        QComboBox *c = NamedWidgets::combo(pai, nome);
        if (lista)
            FieldBinding::bindLookup(c, ds, QString::fromLatin1(coluna), lista, QStringLiteral("ID"),
                                     QString::fromLatin1(exibe));
        return c;
    };
    // The CRM lists belong to a data module that may not have been created. The test on
    // DMCRM_Client turns that case into a null list and avoids dereferencing a null pointer. The
    // binding is decided once, so a module created later does not fill an open screen.
    dblRamoAtividade = lookup(gboxDadosCRM, "dblRamoAtividade", "ID_RAMO_ATIVIDADE",
                              DMCRM_Client ? DMCRM_Client->cdsCRM_Ramo_Atividade : nullptr);
    dblRamoAtuacao = lookup(gboxDadosCRM, "dblRamoAtuacao", "ID_RAMO_ATUACAO",
                            DMCRM_Client ? DMCRM_Client->cdsCRM_Ramo_Atuacao : nullptr);
    gc->addWidget(new QLabel(QStringLiteral("Grau de Atividade"), gboxDadosCRM), 0, 0);
    gc->addWidget(dblRamoAtividade, 1, 0);
    gc->addWidget(new QLabel(QStringLiteral("Ramo de Atuação"), gboxDadosCRM), 0, 1);
    gc->addWidget(dblRamoAtuacao, 1, 1);
    principal->addWidget(gboxDadosCRM);

    auto *outros = new QGroupBox(QStringLiteral(" Outras Informações : "), aba);
    outros->setObjectName(QStringLiteral("gbOutrasInformacoes"));
    auto *go = new QGridLayout(outros);
    DBCheckNaoEnviaEmail = new QCheckBox(QStringLiteral("Não enviar E-mail para este Fornecedor."), outros);
    DBCheckNaoEnviaEmail->setObjectName(QStringLiteral("DBCheckNaoEnviaEmail"));
    FieldBinding::bind(DBCheckNaoEnviaEmail, ds, QStringLiteral("NAO_ENVIA_EMAIL"));
    DBCheckNaoEnviaSMS = new QCheckBox(QStringLiteral("Não enviar SMS para este Fornecedor."), outros);
    DBCheckNaoEnviaSMS->setObjectName(QStringLiteral("DBCheckNaoEnviaSMS"));
    FieldBinding::bind(DBCheckNaoEnviaSMS, ds, QStringLiteral("NAO_ENVIA_SMS"));
    DBCheckDepositante = new QCheckBox(QStringLiteral("Fornecedor Depositante"), outros);
    DBCheckDepositante->setObjectName(QStringLiteral("DBCheckDepositante"));
    FieldBinding::bind(DBCheckDepositante, ds, QStringLiteral("DEPOSITANTE"));
    // Countries are shown by NOME_PTBR instead of the helper's default DESCRICAO; the value column
    // is still ID.
    dblPais = lookup(outros, "dblPais", "ID_PAIS", referenceLookups().cdsPAIS, "NOME_PTBR");
    go->addWidget(DBCheckNaoEnviaEmail, 0, 0);
    go->addWidget(DBCheckNaoEnviaSMS, 1, 0);
    go->addWidget(DBCheckDepositante, 2, 0);
    go->addWidget(new QLabel(QStringLiteral("País (NF-e)"), outros), 0, 1);
    go->addWidget(dblPais, 1, 1);
    go->setColumnStretch(0, 1);
    go->setColumnStretch(1, 1);
    principal->addWidget(outros);

    GboxInfoConjuge = new QGroupBox(QStringLiteral(" Informações Conjuge : "), aba);
    GboxInfoConjuge->setObjectName(QStringLiteral("GboxInfoConjuge"));
    auto *gj = new QGridLayout(GboxInfoConjuge);
    gj->setVerticalSpacing(2);
    auto ce = [&](const char *name, const char *field) { return criarCampo(GboxInfoConjuge, name, ds, field); };
    DBEditConjuge = ce("DBEditConjuge", "CONJUGE");
    setUpperCaseInput(DBEditConjuge);
    DBEditCPF_Conjuge = ce("DBEditCPF_Conjuge", "CPF_CONJUGE");
    DBEditRGConjuge = ce("DBEditRGConjuge", "RG_CONJUGE");
    DBEditExpedicaoRGConjuge = ce("DBEditExpedicaoRGConjuge", "EXPEDICAO_RG_CONJUGE");
    DBEditNacionalidadeConjuge = ce("DBEditNacionalidadeConjuge", "NACIONALIDADE_CONJUGE");
    DBEditProfissaoConjuge = ce("DBEditProfissaoConjuge", "PROFISSAO_CONJUGE");
    DBEditDtNascConjuge = ce("DBEditDtNascConjuge", "DTNASCCONJUGE");
    DBEditDtCasamento = ce("DBEditDtCasamento", "DTCASAMENTO");
    DBComboEstCivil = NamedWidgets::combo(GboxInfoConjuge, "DBComboEstCivil");
    // The empty first item lets the field be left without an answer. Unlike the person type, no
    // list of stored values is passed to bind, so changing a caption or its position may affect
    // how existing records are read.
    DBComboEstCivil->addItems({QString(), QStringLiteral("Solteiro(a)"), QStringLiteral("Casado(a)"),
                               QStringLiteral("Divorciado(a)"), QStringLiteral("Viuvo(a)"),
                               QStringLiteral("Outros")});
    FieldBinding::bind(DBComboEstCivil, ds, QStringLiteral("ESTCIVIL"));
    DBComboSexoConjuge = NamedWidgets::combo(GboxInfoConjuge, "DBComboSexoConjuge");
    DBComboSexoConjuge->addItems({QString(), QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    FieldBinding::bind(DBComboSexoConjuge, ds, QStringLiteral("SEXO_CONJUGE"));
    // The order of this table is the order on screen, filled from left to right. To move a field,
    // move its row; no position is written anywhere else.
    const std::pair<QString, QWidget *> conjuge[] = {
        {QStringLiteral("Estado Civil"), DBComboEstCivil},
        {QStringLiteral("Nome Conjuge"), DBEditConjuge},
        {QStringLiteral("Sexo"), DBComboSexoConjuge},
        {QStringLiteral("Dt.Nasc."), DBEditDtNascConjuge},
        {QStringLiteral("Dt.Casamento"), DBEditDtCasamento},
        {QStringLiteral("CPF"), DBEditCPF_Conjuge},
        {QStringLiteral("RG"), DBEditRGConjuge},
        {QStringLiteral("Expedição RG"), DBEditExpedicaoRGConjuge},
        {QStringLiteral("Nacionalidade"), DBEditNacionalidadeConjuge},
        {QStringLiteral("Profissão"), DBEditProfissaoConjuge},
    };
    int i = 0;
    for (const auto &[t, w] : conjuge) {
        // Five pairs fit across, and each pair takes two grid rows, caption above field. RG is
        // entry 6: 6 / 5 is 1, so its caption goes to row 2 and its field to row 3, and 6 % 5 puts
        // both in column 1.
        const int linha = (i / 5) * 2, coluna = i % 5;
        gj->addWidget(new QLabel(t, GboxInfoConjuge), linha, coluna);
        gj->addWidget(w, linha + 1, coluna);
        // Column 1 gets three times the stretch of the others because it holds the spouse's name;
        // RG, below it, takes the same width. Both passes over a column set the same value, so the
        // repetition changes nothing.
        gj->setColumnStretch(coluna, coluna == 1 ? 3 : 1);
        ++i;
    }
    principal->addWidget(GboxInfoConjuge);
    // The stretch takes the height left over, which keeps the three groups together at the top of
    // the page.
    principal->addStretch(1);
}

// The main window's supplier action opens it as a page.
static const bool registeredTfCadFornecedor = ScreenRegistry::add<TfCadFornecedor>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadFornecedor = ScreenRights::declararEscritas("TfCadFornecedor", {});
