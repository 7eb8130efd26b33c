/*
 * Merges the marked sales of one customer into a single NF-e text file and records its number on
 * them. The search fills the shared list, the user marks rows in its xCheck column, and Gerar
 * takes the next number of the series, builds the model from the marked rows and writes the file.
 * After that, one transaction stores the number and updates the sales. A number already taken by
 * another workstation leads to a new attempt with a freshly built model. Sales, customer, company
 * and payments pass through shared datasets, so each must be loaded just before it is read.
 */
#include "sales/fiscal/GerarTXTVariasNotas.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/ScreenProgress_IntegraNFe.h"
#include "fiscal/invoicing/emission/DestinatarioNFe.h"
#include "fiscal/invoicing/txtexport/NFe.h"
#include "dfe/services/DFeUtilities.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "sales/NFCupom.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "screens/ConsultaCliente.h"
#include "data/BusinessClock.h"
#include "core/PartyLookups.h"
#include "core/SaleRecords.h"
#include "sales/fiscal/CupomAtual.h"

#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// Generating the file numbers the sales chosen and changes their situation: it opens with its
// opener's right to change.
static const bool direitosTfrmGerarTXTVariasNotas =
    ScreenRights::declarar("TfrmGerarTXTVariasNotas", {QString(), ScreenRights::Operacao::Alterar});

using NamedWidgets::botao;
using NamedWidgets::edit;
using NamedWidgets::rotulo;

namespace {

const QString kTodosClientes = QStringLiteral("*");
const QString kSemNome = QStringLiteral("____________________________");
// Races for a number with other workstations are short; after this many something else is wrong.
constexpr int kTentativas = 5;

// The grid, the marking methods and montarModelo all go through this one dataset and its current
// record. A loop over it therefore moves the row the user sees, unless the controls are disabled
// and the position is put back.
ClientDataSet *lista()
{
    return saleRecords().cdsCupomRel;
}

QString txt(ClientDataSet *ds, const char *coluna)
{
    return ds->fieldByName(QString::fromLatin1(coluna))->asString().trimmed();
}

double num(ClientDataSet *ds, const char *coluna)
{
    return ds->fieldByName(QString::fromLatin1(coluna))->asFloat();
}

// Reloads the settings of the current company before reading them. Without a settings row the
// series is an empty string, and the callers go on with that value.
QString serieNFePrincipal()
{
    DMClient->SelecionaConfig_Gerais_Empresa(DMClient->idEmpresa_DM);
    ClientDataSet *geral = DMClient->cdsConfiguracoesGerais;
    return geral->active() && !geral->isEmpty() ? txt(geral, "SERIE_NFE_PRINCIPAL_EMPRESA") : QString();
}

// The number after the last NF-e of the series, eight digits (the file is an NF-e's).
QString proximoNumero(const QString &serie)
{
    // Starting from zero makes a series without a recorded number begin at 00000001; with 41 as
    // the last number the result is 00000042. Nothing is reserved here: the number is claimed
    // later by NFe_Inserir_Sequencia, so two workstations can obtain the same one.
    qint64 ultimo = 0;
    if (invoicingData().SelecionaSequencialNFe(serie, kModeloNFe))
        ultimo = txt(DMServer2->sdsSequencial_Nfe, "NUM_NOTA").toLongLong();
    return QStringLiteral("%1").arg(ultimo + 1, 8, 10, QLatin1Char('0'));
}

// The first row of a municipality, or empty values when it is not registered.
struct Municipio
{
    QString codigo, nome, uf;
};

// Loads the shared municipality dataset and copies its values out, so a second call for another
// party does not disturb the first result. For an unknown id all three texts are empty, and the
// code converted to a number is then 0.
Municipio municipio(int id)
{
    DMClient->SelecionaMuncipio_SDS(id);
    ClientDataSet *m = DMServer->sdsMunicipio;
    if (!m->active() || m->isEmpty())
        return {};
    return {txt(m, "CD_PREVIDENCIA"), txt(m, "NOME"), txt(m, "UF")};
}

// Whether the sale's own payment form is a cash one.
bool formaAVista(int idForma)
{
    // The company is part of the condition, so a payment form of another company counts as not
    // cash. The result becomes the payment indicator: 0 when a row is found, 1 otherwise.
    return (*DMServer->Conexao)
        .exists(QStringLiteral("select 1 from FORMAPAGAMENTO where ID = :pa0 and ID_EMPRESA = :pa1 "
                               "and TIPOAVISTA = 'S'"),
                {idForma, DMClient->idEmpresa_DM});
}

struct Pais
{
    int codigo = 0;
    QString nome;
};

// An id without a row gives code 0 and an empty name, which are written to the recipient's address
// as they are.
Pais pais(int id)
{
    QSqlQuery q = (*DMServer->Conexao).query(
        QStringLiteral("select CODIGO, NOME_PTBR from PAIS where ID = :pa0"), {id});
    if (!q.next())
        return {};
    return {q.value(0).toInt(), q.value(1).toString().trimmed()};
}

} // namespace

