/*
 * Lists, edits and prints CFOP records, and keeps beside each one the IPI CST row that the current
 * company applies to it. The form base drives the steps on its main dataset, cdsCFOP, while the
 * overrides here bring a second dataset, cdsCFOP_CST_IPI, to the matching state. Opening a record
 * loads the row for that code and company; saving writes the code first and the row after it;
 * deleting removes the row first and the code after it, inside one transaction. Both datasets are
 * reached through taxData(), so they outlive the screen and have to be filtered, selected and
 * closed explicitly.
 */
#include "sales/registries/CadCFOP.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/registry/TaxData.h"
#include "sales/SalesReportsData.h"
#include "sales/registries/CamposCadastro.h"
#include "sales/registries/RelCFOP.h"
#include "screens/ReferenceRegistry.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// Shared by the early check on Enter and the final check on save, so both refuse a duplicate in
// the same words.
const QString kJaExiste = QStringLiteral("Atenção...\nCFOP já existe para o cadastro !!!");

using CamposCadastro::caixa;

} // namespace

// Widgets are bound to dataset fields here, so the save step mostly reads the datasets and not the
// widgets. A widget added without a binding would show nothing and save nothing.
TfCadCFOP::TfCadCFOP(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadCFOP"));
    setWindowTitle(QStringLiteral("CFOP"));
    ClientDataSet *ds = taxData().cdsCFOP;
    setDsPrinc(ds);
    // The last two columns are display fields; the edit page binds the stored OPERACAO and
    // TIPO_TRANSACAO instead.
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("xOperacao"),
                                   QStringLiteral("xTipo_Transacao")},
                                  {QStringLiteral("CFOP"), QStringLiteral("Descrição"), QStringLiteral("Operação"),
                                   QStringLiteral("Tipo de Transação")});
    GroupBox1->setTitle(QStringLiteral("  Dados da CFOP  "));
    auto *g = new QGridLayout(GroupBox1);
    using ReferenceRegistry::edit;
    // The code is handled as text throughout this screen: it is read with asString, trimmed, and
    // compared and located as a string.
    DBEditID = edit(g, 0, 0, "DBEditID", ds, "ID", QStringLiteral("CFOP"), 90);
    DBEditID->setMaxLength(7);
    DBEditDescricao = edit(g, 0, 1, "DBEditDescricao", ds, "DESCRICAO", QStringLiteral("Descrição"));
    DBEditDescricao->setMaxLength(220);
    // Never shown and in no layout. The user cannot type the long description, so ac_salvarExecute
    // fills it from the short one when it is blank.
    DBEditDescricaoLonga = new QLineEdit(GroupBox1);
    DBEditDescricaoLonga->setObjectName(QStringLiteral("DBEditDescricaoLonga"));
    DBEditDescricaoLonga->setVisible(false);
    FieldBinding::bind(DBEditDescricaoLonga, ds, QStringLiteral("DESCRICAOLONGA"));
    rgOperacao = new RadioGroup(QStringLiteral(" Tipo de Operação : "), GroupBox1);
    rgOperacao->setItems({QStringLiteral("( Entrada )"), QStringLiteral("( Saida     )"),
                          QStringLiteral("( Devolução )")});
    rgOperacao->setObjectName(QStringLiteral("rgOperacao"));
    // The values pair with the captions above by position: the first button stores E, the second
    // S, the third D. Reordering one list without the other would store the wrong letter, and
    // ac_salvarExecute derives TIPO from that letter.
    FieldBinding::bind(rgOperacao, ds, QStringLiteral("OPERACAO"),
                       {QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("D")});
    rgTipoTransacao = new RadioGroup(QStringLiteral("Tipo de Transação:"), GroupBox1);
    rgTipoTransacao->setItems({QStringLiteral("Interna"), QStringLiteral("Interestadual"),
                               QStringLiteral("Importação")});
    rgTipoTransacao->setObjectName(QStringLiteral("rgTipoTransacao"));
    // Paired by position as well: Interna stores INTER, Interestadual INEST, Importação IMPOR.
    FieldBinding::bind(rgTipoTransacao, ds, QStringLiteral("TIPO_TRANSACAO"),
                       {QStringLiteral("INTER"), QStringLiteral("INEST"), QStringLiteral("IMPOR")});
    g->addWidget(rgOperacao, 2, 0, 1, 2);
    g->addWidget(rgTipoTransacao, 3, 0, 1, 2);
    DBCheckBoxMovEstoque = caixa(GroupBox1, "DBCheckBoxMovEstoque", QStringLiteral("Movimentar Estoque"), ds,
                                 "MOV_ESTOQUE");
    DBCheckBoxIncidePisCofins = caixa(GroupBox1, "DBCheckBoxIncidePisCofins", QStringLiteral("Incide Pis e Cofins"),
                                      ds, "INCIDE_PIS_CONFIS");
    DBCheckBoxCreditoAtivoImob = caixa(GroupBox1, "DBCheckBoxCreditoAtivoImob",
                                       QStringLiteral("Gera Crédito ICMS de Ativo Imob."), ds,
                                       "CFOP_CREDITO_ATIVO_IMOB");
    g->addWidget(DBCheckBoxMovEstoque, 4, 0);
    g->addWidget(DBCheckBoxIncidePisCofins, 4, 1);
    g->addWidget(DBCheckBoxCreditoAtivoImob, 5, 0, 1, 2);
    DBEditPercRA = edit(g, 6, 0, "DBEditPercRA", ds, "PERC_RA", QStringLiteral("Percentual de Regime de Apuração"), 120);
    DBEditPercRA->setToolTip(QStringLiteral("Valor a descontar se pertencer Regime de Apuração"));
    DBEditPercServico = edit(g, 6, 1, "DBEditPercServico", ds, "PERC_SERVICO", QStringLiteral("Percentual de Serviço"), 120);
    DBEditPercServico->setToolTip(QStringLiteral("Valor a descriminar na nota como serviço"));
    g->addWidget(new QLabel(QStringLiteral("Explicação para a CFOP"), GroupBox1), 8, 0);
    DBMemoExplicacao = new QPlainTextEdit(GroupBox1);
    DBMemoExplicacao->setObjectName(QStringLiteral("DBMemoExplicacao"));
    FieldBinding::bind(DBMemoExplicacao, ds, QStringLiteral("EXPLICACAO"));
    g->addWidget(DBMemoExplicacao, 9, 0, 1, 3);

    // The two fields of this group are bound to the second dataset. Typing in them changes a
    // different record from the rest of the page, which is why new, change, save and cancel each
    // have to handle that dataset separately.
    ClientDataSet *cst = taxData().cdsCFOP_CST_IPI;
    gbCST_IPI = new QGroupBox(QStringLiteral("  CST IPI Para essa operação  "), GroupBox1);
    gbCST_IPI->setObjectName(QStringLiteral("gbCST_IPI"));
    auto *cg = new QGridLayout(gbCST_IPI);
    DBEditCST_IPI = edit(cg, 0, 0, "DBEditCST_IPI", cst, "CST", QStringLiteral("CST  IPI :"), 60);
    DBEditCST_IPI->setMaxLength(4);
    DBEditCENQ = edit(cg, 0, 1, "DBEditCENQ", cst, "CENQ", QStringLiteral("Código Enquandramento:"), 90);
    cg->setColumnStretch(2, 1);
    // Column 2, rows 2 to 4: beside the two radio groups and the first row of check boxes.
    g->addWidget(gbCST_IPI, 2, 2, 3, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(9, 1);
    // This screen does not use the extra page. It is hidden again after the base steps that show
    // the form or the record, so it stays out of sight whatever those steps do with it.
    PaginaExtra->setVisible(false);
    connect(DBEditID, &QLineEdit::returnPressed, this, [this] { Handlers::run([this] { DBEditIDKeyPress(); }); });
}

