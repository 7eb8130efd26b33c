/*
 * Edits the collectors of the current company on a form whose widgets are bound to the fields of
 * one shared dataset. The constructor opens the lookup tables, then builds and binds the fields;
 * FormShow loads the rows with the company filter. A new row gets its defaults straight in the
 * dataset, and a save passes three required-field checks before the base form takes over. The
 * state (UF) is not typed: it follows the municipality, whether the user picks one or a default is
 * filled in.
 */
#include "finance/banking/collection/CadEmpresaCobranca.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/IntegraWeb_Korva_Municipios.h"
#include "core/ScreenRegistry.h"
#include "finance/banking/BankingData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PhoneEntry.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The dataset is shared: TfLancamentos_Cobranca::FormShow refills and walks the same one, so
// neither its rows nor its current position belong to this screen alone.
ClientDataSet *agencias()
{
    return bankingData().cdsEmpresa_Cobranca;
}

// Loads the settings of the current company if they are not open yet. A set that stays closed or
// empty, or that lacks the field, gives an empty string, so a caller comparing with "S" takes the
// option as off. Trimming makes "S " count as "S".
QString configuracao(const char *campo)
{
    ClientDataSet *config = clientSession().cdsConfiguracoesGerais;
    if (!config->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    if (!config->active() || config->isEmpty())
        return {};
    const Field *f = config->findField(QString::fromLatin1(campo));
    return f ? f->asString().trimmed() : QString();
}

void minusculas(QLineEdit *e)
{
    // textEdited fires when the user edits, not on setText, so rewriting the text inside the
    // handler does not call it again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        if (t != t.toLower()) {
            // setText sends the cursor to the end. With "joAo" and the cursor at 3 it would jump
            // to 4; putting 3 back lets the user go on typing in the middle of the address.
            const int pos = e->cursorPosition();
            e->setText(t.toLower());
            e->setCursorPosition(pos);
        }
    });
}

// A table that is already open is left as it is, so the constructor and FormShow can both call
// this without a second read.
void abrirAuxiliares()
{
    if (!referenceLookups().cdsMunicipio->active())
        referenceLookups().cdsMunicipio->open();
    if (!bankingData().cdsTipo_Cobranca->active())
        bankingData().cdsTipo_Cobranca->open();
}

} // namespace

