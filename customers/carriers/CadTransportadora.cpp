/*
 * Runs the carrier registry screen: it builds the record form over one shared dataset, checks what
 * is typed, and prints a sheet or a list. The form base supplies the grid, the pages and the steps
 * for new, change and save; the overrides here add defaults, focus, checks and dates around them.
 * CNPJ and CPF are checked when their box is left, while the required fields are checked on
 * saving. Both paths work on the dataset returned by transportadora(), so they see the same
 * current record.
 */
#include "customers/carriers/CadTransportadora.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "customers/carriers/RelTransportadora.h"
#include "core/ScreenRegistry.h"
#include "core/Utilities.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "customers/reports/DMRelClient.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// The dataset belongs to partyLookups(), not to this screen. Filters, labels and record moves made
// through this pointer are therefore seen by whatever else uses it.
ClientDataSet *transportadora()
{
    return partyLookups().cdsTransportadora;
}

} // namespace

// Builds the form in an order that matters: the dataset is fetched first because the inputs are
// bound to it, and the exit handlers are connected last, once the boxes they refer to exist.
TfCadTransportadora::TfCadTransportadora(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadTransportadora"));
    setWindowTitle(QStringLiteral("Transportadora"));
    ClientDataSet *ds = transportadora();
    // The list may come filtered from another screen.
    if (ds->active())
        ds->setFiltered(false);
    // The explicit std::pair in the first entry gives the list its element type; the other entries
    // are bare braces and could not be deduced without it. Titles are read as UTF-8 because they
    // hold accents.
    for (const auto &[campo, titulo] :
         {std::pair{"ID", "ID"}, {"NOMEFANTASIA", "Nome Fantasia"}, {"RAZAOSOCIAL", "Razão Social"},
          {"CNPJ", "CNPJ"}, {"CPF", "CPF"}, {"FONE1", "Telefone"}, {"UF", "UF"}})
        ds->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    setDsPrinc(ds);
    setSenhaParaExcluir(QStringLiteral("TRANSPORTADORA_EXCLUIR_SENHA"));
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA"),
                                   QStringLiteral("RAZAOSOCIAL"), QStringLiteral("CNPJ"),
                                   QStringLiteral("CPF"), QStringLiteral("FONE1"), QStringLiteral("UF")});
    PaginaExtra->setVisible(false);

    // The group inside names the data; the outer frame has no caption of its own.
    GroupBox1->setTitle(QString());
    // Creates an input under GroupBox1 and ties it to a field. Adding it to an inner grid later
    // moves it under that grid's box, as Qt layouts do, so the first parent is only temporary.
    auto edit = [&](const char *name, const char *field) { return criarCampo(GroupBox1, name, ds, field); };
    auto *layout = new QGridLayout(GroupBox1);
    auto *dadosBox = new QGroupBox(QStringLiteral("  Dados da Transportadora : "), GroupBox1);
    auto *dados = new QGridLayout(dadosBox);
    // Puts a caption in the given column and its input in the next one, so each pair uses at least
    // two columns. With column 2 and span 3, the caption is in column 2 and the input covers
    // columns 3 to 5.
    auto par = [&](QGridLayout *g, int linha, int coluna, const QString &rotulo, QWidget *campo,
                   int span = 1) {
        g->addWidget(new QLabel(rotulo, g->parentWidget()), linha, coluna);
        g->addWidget(campo, linha, coluna + 1, 1, span);
    };
    // The name, address and code inputs come ready made from a helper; they are copied into
    // members because the layout, the checks and the focus changes below refer to them by name.
    const CamposEndereco endereco = criarCamposEndereco(GroupBox1, ds);
    DBEditID = endereco.DBEditID;
    DBEditNome = endereco.DBEditNome;
    DBEditRazao = endereco.DBEditRazao;
    DBEditEndereco = endereco.DBEditEndereco;
    DBEditNumero = endereco.DBEditNumero;
    DBEditComplemento = endereco.DBEditComplemento;
    DBEditBairro = endereco.DBEditBairro;
    dblIDMunicipio = endereco.dblIDMunicipio;
    DBEditUF = endereco.DBEditUF;
    DBEditCEP = endereco.DBEditCEP;
    DBEditCPF = edit("DBEditCPF", "CPF");
    DBEditCPF->setMaximumWidth(150);
    DBEditCNPJ = edit("DBEditCNPJ", "CNPJ");
    DBEditCNPJ->setMaximumWidth(170);
    DBEditInscMunicipal = edit("DBEditInscMunicipal", "INSMUNICIPAL");
    DBEditInscEstadual = edit("DBEditInscEstadual", "INSESTADUAL");
    DBEditDtCadastro = edit("DBEditDtCadastro", "DTCADASTRO");
    // Not for typing: ac_salvarExecute writes both dates itself.
    DBEditDtCadastro->setReadOnly(true);
    DBEditDataAlt = edit("DBEditDataAlt", "DATA_ALT");
    DBEditDataAlt->setReadOnly(true);
    DBCheckBoxAtivo = new QCheckBox(QStringLiteral("Transportadora Ativa"), GroupBox1);
    DBCheckBoxAtivo->setObjectName(QStringLiteral("DBCheckBoxAtivo"));
    FieldBinding::bind(DBCheckBoxAtivo, ds, QStringLiteral("ATIVO"));
    DBCheckBoxMostrarDanfe = new QCheckBox(QStringLiteral("Mostrar dados no DANFE"), GroupBox1);
    DBCheckBoxMostrarDanfe->setObjectName(QStringLiteral("DBCheckBoxMostrarDanfe"));
    FieldBinding::bind(DBCheckBoxMostrarDanfe, ds, QStringLiteral("MOSTRAR_DANFE"));

    par(dados, 0, 0, QStringLiteral("Código"), DBEditID);
    par(dados, 0, 2, QStringLiteral("Nome Fantasia"), DBEditNome, 3);
    par(dados, 1, 0, QStringLiteral("CNPJ"), DBEditCNPJ);
    par(dados, 1, 2, QStringLiteral("Razão Social"), DBEditRazao, 3);
    par(dados, 2, 0, QStringLiteral("CPF"), DBEditCPF);
    par(dados, 2, 2, QStringLiteral("Endereço"), DBEditEndereco, 3);
    par(dados, 3, 0, QStringLiteral("Número"), DBEditNumero);
    par(dados, 3, 2, QStringLiteral("Complemento"), DBEditComplemento);
    par(dados, 3, 4, QStringLiteral("Bairro"), DBEditBairro);
    par(dados, 4, 0, QStringLiteral("CEP"), DBEditCEP);
    par(dados, 4, 2, QStringLiteral("Selecione o Municipio"), dblIDMunicipio, 1);
    par(dados, 4, 4, QStringLiteral("UF"), DBEditUF);
    par(dados, 5, 0, QStringLiteral("Inscr. Municipal"), DBEditInscMunicipal);
    par(dados, 5, 2, QStringLiteral("Inscr. Estadual"), DBEditInscEstadual);
    par(dados, 6, 0, QStringLiteral("Data Cadastro"), DBEditDtCadastro);
    par(dados, 6, 2, QStringLiteral("Alterado em"), DBEditDataAlt);
    dados->addWidget(DBCheckBoxAtivo, 7, 1);
    dados->addWidget(DBCheckBoxMostrarDanfe, 7, 3);
    // Columns 3 and 5 hold inputs, so they take the spare width while the caption columns stay
    // narrow.
    dados->setColumnStretch(3, 1);
    dados->setColumnStretch(5, 1);
    layout->addWidget(dadosBox, 0, 0, 1, 2);

    auto *comBox = new QGroupBox(QStringLiteral("  Comunicação  "), GroupBox1);
    auto *com = new QGridLayout(comBox);
    DBEditFone1 = edit("DBEditFone1", "FONE1");
    DBEditFone2 = edit("DBEditFone2", "FONE2");
    DBEditFax1 = edit("DBEditFax1", "FAX1");
    DBEditFax2 = edit("DBEditFax2", "FAX2");
    DBEditCelular1 = edit("DBEditCelular1", "CELULAR1");
    DBEditCelular2 = edit("DBEditCelular2", "CELULAR2");
    DBEditEmail1 = edit("DBEditEmail1", "EMAIL1");
    DBEditEmail2 = edit("DBEditEmail2", "EMAIL2");
    // Addresses are lowered as they are typed. textEdited is raised by the user's edits and not by
    // setText, so the handler does not call itself.
    for (QLineEdit *e : {DBEditEmail1, DBEditEmail2})
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            if (t != t.toLower()) {
                // setText sends the cursor to the end, so its place is kept and put back. Typing
                // the capital in "joAo" leaves the cursor at 3, and it is still at 3 once the text
                // reads "joao".
                const int pos = e->cursorPosition();
                e->setText(t.toLower());
                e->setCursorPosition(pos);
            }
        });
    par(com, 0, 0, QStringLiteral("Telefone 1"), DBEditFone1);
    par(com, 0, 2, QStringLiteral("Telefone 2"), DBEditFone2);
    par(com, 1, 0, QStringLiteral("Fax 1"), DBEditFax1);
    par(com, 1, 2, QStringLiteral("Fax 2"), DBEditFax2);
    par(com, 2, 0, QStringLiteral("Celular 1"), DBEditCelular1);
    par(com, 2, 2, QStringLiteral("Celular 2"), DBEditCelular2);
    par(com, 3, 0, QStringLiteral("e-mail 1"), DBEditEmail1, 3);
    par(com, 4, 0, QStringLiteral("e-mail 2"), DBEditEmail2, 3);
    layout->addWidget(comBox, 1, 0);

    auto *contBox = new QGroupBox(QStringLiteral("  Contatos  "), GroupBox1);
    auto *cont = new QGridLayout(contBox);
    DBEditContato1 = edit("DBEditContato1", "CONTATO1");
    DBEditContato2 = edit("DBEditContato2", "CONTATO2");
    DBEditContato3 = edit("DBEditContato3", "CONTATO3");
    par(cont, 0, 0, QStringLiteral("Contato 1"), DBEditContato1);
    par(cont, 1, 0, QStringLiteral("Contato 2"), DBEditContato2);
    par(cont, 2, 0, QStringLiteral("Contato 3"), DBEditContato3);
    DBMemoObs = new QPlainTextEdit(GroupBox1);
    DBMemoObs->setObjectName(QStringLiteral("DBMemoObs"));
    FieldBinding::bind(DBMemoObs, ds, QStringLiteral("OBS1"));
    cont->addWidget(new QLabel(QStringLiteral("Observações"), contBox), 3, 0);
    cont->addWidget(DBMemoObs, 3, 1);
    layout->addWidget(contBox, 1, 1);
    layout->setRowStretch(1, 1);

    // editingFinished comes when the box loses focus or Enter is pressed, so a half-typed number
    // is not checked at each key.
    Handlers::connect(DBEditCNPJ, &QLineEdit::editingFinished, this, [this] { DBEditCNPJExit(); });
    Handlers::connect(DBEditCPF, &QLineEdit::editingFinished, this, [this] { DBEditCPFExit(); });
    // activated is raised by the user's choice only, so moving to another record does not rewrite
    // the UF.
    Handlers::connect(dblIDMunicipio, &QComboBox::activated, this, [this] { dblIDMunicipioExit(); });
}

