// The customer registry's screen: its controls, tabs and wiring. What the actions do is in
// CadClienteDizimistaAcoes.cpp.
#include "customers/registry/CadClienteDizimista.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "customers/crm/DMCRM_Client.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "screens/ConsultaCliente.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keeps a dd/mm/yyyy edit and a date field together: the edit shows the field; what the user
// types goes into the field once it is a whole date (or nothing), so a date half typed is
// never taken for another one.
class DateLine : public QObject
{
public:
    // The edit is the parent, so this object dies with it and the connections below end too;
    // callers can create one with a bare new and keep no pointer.
    DateLine(QLineEdit *edit, ClientDataSet *ds, const QString &field)
        : QObject(edit), m_edit(edit), m_ds(ds), m_field(field)
    {
        // In this mask 0 stands for a digit that may be missing, so the edit accepts a partial
        // date. Its text keeps the slashes even when nothing is typed, which is why the methods
        // below look at the digits alone.
        edit->setInputMask(QStringLiteral("00/00/0000;_"));
        edit->setProperty("dataField", field);
        connect(ds, &ClientDataSet::dataReset, this, [this] { refresh(); });
        connect(ds, &ClientDataSet::currentChanged, this, [this] { refresh(); });
        connect(ds, &ClientDataSet::rowChanged, this, [this] { refresh(); });
        connect(ds, &ClientDataSet::stateChanged, this, [this] { refresh(); });
        // textEdited comes only from the user's typing, unlike textChanged. The setText in refresh
        // therefore does not lead back into write.
        connect(edit, &QLineEdit::textEdited, this, [this] { write(); });
        refresh();
    }

    void refresh()
    {
        // Setting the field in write can raise the dataset's signals and bring control back here;
        // the text being typed must not be replaced in the middle of that.
        if (m_writing)
            return;
        // A closed dataset, a field it does not have and a null field all end as an invalid date,
        // which shows as an empty edit.
        Field *f = m_ds->active() ? m_ds->findField(m_field) : nullptr;
        const QDate d = f && !f->isNull() ? f->asDate() : QDate();
        const QString text = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        // Comparing digits avoids a needless setText, which would move the cursor: "05/03/2020"
        // and its field both give 05032020. An empty edit, whose text is "//", likewise equals an
        // empty date. If a half-typed date is still there when a signal arrives, the digits differ
        // and the field's value returns.
        if (Format::onlyDigits(m_edit->text())
            != QString(text).remove(QLatin1Char('/')))
            m_edit->setText(text);
    }

private:
    void write()
    {
        // Typing does not put the dataset into edit mode: outside an edit or insert, the text
        // stays on screen until the next refresh and the field is not touched.
        if (!m_ds->active() || !m_ds->isEditing())
            return;
        // No digits at all leaves value invalid, which below means clearing the field. That
        // differs from an incomplete date, which returns early and leaves the field as it was.
        const QString digits = Format::onlyDigits(m_edit->text());
        QVariant value;
        if (!digits.isEmpty()) {
            // The year needs four digits and the day must exist: "01/02/20" and "31/02/2020" both
            // fail, so the field keeps its earlier value until the text is a real date.
            const QDate d = QDate::fromString(m_edit->text(), QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                return;
            value = d;
        }
        // The flag covers the whole change, signals included. Its reset comes after Handlers::run,
        // so it depends on that call returning normally; if it stayed set, this edit would stop
        // following the dataset.
        m_writing = true;
        Handlers::run([&] {
            Field *f = m_ds->fieldByName(m_field);
            if (value.isValid())
                f->setValue(value);
            else
                f->clear();
        });
        m_writing = false;
    }

    QLineEdit *m_edit;
    ClientDataSet *m_ds;
    QString m_field;
    bool m_writing = false;
};

} // namespace