TfCadEmpresaCobranca::TfCadEmpresaCobranca(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadEmpresaCobranca"));
    setWindowTitle(QStringLiteral("Empresa Cobradora"));
    // Comes before the bindings because the two combos below list their rows from these tables.
    abrirAuxiliares();
    ClientDataSet *ds = agencias();
    setDsPrinc(ds);
    Grid->dataModel()->setColumns(
        {QStringLiteral("NOME"), QStringLiteral("CELULAR1"), QStringLiteral("FONE1")},
        {QStringLiteral("Nome"), QStringLiteral("Celular"), QStringLiteral("Telefone")});

    auto edit = [&](const char *name, const char *field) { return criarCampo(GroupBox1, name, ds, field); };
    GroupBox1->setTitle(QStringLiteral("  Dados da Empresa Cobradora  "));
    auto *dados = new QGridLayout(GroupBox1);
    // Puts a label in the given column and its field in the next one; the span widens the field
    // alone. Row 1, column 0, span 3 gives the label column 0 and the field columns 1 to 3, the
    // full width of the four-column grid.
    auto par = [&](QGridLayout *g, QWidget *pai, int linha, int coluna, const QString &texto,
                   QWidget *campo, int span = 1) {
        g->addWidget(new QLabel(texto, pai), linha, coluna);
        g->addWidget(campo, linha, coluna + 1, 1, span);
    };
    DBEditID = edit("DBEditID", "ID");
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(90);
    DBCheckBoxAtivo = new QCheckBox(QStringLiteral("Cobrador Ativo"), GroupBox1);
    DBCheckBoxAtivo->setObjectName(QStringLiteral("DBCheckBoxAtivo"));
    FieldBinding::bind(DBCheckBoxAtivo, ds, QStringLiteral("ATIVO"));
    DBEditNome = edit("DBEditNome", "NOME");
    DBEditNome->setMaxLength(50);
    setUpperCaseInput(DBEditNome);
    DBEditEndereco = edit("DBEditEndereco", "ENDERECO");
    DBEditEndereco->setMaxLength(50);
    DBEditNumero = edit("DBEditNumero", "ENDERECONUM");
    DBEditNumero->setMaxLength(11);
    DBEditNumero->setMaximumWidth(90);
    DBEditComplemento = edit("DBEditComplemento", "COMPLEMENTO");
    DBEditComplemento->setMaxLength(30);
    DBEditBairro = edit("DBEditBairro", "BAIRRO");
    DBEditBairro->setMaxLength(30);
    dblIDMunicipio = new QComboBox(GroupBox1);
    dblIDMunicipio->setObjectName(QStringLiteral("dblIDMunicipio"));
    // The combo shows NOMEACENTUADO but stores the municipality's ID in the row, and the save
    // check tests that stored field rather than the text shown.
    FieldBinding::bindLookup(dblIDMunicipio, ds, QStringLiteral("ID_MUNICIPIO"), referenceLookups().cdsMunicipio,
                             QStringLiteral("ID"), QStringLiteral("NOMEACENTUADO"));
    sbIntegraWebKorva_Municipios = new QToolButton(GroupBox1);
    sbIntegraWebKorva_Municipios->setObjectName(QStringLiteral("sbIntegraWebKorva_Municipios"));
    sbIntegraWebKorva_Municipios->setText(QStringLiteral("Web"));
    sbIntegraWebKorva_Municipios->setToolTip(
        QStringLiteral("Integração com Korva Web - Pesquisa e cadastra a Cidade desejado."));
    // Combo and button share one holder widget so that together they fill a single grid cell.
    auto *municipio = new QWidget(GroupBox1);
    auto *linhaMunicipio = new QHBoxLayout(municipio);
    linhaMunicipio->setContentsMargins(0, 0, 0, 0);
    linhaMunicipio->addWidget(dblIDMunicipio, 1);
    linhaMunicipio->addWidget(sbIntegraWebKorva_Municipios);
    DBEditUF = edit("DBEditUF", "UF");
    // Read-only because the value is copied from the chosen municipality; typing here could make
    // the two disagree.
    DBEditUF->setReadOnly(true);
    DBEditUF->setMaximumWidth(50);
    DBEditCEP = edit("DBEditCEP", "CEP");
    // With this mask text() keeps the dot and the hyphen even when no digit was typed, so a plain
    // empty test on the text would not find a blank CEP.
    DBEditCEP->setInputMask(QStringLiteral("99.999-999"));
    DBEditCEP->setMaximumWidth(110);
    DBEditDataAlt = edit("DBEditDataAlt", "DATA_ALT");
    DBEditDataAlt->setReadOnly(true);
    DBEditDataAlt->setMaximumWidth(110);
    dblTipoCobranca = new QComboBox(GroupBox1);
    dblTipoCobranca->setObjectName(QStringLiteral("dblTipoCobranca"));
    FieldBinding::bindLookup(dblTipoCobranca, ds, QStringLiteral("ID_TIPO_COBRANCA"),
                             bankingData().cdsTipo_Cobranca, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));

    par(dados, GroupBox1, 0, 0, QStringLiteral("ID"), DBEditID);
    dados->addWidget(DBCheckBoxAtivo, 0, 3);
    par(dados, GroupBox1, 1, 0, QStringLiteral("Nome"), DBEditNome, 3);
    par(dados, GroupBox1, 2, 0, QStringLiteral("Endereço"), DBEditEndereco, 1);
    par(dados, GroupBox1, 2, 2, QStringLiteral("Numero"), DBEditNumero);
    par(dados, GroupBox1, 3, 0, QStringLiteral("Complemento"), DBEditComplemento);
    par(dados, GroupBox1, 3, 2, QStringLiteral("Bairro"), DBEditBairro);
    par(dados, GroupBox1, 4, 0, QStringLiteral("Selecione o Municipio"), municipio);
    par(dados, GroupBox1, 4, 2, QStringLiteral("UF"), DBEditUF);
    par(dados, GroupBox1, 5, 0, QStringLiteral("CEP"), DBEditCEP);
    par(dados, GroupBox1, 5, 2, QStringLiteral("Dt.Alteração"), DBEditDataAlt);
    par(dados, GroupBox1, 6, 0, QStringLiteral("Selecione o Tipo de Cobrança"), dblTipoCobranca, 3);

    auto *comunicacao = new QGroupBox(QStringLiteral("  Comunicação :"), GroupBox1);
    auto *c = new QGridLayout(comunicacao);
    // Created as children of GroupBox1 like the other fields; adding them to the inner grid moves
    // them under the inner group box.
    DBEditFone1 = edit("DBEditFone1", "FONE1");
    DBEditFone2 = edit("DBEditFone2", "FONE2");
    DBEditCelular1 = edit("DBEditCelular1", "CELULAR1");
    DBEditCelular2 = edit("DBEditCelular2", "CELULAR2");
    for (QLineEdit *e : {DBEditFone1, DBEditFone2, DBEditCelular1, DBEditCelular2})
        PhoneEntry::install(e);
    DBEditEmail1 = edit("DBEditEmail1", "EMAIL1");
    DBEditEmail2 = edit("DBEditEmail2", "EMAIL2");
    for (QLineEdit *e : {DBEditEmail1, DBEditEmail2}) {
        e->setMaxLength(100);
        minusculas(e);
    }
    par(c, comunicacao, 0, 0, QStringLiteral("Telefone 1"), DBEditFone1);
    par(c, comunicacao, 0, 2, QStringLiteral("Telefone 2"), DBEditFone2);
    par(c, comunicacao, 1, 0, QStringLiteral("Celular 1"), DBEditCelular1);
    par(c, comunicacao, 1, 2, QStringLiteral("Celular 2"), DBEditCelular2);
    par(c, comunicacao, 2, 0, QStringLiteral("e-mail 1"), DBEditEmail1, 3);
    par(c, comunicacao, 3, 0, QStringLiteral("e-mail 2"), DBEditEmail2, 3);
    dados->addWidget(comunicacao, 7, 0, 1, 4);
    dados->setColumnStretch(1, 1);
    dados->setColumnStretch(3, 1);
    // Row 8 is one past the last used row, so it takes the spare height and keeps the fields
    // together at the top.
    dados->setRowStretch(8, 1);

    // activated is raised by a user's choice and not by changes made in code, so browsing from row
    // to row does not rewrite UF. The handler reads ID_MUNICIPIO from the dataset, so the binding
    // must have stored the choice by then.
    Handlers::connect(dblIDMunicipio, &QComboBox::activated, this, [this] { dblIDMunicipioExit(); });
    Handlers::connect(sbIntegraWebKorva_Municipios, &QToolButton::clicked, this,
                      [this] { sbIntegraWebKorva_MunicipiosClick(); });
}

