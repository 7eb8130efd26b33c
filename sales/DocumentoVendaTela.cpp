/*
 * Shared behaviour of sale-document screens, working on two datasets: the header of the current
 * document and the list found by a search. It builds the list page, header, item line and summary,
 * connects their events, and carries a document from the list into the header and its items. After
 * a change the order is to select the items, run SubTotalizaCupomAtual and, where the result must
 * be stored, GravarTotais. The running totals vValorBruto and vValorLiquido are shared by these
 * steps. Checks that refuse an action show a message and leave through abortSilently.
 */
#include "sales/DocumentoVendaTela.h"

#include "core/FormSupport.h"
#include "core/Mensagem.h"
#include "products/registry/TaxData.h"
#include "screens/CodigoBarraTeclas.h"
#include "screens/DescontoAcrescimo.h"
#include "screens/JanelasFechamento.h"
#include "sales/quotes/OrcamentoCalculos.h"
#include "screens/ConsultaCliente.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

using NamedWidgets::botao;
using NamedWidgets::combo;
using NamedWidgets::edit;
using NamedWidgets::rotulo;

// Both datasets are held as plain pointers, so they must outlive the screen.
TfDocumentoVendaTela::TfDocumentoVendaTela(QWidget *owner, ClientDataSet *cabecalho, ClientDataSet *lista,
                                           const RegrasCliente &regrasCliente)
    : TfFormBase(owner), m_cabecalho(cabecalho), m_lista(lista), m_regrasCliente(regrasCliente)
{
}

void TfDocumentoVendaTela::construirConsulta(const TextosConsulta &textos)
{
    auto *barra = new QFrame(pagConsulta);
    barra->setObjectName(textos.nomeBarra);
    auto *g = new QGridLayout(barra);
    g->setContentsMargins(4, 4, 4, 4);
    criarPesquisaPeriodo(barra);
    colocarPesquisaPeriodo(g);
    cboxFiltro = combo(barra, "cboxFiltro");
    cboxFiltro->addItems(textos.filtros);
    cboxFiltroVendedor = combo(barra, "cboxFiltroVendedor");
    g->addWidget(rotulo(QStringLiteral("Filtro :"), barra), 0, 4);
    g->addWidget(cboxFiltro, 1, 4);
    g->addWidget(rotulo(QStringLiteral("Vendedor :"), barra), 0, 5);
    g->addWidget(cboxFiltroVendedor, 1, 5);
    sbRelResumoPeriodo = botao(QStringLiteral("Relatório Resumido no Período"), barra, "sbRelResumoPeriodo");
    g->addWidget(sbRelResumoPeriodo, 1, 6);
    g->addWidget(rotulo(textos.rotuloCodigo, barra), 0, 8);
    g->addWidget(edtFiltroID, 1, 8);
    g->addWidget(sbFiltraID, 1, 9);
    // Column 7 stays empty and takes the spare width, which pushes the code filter in columns 8
    // and 9 to the right edge.
    g->setColumnStretch(7, 1);
    // Index 0 puts the bar above whatever the page already holds.
    if (auto *l = qobject_cast<QVBoxLayout *>(pagConsulta->layout()))
        l->insertWidget(0, barra);

    criarTotaisLista(pagConsulta, {textos.rotuloQuantidade, QStringLiteral("Total Geral Bruto :"),
                                       QStringLiteral("Total Geral Liquido :"),
                                       QStringLiteral("Quantidade Não Fechados :"),
                                       QStringLiteral("Total Bruto Não Fechados :"),
                                       QStringLiteral("Total Liquido Não Fechados :")});

    Handlers::connect(rgTipoPesquisa, &RadioGroup::itemIndexChanged, this, [this] { rgTipoPesquisaClick(); });
    Handlers::connect(sbRelResumoPeriodo, &QPushButton::clicked, this, [this] { sbRelResumoPeriodoClick(); });
    // The signal fires only on a change, so this first call makes the visible controls match the
    // initial choice.
    rgTipoPesquisaClick();
}

void TfDocumentoVendaTela::rgTipoPesquisaClick()
{
    // Index 1 is the search by field; any other index is treated as a search by period.
    // conferirResumoPeriodo relies on the same index.
    const bool periodo = rgTipoPesquisa->itemIndex() != 1;
    for (QWidget *w : {static_cast<QWidget *>(dtpInicio), static_cast<QWidget *>(dtpFinal),
                       static_cast<QWidget *>(lblPeriodo), static_cast<QWidget *>(lblPeriodoA)})
        w->setVisible(periodo);
    for (QWidget *w : {static_cast<QWidget *>(cbxCampos), static_cast<QWidget *>(cboxTipoConsulta),
                       static_cast<QWidget *>(edtPesquisa)})
        w->setVisible(!periodo);
    bbLocalizar->setVisible(true);
}

void TfDocumentoVendaTela::DBEditNum_OrcamentoExit()
{
    // editingFinished fires on Enter and also when focus is lost. Only on Enter does the edit
    // still have focus, so a click on another control is not overridden by the jump to the
    // barcode.
    if (pnlCabecalho2->isEnabled() && DBEditNum_Orcamento->hasFocus())
        EdtCodigoBarra->setFocus();
}