TfCadClienteDizimista::TfCadClienteDizimista(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadClienteDizimista"));
    setWindowTitle(QStringLiteral("Cliente"));

    // The data page starts empty and the search lists nothing until the user searches.
    partyLookups().LocalizaCliente(QStringLiteral(" and C.ID=-1"), QString());
    ClientDataSet *ds = cliente();
    // The dataset is closed before its command is replaced. The ID of -1 in the new command is
    // meant to match no customer, so the page has its columns but no record.
    ds->close();
    ds->setCommandText(QStringLiteral(" select  *   from  CLIENTE   Where ID = -1  and ID_EMPRESA = %1")
                           .arg(clientSession().idEmpresa_DM));
    setDsPrinc(ds);
    setSenhaParaExcluir(QStringLiteral("CLIENTE_EXCLUIR_SENHA"));
    // Two datasets are at work on this screen: the grid lists the search result from consulta(),
    // while the data page and its tabs edit the single record in cliente(). Code that needs the
    // listed row must not read it from cliente(), nor the reverse.
    Grid->setDataSet(consulta());
    GridExportacao = Grid;
    // The quick filter looks the listed customers up by their ID, whatever the key of the
    // record's dataset (the ID with the company).
    for (auto sinal : {&ClientDataSet::stateChanged, &ClientDataSet::dataReset})
        connect(ds, sinal, painelConsRapida, [this] { painelConsRapida->setVisible(true); });
    painelConsRapida->setVisible(true);
    // The two lists are paired by position, twelve fields and twelve titles; a column added or
    // moved in one needs the same change in the other.
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("xAtivo"), QStringLiteral("NOMECLIENTETIPO"),
         QStringLiteral("NOME"), QStringLiteral("RAZAO"), QStringLiteral("CIDADE"),
         QStringLiteral("NOMEVENDEDOR"), QStringLiteral("CELULAR1"), QStringLiteral("FONE1"),
         QStringLiteral("CPF"), QStringLiteral("CNPJ"), QStringLiteral("RG")},
        {QStringLiteral("ID"), QStringLiteral("Ativo"), QStringLiteral("Tipo Cliente"),
         QStringLiteral("Nome Cliente / Fantasia"), QStringLiteral("Razão Social"),
         QStringLiteral("Municipio"), QStringLiteral("Vendedor(a)"), QStringLiteral("Celular"),
         QStringLiteral("Telefone"), QStringLiteral("CPF"), QStringLiteral("CNPJ"),
         QStringLiteral("RG")});
    // Inactive customers stand out in yellow on red.
    Grid->dataModel()->setRowStyle([](const ClientDataSet &d, int row) {
        DataSetModel::RowColors cores;
        const Field *ativo = d.findField(QStringLiteral("ATIVO"));
        // Reads the value of the row being painted, not of the current record, and from ATIVO, not
        // from the xAtivo column shown. Without that field, or with any value but "N", the default
        // colours are returned.
        if (ativo && d.valueAt(row, ativo).toString() == QLatin1String("N")) {
            cores.background = QColor(Qt::red);
            cores.text = QColor(Qt::yellow);
        }
        return cores;
    });
    lblClientesInativos = new QLabel(QStringLiteral("Clientes Inativos"), pagConsulta);
    lblClientesInativos->setObjectName(QStringLiteral("lblClientesInativos"));
    lblClientesInativos->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Puts the legend right below the grid. The label belongs to the page either way, but only a
    // vertical layout gives it a place.
    if (auto *l = qobject_cast<QVBoxLayout *>(pagConsulta->layout()))
        l->insertWidget(l->indexOf(Grid) + 1, lblClientesInativos);

    chkMostrarEmpresaCorrente =
        new QCheckBox(QStringLiteral("Mostrar cadastrados apenas na Empresa corrente."), pagConsulta);
    chkMostrarEmpresaCorrente->setObjectName(QStringLiteral("chkMostrarEmpresaCorrente"));
    chkMostrarEmpresaCorrente->setVisible(false);

    // The registries' seven search types, "que contenha a(s) palavra(s)" chosen (the base's own).

    AnalisaroCliente1 = new QAction(QStringLiteral("Analisar o Cliente"), this);
    AnalisaroCliente1->setObjectName(QStringLiteral("AnalisaroCliente1"));
    Handlers::onTriggered(AnalisaroCliente1, this, &TfCadClienteDizimista::AnaliseClienteCompleta);
    // With this policy the grid's right-click menu is made of the actions added to it, so
    // addAction is enough to put the analysis there.
    Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    Grid->addAction(AnalisaroCliente1);

    tbtnAuxiliar->setText(QStringLiteral("Importar"));
    tbtnAuxiliar->setToolTip(QStringLiteral("Importar clientes de arquivo"));
    tbtnAuxiliar->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    tbtnAuxiliar->setVisible(true);
    Handlers::connect(tbtnAuxiliar, &QToolButton::clicked, this, [this] { tbtnAuxiliarClick(); });

    // --- the data page: the record lives on the tabs ----------------------------------------
    GroupBox1->setVisible(false);
    PaginaExtra->setVisible(true);
    // The base's history tab becomes the sales history, fourth after the three below.
    PaginaExtra->removeTab(PaginaExtra->indexOf(tshHistorio));
    // novaAba appends each tab, so the order of these calls is the order on screen. The history
    // tab was taken out first so that it can come back after these three.
    tbsDadosAdicionais = novaAba("tbsDadosAdicionais", QStringLiteral("Dados Adicionais"));
    tbsFilhos = novaAba("tbsFilhos", QStringLiteral("Filhos"));
    tbsAcompanharCliente = novaAba("tbsAcompanharCliente", QStringLiteral("Acompanhamento"));
    // Removing a tab does not delete its page, so the same widget can be added again under a new
    // title.
    PaginaExtra->addTab(tshHistorio, QStringLiteral("Histórico Cupom de Venda"));
    // This page did not come from novaAba, so it gets here the vertical layout and the customer
    // heading that the others receive there. The layout has to come first, because the heading is
    // added to it.
    new QVBoxLayout(tshHistorio);
    cabecalhoCliente(tshHistorio);
    tshLancamentoAReceber = novaAba("tshLancamentoAReceber", QStringLiteral("Histórico Contas a Receber"));
    tshChequeExterno = novaAba("tshChequeExterno", QStringLiteral("Histórico Cheque(s) Cliente"));
    tbsLotes = novaAba("tbsLotes", QStringLiteral("Histórico Lotes Adquiridos"));
    TabSheet1 = novaAba("TabSheet1", QStringLiteral("Histórico Ordem de Serviço"));
    TabSheet2 = novaAba("TabSheet2", QStringLiteral("Histórico Trocas/Devoluções"));
    tbsAgendamentoEvetos = novaAba("tbsAgendamentoEvetos", QStringLiteral("Agenda Eventos"));
    tbsOrcamentoEventos = novaAba("tbsOrcamentoEventos", QStringLiteral("Pedidos/Contratos"));
    TabTratamentos = novaAba("TabTratamentos", QStringLiteral("Tratamentos"));
    TabProntuario = novaAba("TabProntuario", QStringLiteral("Convênio / Número do Prontuário"));
    TabFidelidade = novaAba("TabFidelidade", QStringLiteral("Fidelidade"));
    tabVeiculos = novaAba("tabVeiculos", QStringLiteral("Veículos"));
    PaginaExtra->setUsesScrollButtons(true);

    // The build methods need the tabs to exist already: montaDadosAdicionais adds its groups to
    // the layout that novaAba gave its tab.
    montaCadastro();
    montaDadosAdicionais();
    montaPaginasHistorico();
    // Qt raises this signal for tab changes made by code as well as by the user. Until m_montado
    // is set, at the end of the constructor, the handler does nothing, so building the screen does
    // not start loading histories.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        if (!m_montado)
            return;
        Handlers::run([this] {
            QWidget *aba = PaginaExtra->currentWidget();
            if (aba == tshCadastroExtra)
                tshCadastroExtraShow();
            else if (aba == tbsDadosAdicionais)
                tbsDadosAdicionaisShow();
            else
                ConfigurarBotoesHistorico();
            // A history is loaded when its tab is opened, and only if a page was registered for
            // it. While the customer is being edited nothing is reloaded; the tab then keeps what
            // it last showed.
            if (m_historico.contains(aba) && !cliente()->isEditing())
                atualizaAbaAtual();
        });
    });

    // --- creation ---------------------------------------------------------------------------
    ConfigurarAbas();
    // Only a customer being typed has additional data to change.
    tbsDadosAdicionais->setEnabled(false);
    // Has to stay last: from here on, a tab change runs the handlers, which use controls from all
    // the build steps above.
    m_montado = true;
}

TfCadClienteDizimista::~TfCadClienteDizimista() = default;

// Makes a page with its name, layout and, except on the additional data tab, the customer heading.
// The name and layout must be in place before cabecalhoCliente, which uses both.
QWidget *TfCadClienteDizimista::novaAba(const char *nome, const QString &titulo)
{
    auto *aba = new QWidget;
    aba->setObjectName(QString::fromLatin1(nome));
    new QVBoxLayout(aba);
    // Compares the characters, not the pointers. This tab edits the record instead of showing a
    // history, so it gets no heading.
    if (qstrcmp(nome, "tbsDadosAdicionais") != 0)
        cabecalhoCliente(aba);
    PaginaExtra->addTab(aba, titulo);
    return aba;
}

