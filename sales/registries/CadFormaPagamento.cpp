/*
 * Maintains payment conditions: instalments, surcharge, discount, commission, the day offsets of
 * the instalments and the payment types each condition accepts. The condition is edited in
 * cdsFormaPagamento through the form base. Its accepted types are rows of a second dataset,
 * cdsFormaPagamento_TipoPagamento, kept per company and written at once by their own buttons
 * instead of waiting for the save. The two meet in ac_salvarExecute, which refuses a condition
 * that accepts no type, and in bbAplicaTipoPagamentoClick, which saves a new condition before it
 * can link a type to it.
 */
#include "sales/registries/CadFormaPagamento.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "sales/SalesReportsData.h"
#include "sales/SalesData.h"
#include "sales/registries/CamposCadastro.h"
#include "sales/registries/RelFormaPagto.h"
#include "screens/ReferenceRegistry.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "platform/data/SqlConnection.h"
#include "data/ReferenceLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using CamposCadastro::caixa;

// How many of the first `parcelas` day slots hold a whole number of days.
bool diasCompletos(const QString &formaCalculo, int parcelas)
{
    // Returns true when each of the first `parcelas` slots holds a whole number of zero or more.
    // "000/030/060/" splits into 000, 030, 060 and an empty last part: it is enough for 3
    // instalments, but for 4 the empty part fails. Slots beyond the count are not looked at, and a
    // count of zero is accepted whatever the text.
    const QStringList dias = formaCalculo.split(QLatin1Char('/'));
    // Guards the indexing below, which reads exactly `parcelas` parts.
    if (dias.size() < parcelas)
        return false;
    for (int i = 0; i < parcelas; ++i) {
        QString dia = dias[i];
        // Underscores count as unfilled positions: "03_" is read as 3, while "___" becomes empty
        // and is refused.
        dia.remove(QLatin1Char('_'));
        dia = dia.trimmed();
        bool ok = false;
        const int n = dia.toInt(&ok);
        // Zero is valid, an instalment due on the day itself; letters, fractions and negative
        // numbers are not.
        if (dia.isEmpty() || !ok || n < 0)
            return false;
    }
    return true;
}

} // namespace