Field *TfDocumentoVendaTela::campo(const char *nome) const
{
    return m_cabecalho->fieldByName(QString::fromLatin1(nome));
}

bool TfDocumentoVendaTela::emEdicao() const
{
    return m_cabecalho->active() && m_cabecalho->isEditing();
}

// Trimmed, so that a padded "S " still counts as closed. A header without a row counts as not
// closed.
bool TfDocumentoVendaTela::fechado() const
{
    return m_cabecalho->active() && !m_cabecalho->isEmpty()
           && campo("VALIDADO")->asString().trimmed() == QStringLiteral("S");
}

// Meant as the first step of an action: for an open document it does nothing, for a closed one it
// stops the caller after the message.
void TfDocumentoVendaTela::recusarSeFechado(const QString &mensagem)
{
    if (fechado()) {
        Messages::bringApplicationToFront();
        Messages::warning(mensagem);
        abortSilently();
    }
}

int TfDocumentoVendaTela::idAtual() const
{
    // 0 stands for no document here, whereas abrirDaLista uses -1.
    return m_cabecalho->active() && !m_cabecalho->isEmpty() ? campo("ID")->asInteger() : 0;
}

double TfDocumentoVendaTela::valorCabecalho(const char *nome) const
{
    return campo(nome)->asFloat();
}

// Sends the header to the database in the middle of an edit. The post must come before
// applyUpdates, and the final edit puts the row back in edit mode so the user can go on. With 0
// errors tolerated, a failure leaves before that last step.
void TfDocumentoVendaTela::aplicarCabecalho()
{
    m_cabecalho->post();
    if (m_cabecalho->applyUpdates(0) > 0)
        abortSilently();
    m_cabecalho->edit();
}

double TfDocumentoVendaTela::percentualForma(const char *nome) const
{
    // The percentage comes from the current row of the payment form dataset; the combo is asked
    // only whether something is chosen. With nothing chosen, or no rows, the result is 0.
    ClientDataSet *forma = referenceLookups().cdsFormaPagamento;
    if (!forma->active() || forma->isEmpty() || dblID_FormaPagamento->currentIndex() < 0)
        return 0;
    return forma->fieldByName(QString::fromLatin1(nome))->asFloat();
}

double TfDocumentoVendaTela::numero(QLineEdit *e) const
{
    return Format::typedValue(e->text().trimmed());
}

void TfDocumentoVendaTela::mostrarNumero(QLineEdit *e, double valor, int casas)
{
    // casas sets the number of zeros after the point: 3 gives the pattern "0.000".
    e->setText(Format::formatFloat(QStringLiteral("0.") + QString(casas, QLatin1Char('0')), valor));
}

void TfDocumentoVendaTela::calcularTotalItem()
{
    // Discount and surcharge are per unit, so they change the price before the multiplication:
    // quantity 3, price 10, discount 1 and surcharge 0.50 give 3 x 9.50 = 28.50.
    const double q = numero(editItemQuantidade);
    mostrarNumero(editItemValorTotal,
                  q * (numero(editItemValorItem) - numero(editValorDesconto) + numero(editValorAcrescimo)));
}

// Returns false only when the dialogue is cancelled. Otherwise the result is written to the header
// and applied at once, so the caller must total again afterwards. vValorBruto must be up to date
// on entry, since the calculation uses it.
bool TfDocumentoVendaTela::pedirDescontoAcrescimo()
{
    // The header's present values go into the calculation together with the new entry, so they are
    // read before anything is changed.
    const OrcamentoCalculos::DescontoAcrescimo anterior{valorCabecalho("DESCONTO"), valorCabecalho("TAXADESCONTO"),
                                                        valorCabecalho("ACRESCIMO"), valorCabecalho("TAXAACRESCIMO")};
    int operacao = 4;
    double v = 0;
    {
        // The inner block destroys the dialogue before the calculation, so a refusal message is
        // not shown over it.
        TFDescontoAcrescimo dialogo(this);
        ModalRunner::exec(&dialogo);
        if (!dialogo.confirmou)
            return false;
        // A blank entry turns the chosen operation into 4, except for index 5, which is kept:
        // index 2 with no text becomes 4, index 5 with no text stays 5.
        operacao = dialogo.EditEntrada->text().trimmed().isEmpty() && dialogo.ComboOperacao->currentIndex() != 5
                       ? 4
                       : dialogo.ComboOperacao->currentIndex();
        v = dialogo.valor();
    }
    QString recusa;
    const auto r = OrcamentoCalculos::AplicarOperacao(operacao, v, vValorBruto, anterior, &recusa);
    // A refusal is only reported. The values returned in r are still stored below and the method
    // still returns true.
    if (!recusa.isEmpty())
        Messages::information(recusa, QStringLiteral("Informação do Sistema"));
    vDesconto = r.vDesconto;
    porcDesconto = r.porcDesconto;
    vAcrescimo = r.vAcrescimo;
    porcAcrescimo = r.porcAcrescimo;
    // Fields can be set only while the row is being edited, and the screen may be showing the
    // document without editing it.
    if (!m_cabecalho->isEditing())
        m_cabecalho->edit();
    campo("TAXADESCONTO")->setValue(porcDesconto);
    campo("TAXAACRESCIMO")->setValue(porcAcrescimo);
    campo("DESCONTO")->setValue(vDesconto);
    campo("ACRESCIMO")->setValue(vAcrescimo);
    aplicarCabecalho();
    return true;
}

