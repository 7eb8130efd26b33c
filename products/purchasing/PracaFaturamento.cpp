/*
 * Keeps the register of billing places: lists the rows of praca_faturamento, edits one at a time
 * and checks it before it is saved. The constructor points the purchasing module's shared dataset
 * at the whole table and binds the inputs to it, so the values live in the dataset and the form
 * holds no copy. New, change and save run through the form base, with a preset company, the focus
 * and the required fields added around its steps. Choosing a municipality also fills in its state.
 * PurchasingData's own selections reopen the same dataset, so whichever ran last decides which
 * rows it holds.
 */
#include "products/purchasing/PracaFaturamento.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "core/Utilities.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/purchasing/PurchasingData.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/ServerConnections.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

ClientDataSet *pracas()
{
    return purchasingData().cdspraca_faturamento;
}

// The attribute promises that abortSilently does not come back, so a caller may treat the lines
// after a refusal as reached only when the check passed.
[[noreturn]] void recusa(const QString &texto, QWidget *foco)
{
    Messages::warning(texto);
    foco->setFocus();
    abortSilently();
}

} // namespace

TfPracaFaturamento::TfPracaFaturamento(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fPracaFaturamento"));
    setWindowTitle(QStringLiteral("Praça de Faturamento"));
    ClientDataSet *ds = pracas();
    // The dataset may hold one company's places from the purchase order screen.
    ds->close();
    // PurchasingData's selections leave a pa0 parameter behind, and the text set next has no such
    // placeholder.
    ds->clearParams();
    ds->setCommandText(QStringLiteral(" select *  from praca_faturamento  order by 1 "));
    const std::pair<const char *, const char *> titulos[] = {
        {"ID", "Código"},          {"ID_EMPRESA", "Empresa"},   {"LOCAL_EMPRESA", "Local Empresa"},
        {"ENDERECO", "Endereço"},  {"ENDERECONUM", "Número"},   {"COMPLEMENTO", "Complemento"},
        {"BAIRRO", "Bairro"},      {"ID_MUNICIPIO", "Municipio"}, {"CEP", "CEP"},
        {"UF", "UF"},              {"TELEFONE", "Telefone"},    {"CELULAR", "Celular"},
        {"CONTATOS", "Contatos"}};
    // The titles carry accented letters and are read as UTF-8, while the field names are plain
    // ASCII. Each name must be one declared for cdspraca_faturamento, because the field found is
    // used at once.
    for (const auto &[campo, titulo] : titulos)
        ds->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("LOCAL_EMPRESA"), QStringLiteral("TELEFONE")});
    PaginaExtra->setVisible(false);
    GroupBox1->setTitle(QStringLiteral("  Praça de Faturamento  "));

    auto edit = [&](const char *name, const char *field) {
        return criarCampo(GroupBox1, name, ds, field);
    };
    DBEditID = edit("DBEditID", "ID");
    // The key is shown but not typed: this dataset is not among those the purchasing module
    // excludes from generated keys.
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(90);
    DBEditLocal = edit("DBEditLocal", "LOCAL_EMPRESA");
    // The length limits repeat the sizes declared for the dataset's fields: 50 here, 30 for
    // COMPLEMENTO, 18 for the phones and 2 for UF. Change both together.
    DBEditLocal->setMaxLength(50);
    setUpperCaseInput(DBEditLocal);
    DBEditEndereco = edit("DBEditEndereco", "ENDERECO");
    DBEditEndereco->setMaxLength(50);
    DBEditNumero = edit("DBEditNumero", "ENDERECONUM");
    DBEditNumero->setMaximumWidth(90);
    DBEditComplemento = edit("DBEditComplemento", "COMPLEMENTO");
    DBEditComplemento->setMaxLength(30);
    DBEditBairro = edit("DBEditBairro", "BAIRRO");
    DBEditBairro->setMaxLength(30);
    DBEditCEP = edit("DBEditCEP", "CEP");
    DBEditCEP->setMaximumWidth(110);
    DBEditUF = edit("DBEditUF", "UF");
    DBEditUF->setMaxLength(2);
    DBEditUF->setMaximumWidth(50);
    setUpperCaseInput(DBEditUF);
    DBEditTelefone = edit("DBEditTelefone", "TELEFONE");
    DBEditTelefone->setMaxLength(18);
    DBEditCelular = edit("DBEditCelular", "CELULAR");
    DBEditCelular->setMaxLength(18);
    DBEditContatos = edit("DBEditContatos", "CONTATOS");
    DBEditContatos->setMaxLength(50);

    // The companies by trade name; the report header's company set is left alone.
    dblIDEmpresa = new QComboBox(GroupBox1);
    dblIDEmpresa->setObjectName(QStringLiteral("dblIDEmpresa"));
    QStringList ids;
    // Each pass adds one item and one id, so item 0 belongs to ids[0], item 1 to ids[1] and so on.
    // The binding below depends on that shared order to turn the chosen name into ID_EMPRESA.
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral("SELECT ID, NOMEFANTASIA FROM EMPRESA ORDER BY NOMEFANTASIA"));
    while (q.next()) {
        dblIDEmpresa->addItem(q.value(1).toString().trimmed());
        ids << q.value(0).toString();
    }
    FieldBinding::bind(dblIDEmpresa, ds, QStringLiteral("ID_EMPRESA"), ids);
    if (!referenceLookups().cdsMunicipio->active())
        referenceLookups().cdsMunicipio->open();
    dblIDMunicipio = new QComboBox(GroupBox1);
    dblIDMunicipio->setObjectName(QStringLiteral("dblIDMunicipio"));
    FieldBinding::bindLookup(dblIDMunicipio, ds, QStringLiteral("ID_MUNICIPIO"), referenceLookups().cdsMunicipio,
                             QStringLiteral("ID"), QStringLiteral("NOMEACENTUADO"));

    auto *layout = new QVBoxLayout(GroupBox1);
    auto *box = new QGroupBox(QStringLiteral("  Dados da Praça de Faturamento  "), GroupBox1);
    auto *g = new QGridLayout(box);
    // A pair takes two grid columns, the label at coluna and the field right after it. With coluna
    // 2 and span 3, as for the company, the label sits in column 2 and the field covers 3 to 5.
    auto par = [&](int linha, int coluna, const QString &rotulo, QWidget *campo, int span = 1) {
        g->addWidget(new QLabel(rotulo, box), linha, coluna);
        g->addWidget(campo, linha, coluna + 1, 1, span);
    };
    par(0, 0, QStringLiteral("Código"), DBEditID);
    par(0, 2, QStringLiteral("Empresa"), dblIDEmpresa, 3);
    par(1, 0, QStringLiteral("Local Empresa"), DBEditLocal, 5);
    par(2, 0, QStringLiteral("Endereço"), DBEditEndereco, 3);
    par(2, 4, QStringLiteral("Número"), DBEditNumero);
    par(3, 0, QStringLiteral("Complemento"), DBEditComplemento);
    par(3, 2, QStringLiteral("Bairro"), DBEditBairro, 3);
    par(4, 0, QStringLiteral("Municipio"), dblIDMunicipio, 3);
    par(4, 4, QStringLiteral("UF"), DBEditUF);
    par(5, 0, QStringLiteral("CEP"), DBEditCEP);
    par(5, 2, QStringLiteral("Telefone"), DBEditTelefone);
    par(5, 4, QStringLiteral("Celular"), DBEditCelular);
    par(6, 0, QStringLiteral("Contatos"), DBEditContatos, 5);
    g->setColumnStretch(3, 1);
    layout->addWidget(box);
    layout->addStretch(1);

    // Qt emits activated only for a choice made by the user, so moving between records does not
    // rewrite UF. The handler reads ID_MUNICIPIO from the dataset and relies on the binding having
    // stored the choice.
    Handlers::connect(dblIDMunicipio, &QComboBox::activated, this, [this] { dblIDMunicipioExit(); });
}