void TfCadEmpresaCobranca::FormShow()
{
    TfFormBase::FormShow();
    abrirAuxiliares();
    // The count comes after this load, or it would describe the rows of an earlier selection.
    bankingData().SelecionarEmpresaCobranca(
        QStringLiteral(" and ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM));
    mostraQuantidade();
}

void TfCadEmpresaCobranca::ac_incluirExecute()
{
    // The base step comes first because it starts the new row that the assignments below fill.
    TfFormBase::ac_incluirExecute();
    ClientDataSet *ds = agencias();
    ds->fieldByName(QStringLiteral("ATIVO"))->setAsString(QStringLiteral("S"));
    // FormShow selects by this field, so a row saved without it would be missing from the
    // company's list.
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
    ds->fieldByName(QStringLiteral("ID_TIPO_COBRANCA"))->setValue(1);
    if (configuracao("CLIENTE_MUNICIPIO_PADRAO") == QLatin1String("S")) {
        const int municipio = configuracao("CLIENTE_ID_MUNICIPIO_PADRAO").toInt();
        ds->fieldByName(QStringLiteral("ID_MUNICIPIO"))->setValue(municipio);
        // Filled by hand because setting ID_MUNICIPIO in code does not raise the combo's activated
        // signal, which is what normally brings UF along.
        ds->fieldByName(QStringLiteral("UF"))
            ->setValue(referenceLookups().cdsMunicipio->lookup(QStringLiteral("ID"), municipio, QStringLiteral("UF")));
    }
    DBEditNome->setFocus();
}

void TfCadEmpresaCobranca::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    DBEditNome->setFocus();
}

// Checks CEP, municipality and name in that order, then lets the base save. No return follows
// recusarCampo, so stopping the save depends on that call not coming back; with CEP and name both
// blank, the user hears about the CEP first.
void TfCadEmpresaCobranca::ac_salvarExecute()
{
    ClientDataSet *ds = agencias();
    if (!ds->isEditing())
        return;
    // Looks for at least one digit and does not test the length.
    if (Format::onlyDigits(DBEditCEP->text()).isEmpty())
        recusarCampo(QStringLiteral("Atenção...\nÉ necessário informar o CEP."), DBEditCEP);
    if (ds->fieldByName(QStringLiteral("ID_MUNICIPIO"))->isNull())
        recusarCampo(QStringLiteral("Atenção...\nÉ necessário informar o Municipio."),
                     dblIDMunicipio);
    if (DBEditNome->text().trimmed().isEmpty())
        recusarCampo(QStringLiteral("Atenção...\nÉ necessário informar o Nome."), DBEditNome);
    TfFormBase::ac_salvarExecute();
}

void TfCadEmpresaCobranca::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    // Hidden after the base step, so whatever that step does to the page does not bring it back
    // into view.
    PaginaExtra->setVisible(false);
}