// Builds the widgets in code and connects them to the handlers. The object names are set
// explicitly, so anything that finds a widget by name depends on them staying the same.
TfrmGerarTXTVariasNotas::TfrmGerarTXTVariasNotas(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("frmGerarTXTVariasNotas"));
    setWindowTitle(QStringLiteral("Gerar Arquivo txt de Integração com o Sefaz de várias notas fiscais"));
    setModal(true);

    auto *raiz = new QVBoxLayout(this);
    auto *filtro = new QGroupBox(QStringLiteral("  Filtro  "), this);
    filtro->setObjectName(QStringLiteral("gbFiltro"));
    auto *f = new QGridLayout(filtro);
    // The date boxes are created with the dialog as parent; adding them to the filter's layout
    // moves them under the group box. Their dates are not set here but in FormShow.
    auto data = [this](const char *nome) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QLatin1String(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    edtDataInicial = data("edtDataInicial");
    edtDataFinal = data("edtDataFinal");
    f->addWidget(rotulo(QStringLiteral("Período:"), filtro, "lblPeriodo"), 0, 0);
    f->addWidget(edtDataInicial, 0, 1);
    f->addWidget(rotulo(QStringLiteral("até"), filtro, "lblAte"), 0, 2);
    f->addWidget(edtDataFinal, 0, 3);

    edtCliente = edit(filtro, "edtCliente", false, 90);
    // The customer code goes into the list's query: digits only, or "*" for all.
    edtCliente->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\*|\\d{0,9}")), edtCliente));
    bbLocalizaCliente = new QToolButton(filtro);
    bbLocalizaCliente->setObjectName(QStringLiteral("bbLocalizaCliente"));
    bbLocalizaCliente->setText(QStringLiteral("..."));
    LabelCliente = rotulo(QStringLiteral("( * ) Para Todos"), filtro, "LabelCliente");
    LabelCliente->setToolTip(QStringLiteral("Duplo clique: todos os clientes"));
    lblNomeCliente = rotulo(kSemNome, filtro, "lblNomeCliente");
    f->addWidget(rotulo(QStringLiteral("Cliente:"), filtro, "lblCliente"), 1, 0);
    f->addWidget(edtCliente, 1, 1);
    f->addWidget(bbLocalizaCliente, 1, 2);
    f->addWidget(lblNomeCliente, 1, 3, 1, 2);
    f->addWidget(LabelCliente, 1, 5);
    bbLocalizar = botao(QStringLiteral("&Localizar"), filtro, "bbLocalizar");
    f->addWidget(bbLocalizar, 0, 5);
    f->setColumnStretch(4, 1);
    raiz->addWidget(filtro);

    auto *marcas = new QHBoxLayout;
    auto marca = [this, marcas](const QString &texto, const char *nome) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        marcas->addWidget(b);
        return b;
    };
    sbMTodos = marca(QStringLiteral("Marcar todos"), "sbMTodos");
    sbDTodos = marca(QStringLiteral("Desmarcar todos"), "sbDTodos");
    sbInverter = marca(QStringLiteral("Inverter"), "sbInverter");
    marcas->addStretch();
    raiz->addLayout(marcas);

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setDataSet(lista());
    // The two lists are matched by position, field name to heading. xCheck has to stay first,
    // because the click handler treats column 0 as the mark.
    Grid->dataModel()->setColumns({QStringLiteral("xCheck"), QStringLiteral("IDCUPOM"),
                                   QStringLiteral("NUM_ORCAMENTO"), QStringLiteral("DATA"),
                                   QStringLiteral("HORA"), QStringLiteral("NOMEDIZIMISTA"),
                                   QStringLiteral("NOMEVENDEDOR"), QStringLiteral("FORMAPAGAMENTO"),
                                   QStringLiteral("xTotalLiquido"), QStringLiteral("xStatusNFe")},
                                  {QStringLiteral("Marcar"), QStringLiteral("ID"),
                                   QStringLiteral("Orçamento"), QStringLiteral("Data"),
                                   QStringLiteral("Hora"), QStringLiteral("Cliente"),
                                   QStringLiteral("Vendedor"), QStringLiteral("Forma de Pagamento"),
                                   QStringLiteral("Total Líquido"), QStringLiteral("Situação NF-e")});
    Grid->setCheckBoxColumn(QStringLiteral("xCheck"));
    // The grid does not edit the cells itself. A mark changes through GridCellClick or the three
    // marking buttons, which write to the dataset.
    Grid->setReadOnly(true);
    raiz->addWidget(Grid, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    bbGravar = botao(QStringLiteral("Gerar"), this, "bbGravar");
    bbCancelar = botao(QStringLiteral("&Cancelar"), this, "bbCancelar");
    botoes->addWidget(bbGravar);
    botoes->addWidget(bbCancelar);
    raiz->addLayout(botoes);
    // A push button inside a dialog is auto-default and would take Enter as a click. With that
    // switched off, Enter reaches keyPressEvent and moves the focus on, even from the Gerar
    // button.
    for (QPushButton *b : {bbLocalizar, bbGravar, bbCancelar})
        b->setAutoDefault(false);

    Handlers::connect(bbLocalizaCliente, &QToolButton::clicked, this, [this] { bbLocalizaClienteClick(); });
    Handlers::connect(bbLocalizar, &QPushButton::clicked, this, [this] { bbLocalizarClick(); });
    Handlers::connect(bbGravar, &QPushButton::clicked, this, [this] { bbGravarClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
    Handlers::connect(sbMTodos, &QToolButton::clicked, this, [this] { sbMTodosClick(); });
    Handlers::connect(sbDTodos, &QToolButton::clicked, this, [this] { sbDTodosClick(); });
    Handlers::connect(sbInverter, &QToolButton::clicked, this, [this] { sbInverterClick(); });
    connect(Grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == 0)
            Handlers::run([&] { GridCellClick(i.row()); });
    });
    // QLabel has no double-click signal, so the dialog watches the label's events and handles the
    // double click in eventFilter.
    LabelCliente->installEventFilter(this);
    edtCliente->setText(kTodosClientes);
    resize(1000, 620);
}