void TfCadCFOP::FormShow()
{
    TfFormBase::FormShow();
    PaginaExtra->setVisible(false);
    // The filter is taken off before the list is selected, so one left on the shared dataset
    // cannot hide rows from this list.
    taxData().cdsCFOP->setFiltered(false);
    taxData().SelecionaListaCFOP();
}

void TfCadCFOP::FormClose()
{
    TfFormBase::FormClose();
    // Leaves the shared dataset unfiltered and closed, and only after the base has finished
    // closing with it.
    taxData().cdsCFOP->setFiltered(false);
    taxData().cdsCFOP->close();
}

void TfCadCFOP::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

// Selects the CST IPI row for the current code and the current company. With no current record
// (dataset closed or empty) it asks for key "0", the same key ac_incluirExecute uses for a code
// not yet typed. For example, current code 5102 and company 1 select the pair ("5102", 1); an
// empty list selects ("0", 1).
void TfCadCFOP::carregarCstIpi()
{
    ClientDataSet *ds = taxData().cdsCFOP;
    taxData().SelecionaCFOP_CST_IPI_PorEmpresa(
        ds->active() && !ds->isEmpty() ? ds->fieldByName(QStringLiteral("ID"))->asString() : QStringLiteral("0"),
        clientSession().idEmpresa_DM);
}

