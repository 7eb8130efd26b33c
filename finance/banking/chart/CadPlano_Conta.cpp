/*
 * Maintains the selected company's chart of accounts as a list in account code order, with level
 * lines in bold and the sign drawn as an icon. The constructor builds the bound inputs and then
 * loads the list through selecionaPlanoEmpresa, which reopens it through ReabrirPlanoContas. A
 * save passes the required fields and the duplicate check before the base step runs, then reopens
 * the list on the saved record. Cloning reloads the whole list once its dialog has closed.
 */
#include "finance/banking/chart/CadPlano_Conta.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/chart/Plano_Conta_Clonar.h"
#include "finance/banking/chart/RelPlanoDeContas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>

// Stored values by button position in rgSinal: the first button stores "n", the third "-". The
// order must match the captions given to setItems, or a button would store another one's sign.
const QStringList TfCadPlano_Conta::kSinais = {QStringLiteral("n"), QStringLiteral("+"),
                                               QStringLiteral("-"), QStringLiteral("a"),
                                               QStringLiteral("f")};
// Paired by position with the rgTipo captions: "A" for Analitico, "S" for Sintético.
const QStringList TfCadPlano_Conta::kTipos = {QStringLiteral("A"), QStringLiteral("S")};

namespace {

// The sign's icon: a coloured mark; level lines have none.
QIcon iconeSinal(const QString &sinal)
{
    static const std::map<QString, std::pair<QString, QColor>> marcas = {
        {QStringLiteral("+"), {QStringLiteral("+"), QColor(0x1a, 0x5f, 0xb4)}},
        {QStringLiteral("-"), {QStringLiteral("−"), QColor(0xc0, 0x1c, 0x28)}},
        {QStringLiteral("a"), {QStringLiteral("A"), QColor(0x26, 0xa2, 0x69)}},
        {QStringLiteral("f"), {QStringLiteral("F"), QColor(0xc6, 0x46, 0x00)}},
    };
    auto it = marcas.find(sinal);
    // Any sign outside the table, "n" and blank included, yields a null icon, so the cell shows
    // nothing.
    if (it == marcas.end())
        return {};
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(it->second.second);
    painter.setPen(Qt::NoPen);
    // The half pixel inset keeps the circle between 0.5 and 15.5, so its smoothed edge is not cut
    // off by the 16 pixel square.
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setPen(Qt::white);
    QFont f = painter.font();
    f.setBold(true);
    f.setPixelSize(12);
    painter.setFont(f);
    painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, it->second.first);
    return QIcon(p);
}

// Level lines in bold and the sign column as an icon.
class DelegatePlano : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Adjusts the style of a cell before it is painted. The sign comes from the cell's row, not
    // from its own column, which is how one level line turns bold across all its columns.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        auto *model = qobject_cast<const DataSetModel *>(index.model());
        // With another kind of model, or no dataset yet, the cell keeps its default look.
        if (!model || !model->dataSet())
            return;
        ClientDataSet *ds = model->dataSet();
        // Read by row number, because the row being painted is often not the current record.
        const QString sinal =
            ds->valueAt(index.row(), ds->fieldByName(QStringLiteral("SINAL"))).toString().trimmed();
        if (sinal == QLatin1String("n"))
            option->font.setBold(true);
        const Field *f = model->fieldAt(index.column());
        if (f && f->fieldName() == QLatin1String("xSinal")) {
            // The text is dropped so that the icon stands alone in the column.
            option->text.clear();
            option->icon = iconeSinal(sinal);
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->decorationAlignment = Qt::AlignCenter;
        }
    }
};

} // namespace