void TfPracaFaturamento::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    // Set after the base step, which starts the new row that receives it. The session's company is
    // only a preset; the user can pick another.
    pracas()->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
    DBEditID->setFocus();
}

void TfPracaFaturamento::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    DBEditLocal->setFocus();
}

void TfPracaFaturamento::ac_salvarExecute()
{
    ClientDataSet *ds = pracas();
    // Without a pending edit there is nothing to check and the base step runs directly. Otherwise
    // the first missing field ends the save before the base is reached.
    if (ds->isEditing()) {
        if (ds->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger() <= 0)
            recusa(QStringLiteral("Atenção...\rÉ necessário informar a Empresa."), dblIDEmpresa);
        // Looks at the input's text, not at the field, and text made only of blanks counts as
        // missing.
        if (DBEditLocal->text().trimmed().isEmpty())
            recusa(QStringLiteral("Atenção...\rÉ necessário informar o Local Empresa."), DBEditLocal);
        if (ds->fieldByName(QStringLiteral("ID_MUNICIPIO"))->isNull())
            recusa(QStringLiteral("Atenção...\rÉ necessário informar o Municipio."), dblIDMunicipio);
    }
    TfFormBase::ac_salvarExecute();
}

void TfPracaFaturamento::dblIDMunicipioExit()
{
    ClientDataSet *ds = pracas();
    if (!ds->isEditing())
        return;
    // The trim makes a state stored as blanks count as empty in the test below.
    const QString uf = referenceLookups().cdsMunicipio
                           ->lookup(QStringLiteral("ID"),
                                    ds->fieldByName(QStringLiteral("ID_MUNICIPIO"))->value(),
                                    QStringLiteral("UF"))
                           .toString()
                           .trimmed();
    // Stored before the check, so a state that fails it stays visible in DBEditUF, where the focus
    // then goes. An empty result clears the state of the municipality chosen before.
    ds->fieldByName(QStringLiteral("UF"))->setAsString(uf);
    // A municipality without a state passes: there is nothing to check yet.
    if (!uf.isEmpty() && !ValidaUF(uf)) {
        Messages::warning(QStringLiteral("Atenção...\rO UF digitado é inválido."));
        DBEditUF->setFocus();
    }
}

// The constant exists for its initializer, which registers the screen during static
// initialization.
static const bool registeredTfPracaFaturamento = ScreenRegistry::add<TfPracaFaturamento>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfPracaFaturamento = ScreenRights::declararEscritas("TfPracaFaturamento", {});