// --- list page -------------------------------------------------------------------------------------

void TfDocumentoVendaTela::prepararPesquisa(const QList<CampoPesquisa> &campos)
{
    setCamposPesquisa(campos);
    cboxTipoConsulta->clear();
    cboxTipoConsulta->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    // The search starts on "que contenha", the second of the three entries.
    cboxTipoConsulta->setCurrentIndex(1);
    // Closing and opening reads the rows again; the filter is switched off first so that one left
    // on cannot hide any of them.
    for (ClientDataSet *d : {taxData().cdsICMS, taxData().cdsCFOP, clientSession().cdsConfiguracoesGerais}) {
        d->setFiltered(false);
        d->close();
        d->open();
    }
}

QString TfDocumentoVendaTela::formaPagamentoPorEmpresa() const
{
    // The setting is read from the first row, so the dataset is moved there whatever row it was
    // on.
    clientSession().cdsConfiguracoesGerais->first();
    return clientSession().cdsConfiguracoesGerais->fieldByName(QStringLiteral("VER_FORMPAGTO_EMPRESA"))->asString();
}

void TfDocumentoVendaTela::carregarVendedores()
{
    partyLookups().LocalizaVendedor(QStringLiteral(" and V.ID_EMPRESA=%1 and v.ATIVO = 'S'  Order By V.Nome ")
                                         .arg(clientSession().idEmpresa_DM));
    cboxFiltroVendedor->clear();
    // This list runs parallel to the combo: position 0 belongs to "Nenhum", and each seller's ID
    // is appended together with the name. Sellers 7 and 12 give {0, 7, 12}. Adding to one without
    // the other would make filtroVendedor pick the wrong seller.
    ListarCampoVendedor = {0};
    cboxFiltroVendedor->addItem(QStringLiteral("Nenhum"));
    ClientDataSet *vend = partyLookups().cdsConsVendedor;
    if (vend->active()) {
        for (vend->first(); !vend->eof(); vend->next()) {
            cboxFiltroVendedor->addItem(vend->fieldByName(QStringLiteral("NOME"))->asString());
            ListarCampoVendedor.append(vend->fieldByName(QStringLiteral("ID"))->asInteger());
        }
        // The loop ends past the last row; the lookups bound to this dataset get a current row
        // again.
        vend->first();
    }
}

QString TfDocumentoVendaTela::filtroVendedor(const QString &coluna) const
{
    const int vendedor = cboxFiltroVendedor->currentIndex();
    // Index 0 ("Nenhum") and -1 (no selection) add no condition. With the list {0, 7, 12}, index 2
    // gives " and <coluna> = 12".
    if (vendedor > 0 && vendedor < ListarCampoVendedor.size())
        return QStringLiteral(" and %1 = %2").arg(coluna).arg(ListarCampoVendedor[vendedor]);
    return QString();
}

void TfDocumentoVendaTela::conferirPeriodo()
{
    // Equal dates pass, so a single day can be searched.
    if (dtpFinal->date() < dtpInicio->date()) {
        Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        dtpInicio->setFocus();
        abortSilently();
    }
}

void TfDocumentoVendaTela::filtrarCodigo()
{
    localizarCodigo(m_lista, QStringLiteral("ID"), edtFiltroID->text());
}

void TfDocumentoVendaTela::totalizarLista()
{
    // VALIDADO equal to "S" is what separates closed documents from the open ones in the totals.
    mostrarTotaisLista(m_lista, QStringLiteral("TOTALBRUTO"), QStringLiteral("TOTALLIQUIDO"),
                       QStringLiteral("VALIDADO"), QStringLiteral("S"));
}

void TfDocumentoVendaTela::exigirLinhaLista(const QString &mensagem)
{
    if (!m_lista->active() || m_lista->isEmpty()) {
        Messages::warning(mensagem);
        abortSilently();
    }
}