// Builds two areas: the condition's own fields, bound to cdsFormaPagamento, and below them the
// group of accepted types, which works on the link dataset.
TfCadFormaPagamento::TfCadFormaPagamento(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadFormaPagamento"));
    setWindowTitle(QStringLiteral("Forma de Pagamento"));
    ClientDataSet *ds = referenceLookups().cdsFormaPagamento;
    setDsPrinc(ds);
    setSenhaParaExcluir(QStringLiteral("FORMAPAGTO_EXCLUIR_SENHA"));
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("QTDPARCELAS"),
         QStringLiteral("ACRESCIMO"), QStringLiteral("DESCONTO"), QStringLiteral("COMISSAO")},
        {QStringLiteral("ID"), QStringLiteral("Descrição"), QStringLiteral("Qtd. de Parcelas"),
         QStringLiteral("Acréscimo"), QStringLiteral("Desconto"), QStringLiteral("Comissão")});
    GroupBox1->setTitle(QStringLiteral("  Dados da Forma de Pagamento : "));
    auto *principal = new QVBoxLayout(GroupBox1);
    auto *g = new QGridLayout;
    principal->addLayout(g);
    using ReferenceRegistry::edit;
    DBEditID = edit(g, 0, 0, "DBEditID", ds, "ID", QStringLiteral("ID"), 90);
    DBEditID->setReadOnly(true);
    DBEditDescricao = edit(g, 0, 1, "DBEditDescricao", ds, "DESCRICAO", QStringLiteral("Descrição"), 320);
    DBEditDescricao->setMaxLength(30);
    setUpperCaseInput(DBEditDescricao);
    DBEditQtdParcelas = edit(g, 0, 2, "DBEditQtdParcelas", ds, "QTDPARCELAS", QStringLiteral("Qtd. de Parcelas"), 110);
    DBEditAcrescimo = edit(g, 2, 0, "DBEditAcrescimo", ds, "ACRESCIMO", QStringLiteral("Acréscimo"), 110);
    DBEditDesconto = edit(g, 2, 1, "DBEditDesconto", ds, "DESCONTO", QStringLiteral("Desconto"), 110);
    DBEditComissao = edit(g, 2, 2, "DBEditComissao", ds, "COMISSAO", QStringLiteral("Comissão"), 110);
    DBEditFormaCalculo = edit(g, 4, 0, "DBEditFormaCalculo", ds, "FORMACALCULO",
                              QStringLiteral("Sequencia de calculo de dias"));
    // The helper places the field in a single cell. It is taken out and added again so that it
    // spans four columns, leaving room for a long sequence of days.
    g->removeWidget(DBEditFormaCalculo);
    g->addWidget(DBEditFormaCalculo, 5, 0, 1, 4);
    DBEditDataAlt = edit(g, 6, 0, "DBEditDataAlt", ds, "DATA_ALT", QStringLiteral("Dt.Alteração"), 180);
    DBEditDataAlt->setReadOnly(true);
    DBLookupGrupo = new QComboBox(GroupBox1);
    DBLookupGrupo->setObjectName(QStringLiteral("DBLookupGrupo"));
    // The combo shows the group's DESCRICAO and stores its ID in the condition.
    FieldBinding::bindLookup(DBLookupGrupo, ds, QStringLiteral("ID_FORMAPAGAMENTO_GRUPO"),
                             referenceLookups().cdsFormaPagamento_Grupo, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    g->addWidget(new QLabel(QStringLiteral("Agrupamento da forma de pagamento"), GroupBox1), 6, 1, 1, 2);
    g->addWidget(DBLookupGrupo, 7, 1, 1, 2);
    DBCheckBoxTipoNota = caixa(GroupBox1, "DBCheckBoxTipoNota",
                               QStringLiteral("Não mostrar no Cupom somente em N.F. Entrada/Saida"), ds, "TIPONOTA");
    DBCheckBoxGeraCrediario = caixa(GroupBox1, "DBCheckBoxGeraCrediario",
                                    QStringLiteral("Gerar Contas à Receber - \"Crediário\""), ds, "GERACREDIARIO");
    DBCheckBoxAVista = caixa(GroupBox1, "DBCheckBoxAVista", QStringLiteral("Forma de Pagamento À Vista"), ds,
                             "TIPOAVISTA");
    DBCheckBoxTodosTiposPgtos = caixa(GroupBox1, "DBCheckBoxTodosTiposPgtos",
                                      QStringLiteral("Aderir a todos os Tipos de Pagamento/Recebimento"), ds,
                                      "TODOS_TIPOPAGAMENTO");
    DBCheckBoxListarVendasExterna = caixa(GroupBox1, "DBCheckBoxListarVendasExterna",
                                          QStringLiteral("Listar nos aplicativos de Vendas Externas"), ds,
                                          "LISTAR_VENDAS_EXTERNA");
    DBCheckBoxAtivo = caixa(GroupBox1, "DBCheckBoxAtivo", QStringLiteral("Forma de Pagamento Ativa"), ds, "ATIVO");
    // The check boxes take one row each, from row 8 to row 13, in the order of the list below.
    int linha = 8;
    for (QCheckBox *c : {DBCheckBoxTipoNota, DBCheckBoxGeraCrediario, DBCheckBoxAVista,
                         DBCheckBoxTodosTiposPgtos, DBCheckBoxListarVendasExterna, DBCheckBoxAtivo})
        g->addWidget(c, linha++, 0, 1, 3);
    g->setColumnStretch(3, 1);

    gbTiposPagamento = new QGroupBox(QStringLiteral("  Tipos de Pagamento / Recebimento aceitos  "), GroupBox1);
    gbTiposPagamento->setObjectName(QStringLiteral("gbTiposPagamento"));
    principal->addWidget(gbTiposPagamento, 1);
    auto *tl = new QVBoxLayout(gbTiposPagamento);
    auto *barra = new QHBoxLayout;
    // Bound to no field: it only holds the type the user is about to link, and
    // bbAplicaTipoPagamentoClick reads its key. Its list is filled in FormShow.
    DBLBoxTipo_Pagamento = new LookupCombo(gbTiposPagamento);
    DBLBoxTipo_Pagamento->setObjectName(QStringLiteral("DBLBoxTipo_Pagamento"));
    DBLBoxTipo_Pagamento->setMinimumWidth(280);
    bbAplicaTipoPagamento = new QPushButton(QStringLiteral("Aplicar"), gbTiposPagamento);
    bbAplicaTipoPagamento->setObjectName(QStringLiteral("bbAplicaTipoPagamento"));
    bbLimpar = new QPushButton(QStringLiteral("Limpar "), gbTiposPagamento);
    bbLimpar->setObjectName(QStringLiteral("bbLimpar"));
    barra->addWidget(DBLBoxTipo_Pagamento);
    barra->addWidget(bbAplicaTipoPagamento);
    barra->addWidget(bbLimpar);
    barra->addStretch(1);
    tl->addLayout(barra);
    GridTipoPagamento = new DataGrid(gbTiposPagamento);
    GridTipoPagamento->setObjectName(QStringLiteral("GridTipoPagamento"));
    // Links are not edited in the grid; they are added with one button and removed together with
    // the other.
    GridTipoPagamento->setReadOnly(true);
    GridTipoPagamento->setDataSet(salesData().cdsFormaPagamento_TipoPagamento);
    GridTipoPagamento->dataModel()->setColumns({QStringLiteral("lookupTipoPagamento")},
                                               {QStringLiteral("Tipo de Pagamento / Recebimento")});
    tl->addWidget(GridTipoPagamento, 1);

    Handlers::connect(bbAplicaTipoPagamento, &QPushButton::clicked, this, [this] { bbAplicaTipoPagamentoClick(); });
    Handlers::connect(bbLimpar, &QPushButton::clicked, this, [this] { bbLimparClick(); });
    // Fires on the user's clicks only. When a record is loaded the box changes without this
    // signal, so the steps that open one call Habilita_TiposPagamento themselves.
    Handlers::connect(DBCheckBoxTodosTiposPgtos, &QCheckBox::clicked, this,
                      [this] { DBCheckBoxTodosTiposPgtosClick(); });
}