TfrmGerarTXTVariasNotas::~TfrmGerarTXTVariasNotas()
{
    // The dataset belongs to the shared sale records, not to this dialog, so the grid lets go of
    // it before the widgets are destroyed.
    Grid->setDataSet(nullptr);
}

void TfrmGerarTXTVariasNotas::showEvent(QShowEvent *event)
{
    // The base class handles the event first; FormShow then sets the dates and the focus. This
    // runs for every show event, so showing the dialog again puts both dates back to today.
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

void TfrmGerarTXTVariasNotas::keyPressEvent(QKeyEvent *event)
{
    // Enter acts like Tab between the fields. Returning here keeps the key from QDialog, which
    // would otherwise look for a default button to press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmGerarTXTVariasNotas::eventFilter(QObject *watched, QEvent *event)
{
    // The event is still passed on after the handler has run, so the label keeps its normal
    // behaviour.
    if (watched == LabelCliente && event->type() == QEvent::MouseButtonDblClick)
        Handlers::run([this] { LabelClienteDblClick(); });
    return QDialog::eventFilter(watched, event);
}

void TfrmGerarTXTVariasNotas::FormShow()
{
    // The date comes from the business clock instead of QDate::currentDate, so the default period
    // follows the same clock the application uses.
    const QDate hoje = businessClock().agora().date();
    edtDataInicial->setDate(hoje);
    edtDataFinal->setDate(hoje);
    edtDataInicial->setFocus();
}

void TfrmGerarTXTVariasNotas::bbLocalizaClienteClick()
{
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    // A confirmed choice alone is not enough: the lookup dataset must also be open and hold a row
    // before the code and name are copied. It is closed on both paths, after the copying, because
    // txt reads from its current record.
    const bool confirmou = TfConsultaCliente::escolher(this);
    if (confirmou && cli->active() && !cli->isEmpty()) {
        edtCliente->setText(txt(cli, "ID"));
        lblNomeCliente->setText(txt(cli, "NOME"));
    } else {
        lblNomeCliente->setText(QStringLiteral("Nenhum registro encontrado."));
    }
    cli->close();
}

void TfrmGerarTXTVariasNotas::LabelClienteDblClick()
{
    edtCliente->setText(kTodosClientes);
    lblNomeCliente->setText(kSemNome);
}

bool TfrmGerarTXTVariasNotas::clienteInformado()
{
    // The dialog opens with "*" in the box, so a customer has to be chosen before the first
    // search. One file has one recipient, which is why "*" and an empty box are both refused, for
    // searching and for generating.
    const QString c = edtCliente->text().trimmed();
    if (c == kTodosClientes || c.isEmpty()) {
        Messages::warning(QStringLiteral("Não é permitido gerar um arquivo para vários clientes!"));
        return false;
    }
    return true;
}

void TfrmGerarTXTVariasNotas::bbLocalizarClick()
{
    if (!clienteInformado())
        return;
    bool ok = false;
    // The text is turned into an integer before it is placed in the SQL condition, so nothing but
    // a number can get there. Text that does not convert ends the search without a message.
    const qint64 cliente = edtCliente->text().trimmed().toLongLong(&ok);
    if (!ok)
        return;
    // The condition keeps validated sales of the current company and customer whose NFE_SITUACAO
    // is 'E'. Generating sets that column to 'I', so a sale already put in a file no longer
    // matches when the list is searched again.
    saleRecords().RelCupom(edtDataInicial->date(), edtDataFinal->date(),
                       QStringLiteral(" and CU.ID_EMPRESA = %1 and Upper(CU.VALIDADO) = 'S' and "
                                      "CU.NFE_SITUACAO = 'E'  and  cu.ID_CLIENTE = %2")
                           .arg(DMClient->idEmpresa_DM)
                           .arg(cliente),
                       true);
}

void TfrmGerarTXTVariasNotas::bbCancelarClick()
{
    close();
}

void TfrmGerarTXTVariasNotas::GridCellClick(int row)
{
    // The model counts rows from 0 and the dataset counts records from 1: a click on row 0 selects
    // record 1. The range check covers a click that arrives after the list was closed or became
    // shorter.
    if (!lista()->active() || row < 0 || row >= lista()->recordCount())
        return;
    lista()->setRecNo(row + 1);
    Acao_Marcacao();
}

void TfrmGerarTXTVariasNotas::Acao_Marcacao()
{
    ClientDataSet *ds = lista();
    if (!ds->active() || ds->isEmpty())
        return;
    // Works on the current record, so the caller positions the list first. Any value other than
    // "S", an empty one included, becomes "S"; "S" becomes "N".
    Field *marca = ds->fieldByName(QStringLiteral("xCheck"));
    const QString novo = marca->asString() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S");
    ds->edit();
    marca->setAsString(novo);
    ds->post();
}

void TfrmGerarTXTVariasNotas::sbMTodosClick()
{
    MarcarDesmarcarTodos(true);
}

void TfrmGerarTXTVariasNotas::sbDTodosClick()
{
    MarcarDesmarcarTodos(false);
}

void TfrmGerarTXTVariasNotas::sbInverterClick()
{
    MarcarDesmarcarInverter();
}

void TfrmGerarTXTVariasNotas::MarcarDesmarcarTodos(bool marcar)
{
    ClientDataSet *ds = lista();
    if (!ds->active())
        return;
    // Without disabled controls the grid would follow the cursor through every row. The record is
    // posted before next() so that each mark is stored before the cursor leaves it. The list ends
    // on its first row, not on the one that was current.
    ds->disableControls();
    ds->first();
    while (!ds->eof()) {
        ds->edit();
        ds->fieldByName(QStringLiteral("xCheck"))->setAsString(marcar ? QStringLiteral("S")
                                                                      : QStringLiteral("N"));
        ds->post();
        ds->next();
    }
    ds->first();
    ds->enableControls();
}

void TfrmGerarTXTVariasNotas::MarcarDesmarcarInverter()
{
    ClientDataSet *ds = lista();
    if (!ds->active())
        return;
    ds->disableControls();
    ds->first();
    while (!ds->eof()) {
        // The toggle changes the current record and does not move the cursor, so next() below is
        // what advances the loop.
        Acao_Marcacao();
        ds->next();
    }
    ds->first();
    ds->enableControls();
}

void TfrmGerarTXTVariasNotas::bbGravarClick()
{
    if (!clienteInformado())
        return;
    GerarTXTVariasNotas();
}

// Fills the model from the marked rows and collects their ids in vendas; returns false when no row
// was marked. Items, totals, instalments and payments build up over the sales, while header,
// issuer and recipient are assigned again for each sale, so the last marked one decides them. The
// model must arrive empty, because the lists and totals are added to and not cleared here.
bool TfrmGerarTXTVariasNotas::montarModelo(NFe::TNFe &modelo, const QString &numero,
                                           const QString &serie, QList<int> &vendas)
{
    using namespace NFe;
    const auto cfg = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    // The regime is read from two sources. TIPO_REGIME of the company record decides whether the
    // ICMS totals are added and the additional information is copied; the configured CRT chooses
    // the ICMS code of the items. A change to the tax rules has to consider both.
    const bool simples = [] {
        DMClient->SelecionaEmpresa_SDS(DMClient->idEmpresa_DM);
        return txt(DMServer->sdsEmpresaCompleta, "TIPO_REGIME") == QLatin1String("S");
    }();
    ClientDataSet *emp = DMServer->sdsEmpresaCompleta;
    const QString crt = cfg->Emit_CRT.trimmed();
    TProdutosServicos item;
    TCobranca duplicata;
    int contador = 0;

    ClientDataSet *ds = lista();
    // The list comes back to its row and its grid whatever happens below.
    struct Posicao
    {
        // The destructor runs on a normal return and on an exception alike, so a failure in the
        // middle of a sale does not leave the grid frozen. The record number is taken before
        // first() moves the cursor.
        ClientDataSet *ds;
        int registro;
        ~Posicao()
        {
            ds->setRecNo(registro);
            ds->enableControls();
        }
    } posicao{ds, ds->recNo()};
    ds->disableControls();
    ds->first();
    for (; !ds->eof(); ds->next()) {
        if (ds->fieldByName(QStringLiteral("xCheck"))->asString() != QLatin1String("S"))
            continue;
        const int idCupom = ds->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
        // One progress window per sale, owned by the pointer, so it is also destroyed when a step
        // below throws.
        std::unique_ptr<TfScreenProgress_IntegraNFe> espera(new TfScreenProgress_IntegraNFe(this));
        espera->show();
        // From here on CupomAtual::venda() is this sale. Another SelecionaCupomID before the end
        // of the loop body would mix two sales in the model.
        saleRecords().SelecionaCupomID(idCupom);
        // These ids serve twice: an empty list tells the caller that nothing was marked, and a
        // filled one names the sales that receive the number after the file is written.
        vendas << idCupom;

        const QDate data = CupomAtual::venda()->fieldByName(QStringLiteral("DATA"))->asDate();
        const QString dataTexto = data.toString(QStringLiteral("dd/MM/yyyy"));
        modelo.CaminhoNFe = VendaFiscal::pastaIntegracao();

        // Company and its municipality.
        DMClient->SelecionaEmpresa_SDS(DMClient->idEmpresa_DM);
        const Municipio munEmp = municipio(emp->fieldByName(QStringLiteral("ID_MUNICIPIO"))->asInteger());
        TIDNFe &id = modelo.IDNFe;
        id.SetcUF(txt(emp, "UF"));
        // The key's code is drawn, never the number: the authorities refuse a key that can be
        // guessed from it.
        id.cNF = SortearCodigoNumerico(numero.toLongLong());
        id.natOp = txt(CupomAtual::venda(), "ID_CFOP");
        id.indPag = formaAVista(CupomAtual::venda()->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO"))->asInteger()) ? 0 : 1;
        id.modf = QStringLiteral("55");
        id.serie = serie;
        id.nNF = numero;
        id.dEmi = dataTexto;
        id.dSaiEnt = dataTexto;
        id.hSaiEnt = CupomAtual::venda()->fieldByName(QStringLiteral("HORA"))->asTime().toString(QStringLiteral("HH:mm:ss"));
        id.tpNF = id.tpImp = id.tpEmis = id.tpAmb = id.finNFe = id.indFinal = 1;
        id.cMunFG = munEmp.codigo.toInt();
        id.procEmi = 0;
        id.verProc = QStringLiteral("3.10.51");
        // Year and month are cut from the dd/MM/yyyy text by position: 05/03/2024 gives "24" from
        // position 8 and "03" from position 3, so "2403". Another format for dataTexto would break
        // this.
        id.AAMM = dataTexto.mid(8, 2) + dataTexto.mid(3, 2);
        id.CNPJ = txt(emp, "CNPJ");
        id.modd = QStringLiteral("01");
        id.IE = txt(emp, "INSCRICAO_ESTADUAL");

        TEmissor &e = modelo.Emissor;
        e.CNPJ = txt(emp, "CNPJ");
        e.xNome = txt(emp, "RAZAOSOCIAL");
        e.xFant = txt(emp, "NOMEFANTASIA");
        e.IE = txt(emp, "INSCRICAO_ESTADUAL");
        e.IM = txt(emp, "INSCRICAO_MUNICIPAL");
        e.CNAE = cfg->Emit_CNAE;
        e.CRT = crt.toInt();
        e.enderEmit.xLgr = txt(emp, "ENDERECO");
        e.enderEmit.nro = txt(emp, "ENDERECONUM");
        e.enderEmit.xCpl = txt(emp, "COMPLEMENTO");
        e.enderEmit.xBairro = txt(emp, "BAIRRO");
        e.enderEmit.cMun = munEmp.codigo;
        e.enderEmit.xMun = munEmp.nome;
        e.enderEmit.UF = munEmp.uf;
        e.enderEmit.CEP = txt(emp, "CEP");
        e.enderEmit.cPais = cfg->Emit_CodigoPais;
        e.enderEmit.xPais = cfg->Emit_Pais;
        e.fone = txt(emp, "FONE1");

        // The customer.
        partyLookups().SelecionaClienteID_SDS(CupomAtual::venda()->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger());
        ClientDataSet *cli = DMServer->sdsCliente;
        const Municipio munCli = municipio(cli->fieldByName(QStringLiteral("ID_MUNICIPIO"))->asInteger());
        // The customer's municipality decides this: the state "EX" marks a foreign customer. The
        // flag then governs the destination code, the documents, the address and the ICMS codes of
        // the items.
        const bool estrangeiro = munCli.uf == QLatin1String("EX");
        id.idDest = estrangeiro ? 3 : 1;
        auto &d = modelo.Destinatario;
        d.xNome = txt(cli, "RAZAO");
        const QString cnpj = txt(cli, "CNPJ");
        // The registration as the layout defines it: a company without one pays no ICMS, one
        // registered "ISENTO" is exempt and carries none.
        const DestinatarioNFe quem =
            ClassificarDestinatario(txt(cli, "PF_PJ"), txt(cli, "IE"), estrangeiro, true);
        // The registration number written further down is the one returned by the classification,
        // not the raw column, so that it agrees with this indicator.
        d.indIEDest = quem.indIEDest == inContribuinte ? 1 : quem.indIEDest == inIsento ? 2 : 9;
        d.TipoPessoa = txt(cli, "PF_PJ").toUpper();
        d.IE = quem.IE;
        d.ISUF.clear();
        d.Email = txt(cli, "EMAIL1");
        // A foreign customer goes without CNPJ and CPF and gets the fixed municipality values for
        // abroad. Street, number, district and country are filled below for both cases.
        if (estrangeiro) {
            d.CNPJ.clear();
            d.CPF.clear();
            d.enderDest.cMun = QStringLiteral("9999999");
            d.enderDest.xMun = QStringLiteral("EXTERIOR");
            d.enderDest.UF = QStringLiteral("EX");
        } else {
            d.CNPJ = cnpj;
            d.CPF = txt(cli, "CPF");
            d.enderDest.cMun = munCli.codigo;
            d.enderDest.xMun = munCli.nome;
            d.enderDest.UF = txt(cli, "UF");
            d.enderDest.CEP = txt(cli, "CEP");
        }
        d.enderDest.xLgr = txt(cli, "ENDERECO");
        d.enderDest.nro = txt(cli, "ENDERECONUM");
        d.enderDest.xCpl = txt(cli, "COMPLEMENTO");
        d.enderDest.xBairro = txt(cli, "BAIRRO");
        const Pais p = pais(cli->fieldByName(QStringLiteral("ID_PAIS"))->asInteger());
        d.enderDest.cPais = p.codigo;
        d.enderDest.xPais = p.nome;
        d.fone = txt(cli, "FONE1");

        // The items. Quantities go as they are: a fraction of a unit sold is still sold.
        saleRecords().SelecionaCupomItem(idCupom);
        ClientDataSet *itens = saleRecords().cdsCupomItemRel;
        // Counted before the loop because it is the divisor that spreads the sale's own surcharge
        // and discount equally over the item lines, whatever their value.
        const int quantosItens = itens->recordCount();
        const double acrescimoVenda = num(CupomAtual::venda(), "ACRESCIMO");
        const double descontoVenda = num(CupomAtual::venda(), "DESCONTO");
        for (itens->first(); !itens->eof(); itens->next()) {
            const double qtd = num(itens, "QUANTIDADE");
            double unitario = num(itens, "PRECO");
            const double acrescimoItem = num(itens, "VALORACRESCIMO");
            // Surcharges are folded into the unit price. With 4 units at 10.00, an item surcharge
            // of 2.00 adds 0.50; a sale surcharge of 6.00 over 3 items gives 2.00 per item,
            // another 0.50 per unit. The unit price becomes 11.00 and the item value 44.00. The
            // checks on quantity and count avoid a division by zero.
            if (acrescimoItem > 0 && qtd != 0)
                unitario += acrescimoItem / qtd;
            if (acrescimoVenda > 0 && qtd != 0 && quantosItens > 0)
                unitario += (acrescimoVenda / quantosItens) / qtd;
            // The variable is shared by all items, so it is reset first; otherwise a field set by
            // one branch would carry over to the next item.
            item = TProdutosServicos();
            item.cProd = txt(itens, "CODBAR");
            item.cEAN.clear();
            item.xProd = txt(itens, "DESCRICAOECF");
            item.NCM = txt(itens, "NCM");
            item.CFOP = txt(itens, "ID_CFOP");
            item.uCom = QStringLiteral("un");
            item.qCom = qtd;
            item.vUnCom = unitario;
            item.vProd = qtd * unitario;
            item.uTrib = QStringLiteral("UN");
            item.qTrib = qtd;
            item.vUnTrib = unitario;
            item.cEANTrib.clear();
            // The item's discount plus its equal share of the sale's: 1.00 of its own and 9.00 on
            // a sale with 3 items give 4.00. It is kept apart from the unit price, unlike the
            // surcharges.
            item.vDesc = num(itens, "VALORDESCONTO")
                + (descontoVenda > 0 && quantosItens > 0 ? descontoVenda / quantosItens : 0);
            item.vFrete = item.vSeg = item.vOutro = 0;
            const double base = num(itens, "BASE_ICMS");
            item.ICMS.orig = 0;
            // CRT "1" uses the CSOSN codes and also writes base, rate and value: a base of 200.00
            // at 18 gives 36.00. Other values use the CST codes and set no ICMS amounts on the
            // item. The code and TipoICMS must change together, since the latter selects the
            // record that is written.
            if (crt == QLatin1String("1")) {
                item.ICMS.CSOSN = estrangeiro ? 300 : 900;
                // The record follows the code: 300 is written as the codes without credit.
                item.ICMS.TipoICMS = estrangeiro ? ICMSSN102 : ICMSSN900;
                item.ICMS.modBC = 3;
                item.ICMS.vBC = base;
                item.ICMS.pICMS = num(itens, "ICMS");
                item.ICMS.vICMS = base * num(itens, "ICMS") / 100;
            } else {
                item.ICMS.CST = estrangeiro ? QStringLiteral("30") : QStringLiteral("90");
                item.ICMS.TipoICMS = estrangeiro ? ICMS30 : ICMS90;
            }
            item.PIS.CST = QStringLiteral("01");
            item.PIS.vBC = base;
            item.PIS.pPIS = 1.65;
            item.PIS.vPIS = base * 1.65 / 100;
            item.Cofins.CST = QStringLiteral("01");
            item.Cofins.vBC = base;
            item.Cofins.pCOFINS = 7.60;
            item.Cofins.vCOFINS = base * 7.60 / 100;
            modelo.ListaProdutoServico.Add(item);
        }

        // Totals accumulate over the sales.
        // The goods' value: the customer's credit the sale used is one of its payments.
        const double liquido = num(CupomAtual::venda(), "TOTALLIQUIDO")
            + num(CupomAtual::venda(), "TOTALTROCA");
        TTotalNFe &t = modelo.TotalNFe;
        if (!simples) {
            t.vBC += liquido;
            t.vICMS += num(CupomAtual::venda(), "TOTICMS");
        }
        t.vProd += liquido;
        t.vDesc += descontoVenda;
        t.vNF += liquido;
        t.vPIS += liquido * 1.65 / 100;
        t.vCOFINS += liquido * 7.60 / 100;
        t.vBCST = t.vST = t.vFrete = t.vSeg = t.vII = t.vIPI = t.vOutro = 0;
        if (simples)
            modelo.InfoNFe.infCpl = txt(CupomAtual::venda(), "INFORMACOES_ADD_COMPLEMENTARES");
        // A sale without a freight type leaves modFrete as it was, instead of turning the null
        // into 0.
        if (!CupomAtual::venda()->fieldByName(QStringLiteral("TIPO_FRETE"))->isNull())
            modelo.Transportadora.modFrete = CupomAtual::venda()->fieldByName(QStringLiteral("TIPO_FRETE"))->asInteger();

        duplicata = TCobranca();
        // The counter runs across the sales, so each sale becomes one instalment of the invoice,
        // numbered 1, 2, 3 and so on, due on the date of the sale.
        duplicata.nDup = QString::number(++contador);
        duplicata.dVenc = dataTexto;
        duplicata.vDup = liquido;
        modelo.ListaCobranca.Add(duplicata);

        // The sale's payments, by the fiscal code of each payment type; a sale without
        // payment lines is paid by "other" means for its net total.
        TPagamento pagamento;
        bool pagou = false;
        // The payment lines arrive in the shared auxiliary dataset, so no other query that uses it
        // may run until the loop has finished.
        if (saleRecords().SelecionaCupomPagamentosNFCe(idCupom)) {
            ClientDataSet *pags = DMClient->cdsAuxiliar__;
            for (pags->first(); !pags->eof(); pags->next()) {
                pagamento = TPagamento();
                pagamento.indPag = id.indPag == 0 ? 0 : 1;
                const int forma = pags->fieldByName(QStringLiteral("tPag"))->asInteger();
                // The code is padded to two digits: 3 becomes "03". The card brand below is
                // treated the same way, and is left out when it is 0 or missing.
                pagamento.tPag = QStringLiteral("%1").arg(forma, 2, 10, QLatin1Char('0'));
                pagamento.vPag = num(pags, "valor");
                // A card paid on a machine apart from the system: not integrated, with its brand.
                if (forma == 3 || forma == 4) {
                    pagamento.tpIntegra = QStringLiteral("2");
                    const int bandeira = pags->fieldByName(QStringLiteral("tBand"))->asInteger();
                    if (bandeira > 0)
                        pagamento.tBand = QStringLiteral("%1").arg(bandeira, 2, 10, QLatin1Char('0'));
                }
                modelo.ListaPagamento.Add(pagamento);
                pagou = true;
            }
        }
        // Tests the flag and not the result of the query, so a query that succeeds without
        // returning rows also ends up here.
        if (!pagou) {
            pagamento = TPagamento();
            pagamento.indPag = id.indPag == 0 ? 0 : 1;
            pagamento.tPag = QStringLiteral("99");
            pagamento.vPag = liquido;
            modelo.ListaPagamento.Add(pagamento);
        }
        espera.reset();
    }
    // What the customers handed over beyond the document's value is the change given back.
    double pago = 0;
    for (int i = 0; i < modelo.ListaPagamento.Count(); ++i)
        pago += modelo.ListaPagamento.Items(i).vPag;
    // Payments of 120.00 for a document of 100.00 give 20.00 of change; a shortfall gives 0 and
    // not a negative value. Rounding to cents removes the small residue that adding doubles leaves
    // behind.
    modelo.vTroco = std::max(0.0, Format::roundHalfAway(pago - modelo.TotalNFe.vNF, 2));
    return !vendas.isEmpty();
}

// Runs the whole generation, at most kTentativas times. Only a number found to be taken starts
// another round; success, an empty selection and every handled error leave the method.
void TfrmGerarTXTVariasNotas::GerarTXTVariasNotas()
{
    if (!lista()->active() || lista()->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\rNenhuma venda localizada para gerar o arquivo da NF-e."));
        return;
    }
    const QString serie = serieNFePrincipal();
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        const QString numero = proximoNumero(serie);
        // Model and sale ids are new in each round, because montarModelo adds to them and a second
        // pass over the same objects would double the items and totals. The number is also part of
        // the file's content, so the model cannot be reused.
        auto modelo = std::make_unique<NFe::TNFe>();
        QList<int> vendas;
        QString arquivo;
        try {
            if (!montarModelo(*modelo, numero, serie, vendas)) {
                Messages::warning(QStringLiteral("Atenção...\rMarque ao menos uma venda para gerar o arquivo da NF-e."));
                return;
            }
            modelo->GerarArquivoTXT();
            arquivo = modelo->CaminhoNFe + modelo->NomeArq;
        } catch (const AbortError &) {
            throw;
        } catch (const std::exception &e) {
            Messages::error(QStringLiteral("Ocorreu um erro ao gerar o arquivo da NF-e. Erro: ")
                            + QString::fromUtf8(e.what()));
            return;
        }

        // The number and the sales' new situation go in together, only now that the file
        // exists; a number another workstation recorded meanwhile is refused by the sequence's
        // key, and the file is written again under the next one.
        bool numeroAceito = false;
        try {
            SqlTransaction tx(*DMServer->Conexao);
            if (invoicingData().NFe_Inserir_Sequencia(numero, serie, kModeloNFe)) {
                numeroAceito = true;
                // The sales are loaded again one by one, because the shared dataset was left on
                // the last one when the model was built.
                for (int idCupom : vendas) {
                    saleRecords().SelecionaCupomID(idCupom);
                    CupomAtual::venda()->edit();
                    CupomAtual::venda()->fieldByName(QStringLiteral("NUMERO"))->setAsString(numero);
                    CupomAtual::venda()->fieldByName(QStringLiteral("SERIE"))->setAsString(serie);
                    CupomAtual::venda()->fieldByName(QStringLiteral("XMLNFEGERADO"))->setAsString(QStringLiteral("S"));
                    CupomAtual::venda()->fieldByName(QStringLiteral("XMLNFEENVIADO"))->setAsString(QStringLiteral("S"));
                    CupomAtual::venda()->fieldByName(QStringLiteral("NFE_SITUACAO"))->setAsString(QStringLiteral("I"));
                    CupomAtual::venda()->post();
                    // No failed row is tolerated. The exception leaves the block before commit(),
                    // so the number and the sales already updated in this round are not kept
                    // without the rest.
                    if (CupomAtual::venda()->applyUpdates(0) > 0)
                        throw Error(QStringLiteral("A venda %1 não pôde ser gravada.").arg(idCupom));
                }
                tx.commit();
            }
        } catch (const Error &e) {
            // Pending edits are dropped so that they are not sent with a later save of the same
            // dataset. The file is deleted as well, since its number was not recorded.
            CupomAtual::venda()->cancelUpdates();
            QFile::remove(arquivo);
            Messages::error(QStringLiteral("Ocorreu um erro ao gerar o arquivo da NF-e. Erro: ") + e.message());
            return;
        }
        // Whatever the reason for the refusal, the file carries a number that is not ours and is
        // removed. If the number is now found in the sequence, the next round reads the new last
        // number and goes on from there.
        if (!numeroAceito) {
            QFile::remove(arquivo);
            // Taken meanwhile by another workstation: the next one; any other refusal was
            // already told.
            if (invoicingData().SelecionarSequencialNFe_PorNumeroSerie(numero, serie, kModeloNFe))
                continue;
            return;
        }
        // The dataset still holds the last sale saved above, so its date is the one stored with
        // the file. This happens after the commit: number and sales are already recorded when the
        // file is copied to the database.
        const QDate ultimaData = CupomAtual::venda()->fieldByName(QStringLiteral("DATA"))->asDate();
        invoicingData().SalvarArquivoBancoDados(DMClient->idEmpresa_DM, DMClient->idEmpresa_DM, numero.trimmed(),
                                          serie.trimmed(), ultimaData, arquivo);
        Messages::information(QStringLiteral("Arquivo gerado com sucesso em: ") + modelo->CaminhoNFe
                              + QStringLiteral(" Nota Fiscal N°: ") + numero + QStringLiteral(" Série: ")
                              + serie);
        // Searches again with the same filter, which takes the sales just numbered off the list
        // and prevents marking them a second time.
        bbLocalizarClick();
        return;
    }
    // Reached when all the rounds ended with a taken number. Each of them removed its own file and
    // recorded nothing, so the user can simply start again.
    Messages::error(QStringLiteral("Ocorreu um erro ao gerar o arquivo da NF-e. Erro: "
                                   "não foi possível reservar um número para a NF-e."));
}

namespace {

// The sale screen's "Gerar NF-e em texto Várias Notas".
const bool registeredGerarTXTVariasNotas = [] {
    // Runs during static initialisation and fills a hook of the sale screen, which can then open
    // this dialog without including its header. The dialog lives on the stack for the length of
    // the modal call, and its destructor releases the shared list afterwards.
    TfNFCupom::AbrirGerarTXTVariasNotas = [](QWidget *owner) {
        TfrmGerarTXTVariasNotas tela(owner);
        ModalRunner::exec(&tela);
    };
    return true;
}();

} // namespace