// A search by field gives false, but an empty list does not: it leaves through exigirLinhaLista,
// so a caller sees true only when there are rows to report.
bool TfDocumentoVendaTela::conferirResumoPeriodo()
{
    if (rgTipoPesquisa->itemIndex() == 1) {
        Messages::warning(QStringLiteral("Atenção...\rRelatório para consulta do tipo Período e não Campos."));
        return false;
    }
    exigirLinhaLista(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
    return true;
}

void TfDocumentoVendaTela::abrirDaLista()
{
    int id = m_lista->active() && !m_lista->isEmpty() ? m_lista->fieldByName(QStringLiteral("ID"))->asInteger() : -1;
    // No row, or an ID below 1, becomes -1, and the same steps run with it instead of taking a
    // separate path.
    if (id < 1)
        id = -1;
    selecionarDocumento(id);
    // The header must be on its row before the status and the customer are shown, and the items
    // must be selected before they are summed.
    m_cabecalho->locate(QStringLiteral("ID"), id);
    atualizarStatus();
    mostrarCliente();
    selecionarItens(id);
    SubTotalizaCupomAtual();
}

void TfDocumentoVendaTela::ac_visualizarExecute()
{
    // The document is loaded from the list only when the list page is in front; from another page
    // the header already holds the current one.
    if (Paginas->currentWidget() == pagConsulta) {
        exigirLinhaLista(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        abrirDaLista();
    }
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    // A closed document is reopened (and a quote replicated) from its read-only page, the only
    // way to it once closed: its tab stays live for those buttons, the entry controls off.
    if (Paginas->currentWidget() == pagCadastro && fechado()) {
        tshCadastroExtra->setEnabled(true);
        habilitarEdicao(false);
    }
}

// In all four navigation actions the base class runs first, so aposNavegar works on the row that
// it left current.
void TfDocumentoVendaTela::ac_nav_primeiroExecute()
{
    TfFormBase::ac_nav_primeiroExecute();
    aposNavegar();
}

void TfDocumentoVendaTela::ac_nav_anteriorExecute()
{
    TfFormBase::ac_nav_anteriorExecute();
    aposNavegar();
}

void TfDocumentoVendaTela::ac_nav_proximoExecute()
{
    TfFormBase::ac_nav_proximoExecute();
    aposNavegar();
}

void TfDocumentoVendaTela::ac_nav_ultimoExecute()
{
    TfFormBase::ac_nav_ultimoExecute();
    aposNavegar();
}

// --- header ----------------------------------------------------------------------------------------

QGridLayout *TfDocumentoVendaTela::construirCabecalho(QWidget *grupo, QVBoxLayout *camadas,
                                                      const QString &rotuloNumero, const QString &rotuloEmissao)
{
    // Two panels, one above the other, so that each can be enabled on its own. Only the first is
    // filled here; the second is left without a layout for the caller, and the returned grid is
    // that of the first, open to further controls.
    pnlCabecalho = new QFrame(grupo);
    pnlCabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    pnlCabecalho2 = new QFrame(grupo);
    pnlCabecalho2->setObjectName(QStringLiteral("pnlCabecalho2"));
    camadas->addWidget(pnlCabecalho);
    camadas->addWidget(pnlCabecalho2);
    auto *h = new QGridLayout(pnlCabecalho);
    h->setContentsMargins(0, 0, 0, 0);
    DBEditID = edit(pnlCabecalho, "DBEditID", true, 80);
    DBEditIDCliente = edit(pnlCabecalho, "DBEditIDCliente", false, 80);
    bbLocalizaCliente = botao(QStringLiteral("..."), pnlCabecalho, "bbLocalizaCliente");
    bbLocalizaCliente->setFixedWidth(32);
    EditNomeCliente = edit(pnlCabecalho, "EditNomeCliente", true);
    editCpfCnpj = edit(pnlCabecalho, "editCpfCnpj", true, 150);
    EditDataEmissao = edit(pnlCabecalho, "EditDataEmissao", true, 90);
    h->addWidget(rotulo(rotuloNumero, pnlCabecalho), 0, 0);
    h->addWidget(rotulo(QStringLiteral("Cliente :"), pnlCabecalho), 0, 1);
    h->addWidget(rotulo(QStringLiteral("Nome do Cliente :"), pnlCabecalho), 0, 3);
    h->addWidget(rotulo(QStringLiteral("CPF/CNPJ :"), pnlCabecalho), 0, 4);
    h->addWidget(rotulo(rotuloEmissao, pnlCabecalho), 0, 5);
    h->addWidget(DBEditID, 1, 0);
    h->addWidget(DBEditIDCliente, 1, 1);
    h->addWidget(bbLocalizaCliente, 1, 2);
    h->addWidget(EditNomeCliente, 1, 3);
    h->addWidget(editCpfCnpj, 1, 4);
    h->addWidget(EditDataEmissao, 1, 5);
    // The customer's name takes the spare width; the other edits have a fixed one.
    h->setColumnStretch(3, 1);
    return h;
}

void TfDocumentoVendaTela::colocarRotulados(QGridLayout *grade, QWidget *pai,
                                            const QList<QPair<QString, QWidget *>> &controles)
{
    // Captions go in row 0 and controls in row 1. The column advances only after the control is
    // placed, so both share it.
    int coluna = 0;
    for (const auto &[texto, controle] : controles) {
        // The caption above names the control (in messages too), not the figure on its left.
        QLabel *titulo = rotulo(texto, pai);
        titulo->setBuddy(controle);
        grade->addWidget(titulo, 0, coluna);
        grade->addWidget(controle, 1, coluna++);
    }
}

// Call it once the controls exist, including those construirCabecalho does not create, such as
// DBEditComissao, the two lookup combos and the buttons to close and reopen. campoNumero is a
// parameter because the column of the document number depends on the screen.
void TfDocumentoVendaTela::ligarCabecalho(const QString &campoNumero)
{
    ClientDataSet *cab = m_cabecalho;
    FieldBinding::bind(DBEditID, cab, QStringLiteral("ID"));
    FieldBinding::bind(DBEditIDCliente, cab, QStringLiteral("ID_CLIENTE"));
    FieldBinding::bind(DBEditNum_Orcamento, cab, campoNumero);
    FieldBinding::bind(DBEditComissao, cab, QStringLiteral("COMISSAO"));
    FieldBinding::bindLookup(dblID_Vendedor, cab, QStringLiteral("ID_VENDEDOR"), partyLookups().cdsConsVendedor,
                             QStringLiteral("ID"), QStringLiteral("NOME"));
    FieldBinding::bindLookup(dblID_FormaPagamento, cab, QStringLiteral("ID_FORMAPAGAMENTO"),
                             referenceLookups().cdsFormaPagamento, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));

    Handlers::connect(DBEditIDCliente, &QLineEdit::returnPressed, this, [this] { DBEditIDClienteKeyPress(); });
    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { bbLocalizaClienteClick(); });
    // These two texts only show the percentages of the chosen form; nothing is written to the
    // header here.
    Handlers::connect(dblID_FormaPagamento, &QComboBox::currentIndexChanged, this, [this] {
        DBTextDesconto->setText(Format::generalText(percentualForma("DESCONTO")));
        DBTextAcrescimo->setText(Format::generalText(percentualForma("ACRESCIMO")));
    });
    Handlers::onFocusOut(dblID_FormaPagamento, [this] { dblID_FormaPagamentoExit(); });
    Handlers::connect(DBEditNum_Orcamento, &QLineEdit::editingFinished, this, [this] { DBEditNum_OrcamentoExit(); });
    Handlers::connect(sbDescAcresc, &QPushButton::clicked, this, [this] { sbDescAcrescClick(); });
    Handlers::connect(sbFecharCupom, &QPushButton::clicked, this, [this] { sbFecharCupomClick(); });
    Handlers::connect(sbReabrirCupom, &QPushButton::clicked, this, [this] { sbReabrirCupomClick(); });
}