TfCadPlano_Conta::TfCadPlano_Conta(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadPlano_Conta"));
    setWindowTitle(QStringLiteral("Plano de Contas - Regime de Caixa"));
    ClientDataSet *ds = financeLookups().cdsPlano_Conta;
    for (const auto &[campo, titulo] : {std::pair{"ID", "ID"},
                                        {"CONTA", "Código da Conta"},
                                        {"DESCRICAO", "Descrição"},
                                        {"DATA_ALT", "Dt.Alteração "},
                                        {"xSinal", "Sinal"},
                                        {"xTipo", "Tipo"}})
        ds->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    // Must precede the load at the end of the constructor, since ReabrirPlanoContas gets its
    // dataset from DsPrinc().
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("CONTA"),
                                   QStringLiteral("DESCRICAO"), QStringLiteral("xSinal"),
                                   QStringLiteral("xTipo")});
    Grid->setItemDelegate(new DelegatePlano(Grid));

    GroupBox1->setTitle(QStringLiteral("  Dados do  Plano de Contas  "));
    auto *grade = new QGridLayout(GroupBox1);
    int linha = 0;
    // Adds one captioned, bound edit per grid row. The label uses the current row and the edit
    // then advances it, so both share a line; a width of 0 means no limit.
    auto edit = [&](const char *name, const char *field, const QString &titulo, int largura) {
        auto *e = new QLineEdit(GroupBox1);
        e->setObjectName(QString::fromLatin1(name));
        FieldBinding::bind(e, ds, QString::fromLatin1(field));
        if (largura > 0)
            e->setMaximumWidth(largura);
        grade->addWidget(new QLabel(titulo, GroupBox1), linha, 0);
        grade->addWidget(e, linha++, 1);
        return e;
    };
    DBEditID = edit("DBEditID", "ID", QStringLiteral("ID"), 90);
    DBEditID->setReadOnly(true);
    DBEditConta = edit("DBEditConta", "CONTA", QStringLiteral("Código da Conta"), 140);
    // Five groups of two digits. With zeros filled in, text order is also chart order:
    // 01.02.00.00.00 sorts before 01.10.00.00.00.
    DBEditConta->setInputMask(QStringLiteral("99.99.99.99.99"));
    DBEditDescricao = edit("DBEditDescricao", "DESCRICAO", QStringLiteral("Descrição"), 0);
    DBEditDescricao->setMaxLength(120);
    setUpperCaseInput(DBEditDescricao);
    DBEditDataAlt = edit("DBEditDataAlt", "DATA_ALT", QStringLiteral("Dt.Alteração "), 160);
    DBEditDataAlt->setReadOnly(true);
    rgSinal = new RadioGroup(QStringLiteral("  Nivel :  "), GroupBox1);
    rgSinal->setObjectName(QStringLiteral("rgSinal"));
    rgSinal->setItems({QStringLiteral("Apenas Nivel"),
                       QStringLiteral("Sinal positivo ( + ) Contas de Crédito"),
                       QStringLiteral("Sinal negativo ( - ) Contas de Débito"),
                       QStringLiteral("Apuração de Resultados"), QStringLiteral("Valores Futuro")});
    FieldBinding::bind(rgSinal, ds, QStringLiteral("SINAL"), kSinais);
    grade->addWidget(rgSinal, linha++, 0, 1, 2);
    rgTipo = new RadioGroup(QStringLiteral(" Tipo : "), GroupBox1);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    rgTipo->setItems({QStringLiteral("Analitico"), QStringLiteral("Sintético")});
    FieldBinding::bind(rgTipo, ds, QStringLiteral("TIPO"), kTipos);
    grade->addWidget(rgTipo, linha++, 0, 1, 2);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(linha, 1);
    Handlers::connect(DBEditConta, &QLineEdit::editingFinished, this,
                      [this] { DBEditContaExit(); });

    ac_clonaplano = new QAction(QStringLiteral("Clonar Plano"), this);
    ac_clonaplano->setObjectName(QStringLiteral("ac_clonaplano"));
    Handlers::onTriggered(ac_clonaplano, this, &TfCadPlano_Conta::ac_clonaplanoExecute);
    tbtnAuxiliar->setDefaultAction(ac_clonaplano);
    tbtnAuxiliar->setVisible(true);

    selecionaPlanoEmpresa();
}

// Loads only the selected company's accounts; for company 3 the condition reads " and
// ID_EMPRESA=3". The order by ID does not last, as the reopening sorts by CONTA. The 1 passed on
// is a record ID, not a row position.
void TfCadPlano_Conta::selecionaPlanoEmpresa()
{
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM),
        QStringLiteral(" Order By ID "));
    ReabrirPlanoContas(1);
}

// Reopens the list under the CONTA index, which is set while the dataset is closed. Reopening
// loses the current record, hence the search by ID at the end.
void TfCadPlano_Conta::ReabrirPlanoContas(int id)
{
    ClientDataSet *ds = DsPrinc();
    ds->close();
    ds->setIndexFieldNames(QStringLiteral("CONTA"));
    ds->open();
    ds->locate(QStringLiteral("ID"), id);
}

void TfCadPlano_Conta::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    ClientDataSet *ds = DsPrinc();
    // The company has no input on this form, so it is filled in here; without it the new account
    // would fall outside the company condition of selecionaPlanoEmpresa.
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setAsInteger(clientSession().idEmpresa_DM);
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setAsDateTime(businessClock().agora());
    ds->fieldByName(QStringLiteral("CONTA"))->setAsString(QStringLiteral("00.00.00.00.00"));
    DBEditConta->setFocus();
}