// The base step must run first: it opens the new record that the default values below are written
// into. TIPO C agrees with OPERACAO E, and the save works TIPO out again from the operation
// finally chosen.
void TfCadCFOP::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    ClientDataSet *ds = taxData().cdsCFOP;
    ds->fieldByName(QStringLiteral("TIPO"))->setValue(QStringLiteral("C"));
    ds->fieldByName(QStringLiteral("OPERACAO"))->setValue(QStringLiteral("E"));
    ds->fieldByName(QStringLiteral("MOV_ESTOQUE"))->setValue(QStringLiteral("S"));
    ds->fieldByName(QStringLiteral("TIPO_TRANSACAO"))->setValue(QStringLiteral("INTER"));
    DBEditID->setFocus();
    // Selecting with "0" replaces the row of whichever code was open before, and the append then
    // starts a blank one. Its key fields stay unset until the save, because the user has not typed
    // the code yet.
    taxData().SelecionaCFOP_CST_IPI_PorEmpresa(QStringLiteral("0"), clientSession().idEmpresa_DM);
    taxData().cdsCFOP_CST_IPI->append();
}

void TfCadCFOP::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    ClientDataSet *cst = taxData().cdsCFOP_CST_IPI;
    carregarCstIpi();
    // Either way the row ends up in an editing state, which is what ac_salvarExecute tests before
    // writing it. A code that has no row for this company yet gets a new one.
    if (cst->active() && !cst->isEmpty())
        cst->edit();
    else
        cst->append();
}

// An early warning only: it neither blocks nor clears the field, and ac_salvarExecute repeats the
// check and refuses. It applies to new records alone, since a code being changed would find
// itself. The text comes from the widget because the user is still in the field when Enter is
// pressed.
void TfCadCFOP::DBEditIDKeyPress()
{
    ClientDataSet *ds = taxData().cdsCFOP;
    const QString codigo = DBEditID->text().trimmed();
    if (ds->state() == DataSetState::Insert && !codigo.isEmpty() && invoicingData().VerificarCFOPExite(codigo))
        Messages::warning(kJaExiste);
}

// Runs in a fixed order: duplicate check, derived fields, required fields, base save, then the CST
// IPI row. A refusal throws, so nothing after it runs.
void TfCadCFOP::ac_salvarExecute()
{
    ClientDataSet *ds = taxData().cdsCFOP;
    // In Browse nothing is being edited, and setting the derived fields below needs a record open
    // for editing.
    if (ds->state() == DataSetState::Browse)
        return;
    auto texto = [ds](const char *campo) { return ds->fieldByName(QString::fromLatin1(campo))->asString(); };
    // Copied now because it is needed again after the base save, as the key of the CST IPI row.
    const QString codigo = texto("ID").trimmed();
    if (ds->state() == DataSetState::Insert && !codigo.isEmpty() && invoicingData().VerificarCFOPExite(codigo)) {
        Messages::warning(kJaExiste);
        DBEditID->setFocus();
        // Throws AbortError, so no return is needed. ac_excluirExecute relies on the same
        // behaviour.
        abortSilently();
    }
    // An entry code is a credit; exits and returns are debits.
    ds->fieldByName(QStringLiteral("TIPO"))->setValue(texto("OPERACAO") == QStringLiteral("E") ? QStringLiteral("C")
                                                                                              : QStringLiteral("D"));
    // Filled only when blank: a 120-character description gives its first 70 characters, a shorter
    // one is copied whole. Once filled it is kept, so later changes to the short description do
    // not reach it.
    if (texto("DESCRICAOLONGA").trimmed().isEmpty())
        ds->fieldByName(QStringLiteral("DESCRICAOLONGA"))->setValue(texto("DESCRICAO").left(70));
    // Written from the check box itself, so the field always leaves here as S or N, even if the
    // box was never touched.
    ds->fieldByName(QStringLiteral("INCIDE_PIS_CONFIS"))
        ->setValue(DBCheckBoxIncidePisCofins->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
    // Ends in a throw, so each test below can call it without an else or a return.
    auto recusa = [](const QString &mensagem, QWidget *foco) {
        Messages::warning(QStringLiteral("Atenção...\n") + mensagem);
        foco->setFocus();
        abortSilently();
    };
    if (codigo.isEmpty())
        recusa(QStringLiteral("É necessário informar a CFOP !"), DBEditID);
    if (texto("DESCRICAO").trimmed().isEmpty())
        recusa(QStringLiteral("É necessário informar a Descrição Curda da CFOP !"), DBEditDescricao);
    // Still reachable after the copy above, when the first 70 characters of the description are
    // blanks and the text starts later. Focus goes to the short description because the long one
    // is hidden and is taken from it.
    if (texto("DESCRICAOLONGA").trimmed().isEmpty())
        recusa(QStringLiteral("É necessário informar a Descrição Longa da CFOP !"), DBEditDescricao);
    // The code goes first: if the base refuses or fails by throwing, the CST IPI row is not
    // written for it.
    TfFormBase::ac_salvarExecute();
    ClientDataSet *cst = taxData().cdsCFOP_CST_IPI;
    // Only a row opened by the new or change step is in an editing state; one merely loaded for
    // viewing is left alone.
    if (cst->active() && cst->isEditing()) {
        // The keys are set here, not at the append, because a new code is known only once it has
        // been typed.
        cst->fieldByName(QStringLiteral("ID_CFOP"))->setValue(codigo);
        cst->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
        cst->post();
        // The result counts rejected rows. A rejected change is dropped from the cache, otherwise
        // it would stay pending in the shared dataset.
        if (cst->applyUpdates(0) > 0)
            cst->cancelUpdates();
    }
}

void TfCadCFOP::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    // The base step looks after the main dataset only. Without this, a row appended or edited for
    // the cancelled record would stay pending in the second one.
    ClientDataSet *cst = taxData().cdsCFOP_CST_IPI;
    if (cst->active())
        cst->cancelUpdates();
}