void TfDocumentoVendaTela::bbLocalizaClienteClick()
{
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    // The choice comes back as the current row of cdsConsCliente, which is why that dataset is
    // checked and read after the dialogue.
    const bool confirmou = TfConsultaCliente::escolher(this);
    if (!confirmou) {
        DBEditIDCliente->setFocus();
        return;
    }
    if (!cli->active() || cli->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    // gravarCliente reads ATIVO from the same current row that supplies this ID, so the lookup
    // must not move in between.
    gravarCliente(cli->fieldByName(QStringLiteral("ID"))->value());
    mostrarCliente();
}

// Needs cdsConsCliente on the row of the customer being stored. bCliente_Ativo is refreshed even
// when the header is not being edited.
void TfDocumentoVendaTela::gravarCliente(const QVariant &id)
{
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    bCliente_Ativo = cli->fieldByName(QStringLiteral("ATIVO"))->asString().trimmed() == QStringLiteral("S");
    // An inactive customer brings a warning but is still stored; code that must refuse one has to
    // test bCliente_Ativo.
    if (!bCliente_Ativo)
        Messages::warning(m_regrasCliente.avisoInativo);
    if (!emEdicao())
        return;
    campo("ID_CLIENTE")->setValue(id);
    proporVendedor();
}

// Needs the seller list to be loaded. The customer's own seller goes first and replaces one
// already chosen; the default is only for a new document.
void TfDocumentoVendaTela::proporVendedor()
{
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    ClientDataSet *vend = partyLookups().cdsConsVendedor;
    if (!emEdicao() || !vend->active() || vend->isEmpty())
        return;
    const QVariant doCliente =
        cli->active() && !cli->isEmpty() ? cli->fieldByName(QStringLiteral("ID_VENDEDOR"))->value() : QVariant();
    // locate is both the test and the move: a customer's seller who is absent from the list, which
    // carliegarVendedores limits to active ones of the company, falls through to the default.
    if (!doCliente.isNull() && vend->locate(QStringLiteral("ID"), doCliente)) {
        campo("ID_VENDEDOR")->setValue(doCliente);
        return;
    }
    // The default seller (key 0) when the company keeps it active, else the list's first.
    if (m_cabecalho->state() == DataSetState::Insert && campo("ID_VENDEDOR")->isNull())
        campo("ID_VENDEDOR")->setValue(vend->locate(QStringLiteral("ID"), 0)
                                           ? QVariant(0)
                                           : vend->fieldByName(QStringLiteral("ID"))->value());
}

// Judges the typed text, not the field, so that a text that is no number can be caught too.
// Returns true when there is nothing to check or the value is accepted.
bool TfDocumentoVendaTela::conferirComissao()
{
    if (!emEdicao())
        return true;
    const QString texto = DBEditComissao->text().trimmed();
    // Empty text counts as a valid 0. For other text, typedValue reports through the flag whether
    // it was a number: "100" passes, while "150" and "abc" are refused.
    bool numero = texto.isEmpty();
    const double valor = numero ? 0 : Format::typedValue(texto, &numero);
    if (numero && valor >= 0 && valor <= 100)
        return true;
    // Field and edit are both reset before the message, so the refused value is gone by the time
    // the user answers.
    campo("COMISSAO")->setValue(0);
    DBEditComissao->setText(QStringLiteral("0"));
    Messages::warning(QStringLiteral("Atenção...\rA comissão é um percentual de 0 a 100: \"%1\" não foi aceito.")
                          .arg(texto.left(30)));
    DBEditComissao->setFocus();
    DBEditComissao->selectAll();
    return false;
}

bool TfDocumentoVendaTela::comissaoValida() const
{
    // Looks at the stored field, whereas conferirComissao looks at what is typed.
    const double comissao = campo("COMISSAO")->asFloat();
    return comissao >= 0 && comissao <= 100;
}

// Expects the header to be in insert or edit mode. One moment is passed in and used for date and
// time alike, so the two cannot fall on different sides of midnight.
void TfDocumentoVendaTela::preencherCabecalhoNovo(const QDateTime &agora)
{
    auto set = [this](const char *nome, const QVariant &v) { campo(nome)->setValue(v); };
    set("DATA", agora.date());
    set("HORA", agora.time());
    set("DATA_ALT", agora.date());
    set("ID_USUARIO", clientSession().IDUsuario);
    // Rates and totals start at 0 instead of null. VALIDADO starts as "N", which makes fechado()
    // false for the new document.
    for (const char *zero : {"COMISSAO", "TOTICMS", "TOTISS", "TOTPIS", "TOTCOFINS", "TAXAPIS", "TAXACOFINS",
                             "TAXADESCONTO", "TAXAACRESCIMO", "DESCONTO", "ACRESCIMO"})
        set(zero, 0);
    set("VALIDADO", QStringLiteral("N"));
    set("ID_CFOP", ini_ID_CFOP);
    set("ID_EMPRESA", clientSession().idEmpresa_DM);
    // ligarCabecalho does not bind these three edits, so the values of the previous document would
    // stay on screen if they were not set here.
    EditDataEmissao->setText(agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    EditNomeCliente->clear();
    editCpfCnpj->clear();
}

// --- lines and totals ------------------------------------------------------------------------------

QGridLayout *TfDocumentoVendaTela::construirPainelItem(QWidget *pai, const OpcoesItem &opcoes)
{
    // Creates the edits first and places them afterwards. Qt's default tab order follows creation,
    // so the order of these lines is also the order in which Tab moves through the item line.
    PanelItem = new QFrame(pai);
    PanelItem->setObjectName(QStringLiteral("PanelItem"));
    auto *g = new QGridLayout(PanelItem);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(1);
    EdtCodigoBarra = campoItem(PanelItem, "EdtCodigoBarra", 150, false);
    if (!opcoes.dicaCodigo.isEmpty())
        EdtCodigoBarra->setToolTip(opcoes.dicaCodigo);
    CodeBox::install(EdtCodigoBarra, 14, QStringLiteral("-"));
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), PanelItem);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    bbLocalizaProduto->setFixedWidth(32);
    labelDescricaoFornecedor = new QLabel(PanelItem);
    labelDescricaoFornecedor->setObjectName(QStringLiteral("labelDescricaoFornecedor"));
    labelDescricaoFornecedor->setStyleSheet(
        QStringLiteral("QLabel { background: #2f4f6f; color: white; font-weight: bold; padding: 2px 6px; }"));
    labelDescricaoFornecedor->setMinimumHeight(24);
    editItemQuantidade = campoItem(PanelItem, "editItemQuantidade", 70);
    editItemValorItem = campoItem(PanelItem, "editItemValorItem", 90);
    editItemValorItem->setReadOnly(true);
    editValorDesconto = campoItem(PanelItem, "editValorDesconto", 80);
    editValorAcrescimo = campoItem(PanelItem, "editValorAcrescimo", 80);
    editItemValorTotal = campoItem(PanelItem, "editItemValorTotal", 95);
    // The total is open to typing only where the screen asks for it; the unit price is read-only
    // on this line in any case.
    editItemValorTotal->setReadOnly(!opcoes.totalEditavel);
    editItemAliqICMS = campoItem(PanelItem, "editItemAliqICMS", 55);
    editItemAliqICMS_ST = campoItem(PanelItem, "editItemAliqICMS_ST", 55);
    editItemAliqIPI = campoItem(PanelItem, "editItemAliqIPI", 55);
    editItemValorIPI = campoItem(PanelItem, "editItemValorIPI", 65);
    editItemNCM = campoItem(PanelItem, "editItemNCM", 80, false);
    editItemCST = campoItem(PanelItem, "editItemCST", 48, false);
    editCFOP = campoItem(PanelItem, "editCFOP", 55, false);
    // The screen's own fields are created here, after the shared edits and before the save button,
    // which gives them that place in the tab order.
    if (opcoes.camposProprios)
        opcoes.camposProprios();
    btGravarItem = new QPushButton(QStringLiteral("Gravar Item"), PanelItem);
    btGravarItem->setObjectName(QStringLiteral("btGravarItem"));

    g->addWidget(new QLabel(QStringLiteral("Código de Barra"), PanelItem), 0, 0, 1, 2);
    g->addWidget(EdtCodigoBarra, 1, 0);
    g->addWidget(bbLocalizaProduto, 1, 1);
    const std::pair<const char *, QLineEdit *> valores[] = {
        {"Quantidade", editItemQuantidade}, {"Preço Unit.", editItemValorItem},
        {"Desc. Unit.", editValorDesconto}, {"Acrésc. Unit.", editValorAcrescimo},
        {"Valor Total", editItemValorTotal}, {"% ICMS", editItemAliqICMS},
        {"% ICMS ST", editItemAliqICMS_ST}, {"% IPI", editItemAliqIPI},
        {"Valor IPI", editItemValorIPI},     {"NCM", editItemNCM},
        {"CST", editItemCST},               {"CFOP", editCFOP}};
    // The twelve edits take columns 0 to 11, so the loop leaves coluna at 12 for the button, and
    // the empty column 13 takes the spare width. A new entry in the table shifts both by itself.
    int coluna = 0;
    for (const auto &[rotuloCampo, e] : valores) {
        g->addWidget(new QLabel(QString::fromUtf8(rotuloCampo), PanelItem), 2, coluna);
        g->addWidget(e, 3, coluna++);
    }
    g->addWidget(btGravarItem, 3, coluna);
    g->setColumnStretch(coluna + 1, 1);
    // Writes into the edits, so it can run only after they are created.
    limparEntradaItem();

    connect(EdtCodigoBarra, &QLineEdit::returnPressed, this, [this] { Handlers::run([this] { EdtCodigoBarraKeyPress(); }); });
    Handlers::connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(btGravarItem, &QPushButton::clicked, this, [this] { btGravarItemClick(); });
    Handlers::onFocusOut(editItemValorTotal, [this] { editItemValorTotalExit(); });
    return g;
}