// Opens the shared list of municipalities if nothing has opened it yet. The printed carrier list
// also looks city names up in it.
void TfCadTransportadora::FormShow()
{
    TfFormBase::FormShow();
    if (!referenceLookups().cdsMunicipio->active())
        referenceLookups().cdsMunicipio->open();
}

// The base step goes first because the two defaults are written to the new record it starts. A new
// carrier begins as active and shown on the DANFE, and the user can clear either box before
// saving.
void TfCadTransportadora::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    DBEditNome->setFocus();
    transportadora()->fieldByName(QStringLiteral("ATIVO"))->setAsString(QStringLiteral("S"));
    transportadora()->fieldByName(QStringLiteral("MOSTRAR_DANFE"))->setAsString(QStringLiteral("S"));
}

void TfCadTransportadora::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    DBEditNome->setFocus();
}

// Checks the required fields one by one and stops at the first that fails, then stamps the dates
// and hands over to the base to save. No return follows recusarCampo, so the checks count on it to
// leave the method. Outside an edit there is nothing to save and the call does nothing.
void TfCadTransportadora::ac_salvarExecute()
{
    ClientDataSet *ds = transportadora();
    if (!ds->isEditing())
        return;
    // Only digits count, so a box left with nothing but punctuation is taken as empty. One of the
    // two numbers is enough, which is why no single box is passed for the refusal.
    if (Format::onlyDigits(DBEditCPF->text()).isEmpty()
        && Format::onlyDigits(DBEditCNPJ->text()).isEmpty())
        recusarCampo(QStringLiteral("Atenção... é necessário informar o CPF ou CNPJ."), nullptr);
    if (Format::onlyDigits(DBEditCEP->text()).isEmpty())
        recusarCampo(QStringLiteral("Atenção... é necessário informar o CEP."), DBEditCEP);
    if (DBEditNome->text().trimmed().isEmpty())
        recusarCampo(QStringLiteral("Atenção... é necessário informar o Nome Fantasia."),
                     DBEditNome);
    if (DBEditRazao->text().trimmed().isEmpty())
        recusarCampo(QStringLiteral("Atenção... é necessário informar o Razão Social."),
                     DBEditRazao);
    // Looks at the record's field rather than the text in the box, so a municipality must really
    // have been chosen.
    if (ds->fieldByName(QStringLiteral("ID_MUNICIPIO"))->isNull())
        recusarCampo(QStringLiteral("Atenção... é necessário informar o Municipio."),
                     dblIDMunicipio);
    // One reading of the clock serves both dates, so they cannot fall on different days. A record
    // that has no registration date yet gets one here, even on a change.
    const QDateTime agora = QDateTime::currentDateTime();
    // The registration date is the insert's; a change moves only the change date.
    if (ds->state() == DataSetState::Insert || ds->fieldByName(QStringLiteral("DTCADASTRO"))->isNull())
        ds->fieldByName(QStringLiteral("DTCADASTRO"))->setValue(agora.date());
    // Set before the base's save so that the date is stored with the same record.
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(agora);
    TfFormBase::ac_salvarExecute();
}