void TfCadCFOP::ac_excluirExecute()
{
    ClientDataSet *ds = taxData().cdsCFOP;
    // With no record there is no code to take a row from, so the base step handles the case alone
    // and no transaction is opened.
    if (!ds->active() || ds->isEmpty()) {
        TfFormBase::ac_excluirExecute();
        return;
    }
    // Kept as a copy: it is used to find the record again and, after the deletion, to ask whether
    // the code is still there.
    const QString codigo = ds->fieldByName(QStringLiteral("ID"))->asString();
    // The selected company's CST IPI row goes with the code, and only when the code itself
    // is deleted: both in one transaction, undone when the deletion is not confirmed.
    SqlTransaction tx(*serverConnections().Conexao);
    ClientDataSet *cst = taxData().cdsCFOP_CST_IPI;
    try {
        if (taxData().SelecionaCFOP_CST_IPI_PorEmpresa(codigo, clientSession().idEmpresa_DM)) {
            cst->deleteRecord();
            if (cst->applyUpdates(0) > 0) {
                cst->cancelUpdates();
                abortSilently();
            }
        }
    } catch (const AbortError &) {
        // Passed on untouched, so the abort raised above for a rejected row does not also show the
        // message of the general handler below. Leaving by either handler skips the commit.
        throw;
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro ao excluir o CFOP CST IPI. Erro: ") + e.message());
        abortSilently();
    }
    // Puts the main dataset back on the chosen code, since the base step deletes whatever record
    // is current.
    ds->locate(QStringLiteral("ID"), codigo);
    TfFormBase::ac_excluirExecute();
    // The base step returns no result, so looking the code up again is how a completed deletion is
    // told from a declined one.
    if (!invoicingData().VerificarCFOPExite(codigo))
        tx.commit();
}

void TfCadCFOP::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
    carregarCstIpi();
}

void TfCadCFOP::GridDblClick()
{
    TfFormBase::GridDblClick();
    // Opening a record by double click must reload the row too, or the group would still show the
    // row of the code opened before.
    carregarCstIpi();
}

void TfCadCFOP::ac_imprimirExecute()
{
    // Lives until the print call returns, and the caption callback refers to it. The key is passed
    // as text, unlike screens whose records have a numeric ID.
    TfRelCFOP relatorio;
    ReferenceRegistry::imprimePorChave(
        *this, relatorio, [](const QString &id) { return salesReportsData().SelecionaCFOPID(id); },
        salesReportsData().cdsRelCFOP, QStringLiteral("Ficha de CFOP"),
        [&](const QString &t) { relatorio.RLLabel10->Caption = t; });
}

// Evaluated while static objects are initialised, so the screen is registered without any call
// from elsewhere. The variable exists only to make that happen.
static const bool registeredTfCadCFOP = ScreenRegistry::add<TfCadCFOP>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadCFOP = ScreenRights::declararEscritas("TfCadCFOP", {});