void TfDocumentoVendaTela::limparEntradaItem()
{
    // Sets the line for the next item: quantity 1 and zero values. The tax rates, the IPI value
    // and the CFOP are not touched and keep what they showed.
    EdtCodigoBarra->clear();
    editItemQuantidade->setText(QStringLiteral("1"));
    for (QLineEdit *e : {editItemValorItem, editValorDesconto, editValorAcrescimo, editItemValorTotal})
        mostrarNumero(e, 0);
    editItemNCM->setText(QStringLiteral("00000000"));
    editItemCST->setText(QStringLiteral("000"));
}

// The row to delete is the current one of itens, and excluir does the deletion from its ID.
// Without a row, or without the user's consent, nothing changes.
void TfDocumentoVendaTela::excluirItemSelecionado(ClientDataSet *itens, int idDocumento,
                                                  const std::function<void(int)> &excluir)
{
    if (!itens->active() || itens->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir o Item ?")))
        return;
    excluir(itens->fieldByName(QStringLiteral("ID"))->asInteger());
    // The items are read again before the sum so that the deleted one no longer counts, and the
    // totals are stored last.
    selecionarItens(idDocumento);
    SubTotalizaCupomAtual();
    GravarTotais();
    labelDescricaoFornecedor->clear();
}

void TfDocumentoVendaTela::construirResumo(QGroupBox *resumo, const QString &aberto, const QString &fechadoTexto)
{
    // The starting zero goes through the same pattern that mostrarTotais uses, so the labels look
    // alike before and after the first sum.
    const QString zero = Format::formatFloat(QStringLiteral("R$ #,##0.00"), 0);
    lblSubTotal = rotulo(zero, resumo, "lblSubTotal");
    lblDescrDesc = rotulo(QString(), resumo, "lblDescrDesc");
    lblDesconto = rotulo(QString(), resumo, "lblDesconto");
    lblValorTotal = rotulo(zero, resumo, "lblValorTotal");
    lblValorTotal->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold"));
    lblTroco = rotulo(zero, resumo, "lblTroco");
    LMargem = rotulo(QStringLiteral("0,00 %"), resumo, "LMargem");
    // The labels for the open and the closed state are separate and both are created here, each
    // with its own text and colour.
    ImageValidadorNao = rotulo(aberto, resumo, "ImageValidadorNao");
    ImageValidadorNao->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    ImageValidadorOK = rotulo(fechadoTexto, resumo, "ImageValidadorOK");
    ImageValidadorOK->setStyleSheet(QStringLiteral("color: #006000; font-weight: bold"));
    lblCupomTransferido = rotulo(QString(), resumo, "lblCupomTransferido");
}

// campos and titulos are matched by position, so they need the same length and order.
DataGrid *TfDocumentoVendaTela::grade(QWidget *pai, const char *nome, ClientDataSet *ds, const QStringList &campos,
                                      const QStringList &titulos)
{
    auto *g = new DataGrid(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setReadOnly(true);
    g->setDataSet(ds);
    g->dataModel()->setColumns(campos, titulos);
    return g;
}

// Gives 0 without a header row, as acrescimoCabecalho does, so the totals can be shown on an empty
// screen.
double TfDocumentoVendaTela::descontoCabecalho() const
{
    return m_cabecalho->active() && !m_cabecalho->isEmpty() ? valorCabecalho("DESCONTO") : 0;
}

double TfDocumentoVendaTela::acrescimoCabecalho() const
{
    return m_cabecalho->active() && !m_cabecalho->isEmpty() ? valorCabecalho("ACRESCIMO") : 0;
}

void TfDocumentoVendaTela::mostrarTotais(double pecas, double bruto, double liquido, const QString &padraoTaxa,
                                         const QString &sufixoTaxa)
{
    // Only shows and keeps figures: bruto and liquido come already calculated, and liquido is not
    // derived from the discount here. LSomaPecas and the summary labels must exist.
    const QString moeda = QStringLiteral("R$ #,##0.00");
    const double desconto = descontoCabecalho();
    const double acrescimo = acrescimoCabecalho();
    LSomaPecas->setText(QStringLiteral("  Total quantidade peças : ") + Format::formatFloat(QStringLiteral("0.0"), pecas));
    lblSubTotal->setText(Format::formatFloat(moeda, bruto));
    lblValorTotal->setText(Format::formatFloat(moeda, liquido));
    // There is one line for both, and the surcharge goes first: with a surcharge of 5 and a
    // discount of 3, only the surcharge is shown.
    if (acrescimo > 0) {
        lblDescrDesc->setText(QStringLiteral("Acréscimo : ")
                              + Format::formatFloat(padraoTaxa, valorCabecalho("TAXAACRESCIMO")) + sufixoTaxa);
        lblDesconto->setText(Format::formatFloat(moeda, acrescimo));
    } else if (desconto > 0) {
        lblDescrDesc->setText(QStringLiteral("Desconto : ")
                              + Format::formatFloat(padraoTaxa, valorCabecalho("TAXADESCONTO")) + sufixoTaxa);
        lblDesconto->setText(Format::formatFloat(moeda, desconto));
    } else {
        lblDescrDesc->clear();
        lblDesconto->clear();
    }
    const bool temCab = m_cabecalho->active() && !m_cabecalho->isEmpty();
    lblTroco->setText(Format::formatFloat(moeda, temCab ? valorCabecalho("TROCO") : 0));
    // Kept for later steps: vValorBruto is the base of the discount dialogue and of the check
    // before it.
    vValorBruto = bruto;
    vValorLiquido = liquido;
}

void TfDocumentoVendaTela::aplicarDescontoAcrescimo(const QString &subtotalZero)
{
    // Refreshes vValorBruto, which the check below and the dialogue's calculation both use.
    SubTotalizaCupomAtual();
    if (vValorBruto <= 0) {
        Messages::warning(subtotalZero);
        abortSilently();
    }
    if (!pedirDescontoAcrescimo())
        return;
    // The header now holds the new discount or surcharge, so the sum is made again before the
    // totals are stored.
    SubTotalizaCupomAtual();
    GravarTotais();
}

// --- saving and showing ------------------------------------------------------------------------------

std::unique_ptr<TfrmMensagem> TfDocumentoVendaTela::janelaEspera(const QString &texto, int pontos)
{
    // The caller owns the window, which closes when the pointer goes out of scope.
    return JanelasFechamento::janelaEspera(texto, pontos, this);
}

// Does nothing unless the header is being edited. aposRecarregar may be empty; when given, it runs
// with the document current again and receives the waiting window, so it can change its text.
void TfDocumentoVendaTela::salvarDocumento(const QString &aguarde,
                                           const std::function<void(TfrmMensagem *)> &aposRecarregar)
{
    if (!emEdicao())
        return;
    // Validation and totals come before the save, so a refusal leaves the document in edit mode
    // and what is saved carries the current sums.
    validarCabecalho();
    SubTotalizaCupomAtual();
    GravarTotais();
    // Opened only after validation, so no refusal message competes with it. The unique_ptr frees
    // it on every way out, an exception included.
    std::unique_ptr<TfrmMensagem> espera(janelaEspera(aguarde, 14));
    // Read before the save, since the reload below may leave another row current; the ID is what
    // leads back to this document.
    const int id = campo("ID")->asInteger();
    TfFormBase::ac_salvarExecute();
    habilitarEdicao(false);
    espera->lblMensagem->setText(QStringLiteral("Atualizando Dados..."));
    atualizarStatus();
    recarregarDia(id, campo("DATA")->asDate());
    m_cabecalho->locate(QStringLiteral("ID"), id);
    if (aposRecarregar)
        aposRecarregar(espera.get());
    // Items and sums are taken again from the reloaded data for display; the totals were stored
    // above, so GravarTotais is not repeated.
    selecionarItens(id);
    SubTotalizaCupomAtual();
}

void TfDocumentoVendaTela::mostrarDoDia(int id, const QDate &data)
{
    // The reload goes first, so the status, the items and the sums shown come from fresh rows.
    // Unlike salvarDocumento, it saves nothing.
    recarregarDia(id, data);
    atualizarStatus();
    selecionarItens(id);
    SubTotalizaCupomAtual();
}