void TfCadClienteDizimista::cabecalhoCliente(QWidget *aba)
{
    // Every history tab names the customer it shows: the one on the data page.
    auto *cabecalho = new QLabel(aba);
    cabecalho->setObjectName(QStringLiteral("lblCliente_%1").arg(aba->objectName()));
    cabecalho->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The cast is not tested, so the page must already have a QVBoxLayout; both callers see to
    // that.
    qobject_cast<QVBoxLayout *>(aba->layout())->addWidget(cabecalho);
    // Customer 15 named ANA gives "Cliente : 15 - ANA"; with no record only the caption stays.
    // Both values go into one arg call, so a name that contains %1 is not itself treated as a
    // placeholder.
    auto atualiza = [this, cabecalho] {
        ClientDataSet *ds = cliente();
        cabecalho->setText(ds->active() && !ds->isEmpty()
                               ? QStringLiteral("Cliente : %1 - %2")
                                     .arg(ds->fieldByName(QStringLiteral("ID"))->asString(),
                                          ds->fieldByName(QStringLiteral("NOME"))->asString())
                               : QStringLiteral("Cliente : "));
    };
    // The label is the context of both connections, so they end when it is destroyed and the
    // lambda cannot run on a dead label. The direct call below fills in the text for the state the
    // dataset is in now.
    connect(cliente(), &ClientDataSet::dataReset, cabecalho, atualiza);
    connect(cliente(), &ClientDataSet::currentChanged, cabecalho, atualiza);
    atualiza();
}

void TfCadClienteDizimista::setPaginaHistorico(QWidget *tab, QWidget *pagina,
                                               std::function<void(int)> mostrarCliente)
{
    if (auto *l = qobject_cast<QVBoxLayout *>(tab->layout()))
        l->addWidget(pagina, 1);
    // This entry is what the tab change handler looks for: a tab without one is never refreshed
    // there. The page and the function that shows a customer on it, given as an int, are kept
    // together under the tab.
    m_historico.insert(tab, {pagina, std::move(mostrarCliente)});
}