void TfCadPlano_Conta::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    DBEditConta->setFocus();
}

// Warns and returns the focus to the code when another account of the company already has it,
// leaving it to the caller whether to abort. The record's own ID goes along, so an account saved
// with its code unchanged does not clash with itself.
bool TfCadPlano_Conta::contaDuplicada()
{
    ClientDataSet *ds = DsPrinc();
    const QString conta = ds->fieldByName(QStringLiteral("CONTA"))->asString().trimmed();
    // A blank code skips the query; ac_salvarExecute refuses it with its own message.
    if (conta.isEmpty()
        || !bankingData().VerificaContaExiste(conta,
                                              ds->fieldByName(QStringLiteral("ID"))->asInteger()))
        return false;
    Messages::warning(
        QStringLiteral("Atenção... A Conta Nº %1 já existe cadastrada no Plano de Contas.")
            .arg(conta));
    DBEditConta->setFocus();
    return true;
}

void TfCadPlano_Conta::ac_salvarExecute()
{
    ClientDataSet *ds = DsPrinc();
    if (!ds || !ds->isEditing())
        return;
    // Each refusal has to end the save: the checks below have no return of their own and rely on
    // abortSilently not coming back.
    auto recusa = [](QWidget *foco, const QString &texto) {
        Messages::warning(texto);
        foco->setFocus();
        abortSilently();
    };
    // The button is tested besides the field, so a stored sign that matches no button is refused
    // too.
    if (ds->fieldByName(QStringLiteral("SINAL"))->asString().trimmed().isEmpty()
        || rgSinal->itemIndex() < 0)
        recusa(rgSinal, QStringLiteral("Atenção... Deve ser selecionado o Nivel da Conta."));
    if (ds->fieldByName(QStringLiteral("TIPO"))->asString().trimmed().isEmpty()
        || rgTipo->itemIndex() < 0)
        recusa(rgTipo, QStringLiteral("Atenção... Deve ser selecionado o Tipo da Conta."));
    if (ds->fieldByName(QStringLiteral("DESCRICAO"))->asString().trimmed().isEmpty())
        recusa(DBEditDescricao,
               QStringLiteral("Atenção... O campo Descrição deve ser preenchido."));
    if (ds->fieldByName(QStringLiteral("CONTA"))->asString().trimmed().isEmpty())
        recusa(DBEditConta, QStringLiteral("Atenção... O campo Conta deve ser preenchido."));
    // The warning has already been shown, so the abort adds no message.
    if (contaDuplicada())
        abortSilently();
    TfFormBase::ac_salvarExecute();
    // The ID is read before the reopening closes the dataset, and brings the user back to the
    // saved account wherever its code now sorts.
    ReabrirPlanoContas(ds->fieldByName(QStringLiteral("ID"))->asInteger());
}

void TfCadPlano_Conta::DBEditContaExit()
{
    // An early warning on leaving the field. The result is ignored because only the save has to
    // stop on a duplicate.
    if (DsPrinc()->isEditing())
        contaDuplicada();
}

void TfCadPlano_Conta::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
}

void TfCadPlano_Conta::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

void TfCadPlano_Conta::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    ClientDataSet *ds = DsPrinc();
    // The open state is tested first, so a closed dataset is never asked whether it is empty.
    if (!ds->active() || ds->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        abortSilently();
    }
    // Declared before the report, so it is destroyed after it and covers the whole preview, which
    // runs on the same dataset as the grid.
    ListaSuspensa suspensa(ds);
    TfRelPlanoDeContas relatorio;
    relatorio.setLista(ds);
    relatorio.PreviewModal(this);
}

void TfCadPlano_Conta::ac_clonaplanoExecute()
{
    {
        // The inner block destroys the dialog before the list is reloaded. Its result is not
        // looked at: the reload and the new count follow even if nothing was cloned.
        TfPlano_Conta_Clonar clonar(this);
        ModalRunner::exec(&clonar);
    }
    selecionaPlanoEmpresa();
    mostraQuantidade();
}

// Registers the screen during static initialisation; the constant exists only to make that call
// run.
static const bool registeredTfCadPlano_Conta = ScreenRegistry::add<TfCadPlano_Conta>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadPlano_Conta = ScreenRights::declararEscritas("TfCadPlano_Conta", {});