void TfCadFormaPagamento::FormShow()
{
    TfFormBase::FormShow();
    referenceLookups().SelectFormaPagamento(QString());
    // The list was read again after the base counted it.
    mostraQuantidade();
    // The lists of groups and types are shared with other users of these lookups, so they are read
    // only if nobody has opened them yet.
    if (!referenceLookups().cdsFormaPagamento_Grupo->active())
        referenceLookups().SelectFormaPagamento_Grupo(QString());
    if (!referenceLookups().cdsTipoPagamento->active())
        referenceLookups().cdsTipoPagamento->open();
    // Comes last because it needs the list of types to be open.
    DBLBoxTipo_Pagamento->setList(referenceLookups().cdsTipoPagamento, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
}

void TfCadFormaPagamento::FormClose()
{
    // The base's close is handed over as a callback, so the helper chooses when it runs in
    // relation to rereading the list. Calling it here as well would close the form twice.
    ReferenceRegistry::fechaRelendo(*this, referenceLookups().cdsFormaPagamento, [this] { TfFormBase::FormClose(); });
}

// The list of accepted types matters only while the condition does not take them all. The state is
// read from the check box, so this must run after the record's values have reached it.
void TfCadFormaPagamento::Habilita_TiposPagamento()
{
    gbTiposPagamento->setVisible(!DBCheckBoxTodosTiposPgtos->isChecked());
}

void TfCadFormaPagamento::DBCheckBoxTodosTiposPgtosClick()
{
    Habilita_TiposPagamento();
}

// Loads the links of the current condition into the grid's dataset. With the condition dataset
// closed or empty it asks for -1, so that the types of the condition opened before do not stay on
// show.
void TfCadFormaPagamento::carregarVinculos()
{
    ClientDataSet *ds = referenceLookups().cdsFormaPagamento;
    salesData().Seleciona_FormaPagamento_TipoPagamentoID(
        ds->active() && !ds->isEmpty() ? ds->fieldByName(QStringLiteral("ID"))->asInteger() : -1);
}

void TfCadFormaPagamento::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
    // Repeated here because the page can be shown after the current record has changed.
    Habilita_TiposPagamento();
}

void TfCadFormaPagamento::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    ClientDataSet *ds = referenceLookups().cdsFormaPagamento;
    // The base step has to open the new record before these defaults can be set. Starting with
    // every type accepted lets a new condition be saved without links, and it also keeps the group
    // of types hidden at first.
    ds->fieldByName(QStringLiteral("TIPONOTA"))->setValue(QStringLiteral("N"));
    ds->fieldByName(QStringLiteral("GERACREDIARIO"))->setValue(QStringLiteral("N"));
    ds->fieldByName(QStringLiteral("TODOS_TIPOPAGAMENTO"))->setValue(QStringLiteral("S"));
    ds->fieldByName(QStringLiteral("ATIVO"))->setValue(QStringLiteral("S"));
    ds->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO_GRUPO"))->setValue(0);
    // Replaces the links of the condition seen before with those of the new number, so that none
    // of the old ones appear to belong to it.
    carregarVinculos();
    DBEditDescricao->setFocus();
    Habilita_TiposPagamento();
}

void TfCadFormaPagamento::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    // The links are loaded after the base step, when the record to be changed is the current one.
    carregarVinculos();
    Habilita_TiposPagamento();
}