void TfCadEmpresaCobranca::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

// Copies UF from the municipality row whose ID the current record holds. Outside editing it does
// nothing, since the field could not be written then. A null lookup result becomes an empty string
// through toString.
void TfCadEmpresaCobranca::dblIDMunicipioExit()
{
    ClientDataSet *ds = agencias();
    if (!ds->isEditing())
        return;
    ds->fieldByName(QStringLiteral("UF"))
        ->setAsString(referenceLookups().cdsMunicipio
                          ->lookup(QStringLiteral("ID"), ds->fieldByName(QStringLiteral("ID_MUNICIPIO"))->value(),
                                   QStringLiteral("UF"))
                          .toString()
                          .trimmed());
}

void TfCadEmpresaCobranca::sbIntegraWebKorva_MunicipiosClick()
{
    TfIntegraWeb_Korva_Municipios consulta(this);
    // The result of the dialog is not looked at, so the table is read again even when nothing was
    // added. The record's own ID_MUNICIPIO and UF are left alone: the user still has to pick the
    // city.
    ModalRunner::exec(&consulta);
    // A municipality brought from the web is chosen from the registry read again.
    referenceLookups().cdsMunicipio->close();
    referenceLookups().cdsMunicipio->open();
}

// Runs during static initialisation; the constant exists for the registration it triggers, not for
// its value.
static const bool registeredTfCadEmpresaCobranca = ScreenRegistry::add<TfCadEmpresaCobranca>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadEmpresaCobranca = ScreenRights::declararEscritas("TfCadEmpresaCobranca", {});