// Prints the current carrier's sheet when the record page is open, and the list otherwise. With
// nothing to print, both paths show the same message and count on abortSilently to leave the
// method.
void TfCadTransportadora::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    ClientDataSet *lista = transportadora();
    // Lives until the method is left, so it covers the selection and either preview.
    ListaSuspensa suspensa(lista);
    const QString vazio = QStringLiteral("Atenção... Nenhum registro a ser visualizado.");
    if (Paginas->currentWidget() == pagCadastro) {
        // The order of the tests matters: the ID is read only once the list is known to be open
        // and to have a row. A selection that finds nothing ends in the same message.
        if (!lista->active() || lista->isEmpty()
            || !DMRelClient->SelecionaTransportadoraID(lista->fieldByName(QStringLiteral("ID"))->asInteger())) {
            Messages::warning(vazio);
            abortSilently();
        }
        TfRelTransportadora relatorio(TfRelTransportadora::Layout::Ficha);
        // The report's constructor sets no dataset, so it has to be given here before the preview.
        relatorio.setDataSet(DMRelClient->cdsRelTransportadora);
        relatorio.PreviewModal(this);
        return;
    }
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(vazio);
        abortSilently();
    }
    TfRelTransportadora relatorio(TfRelTransportadora::Layout::Listagem);
    // Prints from the dataset the screen itself works on, with no new selection.
    relatorio.setDataSet(lista);
    relatorio.PreviewModal(this);
}