void TfCadFormaPagamento::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
    carregarVinculos();
    Habilita_TiposPagamento();
}

// Each refusal throws, so the first failing check ends the save with the cursor on its field. The
// base step, which does the writing, is reached only when all of them pass.
void TfCadFormaPagamento::ac_salvarExecute()
{
    ClientDataSet *ds = referenceLookups().cdsFormaPagamento;
    auto recusa = [](const QString &texto, QWidget *foco) {
        Messages::warning(texto);
        foco->setFocus();
        abortSilently();
    };
    auto numero = [ds](const char *campo) { return ds->fieldByName(QString::fromLatin1(campo))->asFloat(); };
    if (ds->fieldByName(QStringLiteral("DESCRICAO"))->asString().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção... é necessário informar a Descrição."), DBEditDescricao);
    // Tests for null and not for zero: a condition with 0 instalments is accepted, one left blank
    // is not.
    if (ds->fieldByName(QStringLiteral("QTDPARCELAS"))->isNull())
        recusa(QStringLiteral("Atenção... é necessário informar a Quantidade de Parcelas."), DBEditQtdParcelas);
    // Surcharge 5 with discount 3 is refused here, while 5 with 0 passes. A pair such as 5 and -3
    // also passes this test, and is then stopped by the check for a negative discount.
    if (numero("ACRESCIMO") > 0 && numero("DESCONTO") > 0)
        recusa(QStringLiteral("Atenção... não pode ser informado Taxa de Desconto e Acréscimo ao mesmo tempo."),
               DBEditAcrescimo);
    if (numero("ACRESCIMO") < 0)
        recusa(QStringLiteral("Atenção... não pode ser informado valor negativo para o Acréscimo."), DBEditAcrescimo);
    if (numero("DESCONTO") < 0)
        recusa(QStringLiteral("Atenção... não pode ser informado valor negativo para o Desconto."), DBEditDesconto);
    // A condition that writes receivables needs a day offset for every instalment, or the
    // closing of its sales would stop half-way.
    const int parcelas = ds->fieldByName(QStringLiteral("QTDPARCELAS"))->asInteger();
    // With 3 instalments, "000/030/" is refused because its third part is empty, and
    // "000/030/060/" is accepted. Conditions that do not generate receivables may leave the
    // sequence incomplete.
    if (ds->fieldByName(QStringLiteral("GERACREDIARIO"))->asString() == QStringLiteral("S")
        && !diasCompletos(ds->fieldByName(QStringLiteral("FORMACALCULO"))->asString(), parcelas))
        recusa(QStringLiteral("Atenção... a Sequencia de calculo de dias deve ter os dias de cada uma "
                              "das %1 parcelas (números inteiros, como 000/030/060/).")
                   .arg(parcelas),
               DBEditFormaCalculo);
    // A condition that does not take every type takes only those linked to it: with none, no
    // sale could ever be paid with it. (Linking the first type saves a new condition first:
    // that save goes through.)
    if (!m_salvandoParaVincular
        && ds->fieldByName(QStringLiteral("TODOS_TIPOPAGAMENTO"))->asString().trimmed() != QStringLiteral("S")
        && tiposVinculados() == 0)
        recusa(QStringLiteral("Atenção... a Forma de Pagamento não aceita nenhum Tipo de Pagamento: marque "
                              "\"Aderir a todos os Tipos de Pagamento/Recebimento\" ou escolha os tipos "
                              "aceitos e clique em \"Aplicar\"."),
               DBCheckBoxTodosTiposPgtos);
    // Placed after the last refusal, so a save that is turned down does not mark the record as
    // changed.
    ReferenceRegistry::marcaAlteracao(ds);
    TfFormBase::ac_salvarExecute();
}

// Counts on the server and not in the grid's dataset, so only links actually stored are counted,
// and only those of the current company: a type linked by another company does not make the
// condition usable here.
int TfCadFormaPagamento::tiposVinculados() const
{
    ClientDataSet *ds = referenceLookups().cdsFormaPagamento;
    // A record still being inserted has no links yet, because bbAplicaTipoPagamentoClick saves the
    // condition before it writes the first one.
    if (ds->state() == DataSetState::Insert)
        return 0;
    return serverConnections()
        .Conexao->value(QStringLiteral("select count(*) from FORMAPAGAMENTO_TIPOPAGAMENTO where ID_FORMAPAGAMENTO = :pa0 "
                               "and ID_EMPRESA = :pa1"),
                {ds->fieldByName(QStringLiteral("ID"))->asInteger(), clientSession().idEmpresa_DM})
        .toInt();
}

// Links the chosen type to the condition, writing it immediately. For a new condition this
// includes a full save, with every check except the one that asks for at least one linked type.
void TfCadFormaPagamento::bbAplicaTipoPagamentoClick()
{
    // Comes before any write, including the save of a new condition. The name must match the one
    // declared at the end of the file.
    ScreenRights::exigirEscrita(this, "bbAplicaTipoPagamento");
    if (!DBLBoxTipo_Pagamento->hasKey()) {
        Messages::warning(QStringLiteral("Atenção...\nÉ necessário informar um tipo de Pagamento/Recebimento."));
        return;
    }
    ClientDataSet *ds = referenceLookups().cdsFormaPagamento;
    if (ds->state() == DataSetState::Insert) {
        // The link needs the condition's number: the condition is saved first.
        const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();
        // Lifts the check for linked types, which could not be met yet: the link needs a saved
        // condition, and the condition would need a link. The guard lowers the flag on every exit.
        // Without it, a save refused by a throw would leave the flag raised, and later saves would
        // skip the check.
        m_salvandoParaVincular = true;
        const auto fim = qScopeGuard([this] { m_salvandoParaVincular = false; });
        // If this save is refused it throws, and no link is written.
        ac_salvarExecute();
        // Goes back to the condition by the number noted before the save, since the link below
        // takes its ID from whichever record is current.
        ds->locate(QStringLiteral("ID"), id);
        carregarVinculos();
    }
    ClientDataSet *links = salesData().cdsFormaPagamento_TipoPagamento;
    // The append needs an open dataset.
    if (!links->active())
        carregarVinculos();
    try {
        links->append();
        links->fieldByName(QStringLiteral("ID_TIPOPAGAMENTO"))->setValue(DBLBoxTipo_Pagamento->key());
        // Together with the type and the company this makes up the link. The company is the one
        // tiposVinculados counts by and bbLimparClick deletes by.
        links->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO"))->setValue(ds->fieldByName(QStringLiteral("ID"))->value());
        links->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
        links->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
        links->post();
        if (links->applyUpdates(0) > 0)
            links->cancelUpdates(); // the save-error handler told why
    } catch (const AbortError &) {
        // Aborts go on to the caller without a second message; other errors are reported in the
        // handler below.
        throw;
    } catch (const Error &e) {
        // Drops the half-made link. Left in the cache, it would be sent again with the next type
        // applied.
        if (links->active())
            links->cancelUpdates();
        Messages::error(QStringLiteral("Erro ao gravar Tipos de Pagamentos:\nerror:") + e.message());
        return;
    }
    // Read again from the server, so the grid shows what was stored. After a rejected link it
    // therefore shows the list without it.
    carregarVinculos();
}

void TfCadFormaPagamento::bbLimparClick()
{
    if (!Messages::confirm(QStringLiteral("Deseja realmente limpar tudo?")))
        return;
    // Only this company's links of the condition go.
    ClientDataSet *ds = referenceLookups().cdsFormaPagamento;
    // Deletes directly on the server, past the grid's dataset, which would go on showing the old
    // links without the reload that follows. Afterwards a condition that does not accept all types
    // cannot be saved until one is applied again.
    clientSession().ExecutaSQL_Exception(
        QStringLiteral("Delete From FORMAPAGAMENTO_TIPOPAGAMENTO Where "
                       "ID_FORMAPAGAMENTO = :pa0 and ID_EMPRESA = :pa1"),
        {ds->fieldByName(QStringLiteral("ID"))->asInteger(), clientSession().idEmpresa_DM});
    carregarVinculos();
}

void TfCadFormaPagamento::ac_imprimirExecute()
{
    // Kept alive for the whole print call, since the callback sets the caption on this same
    // object.
    TfRelFormaPagto relatorio;
    ReferenceRegistry::imprime(
        *this, relatorio, [](int id) { return salesReportsData().SelecionaFormaPagamentoID(id); },
        salesReportsData().cdsRelFormaPagto, QStringLiteral("Ficha de Forma de Pagamento"),
        [&](const QString &t) { relatorio.RLLabel10->Caption = t; });
}

// Initialised at program start, which adds the screen to the registry before anyone asks for it.
static const bool registeredTfCadFormaPagamento = ScreenRegistry::add<TfCadFormaPagamento>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadFormaPagamento = ScreenRights::declararEscritas(
    "TfCadFormaPagamento",
    {
        {QStringLiteral("bbAplicaTipoPagamento"), ScreenRights::Operacao::Alterar},
    });