// Creates the controls first, then places them, then connects them. The page is one grid of eight
// equal columns, so the spans in each band of fields are chosen to fit within columns 0 to 7.
// Creation order also matters for the keyboard: Qt's default tab order follows it, not the
// position in the grid.
void TfCadClienteDizimista::montaCadastro()
{
    ClientDataSet *ds = cliente();
    QWidget *aba = tshCadastroExtra;
    // Short form of criarCampo for this page: the first name is the widget's object name, the
    // second the column of the customer's dataset.
    auto edit = [&](const char *name, const char *field) { return criarCampo(aba, name, ds, field); };
    auto rotulo = [&](const QString &t) { return new QLabel(t, aba); };
    auto *grade = new QGridLayout(aba);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(3);
    // A caption over its control in a cell of the grid.
    auto cel = [&](int linha, int coluna, const QString &titulo, QWidget *w, int span = 1) {
        // A block takes two grid rows, the caption on linha and the control on linha + 1. That is
        // why r grows by 2 after each band below.
        grade->addWidget(rotulo(titulo), linha, coluna, 1, span);
        grade->addWidget(w, linha + 1, coluna, 1, span);
    };

    DBEditID = edit("DBEditID", "ID");
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(90);
    dblClienteTipo = new QComboBox(aba);
    dblClienteTipo->setObjectName(QStringLiteral("dblClienteTipo"));
    // The combo shows DESCRICAO but the customer's record holds the chosen ID. The other look-up
    // combos on this screen are bound the same way, with a name column where the list has one.
    FieldBinding::bindLookup(dblClienteTipo, ds, QStringLiteral("ID_CLIENTETIPO"), partyLookups().cdsClienteTipo,
                             QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    dbrgTipoPessoa = new RadioGroup(QString(), aba);
    dbrgTipoPessoa->setObjectName(QStringLiteral("dbrgTipoPessoa"));
    dbrgTipoPessoa->setItems({QStringLiteral("Pessoa Fisica"), QStringLiteral("Pessoa Juridica")});
    // The stored codes are paired with the items by position: the first item writes "F", the
    // second "J". Changing the order of the items alone would swap the two kinds of person in the
    // data.
    FieldBinding::bind(dbrgTipoPessoa, ds, QStringLiteral("PF_PJ"), {QStringLiteral("F"), QStringLiteral("J")});
    DBCheckAtivo = new QCheckBox(QStringLiteral("Cliente Ativo"), aba);
    DBCheckAtivo->setObjectName(QStringLiteral("DBCheckAtivo"));
    FieldBinding::bind(DBCheckAtivo, ds, QStringLiteral("ATIVO"));
    dbCheckVIP = new QCheckBox(QStringLiteral("Cliente Vip"), aba);
    dbCheckVIP->setObjectName(QStringLiteral("dbCheckVIP"));
    FieldBinding::bind(dbCheckVIP, ds, QStringLiteral("VIP"));
    dblDescontoVIP = new QComboBox(aba);
    dblDescontoVIP->setObjectName(QStringLiteral("dblDescontoVIP"));
    FieldBinding::bindLookup(dblDescontoVIP, ds, QStringLiteral("ID_DESCONTO_VIP"), descontosVip(false),
                             QStringLiteral("ID"), QStringLiteral("DESCRICAO"));

    DBEditNome = edit("DBEditNome", "NOME");
    setUpperCaseInput(DBEditNome);
    DBEditRazao = edit("DBEditRazao", "RAZAO");
    // The name is copied here when left: entering selects the copy, so typing replaces it.
    EntryBehaviour::selectWholeValue(DBEditRazao);
    setUpperCaseInput(DBEditRazao);
    DBEditEndereco = edit("DBEditEndereco", "ENDERECO");
    DBEditNumero = edit("DBEditNumero", "ENDERECONUM");
    DBEditComplemento = edit("DBEditComplemento", "COMPLEMENTO");
    DBEditBairro = edit("DBEditBairro", "BAIRRO");
    dblIDMunicipio = new QComboBox(aba);
    dblIDMunicipio->setObjectName(QStringLiteral("dblIDMunicipio"));
    FieldBinding::bindLookup(dblIDMunicipio, ds, QStringLiteral("ID_MUNICIPIO"), referenceLookups().cdsMunicipio,
                             QStringLiteral("ID"), QStringLiteral("NOMEACENTUADO"));
    DBEditUF = edit("DBEditUF", "UF");
    // The state is not typed by hand: the two further addresses fill theirs from the chosen
    // municipality, and this one is locked in the same way to keep the pair consistent.
    DBEditUF->setReadOnly(true);
    DBEditUF->setMaximumWidth(45);
    DBEditCEP = edit("DBEditCEP", "CEP");
    sbIntegraWebKorva_Municipios = new QPushButton(QStringLiteral("Web"), aba);
    sbIntegraWebKorva_Municipios->setObjectName(QStringLiteral("sbIntegraWebKorva_Municipios"));
    sbIntegraWebKorva_Municipios->setToolTip(
        QStringLiteral("Integração com Korva Web - Pesquisa e cadastra a Cidade desejado."));
    // The screen can sit inside a QDialog, where an auto-default button may be pressed by Enter
    // typed in a field. Turning that off here and on the other buttons keeps Enter from starting
    // an action by accident.
    sbIntegraWebKorva_Municipios->setAutoDefault(false);
    DBEditRG = edit("DBEditRG", "RG");
    DBEditExpedicaoRG = edit("DBEditExpedicaoRG", "EXPEDICAO_RG");
    DBEditNacionalidade = edit("DBEditNacionalidade", "NACIONALIDADE");
    DBEditIE = edit("DBEditIE", "IE");
    DBEditCPF = edit("DBEditCPF", "CPF");
    DBEditCNPJ = edit("DBEditCNPJ", "CNPJ");
    DBEditNascimento = new QLineEdit(aba);
    DBEditNascimento->setObjectName(QStringLiteral("DBEditNascimento"));
    // The pointer is not kept because the edit owns the object. It takes the place of FieldBinding
    // for the dates that are typed, so that only complete dates reach the record.
    new DateLine(DBEditNascimento, ds, QStringLiteral("DTNASCIMENTO"));
    lblIdade = new QLabel(aba);
    lblIdade->setObjectName(QStringLiteral("lblIdade"));
    DBEditLocalNascimento = edit("DBEditLocalNascimento", "LOCALNASCIMENTO");
    DBEditFone1 = edit("DBEditFone1", "FONE1");
    DBEditFone2 = edit("DBEditFone2", "FONE2");
    DBEditCelular1 = edit("DBEditCelular1", "CELULAR1");
    DBEditCelular2 = edit("DBEditCelular2", "CELULAR2");
    DBEditEmail1 = edit("DBEditEmail1", "EMAIL1");
    // The validator is made with the edit as argument and set on it alone, so each e-mail edit has
    // its own.
    DBEditEmail1->setValidator(AbasCliente::validadorMinusculas(DBEditEmail1));
    DBEditEmail2 = edit("DBEditEmail2", "EMAIL2");
    DBEditEmail2->setValidator(AbasCliente::validadorMinusculas(DBEditEmail2));
    DBComboSexo = new QComboBox(aba);
    DBComboSexo->setObjectName(QStringLiteral("DBComboSexo"));
    DBComboSexo->addItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    // Unlike the person type, this binding is given no list of stored codes to pair with the
    // items, and the same goes for the marital status below.
    FieldBinding::bind(DBComboSexo, ds, QStringLiteral("SEXO"));
    DBComboEstCivil = new QComboBox(aba);
    DBComboEstCivil->setObjectName(QStringLiteral("DBComboEstCivil"));
    DBComboEstCivil->addItems({QStringLiteral("Solteiro(a)"), QStringLiteral("Casado(a)"),
                               QStringLiteral("Divorciado(a)"), QStringLiteral("Viuvo(a)"),
                               QStringLiteral("Outros")});
    FieldBinding::bind(DBComboEstCivil, ds, QStringLiteral("ESTCIVIL"));
    DBEditPai = edit("DBEditPai", "PAIDIZ");
    DBEditMae = edit("DBEditMae", "MAEDIZ");
    DBEditRenda = edit("DBEditRenda", "RENDA_FATURAMENTO");
    DBEditLimiteCredito = edit("DBEditLimiteCredito", "LIMITE_CREDITO");
    DBEditProfissao = edit("DBEditProfissao", "PROFISSAO");
    dblVendedor = new QComboBox(aba);
    dblVendedor->setObjectName(QStringLiteral("dblVendedor"));
    FieldBinding::bindLookup(dblVendedor, ds, QStringLiteral("ID_VENDEDOR"), partyLookups().cdsVendedor,
                             QStringLiteral("ID"), QStringLiteral("NOME"));
    DBMemoObs = new QPlainTextEdit(aba);
    DBMemoObs->setObjectName(QStringLiteral("DBMemoObs"));
    DBMemoObs->setMaximumHeight(48);
    FieldBinding::bind(DBMemoObs, ds, QStringLiteral("OBS"));
    DBEditDtCadastro = edit("DBEditDtCadastro", "DTCADASTRO");
    // The registration and change dates are shown from the record but cannot be typed, so plain
    // edits do and no DateLine is needed.
    DBEditDtCadastro->setReadOnly(true);
    DBEditDataAlt = edit("DBEditDataAlt", "DATA_ALT");
    DBEditDataAlt->setReadOnly(true);
    sbAnaliseCliente = new QPushButton(QStringLiteral("Analisar Informações do Cliente"), aba);
    sbAnaliseCliente->setObjectName(QStringLiteral("sbAnaliseCliente"));
    sbAnaliseCliente->setAutoDefault(false);

    // r is the first grid row of the current band. The first band uses rows 0 and 1, the next
    // starts at 2; a band added in between only has to move r on by its own height.
    int r = 0;
    cel(r, 0, QStringLiteral("ID"), DBEditID);
    cel(r, 1, QStringLiteral("Selecione o Tipo do Cliente"), dblClienteTipo, 2);
    // The radio group covers both rows of the band in columns 3 and 4. The two check boxes share
    // column 5 one above the other, in place of a caption and its control.
    grade->addWidget(dbrgTipoPessoa, r, 3, 2, 2);
    grade->addWidget(DBCheckAtivo, r + 1, 5);
    grade->addWidget(dbCheckVIP, r, 5);
    cel(r, 6, QStringLiteral("Classe VIP"), dblDescontoVIP, 2);
    r += 2;
    cel(r, 0, QStringLiteral("Nome / Fantasia"), DBEditNome, 4);
    cel(r, 4, QStringLiteral("Razão Social"), DBEditRazao, 4);
    r += 2;
    cel(r, 0, QStringLiteral("Endereço"), DBEditEndereco, 3);
    cel(r, 3, QStringLiteral("Número"), DBEditNumero);
    cel(r, 4, QStringLiteral("Complemento"), DBEditComplemento, 2);
    cel(r, 6, QStringLiteral("Bairro"), DBEditBairro, 2);
    r += 2;
    cel(r, 0, QStringLiteral("Selecione o Municipio"), dblIDMunicipio, 3);
    // The button has no caption, so it goes straight to the control row, beside the municipality
    // combo that ends in column 2.
    grade->addWidget(sbIntegraWebKorva_Municipios, r + 1, 3);
    cel(r, 4, QStringLiteral("UF"), DBEditUF);
    cel(r, 5, QStringLiteral("CEP"), DBEditCEP);
    cel(r, 6, QStringLiteral("Selecione o Vendedor padrão do Cliente"), dblVendedor, 2);
    r += 2;
    cel(r, 0, QStringLiteral("CPF"), DBEditCPF);
    cel(r, 1, QStringLiteral("CNPJ"), DBEditCNPJ);
    cel(r, 2, QStringLiteral("RG ou (Doc. Estrangeiro)"), DBEditRG);
    cel(r, 3, QStringLiteral("Expedição RG"), DBEditExpedicaoRG);
    cel(r, 4, QStringLiteral("Nacionalidade"), DBEditNacionalidade);
    cel(r, 5, QStringLiteral("Inscr.Estadual"), DBEditIE);
    cel(r, 6, QStringLiteral("Dt.Nascimento"), DBEditNascimento);
    // The age stands on the control row next to the birth date, in the column that this band
    // leaves free.
    grade->addWidget(lblIdade, r + 1, 7);
    r += 2;
    cel(r, 0, QStringLiteral("Local Nascimento"), DBEditLocalNascimento, 2);
    cel(r, 2, QStringLiteral("Sexo"), DBComboSexo);
    cel(r, 3, QStringLiteral("Estado Civil"), DBComboEstCivil);
    cel(r, 4, QStringLiteral("Telefone 1"), DBEditFone1);
    cel(r, 5, QStringLiteral("Telefone 2"), DBEditFone2);
    cel(r, 6, QStringLiteral("Celular 1"), DBEditCelular1);
    cel(r, 7, QStringLiteral("Celular 2"), DBEditCelular2);
    r += 2;
    // Placed by hand instead of through cel because the label is kept in a member, which cel does
    // not allow. The income and credit limit captions are done the same way.
    lblEmail1 = rotulo(QStringLiteral("e-mail (NFe)"));
    lblEmail1->setObjectName(QStringLiteral("lblEmail1"));
    grade->addWidget(lblEmail1, r, 0, 1, 3);
    grade->addWidget(DBEditEmail1, r + 1, 0, 1, 3);
    cel(r, 3, QStringLiteral("e-mail 2"), DBEditEmail2, 3);
    cel(r, 6, QStringLiteral("Profissão"), DBEditProfissao, 2);
    r += 2;
    cel(r, 0, QStringLiteral("Pai"), DBEditPai, 3);
    cel(r, 3, QStringLiteral("Mãe"), DBEditMae, 3);
    lblRenda = rotulo(QStringLiteral("Renda/Faturamento mensal"));
    lblRenda->setObjectName(QStringLiteral("lblRenda"));
    grade->addWidget(lblRenda, r, 6);
    grade->addWidget(DBEditRenda, r + 1, 6);
    lblLimiteCredito = rotulo(QStringLiteral("Limite de Crédito mensal"));
    lblLimiteCredito->setObjectName(QStringLiteral("lblLimiteCredito"));
    grade->addWidget(lblLimiteCredito, r, 7);
    grade->addWidget(DBEditLimiteCredito, r + 1, 7);
    r += 2;

    gbConjuge = new QGroupBox(QStringLiteral(" Informações Conjuge : "), aba);
    gbConjuge->setObjectName(QStringLiteral("gbConjuge"));
    auto *gc = new QGridLayout(gbConjuge);
    gc->setVerticalSpacing(2);
    // Same helper as edit, but with the group box as parent, so these fields are hidden or
    // disabled together with it.
    auto ce = [&](const char *name, const char *field) { return criarCampo(gbConjuge, name, ds, field); };
    DBEditConjuge = ce("DBEditConjuge", "CONJUGE");
    setUpperCaseInput(DBEditConjuge);
    DBEditDtNascConjuge = new QLineEdit(gbConjuge);
    DBEditDtNascConjuge->setObjectName(QStringLiteral("DBEditDtNascConjuge"));
    new DateLine(DBEditDtNascConjuge, ds, QStringLiteral("DTNASCCONJUGE"));
    DBEditDtCasamento = new QLineEdit(gbConjuge);
    DBEditDtCasamento->setObjectName(QStringLiteral("DBEditDtCasamento"));
    new DateLine(DBEditDtCasamento, ds, QStringLiteral("DTCASAMENTO"));
    DBEditProfissaoConjuge = ce("DBEditProfissaoConjuge", "PROFISSAO_CONJUGE");
    DBEditRGConjuge = ce("DBEditRGConjuge", "RG_CONJUGE");
    DBEditExpedicaoRGConjuge = ce("DBEditExpedicaoRGConjuge", "EXPEDICAO_RG_CONJUGE");
    DBEditNacionalidadeConjuge = ce("DBEditNacionalidadeConjuge", "NACIONALIDADE_CONJUGE");
    DBEditCPF_Conjuge = ce("DBEditCPF_Conjuge", "CPF_CONJUGE");
    // The order here is the order of the columns in the group; caption and control of a pair share
    // the column number c.
    const std::pair<QString, QWidget *> conjuge[] = {
        {QStringLiteral("Nome Conjuge"), DBEditConjuge},
        {QStringLiteral("Dt.Nasc."), DBEditDtNascConjuge},
        {QStringLiteral("Dt.Casamento"), DBEditDtCasamento},
        {QStringLiteral("Profissão"), DBEditProfissaoConjuge},
        {QStringLiteral("RG"), DBEditRGConjuge},
        {QStringLiteral("Expedição RG"), DBEditExpedicaoRGConjuge},
        {QStringLiteral("Nacionalidade"), DBEditNacionalidadeConjuge},
        {QStringLiteral("CPF"), DBEditCPF_Conjuge},
    };
    int c = 0;
    for (const auto &[t, w] : conjuge) {
        gc->addWidget(new QLabel(t, gbConjuge), 0, c);
        gc->addWidget(w, 1, c);
        // The name gets three parts of the width and the seven others one each, so about three
        // tenths of the group go to the name.
        gc->setColumnStretch(c, c == 0 ? 3 : 1);
        ++c;
    }
    grade->addWidget(gbConjuge, r, 0, 1, 8);
    // The group is a single cell of the outer grid with its own captions inside, so r moves on by
    // 1 here, not by 2.
    ++r;

    gbFiador = new QGroupBox(QStringLiteral("  Imobiliária - Dados Fiador"), aba);
    gbFiador->setObjectName(QStringLiteral("gbFiador"));
    auto *gf = new QHBoxLayout(gbFiador);
    gf->setContentsMargins(6, 2, 6, 2);
    DBEditMatriculaImovel = criarCampo(gbFiador, "DBEditMatriculaImovel", ds, "COD_MATRICULA_IMOVEL");
    gf->addWidget(new QLabel(QStringLiteral("Código da Matrícula do Imóvel:"), gbFiador));
    gf->addWidget(DBEditMatriculaImovel, 1);
    grade->addWidget(gbFiador, r, 0, 1, 4);
    auto *datas = new QHBoxLayout;
    datas->addWidget(rotulo(QStringLiteral("Dt.Cadastro")));
    datas->addWidget(DBEditDtCadastro);
    datas->addWidget(rotulo(QStringLiteral("Dt.Alteração")));
    datas->addWidget(DBEditDataAlt);
    // Shares the row with the guarantor group: that one takes columns 0 to 3, the two dates
    // columns 4 to 7.
    grade->addLayout(datas, r, 4, 1, 4);
    ++r;
    grade->addWidget(rotulo(QStringLiteral("Observações")), r, 0, 1, 2);
    grade->addWidget(sbAnaliseCliente, r, 6, 1, 2);
    ++r;
    grade->addWidget(DBMemoObs, r, 0, 1, 8);
    ++r;
    // r is past the last used row; this empty one takes the spare height, so the bands above stay
    // close together on a tall window.
    grade->setRowStretch(r, 1);
    // Gives the eight columns equal shares, which keeps the spans of different bands aligned with
    // each other.
    for (int col = 0; col < 8; ++col)
        grade->setColumnStretch(col, 1);

    // --- events -----------------------------------------------------------------------------
    connect(dbrgTipoPessoa, &RadioGroup::itemIndexChanged, this,
            [this] { Handlers::run([this] { dbrgTipoPessoaChange(); }); });
    // The enabling of the person-type fields is also repeated when the group loses the focus,
    // besides the reaction to a changed choice above.
    Handlers::onFocusOut(dbrgTipoPessoa, [this] { TipoPessoaHabilitaEdit(); });
    Handlers::onFocusOut(DBEditCPF, [this] { DBEditCPFExit(); });
    Handlers::onFocusOut(DBEditCNPJ, [this] { DBEditCNPJExit(); });
    Handlers::onFocusOut(DBEditCPF_Conjuge, [this] { DBEditCPF_ConjugeExit(); });
    Handlers::onFocusOut(DBEditNascimento, [this] { DBEditNascimentoExit(); });
    Handlers::onFocusOut(DBEditDtNascConjuge, [this] { DBEditDtNascConjugeExit(); });
    Handlers::onFocusOut(DBEditDtCasamento, [this] { DBEditDtCasamentoExit(); });
    // Income and credit limit use the exit handler of the wedding date. A change to
    // DBEditDtCasamentoExit therefore acts on all three fields, whatever its name suggests.
    Handlers::onFocusOut(DBEditRenda, [this] { DBEditDtCasamentoExit(); });
    Handlers::onFocusOut(DBEditLimiteCredito, [this] { DBEditDtCasamentoExit(); });
    Handlers::onFocusOut(DBEditNome, [this] { DBEditNomeExit(); });
    // Leaving the customer type, the seller or the postal code runs the municipality's exit step
    // too, so that step must not assume that the municipality is what changed.
    for (QWidget *w : std::initializer_list<QWidget *>{dblIDMunicipio, dblClienteTipo, dblVendedor, DBEditCEP})
        Handlers::onFocusOut(w, [this] { dblIDMunicipioExit(); });
    // activated comes when the user picks an item, even the same one again, and not when a record
    // is loaded into the combo. The step thus runs at once on a choice and again when the focus
    // leaves.
    Handlers::connect(dblIDMunicipio, &QComboBox::activated, this, [this] { dblIDMunicipioExit(); });
    // clicked is raised by the user's action and not by setChecked, so moving to a customer who is
    // already VIP does not run this step.
    Handlers::connect(dbCheckVIP, &QCheckBox::clicked, this, [this] { dbCheckVIPClick(); });
    Handlers::connect(sbAnaliseCliente, &QPushButton::clicked, this, [this] { sbAnaliseClienteClick(); });
    Handlers::connect(sbIntegraWebKorva_Municipios, &QPushButton::clicked, this,
                      [this] { sbIntegraWebKorva_MunicipiosClick(); });
}

void TfCadClienteDizimista::montaDadosAdicionais()
{
    ClientDataSet *ds = cliente();
    QWidget *aba = tbsDadosAdicionais;
    // The vertical layout comes from novaAba. The groups are added to it from top to bottom in the
    // order they are made, so the commercial address stands above the billing one.
    auto *principal = qobject_cast<QVBoxLayout *>(aba->layout());

    // One of the two further addresses, with the button that copies another address into it.
    struct Endereco
    {
        // Only carries the pointers from the helper to the members below; the widgets belong to
        // the group box, so copies of this struct can be dropped freely.
        QLineEdit *endereco, *numero, *complemento, *bairro, *uf, *cep;
        QComboBox *municipio;
        QPushButton *clonar;
    };
    // Builds a whole address group for either address. sufixo ends the column names and sufixoNome
    // the object names: with "_COMERC" and "Comerc", the street edit is DBEditEnderecoComerc and
    // its column ENDERECO_COMERC.
    auto endereco = [&](const QString &titulo, const char *sufixo, const char *sufixoNome,
                        const char *botao, const QString &captionBotao) {
        auto *gb = new QGroupBox(titulo, aba);
        gb->setObjectName(QStringLiteral("gbEndereco%1").arg(QString::fromLatin1(sufixoNome)));
        auto *g = new QGridLayout(gb);
        g->setVerticalSpacing(2);
        auto campo = [&](const char *nome, const char *coluna) {
            // The texts behind qPrintable are temporaries that last until this statement ends, so
            // criarCampo may use the pointers during the call but must not keep them.
            return criarCampo(gb, qPrintable(QStringLiteral("DBEdit%1%2").arg(QString::fromLatin1(nome), QString::fromLatin1(sufixoNome))),
                              ds, qPrintable(QString::fromLatin1(coluna) + QString::fromLatin1(sufixo)));
        };
        Endereco e;
        e.endereco = campo("Endereco", "ENDERECO");
        e.numero = campo("Numero", "ENDERECONUM");
        e.complemento = campo("Complemento", "COMPLEMENTO");
        e.bairro = campo("Bairro", "BAIRRO");
        e.uf = campo("UF", "UF");
        // Locked because choosing this group's municipality fills it in, through the handlers at
        // the end of this method.
        e.uf->setReadOnly(true);
        e.uf->setMaximumWidth(45);
        e.cep = campo("CEP", "CEP");
        e.municipio = new QComboBox(gb);
        e.municipio->setObjectName(QStringLiteral("dblIDMunicipio%1").arg(QString::fromLatin1(sufixoNome)));
        FieldBinding::bindLookup(e.municipio, ds, QStringLiteral("ID_MUNICIPIO") + QString::fromLatin1(sufixo),
                                 referenceLookups().cdsMunicipio, QStringLiteral("ID"), QStringLiteral("NOMEACENTUADO"));
        e.clonar = new QPushButton(captionBotao, gb);
        e.clonar->setObjectName(QString::fromLatin1(botao));
        e.clonar->setAutoDefault(false);
        const std::pair<QString, QWidget *> celulas[] = {
            {QStringLiteral("Endereço"), e.endereco}, {QStringLiteral("Número"), e.numero},
            {QStringLiteral("Complemento"), e.complemento}, {QStringLiteral("Bairro"), e.bairro},
            {QStringLiteral("Municipio"), e.municipio}, {QStringLiteral("UF"), e.uf},
            {QStringLiteral("CEP"), e.cep},
        };
        int c = 0;
        for (const auto &[t, w] : celulas) {
            g->addWidget(new QLabel(t, gb), 0, c);
            g->addWidget(w, 1, c);
            // Street and municipality, at positions 0 and 4, hold the longest texts and get three
            // times the share of the others. Inserting a cell before them would move the wide
            // columns to other fields.
            g->setColumnStretch(c, (c == 0 || c == 4) ? 3 : 1);
            ++c;
        }
        // After the seven cells c is 7, so the copy button follows the postal code on the row of
        // the edits.
        g->addWidget(e.clonar, 1, c);
        principal->addWidget(gb);
        return e;
    };
    const Endereco comerc = endereco(QStringLiteral(" Endereço Comercial : "), "_COMERC", "Comerc",
                                     "sbClonarEnd_Comercial", QStringLiteral("Clonar Endereço residencial "));
    DBEditEnderecoComerc = comerc.endereco;
    DBEditNumeroComerc = comerc.numero;
    DBEditComplementoComerc = comerc.complemento;
    DBEditBairroComerc = comerc.bairro;
    DBEditUFComerc = comerc.uf;
    DBEditCEPComerc = comerc.cep;
    dblIDMunicipioComerc = comerc.municipio;
    sbClonarEnd_Comercial = comerc.clonar;
    const Endereco cobr = endereco(QStringLiteral(" Endereço de Cobrança : "), "_COBR", "Cobr",
                                   "sbClonarEnd_Cobranca", QStringLiteral("Clonar Endereço residencial "));
    DBEditEnderecoCobr = cobr.endereco;
    DBEditNumeroCobr = cobr.numero;
    DBEditComplementoCobr = cobr.complemento;
    DBEditBairroCobr = cobr.bairro;
    DBEditUFCobr = cobr.uf;
    DBEditCEPCobr = cobr.cep;
    dblIDMunicipioCobr = cobr.municipio;
    sbClonarEnd_Cobranca = cobr.clonar;
    sbClonarEndComercialParaCobranca = new QPushButton(QStringLiteral("Clonar Endereço comercial"), aba);
    sbClonarEndComercialParaCobranca->setObjectName(QStringLiteral("sbClonarEndComercialParaCobranca"));
    sbClonarEndComercialParaCobranca->setAutoDefault(false);
    // The billing address has a second source to copy from, and its button goes into the caption
    // row above the first one. The fixed column 7 matches where c ended in the helper and must
    // change with the number of cells. Adding it to this layout also makes the group box its
    // parent.
    if (auto *g = qobject_cast<QGridLayout *>(sbClonarEnd_Cobranca->parentWidget()->layout()))
        g->addWidget(sbClonarEndComercialParaCobranca, 0, 7);

    auto *outros = new QGroupBox(QStringLiteral(" Outras Informações : "), aba);
    outros->setObjectName(QStringLiteral("gbOutrasInformacoes"));
    auto *go = new QGridLayout(outros);
    DBCheckNaoEnviaSMS = new QCheckBox(QStringLiteral("Não enviar SMS para este Cliente."), outros);
    DBCheckNaoEnviaSMS->setObjectName(QStringLiteral("DBCheckNaoEnviaSMS"));
    FieldBinding::bind(DBCheckNaoEnviaSMS, ds, QStringLiteral("NAO_ENVIA_SMS"));
    DBCheckNaoEnviaEmail = new QCheckBox(QStringLiteral("Não enviar E-mail para este Cliente."), outros);
    DBCheckNaoEnviaEmail->setObjectName(QStringLiteral("DBCheckNaoEnviaEmail"));
    FieldBinding::bind(DBCheckNaoEnviaEmail, ds, QStringLiteral("NAO_ENVIA_EMAIL"));
    DBEditLembrete = criarCampo(outros, "DBEditLembrete", ds, "LEMBRETE");
    dblPais = new QComboBox(outros);
    dblPais->setObjectName(QStringLiteral("dblPais"));
    FieldBinding::bindLookup(dblPais, ds, QStringLiteral("ID_PAIS"), referenceLookups().cdsPAIS,
                             QStringLiteral("ID"), QStringLiteral("NOME_PTBR"));
    // The customer's schooling, background and occupation, from the CRM lists.
    const struct
    {
        // combo points to the member that the loop below fills, so a further list needs just one
        // more row in this table and its member.
        const char *nome, *coluna;
        QComboBox **combo;
        ClientDataSet *lista;
        QString titulo;
    } crm[] = {
        {"dblGrauEscolar", "ID_GRAU_ESCOLAR", &dblGrauEscolar,
         DMCRM_Client ? DMCRM_Client->cdsCRM_Grau_Escolar : nullptr, QStringLiteral("Grau Escolar")},
        {"dblFormacao", "ID_FORMACAO", &dblFormacao,
         DMCRM_Client ? DMCRM_Client->cdsCRM_Formacao : nullptr, QStringLiteral("Formação")},
        {"dblOcupacao", "ID_OCUPACAO", &dblOcupacao,
         DMCRM_Client ? DMCRM_Client->cdsCRM_Ocupacao : nullptr, QStringLiteral("Ocupação")},
    };
    int coluna = 0;
    for (const auto &c : crm) {
        *c.combo = new QComboBox(outros);
        (*c.combo)->setObjectName(QString::fromLatin1(c.nome));
        // Without the CRM data module the lists are null: the combos are still created and placed,
        // so the members are valid pointers, but they stay empty and unbound.
        if (c.lista)
            FieldBinding::bindLookup(*c.combo, ds, QString::fromLatin1(c.coluna), c.lista,
                                     QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
        // Rows 3 and 4 lie below the reminder, which is placed further down on rows 1 and 2; each
        // list takes one of the three columns.
        go->addWidget(new QLabel(c.titulo, outros), 3, coluna);
        go->addWidget(*c.combo, 4, coluna);
        ++coluna;
    }
    go->addWidget(DBCheckNaoEnviaSMS, 0, 0);
    go->addWidget(DBCheckNaoEnviaEmail, 0, 1);
    go->addWidget(new QLabel(QStringLiteral("País (NF-e / NFC-e)"), outros), 0, 2);
    go->addWidget(dblPais, 1, 2);
    go->addWidget(new QLabel(QStringLiteral("Lembrete para ser mostrado no Cupom de Venda."), outros), 1, 0, 1, 2);
    go->addWidget(DBEditLembrete, 2, 0, 1, 3);
    go->setColumnStretch(0, 1);
    go->setColumnStretch(1, 1);
    go->setColumnStretch(2, 1);
    principal->addWidget(outros);

    // Left empty here, with a layout that has no margins: what is added to it later lines up with
    // the groups and appears below them.
    pnlTrocaHaver = new QWidget(aba);
    pnlTrocaHaver->setObjectName(QStringLiteral("pnlTrocaHaver"));
    auto *haver = new QVBoxLayout(pnlTrocaHaver);
    haver->setContentsMargins(0, 0, 0, 0);
    principal->addWidget(pnlTrocaHaver);
    // Takes the spare height, so the groups keep their natural size at the top of the page.
    principal->addStretch(1);

    Handlers::connect(sbClonarEnd_Comercial, &QPushButton::clicked, this, [this] { sbClonarEnd_ComercialClick(); });
    Handlers::connect(sbClonarEnd_Cobranca, &QPushButton::clicked, this, [this] { sbClonarEnd_CobrancaClick(); });
    Handlers::connect(sbClonarEndComercialParaCobranca, &QPushButton::clicked, this,
                      [this] { sbClonarEndComercialParaCobrancaClick(); });
    // The UF of a further address follows its own municipality, never the main one.
    Handlers::connect(dblIDMunicipioComerc, &QComboBox::activated, this,
                      [this] { municipioPadrao("ID_MUNICIPIO_COMERC", "UF_COMERC"); });
    // The column names are what keeps the two addresses apart: this call reads ID_MUNICIPIO_COBR
    // and concerns UF_COBR, and a wrong suffix would change the other address without any message.
    Handlers::connect(dblIDMunicipioCobr, &QComboBox::activated, this,
                      [this] { municipioPadrao("ID_MUNICIPIO_COBR", "UF_COBR"); });
}

namespace {

// Closes the window a screen is shown in when the screen itself is closed.
class FecharJanelaComATela : public QObject
{
public:
    explicit FecharJanelaComATela(QDialog *janela) : m_janela(janela) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The filter sees the close event before the screen does, so the window's reject is queued
        // and runs once that event has been handled. A window no longer visible is already closing
        // and is left alone. A call still queued when the dialog is destroyed is dropped by Qt.
        if (e->type() == QEvent::Close && m_janela->isVisible())
            QMetaObject::invokeMethod(m_janela, &QDialog::reject, Qt::QueuedConnection);
        // The event is only watched, not consumed: the screen still has to receive it and do its
        // own closing work.
        return false;
    }

private:
    QDialog *m_janela;
};

} // namespace

// The sale screen's "&Clientes" opens the registry in a window of its own.
static const bool abreCadastroClientes = [] {
    // Assigned during static initialization, so the sale screen can call the hook without
    // including or linking to this class by name. The function captures nothing and makes a new
    // window on each call.
    TfConsultaCliente::AbrirCadastroClientes = [](QWidget *owner) {
        // The window lives on the stack and owns the registry made below, so leaving this function
        // by any return destroys both.
        QDialog janela(owner);
        janela.setObjectName(QStringLiteral("JanelaCadastroClientes"));
        janela.setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        auto *layout = new QVBoxLayout(&janela);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *tela = new TfCadClienteDizimista(&janela);
        // Set before show(), because that is when the profile is asked whether the screen may
        // open.
        tela->setNameMenuAction(QStringLiteral("ac_cliente"));
        janela.setWindowTitle(tela->windowTitle());
        layout->addWidget(tela);
        // The registry asks the profile before it shows: one the profile does not let open
        // stays hidden (it said why) and no window opens around it.
        tela->show();
        // isHidden tells whether the screen itself was refused. isVisible would not do: the window
        // around it is not shown yet, so it would be false even for a screen allowed to open.
        if (tela->isHidden())
            return;
        janela.resize(1200, 700);
        // Closing the registry (Sair, Esc) closes the window around it, whether the registry
        // is closed or deleted: an empty window is never left behind. Once the window is done,
        // the registry it then deletes as its child no longer tells it.
        const QMetaObject::Connection fechaJanela =
            QObject::connect(tela, &QObject::destroyed, &janela, &QDialog::reject);
        // Declared after the window, so it is destroyed before it. It handles a registry that is
        // closed but still exists, while the connection above handles one that is deleted.
        FecharJanelaComATela fecharComATela(&janela);
        tela->installEventFilter(&fecharComATela);
        // Blocks until the window is done, which is what allows the window and the filter to be
        // local variables.
        ModalRunner::exec(&janela);
        tela->removeEventFilter(&fecharComATela);
        QObject::disconnect(fechaJanela);
    };
    return true;
}();

// Runs before main, so the screen can be found in the registry without any other code naming this
// class.
static const bool registeredTfCadClienteDizimista = ScreenRegistry::add<TfCadClienteDizimista>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadClienteDizimista = ScreenRights::declararEscritas("TfCadClienteDizimista", {});