// Checks the CNPJ once its box is left. An empty box passes, since a carrier may have only a CPF;
// ac_salvarExecute sees to it that one of them is present.
void TfCadTransportadora::DBEditCNPJExit()
{
    ClientDataSet *ds = transportadora();
    const QString cnpj = Format::onlyDigits(DBEditCNPJ->text());
    if (!ds->isEditing() || cnpj.isEmpty())
        return;
    // The length is tested first: "12.345" becomes 5 digits and is refused without the check
    // digits being worked out.
    if (cnpj.size() != 14 || !ValidaCNPJ(cnpj))
        recusarCampo(QStringLiteral("Atenção.. o CNPJ digitado é inválido."), DBEditCNPJ);
    // The same CNPJ among the carriers of any company is told.
    if (partyLookups().LocalizaDocPessoaDinamico(QStringLiteral("TRANSPORTADORA"), QStringLiteral("ID,NOMEFANTASIA"),
                                                 QStringLiteral("CNPJ"),
                                                 ds->fieldByName(QStringLiteral("CNPJ"))->asString(),
                                                 ds->fieldByName(QStringLiteral("ID"))->asInteger(), QString()))
        DBEditCNPJ->setFocus();
}

// Follows the same steps as the CNPJ check, with 11 digits in place of 14. A match found in the
// table does not clear the number; it only brings the focus back to the box.
void TfCadTransportadora::DBEditCPFExit()
{
    ClientDataSet *ds = transportadora();
    const QString cpf = Format::onlyDigits(DBEditCPF->text());
    if (!ds->isEditing() || cpf.isEmpty())
        return;
    if (cpf.size() != 11 || !ValidaCPF(cpf))
        recusarCampo(QStringLiteral("Atenção.. o CPF digitado é inválido."), DBEditCPF);
    // Carriers belong to no company (the table has no company column), so a CPF is looked up
    // among all of them, as a CNPJ is.
    if (partyLookups().LocalizaDocPessoaDinamico(QStringLiteral("TRANSPORTADORA"), QStringLiteral("ID,NOMEFANTASIA"),
                                                 QStringLiteral("CPF"),
                                                 ds->fieldByName(QStringLiteral("CPF"))->asString(),
                                                 ds->fieldByName(QStringLiteral("ID"))->asInteger(), QString()))
        DBEditCPF->setFocus();
}

// Fills the UF from the chosen municipality, so that the two agree without the user typing it.
void TfCadTransportadora::dblIDMunicipioExit()
{
    copiarUFDoMunicipio(transportadora(), DBEditUF,
                        QStringLiteral("Atenção.. o UF digitado é inválido."));
}

// Both statics are initialised at program start, before a screen of this type has to exist.
static const bool registeredTfCadTransportadora = ScreenRegistry::add<TfCadTransportadora>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadTransportadora = ScreenRights::declararEscritas("TfCadTransportadora", {});
